// Particle effects on a screen of the running game, drawn with the shipped
// effect file: the coin effect carries its picture to the target and retires
// there, and the sparkles follow a mover and stop with it.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageManager.h"
#include "framework/graphics/QuillImage.h"
#include "game/shell/GameApp.h"
#include "game/shell/Stage.h"
#include "game/shell/TParticleManager.h"
#include "support/game/GameFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

using gametest::GameDriver;
using gametest::Screenshot;

namespace {

constexpr uint32_t kBackground = 0x203040;
// The carried picture: 4 rows of 5 cels of 20 x 20, each its own colour.
constexpr int kCel = 20, kRows = 4, kColumns = 5;
uint32_t celColour(int cel) {
    return 0x800000u | uint32_t(cel * 12) << 8 | uint32_t(255 - cel * 12);
}

// A screen that owns a particle manager as the game's screens do, over a
// plain background, with a mover walking right while it moves.
class ParticleScreen : public Quill::Widget {
public:
    ParticleScreen() {
        Resize(0, 0, 800, 600);
        particles.Init();
    }
    void Update() override {
        Widget::Update();
        if (moving)
            moverX += 2.0f;
        particles.Update();
        MarkDirty(); // particles change every update
    }
    void UpdateF(float fraction) override {
        Widget::UpdateF(fraction);
        particles.UpdateFlying(fraction);
    }
    void Draw(Quill::Graphics* g) override {
        g->SetColor(Quill::Color(kBackground >> 16, kBackground >> 8 & 0xFF, kBackground & 0xFF));
        g->FillRect(0, 0, width, height);
        particles.Draw(g);
    }

    Quill::TParticleManager particles;
    float moverX = 100.0f, moverY = 300.0f;
    bool moving = false;
};

class ParticleScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.WriteDataFile("data/test/coin.png", gametest::PicturePng(kCel * kColumns, kCel * kRows, [](int x, int y) {
                               return celColour(y / kCel * kColumns + x / kCel);
                           }));
        ASSERT_TRUE(game.Start());
        game.Stage().Pop(5, 0); // the logo screen, without moving the boot on
        screen = std::make_unique<ParticleScreen>();
        game.Stage().Push(L"Particles", screen.get(), nullptr, true, 0);
    }
    // Pixels of the last frame within r of (x, y) that are not the background.
    int LitAround(const Screenshot& shot, float x, float y, int r) const {
        int lit = 0;
        for (int j = std::max(0, int(y) - r); j < std::min(shot.height, int(y) + r); ++j)
            for (int i = std::max(0, int(x) - r); i < std::min(shot.width, int(x) + r); ++i)
                lit += shot.At(i, j) != kBackground;
        return lit;
    }

    // The game ends first (its screens hear -2), then the screen goes.
    std::unique_ptr<ParticleScreen> screen;
    GameDriver game;
};

TEST_F(ParticleScreenTest, TheCoinIsCarriedToItsTargetWithItsCelsTurningAndRetiresThere) {
    Quill::TParticleManager& particles = screen->particles;
    auto coin = game.App()->GetImageManager()->GetSharedImage("data/test/coin.png");
    ASSERT_TRUE(coin);
    coin->SetRows(kRows);
    coin->SetCols(kColumns);
    particles.SetImage(coin);
    particles.SetFrameDelay(10);
    const float fromX = 100, fromY = 500, toX = 600, toY = 100;
    const int key = particles.SpawnFlyingEffect(0, fromX, fromY, toX, toY, 6, 'F');

    std::set<int> celsSeen;
    float lastX = fromX, lastY = fromY;
    int flights = 0;
    for (; particles.IsEffectActive(key) && flights < 2000; ++flights) {
        game.Frames(1);
        const Quill::TParticleManager::sEffect* e = particles.FindEffect(key);
        if (!e)
            break;
        lastX = e->x;
        lastY = e->y;
        if (flights % 12 != 0) // a screenshot costs more than a frame
            continue;
        const Screenshot shot = game.TakeScreenshot();
        // The picture sits centred on the effect, showing the effect's cel.
        ASSERT_EQ(shot.At(int(e->x), int(e->y)), celColour(e->cel)) << "frame " << flights;
        celsSeen.insert(e->cel);
        if (flights == 24) {
            EXPECT_GT(LitAround(shot, (fromX + e->x) / 2, (fromY + e->y) / 2, 40), 20) << "a glittering trail";
        }
    }
    EXPECT_LT(flights, 2000);
    EXPECT_GT(celsSeen.size(), 3u);
    EXPECT_LT(std::hypot(toX - lastX, toY - lastY), 1.5f) << "retired at its target";
    EXPECT_EQ(particles.GetRetiredCount(), 1);

    // The picture is gone; its glitter fades where it landed.
    game.Frames(1);
    const Screenshot shot = game.TakeScreenshot();
    for (int cel = 0; cel < kRows * kColumns; ++cel)
        ASSERT_NE(shot.At(int(toX), int(toY)), celColour(cel));
    EXPECT_GT(LitAround(shot, toX, toY, 30), 0);
}

TEST_F(ParticleScreenTest, TheSparklesFollowAMoverAndStopWithIt) {
    Quill::TParticleManager& particles = screen->particles;
    screen->moving = true;
    const int key = particles.AddEffect(6, &screen->moverX, &screen->moverY, false);
    game.Ticks(100);
    game.Frames(1); // the effect follows in the frame's step
    const Quill::TParticleManager::sEffect* e = particles.FindEffect(key);
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->x, screen->moverX);
    EXPECT_FLOAT_EQ(e->y, screen->moverY);
    EXPECT_GT(screen->moverX, 250.0f);
    Screenshot shot = game.TakeScreenshot();
    EXPECT_GT(LitAround(shot, screen->moverX, screen->moverY, 20), 10) << "sparkles at the mover";
    EXPECT_EQ(LitAround(shot, 100, 300, 20), 0) << "none left where it set out";
    EXPECT_FALSE(particles.IsEffectActive(key));

    // The mover stops and its owner stops the effect with it.
    screen->moving = false;
    particles.StopEffect(key);
    EXPECT_TRUE(particles.IsEffectActive(key));
    game.Frames(1);
    EXPECT_FALSE(particles.IsEffectActive(key));
    EXPECT_EQ(particles.GetRetiredCount(), 1);
    game.Ticks(100);
    EXPECT_EQ(LitAround(game.TakeScreenshot(), screen->moverX, screen->moverY, 40), 0) << "no new sparkles";
}

} // namespace
