// The shipped settings_ingame.xml: the whole record it loads into, against
// a reviewed dump, and the rules the game's readers depend on.

#include "SettingsFixture.h"
#include "game/support/SettingsDump.h"

#include "framework/util/StringUtil.h"
#include "framework/xml/XMLParser.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Quill;
namespace {

// The dump is looked up from the parent of the fixtures path, in a golden folder. lexically_normal
// only tidies the text of the path and never touches the disk, so a missing file is first noticed
// when the dump test reads it.
const std::filesystem::path kGolden =
    (std::filesystem::path(QUILL_FIXTURES).parent_path() / "golden" / "settings_record.txt").lexically_normal();

// Start elements of a section of the shipped file, in file order.
std::vector<std::string> Children(const std::string& section) {
    // The file is parsed afresh on each call, apart from the loaders, so the tests can see names
    // and order that the record no longer holds. The whole section path must be equal, so elements
    // nested deeper are left out. Repeated names stay in the list, and a section that does not
    // exist gives an empty one.
    std::vector<std::string> names;
    XMLParser parser;
    // An ASSERT can't be used in a function that returns a value, so a failed open is only
    // recorded here and the caller still gets a list.
    EXPECT_TRUE(parser.OpenFile((settingstest::kContentProperties / "settings_ingame.xml").string()));
    XMLElement e;
    while (parser.NextElement(&e))
        if (e.type == XMLElement::TYPE_START && WideToNarrow(std::wstring(e.section)) == section)
            names.push_back(WideToNarrow(e.value));
    // A parse error would cut the list short and look like a section with too few entries, so it
    // is reported on its own.
    EXPECT_FALSE(parser.HasFailed());
    return names;
}

// The names of list that contain part, in their order.
std::vector<std::string> Containing(const std::vector<std::string>& list, const std::string& part) {
    // The part may stand anywhere in the name, not only at its start: "Table_" finds Table_1 and
    // Table_Zone_1 alike. Callers that want one family pass a longer part or check the order of
    // the mixed list.
    std::vector<std::string> out;
    for (const std::string& name : list)
        if (name.find(part) != std::string::npos)
            out.push_back(name);
    return out;
}

// Counts from 1, as the file's names do: "Task_" with 3 gives Task_1, Task_2, Task_3. Comparing
// this with a list from Children or Containing catches a gap, a repeat, a wrong order and a
// surplus entry in one go.
std::vector<std::string> Numbered(const std::string& prefix, int count) {
    std::vector<std::string> names;
    for (int n = 1; n <= count; ++n)
        names.push_back(prefix + std::to_string(n));
    return names;
}

// Strictly rising: the search looks for a neighbour pair whose first value is greater than or
// equal to the second, and finding none means true. 1, 2, 2 fails on its last pair. An empty list
// or a single value passes, so a required length needs its own check.
bool Rising(const std::vector<int32_t>& values) {
    return std::adjacent_find(values.begin(), values.end(), std::greater_equal<int32_t>()) == values.end();
}

// The shipped files are loaded once for the suite, as the start-up job and
// the game manager load them; the tests only read the record and the log.
class ShippedIngame : public ::testing::Test {
protected:
    // Order matters here. The working folder moves first, because the settings are written and
    // loaded without a path being passed. The log is opened before the loaders run, so that their
    // warnings land in it, and its text is copied out before the temporary folder goes out of
    // scope.
    static void SetUpTestSuite() {
        const testsupport::TempFolder folder;
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.path());
        KMiscTools::openLogFile(folder.file("log.txt").c_str(), "settings", "test");
        settingstest::WriteShippedSettings();
        s_record = std::make_unique<TXML_params>();
        s_record->Load();
        // Both loaders fill the same record, so the tests see the joint result and the log holds
        // the messages of both.
        s_record->LoadUpgrades();
        s_log = testsupport::readFile(folder.file("log.txt"));
        std::filesystem::current_path(previous);
    }
    // The record is freed when the suite ends rather than during static destruction at program
    // exit.
    static void TearDownTestSuite() { s_record.reset(); }

