// The running level through the whole game: the scene a story level builds,
// its kitchen positions, what advances while it waits for its start, the
// order in which it drives its managers, how it sorts the floor, its work
// gauges and its menu button.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageManager.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/devices/Device_manager.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/HandObject.h"
#include "game/floor/TBody.h"
#include "game/floor/TDevice.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TParticleManager.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using gametest::GameDriver;

namespace {

using Calls = std::vector<std::string>;

// A manager that notes each tick, frame and draw it is given.
class RecordingManager : public Quill::Client_Article_Manager {
public:
    // The log is held by reference, so several recorders write into one list and the order of
    // calls across managers can be read from it.
    RecordingManager(std::string name, Calls& calls) : mName(std::move(name)), mCalls(calls) {}
    void Update() override { mCalls.push_back(mName + " tick"); }
    void UpdateF(float) override { mCalls.push_back(mName + " frame"); }
    void Draw(Quill::Graphics*) override { mCalls.push_back(mName + " draw"); }
    // Nothing is added to the vector, so a scene run by recorders gets no devices from them when
    // it collects its objects.
    void CollectDevices(std::vector<Quill::Object*>&, bool) override { mCalls.push_back(mName + " collect"); }

private:
    std::string mName;
    Calls& mCalls;
};

// The calls of one kind ("tick", "frame", "draw") in the order they came.
Calls OfKind(const Calls& calls, const std::string& kind) {
    Calls found;
    // A call matches when it ends in the kind. "pos0 tick" with "tick" has 9 characters, so the
    // last 4 are compared, and cutting those and the space leaves "pos0".
    for (const std::string& call : calls)
        if (call.size() > kind.size() && call.compare(call.size() - kind.size(), kind.size(), kind) == 0)
            found.push_back(call.substr(0, call.size() - kind.size() - 1));
    return found;
}

// Puts recorders in place of the order tables and the three kitchen
// positions.
void RecordManagers(TGame& scene, Calls& calls) {
    delete scene.articles;
    scene.articles = new RecordingManager("articles", calls);
    // These are the addresses of the scene's own fields, so the loop both deletes the old manager
    // and puts the recorder in its place in the scene.
    Quill::Device_manager** positions[] = {&scene.managerPos0, &scene.managerPos1, &scene.managerPos2};
    for (int p = 0; p < 3; ++p) {
        delete *positions[p];
        *positions[p] = new RecordingManager("pos" + std::to_string(p), calls);
    }
    // The device manager keeps its own list of the same three pointers. It must be refilled after
    // the swap, or it would go on calling deleted managers. The order 0, 2, 1 is the one a real
    // level builds.
    scene.deviceManager->managers = {scene.managerPos0, scene.managerPos2, scene.managerPos1};
    // The board held the old managers' devices.
    scene.RefreshObjectList();
}

// A floor figure with nothing set but its y, the value the sorting and merging tests order by.
class Figure : public Quill::TBody {
public:
    explicit Figure(float atY) { y = atY; }
    ~Figure() override = default;
};

// A plain device that lives on the stack, so a test can set its fields directly and call one
// method at a time.
class Device : public Quill::TDevice {
public:
    ~Device() override = default;
};

// The manager's type as a plain number, with -1 for an empty position, so that a missing manager
// can stand in the same table of expected values.
int TypeAt(const Quill::Device_manager* manager) {
    return manager ? manager->GetType() : -1;
}

TEST(Scene, StoryLevelOneBuildsItsKitchenFromTheDeviceStringAndWaitsForItsStart) {
    GameDriver game;
    // Opened, not started: the scene is still stopped in state 'i', which is what the checks below
    // look at.
    TGame* scene = gametest::OpenStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Quill::Levels_Manager::Get()->GetCurrentLevel(), 1);
    EXPECT_EQ(game.Registry().game, scene);
    EXPECT_TRUE(scene->stopped);
    EXPECT_EQ(scene->resultState, 'i');
    EXPECT_EQ(scene->heldItemId, -1);
    EXPECT_EQ(scene->lastObjectId + 1, 0) << "the first item gets id 0";
    EXPECT_TRUE(scene->items.empty()) << "level 1 places no start item";
    EXPECT_EQ(scene->coinSilverImage.Get(), nullptr) << "the session total's pictures are not a story level's";
    EXPECT_EQ(scene->totalUiImage.Get(), nullptr);
    EXPECT_NE(scene->closedImage.Get(), nullptr);
    EXPECT_EQ(scene->glowImages.size(), 4u);

