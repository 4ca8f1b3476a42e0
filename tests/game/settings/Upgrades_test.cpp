/*
 * The tests feed LoadUpgrades small files and check how it scales, orders and accumulates the
 * values. Times come out as 100 times the number in the file, and every successful load adds to
 * the time lists instead of replacing them. Lists that stay too short are logged, and SettingAt
 * reads 0 beyond their end. The last test does the same for LoadGlobal with no file in place.
 */
#include "SettingsFixture.h"

#include <string>
#include <vector>

using namespace Quill;
using settingstest::SettingsTest;

namespace {

const char* const kUpgrades =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<Settings><Upgrades>\n"
    "<Stove Time_0=\"3\" Time_1=\"4\" Time_2=\"5\" Time_3=\"6\" Time_Bonus=\"0.999\"/>\n"
    "<FoodUpgrades Time_0=\"2\" Time_1=\"1.5\" Time_2=\"1.25\" Time_3=\"1\" Provision_1=\"7\" Time_Bonus=\"-1.5\"/>\n"
    "<SingleFoodMakers Time_0=\"2.5\" Time_1=\"3\" Time_2=\"2\" Time_3=\"1\" Provision_1=\"4\" Time_Bonus=\"2.999\"/>\n"
    "<Foods><Food_3 Provision_1=\"30\" Provision_2=\"31\"/><Food_7 Provision_1=\"70\"/><Stove Time_0=\"99\"/>"
    "<Food_1 Provision_1=\"10\"/></Foods>\n"
    "</Upgrades></Settings>\n";

TEST_F(SettingsTest, UpgradeTimesAreTicks) {
    Write("upgrades.xml", kUpgrades);
    record->LoadUpgrades();
    EXPECT_EQ(record->mStoveTimes, (std::vector<int32_t>{300, 400, 500, 600}));
    EXPECT_EQ(record->mFoodUpgradeTimes, (std::vector<double>{200.0, 150.0, 125.0, 100.0}));
    // These times are read as integers before scaling, so 2.5 becomes 0 and not 250. The food
    // times above are doubles, where 1.5 does become 150.
    EXPECT_EQ(record->mSingleMakerTimes, (std::vector<int32_t>{0, 300, 200, 100})) << "a fraction is no integer";
    // One entry each from Stove, FoodUpgrades and SingleFoodMakers: 0.999 x 100 = 99.9 gives 99
    // and 2.999 x 100 = 299.9 gives 299, where rounding would give 100 and 300.
    EXPECT_EQ(record->mCoffeeTimes, (std::vector<int32_t>{99, -150, 299})) << "truncated toward zero";
    EXPECT_EQ(record->mFoodUpgradeProvision, 7);
    EXPECT_EQ(record->mSingleMakerProvision, 4);
    // Food_1 has no Provision_2, so its row is padded with 0 and keeps two columns.
    EXPECT_EQ(record->mFoodProvisions, (std::vector<std::vector<int32_t>>{{30, 31}, {10, 0}}))
        << "file order; Food_7 is no food and a Stove inside Foods is ignored";
    EXPECT_FALSE(Logged("LoadUpgrades: WARNING"));
}

TEST_F(SettingsTest, ReloadedUpgradesKeepTheFrontEntries) {
    Write("upgrades.xml", kUpgrades);
    record->LoadUpgrades();
    record->LoadUpgrades();
    // The second load appends, 4 + 4 = 8, so indices 0 to 3 still hold one complete set of times.
    ASSERT_EQ(record->mStoveTimes.size(), 8u);
    EXPECT_EQ(std::vector<int32_t>(record->mStoveTimes.begin(), record->mStoveTimes.begin() + 4),
              (std::vector<int32_t>{300, 400, 500, 600}));
    EXPECT_EQ(record->mCoffeeTimes[0], 99);

    Remove("upgrades.xml");
    record->LoadUpgrades();
    EXPECT_EQ(record->mStoveTimes.size(), 8u) << "a missing file leaves the lists as they were";
    EXPECT_TRUE(Logged("LoadUpgrades: WARNING : cannot read data/properties/upgrades.xml"));
}

TEST_F(SettingsTest, ShortTimeListsAreLoggedAndReadZero) {
    Write("upgrades.xml", "<Settings><Upgrades><Stove Time_0=\"3\"/><SingleFoodMakers Time_0=\"1\"/>"
                          "<FoodUpgrades/></Upgrades></Settings>");
    record->LoadUpgrades();
    EXPECT_EQ(record->mStoveTimes.size(), 4u) << "every element gives its four times";
    EXPECT_FALSE(Logged("Stove Time_0..3 holds"));
    // Three elements give three bonus entries, so index 5 lies past the end and reads as 0 instead
    // of out of bounds.
    EXPECT_EQ(SettingAt(record->mCoffeeTimes, 5), 0);

    Write("upgrades.xml", "<Settings><Upgrades><Stove Time_0=\"3\"/></Upgrades></Settings>");
    // A new object is needed here: record already holds the lists of the load above, and appending
    // to them would hide the shortage.
    auto fresh = std::make_unique<TXML_params>();
    fresh->LoadUpgrades();
    EXPECT_TRUE(Logged("FoodUpgrades Time_0..3 holds 0 of 4 entries"));
    // The lone Stove has no Time_Bonus but still counts as one entry; the two absent elements
    // account for the other two.
    EXPECT_TRUE(Logged("Time_Bonus holds 1 of 3 entries"));
    EXPECT_EQ(SettingAt(fresh->mSingleMakerTimes, 2), 0);
    EXPECT_EQ(SettingAt(fresh->mStoveTimes, 0), 300);
}

TEST_F(SettingsTest, GlobalFileIsWalkedAndReportedWhenMissing) {
    record->LoadGlobal();
    EXPECT_TRUE(Logged("LoadGlobal: WARNING : cannot read data/properties/global.xml"));
}

} // namespace