    static std::unique_ptr<TXML_params> s_record;
    static std::string s_log;
    // GoogleTest builds a new fixture object for every test, after SetUpTestSuite has run, so the
    // pointer is taken from a filled s_record. It is const because the record is shared: a test
    // that changed it would make the others depend on run order.
    const TXML_params* record = s_record.get();
};

std::unique_ptr<TXML_params> ShippedIngame::s_record;
std::string ShippedIngame::s_log;

// The dump pins what the loaders make of the shipped file: the order-table
// zones entered twice (as tables and as zones), the seconds stored as ticks,
// a coffee time truncated (2.3 s is 229 ticks). QUILL_UPDATE_GOLDEN=1
// rewrites the file for review instead.
TEST_F(ShippedIngame, RecordMatchesTheReviewedDump) {
    const std::string dump = settingstest::DumpRecord(*record);
    // Only the presence of the variable counts, so QUILL_UPDATE_GOLDEN=0 rewrites the file as
    // well.
    if (std::getenv("QUILL_UPDATE_GOLDEN")) {
        // Binary mode keeps the line ends as the dump has them on every platform. The stream is a
        // temporary, so the file is closed before the test is skipped.
        std::ofstream(kGolden, std::ios::binary) << dump;
        GTEST_SKIP() << "rewrote " << kGolden;
    }
    const std::string golden = testsupport::readFile(kGolden.string());
    // With an empty golden text the loop below would not run once, and the only failure would be
    // the misleading one about a dump that goes on.
    ASSERT_FALSE(golden.empty()) << "no golden dump " << kGolden;
    // Compare line by line so a failure names the first member that moved.
    std::istringstream want(golden), got(dump);
    std::string wantLine, gotLine;
    // The golden lines lead and the dump must keep up. ASSERT stops at the first difference, since
    // one inserted line would shift every line after it. Counting starts at 1 to match what an
    // editor shows.
    for (int line = 1; std::getline(want, wantLine); ++line) {
        ASSERT_TRUE(std::getline(got, gotLine)) << "the dump ends before line " << line << ": " << wantLine;
        ASSERT_EQ(gotLine, wantLine) << "line " << line;
    }
    // The loop ends when the golden text runs out, so anything the dump still has is surplus that
    // the loop could not notice.
    EXPECT_FALSE(std::getline(got, gotLine)) << "the dump goes on: " << gotLine;
}

TEST_F(ShippedIngame, LoadsWithoutShortListsOrRefusedPaths) {
    // This relies on the set-up having opened the log before loading. The whole log is printed on
    // failure, so the warning can be read in its context.
    EXPECT_EQ(s_log.find("WARNING"), std::string::npos) << s_log;
}

TEST_F(ShippedIngame, FoodsAndTheirEffects) {
    const std::vector<std::string> foods = Children("Settings/InGame/Foods");
    const std::vector<std::string> effects = Containing(foods, "Food");
    std::vector<std::string> costs = Containing(foods, "FoodCost_"), singles = Containing(foods, "Simple_Food_");
    EXPECT_EQ(costs, Numbered("FoodCost_", 3));
    EXPECT_EQ(singles, Numbered("Simple_Food_", 8));
    // Both searches run over the same vector, so comparing the iterators compares places in the
    // file: FoodCost_3, the last dish, must stand before Simple_Food_1.
    EXPECT_LT(std::find(foods.begin(), foods.end(), costs.back()), std::find(foods.begin(), foods.end(), singles[0]))
        << "the dishes take effect entries 0-2";
    EXPECT_EQ(Containing(foods, "Upgrade_"), Numbered("Upgrade_", 3));
    // 701 is the smallest repeating value, with an interval of 1 frame; 700 would give 0 and 696 a
    // negative one. 695 is the single lower value let through.
    for (const int32_t time : record->mFoodEffectTimes)
        EXPECT_TRUE(time == 695 || time >= 701) << time << ": an effect repeats every time - 700 frames";
    EXPECT_EQ(record->mDeviceItemPoints.size(), 6u);
    // The limit is strict so that a dish is steadily hot for at least a tick before it starts to
    // blink.
    EXPECT_GT(record->mDishHotTime, 300) << "a hot dish blinks for its last 300 ticks";
    EXPECT_GT(record->mMoverMinSpeed, 0.0);
    EXPECT_GT(record->mMoverMaxSpeed, record->mMoverMinSpeed);
    EXPECT_GT(record->mMoverMaxDistance, 0.0) << "the mover divides by it";
    EXPECT_GT(record->mFoodAnimSpeed, 0.0f);
    EXPECT_GT(record->mFoodLayerHeight, 0);
    EXPECT_EQ(record->mSingleFoodPrices.size(), 8u);
    // Each row holds one food's prices by maker level. Two levels at the same price fail too,
    // since Rising is strict.
    for (const auto& prices : record->mSingleFoodPrices)
        EXPECT_TRUE(Rising(prices)) << "a better maker sells dearer";
}

