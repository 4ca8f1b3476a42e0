#pragma once

#include "game/shell/Stage.h"

#include <cstdint>
#include <string>

namespace Quill {

class TMainMenu_info;

// The link between the game and a player identity from outside the profile
// store: the last player recorded in the user settings ("Last_User") and an
// account alias kept in the player's profile. Its working duty is the
// default player: on a first start (no last player recorded) the first main
// menu update creates the player "Player" with the default volumes and
// selects it. The application owns it; the registry holds it.
class TGameCenter : public GameTheater::StageListener {
public:
    // Apply the stored name at the next update.
    static constexpr int32_t kApplyUser = 1555777;
    // Rename the current player to the stored name at the next poll.
    static constexpr int32_t kRenamePending = 2555777;

    // Reads "Last_User" from the user settings: without one the default
    // player is applied at the first update.
    TGameCenter();
    ~TGameCenter() override = default;

    // The main menu calls this on each update.
    void Update();
    // The game scene calls this on each update; the main menu through Update.
    void Poll();
    // Loads the player of the stored name and applies its volumes, or
    // creates it with the default ones; then the settings save records it
    // as the last player.
    void ApplyUser();
    // The game scene holds parts of its update while the account window is open.
    bool IsWindowOpen() const { return mWindow != nullptr; }
    // The current player's "GameCenter_Alias", "No account" when it has none.
    std::string GetAccountAlias() const;
    // Moves the current player to the stored name.
    void LoadPendingUser();

    const std::string& GetName() const { return mName; }
    int32_t GetState() const { return mState; }

private:
    // The player to apply: the recorded last player, "NULL" when none was
    // recorded ("Player" once applied).
    std::string mName;
    // 0 idle, kApplyUser, kRenamePending; values from 1 below kApplyUser
    // would open the account window, which nothing in the game asks for.
    int32_t mState = 0;
    // The open account window; not owned (the screen stack's). None opens yet.
    TMainMenu_info* mWindow = nullptr;
};

// The social-network session. Nothing in the game logs in, so the
// registry's flag stays false.
struct TSocialSession {
    static bool IsLoggedIn();
    static bool IsLoggedOut() { return !IsLoggedIn(); }
};

} // namespace Quill
