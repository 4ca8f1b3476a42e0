#pragma once

#include "framework/widgets/Widget.h"
#include "game/shell/Stage.h"

#include <cstdint>
#include <string>

namespace Quill {

class LoadThread;

// Drives one play of the campaign from the main menu on: the world map, the
// story comics, the level's loading screen and the running level, one after
// another. It is the listener of every screen it pushes; when one finishes,
// the screen's name and code decide what comes next and what the player's
// profile keeps. An invisible screen ("GameManager") pushed by the main
// menu's host and registered on the stage. Its state is one letter naming
// the next screen:
//   'm' the map (or a stage's comics first), 'l' the loading screen,
//   'g' the level, 'c' the closing comics.
// Main thread only.
class GameManager : public Widget, public GameTheater::StageListener {
public:
    // Reads the upgrade times (and walks global.xml) into the settings record.
    explicit GameManager(char nextScreen);
    ~GameManager() override;

    // The first update opens the screen of the letter.
    void Update() override;
    void Draw(Graphics*) override {}
    void StageFinished(std::wstring name, int code) override;

    // Makes and pushes the screen the letter names.
    void SwitchScreen();
    // Stores the finished level's results in the profile and saves it.
    void SaveResults();
    // Lets go of the level: its preloaded pictures, its screen and scene.
    void ReleaseLevel();
    void ReloadUpgrades();
    // -1: the profile's "Level". Raises the reached level; always true.
    bool SelectLevel(int32_t level);
    // Every story level is won and the campaign's end is not booked yet.
    bool IsGameJustCompleted() const;

    char GetNextScreen() const { return mNextScreen; }
    void SetNextScreen(char letter) { mNextScreen = letter; }
    Widget* GetGameWidget() const { return mGameWidget; }

    // Handed over by the map with the chosen level and shown by the
    // statistics screen: the rival's name and score for that level.
    std::wstring levelCaption;
    int32_t levelNumber = 0;

private:
    void OpenMapOrComics();
    void OpenLoadingScreen();
    void OpenLevel();
    void OpenClosingComics();
    void Push(const std::wstring& name, Widget* screen, bool exclusive);
    void OnLevelWon();
    // The result of a replayed level counts only where it beats the best.
    void BookReplay(int32_t level);
    void OnLevelLeft(bool openMap);
    void OnComicsFinished();

    Widget* mMap = nullptr;        // deletes itself once it has left the screen
    Widget* mGameWidget = nullptr; // owned
    char mNextScreen;
    bool mStarted = false;
    LoadThread* mLoadingScreen = nullptr; // deletes itself likewise
};

} // namespace Quill
