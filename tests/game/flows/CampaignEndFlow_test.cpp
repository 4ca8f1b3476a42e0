// The end of the campaign: a player at the last level wins it by play (the
// robot player on the pointer: every goal met, the verdict, the result
// screen), sees the closing comics (or, in content without one, the game
// is completed at once) and comes back to a map that shows the story
// finished.
#include "game/flows/FlowSteps.h"
#include "game/map/comics/Comics.h"
#include "game/shell/GameManager.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "support/game/GameFixtures.h"
#include "support/game/Robot.h"

#include <gtest/gtest.h>

namespace {

using namespace flows;

// A player at the last level, his file as his sessions up to it left it
// (every earlier comics, tutorial and introduction seen, the awards of the
// way there won), from the menu's Play to the map.
Quill::Map* LastLevelPlayerAtMap(GameDriver& game) {
    gametest::PlayerValues saved = gametest::ComicsSeen(game, 65);
    saved.merge(gametest::LevelTutorialsSeen());
    for (int award = 1; award <= 19; ++award)
        if (award != 18)
            saved[GamePlay::ProfileKeys::TwoDigitKey(GamePlay::ProfileKeys::kBonusPrefix, award)] = 1;
    saved[L"Level"] = 64;
    saved[L"MAP_Tutor_enabled"] = 1;
    saved[L"StatisticTutor"] = 1;
    saved[L"boxTutorial"] = 1;
    if (!gametest::SavePlayer(game, saved) || !gametest::StartToMainMenu(game))
        return nullptr;
    game.Ticks(1);
    game.Key(kKeyReturn);
    return MapOnTop(game);
}

// The last level, as shipped, played to its win by the robot player, its
// verdict and its result screen answered: nothing on the level is set by
// the test. The level's screen, once built.
Quill::Widget* WinTheLastLevel(GameDriver& game, gametest::Robot& robot) {
    if (!robot.PlayFromMap())
        return nullptr;
    Quill::GameManager* manager = game.Stage().GetGameManager();
    if (!game.RunUntil([&] { return manager->GetGameWidget() != nullptr; }, 3000))
        return nullptr;
    Quill::Widget* levelScreen = manager->GetGameWidget();
    EXPECT_EQ(Quill::Levels_Manager::Get()->GetCurrentLevel(), 64);
    gametest::LevelOutcome outcome;
    EXPECT_TRUE(robot.PlayLevel(outcome)) << outcome.Describe();
    return outcome.won ? levelScreen : nullptr;
}

TEST(CampaignEndFlow, WinningTheLastLevelPlaysTheClosingComicsThenTheFinishedMap) {
    GameDriver game;
    Quill::Map* map = LastLevelPlayerAtMap(game);
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->campaignFinished);
    gametest::Robot robot(game);
    Quill::Widget* levelScreen = WinTheLastLevel(game, robot);
    ASSERT_NE(levelScreen, nullptr);

    Quill::GameManager* manager = game.Stage().GetGameManager();
    ASSERT_TRUE(RunTo(game, L"Comics", 3000));
    ASSERT_NE(game.Registry().GetComics(), nullptr);
    EXPECT_EQ(game.Registry().GetComics()->GetNumber(), 65);
    EXPECT_EQ(manager->GetNextScreen(), 'c');
    EXPECT_FALSE(game.Stage().GetActors().back().IsExclusive());
    EXPECT_EQ(manager->GetGameWidget(), levelScreen) << "kept until the next level";
    EXPECT_EQ(Player().GetInt(L"Level", 0), 65);
    game.Ticks(20);
    game.Key(kKeyEscape);
    map = MapOnTop(game);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(manager->GetNextScreen(), 'm');
    EXPECT_TRUE(map->campaignFinished);
    const std::string file = game.ReadUserFile("1.xml");
    for (const char* entry : {"<Integer id=\"Level\" value=\"65\"/>", "<Integer id=\"Comics_65\" value=\"1\"/>"})
        EXPECT_NE(file.find(entry), std::string::npos) << entry;
    // Climbing the ranking from the bottom wins awards on the way; their
    // ceremony ends before the map's buttons take clicks again.
    EXPECT_TRUE(MapToMainMenu(game));
    EXPECT_EQ(QuitGame(game), 0);
}

// Content without a closing comics: the win completes the game at once and
// the finished map comes back, the level's screen still kept.
TEST(CampaignEndFlow, WithoutAClosingComicsWinningTheLastLevelCompletesTheGame) {
    GameDriver game;
    std::string comics = game.ReadDataFile("data/properties/comics/comics_settings.xml");
    const size_t closing = comics.find("<Comics_65/>");
    ASSERT_NE(closing, std::string::npos);
    comics.erase(closing, std::string("<Comics_65/>").size());
    game.WriteDataFile("data/properties/comics/comics_settings.xml", comics);
    ASSERT_NE(LastLevelPlayerAtMap(game), nullptr);
    gametest::Robot robot(game);
    ASSERT_NE(WinTheLastLevel(game, robot), nullptr);

    Quill::Map* map = MapOnTop(game);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(game.Find(StageRecord::Push, L"Comics"), nullptr);
    EXPECT_NE(game.ReadUserFile("1.xml").find("<Integer id=\"GameComplete\" value=\"1\"/>"), std::string::npos);
    EXPECT_NE(game.Stage().GetGameManager()->GetGameWidget(), nullptr) << "kept until the next level";
    EXPECT_TRUE(map->campaignFinished);
}

} // namespace
