// The master load over settings_ingame.xml: each loader sees the file as if
// it read it alone, a broken file is reported once, by the first loader to
// read it, and the load ends by naming every list shorter than its readers
// index (unless the file itself broke, which its one line says).

#include "SettingsFixture.h"
#include "game/support/SettingsDump.h"
#include "support/game/GameFixtures.h"

#include <string>

using namespace Quill;
using settingstest::SettingsTest;

namespace {

const char* const kLoaders[] = {"Load", "LoadFoods", "LoadUI", "LoadFurniture", "LoadClients", "LoadStages"};

TEST_F(SettingsTest, MasterLoadFillsWhatTheLoadersFillOneByOne) {
    settingstest::WriteShippedSettings();
    record->Load();
    // The master load's own sections and the six in-game walks, each on
    // its own read of the file, in the master load's order.
    TXML_params oneByOne;
    for (auto load :
         {&TXML_params::LoadFoods, &TXML_params::LoadUI, &TXML_params::LoadFurniture, &TXML_params::LoadClients,
          &TXML_params::LoadStages, &TXML_params::LoadComics, &TXML_params::LoadMapTutorial,
          &TXML_params::LoadStatisticTutorial, &TXML_params::LoadBoxTutorial, &TXML_params::LoadLevels})
        (oneByOne.*load)();
    const std::string master = settingstest::DumpRecord(*record);
    const std::string separate = settingstest::DumpRecord(oneByOne);
    // Load's own sections come on top of the loaders: compare what both filled.
    for (const char* member : {"passers[9].stages", "mFoodEffectTimes", "mStovePlacesBottom[2]", "mClientSpeeds",
                               "mAnimPictures[JoyWin][3]", "heroBonusTimes", "mStageTracks", "statisticBestTime"}) {
        const auto line = [&](const std::string& dump) {
            const size_t at = dump.find(std::string("\n") + member + " = ");
            return at == std::string::npos ? std::string() : dump.substr(at, dump.find('\n', at + 1) - at);
        };
        EXPECT_FALSE(line(master).empty()) << member;
        EXPECT_EQ(line(master), line(separate)) << member;
    }
    EXPECT_FALSE(record->articlePlaces.empty()) << "Load's own sections were read";
}

// A file that breaks off: everything before the break stays, and the load
// says once where the file stopped; a loader run on its own says it again.
TEST_F(SettingsTest, ABrokenFileIsReportedOncePerLoad) {
    Write("settings_ingame.xml", "<Settings><InGame>\n<Foods><Food_dY dY=\"6\"/></Foods>\n"
                                 "<Passers><Passer_1 scale=\"1\"/>\n</Foods>\n<Passer_2/></Passers>"
                                 "</InGame></Settings>");
    record->Load();
    EXPECT_EQ(record->mFoodLayerHeight, 6);
    EXPECT_EQ(record->passers.size(), 1u) << "the second passer stands after the break";
    const std::string stop = ": WARNING : data/properties/settings_ingame.xml stops at line 4";
    EXPECT_TRUE(Logged(std::string("Quill::TXML_params::") + kLoaders[0] + stop)) << Log();
    EXPECT_EQ(gametest::CountOf(Log(), stop), 1) << Log();
    EXPECT_FALSE(Logged("entries; the rest read 0")) << "the short lists follow from the break";
    record->LoadFoods();
    EXPECT_TRUE(Logged("Quill::TXML_params::LoadFoods" + stop)) << Log();
}

TEST_F(SettingsTest, AMissingFileIsReportedOncePerLoad) {
    record->Load();
    const std::string missing = ": WARNING : cannot read data/properties/settings_ingame.xml";
    EXPECT_TRUE(Logged(std::string("Quill::TXML_params::") + kLoaders[0] + missing)) << Log();
    EXPECT_EQ(gametest::CountOf(Log(), missing), 1) << Log();
}

// Lists the game indexes by a fixed count: readers get zero entries past
// the end, and the load names each list that falls short, once.
TEST_F(SettingsTest, ShortListsAreNamedAfterTheLoad) {
    Write("settings_ingame.xml", "<Settings><InGame><Foods><FoodCost_1/><Simple_Food_1/><Foods_xy/></Foods>"
                                 "<Passers><Passer_1/></Passers></InGame></Settings>");
    record->Load();
    EXPECT_TRUE(Logged("Quill::TXML_params::Load: WARNING : Foods FoodCost_ prices holds 1 of 3 entries"));
    EXPECT_TRUE(Logged("Foods effect times holds 2 of 11 entries"));
    EXPECT_TRUE(Logged("Passers Passer_ holds 1 of 10 entries"));
    EXPECT_TRUE(Logged("Personnel Stand pictures holds 0 of 4 entries"));
    EXPECT_FALSE(Logged("Foods Foods_xy")) << "only lists that fall short";
    EXPECT_EQ(SettingAt(record->mFoodEffectTimes, 5), 0);
    EXPECT_EQ(SettingAt(record->passers, 9).freeze_time_a, 0);
}

} // namespace
