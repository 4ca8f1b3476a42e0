// The screen dimmer in the running game: its fade steps follow the widget
// manager's updates, and what it draws over a screen.
#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "game/shell/Stage.h"
#include "game/shell/TScreenDimmer.h"
#include "support/game/GameFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using gametest::GameDriver;

namespace {

constexpr int kGrey = 128;

// A mid-grey screen under a black dimmer (the corrupt-profile notice's
// values: step 15 up to 100), noting the dimmer's alpha after each update.
class DimmedScreen : public Quill::Widget {
public:
    DimmedScreen() { Resize(0, 0, 800, 600); }
    void Update() override {
        Widget::Update();
        dimmer.Update();
        alphas.push_back(dimmer.alpha);
        MarkDirty();
    }
    void Draw(Quill::Graphics* g) override {
        g->SetColor(Quill::Color(kGrey, kGrey, kGrey));
        g->FillRect(0, 0, width, height);
        dimmer.Draw(g);
    }

    Quill::TScreenDimmer dimmer{Quill::Color(0, 0, 0), 15, 100};
    std::vector<int> alphas;
};

// The updates at which the alpha moved away from its last value (first
// from), and the values it took.
void Steps(const std::vector<int>& alphas, int from, std::vector<size_t>* at, std::vector<int>* values) {
    int previous = from;
    for (size_t i = 0; i < alphas.size(); ++i)
        if (alphas[i] != previous) {
            at->push_back(i);
            values->push_back(alphas[i]);
            previous = alphas[i];
        }
}

// The middle of the next presented frame.
int GreyUnder(GameDriver& game) {
    game.Frames(1);
    return int(game.TakeScreenshot().At(400, 300) & 0xFF);
}

TEST(ScreenDimmer, FadesInEveryFifthUpdateToItsMaximumAndOutAgain) {
    DimmedScreen screen; // outlives the game
    GameDriver game;
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    game.Stage().Push(L"Dimmed", &screen, nullptr, true, 0);

    game.Ticks(60);
    std::vector<size_t> at;
    std::vector<int> values;
    Steps(screen.alphas, 0, &at, &values);
    ASSERT_GE(at.size(), 7u);
    EXPECT_EQ(std::vector<int>(values.begin(), values.begin() + 7), (std::vector<int>{15, 30, 45, 60, 75, 90, 100}));
    EXPECT_EQ(at[6] - at[0], 30u) << "the maximum on the seventh step, five updates apart";
    EXPECT_EQ(at.size(), 7u) << "it holds there";
    // Drawn one step ahead of its alpha: 115 of black over the grey.
    EXPECT_NEAR(GreyUnder(game), kGrey * (255 - 115) / 255, 1);
    EXPECT_TRUE(screen.dimmer.CanClose());

    screen.dimmer.StartFadeOut();
    EXPECT_FALSE(screen.dimmer.CanClose());
    screen.alphas.clear();
    game.Ticks(40);
    at.clear();
    values.clear();
    Steps(screen.alphas, 100, &at, &values);
    EXPECT_EQ(values, (std::vector<int>{85, 70, 55, 40, 25, 10, 0}));
    EXPECT_EQ(screen.dimmer.state, Quill::TScreenDimmer::kFadedOut);
    EXPECT_TRUE(screen.dimmer.CanClose());
    // Faded out, it still draws its step's worth until its owner removes it.
    EXPECT_NEAR(GreyUnder(game), kGrey * (255 - 15) / 255, 1);
}

} // namespace