    // "102": the first character at position 0, the second at 2, the third at 1.
    EXPECT_EQ(TypeAt(scene->managerPos0), Quill::Device_manager::kFoodUpgrades);
    EXPECT_EQ(TypeAt(scene->managerPos2), Quill::Device_manager::kStoves);
    EXPECT_EQ(TypeAt(scene->managerPos1), Quill::Device_manager::kSingleFoodMakers);
    EXPECT_EQ(scene->managerPos0->GetPosition(), 0);
    EXPECT_EQ(scene->managerPos2->GetPosition(), 2);
    EXPECT_EQ(scene->managerPos1->GetPosition(), 1);
    // The list keeps the order of the string's characters, so position 2 comes before position 1.
    EXPECT_EQ(scene->deviceManager->GetManagers(),
              (std::vector<Quill::Device_manager*>{scene->managerPos0, scene->managerPos2, scene->managerPos1}));

    // The scene leaves the registry at once with the pop, while the map comes to the top only
    // after some ticks, hence the wait.
    game.Stage().Pop(Quill::TGameWidget::kBackToMap, 0);
    EXPECT_EQ(game.Registry().game, nullptr);
    EXPECT_TRUE(game.RunUntil([&] { return game.Top() == L"Map"; }, 2000));
}

TEST(Scene, EmptyLevelOneShowsItsRoom) {
    GameDriver game;
    gametest::NoCustomers(game);
    ASSERT_NE(gametest::StartStoryLevel(game), nullptr);
    // The pointer leaves the map's Play button, where it entered the level,
    // for a corner where it lights nothing.
    game.MouseMove(796, 596);
    game.Ticks(120);
    EXPECT_TRUE(game.MatchesGolden("level_1_empty"));
}

// One device string with the manager types it must give. The three numbers follow the string's
// characters, which fill positions 0, 2 and 1 in that order.
struct DeviceStringCase {
    const wchar_t* text;
    int pos0, pos2, pos1; // manager types, -1 for an empty position
    bool logged;
};

// The type is not the digit itself: 0 gives type 0, 1 gives type 2 and 2 gives type 1. So "021"
// reads 0, 1, 2 across positions 0, 2, 1. An unknown character, or a string that ends early,
// leaves its position empty and is logged.
const DeviceStringCase kDeviceStrings[] = {
    {L"021", 0, 1, 2, false},
    {L"1x2", 2, -1, 1, true},
    {L"10", 2, 0, -1, true},
};