// The three kitchen rows of every device kind, their zones, steps and
// working animations.
TEST_F(ShippedIngame, KitchenRows) {
    // What differs between the kinds: the section to read, the name prefixes of its places and
    // zones, and the number of Device_ entries it must hold.
    struct Kind {
        const char* section;
        const char* place;
        const char* zone;
        int devices;
    };
    for (const Kind& kind :
         {Kind{"Stoves", "Stove_", "Stove_Zone_", 3}, Kind{"FoodsUpgrades", "FoodsUpgrade_", "FoodsUpgradeZone_", 3},
          Kind{"SimpleFoodMakers", "SimpleFoodMaker_", "SimpleFoodMakerZone_", 8}}) {
        // The checks below are the same for each kind, so the trace adds the section name to a
        // failure message.
        SCOPED_TRACE(kind.section);
        const std::vector<std::string> names = Children(std::string("Settings/InGame/") + kind.section);
        // The side is part of the searched name, which keeps places and zones apart: "Stove_left_"
        // does not match Stove_Zone_left_1. Each kind must have three places and three zones on
        // each side, nine of both.
        for (const char* side : {"left_", "right_", "bottom_"}) {
            EXPECT_EQ(Containing(names, std::string(kind.place) + side), Numbered(std::string(kind.place) + side, 3));
            EXPECT_EQ(Containing(names, std::string(kind.zone) + side), Numbered(std::string(kind.zone) + side, 3));
        }
        // The order is compared as well as the names, and it is not the order of the sides in the
        // loop above.
        EXPECT_EQ(Containing(names, "InOut_"), (std::vector<std::string>{"InOut_left", "InOut_bottom", "InOut_right"}))
            << "read by place: left, bottom, right";
        EXPECT_EQ(Containing(names, "Device_"), Numbered("Device_", kind.devices));
    }
    for (const auto* anims : {&record->mDeviceAnims, &record->foodsUpgradeAnims, &record->simpleMakerAnims})
        for (const sDeviceAnim& anim : *anims)
            for (int person = 0; person < 4; ++person) {
                EXPECT_GE(SettingAt(anim.cols, size_t(person)), 1);
                EXPECT_GE(SettingAt(anim.rows, size_t(person)), 1);
            }
    EXPECT_GE(record->mStoveCapacity, 1);
    EXPECT_LE(record->mStoveCapacity, 3) << "three plate points";
    // The size is asserted first, and it agrees with the eight Simple_Food_ entries checked in the
    // foods test. Each of those kinds then needs three buttons.
    ASSERT_EQ(record->simpleMakerButtonPoints.size(), 8u) << "one button section per single food kind";
    for (const auto& buttons : record->simpleMakerButtonPoints)
        EXPECT_EQ(buttons.size(), 3u);
    for (const auto* pics :
         {&record->simpleMakerFoodPics1, &record->simpleMakerFoodPics2, &record->simpleMakerFoodPics3,
          &record->simpleMakerFoodPics4, &record->simpleMakerFoodPics5})
        EXPECT_EQ(pics->size(), 3u);
    EXPECT_GE(record->mProgressRows, 1);
    EXPECT_GE(record->mProgressCols, 1);
}

