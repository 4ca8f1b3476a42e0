/*
 * Counts and loads picture folders through one recursive walk, and holds a handle on each loaded
 * image until a release drops it. CountDirFiles and LoadDir both set the current folder and call
 * Walk, whose VisitEntry callback recurses into subfolders and either counts a file or hands it to
 * LoadFile, depending on the mode flag. CountLevelImages has to run before LoadLevelImages, which
 * resets only the loaded count and relies on the total being there. The folder, mode and counter
 * are shared fields, so only one walk can run at a time.
 */
#include "game/shell/TResources.h"

#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/util/Rand.h"
#include "framework/util/StringUtil.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/TInstances.h"

#include <algorithm>
#include <cmath>

namespace Quill {

namespace {

constexpr int kClientTypes = 10;

// A level's own folders, in loading order; "data/stage_" takes the stage.
const wchar_t* const kLevelFolders[] = {
    L"data/foods",           L"data/gfx",      L"data/tasks",        L"data/ingame",
    L"data/stage_",          L"data/objects",  L"data/clients",      L"data/ui",
    L"data/articles",        L"data/recycler", L"data/table",        L"data/foodcentertable",
    L"data/singlefoodmaker", L"data/stoves",   L"data/foodsupgrade", L"data/statistic",
    L"data/game_tutorial",   L"data/tutorial", L"data/passer_1",     L"data/passer_2",
    L"data/passer_3",        L"data/passers",
};

// Kept images whose file path holds one of a group's words are dropped with
// it. The search is a plain substring search: "stage" also matches every
// stage folder, while a customer set ("client_3_a") holds neither "clients"
// nor "stage" and stays.
const std::vector<std::vector<std::wstring>> kGroupWords = {
    {L"clients", L"stage"},
    {L"statistic", L"stoves", L"foodsupgrade", L"singlefoodmaker"},
    {L"game_tutorial", L"tutorial"},
    {L"mainmenu_passers", L"mainmenu", L"mainmenu_bttns", L"accounts"},
    {L"passer"},
    {L"stage_"},
};
// One past the last index of kGroupWords. ReleaseGroup tests it before indexing, so a seventh word
// list would never be reached unless this value moves up, together with the 6 that ReleaseAll
// passes.
constexpr int kReleaseEverything = 6;

// The first character of a customer type's stage string names its look in
// that stage; "-" means the type does not come there.
std::string StageString(int type, int stage) {
    const TXML_params* settings = TInstances::Get()->settings;
    if (!settings || type >= int(settings->mClientStageFolders.size()))
        return {};
    const std::vector<std::string>& stages = settings->mClientStageFolders[size_t(type)];
    // Stages count from 1 and types from 0, so stage 3 reads element 2. An unknown type or stage
    // gives an empty string, which is not "-" and so does not mark the type as absent.
    if (stage < 1 || stage > int(stages.size()))
        return {};
    return stages[size_t(stage - 1)];
}

// Folder numbers are one above the type: type 2 with the stage string "abc" gives
// "data/client_3_a". An empty string leaves the name ending in the underscore.
std::wstring ClientFolder(int type, const std::string& stageString) {
    std::wstring folder = L"data/client_" + std::to_wstring(type + 1) + L"_";
    if (!stageString.empty())
        folder += NarrowToWide(stageString.substr(0, 1));
    return folder;
}

// The staff look of the level: the third set with the top staff bonus, the
// second with the one below it, else the first.
int StaffSet() {
    using GamePlay::ProfileKeys::TwoDigitKey;
    const GamePlay::Profile* profile = GamePlay::Profile::Get();
    if (profile->GetLevelValue(TwoDigitKey(GamePlay::ProfileKeys::kBonusPrefix, 14), false) == 1)
        return 3;
    if (profile->GetLevelValue(TwoDigitKey(GamePlay::ProfileKeys::kBonusPrefix, 13), false) == 1)
        return 2;
    return 1;
}

} // namespace

TResources* TResources::Get() {
    static TResources preloader;
    return &preloader;
}

void TResources::Reset() {
    ReleaseAll();
    progressTotal = 0;
    progressCount = 0;
    finishTime = 0;
    mCurrentFolder.clear();
    mLoadMode = true;
    mFileCounter = 0;
    mClientTypeOrder.clear();
}

// ---------------------------------------------------------------------------
// Walking a folder

int TResources::CountDirFiles(const std::wstring& folder) {
    mLoadMode = false;
    mFileCounter = 0;
    mCurrentFolder = folder;
    Walk();
    // The flag must go back to true here, because LoadDir does not set it and would otherwise only
    // count.
    mLoadMode = true;
    return mFileCounter;
}

void TResources::LoadDir(const std::wstring& folder) {
    KMiscTools::log("loading a dir - %s", WideToNarrow(folder).c_str());
    mCurrentFolder = folder;
    Walk();
}

void TResources::Walk() {
    KMiscTools::enumerateFolder(WideToNarrow(mCurrentFolder).c_str(), &TResources::VisitEntry, this);
}

bool TResources::VisitEntry(const char* name, bool isFolder, void* user) {
    auto* self = static_cast<TResources*>(user);
    const std::wstring entry = NarrowToWide(name);
    if (isFolder) {
        if (entry.empty() || entry[0] == L'.')
            return true;
        // Entries arrive as bare names, so the path lives in mCurrentFolder. Restoring the parent
        // after the nested walk keeps the later entries of this folder from getting the
        // subfolder's path.
        const std::wstring parent = self->mCurrentFolder;
        self->mCurrentFolder = parent + L"/" + entry;
        self->Walk();
        self->mCurrentFolder = parent;
    } else if (!self->mLoadMode) {
        ++self->mFileCounter;
    } else {
        self->LoadFile(entry);
    }
    return true;
}

void TResources::LoadFile(const std::wstring& name) {
    // Names starting with "_" are the alpha companions of other pictures.
    if (name.empty() || name[0] == L'.' || name[0] == L'_')
        return;
    const std::wstring lower = ToLowerCase(name);
    if (lower.rfind(L".png") == std::wstring::npos && lower.find(L".jpg") == std::wstring::npos)
        return;
    // The key drops the four characters of the extension: "Coin.png" in "data/gfx" becomes
    // "data/gfx/Coin". Case is kept, and a .png and a .jpg with the same base name share one key,
    // so only the first one met is loaded.
    const std::wstring key = mCurrentFolder + L"/" + name.substr(0, name.size() < 4 ? 0 : name.size() - 4);
    // Counted again, but loaded before: the total shrinks so the bar can fill.
    if (std::find(mLoadedKeys.begin(), mLoadedKeys.end(), key) != mLoadedKeys.end()) {
        --progressTotal;
        return;
    }
    mLoadedKeys.push_back(key);
    QuillAppBase* app = GetApp();
    mKeptImages.push_back(app ? app->GetImageManager()->GetSharedImage(key) : ImageRef());
    ++progressCount;
}

// ---------------------------------------------------------------------------
// The level job

std::vector<std::wstring> TResources::LevelFolders(int stage, const std::vector<int32_t>& typeOrder, bool skipAbsent) {
    std::vector<std::wstring> folders;
    for (int32_t type : typeOrder) {
        const std::string stageString = StageString(type, stage);
        if (skipAbsent && stageString == "-")
            continue;
        folders.push_back(ClientFolder(type, stageString));
    }
    const std::wstring staff = std::to_wstring(StaffSet());
    folders.push_back(L"data/staff_man_" + staff);
    folders.push_back(L"data/staff_blonde_" + staff);
    for (const wchar_t* folder : kLevelFolders)
        folders.push_back(std::wstring(folder) == L"data/stage_" ? folder + std::to_wstring(stage) : folder);
    return folders;
}

void TResources::CountLevelImages() {
    const int stage = Levels_Manager::Get()->GetStageOfLevel(-1);
    std::vector<int32_t> types(kClientTypes);
    for (int t = 0; t < kClientTypes; ++t)
        types[size_t(t)] = t;
    int total = 0;
    for (const std::wstring& folder : LevelFolders(stage, types, true))
        total += CountDirFiles(folder);
    progressTotal = total;
}

void TResources::LoadLevelImages() {
    progressCount = 0;
    const int stage = Levels_Manager::Get()->GetStageOfLevel(-1);
    ReleaseGroup(0);
    // The customer sets load in a random order of the ten types.
    std::vector<int32_t> left(kClientTypes);
    for (int t = 0; t < kClientTypes; ++t)
        left[size_t(t)] = t;
    mClientTypeOrder.clear();
    while (!left.empty()) {
        // Erasing each pick puts every type in the order exactly once: if the first pick is 3,
        // type 3 goes first and index 3 then holds type 4. The index must stay below the shrinking
        // size.
        const size_t pick = size_t(Rand(int(left.size())));
        mClientTypeOrder.push_back(left[pick]);
        left.erase(left.begin() + std::ptrdiff_t(pick));
    }
    for (const std::wstring& folder : LevelFolders(stage, mClientTypeOrder, false))
        LoadDir(folder);
    // The total counts files of every name while only pictures raise the count, so the two need
    // not meet. This value makes ProgressWidth return the full width regardless.
    progressCount = kLevelLoaded;
    finishTime = KMiscTools::getMilliseconds();
}

// ---------------------------------------------------------------------------
// Release

void TResources::ReleaseGroup(int group) {
    // The keys are cleared whatever the group, even for an unknown number. If they stayed,
    // LoadFile would take a dropped picture for a loaded one and skip it on the next load.
    mLoadedKeys.clear();
    if (group == kReleaseEverything) {
        mKeptImages.clear();
        return;
    }
    if (group < 0 || group >= int(kGroupWords.size()))
        return;
    const std::vector<std::wstring>& words = kGroupWords[size_t(group)];
    const auto dropped = [&words](const ImageRef& image) {
        if (!image)
            return true;
        const std::wstring& path = image->GetPath();
        return std::any_of(words.begin(), words.end(),
                           [&path](const std::wstring& word) { return path.find(word) != std::wstring::npos; });
    };
    mKeptImages.erase(std::remove_if(mKeptImages.begin(), mKeptImages.end(), dropped), mKeptImages.end());
}

int TResources::ProgressWidth(int fullWidth) const {
    // Each atomic is read once, so the test and the division use the same values while the loading
    // thread goes on writing. A count of 30 against a total of 120 at full width 400 gives 100,
    // and a count above the total is capped at the full width.
    const int32_t count = progressCount, total = progressTotal;
    if (count == kLevelLoaded || total <= 0)
        return fullWidth;
    const double fraction = std::min(1.0, double(count) / double(total));
    return std::max(0, int(fraction * fullWidth));
}

} // namespace Quill
