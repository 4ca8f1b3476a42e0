// The restaurant's interior: which designs a level starts with, the
// comfort they give, buying a design, the entrance door the tables run,
// and the furniture pieces along the wall.
#include "engine/window/KWindow.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
#include "framework/util/StringUtil.h"
#include "game/customers/Clients_manager.h"
#include "game/devices/DevicePictures.h"
#include "game/devices/InterierTable.h"
#include "game/devices/InterierTables_manager.h"
#include "game/devices/TInterier_Manager.h"
#include "game/devices/Table.h"
#include "game/devices/Tables_manager.h"
#include "game/shell/GameApp.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/SoundEffects.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using gametest::GameDriver;
using Quill::TInterier_Manager;

namespace {

using ProfileInts = std::map<std::wstring, int>;

// The profile pointer is dereferenced without a check, so the tests call this once StartWith has
// given them a scene.
GamePlay::Profile& Player() {
    return *GamePlay::Profile::Get();
}

// Story level `level` (-10: the reached one) with these profile integers
// set before the map opens; no customers, its intro closed.
TGame* StartWith(GameDriver& game, const ProfileInts& ints, int level = -10) {
    // Customers are held back before the level opens. The test that needs one coming to the door
    // uses PlayStoryLevel instead.
    gametest::NoCustomers(game);
    TGame* scene = gametest::OpenStoryLevel(game, level, {}, false, gametest::PlayerValues(ints.begin(), ints.end()));
    // A level that fails to open or to start play gives nullptr, which each caller must assert on
    // before it touches the scene.
    if (!scene || !gametest::StartPlay(game, *scene))
        return nullptr;
    scene->bannerRunning = false;
    scene->tutorialRunning = false;
    return scene;
}

// The tests compare pictures by pointer, which works because asking for the same path gives the
// same image object. Two null pointers would also compare equal, so a test that must know the
// picture exists has to check that separately.
Quill::QuillImage* StagePicture(int stage, const std::string& name) {
    return Quill::DevicePicture(Quill::FormatString("data/stage_%d/%s", stage, name.c_str())).Get();
}

// Counts plays over the whole life of the driver, not since the last call, so a test that expects
// 1 relies on the effect not having sounded earlier.
int InteriorPlays(const GameDriver& game, int effect) {
    return int(std::count_if(game.Sounds().begin(), game.Sounds().end(), [&](const gametest::PlayedSound& s) {
        return s.kind == gametest::PlayedSound::Effect && s.id == effect;
    }));
}

// Table 0 stands in for the rest, as a design applies to the tables together. The level must have
// at least one table.
int FirstTableLevel(const TGame& scene) {
    return scene.tables->GetTable(0)->level;
}

// These are the bare keys. Starting values append a two-digit suffix such as "_08" to them, while
// GetLevelValue is given the bare key.
const std::wstring kFloor = GamePlay::ProfileKeys::kFloorUpgLevel;
const std::wstring kWall = GamePlay::ProfileKeys::kWallUpgLevel;
const std::wstring kTables = GamePlay::ProfileKeys::kTablesUpgLevel;

struct StartCase {
    const char* what;
    ProfileInts ints;
    int level; // the level picked on the map (-10: the reached one)
    int stage; // the stage whose pictures show
    // Floor and walls count from 0 for the plain design, tables from 1, so a plain room is 0, 0,
    // 1.
    int floor, walls, tables;
    // True where the stored designs must read back as 0 after the start and the scene must not
    // count as upgraded.
    bool keysReset;
};

TEST(Interior, ALevelStartsWithItsStagesDesigns) {
    // clang-format off
    const StartCase cases[] = {
        {"a new stage starts plain and stores that",
         {{L"Level", 9}, {kFloor + L"_08", 2}, {kWall + L"_08", 1}, {kTables + L"_08", 3}},
         -10, 2, 0, 0, 1, true},
        {"a stage 1 replay reads the values stored with level 8; a missing one is 1",
         {{L"Level", 17}, {kFloor + L"_08", 2}, {kTables + L"_08", 3}},
         3, 1, 2, 1, 3, false},
        {"a stage 3 replay reads those of level 24",
         {{L"Level", 26}, {kFloor + L"_24", 1}, {kWall + L"_24", 2}, {kFloor + L"_08", 2}},
         20, 3, 1, 2, 1, false},
        {"within a stage the level's own values hold",
         {{L"Level", 12}, {kFloor + L"_10", 1}, {kTables + L"_10", 2}},
         -10, 2, 1, 0, 2, false},
    };
    // clang-format on
    for (const StartCase& c : cases) {
        // Names the case in each failure below, since the checks themselves are the same for the
        // four cases.
        SCOPED_TRACE(c.what);
        // A fresh driver for each case keeps one case's profile values and reached level out of
        // the next.
        GameDriver game;
        TGame* scene = StartWith(game, c.ints, c.level);
        ASSERT_NE(scene, nullptr);
        const TInterier_Manager& room = *scene->interior;
        EXPECT_EQ(room.floorPart->level, c.floor);
        // After a start, bought goes with the level: a part above its plain design counts as
        // bought. Buying while in debt is where the two part ways.
        EXPECT_EQ(room.floorPart->bought, c.floor > 0);
        EXPECT_EQ(room.wallsPart->level, c.walls);
        EXPECT_EQ(room.wallsPart->bought, c.walls > 0);
        EXPECT_EQ(FirstTableLevel(*scene), c.tables);
        EXPECT_EQ(scene->tables->tablesUpgraded, c.tables > 1);
        // Picture names count from 1 and floor levels from 0, so level 2 shows client_floor_3. The
        // walls follow the same rule, but table names use the table level as it is: level 3 shows
        // table_3_0.
        const std::string floorPicture = "client_floor_" + std::to_string(c.floor + 1);
        EXPECT_EQ(room.floorPart->pictures[0].Get(), StagePicture(c.stage, floorPicture));
        EXPECT_EQ(room.wallsPart->pictures[0].Get(), StagePicture(c.stage, "walls_" + std::to_string(c.walls + 1)));
        for (const Quill::Table* table : scene->tables->tables)
            EXPECT_EQ(table->pictures[0].Get(),
                      StagePicture(c.stage, "table_" + std::to_string(std::max(c.tables, 1)) + "_0"));
        EXPECT_EQ(scene->interiorUpgraded, !c.keysReset);
        if (c.keysReset) {
            // The values set before the start were 2, 1 and 3, so zeros here prove that they were
            // overwritten. Plain tables read back as 0 although their level is 1.
            for (const std::wstring& key : {kFloor, kWall, kTables})
                EXPECT_EQ(Player().GetLevelValue(key, true), 0);
        }
    }
}

TEST(Interior, ComfortCountsTheUpgradedPartsThePreviewAndTheBlink) {
    GameDriver game;
    TGame* scene = StartWith(game, {});
    ASSERT_NE(scene, nullptr);
    TInterier_Manager& room = *scene->interior;
    // Nothing is upgraded yet, so this 1 is the base on which the later sums build.
    EXPECT_EQ(room.GetComfortLevel(), 1) << "plain: the tables count once";
    room.floorPart->level = 1;
    room.wallsPart->level = 2;
    // Each upgraded part adds one, whatever its level: 1 for the tables, 1 for the floor and 1 for
    // the walls. Adding up the levels would give 4.
    EXPECT_EQ(room.GetComfortLevel(), 3);
    scene->clients->previewOn = true;
    // A running preview adds one to the 3 counted so far.
    EXPECT_EQ(room.GetComfortLevel(), 4);
    scene->clients->previewOn = false;
    scene->clients->blinkPhase = true;
    // The preview is off again, and the blink phase takes one away: 3 - 1 = 2. It must be cleared
    // first, or the two would cancel out.
    EXPECT_EQ(room.GetComfortLevel(), 2);
}

TEST(Interior, BuyingADesignSoundsByTheComfortBeforeItAndStoresTheDesign) {
    GameDriver game;
    TGame* scene = StartWith(game, {{L"Level", 3}});
    ASSERT_NE(scene, nullptr);
    // The buttons are tied to parts on a come level, so the rest of the test depends on this.
    // Level 3 is one and level 2 is not.
    ASSERT_TRUE(scene->IsComeLevel());
    TInterier_Manager& room = *scene->interior;
    ASSERT_EQ(room.upgradeButtons.size(), 4u);
    // Checks the first three of the four buttons; nothing is claimed here about the last one.
    for (int b = 0; b < 3; ++b)
        EXPECT_TRUE(room.upgradeButtons[size_t(b)]->pickable) << "a plain part offers its designs: " << b;
    const int money = scene->money;

    room.GetUpgradeButton(TInterier_Manager::kFloor)->ApplyUpgrade(1);
    // The sound is picked before the new level counts. With comfort 1 that is SFX_Upgrade2;
    // picking it afterwards, at comfort 2, would give the next sound.
    EXPECT_EQ(InteriorPlays(game, Quill::SFX_Upgrade2), 1) << "the comfort was 1 before the floor counted";
    EXPECT_EQ(room.floorPart->level, 1);
    EXPECT_TRUE(room.floorPart->bought);
    EXPECT_EQ(Player().GetLevelValue(kFloor, true), 1);
    EXPECT_TRUE(scene->clients->blinkOn);
    EXPECT_EQ(scene->money, money) << "a design costs nothing";

    room.GetUpgradeButton(TInterier_Manager::kTables)->ApplyUpgrade(3);
    // The floor bought above has raised the comfort to 2, hence the next sound in the row. The
    // design number 3 plays no part in the choice.
    EXPECT_EQ(InteriorPlays(game, Quill::SFX_Upgrade3), 1);
    EXPECT_EQ(FirstTableLevel(*scene), 3);
    EXPECT_TRUE(scene->tables->tablesUpgraded);
    // One purchase has to change the picture of each table, not just that of the first one, whose
    // level was checked above.
    for (const Quill::Table* table : scene->tables->tables)
        EXPECT_EQ(table->pictures[0].Get(), StagePicture(1, "table_3_0"));
    EXPECT_EQ(Player().GetLevelValue(kTables, true), 3);

    // In debt only the bought flag changes.
    scene->money = -1;
    // The earlier purchases left the blink on. Without this reset the check below could not tell
    // whether this one started it.
    scene->clients->blinkOn = false;
    // Comparing the total count catches a sound of any kind, not just the upgrade effects.
    const size_t soundsBefore = game.Sounds().size();
    room.GetUpgradeButton(TInterier_Manager::kWalls)->ApplyUpgrade(2);
    EXPECT_TRUE(room.wallsPart->bought);
    EXPECT_EQ(room.wallsPart->level, 0);
    EXPECT_EQ(Player().GetLevelValue(kWall, true), 0);
    EXPECT_FALSE(scene->clients->blinkOn);
    EXPECT_EQ(game.Sounds().size(), soundsBefore);
}

TEST(Interior, OutsideAComeLevelTheButtonsUpgradeNothing) {
    GameDriver game;
    TGame* scene = StartWith(game, {{L"Level", 2}});
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->IsComeLevel());
    for (const TInterier_Manager::sUpgradeBttn* button : scene->interior->upgradeButtons) {
        // A button may have no part at all, so code that goes through the buttons must allow for a
        // null part.
        EXPECT_EQ(button->part, nullptr);
        EXPECT_FALSE(button->pickable);
    }
    // With four buttons the valid indices are 0 to 3. One past the end and a negative index both
    // give nullptr instead of reading outside the list.
    EXPECT_EQ(scene->interior->GetUpgradeButton(4), nullptr);
    EXPECT_EQ(scene->interior->GetUpgradeButton(-1), nullptr);
}