TEST_F(ShippedIngame, InGameSectionsAndShops) {
    // A count of exactly one catches both a missing section and a doubled one. Order is not
    // checked here, and further sections may stand beside those listed.
    const std::vector<std::string> inGame = Children("Settings/InGame");
    for (const char* name : {"UI",
                             "Attract",
                             "Cursor_mode",
                             "Win_process",
                             "Personnel",
                             "Cashier",
                             "Recycler",
                             "Interier",
                             "Barrier",
                             "Device",
                             "Foods",
                             "Stoves",
                             "FoodsUpgrades",
                             "SimpleFoodMakers",
                             "CenterTable",
                             "Provisions",
                             "Staffs",
                             "DrinksTable",
                             "Articles",
                             "Client_Articles",
                             "Tables",
                             "Chairs",
                             "Clients",
                             "Tax",
                             "Hero",
                             "Upgrade",
                             "Bonus",
                             "Passers",
                             "InterierTable",
                             "Tasks",
                             "Person"})
        EXPECT_EQ(std::count(inGame.begin(), inGame.end(), name), 1) << name;
    EXPECT_GT(record->mTwinkAlphaStep, 0);
    EXPECT_GE(record->mTwinkDelay, 1);
    EXPECT_GE(record->mTwinkCount, 1);
    EXPECT_FALSE(record->mProvisionBoxes.empty());
    EXPECT_FALSE(record->mDrinksTablePlaces.empty());
    // The hire prices run unbroken: every staff_ attribute of Costs was read.
    XMLParser parser;
    // The file is read a second time because the record only holds the prices that were accepted,
    // not how many were written.
    ASSERT_TRUE(parser.OpenFile((settingstest::kContentProperties / "settings_ingame.xml").string()));
    XMLElement e;
    size_t costs = 0;
    // The count is of all attributes of Costs, so a price lost to a break in the numbering leaves
    // the record shorter than the element. An attribute added to Costs for another purpose would
    // fail the comparison too.
    while (parser.NextElement(&e))
        if (e.type == XMLElement::TYPE_START && e.value == L"Costs")
            costs = e.attributes.size();
    // Without this, a missing Costs element and an empty price list would agree at 0.
    EXPECT_GE(costs, 1u);
    EXPECT_EQ(record->mStaffHirePrices.size(), costs);
}

TEST_F(ShippedIngame, InterfaceAndTaskRows) {
    EXPECT_GT(record->mUIPanelWidth, 0);
    EXPECT_GT(record->mUIPanelHeight, 0);
    EXPECT_FALSE(record->mUIZones.empty());
    EXPECT_EQ(record->mTimerColor.size(), 3u);
    // Five goals at most, and the relax board's one more.
    EXPECT_EQ(Children("Settings/InGame/UI/Task_ui"), Numbered("Task_", 6));
    // These two sections may hold other elements, so their Task_ entries are picked out first,
    // while Task_ui above must hold nothing but its six rows.
    EXPECT_EQ(Containing(Children("Settings/InGame/Tasks/Task_dialog"), "Task_"), Numbered("Task_", 6));
    EXPECT_EQ(Containing(Children("Settings/InGame/Tasks/Statistic"), "Task_"), Numbered("Task_", 6));
    for (int32_t level : record->interierComeLevels) {
        EXPECT_GE(level, 2) << "the first level of a stage has no offer";
        EXPECT_LE(level, 8);
    }
    // The loop above passes on an empty list, so the list must be shown to have entries.
    EXPECT_FALSE(record->interierComeLevels.empty());
    EXPECT_EQ(Children("Settings/InGame/Interier"),
              (std::vector<std::string>{"Upgrade_cost", "Floor", "Wall", "Window", "Street", "Door", "ClientFloor",
                                        "Unique", "StaffUpgrade", "Upgrade", "ComeLevels", "UpgradeWindow"}))
        << "the interior manager places its buttons by their order";
    // The staff button's price, an 11-pixel line written centred on the
    // price point, shows whole on the 800 x 600 screen, off the button.
    const sBarButton& staff = record->mStaffButton;
    // The price point is an offset from the button's corner. The text is given a box 30 pixels
    // wide, 15 to either side, and 14 high: x may go up to 785 and y up to 586 before the price
    // leaves the screen.
    const int priceX = staff.x + record->mButtonPriceX, priceY = staff.y + record->mButtonPriceY;
    EXPECT_GE(priceX - 15, 0);
    EXPECT_LE(priceX + 15, 800);
    EXPECT_GE(priceY, 0);
    EXPECT_LE(priceY + 14, 600) << "the price runs off the bottom of the screen";
    // The box must start to the right of the picture or below it. Clearing one of the two edges is
    // enough for them not to overlap.
    EXPECT_TRUE(priceX - 15 >= staff.x + staff.pic_wid || priceY >= staff.y + staff.pic_hei)
        << "the price lies over the button's picture";
}

