#pragma once

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/ImageManager.h"
#include "game/shell/Stage.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Quill {

class TMainMenu_Parent;
class TXML_params;
class TitleScreen;

// The game's application object. On top of the framework's application it
// starts the game (logo list, string table, manifest, the "Init" group, the
// cursors, the screen stack) and runs the boot sequence: the logo screen,
// the title screen while the loading thread reads what the menus need, then
// the main menu's host, whose end ends the program. It is the listener of
// those three screens; each finish runs the next boot step.
//
// Split by concern: start-up, focus, settings and shutdown in GameApp.cpp;
// the boot steps, the loading jobs and the logo list in GameBoot.cpp.
class GameApp : public QuillAppBase, public GameTheater::StageListener {
public:
    GameApp();
    ~GameApp() override;

    bool Init() override;
    void LoadingThreadCompleted() override;
    void LoadingThreadProc() override;
    void GotFocus() override;
    void LostFocus() override;
    void WriteSettings() override;

    // The boot sequence: each finish with code 0 runs the next step.
    void StageFinished(std::wstring name, int code) override;

    // Writes the player's state and the framework settings (at shutdown).
    void SaveSettings();
    // Reads the logo pictures' names from the layout settings file.
    void LoadLogos();
    // Hands the framework its cursor pictures from the "Init" group.
    void SetupCursors();
    // Runs the loading thread again (for each level load).
    void RestartLoadingThread();

    const std::vector<std::wstring>& GetLogoNames() const { return mLogoNames; }
    const std::string& GetHomePage() const { return mHomePage; }
    int GetBootStep() const { return mBootStep; }
    int GetBackgroundNumber() const { return mBackgroundNumber; }
    TitleScreen* GetTitleScreen() const { return mTitleScreen; }
    TMainMenu_Parent* GetMainMenuParent() const { return mMainMenuParent; }
    // The process's exit status: 1 after a start that failed on its
    // resources, 0 otherwise (a second copy included).
    int GetExitStatus() const { return mExitStatus; }

    // The current player's music volume, for the music fades.
    int GetProfileMusicVolume() override;

protected:
    // Called on the loading thread after each resource the start-up job
    // has loaded, before it checks for a shutdown; a derived application
    // may watch or pace the job here.
    virtual void StartupResourceLoaded(const std::wstring& /*group*/) {}

private:
    // Initialisation's handling of a failed "Init" group.
    bool FailStart();
    // The start-up job's resource groups; false when one failed.
    bool LoadStartupGroup(const std::wstring& group, bool (*bind)(ResourceManager*));
    void RunBootStep(int step);
    void ShowLogos();
    void ShowTitleScreen();
    void ShowMainMenuParent();

    std::string mHomePage;
    // Keep the start-up pictures loaded from the logos until the main menu.
    std::vector<ImageRef> mLogoImages;
    int mBackgroundNumber = 1;
    TitleScreen* mTitleScreen = nullptr;
    std::unique_ptr<TXML_params> mSettings;
    TMainMenu_Parent* mMainMenuParent = nullptr;
    std::vector<std::wstring> mLogoNames;
    bool mOpenURL = false;      // read from the logo list; nothing uses it
    int mSavedMusicVolume = -1; // none saved yet
    int mBootStep = 0;
    int mExitStatus = 0;
    // Initialisation got through: the game may read and write its players.
    bool mStarted = false;
    // Set by the start-up job when a group failed; the hand-off then shows
    // the error and goes no further.
    std::atomic<bool> mStartupJobFailed{false};
};

// The program's entry: initialises the application, runs it when that
// succeeded, deletes it and returns the process's exit status.
int GameMain(GameApp* app);

} // namespace Quill