// Notes the cels drawn instead of drawing them.
class CelRecorder : public Quill::Graphics {
public:
    // Keeps the arguments as they are passed, so the tests can check positions without a screen.
    // The image pointers are borrowed and must still be valid when a test looks through them.
    void DrawImageCel(Quill::QuillImage* image, int x, int y, int cel) override { cels.push_back({image, x, y, cel}); }
    struct Cel {
        Quill::QuillImage* image;
        int x, y, cel;
    };
    // Grows with each draw, so a test that reuses the recorder either clears it or counts on the
    // earlier entries.
    std::vector<Cel> cels;
};

TEST(Interior, APartDrawsThePictureItsButtonPreviewsAndNothingPastItsList) {
    GameDriver game;
    TGame* scene = StartWith(game, {});
    ASSERT_NE(scene, nullptr);
    TInterier_Manager& room = *scene->interior;
    CelRecorder g;
    room.staffFloorPart->Draw(&g);
    ASSERT_EQ(g.cels.size(), 1u);
    EXPECT_EQ(g.cels[0].image, StagePicture(1, "staff_floor"));

    g.cels.clear();
    // An empty picture list is a valid state and must make Draw do nothing, not read element 0.
    room.staffFloorPart->pictures.clear(); // an Interier num of 0
    room.staffFloorPart->Draw(&g);
    // The floor has one picture, at index 0, so 2 lies past the end. The -1 tried next lies before
    // the start, and both must be skipped.
    room.GetUpgradeButton(TInterier_Manager::kFloor)->previewIndex = 2; // past the floor's one picture
    room.floorPart->Draw(&g);
    room.GetUpgradeButton(TInterier_Manager::kFloor)->previewIndex = -1;
    room.floorPart->Draw(&g);
    // One check covers the three draws since the clear: the empty list, the index too high and the
    // negative index.
    EXPECT_TRUE(g.cels.empty());

    // A second picture makes index 1 valid, which shows that the earlier draws were skipped for
    // their index and not because a preview was set.
    room.floorPart->pictures.push_back(Quill::DevicePicture("data/stage_1/client_floor_2"));
    room.GetUpgradeButton(TInterier_Manager::kFloor)->previewIndex = 1;
    room.floorPart->Draw(&g);
    ASSERT_EQ(g.cels.size(), 1u);
    EXPECT_EQ(g.cels[0].image, StagePicture(1, "client_floor_2"));
}

