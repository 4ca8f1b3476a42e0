// A player's file damaged between two runs: the next run tells the player
// once, keeps the damaged file aside under another name, and plays on with
// a fresh start for that player.
#include "game/flows/FlowSteps.h"
#include "game/shell/TMyDialog.h"
#include "support/game/GameFixtures.h"
#include "support/game/MenuSteps.h"

#include <gtest/gtest.h>

namespace {

using namespace flows;

TEST(CorruptedProfileFlow, AnAlteredCheckIsToldOnceTheOldFileKeptAsideAndPlayGoesOn) {
    std::string savedPlayer;
    {
        GameDriver first;
        ASSERT_TRUE(gametest::StartToMainMenu(first));
        first.Ticks(1);
        ASSERT_TRUE(FirstPlayBackToMenu(first));
        ASSERT_EQ(QuitGame(first), 0);
        savedPlayer = first.ReadUserFile("1.xml");
        ASSERT_NE(savedPlayer.find("Comics_1"), std::string::npos);
    }

    GameDriver game(GameDriver::UserFiles::Keep);
    const std::string check = game.ReadUserFile("1.xml.crc");
    ASSERT_FALSE(check.empty());
    game.WriteUserFile("1.xml.crc", check.substr(0, check.size() - 1) + (check.back() == '0' ? "1" : "0"));
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    ASSERT_TRUE(RunTo(game, L"corruptedProfile", 100));
    EXPECT_EQ(game.ReadUserFile("1.xml.bak"), savedPlayer) << "the damaged file is kept, not lost";
    EXPECT_NE(game.Log().find("failed its checksum"), std::string::npos);
    game.Ticks(40);
    // Its one button reads "OK", as every OK of the game does.
    const auto* told = dynamic_cast<Quill::TMyDialog*>(gametest::ScreenWidget(game, L"corruptedProfile"));
    ASSERT_NE(told, nullptr);
    EXPECT_TRUE(told->mYesButton->label == L"OK" || told->mNoButton->label == L"OK");
    game.Key(kKeyEscape);
    ASSERT_TRUE(RunTo(game, L"MainMenu", 200));

    // The same player, from the start: the opening comics comes again.
    EXPECT_EQ(Player().GetUserName(), L"Player");
    EXPECT_EQ(Player().GetInt(L"Comics_1", 0), 0);
    ASSERT_TRUE(FirstPlayBackToMenu(game));
    EXPECT_EQ(QuitGame(game), 0);
    EXPECT_EQ(game.Find(StageRecord::Push, L"corruptedProfile", 1), nullptr) << "told once";
    EXPECT_NE(game.ReadUserFile("1.xml").find("<Integer id=\"Comics_1\" value=\"1\"/>"), std::string::npos);
    EXPECT_EQ(game.ReadUserFile("1.xml.bak"), savedPlayer) << "the new save leaves the old file alone";
    EXPECT_NE(game.Log().find("End log"), std::string::npos);
}

} // namespace
