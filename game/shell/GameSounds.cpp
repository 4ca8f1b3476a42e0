// The game's sound data: the music list, the sound table read from the sound
// list and the customers' voice sets found in their folders. The start-up job
// fills them on the loading thread; the main thread reads them after the
// hand-off, through the sound player.
#include "game/shell/GameApp.h"

#include "engine/system/KMiscTools.h"
#include "framework/sound/SoundManager.h"
#include "framework/util/PathUtil.h"
#include "framework/util/StringUtil.h"
#include "framework/xml/XMLParser.h"
#include "game/shell/SoundEffects.h"

#include <iterator>

namespace Quill {

namespace {

constexpr char kSoundListPath[] = "data/properties/sound.xml";
constexpr int kClientTypeCount = 10;
// The Clients attributes that name the six kinds of line, in kind order.
const wchar_t* const kLineKindAttributes[VoiceSet::kKinds] = {L"hello_str",  L"leave_str",   L"menu_str",
                                                              L"status_str", L"succeed_str", L"long_succeed_str"};
// Voice file names are kept to this many characters.
constexpr size_t kMaxVoiceName = 260;

const MusicEntry kMusic[] = {
    {L"data/music/track_1.mp3", 0},    {L"data/music/track_2.mp3", 1}, {L"data/music/track_3.mp3", 2},
    {L"data/music/track_4.mp3", 3},    {L"data/music/track_5.mp3", 4}, {L"data/music/track_6.mp3", 5},
    {L"data/music/track_7.mp3", 6},    {L"data/music/track_8.mp3", 7}, {L"data/music/mainmenu.mp3", 9},
    {L"data/music/world_map.mp3", 10}, {L"data/music/comics.mp3", 11},
};

// A sound or a voice folder named by the sound list is a file of the game:
// one leading out of the program folder counts as none.
std::wstring ContainedPath(const std::wstring& path) {
    if (path.empty() || IsContainedDataPath(path))
        return path;
    KMiscTools::log("Quill::GameApp::LoadSoundXml: WARNING : Refusing a path outside the program folder: %s",
                    WideToNarrow(path).c_str());
    return {};
}

} // namespace

void GameApp::MusicInit() {
    mMusicList.insert(mMusicList.end(), std::begin(kMusic), std::end(kMusic));
}

void GameApp::SoundsInit() {
    SoundRecord::ResetCounter();
    LoadSoundXml();
    int fileCount = 0;
    LoadVoiceSets(fileCount);
}

// ---------------------------------------------------------------------------
// The sound list

void GameApp::LoadSoundXml() {
    XMLParser reader;
    if (!reader.OpenFile(std::string(kSoundListPath)) || reader.HasFailed()) {
        reader.ReportDamage("Quill::GameApp::LoadSoundXml", NarrowToWide(kSoundListPath));
        return;
    }
    XMLElement element;
    while (reader.NextElement(&element)) {
        if (element.type != XMLElement::TYPE_START)
            continue;
        if (element.section == L"Volumes/Sounds/Sfx") {
            const std::string name = WideToNarrow(element.value);
            for (const SoundEffect& effect : kSoundEffects) {
                if (name != effect.name)
                    continue;
                SoundRecord& record = mEffectRecords[size_t(effect.id)];
                record.file = ContainedPath(XMLGetAttribute(element, L"file"));
                StringToDouble(XMLGetAttribute(element, L"vol"), &record.vol);
                StringToDouble(XMLGetAttribute(element, L"m"), &record.m);
                int t = 0;
                StringToInt(XMLGetAttribute(element, L"t"), &t);
                record.t = t;
                *effect.variable = record.id;
                mSoundTable.push_back(record);
                break;
            }
        } else if (element.section == L"Volumes/Sounds" && element.value == L"ClientTypes") {
            for (int i = 1; i <= kClientTypeCount; ++i)
                mClientTypes.push_back(
                    WideToNarrow(ContainedPath(XMLGetAttribute(element, L"Type_" + std::to_wstring(i)))));
        } else if (element.section == L"Volumes/Sounds" && element.value == L"Clients") {
            for (const wchar_t* kind : kLineKindAttributes)
                mLineKinds.push_back(WideToNarrow(XMLGetAttribute(element, kind)));
            StringToDouble(XMLGetAttribute(element, L"volume"), &mClientsVolume);
        }
    }
    reader.ReportDamage("Quill::GameApp::LoadSoundXml", NarrowToWide(kSoundListPath));
}

// ---------------------------------------------------------------------------
// The customers' voice sets

void GameApp::LoadVoiceSets(int& fileCount) {
    fileCount = 0;
    for (int type = 0; type < kClientTypeCount; ++type) {
        for (std::vector<std::string>& list : mWalkLines)
            list.clear();
        mWalkKinds = mLineKinds;
        mWalkCount = 0;
        // A type the sound list did not name has no folder and no lines.
        const std::string folder = type < int(mClientTypes.size()) ? mClientTypes[size_t(type)] : std::string();
        if (!folder.empty())
            KMiscTools::enumerateFolder(folder.c_str(), &GameApp::VoiceFileFilter, this);
        fileCount += mWalkCount;

        VoiceSet set;
        set.file = NarrowToWide(folder) + L"/";
        set.vol = mClientsVolume;
        set.lines = mWalkLines;
        mVoiceSets.push_back(std::move(set));
    }
}

// A file goes to the first kind whose text occurs in its name not followed
// by "_": "hello1" is a greeting, "hello_1" is not (only the first
// occurrence is looked at).
bool GameApp::VoiceFileFilter(const char* name, bool isFolder, void* user) {
    auto* app = static_cast<GameApp*>(user);
    if (isFolder || name[0] == '.' || name[0] == '_')
        return true;
    ++app->mWalkCount;
    const std::string file(name);
    for (size_t kind = 0; kind < app->mWalkKinds.size() && kind < app->mWalkLines.size(); ++kind) {
        const std::string& text = app->mWalkKinds[kind];
        const size_t at = file.find(text);
        if (at == std::string::npos || (at + text.size() < file.size() && file[at + text.size()] == '_'))
            continue;
        const std::string stem = file.substr(0, file.size() < 4 ? 0 : file.size() - 4);
        app->mWalkLines[kind].push_back(stem.substr(0, kMaxVoiceName));
        break;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Loading a sound for a play

int GameApp::LoadSound(const std::string& path) {
    const int id = m_soundManager->GetFreeSampleId();
    if (id == -1)
        return -1;
    return m_soundManager->LoadSample(id, NarrowToWide(path), 100) ? id : -1;
}

void GameApp::LoadSoundRecord(int& slot, SoundRecord record) {
    const std::string path = WideToNarrow(record.file);
    if (path.empty())
        return;
    const int id = LoadSound(path);
    if (id != -1)
        slot = id;
}

} // namespace Quill