TEST(Interior, TheDoorOpensAndClosesOnTheTablesTicks) {
    GameDriver game;
    TGame* scene = StartWith(game, {});
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->stopped);
    TInterier_Manager& room = *scene->interior;
    EXPECT_EQ(room.doorDelays, (std::vector<int>{10, 20}));
    // Both delays are made equal so that opening and closing run at the same pace, and 8 divides
    // evenly by the four steps taken in a tick.
    room.doorDelays = {8, 8};
    room.doorActive = true;
    // Four tables each take a door step a tick: a delay of 8 turns a frame
    // every two ticks.
    std::vector<int> frames;
    for (int tick = 0; tick < 8; ++tick) {
        game.Ticks(1);
        frames.push_back(room.doorFrame);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4}));
    // Frame 4 is the last of the picture's five. The direction flips on reaching it, so the next
    // step already closes the door.
    EXPECT_EQ(room.doorDirection, -1) << "open on the last frame, it turns";
    // Four frames back at two ticks each take 8 ticks, which brings the door to frame 0 but not
    // yet to rest.
    game.Ticks(8);
    EXPECT_EQ(room.doorFrame, 0);
    EXPECT_TRUE(room.doorActive);
    // The door stops when it steps past frame 0, and that step takes another two ticks. The
    // direction is then set back to 1, ready for the next opening.
    game.Ticks(2);
    EXPECT_FALSE(room.doorActive) << "past the first frame it rests";
    EXPECT_EQ(room.doorDirection, 1);
    // Four ticks would turn two frames if the door were still running, so frame 0 here shows that
    // a resting door does not move.
    game.Ticks(4);
    EXPECT_EQ(room.doorFrame, 0);

    // A customer at the door opens it from table 1's drawing and keeps a
    // closing door open.
    room.doorRequest = true;
    // Puts the door halfway through closing, the state in which a new request has to reverse it.
    room.doorDirection = -1;
    room.doorFrame = 2;
    // Runs a frame and not a bare tick, because the request is handled while drawing.
    game.Frames(1);
    EXPECT_TRUE(room.doorActive);
    // The door jumps from frame 2 straight to the open frame instead of playing the frames
    // between.
    EXPECT_EQ(room.doorFrame, 4);
    EXPECT_GE(room.requestCounter, 1);
    // One count short of the limit, so the next drawn frame reaches it. That drops the request and
    // starts the counter again from 0.
    room.requestCounter = room.requestLimit - 1;
    game.Frames(1);
    EXPECT_FALSE(room.doorRequest);
    EXPECT_EQ(room.requestCounter, 0);
}