TEST(Scene, EachDeviceStringFillsThePositionsItNamesAndLogsTheRest) {
    GameDriver game;
    ASSERT_NE(gametest::StartStoryLevel(game), nullptr);
    // The started level is closed first, since the registry has a single game pointer and the loop
    // checks that it is null after each level built by hand.
    game.Stage().Pop(Quill::TGameWidget::kBackToMap, 0);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"Map"; }, 2000));
    Quill::TXML_params& settings = *game.Registry().settings;
    for (const DeviceStringCase& c : kDeviceStrings) {
        // Index 0 is level 1. The string must be set before the widget is built, because the
        // kitchen is already checked straight after construction, without a tick.
        settings.levels[0].deviceLocation = c.text;
        // The log only grows, so the search starts at its present end; otherwise a message from an
        // earlier case would count for this one.
        const size_t logBefore = game.Log().size();
        auto level = std::make_unique<Quill::TGameWidget>();
        const TGame& scene = *level->GetGame();
        EXPECT_EQ(TypeAt(scene.managerPos0), c.pos0) << c.text;
        EXPECT_EQ(TypeAt(scene.managerPos2), c.pos2) << c.text;
        EXPECT_EQ(TypeAt(scene.managerPos1), c.pos1) << c.text;
        EXPECT_EQ(game.Log().find("device string", logBefore) != std::string::npos, c.logged) << c.text;
        // Destroying the widget must take its scene out of the registry, so the next case starts
        // without a game.
        level.reset();
        EXPECT_EQ(game.Registry().game, nullptr);
    }

    // A start item for a stove the kitchen does not have (level 1 builds
    // stoves 1 and 2) is left out; one for stove 1 stands on its plate.
    settings.levels[0].deviceLocation = L"102";
    // The start items are placed while the widget is built, so the codes too have to be in the
    // settings before that.
    settings.levelManagerCodes[0] = L"1111110"
                                    L"3100001"
                                    L"0"
                                    L"1100001";
    const size_t logBefore = game.Log().size();
    // Declared after the driver, so it is destroyed before the game it lives in.
    Quill::TGameWidget level;
    ASSERT_EQ(level.GetGame()->items.size(), 1u);
    EXPECT_NE(game.Log().find("start item 1 of row 0 names a device", logBefore), std::string::npos);
    EXPECT_TRUE(level.GetGame()->managerPos2->GetDevice(0)->HoldsItem(level.GetGame()->items[0]->id));
}

// Counts over the whole run, not since the last call. A second count that is still 1 therefore
// means that no new sound was played.
int ScenePlays(const GameDriver& game, int effect) {
    return int(std::count_if(game.Sounds().begin(), game.Sounds().end(), [&](const gametest::PlayedSound& s) {
        return s.kind == gametest::PlayedSound::Effect && s.id == effect;
    }));
}

TEST(Scene, SmilesStopAtTheLimitWithOneSoundAndALostSurvivalLevelStops) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    // 9 + 5 would be 14, so the count is cut to the limit of 10. Reaching it sets
    // smileLimitReached, and the next smile changes neither the count nor the sounds.
    scene->smiles = 9;
    scene->smileLimit = 10;
    scene->AddSmiles(5);
    EXPECT_EQ(scene->smiles, 10);
    EXPECT_TRUE(scene->smileLimitReached);
    EXPECT_EQ(scene->smileChangeLetter, 'u');
    EXPECT_EQ(ScenePlays(game, Quill::SFX_Attract_star_add), 1);
    scene->AddSmiles(1);
    EXPECT_EQ(scene->smiles, 10);
    EXPECT_EQ(ScenePlays(game, Quill::SFX_Attract_star_add), 1) << "the limit sounds once in a story level";

    scene->smiles = 0;
    // Cleared by hand, so that if it is set afterwards only RemoveSmiles can have done it.
    scene->smileChangeActive = false;
    scene->RemoveSmiles(1);
    EXPECT_EQ(scene->smiles, 0);
    EXPECT_FALSE(scene->smileChangeActive) << "no smile to lose, no change shown";

    scene->AddMoney(25);
    EXPECT_EQ(scene->money, 25);
    EXPECT_EQ(scene->reachedMoney, 0) << "a story level counts no session total";

    // The session total starts counting with the mode: the 25 earned before the switch stay out of
    // it, and only the next 5 go in.
    Quill::Levels_Manager::Get()->SetMode(1); // survival
    scene->AddMoney(5);
    EXPECT_EQ(scene->reachedMoney, 5);
    // Set running by hand so the stop below can be seen. Taking 3 from 2 smiles ends at 0, not -1,
    // and having none left loses a survival level.
    scene->stopped = false;
    scene->smiles = 2;
    scene->RemoveSmiles(3);
    EXPECT_EQ(scene->smiles, 0);
    EXPECT_TRUE(scene->stopped);
    EXPECT_EQ(scene->resultState, 'l');
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(GamePlay::Profile::Get()->GetInt(L"S_Difficult_Level", -1), 0);
    // The mode belongs to the Levels_Manager and not to the scene, so it is put back to story
    // here.
    Quill::Levels_Manager::Get()->SetMode(0);
}

