// The start-up job fills the settings record from the shipped files before
// it hands off to the main thread.
#include "game/settings/TXML_params.h"
#include "game/shell/TInstances.h"
#include "support/game/GameDriver.h"

#include <gtest/gtest.h>

using gametest::GameDriver;
using gametest::StageRecord;

namespace {

// The stage whose level range holds the level, or 0.
int StageOfLevel(const Quill::TXML_params& settings, int level) {
    for (size_t s = 0; s < settings.mStageLevels.size(); ++s)
        if (settings.mStageLevels[s].first <= level && level <= settings.mStageLevels[s].last)
            return int(s) + 1;
    return 0;
}

TEST(SettingsStartup, TheCampaignIsLoadedAtTheHandOff) {
    GameDriver game;
    ASSERT_TRUE(game.Start()) << game.Log();
    ASSERT_TRUE(game.RunUntil([&] { return game.Find(StageRecord::HandOff, L"") != nullptr; }, 2000)) << game.Log();

    const Quill::TXML_params* settings = game.Registry().settings;
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->levels.size(), 64u);
    EXPECT_EQ(settings->mStageLevels.size(), 8u);
    EXPECT_EQ(settings->mGameCompleteLevel, 64);
    EXPECT_EQ(StageOfLevel(*settings, 8), 1);
    EXPECT_EQ(StageOfLevel(*settings, 9), 2);
    EXPECT_EQ(StageOfLevel(*settings, 64), 8);
    EXPECT_EQ(settings->mComicsLevels.size(), 9u);
    EXPECT_EQ(settings->mBoxTutorialSteps.size(), 20u);
    // The in-game loaders' groups: the floor, its people and the street.
    EXPECT_EQ(settings->mStovePlacesBottom.size(), 3u);
    EXPECT_EQ(settings->mClientStageFolders.size(), 10u);
    EXPECT_EQ(settings->passers.size(), 10u);
    EXPECT_EQ(game.Log().find("Quill::TXML_params::Load"), std::string::npos) << "every loader finds its file";
}

} // namespace