TEST(Interior, ACustomerComingInOpensTheDoorWhichThenClosesAgain) {
    GameDriver game;
    // StartWith would keep customers away, so the level is played as it is.
    TGame* scene = gametest::PlayStoryLevel(game, 1);
    ASSERT_NE(scene, nullptr);
    const TInterier_Manager& room = *scene->interior;
    // The bound turns a customer who does not come into a failure instead of an endless run.
    ASSERT_TRUE(game.RunUntil([&] { return room.doorRequest; }, 6000)) << "no customer came to the door";
    int widest = 0;
    game.RunUntil(
        [&] {
            // The condition also samples the door each time it is asked, because the widest frame
            // is gone by the time the run ends.
            widest = std::max(widest, room.doorFrame);
            // Both flags have to be down: the request ends first, while the door is still open or
            // closing.
            return !room.doorRequest && !room.doorActive;
        },
        3000);
    EXPECT_EQ(widest, 4) << "the door opened all the way";
    EXPECT_FALSE(room.doorActive) << "and closed once nobody came any more";
    EXPECT_EQ(room.doorFrame, 0);
}

TEST(Interior, TheDoorFollowsTheWallsAndAWallsPreview) {
    GameDriver game;
    TGame* scene = StartWith(game, {});
    ASSERT_NE(scene, nullptr);
    TInterier_Manager& room = *scene->interior;
    EXPECT_EQ(room.DoorVariant(), 0);
    room.GetUpgradeButton(TInterier_Manager::kWalls)->highlighted = true;
    // With plain walls, pointing at the walls button shows the door of the first upgraded design.
    EXPECT_EQ(room.DoorVariant(), 1);
    room.wallsPart->level = 2;
    // The highlight adds nothing to walls at level 2: the variant stays 2, not 3.
    EXPECT_EQ(room.DoorVariant(), 2);

    const Quill::TXML_params& settings = *game.Registry().settings;
    CelRecorder g;
    // Drawn at variant 2, and door names count from 1, hence door_3 below. The second draw has
    // walls at level 1 without a highlight and so gives door_2.
    room.DrawDoor(&g);
    room.GetUpgradeButton(TInterier_Manager::kWalls)->highlighted = false;
    room.wallsPart->level = 1;
    room.DrawDoor(&g);
    ASSERT_EQ(g.cels.size(), 2u);
    EXPECT_EQ(g.cels[0].image, StagePicture(1, "door_3"));
    // Each door design has its own place in the settings, and entry 0 goes with stage 1. The first
    // draw is checked by its x and the second by its y.
    EXPECT_EQ(g.cels[0].x, settings.mStageDoor1[0].x);
    EXPECT_EQ(g.cels[1].image, StagePicture(1, "door_2"));
    EXPECT_EQ(g.cels[1].y, settings.mStageDoor2[0].y);
    // Five columns match the door frames 0 to 4 that the tick test runs through.
    EXPECT_EQ(g.cels[1].image->GetCols(), 5);
}