TEST_F(ShippedIngame, SmilesMeterAndStaffTimings) {
    // Asserted because the first element is read below. As the values rise strictly, a first
    // threshold above 0 makes all six positive.
    ASSERT_EQ(record->mSmileThresholds.size(), 6u);
    EXPECT_TRUE(Rising(record->mSmileThresholds));
    EXPECT_GT(record->mSmileThresholds[0], 0);
    EXPECT_GT(record->mRelaxFullSmilesMoney, 0);
    EXPECT_EQ(record->mSmileStarPoints.size(), 5u);
    EXPECT_EQ(record->mClientsEnterDelays.size(), 6u);

    // Staff and hero have separate lists of the same shape, so both go through one loop. The size
    // is asserted, or a short list would pass with fewer speeds checked.
    for (const auto* speeds : {&record->mStaffSpeeds, &record->heroSpeeds}) {
        ASSERT_EQ(speeds->size(), 4u);
        for (double speed : *speeds)
            EXPECT_GT(speed, 0.0);
    }
    EXPECT_GT(record->mStaffBonusSpeed, 0.0);
    EXPECT_GT(record->heroSpeedBonus, 0.0);
    // Equal bounds fail as well, because the range would then hold nothing to draw from.
    EXPECT_LT(record->mOrderBringMin, record->mOrderBringMax) << "the bring time draws from an empty range";
    EXPECT_LT(record->heroOrderBringA, record->heroOrderBringB);
    for (const auto* times : {&record->mFoodTakeTimes, &record->heroFoodTakeTimes}) {
        ASSERT_EQ(times->size(), 3u);
        for (int32_t time : *times)
            EXPECT_GT(time, 0);
    }
    EXPECT_GT(record->mFoodTakeBonusTime, 0);
    EXPECT_GT(record->heroFoodTakeTimeBonus, 0);
    for (const auto* times : {&record->heroStoveTimes, &record->heroSingleMakerTimes}) {
        ASSERT_EQ(times->size(), 4u);
        for (int32_t time : *times)
            EXPECT_GT(time, 0);
    }
    for (double time : record->heroFoodUpgradeTimes)
        EXPECT_GT(time, 0.0);
    ASSERT_EQ(record->heroBonusTimes.size(), 3u);
    EXPECT_EQ(Children("Settings/InGame/Hero"),
              (std::vector<std::string>{"Speed", "Stove", "FoodUpgrades", "SingleFoodMakers"}));
}