TEST(Scene, WhileStoppedOnlyTheServicesAroundTheLevelAdvanceThenTheManagersRunInTheirOrder) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    // Stopped as a dialog over the level stops it.
    scene->resultState = 'p';
    scene->stopped = true;
    scene->smilePopup.y = 76.0f;
    scene->cursorDelayCounter = 0;
    Calls calls;
    RecordManagers(*scene, calls);
    // The fade, the popup and the cursor delay are all set going, so the same stopped ticks show
    // which one advances and which two wait.
    scene->upgradeMode = true;
    scene->smilePopup.running = true;
    scene->cursorReady = false;

    game.Ticks(5);
    EXPECT_TRUE(OfKind(calls, "tick").empty());
    EXPECT_TRUE(OfKind(calls, "frame").empty());
    EXPECT_FALSE(OfKind(calls, "draw").empty()) << "the waiting level is still drawn";
    EXPECT_EQ(scene->upgradeFade.offset, -2) << "the upgrade fade goes on";
    EXPECT_FLOAT_EQ(scene->smilePopup.y, 76.0f) << "the smile popup waits";
    EXPECT_EQ(scene->cursorDelayCounter, 0) << "the cursor delay waits";

    scene->stopped = false;
    // Drops the calls of the stopped ticks and of the swap itself, so the lists below hold exactly
    // one tick.
    calls.clear();
    game.Ticks(1);
    // Each kind of call visits the positions in its own order: 0, 2, 1 for ticks, 2, 0, 1 for
    // frames and 1, 2, 0 for draws. The articles come twice in ticks and draws but once in frames.
    // Whole lists are compared, so a call moved, dropped or repeated fails.
    EXPECT_EQ(OfKind(calls, "tick"), (Calls{"articles", "pos0", "pos2", "articles", "pos1"}));
    EXPECT_EQ(OfKind(calls, "frame"), (Calls{"pos2", "pos0", "pos1", "articles"}));
    EXPECT_EQ(OfKind(calls, "draw"), (Calls{"articles", "articles", "pos1", "pos2", "pos0"}));
    EXPECT_EQ(OfKind(calls, "collect"), (Calls{"articles", "pos0", "pos2", "pos1"}));
    EXPECT_GT(scene->smilePopup.y, 76.0f);
    EXPECT_EQ(scene->cursorDelayCounter, 1);
}

TEST(Scene, SortsFiguresByExchangeAndMergesEqualKeysLongerListFirst) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    Figure first(5), second(5), third(1);
    scene->figureList = {&first, &second, &third};
    scene->SortDrawList(false);
    EXPECT_EQ(scene->figureList, (std::vector<Quill::Object*>{&first, &second, &third})) << "false sorts nothing";
    scene->SortDrawList(true);
    // The first and third figures change places, which leaves the second ahead of the first
    // although both have 5. A stable sort would give third, first, second, so replacing the sort
    // can change which of two equal figures is drawn on top.
    EXPECT_EQ(scene->figureList, (std::vector<Quill::Object*>{&third, &second, &first}));

    Device near, far;
    near.y = 5; // no frame: its foot is its position
    far.y = 20;
    Figure level(5);
    // One object against two figures, with near and level tied at 5. The longer list wins the tie,
    // so level comes before near.
    scene->objectList = {&near};
    scene->figureList = {&third, &level};
    scene->MergeDrawLists();
    EXPECT_EQ(scene->floorDrawList, (std::vector<Quill::Object*>{&third, &level, &near}))
        << "figures lead: their entry first";
    // Now the objects are the longer list, and the same tie goes the other way: near comes before
    // level.
    scene->objectList = {&near, &far};
    scene->figureList = {&level};
    // The flag takes a device out of the floor list altogether and puts it in the front list,
    // whatever its y.
    far.layerFlag = true;
    scene->MergeDrawLists();
    EXPECT_EQ(scene->floorDrawList, (std::vector<Quill::Object*>{&near, &level}));
    EXPECT_EQ(scene->frontDrawList, (std::vector<Quill::Object*>{&far}));

    // The scene outlives the figures and devices of this test, which stand on the stack, so its
    // lists are renewed before they go.
    scene->figureList.clear();
    scene->RebuildDrawList();
    scene->RefreshObjectList();
}