TEST(Interior, FurniturePiecesComeFromTheSettingsInFileOrder) {
    GameDriver game;
    TGame* scene = StartWith(game, {});
    ASSERT_NE(scene, nullptr);
    const Quill::TXML_params& settings = *game.Registry().settings;
    const Quill::InterierTables_manager& pieces = *scene->interiorTables;
    ASSERT_EQ(pieces.tableCount, 3);
    ASSERT_EQ(pieces.tables.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const Quill::InterierTable& piece = *pieces.tables[size_t(i)];
        // The index follows the order of the settings entries, so place, image and piece with the
        // same i belong together.
        EXPECT_EQ(piece.deviceIndex, i);
        EXPECT_EQ(piece.x, float(settings.interierTablePlaces[size_t(i)].x));
        EXPECT_EQ(piece.frameHeight, settings.interierTablePlaces[size_t(i)].pic_hei);
        ASSERT_EQ(piece.pictures.size(), 1u);
        EXPECT_EQ(piece.pictures[0].Get(),
                  StagePicture(1, Quill::WideToNarrow(settings.interierTableImages[size_t(i)])));
        // Without this the comparison above would also pass if the picture were missing on both
        // sides.
        EXPECT_NE(piece.pictures[0].Get(), nullptr);
        // The manager's list alone is not enough: the piece must also be in the scene's object
        // list, as the very same object.
        EXPECT_NE(std::find(scene->objectList.begin(), scene->objectList.end(), &piece), scene->objectList.end());
    }
}

