#pragma once

// A player who has earned survival and relax in the story, saved before the
// game starts: the game's first start makes the default player, whose file
// then gets the two awards of the story's map that open the modes on the
// main menu, the name confirmed, the map's tutorial and the bonuses'
// introductions seen, then any further values the test gives. The next
// driver keeps the user files (GameDriver::UserFiles::Keep) and starts
// with that player.

#include "framework/util/StringUtil.h"
#include "game/shell/Profile.h"
#include "support/game/GameDriver.h"
#include "support/game/GameFixtures.h"
#include "support/game/MenuSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace gametest {

inline ::testing::AssertionResult SaveArcadePlayer(const std::vector<std::pair<std::wstring, int>>& further = {}) {
    std::string folder;
    {
        GameDriver first;
        if (auto started = StartToMainMenu(first); !started)
            return started;
        first.Ticks(1);
        folder = first.UserFilePath("");
        if (auto quit = QuitFromMainMenu(first); !quit)
            return quit;
        if (!first.RunUntilExit(300))
            return ::testing::AssertionFailure() << "the first start did not end";
    }
    GamePlay::Profile::Reset();
    GamePlay::Profile profile(Quill::NarrowToWide(folder));
    const std::wstring name = profile.GetLastUser();
    if (name.empty() || !profile.LoadUser(name))
        return ::testing::AssertionFailure() << "the first start saved no player";
    profile.SetInt(L"Bonus_08", 1);
    profile.SetInt(L"Bonus_16", 1);
    profile.SetBool(L"PlayerAccoundUsed", true);
    // The map's and the result screen's tutorials and the introductions of
    // the bonuses were seen in the story.
    profile.SetInt(L"MAP_Tutor_enabled", 1);
    profile.SetInt(L"StatisticTutor", 1);
    for (int bonus = 0; bonus < 20; ++bonus)
        profile.SetInt(L"Bonus_tutorial_" + std::to_wstring(bonus), 1);
    for (const auto& [key, value] : further)
        profile.SetInt(key, value);
    if (!profile.SaveUser())
        return ::testing::AssertionFailure() << "the player's file could not be saved";
    GamePlay::Profile::Reset();
    return ::testing::AssertionSuccess();
}

} // namespace gametest
