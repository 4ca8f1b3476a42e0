// The end of the campaign: a player at the last level wins it by play (the
// robot player meets its goals, answers the verdict, leaves the result
// screen), sees the closing comics and comes back to a map that shows the
// story finished.
#include "game/flows/FlowSteps.h"
#include "game/map/comics/Comics.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/TInstances.h"
#include "support/game/GameFixtures.h"
#include "support/game/Robot.h"

#include <gtest/gtest.h>

namespace {

using namespace flows;

TEST(CampaignEndFlow, WinningTheLastLevelPlaysTheClosingComicsThenTheFinishedMap) {
    GameDriver game;
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    game.Ticks(1);
    gametest::ConfirmPlayer();
    Player().SetInt(L"Level", 64);
    Player().SetInt(L"MAP_Tutor_enabled", 1);
    Player().SetInt(L"StatisticTutor", 1);
    for (int level : game.Registry().settings->mComicsLevels)
        if (level < 65)
            Player().SetInt(L"Comics_" + std::to_wstring(level), 1);
    game.Key(kKeyReturn);
    Quill::Map* map = MapOnTop(game);
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->campaignFinished);

    // The robot plays the last level through to its result screen and
    // leaves it: nothing on the level is set by the test.
    gametest::Robot robot(game);
    ASSERT_TRUE(robot.PlayFromMap());
    EXPECT_EQ(Quill::Levels_Manager::Get()->GetCurrentLevel(), 64);
    gametest::LevelOutcome outcome;
    ASSERT_TRUE(robot.PlayLevel(outcome)) << outcome.Describe();
    EXPECT_EQ(outcome.level, 64);

    ASSERT_TRUE(RunTo(game, L"Comics", 3000));
    ASSERT_NE(game.Registry().GetComics(), nullptr);
    EXPECT_EQ(game.Registry().GetComics()->GetNumber(), 65);
    EXPECT_EQ(Player().GetInt(L"Level", 0), 65);
    game.Ticks(20);
    game.Key(kKeyEscape);
    map = MapOnTop(game);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->campaignFinished);
    const std::string saved = game.ReadUserFile("1.xml");
    for (const char* entry : {"<Integer id=\"Level\" value=\"65\"/>", "<Integer id=\"Comics_65\" value=\"1\"/>"})
        EXPECT_NE(saved.find(entry), std::string::npos) << entry;
    // Climbing the ranking from the bottom wins awards on the way; their
    // ceremony ends before the map's buttons take clicks again.
    EXPECT_TRUE(MapToMainMenu(game));
    EXPECT_EQ(QuitGame(game), 0);
}

} // namespace