TEST(Interior, APieceWithoutColumnsIsOneColumnWideAndAMissingPictureDrawsNothing) {
    GameDriver game;
    const std::string file = "data/properties/settings_ingame.xml";
    std::string settings = game.ReadDataFile(file);
    // Changes the first match only. The search needs the exact text, attribute order included, and
    // a text that is not found fails the test, so it cannot pass on unchanged settings.
    const auto replace = [&](const std::string& from, const std::string& to) {
        const size_t at = settings.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        settings.replace(at, from.size(), to);
    };
    replace("num_cols=\"1\" img_path=\"plant\"", "num_cols=\"0\" img_path=\"plant\"");
    replace("img_path=\"menu_board\"", "img_path=\"no_such_piece\"");
    // Has to come before StartWith, because the pieces are built from the settings when the level
    // opens.
    game.WriteDataFile(file, settings);
    TGame* scene = StartWith(game, {});
    ASSERT_NE(scene, nullptr);
    const std::vector<Quill::InterierTable*>& pieces = scene->interiorTables->tables;
    ASSERT_EQ(pieces.size(), 3u);
    ASSERT_NE(pieces[0]->pictures[0].Get(), nullptr);
    // A column count of 0 in the settings is raised to 1.
    EXPECT_EQ(pieces[0]->pictures[0].Get()->GetCols(), 1);

    Quill::InterierTable& missing = *pieces[1];
    // The piece keeps an entry in its picture list, but the entry holds null. Checking that the
    // list is not empty is therefore not enough before drawing.
    EXPECT_EQ(missing.pictures[0].Get(), nullptr);
    EXPECT_EQ(missing.x, float(game.Registry().settings->interierTablePlaces[1].x)) << "it keeps its place";
    CelRecorder g;
    missing.Draw(&g);
    EXPECT_TRUE(g.cels.empty());
    // Pointing at it or clicking it changes nothing.
    missing.OnMouseOver();
    missing.OnMouseDown();
    EXPECT_FALSE(missing.highlighted);
}

// The plain room of stage 1 and the same room with every part upgraded.
TEST(Interior, TheUpgradedRoomLooksFinerThanThePlainOne) {
    GameDriver game;
    TGame* scene = StartWith(game, {{kFloor + L"_00", 2}, {kWall + L"_00", 1}, {kTables + L"_00", 3}});
    ASSERT_NE(scene, nullptr);
    game.Ticks(120);
    // Floor at 2, walls at 1 and tables at 3 still give 3, as each part counts once.
    EXPECT_EQ(scene->interior->GetComfortLevel(), 3);
    EXPECT_TRUE(game.MatchesGolden("level_1_upgraded"));
}

