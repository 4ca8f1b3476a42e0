// The HUD of a running story level as the player sees it: each of its
// numbers and labels stands on the plain fill of a dark inset of the wall's
// signboards, a pixel clear of the inset's edge and of the icon beside it,
// apart from every other text; each inset ends above the customers' floor;
// and each text is light enough on its inset to read (4.5:1).
#include "framework/graphics/QuillImage.h"
#include "framework/util/StringUtil.h"
#include "game/devices/TInterier_Manager.h"
#include "game/menus/MainMenu.h"
#include "support/game/ArcadePlayer.h"
#include "support/game/Robot.h"
#include "support/game/SceneSupport.h"
#include "support/game/TextBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

using gametest::GameDriver;
using gametest::TextBox;

namespace {

using HudColour = uint32_t; // 0xRRGGBB

int HudDifference(HudColour a, HudColour b) {
    int most = 0;
    for (int shift : {0, 8, 16})
        most = std::max(most, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
    return most;
}

// The wall picture the room draws behind the HUD, with its place.
struct HudWall {
    const uint32_t* bits = nullptr;
    int x = 0, y = 0, width = 0, height = 0;
    bool Has(int sx, int sy) const { return sx >= x && sy >= y && sx < x + width && sy < y + height; }
    HudColour At(int sx, int sy) const {
        const uint32_t p = bits[size_t(sy - y) * size_t(width) + size_t(sx - x)]; // 0xAABBGGRR
        return (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
    }
};

// The first row from the top in which the customers' floor covers any of
// the columns, or the screen's height.
int HudFloorTop(Quill::TInterier_Manager& interior, int left, int right) {
    Quill::TInterier_Manager::sUpgrade* floor = interior.floorPart;
    Quill::QuillImage* picture = floor ? floor->ShownImage() : nullptr;
    const uint32_t* bits = picture ? picture->GetBits() : nullptr;
    if (!bits)
        return 600;
    int fx = 0, fy = 0;
    floor->PixelOrigin(picture, &fx, &fy);
    for (int row = 0; row < picture->GetHeight(); ++row)
        for (int column = std::max(left - fx, 0); column < std::min(right - fx, picture->GetWidth()); ++column)
            if (bits[size_t(row) * size_t(picture->GetWidth()) + size_t(column)] >> 24 != 0)
                return fy + row;
    return 600;
}

// A HUD text as drawn: its ink (where the frame differs from the wall),
// the inset colour under its middle, the inset around it.
struct HudText {
    std::wstring text;
    int left = 800, top = 600, right = -1, bottom = -1; // the ink, right and bottom exclusive
    std::vector<HudColour> ink;
    HudColour fill = 0;
    int insetLeft = 800, insetTop = 600, insetRight = -1, insetBottom = -1;
};

// A text's ink is looked for in its columns (its glyphs' advances, which
// hold their ink, so that a text beside it lends it none) and from a little
// above its top to below its ascent, where an outline font's digits end.
constexpr int kHudInkAbove = 2, kHudInkBelow = 8;
constexpr int kHudInkStep = 40;     // a channel this far from the wall's is ink
constexpr int kHudFillStep = 12;    // a channel this close to the inset's colour is its fill
constexpr int kHudInsetReach = 160; // how far from a text its inset is followed
constexpr int kHudTextGap = 3;      // the least blank between two texts' ink
constexpr int kHudBand = 100;       // the HUD's texts start above this row

HudText MeasureHudText(const TextBox& box, const gametest::Screenshot& shot, const HudWall& wall) {
    HudText d;
    d.text = box.text;
    // Leading blanks hold no ink: they start where the text before ends.
    const size_t blanks = std::min(box.text.find_first_not_of(L' '), box.text.size());
    const int left = box.x + (box.font && blanks ? box.font->StringWidth(box.text.substr(0, blanks)) : 0);
    for (int y = box.y - kHudInkAbove; y < box.y + box.h + kHudInkBelow; ++y)
        for (int x = left; x < box.x + box.w; ++x) {
            if (!wall.Has(x, y) || x >= shot.width || y >= shot.height)
                continue;
            const HudColour seen = shot.At(x, y);
            if (HudDifference(seen, wall.At(x, y)) < kHudInkStep)
                continue;
            d.ink.push_back(seen);
            d.left = std::min(d.left, x), d.top = std::min(d.top, y);
            d.right = std::max(d.right, x + 1), d.bottom = std::max(d.bottom, y + 1);
        }
    if (d.ink.empty())
        return d;
    const int cx = (d.left + d.right) / 2, cy = (d.top + d.bottom) / 2;
    d.fill = wall.At(cx, cy);
    // The inset: the wall's pixels of its colour reached from the middle
    // along rows and columns (its outline is of nearly the same colour;
    // the board's wood around it is not).
    for (int y = cy - kHudInsetReach; y <= cy + kHudInsetReach; ++y)
        for (int x = cx - kHudInsetReach; x <= cx + kHudInsetReach; ++x) {
            if (!wall.Has(x, y) || HudDifference(wall.At(x, y), d.fill) > kHudFillStep)
                continue;
            bool reached = true;
            for (int step = std::min(x, cx); step <= std::max(x, cx) && reached; ++step)
                reached = HudDifference(wall.At(step, cy), d.fill) <= kHudFillStep;
            for (int step = std::min(y, cy); step <= std::max(y, cy) && reached; ++step)
                reached = HudDifference(wall.At(x, step), d.fill) <= kHudFillStep;
            if (!reached)
                continue;
            d.insetLeft = std::min(d.insetLeft, x), d.insetTop = std::min(d.insetTop, y);
            d.insetRight = std::max(d.insetRight, x + 1), d.insetBottom = std::max(d.insetBottom, y + 1);
        }
    return d;
}

std::string HudTextName(const HudText& d) {
    return "\"" + Quill::WideToNarrow(d.text) + "\" (ink " + std::to_string(d.left) + "," + std::to_string(d.top) +
           " to " + std::to_string(d.right) + "," + std::to_string(d.bottom) + ")";
}

// The faults of one text alone: no ink, ink off the plain fill of an inset
// (its edge or icon within a pixel), an inset reaching the floor, or too
// little contrast between the glyphs' fill and the inset.
std::vector<std::string> HudTextFaults(const HudText& d, const HudWall& wall, Quill::TInterier_Manager& interior) {
    std::vector<std::string> faults;
    if (d.ink.empty())
        return {HudTextName(d) + " is not drawn over the wall"};
    for (int y = d.top - 1; y <= d.bottom; ++y)
        for (int x = d.left - 1; x <= d.right; ++x)
            if (!wall.Has(x, y) || HudDifference(wall.At(x, y), d.fill) > kHudFillStep) {
                faults.push_back(HudTextName(d) + " leaves the plain fill of its inset at " + std::to_string(x) + "," +
                                 std::to_string(y));
                x = d.right + 1, y = d.bottom + 1;
            }
    const int floorTop = HudFloorTop(interior, d.insetLeft, d.insetRight);
    if (d.insetBottom > floorTop)
        faults.push_back(HudTextName(d) + ": its inset reaches y " + std::to_string(d.insetBottom) +
                         ", the floor starts at " + std::to_string(floorTop));
    // The glyphs' fill: the ink nearer the lightest ink than the inset
    // (outline and edge pixels left out), its middle value.
    double lightest = 0;
    for (HudColour c : d.ink)
        lightest = std::max(lightest, gametest::Luminance(c));
    const double fill = gametest::Luminance(d.fill), middle = (lightest + fill) / 2;
    std::vector<double> contrasts;
    for (HudColour c : d.ink)
        if (gametest::Luminance(c) >= middle)
            contrasts.push_back(gametest::ContrastRatio(gametest::Luminance(c), fill));
    std::sort(contrasts.begin(), contrasts.end());
    const double contrast = contrasts.empty() ? 1.0 : contrasts[contrasts.size() / 2];
    if (contrast < 4.5)
        faults.push_back(HudTextName(d) + ": contrast " + std::to_string(contrast) + " with its inset");
    return faults;
}

bool HudTextsApart(const HudText& a, const HudText& b) {
    return a.right + kHudTextGap <= b.left || b.right + kHudTextGap <= a.left || a.bottom + kHudTextGap <= b.top ||
           b.bottom + kHudTextGap <= a.top;
}

struct HudCase {
    int money, smiles, smileLimit, levelTicks;
};

// The wall picture the level shows, where the room draws it.
HudWall WallOf(TGame& scene) {
    HudWall wall;
    Quill::TInterier_Manager* interior = scene.interior;
    Quill::QuillImage* picture = interior && interior->wallsPart ? interior->wallsPart->ShownImage() : nullptr;
    if (!picture)
        return wall;
    wall.bits = picture->GetBits();
    wall.width = picture->GetWidth();
    wall.height = picture->GetHeight();
    interior->wallsPart->PixelOrigin(picture, &wall.x, &wall.y);
    return wall;
}

// The faults of the HUD's texts written over the wall: each off its inset
// or too faint there, or too near another.
std::string WallTextFaults(const std::vector<HudText>& drawn, const HudWall& wall, Quill::TInterier_Manager& interior) {
    std::string report;
    for (size_t i = 0; i < drawn.size(); ++i) {
        for (const std::string& fault : HudTextFaults(drawn[i], wall, interior))
            report += "\n  " + fault;
        for (size_t j = i + 1; j < drawn.size(); ++j)
            if (!drawn[i].ink.empty() && !drawn[j].ink.empty() && !HudTextsApart(drawn[i], drawn[j]))
                report += "\n  " + HudTextName(drawn[i]) + " is not apart from " + HudTextName(drawn[j]);
    }
    return report;
}

} // namespace

// The widest numbers a story level shows (five-digit cash, a hundred
// smiles, the times past ten minutes) and the usual ones.
TEST(HudLayout, NumbersAndLabelsStandApartOnTheirInsetsAboveTheFloor) {
    GameDriver game;
    gametest::NoCustomers(game);
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    gametest::EmptyStreet(*scene);
    Quill::TInterier_Manager* interior = scene->interior;
    ASSERT_NE(interior, nullptr);
    const HudWall wall = WallOf(*scene);
    ASSERT_NE(wall.bits, nullptr);

    auto& level = const_cast<Quill::sLevel&>(scene->Level());
    for (const HudCase& c : {HudCase{0, 0, 30, 0}, HudCase{4, 30, 30, 9000}, HudCase{99999, 100, 100, 65900}}) {
        const std::string name = "cash " + std::to_string(c.money) + ", smiles " + std::to_string(c.smiles) + " / " +
                                 std::to_string(c.smileLimit) + ": ";
        scene->money = c.money;
        scene->smiles = c.smiles;
        scene->smileLimit = c.smileLimit;
        scene->levelTime = c.levelTicks;
        level.goldTime = c.levelTicks + 60000;
        game.DrawNextFrame();
        game.Ticks(1);
        const gametest::Screenshot shot = game.TakeScreenshot();
        // The HUD's texts: those the level writes over the wall, above
        // the floor (the counter's prices and the bar's labels lie below).
        gametest::TextBoxes texts;
        scene->Draw(&texts);
        std::vector<HudText> drawn;
        for (const TextBox& box : texts.boxes)
            if (box.y < kHudBand)
                drawn.push_back(MeasureHudText(box, shot, wall));
        ASSERT_GE(drawn.size(), 5u) << name << "cash, smiles with their limit, two times and the level";
        const std::string report = WallTextFaults(drawn, wall, *interior);
        EXPECT_TRUE(report.empty()) << name << report;
        // The time played is written in white, the cup's limit in the
        // layout's timer colour (a warm yellow: far less blue than red).
        const int limit = level.goldTime / 100;
        wchar_t limitText[16];
        std::swprintf(limitText, 16, L"%02d:%02d", limit / 60, limit % 60);
        bool limitSeen = false;
        for (const HudText& d : drawn) {
            if (d.text != limitText || d.ink.empty())
                continue;
            limitSeen = true;
            const HudColour lightest = *std::max_element(d.ink.begin(), d.ink.end(), [](HudColour a, HudColour b) {
                return gametest::Luminance(a) < gametest::Luminance(b);
            });
            EXPECT_GT(int(lightest >> 16 & 0xFF) - int(lightest & 0xFF), 80)
                << name << "the limit " << Quill::WideToNarrow(limitText) << " is not in the timer's colour";
        }
        EXPECT_TRUE(limitSeen) << name << "no limit time " << Quill::WideToNarrow(limitText) << " drawn";
    }
}

// Survival and relax, each entered from the main menu as a player who owns
// them: they write their time and their words in the wall's own timer
// board, on its inset, with no panel of theirs laid over the board; the
// cash and the smiles stand on their insets as in the story, and the total
// panel over them holds its label and its coins apart, at the widest
// values a long relax career reaches.
TEST(HudLayout, SurvivalAndRelaxWriteOnTheWallsBoards) {
    struct ModeCase {
        const char* name;
        int button;
    };
    for (const ModeCase mode : {ModeCase{"survival", GameScreens::MainMenu::kSurvivalId},
                                ModeCase{"relax", GameScreens::MainMenu::kRelaxId}}) {
        SCOPED_TRACE(mode.name);
        ASSERT_TRUE(gametest::SaveArcadePlayer());
        GameDriver game(GameDriver::UserFiles::Keep);
        gametest::Robot robot(game);
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 3000));
        ASSERT_TRUE(robot.EnterModeStage(mode.button, 1));
        gametest::LevelOutcome outcome;
        ASSERT_TRUE(robot.PlayModeGame(outcome, 200));
        TGame* scene = game.Registry().game;
        ASSERT_NE(scene, nullptr);
        const HudWall wall = WallOf(*scene);
        ASSERT_NE(wall.bits, nullptr);
        scene->money = 99999;
        scene->reachedMoney = 999999;
        scene->smiles = 100;
        scene->smileLimit = 100;
        scene->levelTime = 35999900; // 99:59:59
        game.DrawNextFrame();
        game.Ticks(1);
        const gametest::Screenshot shot = game.TakeScreenshot();
        gametest::TextBoxes texts;
        scene->Draw(&texts);
        const Quill::Rect total = scene->HudBoards().back();
        std::vector<HudText> onWall;
        std::vector<TextBox> onTotal;
        for (const TextBox& box : texts.boxes) {
            if (box.y >= kHudBand)
                continue;
            if (box.x >= total.x && box.y < total.y + total.height)
                onTotal.push_back(box);
            else
                onWall.push_back(MeasureHudText(box, shot, wall));
        }
        ASSERT_GE(onWall.size(), 3u) << "the cash, the smiles and the time or the words";
        EXPECT_EQ(WallTextFaults(onWall, wall, *scene->interior), "");
        bool timerBoard = false;
        for (const HudText& d : onWall)
            timerBoard = timerBoard || d.right <= 160;
        EXPECT_TRUE(timerBoard) << "nothing is written in the timer board";
        // No panel drawn after the wall lies over the timer board.
        const Quill::QuillImage* wallPicture = scene->interior->wallsPart->ShownImage();
        auto after = std::find_if(texts.pictures.begin(), texts.pictures.end(),
                                  [&](const auto& picture) { return picture.image == wallPicture; });
        ASSERT_NE(after, texts.pictures.end()) << "the wall is not drawn";
        for (const auto& picture : std::vector<gametest::TextBoxes::PictureBox>(after + 1, texts.pictures.end()))
            EXPECT_FALSE(picture.x < 160 && picture.y < 92 && picture.x + picture.w > 12 &&
                         picture.y + picture.h > 30 && picture.w * picture.h > 100 * 50)
                << "a picture of " << picture.w << " x " << picture.h << " at " << picture.x << "," << picture.y
                << " covers the timer board";
        ASSERT_EQ(onTotal.size(), 2u) << "the total's label and its coins";
        for (const TextBox& box : onTotal)
            EXPECT_TRUE(box.x >= total.x && box.x + box.w <= total.x + total.width)
                << gametest::Describe(box) << " leaves the total panel";
        EXPECT_FALSE(gametest::Overlap(onTotal[0], onTotal[1]))
            << gametest::Describe(onTotal[0]) << " and " << gametest::Describe(onTotal[1]);
    }
}