// Notes the gauge's pictures instead of drawing them.
class GaugeRecorder : public Quill::Graphics {
public:
    // The partly filled gauge arrives here; the source and the target are both kept, because the
    // fill has to be cut and placed to match.
    void DrawImageBox(const Quill::Rect& src, const Quill::Rect& dest, Quill::QuillImage*) override {
        boxes.push_back({src, dest});
    }
    void DrawImage(Quill::QuillImage*, int x, int y) override { backgrounds.push_back({x, y}); }
    // The strip form of the gauge arrives here, and the source rectangle alone tells which cel was
    // chosen.
    void DrawImageTransform(Quill::QuillImage*, Quill::Transform&, const Quill::Rect& src, float, float) override {
        cells.push_back(src);
    }
    std::vector<std::pair<Quill::Rect, Quill::Rect>> boxes;
    std::vector<std::pair<int, int>> backgrounds;
    std::vector<Quill::Rect> cells;
};

TEST(Scene, WorkGaugesCountTheirTicksAndFillFromTheirStart) {
    GameDriver game;
    ASSERT_NE(gametest::StartStoryLevel(game), nullptr);
    Device device;
    device.progressLimit = 3;
    device.busy = true;
    int ticks = 0;
    // Only the calls that return false are counted: with a limit of 3 there are three of them and
    // the fourth completes. The bound of 10 ends the loop if the gauge never does.
    while (!device.TickProgress() && ticks < 10)
        ++ticks;
    EXPECT_EQ(ticks + 1, 4) << "a limit of N completes on tick N + 1";
    EXPECT_FALSE(device.busy);
    EXPECT_EQ(device.progress, 0);
    // Completing cleared busy, so it has to be set again for the second run.
    device.progressLimit = 0;
    device.busy = true;
    EXPECT_TRUE(device.TickProgress()) << "a limit of 0 completes on the first tick";

    ASSERT_NE(device.progressImage.Get(), nullptr);
    device.progressBackground = device.progressImage;
    device.x = 100;
    device.y = 200;
    device.progressOffsetX = 5;
    device.progressOffsetY = 6;
    device.fillWidth = 40;
    device.fillHeight = 20;
    device.progressLimit = 10;
    device.progress = 5;
    GaugeRecorder vertical, horizontal, strip;
    // Progress 5 of 10 fills 20 * 5 / 10 = 10 rows, counted from the bottom. The source starts at
    // row 20 - 10 = 10, and the target at y 200 + 6 + 10 = 216, so the fill stays still while it
    // grows upward.
    device.DrawProgress(&vertical, false, true, 1.0f);
    ASSERT_EQ(vertical.boxes.size(), 1u);
    EXPECT_EQ(vertical.boxes[0].first, Quill::Rect(0, 10, 40, 10)) << "the lower half of the fill";
    EXPECT_EQ(vertical.boxes[0].second, Quill::Rect(105, 216, 40, 10));
    // Across, the fill is 40 * 5 / 10 = 20 columns from the left. Its start never moves, so the
    // target is the gauge's own corner, 100 + 5 and 200 + 6.
    device.DrawProgress(&horizontal, false, false, 1.0f);
    ASSERT_EQ(horizontal.boxes.size(), 1u);
    EXPECT_EQ(horizontal.boxes[0].first, Quill::Rect(0, 0, 20, 20)) << "the left half";
    EXPECT_EQ(horizontal.boxes[0].second, Quill::Rect(105, 206, 20, 20));
    EXPECT_EQ(horizontal.backgrounds, (std::vector<std::pair<int, int>>{{105, 206}}));
    // The source x of 160 is 4 * 40, the fifth cel at half progress. Its height of 40 shows that
    // fillHeight, 20 here, plays no part in this form.
    device.DrawProgress(&strip, true, false, 1.0f);
    ASSERT_EQ(strip.cells.size(), 1u);
    EXPECT_EQ(strip.cells[0], Quill::Rect(160, 0, 40, 40)) << "cel 4 of the ten-cel strip";

    // Nothing to divide by: only the background.
    for (int limit : {0, 10}) {
        GaugeRecorder none;
        device.progressLimit = limit;
        // Limit 0 goes with progress 5, to test the divisor, and limit 10 with progress 0, to test
        // an empty fill.
        device.progress = limit == 0 ? 5 : 0;
        device.DrawProgress(&none, false, true, 1.0f);
        EXPECT_TRUE(none.boxes.empty()) << limit;
        EXPECT_EQ(none.backgrounds.size(), 1u) << limit;
    }
    Quill::QuillImage* gauge = device.progressImage.Get();
    const int rows = gauge->GetRows();
    // Without rows there is no cel to cut out, and the strip must draw none. The change is made to
    // the picture, not to the device, so the old count is put back afterwards.
    gauge->SetRows(0);
    device.progressLimit = 10;
    device.progress = 5;
    GaugeRecorder noGrid;
    device.DrawProgress(&noGrid, true, false, 1.0f);
    EXPECT_TRUE(noGrid.cells.empty());
    gauge->SetRows(rows);
}