// A frame of the scene alone, drawn by `draw` over a screen first painted
// in `under` and presented: what the drawing leaves undrawn shows `under`.
// (The first such frame after the game's loop still shows the loop's last
// one: WarmedUp draws it.)
gametest::Screenshot DrawnOver(GameDriver& game, Quill::Color under,
                               const std::function<void(Quill::Graphics*)>& draw) {
    Quill::Graphics* g = game.App()->GetScreenGraphics();
    g->PrepareTarget();
    // The pushed state keeps the cleared clip and the colours set here from leaking into whatever
    // is drawn next.
    g->PushState();
    g->ClearClipRect(); // the game's loop leaves the last widget's
    g->SetColor(under);
    g->FillRect(0, 0, 800, 600);
    // Back to opaque white, so that the drawing under test does not start with the fill colour.
    g->SetColor(Quill::Color(255, 255, 255, 255));
    draw(g);
    g->PopState();
    // The frame must be presented before the screenshot is taken.
    game.App()->GetWindow()->flipBackBuffer(false);
    return game.TakeScreenshot();
}

void WarmedUp(GameDriver& game) {
    // The screenshot is thrown away. Call this after the last tick or frame of the game's loop and
    // before the first screenshot that is compared.
    DrawnOver(game, Quill::Color(0, 0, 0, 255), [](Quill::Graphics*) {});
}

// The pixels of rows [top, bottom) of two frames that differ.
int RowsDiffer(const gametest::Screenshot& a, const gametest::Screenshot& b, int top, int bottom) {
    int differ = 0;
    // The range is clamped to the first frame's height, and its width is used for both, so the two
    // screenshots must have the same size.
    for (int y = std::max(top, 0); y < std::min(bottom, a.height); ++y)
        for (int x = 0; x < a.width; ++x)
            differ += a.At(x, y) != b.At(x, y);
    return differ;
}

