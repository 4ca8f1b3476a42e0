// How a customer looks on the running floor: its pose for its mood and
// state, the pace and rests of its animation, and its mood bubble with the
// patience bar and the face popping out of it. The pictures are test
// pictures of one colour each, so the drawn frame tells what was chosen.
#include "game/customers/Client.h"
#include "game/customers/Clients_manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/settings/TXML_params.h"
#include "game/shell/GameApp.h"
#include "game/shell/SoundRecord.h"
#include "support/game/FloorProbes.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using gametest::GameDriver;
using Quill::Client;

namespace {

constexpr uint32_t kStand = 0xC03030, kFury = 0xE000E0, kMiddle = 0xE0A000, kThink = 0x3030C0, kTray = 0x30A030;
constexpr uint32_t kBubble = 0xF0F0D0, kBar = 0x00B0B0, kFace = 0x202020, kShadow = 0x5000A0;

// Type 0's poses (cels of 56 x 84) and the mood pictures.
void WriteLooks(GameDriver& game) {
    const auto poses = [&](const char* name, int cels, uint32_t colour) {
        game.WriteDataFile(std::string("data/client_1_a/") + name + ".png", gametest::SolidPng(56 * cels, 84, colour));
    };
    poses("stand", 8, kStand);
    poses("fury", 6, kFury);
    poses("middle", 1, kMiddle);
    poses("stand_thinking", 8, kThink);
    poses("stand_tray", 8, kTray);
    for (const char* mood : {"up", "middle", "down"}) {
        game.WriteDataFile(std::string("data/clients/smile_") + mood + "3.png", gametest::SolidPng(64, 60, kBubble));
        game.WriteDataFile(std::string("data/clients/smile_") + mood + "_1.png", gametest::SolidPng(48, 16, kBar));
    }
    for (const char* face : {"good_smile", "middle_smile", "bad_smile"})
        game.WriteDataFile(std::string("data/clients/") + face + ".png", gametest::SolidPng(36, 36, kFace));
    game.WriteDataFile("data/chars/shadow.png", gametest::SolidPng(40, 16, kShadow));
}

// A customer of type 0 at its order position at (400, 400), full size,
// standing with its order on the way (so its waiting stands still).
struct LooksFloor {
    GameDriver game;
    TGame* scene = nullptr;
    Client* customer = nullptr;

    bool Start() {
        WriteLooks(game);
        gametest::NoCustomers(game);
        scene = floortest::StartFloor(game);
        if (!scene)
            return false;
        scene->clockRunning = false;
        game.Registry().settings->mClientTypeChoice = 1;
        scene->entranceBusy = false;
        customer = scene->clients->SpawnClient();
        if (!customer)
            return false;
        customer->state = Client::kAtOrder;
        customer->atOrder = true;
        customer->foodOnTheWay = true;
        customer->pathX.clear();
        customer->pathY.clear();
        customer->walking = false;
        customer->x = 400.0f;
        customer->y = 400.0f;
        customer->scale = 1.0f;
        customer->patience = 300;
        customer->heartCount = 4;
        customer->heartsLeft = 3;
        customer->waitingLevel = 0;
        return customer->type == 0;
    }
    gametest::Screenshot Shot(int frames = 2) {
        game.Frames(frames);
        return game.TakeScreenshot();
    }
    uint32_t Body() { return Shot().At(400, 360); }
};

} // namespace