// Sections Male, Female, Blonde, Hero, each once and complete: every person
// list has one entry per person type.
TEST_F(ShippedIngame, PersonSections) {
    const std::set<std::string> persons = {"Male", "Female", "Blonde", "Hero"};
    std::vector<std::string> sections;
    // Personnel has other children too. The set only decides which names to keep, while the vector
    // keeps file order and repeats, so the comparison below proves that each of the four stands
    // once and in this order.
    for (const std::string& name : Children("Settings/InGame/Personnel"))
        if (persons.count(name))
            sections.push_back(name);
    EXPECT_EQ(sections, (std::vector<std::string>{"Male", "Female", "Blonde", "Hero"}));
    for (int anim = 0; anim < PersonAnim::Count; ++anim) {
        EXPECT_EQ(record->mAnimPictures[anim].size(), 4u) << anim;
        // For this animation only the number of pictures is checked; its frame grids are left out
        // of the size and range checks.
        if (anim == PersonAnim::Work2_N)
            continue;
        ASSERT_EQ(record->mAnimFrameGrids[anim].size(), 4u) << anim;
        for (const sGrid& grid : record->mAnimFrameGrids[anim])
            EXPECT_TRUE(grid.rows >= 1 && grid.cols >= 1) << anim;
    }
    // The nesting is device, way, variant, then one grid for each of the four person types.
    for (const auto& device : record->mInOutFrameGrids)
        for (const auto& way : device)
            for (const auto& variant : way) {
                ASSERT_EQ(variant.size(), 4u);
                for (const sGrid& grid : variant)
                    EXPECT_TRUE(grid.rows >= 1 && grid.cols >= 1);
            }
    for (int hand = 0; hand < HandDirection::Count; ++hand)
        EXPECT_EQ(record->mHandFoodPoints[hand].size(), 4u);
    EXPECT_EQ(record->mPersonCursorPoints.size(), 4u);
}

TEST_F(ShippedIngame, TablesCounterAndChairs) {
    // The search finds the placements and the zones together, in file order. The first four must
    // be Table_1 to Table_4, so a zone moved ahead of the placements fails even when all the names
    // are there.
    const std::vector<std::string> tables = Containing(Children("Settings/InGame/Tables"), "Table_");
    EXPECT_EQ(std::vector<std::string>(tables.begin(), tables.begin() + 4), Numbered("Table_", 4))
        << "the tables read the first four placements";
    EXPECT_EQ(Containing(tables, "Table_Zone_"), Numbered("Table_Zone_", 4));
    EXPECT_EQ(record->mTableDishPlaces.size(), 3u);
    EXPECT_GE(record->mTipPercent, 0);
    EXPECT_LE(record->mTipPercent, 100);
    EXPECT_GT(record->mTipValue, 0);
    EXPECT_EQ(Children("Settings/InGame/Chairs"), Numbered("Chair_", 4));

    // The same rule as for the tables: Article_1 to Article_4 must come before any Article_Zone_
    // entry.
    const std::vector<std::string> articles = Containing(Children("Settings/InGame/Articles"), "Article_");
    EXPECT_EQ(std::vector<std::string>(articles.begin(), articles.begin() + 4), Numbered("Article_", 4));
    EXPECT_EQ(Containing(articles, "Article_Zone_"), Numbered("Article_Zone_", 4));
    EXPECT_EQ(Containing(Children("Settings/InGame/Client_Articles"), "Client_Article_"),
              Numbered("Client_Article_", 5));
    EXPECT_EQ(record->clientSmilePoints.size(), 5u);
    EXPECT_GT(record->clientNum, 0);
}

