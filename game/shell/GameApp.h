#pragma once

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/ImageManager.h"
#include "game/shell/SoundRecord.h"
#include "game/shell/Stage.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Quill {

class TMainMenu_Parent;
class TSoundPlayer;
class TXML_params;
class TavyTalkingSystem;
class TitleScreen;

// The game's application object. On top of the framework's application it
// starts the game (logo list, string table, manifest, the "Init" group, the
// cursors, the screen stack) and runs the boot sequence: the logo screen,
// the title screen while the loading thread reads what the menus need, then
// the main menu's host, whose end ends the program. It is the listener of
// those three screens; each finish runs the next boot step.
//
// Split by concern: start-up, focus, settings and shutdown in GameApp.cpp;
// the boot steps, the loading jobs and the logo list in GameBoot.cpp; the
// sound table, the customers' voice sets and the music list in
// GameSounds.cpp.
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

    // Each step of the music's fade goes to the sound player.
    void SetPlayerMusicVolume(double fraction) override;

    // Sounds, filled by the start-up job (loading thread) and read by the
    // main thread after the hand-off.
    void MusicInit();
    void SoundsInit();
    void LoadSoundXml();
    // fileCount receives the number of voice files seen.
    void LoadVoiceSets(int& fileCount);
    // A sound file loaded into the highest free sample id at volume 100: the
    // id, or -1.
    int LoadSound(const std::string& path);
    // Loads the record's file; on success the sample id goes to slot, which
    // otherwise keeps its value.
    void LoadSoundRecord(int& slot, SoundRecord record);

    std::vector<SoundRecord>& GetSoundTable() { return mSoundTable; }
    std::vector<VoiceSet>& GetVoiceSets() { return mVoiceSets; }
    const std::vector<MusicEntry>& GetMusicList() const { return mMusicList; }
    const std::vector<std::string>& GetLineKinds() const { return mLineKinds; }
    const std::vector<std::string>& GetClientTypes() const { return mClientTypes; }
    // The record of an effect by its id (0 to 57).
    const SoundRecord& GetEffectRecord(int id) const { return mEffectRecords[size_t(id)]; }
    TSoundPlayer* GetSoundPlayer() const { return mSoundPlayer.get(); }
    TavyTalkingSystem* GetTalkingSystem() const { return mTalkingSystem.get(); }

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
    // A level in play is drawn after every update; the menus, the map and a
    // stopped level at the rate of their slow moving parts.
    int RestingFrameInterval() override;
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
    // The start-up job's picture folders; false when the game is closing.
    bool LoadStartupFolders();
    // Files one voice file of the folder being walked under its kind.
    static bool VoiceFileFilter(const char* name, bool isFolder, void* app);

    std::string mHomePage;
    // Keep the start-up pictures loaded from the logos until the main menu.
    std::vector<ImageRef> mLogoImages;
    int mBackgroundNumber = 1;
    TitleScreen* mTitleScreen = nullptr;
    std::unique_ptr<TSoundPlayer> mSoundPlayer;
    std::unique_ptr<TavyTalkingSystem> mTalkingSystem;
    std::unique_ptr<TXML_params> mSettings;
    TMainMenu_Parent* mMainMenuParent = nullptr;

    // The effects' own records, by id; the sound table holds a copy of each
    // effect the sound list names, in the list's order.
    std::vector<SoundRecord> mEffectRecords;
    std::vector<SoundRecord> mSoundTable;
    std::vector<std::string> mLineKinds;
    std::vector<std::string> mClientTypes;
    double mClientsVolume = 0.0;
    std::vector<VoiceSet> mVoiceSets;
    std::vector<MusicEntry> mMusicList;
    // The folder walk in progress: its lists, its kinds and its count.
    std::array<std::vector<std::string>, VoiceSet::kKinds> mWalkLines;
    std::vector<std::string> mWalkKinds;
    int mWalkCount = 0;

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