// The pose follows the mood while something is still to be served: good
// stands (or thinks), middle worries, bad is angry, even while thinking;
// with everything served the customer holds its tray whatever its mood.
TEST(ClientLooks, ThePoseFollowsTheMoodAndTheOrder) {
    LooksFloor floor;
    ASSERT_TRUE(floor.Start());
    Client& c = *floor.customer;
    struct Case {
        const char* what;
        int waiting;
        bool thinking, served;
        uint32_t pose;
    };
    const Case cases[] = {
        {"good", 0, false, false, kStand},
        {"good, thinking", 0, true, false, kThink},
        {"middle, thinking", 150, true, false, kMiddle},
        {"middle", 150, false, false, kMiddle},
        {"bad, thinking", 250, true, false, kFury},
        {"bad", 250, false, false, kFury},
        {"bad, all served", 250, false, true, kTray},
        {"good, all served", 0, false, true, kTray},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c.waitingLevel = k.waiting;
        c.thinking = k.thinking;
        c.thinkHold = true;
        c.mainDishes = k.served ? std::vector<int>{} : std::vector<int>{-1};
        EXPECT_EQ(floor.Body(), k.pose);
    }
}

// A standing customer grumbles (its status line) as its mood sours, from
// good to worried and from worried to angry, and never while its mood holds
// or mends. Half of the lines asked for are said, so the drops are many.
TEST(ClientLooks, ACustomerSaysItsStatusLineWhenItsMoodDrops) {
    LooksFloor floor;
    ASSERT_TRUE(floor.Start());
    Client& c = *floor.customer;
    floor.game.Registry().settings->mClientVoiceLimit = 100000;
    // Only the status lines can be said: any line heard is one.
    Quill::VoiceSet& voices = floor.game.App()->GetVoiceSets().at(0);
    ASSERT_FALSE(voices.lines[3].empty());
    for (int kind = 0; kind < Quill::VoiceSet::kKinds; ++kind)
        if (kind != 3)
            voices.lines[size_t(kind)].clear();
    const auto lines = [&] {
        return std::count_if(floor.game.Sounds().begin(), floor.game.Sounds().end(),
                             [](const gametest::PlayedSound& s) { return s.kind == gametest::PlayedSound::Voice; });
    };
    const auto hold = [&](int waiting, int frames) {
        c.waitingLevel = waiting;
        const auto before = lines();
        floor.game.Frames(frames);
        return lines() - before;
    };
    EXPECT_EQ(hold(0, 200), 0) << "a good mood holding";
    long drops = 0;
    for (int round = 0; round < 40; ++round) {
        drops += hold(150, 3);
        drops += hold(250, 3);
        EXPECT_EQ(hold(0, 3), 0) << "a mood mending";
    }
    EXPECT_GT(drops, 0);
    EXPECT_LE(drops, 80) << "one line at most per drop";
    hold(250, 3);
    EXPECT_EQ(hold(250, 200), 0) << "a bad mood holding";
}

// A cel lasts until more than 5/3 of its delay in frames has passed; the
// standing pose plays once, rests for the type's freeze delay and plays
// again; a customer that stops starts with the rest.
TEST(ClientLooks, CelsLastFiveThirdsOfTheirDelayAndStandingRestsBetweenPlays) {
    LooksFloor floor;
    ASSERT_TRUE(floor.Start());
    const Quill::TXML_params& settings = *floor.game.Registry().settings;
    ASSERT_EQ(settings.mClientAnims[Quill::ClientAnim::stand].delay[0], 6); // a cel lasts 11 frames
    ASSERT_EQ(settings.mClientAnims[Quill::ClientAnim::dance].delay[0], 6);
    ASSERT_EQ(settings.mClientFreezeDelays[0], 120);
    Client& c = *floor.customer;
    // Frame by frame by hand: the level's own frames are not run between.
    int calls = 0;
    const auto frameAfter = [&](int until) {
        for (; calls < until; ++calls)
            c.UpdateF(1.0f);
        return c.animFrame;
    };
    struct Step {
        int calls, frame;
    };
    // Standing: a rest of 121 frames, then 8 cels of 11 frames each, the
    // rest again.
    for (const Step s :
         {Step{130, 0}, Step{131, 1}, Step{142, 2}, Step{207, 7}, Step{208, 0}, Step{338, 0}, Step{339, 1}})
        EXPECT_EQ(frameAfter(s.calls), s.frame) << "after " << s.calls << " frames standing";

    // Dancing plays on without a rest.
    c.state = Client::kDancing;
    c.animFrame = c.animTicks = 0;
    calls = 0;
    for (const Step s : {Step{10, 0}, Step{11, 1}, Step{22, 2}})
        EXPECT_EQ(frameAfter(s.calls), s.frame) << "after " << s.calls << " frames dancing";

    // Walking and then stopping: the standing pose starts with its rest.
    c.state = Client::kAtOrder;
    c.animFrame = c.animTicks = 0;
    c.walking = true;
    c.pathX = {c.x + 200.0f};
    c.pathY = {c.y};
    c.UpdateF(1.0f);
    c.pathX.clear();
    c.pathY.clear();
    c.walking = false;
    c.animFrame = c.animTicks = 0;
    calls = 0;
    for (const Step s : {Step{11, 0}, Step{130, 0}, Step{131, 1}})
        EXPECT_EQ(frameAfter(s.calls), s.frame) << "after " << s.calls << " frames stopped";
}

