// The logo screen at the start of the game.
#include "game/shell/GameApp.h"
#include "support/game/ClickReach.h"
#include "support/game/GameFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using gametest::GameDriver;
using gametest::StageRecord;

namespace {

constexpr uint32_t kRed = gametest::kLogo1Colour, kGreen = gametest::kLogo2Colour, kBlue = 0x3060D0;
// Each logo takes 49 steps of 5 updates; it is fully shown from the 17th
// step to the 32nd.
constexpr int kLogoTicks = 245;
// Tick 120 is 24 steps of 5, about midway between the 17th and the 32nd, so a shift of a few steps
// in the fade does not disturb tests that need full alpha.
constexpr int kFullyShown = 120;

// An empty screenshot counts as not black: std::all_of is true for an empty range, so without the
// first test a capture with no pixels would pass.
bool AllBlack(const gametest::Screenshot& shot) {
    return !shot.pixels.empty() &&
           std::all_of(shot.pixels.begin(), shot.pixels.end(), [](uint32_t p) { return p == 0; });
}

// Gives the tick stored in the Finish record, not the current one; -1 means the screen has not
// finished, which is why callers poll for >= 0.
int LogoEnd(const GameDriver& game) {
    const StageRecord* end = game.Find(StageRecord::Finish, L"DevPubLogo");
    return end ? end->tick : -1;
}

class LogoTest : public ::testing::Test {
protected:
    void SetUp() override { gametest::PlainLogos(game); }
    void Settings(const std::string& body) {
        game.WriteDataFile("data/properties/settings.xml", "<Settings>\n" + body + "</Settings>\n");
    }
    // Runs to the tick and draws the frame of that moment.
    gametest::Screenshot ShotAt(int tick) {
        // The argument is an absolute tick, so only the difference is run: ShotAt(50) followed by
        // ShotAt(120) advances 70. Calls must go forward in time.
        game.Ticks(tick - game.Tick());
        game.Frames(1);
        return game.TakeScreenshot();
    }
    GameDriver game;
};

TEST_F(LogoTest, LogosShowInFileOrderEachFadingInHoldingAndFadingOut) {
    // Logo_2 stands first on purpose: the order must come from the file, not from the numbers in
    // the names. The URL element takes no turn, as the end at 490 shows.
    Settings("<Logo_2 img=\"logo_2\"/>\n<Logo_1 img=\"logo_1\"/>\n<URL open=\"1\"/>\n");
    ASSERT_TRUE(game.Start());

    // Halfway in: the first logo (100 x 50, green) at alpha 150.
    const uint32_t half = ShotAt(50).At(400, 300);
    // The shift binds tighter than the mask, so this reads the green byte. Tick 50 is ten steps;
    // the bounds accept 65 to 192, a partly faded value rather than an exact one.
    EXPECT_GT(half >> 8 & 0xFF, 0x40u);
    EXPECT_LT(half >> 8 & 0xFF, 0xC1u);

    gametest::Screenshot shot = ShotAt(kFullyShown);
    EXPECT_EQ(shot.At(400, 300), kGreen);
    // Centred on 800 x 600, a 100 x 50 picture covers columns 350 to 449 and rows 275 to 324, so
    // 349 and 325 are the first pixels outside.
    EXPECT_EQ(shot.At(350, 275), kGreen);
    EXPECT_EQ(shot.At(349, 300), 0u);
    EXPECT_EQ(shot.At(400, 325), 0u);

    // The second (200 x 100, red) over the next 49 steps.
    shot = ShotAt(kLogoTicks + kFullyShown);
    // Here 200 x 100 covers columns 300 to 499 and rows 250 to 349; the two corners and the pixel
    // left of them fix size and place.
    EXPECT_EQ(shot.At(300, 250), kRed);
    EXPECT_EQ(shot.At(499, 349), kRed);
    EXPECT_EQ(shot.At(299, 300), 0u);

    ASSERT_TRUE(game.RunUntil([&] { return LogoEnd(game) >= 0; }, 2 * kLogoTicks));
    EXPECT_EQ(LogoEnd(game), 2 * kLogoTicks);
    EXPECT_EQ(game.Find(StageRecord::Finish, L"DevPubLogo")->code, 0);
}

TEST_F(LogoTest, ALogoAtFullAlphaMatchesItsGoldenPicture) {
    // Quarters of the palette with a light frame, 120 x 80.
    game.WriteDataFile("data/intro/golden.png", gametest::PicturePng(120, 80, [](int x, int y) -> uint32_t {
                           if (x == 0 || y == 0 || x == 119 || y == 79)
                               return 0xF7E6C4;
                           return x < 60 ? (y < 40 ? kRed : kGreen) : (y < 40 ? 0xF4B63A : kBlue);
                       }));
    Settings("<Logo_1 img=\"golden\"/>\n");
    ASSERT_TRUE(game.Start());
    // The returned picture is not needed; the call is there to reach full alpha and draw the
    // frame.
    ShotAt(kFullyShown);
    EXPECT_TRUE(game.MatchesGolden("logo_full_alpha"));
}

TEST_F(LogoTest, WithoutTheSettingsFileOneEmptyLogoRunsItsCourse) {
    game.RemoveDataFile("data/properties/settings.xml");
    ASSERT_TRUE(game.Start());
    EXPECT_TRUE(game.App()->GetLogoNames().empty());
    EXPECT_TRUE(AllBlack(ShotAt(kFullyShown)));
    ASSERT_TRUE(game.RunUntil([&] { return LogoEnd(game) >= 0; }, kLogoTicks));
    EXPECT_EQ(LogoEnd(game), kLogoTicks);
}

TEST_F(LogoTest, AMissingOrRefusedPictureShowsBlackForItsWholeTurn) {
    struct Case {
        const char* img;
        const char* logged;
    };
    const Case cases[] = {
        {"nothing_here", "error loading image - data/intro/nothing_here"},
        {"../../../../etc/hostname", "Refusing a logo outside the program folder: data/intro/../../../../etc/hostname"},
    };
    for (const Case& c : cases) {
        // A new driver for each case keeps its log and its stage records apart from those of the
        // case before.
        GameDriver one;
        one.WriteDataFile("data/properties/settings.xml",
                          std::string("<Settings><Logo_1 img=\"") + c.img + "\"/></Settings>");
        ASSERT_TRUE(one.Start());
        one.Ticks(kFullyShown);
        one.Frames(1);
        EXPECT_TRUE(AllBlack(one.TakeScreenshot())) << c.img;
        EXPECT_NE(one.Log().find(c.logged), std::string::npos) << one.Log();
        ASSERT_TRUE(one.RunUntil([&] { return LogoEnd(one) >= 0; }, kLogoTicks));
        EXPECT_EQ(LogoEnd(one), kLogoTicks) << c.img;
    }
}

TEST_F(LogoTest, APictureLargerThanTheScreenIsCentredAtNegativeCoordinates) {
    // 1000 x 800: drawn at (-100, -100), so its column and row 110 land on
    // the screen's column and row 10.
    game.WriteDataFile("data/intro/wide.png", gametest::PicturePng(1000, 800, [](int x, int y) {
                           return x == 110 || y == 110 ? kBlue : kRed;
                       }));
    Settings("<Logo_1 img=\"wide\"/>\n");
    ASSERT_TRUE(game.Start());
    const gametest::Screenshot shot = ShotAt(kFullyShown);
    EXPECT_EQ(shot.At(10, 300), kBlue);
    // Red on both sides of the blue line proves the offset to the pixel: (800 - 1000) / 2 and (600
    // - 800) / 2 are both -100.
    EXPECT_EQ(shot.At(9, 300), kRed);
    EXPECT_EQ(shot.At(11, 300), kRed);
    EXPECT_EQ(shot.At(400, 10), kBlue);
    EXPECT_EQ(shot.At(400, 9), kRed);
    EXPECT_EQ(shot.At(0, 0), kRed);
    EXPECT_EQ(shot.At(799, 599), kRed);
}

TEST_F(LogoTest, KeysAndClicksCannotSkipTheLogos) {
    ASSERT_TRUE(game.Start());
    // These moments fall in the first logo's fade in, its hold, the second's fade in (300 - 245 =
    // 55) and its fade out (480 - 245 = 235).
    for (int tick : {20, 100, 300, 480}) {
        game.Ticks(tick - game.Tick());
        game.Key(24);
        game.Key(7);
        game.Key(4);
        gametest::ClickScreenAt(game, 400, 300);
        gametest::ClickScreenAt(game, 10, 10, 2);
    }
    ASSERT_TRUE(game.RunUntil([&] { return LogoEnd(game) >= 0; }, 2 * kLogoTicks));
    EXPECT_EQ(LogoEnd(game), 2 * kLogoTicks);
    EXPECT_EQ(game.Records().front().name, L"DevPubLogo");
    // Index 1 asks for a second Finish record: the input must not end the screen twice either.
    EXPECT_EQ(game.Find(StageRecord::Finish, L"DevPubLogo", 1), nullptr);
}

} // namespace