TEST(Scene, ADishDroppingOntoADeviceLandsOnTheFloorValue) {
    GameDriver game;
    ASSERT_NE(gametest::StartStoryLevel(game), nullptr);
    Device device;
    EXPECT_FLOAT_EQ(device.flyFloor, -9.0f);
    EXPECT_FLOAT_EQ(device.flyStep, 1.5f);
    device.flying = true;
    // One step of 1.5 from -8 would reach -9.5, past the floor of -9. The offset is set to the
    // floor itself, and the call returns true as the dish lands.
    device.flyOffset = -8.0f;
    EXPECT_TRUE(device.TickCountdown());
    EXPECT_FLOAT_EQ(device.flyOffset, -9.0f);
    EXPECT_FALSE(device.flying);
    // The landing has cleared flying, yet the offset still moves by one step; -1.5 is short of the
    // floor, so the call returns false.
    device.flyOffset = 0.0f;
    EXPECT_FALSE(device.TickCountdown());
    EXPECT_FLOAT_EQ(device.flyOffset, -1.5f);
}

TEST(Scene, TheMenuButtonStandsAtItsPointMovedByTheFacesXAndHidesUnderAChildScreen) {
    GameDriver game;
    std::string settings = game.ReadDataFile("data/properties/settings.xml");
    const std::string face = "<Normal_1 pic_x=\"0\" pic_y=\"0\"";
    ASSERT_NE(settings.find(face), std::string::npos);
    // The settings are changed before the level starts, and the two numbers differ so that the
    // checks can tell which of them moves the button.
    settings.replace(settings.find(face), face.size(), "<Normal_1 pic_x=\"10\" pic_y=\"20\"");
    game.WriteDataFile("data/properties/settings.xml", settings);
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    const Quill::TXML_params& s = *game.Registry().settings;
    Quill::ButtonWidget* button = scene->widget->GetMenuButton();
    ASSERT_NE(button, nullptr);
    // Both coordinates move by pic_x, which is 10; the 20 of pic_y enters neither.
    EXPECT_EQ(button->x, s.mMenuButtonX + 10);
    EXPECT_EQ(button->y, s.mMenuButtonY + 10);
    EXPECT_EQ(button->label, L"Menu");

    game.Ticks(1);
    EXPECT_TRUE(button->visible);
    // The flag is set by hand, with no screen opened. The button takes it up on the next tick, so
    // each change needs one before the check.
    scene->childStageOpen = 1;
    game.Ticks(1);
    EXPECT_FALSE(button->visible);
    scene->childStageOpen = 0;
    game.Ticks(1);
    EXPECT_TRUE(button->visible);
}