// The bubble stands at the first heart point from the frame box's corner:
// the current heart's bar in it shrinks as the heart's patience runs out,
// no bar shows past the last heart, a souring mood's face pops out of it,
// and nothing of the customer shows while the upgrade buy window is open.
TEST(ClientLooks, TheMoodBubbleItsPatienceBarAndThePoppingFace) {
    LooksFloor floor;
    ASSERT_TRUE(floor.Start());
    Client& c = *floor.customer;
    const Quill::sPoint heart = floor.game.Registry().settings->clientSmilePoints[0];
    const int bx = 400 - 28 + heart.x, by = 400 - 84 + heart.y; // a frame box of 56 x 84 from (0, 0)
    // The customer keeps waiting while the frames run: find how far its
    // waiting grows over a shot, so that each case is drawn at its level.
    c.waitingLevel = 10;
    floor.Shot();
    const int grown = c.waitingLevel - 10;
    struct Case {
        const char* what;
        int waiting, heartsLeft, barLength;
    };
    const Case cases[] = {
        {"a heart just begun", 0, 3, 26}, {"before the wait", -1, 3, 26},       {"one tick in", 1, 3, 25},
        {"no heart left", 20, -1, 0},     {"half the heart spent", 150, 3, 13}, // worried
        {"nearly spent", 280, 3, 1},                                            // angry
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c.waitingLevel = k.waiting - grown;
        c.heartsLeft = k.heartsLeft;
        const gametest::Screenshot shot = floor.Shot();
        ASSERT_EQ(c.waitingLevel, k.waiting);
        EXPECT_EQ(shot.At(bx + 5, by + 20), kBubble);
        // The bar is exactly its length. Drawn at its own size, an odd
        // length lands half a pixel left, on the pixel before the bar point.
        const int row = by + 27 + 4, left = bx + 28 - k.barLength % 2;
        int barPixels = 0;
        for (int x = bx; x < bx + 64; ++x)
            barPixels += shot.At(x, row) == kBar;
        EXPECT_EQ(barPixels, k.barLength);
        if (k.barLength > 0) {
            EXPECT_EQ(shot.At(left, row), kBar);
            EXPECT_EQ(shot.At(left + k.barLength - 1, row), kBar);
        }
    }
    // The middle mood's face pops out at the face point, over the bubble.
    c.heartsLeft = 3;
    c.waitingLevel = 150;
    floor.game.Ticks(2);
    ASSERT_TRUE(c.faceShown);
    const gametest::Screenshot popping = floor.Shot(1);
    EXPECT_NE(popping.At(bx + 1 + 18, by + 21 + 18), kBubble);

    floor.scene->buyWindowOpen = true;
    const gametest::Screenshot hidden = floor.Shot();
    EXPECT_NE(hidden.At(400, 360), kMiddle);
    EXPECT_NE(hidden.At(bx + 5, by + 20), kBubble);
    floor.scene->buyWindowOpen = false;
}