// Every type complete. The types come in turn (rand -10), each only in the
// stages whose folder is not "-": every stage has several.
TEST_F(ShippedIngame, CustomerTypes) {
    EXPECT_EQ(record->mClientTypeChoice, -10);
    EXPECT_GE(record->mClientVoiceLimit, 1);
    EXPECT_EQ(Children("Settings/Clients"), Numbered("Type_", 10));
    // The lists below run side by side, one entry per type: index 0 in the record belongs to
    // Type_1 in the file.
    const size_t types = 10;
    for (int anim = 0; anim < ClientAnim::Count; ++anim) {
        const sClientAnimLists& lists = record->mClientAnims[anim];
        EXPECT_EQ(lists.image.size(), types) << anim;
        EXPECT_EQ(lists.rect.size(), types) << anim;
        // Rows and columns are read with the same index, as the two lists describe one grid per
        // type.
        for (size_t t = 0; t < lists.rows.size(); ++t)
            EXPECT_TRUE(lists.rows[t] >= 1 && lists.cols[t] >= 1) << anim;
        for (const std::string& image : lists.image)
            EXPECT_FALSE(image.empty()) << anim;
    }
    EXPECT_EQ(record->mClientTableHands1.size(), types);
    EXPECT_EQ(record->mClientChairSeat1.size(), types);
    // These sizes are asserted, not just expected, because the loop below indexes the lists up to
    // the tenth type.
    ASSERT_EQ(record->mClientSpeeds.size(), types);
    ASSERT_EQ(record->mClientHeartDeltas.size(), types);
    ASSERT_EQ(record->mClientStageFolders.size(), types);
    ASSERT_EQ(record->mClientEatingTimeMax.size(), types);
    ASSERT_EQ(record->mClientThinkTimeMax.size(), types);
    for (size_t t = 0; t < types; ++t) {
        SCOPED_TRACE("type " + std::to_string(t));
        EXPECT_EQ(Containing(Children("Settings/Clients/Type_" + std::to_string(t + 1)), "Table_"),
                  Numbered("Table_", 4));
        EXPECT_GT(record->mClientSpeeds[t], 0.0f);
        EXPECT_GE(record->mClientHeartCounts[t], 1);
        for (int32_t delta : record->mClientHeartDeltas[t])
            EXPECT_GT(delta, 0);
        // Equal bounds are allowed here, which makes the time a fixed one.
        EXPECT_LE(record->mClientEatingTimeMin[t], record->mClientEatingTimeMax[t]);
        EXPECT_LE(record->mClientThinkTimeMin[t], record->mClientThinkTimeMax[t]);
        // One folder for each of the eight stages. A type that stays away is written as "-", so an
        // empty name is never a valid entry.
        ASSERT_EQ(record->mClientStageFolders[t].size(), 8u);
        for (const std::string& folder : record->mClientStageFolders[t])
            EXPECT_FALSE(folder.empty());
    }
    for (size_t stage = 0; stage < 8; ++stage) {
        int coming = 0;
        // The comparison is worked out before the addition, so each type that has a folder for
        // this stage adds 1.
        for (const std::vector<std::string>& folders : record->mClientStageFolders)
            coming += folders[stage] != "-";
        EXPECT_GE(coming, 4) << "stage " << stage + 1;
    }
}

// A stage-1 customer keeps each mood at least twice as long as a dish
// takes on a first-level stove, whatever the room's comfort; over the
// campaign the stages' customers grow less patient, and a nicer room
// always makes a customer more patient.
TEST_F(ShippedIngame, PatienceGivesStageOneTimeAndTightens) {
    ASSERT_FALSE(record->heroStoveTimes.empty());
    ASSERT_FALSE(record->mStoveTimes.empty());
    // The longer of the two first-level times is used, so the promise holds whichever of them
    // applies.
    const int cooking = std::max(record->heroStoveTimes[0], record->mStoveTimes[0]);
    const size_t types = record->mClientHeartDeltas.size();
    ASSERT_EQ(record->mClientStageFolders.size(), types);
    // Higher than any real mean, so the first stage has nothing to be measured against and passes.
    double previousMean = 1e9;
    for (size_t stage = 0; stage < 8; ++stage) {
        double sum = 0;
        int coming = 0;
        for (size_t t = 0; t < types; ++t) {
            if (record->mClientStageFolders[t][stage] == "-")
                continue;
            const std::vector<int32_t>& deltas = record->mClientHeartDeltas[t];
            ASSERT_EQ(deltas.size(), 4u);
            // The good mood of every heart after the first lasts patience / 3 - 1 ticks.
            if (stage == 0) {
                // Division is in whole numbers. If cooking took 200 ticks, a patience of 1203
                // would give 401 - 1 = 400 and just pass, while 1202 would give 399 and fail. All
                // four values are tried, one per comfort level.
                for (int32_t patience : deltas)
                    EXPECT_GE(patience / 3 - 1, 2 * cooking) << "type " << t << ": patience " << patience;
            }
            // One fixed comfort level stands for the type, so the stage means differ only by which
            // types come.
            sum += deltas[1];
            ++coming;
        }
        // Asserted before the division, as a stage without customers has no mean.
        ASSERT_GT(coming, 0) << "stage " << stage + 1;
        EXPECT_LT(sum / coming, previousMean) << "stage " << stage + 1 << " is not less patient than the one before";
        previousMean = sum / coming;
    }
    for (size_t t = 0; t < types; ++t)
        EXPECT_TRUE(Rising(record->mClientHeartDeltas[t])) << "type " << t;
}