// The room's pictures hide the scene, and the staff floor most of the
// customers' floor: the scene leaves both undrawn, and nothing of what lies
// under them shows whatever it is. The frame is the one the whole floor over
// a black screen gives (the goldens hold it); here it must not change with
// what was on the screen before.
TEST(Interior, WhatTheRoomHidesIsLeftUndrawnAndNothingUnderItShows) {
    struct Case {
        const char* what;
        ProfileInts ints;
        // May be empty, in which case the room is drawn as it started.
        std::function<void(TInterier_Manager&)> change;
        bool hidden;   // the room hides the whole scene
        bool floorCut; // the customers' floor shows only its top rows
    };
    const auto highlight = [](TInterier_Manager& room) {
        room.floorPart->highlighted = room.staffFloorPart->highlighted = room.streetPart->highlighted = true;
    };
    // clang-format off
    const Case cases[] = {
        {"plain designs", {}, nullptr, true, true},
        {"bought designs", {{kFloor + L"_00", 2}, {kWall + L"_00", 1}}, nullptr, true, true},
        {"every part highlighted", {}, highlight, true, true},
        {"a floor design previewed", {},
         [](TInterier_Manager& room) {
             room.floorPart->pictures.push_back(Quill::DevicePicture("data/stage_1/client_floor_2"));
             room.GetUpgradeButton(TInterier_Manager::kFloor)->previewIndex = 1;
         }, true, true},
        {"no staff floor", {}, [](TInterier_Manager& room) { room.staffFloorPart->pictures.clear(); }, true, false},
        {"no street", {}, [](TInterier_Manager& room) { room.streetPart->pictures.clear(); }, false, true},
        {"no customers' floor", {}, [](TInterier_Manager& room) { room.floorPart->pictures.clear(); }, false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        GameDriver game;
        TGame* scene = StartWith(game, c.ints);
        ASSERT_NE(scene, nullptr) << c.what;
        TInterier_Manager& room = *scene->interior;
        if (c.change)
            c.change(room);
        // The change is made first, so these ticks already run with the altered room.
        game.Ticks(2);
        auto drawScene = [&](Quill::Graphics* g) { scene->Draw(g); };
        WarmedUp(game);
        const gametest::Screenshot black = DrawnOver(game, Quill::Color(0, 0, 0, 255), drawScene);
        // Magenta and green together differ from black in each colour channel, so an uncovered
        // pixel shows up in at least one of the two comparisons.
        const gametest::Screenshot magenta = DrawnOver(game, Quill::Color(255, 0, 255, 255), drawScene);
        const gametest::Screenshot green = DrawnOver(game, Quill::Color(0, 255, 0, 255), drawScene);
        EXPECT_EQ(RowsDiffer(black, magenta, 0, 600), 0) << c.what;
        EXPECT_EQ(RowsDiffer(black, green, 0, 600), 0) << c.what;
        // The street and the customers' floor are both needed to hide the scene. Without the staff
        // floor it stays hidden, but the customers' floor must then be drawn whole.
        EXPECT_EQ(room.PlanBackdrop(scene->floorDrawList, 800, 600), c.hidden) << c.what;
        // A negative row count means that the floor is not cut.
        EXPECT_EQ(room.floorRowsShown >= 0, c.floorCut) << c.what;
        if (c.floorCut) {
            EXPECT_LT(room.floorRowsShown, room.floorPart->ShownImage()->GetHeight()) << c.what;
        }
        room.ForgetBackdrop();
    }
}

// A picture cut to its top rows puts them where the whole picture puts
// them, pixel for pixel, with either parity of height (an odd one lands a
// row higher), translucent and transparent texels at its edges, and the
// highlight's added light.
TEST(Interior, APictureCutToItsTopRowsDrawsThemAsTheWholePictureDoes) {
    GameDriver game;
    TGame* scene = StartWith(game, {});
    ASSERT_NE(scene, nullptr);
    Quill::TDevice& part = *scene->interior->floorPart;
    // A known place on whole pixels, on which the row arithmetic further down relies.
    part.x = 13.0f;
    part.y = 41.0f;
    WarmedUp(game);
    struct Case {
        int height, rows;
        bool highlighted;
    };
    // Even and odd heights, each with and without the highlight, cut near the middle and close to
    // the top or bottom edge.
    const Case cases[] = {{40, 20, false}, {40, 2, true}, {41, 21, false}, {41, 39, true}, {41, 1, false}};
    for (const Case& c : cases) {
        constexpr int kWidth = 70;
        // Colours that change along both axes, a translucent frame, a
        // transparent corner.
        std::vector<uint32_t> texels;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // The corner is tested first, so it stays transparent where it overlaps the
                // translucent border, which is three texels wide.
                const uint32_t alpha = x < 8 && y < 8                                           ? 0
                                       : x < 3 || y < 3 || x >= kWidth - 3 || y >= c.height - 3 ? 120
                                                                                                : 255;
                // Packed as alpha, red, green, blue. The largest values, 69 * 3 = 207 and 40 * 5 =
                // 200, fit in a byte; a much larger picture would spill into the next channel.
                texels.push_back(alpha << 24 | uint32_t(x * 3) << 16 | uint32_t(y * 5) << 8 | uint32_t((x ^ y) & 255));
            }
        auto image = std::make_unique<Quill::QuillImage>();
        image->SetBits(texels.data(), kWidth, c.height);
        part.pictures.clear();
        // The part gets a bare pointer while the unique_ptr keeps ownership, so the list has to be
        // emptied before the image goes out of scope at the end of the loop body.
        part.pictures.emplace_back(image.get(), false);
        part.highlighted = c.highlighted;
        const Quill::Color under(40, 90, 140, 255);
        const gametest::Screenshot whole =
            DrawnOver(game, under, [&](Quill::Graphics* g) { part.DrawHighlighted(g, 0, 0); });
        const gametest::Screenshot cut =
            DrawnOver(game, under, [&](Quill::Graphics* g) { part.DrawHighlighted(g, 0, 0, c.rows); });
        const std::string what = std::to_string(c.height) + " rows cut to " + std::to_string(c.rows);
        // The part stands at y 41, and an odd height starts one row higher. Height 40 cut to 20
        // fills rows 41 to 60, and height 41 cut to 21 fills rows 40 to 60, so end is 61 for both.
        const int end = 41 - c.height % 2 + c.rows; // below the last row drawn
        EXPECT_EQ(RowsDiffer(whole, cut, 0, end), 0) << what;
        // The first row after the cut must differ, or a cut that was ignored would pass the check
        // above.
        EXPECT_GT(RowsDiffer(whole, cut, end, end + 1), 0) << what << ": the rest is left out";
        part.pictures.clear();
    }
}

} // namespace