// The shadow lies under the body, centred on the foot point at the
// customer's scale.
TEST(ClientLooks, TheShadowIsCentredOnTheFootPointAtTheCustomersScale) {
    LooksFloor floor;
    ASSERT_TRUE(floor.Start());
    Client& c = *floor.customer;
    struct Case {
        float scale;
        int x, y;
        bool shadow;
    };
    // Shadows of 40 x 16 and 20 x 8 from (380, 392) and (390, 396): above
    // y 400 the body covers them, right of x 409 a piece of the floor
    // drawn after the customer.
    const Case cases[] = {
        {1.0f, 380, 404, true},  {1.0f, 400, 407, true},  {1.0f, 400, 400, true},
        {1.0f, 379, 404, false}, {1.0f, 400, 408, false}, {0.5f, 390, 402, true},
        {0.5f, 400, 403, true},  {0.5f, 389, 402, false}, {0.5f, 400, 404, false},
    };
    for (const Case& k : cases) {
        c.scale = k.scale;
        const gametest::Screenshot shot = floor.Shot();
        EXPECT_EQ(shot.At(k.x, k.y) == kShadow, k.shadow) << "scale " << k.scale << " at " << k.x << ", " << k.y;
    }
    c.scale = 1.0f;
    EXPECT_EQ(floor.Body(), kStand) << "the body stands over its shadow";
}

// A customer walking to its order shows no bubble, but a face that pops
// out as its mood sours shows all the same, where the bubble would be.
TEST(ClientLooks, TheFacePopsOutWhereNoBubbleIsDrawn) {
    LooksFloor floor;
    ASSERT_TRUE(floor.Start());
    Client& c = *floor.customer;
    c.walking = true;
    c.speed = 0.0f; // walking in place, so that two shots meet the same spot
    c.pathX = {c.x + 200.0f};
    c.pathY = {c.y};
    const gametest::Screenshot calm = floor.Shot();
    const Quill::Rect zone = c.MoodZone();
    const int bx = zone.x - 3, by = zone.y - 15, fx = bx + 1 + 18, fy = by + 21 + 18;
    EXPECT_NE(calm.At(bx + 5, by + 20), kBubble) << "no bubble while walking";

    c.waitingLevel = 150;
    ASSERT_TRUE(floor.game.RunUntil([&] { return c.faceShown; }, 5));
    ASSERT_TRUE(floor.game.RunUntil([&] { return c.faceTimer <= 60; }, 60)) << "grown to half again its size";
    const gametest::Screenshot popping = floor.Shot(1);
    ASSERT_TRUE(c.faceShown);
    EXPECT_NE(popping.At(bx + 5, by + 20), kBubble);
    for (int shift : {0, 8, 16}) {
        const uint32_t before = calm.At(fx, fy), now = popping.At(fx, fy);
        EXPECT_LT((now >> shift) & 0xff, (before >> shift) & 0xff) << "the dark face over the floor, channel " << shift;
    }
}

// The frame index is kept when the pose changes: a standing customer
// whose mood turns bad at cel 7 of its 8-cel stand shows no body on the
// 6-cel angry pose until the next cel wraps the index to 0.
TEST(ClientLooks, ACelPastTheAnimationsEndDrawsNoBody) {
    LooksFloor floor;
    ASSERT_TRUE(floor.Start());
    Client& c = *floor.customer;
    ASSERT_TRUE(floor.game.RunUntil([&] { return c.animFrame == 7; }, 400)) << "the stand plays";
    EXPECT_EQ(floor.Body(), kStand);
    c.waitingLevel = 250;
    const uint32_t blank = floor.Shot(1).At(400, 360);
    EXPECT_EQ(c.animFrame, 7);
    EXPECT_NE(blank, kFury);
    EXPECT_NE(blank, kStand);
    ASSERT_TRUE(floor.game.RunUntil([&] { return c.animFrame == 0; }, 60));
    EXPECT_EQ(floor.Body(), kFury);
}