TEST_F(ShippedIngame, UpgradesAndBonuses) {
    EXPECT_EQ(record->upgradeArticleCosts.size(), 1u);
    // One cost per upgrade level, and each level must cost more than the one before.
    for (const auto* costs :
         {&record->upgradeFoodUpgCosts, &record->upgradeSingleMakerCosts, &record->upgradeStoveCosts}) {
        ASSERT_EQ(costs->size(), 4u);
        EXPECT_TRUE(Rising(*costs));
    }
    EXPECT_EQ(record->upgradeStaffCosts.size(), 3u);
    for (const sPicRect* tab : {&record->upgradeTabPic, &record->upgradeTabFloorPic, &record->upgradeTabStaffPic,
                                &record->upgradeTabWallsPic})
        EXPECT_GT(tab->pic_wid, 0);
    EXPECT_EQ(Children("Settings/InGame/Upgrade/Buy_window"),
              (std::vector<std::string>{"Money_ico", "Upg_cost", "Text_Effects", "Text_Rect"}));

    EXPECT_EQ(Children("Settings/InGame/Bonus").size(), 9u);
    for (const sBonusTiming* timing :
         {&record->bonusPersonnelSpeed, &record->bonusPersonnelSpeedUpg, &record->bonusMusic, &record->bonusMusicUpg}) {
        EXPECT_TRUE(timing->row >= 1 && timing->col >= 1);
        EXPECT_TRUE(timing->action_time > 0 && timing->recovery_time > 0);
    }
    for (const sRange* range : {&record->bonusClown, &record->bonusSuperMenu}) {
        // With the lower bound above 0 and the upper not below it, every value in the range is
        // positive. A range of a single value is allowed.
        EXPECT_GT(range->min, 0);
        EXPECT_LE(range->min, range->max);
    }
    EXPECT_GT(record->bonusSauce.place.pic_wid, 0);
    EXPECT_GT(record->bonusMicrowave.place.pic_wid, 0);
}

// Ten kinds at least, the tenth the clown; a pedestrian walks in every stage.
TEST_F(ShippedIngame, PassersAndInteriorTables) {
    // At least ten, because index 9 is read next. Kinds may be added after the tenth, but moving
    // the clown from its place fails the next check.
    ASSERT_GE(record->passers.size(), 10u);
    EXPECT_GE(record->passers[9].freeze_time_a, 999990) << "the clown comes only with its bonus";
    for (int stage = 1; stage <= 8; ++stage) {
        const std::wstring number = std::to_wstring(stage);
        EXPECT_TRUE(std::any_of(record->passers.begin(), record->passers.end(),
                                [&](const sPasserParams& p) {
                                    // A kind counts only if its start is not held back by a freeze
                                    // time of 999990 or more, which rules out the clown. The stage
                                    // is looked for as text within the stages string, which works
                                    // because the stages 1 to 8 are single digits.
                                    return p.autoValue == 0 && p.freeze_time_a < 999990 &&
                                           p.stages.find(number) != std::wstring::npos;
                                }))
            << "stage " << stage;
    }
    // This covers every kind, including the clown and any beyond the tenth. Only the first image
    // is required.
    for (const sPasserParams& passer : record->passers) {
        EXPECT_FALSE(passer.images[0].empty());
        EXPECT_TRUE(passer.cols >= 1 && passer.rows >= 1);
        EXPECT_GT(passer.move_speed, 0.0);
        EXPECT_GT(passer.scale, 0.0);
    }
    EXPECT_FALSE(record->interierTablePlaces.empty());
}

} // namespace
