#pragma once

#include "framework/graphics/ImageManager.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace Quill {

// Loads whole picture folders ahead of time and keeps a handle on every
// image it loaded, so that the image manager does not purge them while a
// screen still needs them. Before a load, a counting pass over the same
// folders gives the loading screens the total that their progress bar
// measures the loaded count against.
//
// Counting runs on the main thread, loading on the loading thread, never both
// at once. The two progress values are the only fields the main thread reads
// while the loading thread writes: they are atomics, so a draw never sees a
// torn value.
class TResources {
public:
    // The count a finished level load leaves: the bar is drawn full.
    static constexpr int32_t kLevelLoaded = -9999900;

    // The one preloader, built on first use.
    static TResources* Get();
    // Back to the state of program start (the game tests start many games
    // in one process).
    void Reset();

    virtual ~TResources() = default;

    // Counting pass: the number of files below the folder, whatever their
    // names. Callers add the results up into the progress total.
    int CountDirFiles(const std::wstring& folder);
    // Loading pass: every picture below the folder not loaded before.
    void LoadDir(const std::wstring& folder);

    // The level job (loading thread) and its counting pass (main thread).
    void LoadLevelImages();
    void CountLevelImages();

    // Drops the kept images of a group of folders (0 to 5), or all of them (6).
    void ReleaseGroup(int group);
    void ReleaseAll() { ReleaseGroup(6); }

    // Width of a bar of the given full width that shows the progress; the
    // whole bar when a level load has finished or nothing was counted.
    int ProgressWidth(int fullWidth) const;

    const std::vector<ImageRef>& GetKeptImages() const { return mKeptImages; }
    const std::vector<std::wstring>& GetLoadedKeys() const { return mLoadedKeys; }
    const std::vector<int32_t>& GetClientTypeOrder() const { return mClientTypeOrder; }

    std::atomic<int32_t> progressTotal{0};
    std::atomic<int32_t> progressCount{0};
    // Engine clock when the last level load finished; nothing reads it.
    uint32_t finishTime = 0;

private:
    TResources() = default;
    // The folders of a level in loading order: the customer sets (types in
    // the given order, all ten even when their stage string is "-"), the
    // staff sets, then the level's own folders.
    static std::vector<std::wstring> LevelFolders(int stage, const std::vector<int32_t>& typeOrder, bool skipAbsent);
    void Walk();
    static bool VisitEntry(const char* name, bool isFolder, void* self);
    void LoadFile(const std::wstring& name);

    std::vector<ImageRef> mKeptImages;
    std::vector<std::wstring> mLoadedKeys;
    std::wstring mCurrentFolder;
    bool mLoadMode = true;
    int32_t mFileCounter = 0;
    std::vector<int32_t> mClientTypeOrder;
};

} // namespace Quill
