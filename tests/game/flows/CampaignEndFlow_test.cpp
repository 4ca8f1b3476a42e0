// The end of the campaign: a player at the last level wins it by play (the
// robot player on the pointer: every goal met, the verdict, the result
// screen), sees the closing comics and comes back to a map that shows the
// story finished.
#include "game/flows/FlowSteps.h"
#include "game/map/comics/Comics.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/TInstances.h"
#include "support/game/GameFixtures.h"
#include "support/game/Robot.h"

#include <gtest/gtest.h>

namespace {

using namespace flows;

TEST(CampaignEndFlow, WinningTheLastLevelPlaysTheClosingComicsThenTheFinishedMap) {
    GameDriver game;
    // The player's file as his sessions up to the last level left it:
    // every earlier comics, tutorial and introduction seen, the awards of
    // the way there won.
    gametest::PlayerValues saved = gametest::ComicsSeen(game, 65);
    saved.merge(gametest::LevelTutorialsSeen());
    for (int award = 1; award <= 19; ++award)
        if (award != 18)
            saved[GamePlay::ProfileKeys::TwoDigitKey(GamePlay::ProfileKeys::kBonusPrefix, award)] = 1;
    saved[L"Level"] = 64;
    saved[L"MAP_Tutor_enabled"] = 1;
    saved[L"StatisticTutor"] = 1;
    saved[L"boxTutorial"] = 1;
    ASSERT_TRUE(gametest::SavePlayer(game, saved));
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    game.Ticks(1);
    game.Key(kKeyReturn);
    Quill::Map* map = MapOnTop(game);
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->campaignFinished);

    // The last level, as shipped, played to its win by the robot player,
    // its verdict and its result screen answered: nothing on the level is
    // set by the test.
    gametest::Robot robot(game);
    ASSERT_TRUE(robot.PlayFromMap());
    EXPECT_EQ(Quill::Levels_Manager::Get()->GetCurrentLevel(), 64);
    gametest::LevelOutcome outcome;
    ASSERT_TRUE(robot.PlayLevel(outcome)) << outcome.Describe();

    ASSERT_TRUE(RunTo(game, L"Comics", 3000));
    ASSERT_NE(game.Registry().GetComics(), nullptr);
    EXPECT_EQ(game.Registry().GetComics()->GetNumber(), 65);
    EXPECT_EQ(Player().GetInt(L"Level", 0), 65);
    game.Ticks(20);
    game.Key(kKeyEscape);
    map = MapOnTop(game);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->campaignFinished);
    const std::string file = game.ReadUserFile("1.xml");
    for (const char* entry : {"<Integer id=\"Level\" value=\"65\"/>", "<Integer id=\"Comics_65\" value=\"1\"/>"})
        EXPECT_NE(file.find(entry), std::string::npos) << entry;
    // Climbing the ranking from the bottom wins awards on the way; their
    // ceremony ends before the map's buttons take clicks again.
    EXPECT_TRUE(MapToMainMenu(game));
    EXPECT_EQ(QuitGame(game), 0);
}

} // namespace
