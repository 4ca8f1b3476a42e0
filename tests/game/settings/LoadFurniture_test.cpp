// The furniture loader: cashier, recycler, progress gauge, customer tables
// and chairs, and the customer types.

#include "IngameCases.h"

#include <string>
#include <vector>

using namespace Quill;
using settingstest::IngameCase;
using settingstest::SettingsTest;

namespace {

using Ints = std::vector<int32_t>;
using Points = std::vector<sPoint>;

// Makes one Table_ element that can be told apart in the results: Table(2, 12) gives Table_2 with
// hand_1_x="12" and foot_3_y="2", so a check sees from the values which element landed at which
// index.
std::string Table(int n, int hand) {
    return "<Table_" + std::to_string(n) + " hand_1_x=\"" + std::to_string(hand) + "\" foot_3_y=\"" +
           std::to_string(n) + "\"/>";
}

// A customer type with every element once; its tables in the given order.
std::string Type(int n, const std::string& tables, const std::string& speed) {
    // Apart from the number, the tables and the speed, all types are alike, so the lists below
    // repeat one value per type and their length counts the types. walk_N has a row and col unlike
    // walk_S's, and Stages leaves out s_2 to show what a gap gives.
    return "<Type_" + std::to_string(n) +
           "><eating_1 img=\"eat\" img_hand=\"eat_hand\" delay=\"6\" row=\"1\" col=\"8\" wid=\"50\" row_hand=\"2\" "
           "col_hand=\"4\"/><walk_S img=\"walk\" row=\"1\" col=\"8\"/><walk_N img=\"back\" row=\"3\" col=\"3\"/>"
           "<stand_thinking img=\"think\" freeze_frame=\"4\"/>" +
           tables + "<Chair x_1=\"1\" y_1=\"2\" x_3=\"3\" y_3=\"4\"/><Move Speed=\"" + speed +
           "\"/><Heart Num=\"5\" Delta_1=\"10\" Delta_4=\"40\"/><EatingTime Min=\"1\" Max=\"2\"/>"
           "<Stages s_1=\"a\" s_3=\"-\"/></Type_" +
           std::to_string(n) + ">";
}

// This must stay above the case table, which uses it while it is built: objects at namespace scope
// in one file are initialised in the order of their definitions.
const std::string kTables = Table(1, 11) + Table(2, 12) + Table(3, 13) + Table(4, 14);

// Furniture is read from InGame, customer types from Clients directly inside Settings. The type
// cases therefore pass an empty first string and put their text in the second.
const IngameCase kLoadFurnitureCases[] = {
    {"cashier, recycler and gauge only directly in InGame; the last element wins",
     "<Tables><Cashier x=\"9\"/></Tables><Cashier x=\"1\" pic_hei=\"2\" hero_x=\"5\"/>"
     "<Recycler x=\"3\"/><Recycler x=\"4\" priority=\"6\"/><Device progress_scale_row=\"2\"/>",
     "",
     [](const TXML_params& r) {
         EXPECT_EQ(r.mCashierPlace.x, 1);
         EXPECT_EQ(r.mCashierPlace.pic_hei, 2);
         EXPECT_EQ(r.mCashierPlace.hero_x, 0) << "only the first seven fields";
         // Both Recyclers stand directly in InGame, and the later one replaces the earlier: 4, not
         // 3.
         EXPECT_EQ(r.mRecyclerPlace.x, 4);
         EXPECT_EQ(r.mRecyclerPlace.priority, 6);
         EXPECT_EQ(r.mProgressRows, 2);
         EXPECT_EQ(r.mProgressCols, 0);
     }},
    {"tables then zones: every zone is a table placement too",
     "<Tables><Table_1 x=\"1\" delay=\"7\"/><Table_2 x=\"2\"/><Table_3 x=\"3\"/><Table_4 x=\"4\"/>"
     "<Table_Zone_1 x=\"11\"/><Table_Zone_2 x=\"12\"/><Table_Zone_3 x=\"13\"/><Table_Zone_4 x=\"14\"/>"
     "<Places x1=\"5\" y1=\"6\"/><Tips value=\"1\"/><Tips value=\"2\" value_upg_2=\"3\" value_clown=\"4\"/>"
     "<MiniBonus create_percent=\"100\" twink_num=\"3\"/><Scale x=\"-4\"/></Tables>"
     "<Chairs><Chair_1 x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\" pic_wid=\"5\"/><Chair x1=\"9\"/></Chairs>",
     "",
     [](const TXML_params& r) {
         // Four Table_ and four Table_Zone_ elements make eight placements, because a zone's name
         // contains Table_ as well.
         ASSERT_EQ(r.mTablePlaces.size(), 8u);
         EXPECT_EQ(r.mTablePlaces[3].x, 4) << "tables 0-3 take the first four";
         // With the tables written first, the zones start at index 4. The same zone is also entry
         // 0 of the separate zone list, so x="11" turns up twice. Writing fewer than four tables
         // would bring a zone into the first four places.
         EXPECT_EQ(r.mTablePlaces[4].x, 11);
         // Zones add a delay too, 0 here, so this list stays as long as the placements.
         EXPECT_EQ(r.mTableDelays, (Ints{7, 0, 0, 0, 0, 0, 0, 0}));
         ASSERT_EQ(r.mTableZones.size(), 4u);
         EXPECT_EQ(r.mTableZones[0].x, 11);
         EXPECT_EQ(r.mTableDishPlaces, (Points{{5, 6}, {0, 0}, {0, 0}})) << "always three places";
         EXPECT_EQ(r.mTipValue, 2);
         // The suffix counts from 1, so value_upg_2 is at index 1.
         EXPECT_EQ(r.mTipUpgradeValues[1], 3);
         EXPECT_EQ(r.mTipClownValue, 4);
         EXPECT_EQ(r.mTipPercent, 100);
         EXPECT_EQ(r.mTipCoinTwinkles, 3);
         EXPECT_EQ(r.mTableGaugeDX, -4);
         // Only Chair_1 counts; the plain Chair has no underscore and adds no entry to the chair
         // lists.
         EXPECT_EQ(r.mChairPos1, (Points{{1, 2}}));
         EXPECT_EQ(r.mChairPos2, (Points{{3, 4}}));
         EXPECT_EQ(r.mChairRects, std::vector<Rect>{Rect(0, 0, 5, 0)});
     }},
    {"customer types: one entry per type; tables gathered up to Table_4", "",
     "<Clients rand=\"-10\" voices_num=\"2\">" + Type(1, kTables, "1.5") +
         Type(2, Table(1, 21) + Table(3, 23) + Table(2, 22) + Table(4, 24), "2") +
         Type(3, Table(1, 31) + Table(2, 32) + Table(3, 33), "0.75") + "</Clients>",
     [](const TXML_params& r) {
         // A negative number is taken as it is, with no clamping to 0.
         EXPECT_EQ(r.mClientTypeChoice, -10);
         EXPECT_EQ(r.mClientVoiceLimit, 2);
         const sClientAnimLists& eating = r.mClientAnims[ClientAnim::eating_1];
         // Each type adds one entry to every list of its animation, so three types give three
         // equal names and a type's index is its position in the file.
         EXPECT_EQ(eating.image, (std::vector<std::string>{"eat", "eat", "eat"}));
         EXPECT_EQ(eating.handImage.size(), 3u);
         EXPECT_EQ(eating.handRows, (Ints{2, 2, 2}));
         EXPECT_EQ(eating.rect[2], Rect(0, 0, 50, 0));
         EXPECT_EQ(r.mClientAnims[ClientAnim::walk_S].rows.size(), 3u);
         EXPECT_TRUE(r.mClientAnims[ClientAnim::walk_N].rows.empty()) << "the walks take walk_S's grid";
         // The rectangles are filled for walk_N even though its grid is not, so the two lists of
         // one animation can differ in length.
         EXPECT_EQ(r.mClientAnims[ClientAnim::walk_N].rect.size(), 3u);
         EXPECT_EQ(r.mClientAnims[ClientAnim::stand_thinking].freezeFrame, (Ints{4, 4, 4}));
         // A type's poses are stored only when its Table_4 is reached. Type 3 ends at Table_3 and
         // adds nothing here but does add a speed, so this list has two entries against three. A
         // type without Table_4 ahead of others would shift their poses to a lower index.
         ASSERT_EQ(r.mClientTableHands1.size(), 2u) << "a type without Table_4 adds no table poses";
         EXPECT_EQ(r.mClientTableHands1[0], (Points{{11, 0}, {12, 0}, {13, 0}, {14, 0}}));
         EXPECT_EQ(r.mClientTableHands1[1], (Points{{21, 0}, {23, 0}, {22, 0}, {24, 0}}))
             << "tables 2 and 3 swapped with their elements";
         // foot_3_y repeats the table's number, so 1 to 4 shows that the feet are gathered in the
         // same order as the hands.
         EXPECT_EQ(r.mClientTableFeet3[0], (Points{{0, 1}, {0, 2}, {0, 3}, {0, 4}}));
         EXPECT_EQ(r.mClientChairSeat3, (Points{{3, 4}, {3, 4}, {3, 4}}));
         EXPECT_EQ(r.mClientSpeeds, (std::vector<float>{1.5f, 2.0f, 0.75f}));
         // Delta_1 and Delta_4 fill the first and last of four slots; the two between stay 0.
         EXPECT_EQ(r.mClientHeartDeltas[0], (Ints{10, 0, 0, 40}));
         EXPECT_EQ(r.mClientEatingTimeMax, (Ints{2, 2, 2}));
         ASSERT_EQ(r.mClientStageFolders.size(), 3u);
         // There are eight slots per type. The missing s_2 leaves an empty name, while the "-" of
         // s_3 is kept as text, so a reader can tell the two apart.
         EXPECT_EQ(r.mClientStageFolders[0], (std::vector<std::string>{"a", "", "-", "", "", "", "", ""}));
     }},
    {"type sections: any path holding Settings/Clients/Type_; elsewhere nothing",
     "<Clients rand=\"3\"><Type_1><Move Speed=\"9\"/></Type_1></Clients>",
     "<Other><Settings><Clients><Type_7><Move Speed=\"1.25\"/></Type_7></Clients></Settings></Other>",
     [](const TXML_params& r) {
         EXPECT_EQ(r.mClientTypeChoice, 0) << "Clients of InGame is not the choice";
         // The path of Type_7 contains Settings/Clients/Type_ even below Other, so its speed is
         // read. For Type_1 the path has InGame between Settings and Clients, so its 9 is not.
         EXPECT_EQ(r.mClientSpeeds, std::vector<float>{1.25f});
     }},
    {"picture names that would climb out of the type's folder are refused", "",
     "<Clients><Type_1><eating_1 img=\"../../../etc/passwd\" img_hand=\"hands/eat\"/>"
     "<Stages s_1=\"a\" s_2=\"/abs\" s_3=\"x/../..\" s_4=\"x/../y\"/></Type_1></Clients>",
     [](const TXML_params& r) {
         // A refused name becomes an empty string and keeps its entry, and the other picture of
         // the same element is still read.
         EXPECT_EQ(r.mClientAnims[ClientAnim::eating_1].image, std::vector<std::string>{""});
         EXPECT_EQ(r.mClientAnims[ClientAnim::eating_1].handImage, std::vector<std::string>{"hands/eat"});
         ASSERT_EQ(r.mClientStageFolders.size(), 1u);
         EXPECT_EQ(r.mClientStageFolders[0][1], "");
         // What counts is where the path ends up, not whether it contains two dots: x/../.. enters
         // x, leaves it and then climbs above the folder, while x/../y comes back only as far as
         // the folder itself.
         EXPECT_EQ(r.mClientStageFolders[0][2], "");
         EXPECT_EQ(r.mClientStageFolders[0][3], "x/../y") << "stays inside";
     }},
};

// The refusals are checked after all cases have run, because they show only in the log; both come
// from the last case. The message names the element and the attribute, so renaming either there
// breaks these lines.
TEST_F(SettingsTest, FurnitureLoaderCases) {
    settingstest::RunCases(&TXML_params::LoadFurniture, kLoadFurnitureCases);
    EXPECT_TRUE(Logged("Quill::TXML_params::LoadFurniture: WARNING : refusing the path \"../../../etc/passwd\" of "
                       "eating_1 img: it leaves the data folder"));
    EXPECT_TRUE(Logged("refusing the path \"/abs\" of Stages s_2"));
}

// The fixture's record is loaded with no file written, so the warning must carry this loader's
// name and the placements stay empty.
TEST_F(SettingsTest, FurnitureLoaderWithoutTheFile) {
    record->LoadFurniture();
    EXPECT_TRUE(record->mTablePlaces.empty());
    EXPECT_TRUE(Logged("Quill::TXML_params::LoadFurniture: WARNING : cannot read data/properties/settings_ingame.xml"));
}

} // namespace