// Draws like the screen's context and counts the cels of one picture.
class CelCounter : public Quill::Graphics {
public:
    explicit CelCounter(Quill::QuillImage* watched) : mWatched(watched) {}
    // The call is passed on after counting, so the scene draws in full as it would on the screen.
    void DrawImageCel(Quill::QuillImage* image, int x, int y, int cel) override {
        count += image == mWatched;
        Graphics::DrawImageCel(image, x, y, cel);
    }
    int count = 0;

private:
    Quill::QuillImage* mWatched;
};

TEST(Scene, EffectsAreDrawnOnceAFrameOverTheHeldFoodOrWithTheRestOfTheScene) {
    // An effect carrying a picture draws the picture once each time the
    // effects are drawn: the frame (the scene's draw, then its overlay)
    // must draw it once whatever is held and whether or not play runs.
    GameDriver game;
    // A picture made for this test alone, so each cel counted comes from the effects and not from
    // another part of the scene.
    game.WriteDataFile("data/test/glow.png", gametest::SolidPng(8, 8, 0xFFFFFF));
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    auto glow = game.App()->GetImageManager()->GetSharedImage("data/test/glow.png");
    ASSERT_TRUE(glow);
    scene->particles->SetImage(glow);
    float x = 400, y = 300;
    scene->particles->AddEffect(3, &x, &y, true);
    const int food = scene->CreateHandObject('f', 0), worker = scene->CreateHandObject('p', 1);
    struct Case {
        const char* state;
        int held;
        bool stopped, goalsReached;
    };
    // Food in the hand moves the effects to the overlay, above the food, while play runs. The last
    // case holds food with the goals reached, so what is held cannot decide it alone.
    for (const Case& c : {Case{"nothing held", -1, false, false}, Case{"food held", food, false, false},
                          Case{"worker held", worker, false, false}, Case{"stopped", -1, true, false},
                          Case{"goals reached", food, false, true}}) {
        scene->heldItemId = c.held;
        scene->stopped = c.stopped;
        scene->goalsReached = c.goalsReached;
        CelCounter g(glow.Get());
        g.PrepareTarget();
        // Both halves of the frame draw into the same counter: 0 would mean that each left the
        // effects to the other, and 2 that both drew them.
        scene->Draw(&g);
        scene->DrawOverlay(&g);
        EXPECT_EQ(g.count, 1) << c.state;
    }
    scene->heldItemId = -1;
    scene->stopped = scene->goalsReached = false;
}

TEST(Scene, LevelMusicFollowsTheStageTrackAndKeepsPlayingWithoutOne) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game);
    ASSERT_NE(scene, nullptr);
    const size_t before = game.MciCommands().size();
    scene->widget->PlayLevelMusic();
    const std::vector<gametest::MciCommand> played = game.MciCommands();
    ASSERT_GT(played.size(), before);
    // Only commands sent after the mark are searched, since starting the level may already have
    // sent some for the same track.
    bool trackOne = false;
    for (size_t i = before; i < played.size(); ++i)
        trackOne = trackOne || played[i].text.find("track_1") != std::string::npos;
    EXPECT_TRUE(trackOne);

    // A track number with no music and an empty list both have to send no command at all, not even
    // a stop, so the music already playing goes on.
    for (const std::vector<int>& tracks : {std::vector<int>{9}, std::vector<int>{}}) {
        scene->widget->stageTracks = tracks;
        const size_t count = game.MciCommands().size();
        scene->widget->PlayLevelMusic();
        EXPECT_EQ(game.MciCommands().size(), count);
    }
    // The log is searched once for both cases, so a message from either one is enough.
    EXPECT_NE(game.Log().find("has no music track"), std::string::npos);
}

} // namespace
