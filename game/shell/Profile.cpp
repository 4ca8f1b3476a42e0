#include "game/shell/Profile.h"

#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/util/Buffer.h"
#include "framework/util/PathUtil.h"
#include "framework/util/StringUtil.h"
#include "framework/xml/XMLParser.h"
#include "framework/xml/XMLWriter.h"
#include "game/shell/PlayerName.h"
#include "game/shell/ProfileKeys.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <memory>
#include <mutex>

namespace GamePlay {

namespace {

using Quill::NarrowToWide;
using Quill::WideToNarrow;

const std::wstring kUsers = L"Users";
// What the current name becomes when a listed player's file is missing.
const std::wstring kFileNoExist = L"File no exist";
// GetFileName's answer for a name without a listed file.
const std::wstring kNoInList = L"No in list";

std::wstring UserFolder() {
    try {
        return Quill::GetAppDataFolder();
    } catch (const std::exception&) {
        return {}; // already logged by the folder lookup
    }
}

// Whether the reading below takes the whole text: blanks, an optional sign
// and one digit at least, nothing after them.
bool IsWholeInteger(const std::wstring& text) {
    size_t at = 0;
    while (at < text.size() && std::iswspace(text[at]))
        ++at;
    if (at < text.size() && (text[at] == L'+' || text[at] == L'-'))
        ++at;
    const size_t digits = at;
    while (at < text.size() && text[at] >= L'0' && text[at] <= L'9')
        ++at;
    return at > digits && at == text.size();
}

// Leading blanks, an optional sign and the digits, held to the 32-bit range.
int32_t ReadInteger(const std::wstring& text) {
    const long long value = std::wcstoll(text.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// A finite decimal number and nothing after it.
bool ReadFloat(const std::wstring& text, double* value) {
    if (text.empty() || std::iswspace(text[0]))
        return false;
    wchar_t* end = nullptr;
    *value = std::wcstod(text.c_str(), &end);
    return end == text.c_str() + text.size() && std::isfinite(*value);
}

// What the store writes (1 and 0), and the words a hand may have used.
bool ReadBool(const std::wstring& text, bool* value) {
    for (const wchar_t* yes : {L"1", L"true", L"TRUE", L"yes", L"YES"})
        if (text == yes)
            return *value = true, true;
    for (const wchar_t* no : {L"0", L"false", L"FALSE", L"no", L"NO"})
        if (text == no)
            return *value = false, true;
    return false;
}

// A value its type cannot read is left out, so its key reads as the
// default its reader asks for; said once, so that a changed game can be
// explained.
void WarnUnreadable(const wchar_t* type, const std::wstring& key, const std::wstring& text) {
    KMiscTools::log("GamePlay::Profile: WARNING : \"%s\" holds \"%s\", which is not %s; its default is used",
                    WideToNarrow(key).c_str(), WideToNarrow(text).c_str(), WideToNarrow(type).c_str());
}

// An integer outside its key's range is held to the range, so that a value
// edited by hand reaches no reader that expects the range; the next save
// stores the held value.
int32_t HoldToRange(const std::wstring& key, int32_t value, const std::wstring& text) {
    int32_t low = 0, high = 0;
    if (!ProfileKeys::IntegerRange(key, &low, &high) || (value >= low && value <= high))
        return value;
    const int32_t held = std::clamp(value, low, high);
    KMiscTools::log("GamePlay::Profile: WARNING : \"%s\" holds %s, outside %d to %d; read as %d",
                    WideToNarrow(key).c_str(), WideToNarrow(text).c_str(), low, high, held);
    return held;
}

template <class Map, class Convert>
void WriteValues(Quill::XMLWriter& writer, const wchar_t* element, const Map& values, Convert convert) {
    for (const auto& [key, value] : values) {
        writer.StartElement(element);
        writer.WriteAttribute(L"id", key);
        writer.WriteAttribute(L"value", convert(value));
        writer.StopElement();
    }
}

// A profile document: integers, floats, strings, then bools, each in key
// order, beside a companion holding the document's CRC-32 as "%u" text.
bool WriteDocument(const std::wstring& path, const std::map<std::wstring, int32_t>& ints,
                   const std::map<std::wstring, double>& floats, const std::map<std::wstring, std::wstring>& strings,
                   const std::map<std::wstring, bool>& bools) {
    if (path.empty())
        return false;
    Quill::XMLWriter document;
    document.StartElement(L"Profile");
    WriteValues(document, L"Integer", ints, [](int32_t v) { return int(v); });
    WriteValues(document, L"Float", floats, [](double v) { return static_cast<float>(v); });
    WriteValues(document, L"String", strings, [](const std::wstring& v) { return v; });
    WriteValues(document, L"Bool", bools, [](bool v) { return v ? 1 : 0; });
    document.StopElement();
    const Quill::Buffer& bytes = document.CloseInMemory();
    Quill::XMLWriter companion;
    companion.WriteText(Quill::FormatString("%u", document.GetCRC()));
    if (Quill::WriteBufferPairToFiles(path, bytes, path + L".crc", companion.CloseInMemory()))
        return true;
    KMiscTools::log("GamePlay::Profile::Save: WARNING : could not write \"%s\"; the saved copy stays as it was",
                    WideToNarrow(path).c_str());
    if (Quill::QuillAppBase* app = Quill::GetApp())
        app->ReportUnwritableUserFolder("a player's file could not be written");
    return false;
}

// The text of a companion file as the reader gives it; empty when it cannot
// be read (a real checksum text is never empty).
std::string CompanionText(const std::wstring& path) {
    Quill::XMLParser reader;
    if (!reader.OpenFile(path) || reader.HasFailed())
        return {};
    return reader.GetRawText();
}

// Why a document was set aside, as its warning says it.
const char* const kFailedChecksum = "failed its checksum";
const char* const kNotAProfile = "is not a readable profile";

// A regular file; a link or anything else is not looked into.
bool IsRegularFile(const std::wstring& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(WideToNarrow(path), error));
}

// The document a temporary file of a save belongs to ("3.xml" for
// "3.xml.crc.tmp"); empty for any other file.
std::string TemporaryFileDocument(const std::string& name) {
    for (const char* suffix : {".xml.crc.tmp", ".xml.tmp"}) {
        const size_t length = std::strlen(suffix);
        if (name.size() <= length || name.compare(name.size() - length, length, suffix) != 0)
            continue;
        const std::string document = name.substr(0, name.size() - length);
        if (document == "Users" || Profile::IsValidFileName(NarrowToWide(document)))
            return document + ".xml";
    }
    return {};
}

bool CollectTemporaryFile(const char* name, bool isFolder, void* user) {
    if (!isFolder && !TemporaryFileDocument(name).empty())
        static_cast<std::vector<std::string>*>(user)->push_back(name);
    return true;
}

// Files that tell of players: neither the log, nor the settings, nor a
// temporary file, none of which holds a player's progress.
bool CountFolderFile(const char* name, bool isFolder, void* user) {
    const std::string file(name);
    const bool temporary = file.size() > 4 && file.compare(file.size() - 4, 4, ".tmp") == 0;
    if (!isFolder && file != "log.txt" && file != "settings_reg.xml" && !temporary)
        ++*static_cast<int32_t*>(user);
    return true;
}

} // namespace

namespace {

std::unique_ptr<Profile>& Instance() {
    static std::unique_ptr<Profile> instance;
    return instance;
}

// The loading thread's settings loaders may be the first to ask.
std::mutex& InstanceLock() {
    static std::mutex lock;
    return lock;
}

} // namespace

Profile* Profile::Get() {
    const std::lock_guard<std::mutex> guard(InstanceLock());
    std::unique_ptr<Profile>& instance = Instance();
    if (!instance)
        instance = std::make_unique<Profile>(UserFolder());
    return instance.get();
}

void Profile::Reset() {
    const std::lock_guard<std::mutex> guard(InstanceLock());
    Instance().reset();
}

Profile::Profile(std::wstring folder) : mFolder(std::move(folder)) {
    if (mFolder.empty()) {
        KMiscTools::log("GamePlay::Profile: WARNING : no user folder; players are neither read nor saved");
        return;
    }
    FinishInterruptedSaves();
    CountFolderFiles();
    try {
        if (!LoadChecked(GetUsersFileName(kUsers)))
            throw usersCorrupted();
    } catch (const usersCorrupted&) {
        RecoverUsersList();
    }
}

void Profile::CountFolderFiles() {
    KMiscTools::enumerateFolder(WideToNarrow(mFolder).c_str(), &CountFolderFile, &mFileCount);
}

// A save killed part way leaves its temporary files. A companion's finished
// one completes the save it belongs to; any other is removed, so that none
// lingers or counts as a file of the folder.
void Profile::FinishInterruptedSaves() {
    std::vector<std::string> temporaries;
    KMiscTools::enumerateFolder(WideToNarrow(mFolder).c_str(), &CollectTemporaryFile, &temporaries);
    for (const std::string& name : temporaries) {
        const std::wstring document = mFolder + NarrowToWide(TemporaryFileDocument(name));
        Quill::XMLParser reader;
        if (name.find(".crc.tmp") != std::string::npos && reader.OpenFile(document) && !reader.HasFailed())
            CompanionMatches(document, reader.GetCRCString());
    }
    for (const std::string& name : temporaries)
        if (Quill::RemoveFile(mFolder + NarrowToWide(name)))
            KMiscTools::log("GamePlay::Profile: removed \"%s\", left by a save that did not finish", name.c_str());
}

// A listed player whose file is gone (a save or a deletion killed between
// the player's file and the list) would be greeted and then be found
// missing; the loaded list is saved without it.
void Profile::UnlistPlayersWithoutFile() {
    std::vector<std::wstring> gone;
    for (const auto& [name, fileName] : mStringValues)
        if (!IsReservedName(name) && IsValidFileName(fileName) && !Quill::FileExists(GetUsersFileName(fileName)))
            gone.push_back(name);
    for (const std::wstring& name : gone) {
        KMiscTools::log("GamePlay::Profile: WARNING : the listed player's file \"%s.xml\" is missing; the player "
                        "(%zu characters) is taken off the list",
                        WideToNarrow(mStringValues[name]).c_str(), name.size());
        RemoveString(name);
    }
    if (!gone.empty())
        Save(GetUsersFileName(kUsers));
}

// A users list that is missing or failed its check (and was moved aside)
// leaves the game without players. The players' own files stay where they
// are: a new player never takes a file number that exists.
void Profile::RecoverUsersList() {
    ClearValues();
    mUsersCorrupted = mFileCount != 0;
    if (mUsersCorrupted)
        KMiscTools::log("GamePlay::Profile: WARNING : the users list could not be read; the game starts without "
                        "players and the players' files stay in the folder");
}

// ---------------------------------------------------------------------------
// Documents

bool Profile::Save(const std::wstring& path) {
    return WriteDocument(path, mIntValues, mFloatValues, mStringValues, mBoolValues);
}

bool Profile::Load(const std::wstring& path) {
    ClearValues();
    const ReadResult result = ReadDocument(path);
    if (result == ReadResult::Corrupt) {
        mUserCorrupted = true;
        if (path == GetUsersFileName(kUsers))
            RestoreUsersList(path);
    }
    return result != ReadResult::Unreadable;
}

// The users list damaged while the game runs was read before: the players
// it listed then are listed again, so that the next save of the list (or of
// the last player) never writes it without them and leaves their files
// unlisted. The damaged copy stays aside, and is told like any other.
void Profile::RestoreUsersList(const std::wstring& path) {
    if (mUserName_filenames.empty())
        return;
    mStringValues = mUserName_filenames;
    if (Save(path))
        KMiscTools::log("GamePlay::Profile: the users list was written again with the %zu entries last read from it",
                        mStringValues.size());
}

bool Profile::LoadChecked(const std::wstring& path) {
    ClearValues();
    return ReadDocument(path) == ReadResult::Read;
}

Profile::ReadResult Profile::ReadDocument(const std::wstring& path) {
    if (path.empty())
        return ReadResult::Unreadable;
    Quill::XMLParser reader;
    if (!reader.OpenFile(path) || reader.HasFailed()) {
        // The reader opens no file without text (empty, a bare byte-order
        // mark, a NUL first), but such a document has lost its values just as
        // a broken one has, whatever its companion says. Only a missing file,
        // or something other than a regular file, is no document.
        if (!IsRegularFile(path))
            return ReadResult::Unreadable;
        SetAside(path, kNotAProfile);
        return ReadResult::Corrupt;
    }
    if (!CompanionMatches(path, reader.GetCRCString())) {
        SetAside(path, kFailedChecksum);
        return ReadResult::Corrupt;
    }
    if (!ParseDocument(reader)) {
        ClearValues();
        SetAside(path, kNotAProfile);
        return ReadResult::Corrupt;
    }
    return ReadResult::Read;
}

bool Profile::CompanionMatches(const std::wstring& path, const std::string& crcText) {
    const std::wstring companion = path + L".crc";
    if (CompanionText(companion) == crcText)
        return true;
    // A save cut short between its two renames left the new companion in
    // its temporary file; when that one matches, the save is finished now.
    if (CompanionText(Quill::GetTempFilePath(companion)) != crcText || !Quill::CommitTempFile(companion))
        return false;
    KMiscTools::log("GamePlay::Profile: completed the interrupted save of \"%s\"", WideToNarrow(path).c_str());
    return true;
}

// A document that failed its check keeps its bytes under ".bak" (its
// companion under ".crc.bak"), so whatever replaces it loses nothing.
void Profile::SetAside(const std::wstring& path, const char* failure) {
    const std::string document = WideToNarrow(path);
    const bool moved = Quill::RenameFile(path, path + L".bak");
    Quill::RenameFile(path + L".crc", path + L".crc.bak");
    if (moved)
        KMiscTools::log("GamePlay::Profile: WARNING : \"%s\" %s; its values are not used and the file was moved to "
                        "\"%s.bak\"",
                        document.c_str(), failure, document.c_str());
    else
        KMiscTools::log("GamePlay::Profile: WARNING : \"%s\" %s; its values are not used", document.c_str(), failure);
}

void Profile::ParseXml(Quill::XMLParser& reader) {
    Quill::XMLElement element;
    while (reader.NextElement(&element))
        if (element.type == Quill::XMLElement::TYPE_START && element.value != L"Profile")
            AddValue(element);
}

// The document the store writes: one "Profile" element, closed, around the
// values. Anything else (an empty file, text, a cut or broken document) is
// not a profile, even when its companion matches.
bool Profile::ParseDocument(Quill::XMLParser& reader) {
    Quill::XMLElement element;
    int depth = 0;
    while (reader.NextElement(&element)) {
        if (element.type == Quill::XMLElement::TYPE_START) {
            if (depth++ == 0 && element.value != L"Profile")
                return false;
            if (depth > 1)
                AddValue(element);
        } else if (element.type == Quill::XMLElement::TYPE_END && --depth == 0) {
            return true;
        }
    }
    return false;
}

void Profile::AddValue(const Quill::XMLElement& element) {
    if (!HasKey(element, L"id") || !HasKey(element, L"value"))
        return;
    const std::wstring& id = element.attributes.at(L"id");
    const std::wstring& value = element.attributes.at(L"value");
    // emplace keeps the first of two equal keys.
    if (element.value == L"Integer" && !mIntValues.count(id)) {
        if (IsWholeInteger(value))
            mIntValues.emplace(id, HoldToRange(id, ReadInteger(value), value));
        else
            WarnUnreadable(L"a number", id, value);
    } else if (element.value == L"Float" && !mFloatValues.count(id)) {
        double number = 0;
        if (ReadFloat(value, &number))
            mFloatValues.emplace(id, number);
        else
            WarnUnreadable(L"a number", id, value);
    } else if (element.value == L"String") {
        AddString(id, value);
    } else if (element.value == L"Bool" && !mBoolValues.count(id)) {
        bool flag = false;
        if (ReadBool(value, &flag))
            mBoolValues.emplace(id, flag);
        else
            WarnUnreadable(L"true or false", id, value);
    }
}

// The strings are player names and what the users list maps them to. One
// with a control character was not written by the game; kept, it would go
// back into the file raw at the next save, where a strict reader fails.
void Profile::AddString(const std::wstring& id, const std::wstring& value) {
    const auto control = [](const std::wstring& text) {
        return std::any_of(text.begin(), text.end(), Quill::IsControlCharacter);
    };
    if (control(id) || control(value)) {
        KMiscTools::log("GamePlay::Profile: WARNING : a string value (%zu characters under a name of %zu) holds a "
                        "control character; it is not read",
                        value.size(), id.size());
        return;
    }
    mStringValues.emplace(id, value);
}

bool Profile::PeekDocument(const std::wstring& path, std::map<std::wstring, int32_t>* ints,
                           std::map<std::wstring, std::wstring>* strings) {
    if (path.empty())
        return false;
    Quill::XMLParser reader;
    if (!reader.OpenFile(path) || reader.HasFailed() || CompanionText(path + L".crc") != reader.GetCRCString())
        return false;
    // The parser fills the store's own maps: the loaded values step aside
    // for the read and come back unchanged.
    std::map<std::wstring, int32_t> keptInts;
    std::map<std::wstring, bool> keptBools;
    std::map<std::wstring, std::wstring> keptStrings;
    std::map<std::wstring, double> keptFloats;
    keptInts.swap(mIntValues);
    keptBools.swap(mBoolValues);
    keptStrings.swap(mStringValues);
    keptFloats.swap(mFloatValues);
    const bool parsed = ParseDocument(reader);
    if (parsed && ints)
        ints->swap(mIntValues);
    if (parsed && strings)
        strings->swap(mStringValues);
    mIntValues.swap(keptInts);
    mBoolValues.swap(keptBools);
    mStringValues.swap(keptStrings);
    mFloatValues.swap(keptFloats);
    return parsed;
}

std::vector<std::pair<std::wstring, std::wstring>> Profile::PeekUserList() {
    std::map<std::wstring, std::wstring> listed;
    std::vector<std::pair<std::wstring, std::wstring>> players;
    if (mFolder.empty() || !PeekDocument(GetUsersFileName(kUsers), nullptr, &listed))
        return players;
    for (const auto& [name, fileName] : listed)
        if (!IsReservedName(name))
            players.emplace_back(name, fileName);
    return players;
}

bool Profile::PeekIntegers(const std::wstring& fileName, std::map<std::wstring, int32_t>* values) {
    if (mFolder.empty() || !IsValidFileName(fileName))
        return false;
    return PeekDocument(GetUsersFileName(fileName), values, nullptr);
}

bool Profile::HasKey(const Quill::XMLElement& element, const std::wstring& name) {
    return Quill::XMLHasAttribute(&element, name);
}

void Profile::ClearValues() {
    mIntValues.clear();
    mBoolValues.clear();
    mStringValues.clear();
    mFloatValues.clear();
}

// ---------------------------------------------------------------------------
// Names and paths

bool Profile::IsReservedName(const std::wstring& name) {
    return name == kUsers || name == ProfileKeys::kLastUser || name == kFileNoExist || name == kNoInList;
}

bool Profile::IsValidFileName(const std::wstring& fileName) {
    if (fileName.empty() || fileName.size() > 4 || fileName[0] == L'0')
        return false;
    return std::all_of(fileName.begin(), fileName.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

std::wstring Profile::GetUsersFileName(std::wstring name) {
    if (name.empty())
        name = mUserName;
    if (mFolder.empty()) {
        KMiscTools::log("GamePlay::Profile: WARNING : no user folder for \"%s\"", WideToNarrow(name).c_str());
        return {};
    }
    if (name != kUsers && !IsValidFileName(name)) {
        KMiscTools::log("GamePlay::Profile: WARNING : \"%s\" is not a player file number; no file is touched",
                        WideToNarrow(name).c_str());
        return {};
    }
    return mFolder + name + L".xml";
}

bool Profile::SetUserName(std::wstring name) {
    mUserName = std::move(name);
    return true;
}

std::wstring Profile::GetFileName(const std::wstring& name) const {
    const auto it = mUserName_filenames.find(name);
    return it == mUserName_filenames.end() || it->second.empty() ? kNoInList : it->second;
}

std::wstring Profile::GetSystemUserName() const {
    const char* name = KMiscTools::getUserName();
    return NarrowToWide(name ? name : "");
}

// ---------------------------------------------------------------------------
// Players and the users list

bool Profile::LoadUser(std::wstring name) {
    const std::wstring given = name;
    if (name == kUsers) {
        LoadUsersList();
    } else {
        if (IsReservedName(name)) {
            KMiscTools::log("GamePlay::Profile::LoadUser: WARNING : \"%s\" is not a player's name",
                            WideToNarrow(name).c_str());
            return false;
        }
        if (mUserName_filenames.empty())
            LoadUsersList();
        Load(GetUsersFileName(kUsers));
        name = GetString(given, L"");
    }
    SetUserName(name);
    if (mUserName.empty()) {
        // Not listed: the caller creates the player.
        KMiscTools::log("GamePlay::Profile::LoadUser: \"%s\" has no listed file", WideToNarrow(given).c_str());
        return false;
    }
    const std::wstring path = GetUsersFileName(mUserName);
    if (path.empty() || !Quill::FileExists(path)) {
        SetUserName(kFileNoExist);
        return false;
    }
    const bool result = Load(path);
    SetUserName(given);
    RunSettingsSave();
    return result;
}

// The application's settings save stores the current player and records it
// as the last one; without an application (tests, tools) there is none.
void Profile::RunSettingsSave() {
    if (Quill::QuillAppBase* app = Quill::GetApp())
        app->WriteSettings();
}

bool Profile::SaveUser() {
    if (mUserName.empty())
        return false;
    return mUserName == kUsers ? SaveUsersList() : SavePlayer();
}

// A failed write returns at once: the values stay in memory for the next
// save instead of being replaced by the copy on disk.
bool Profile::SaveUsersList() {
    if (!Save(GetUsersFileName(kUsers)))
        return false;
    LoadUsersList();
    return true;
}

bool Profile::SavePlayer() {
    const std::wstring path = GetUsersFileName(GetFileName(mUserName));
    if (!Save(path))
        return false;
    if (mUsersVerified)
        LoadUsersList();
    Load(path);
    return true;
}

bool Profile::SelectUser(std::wstring name) {
    if (name != kUsers && IsReservedName(name)) {
        KMiscTools::log("GamePlay::Profile::SelectUser: WARNING : \"%s\" is not a player's name",
                        WideToNarrow(name).c_str());
        return false;
    }
    SetUserName(name);
    SetLastUser(mUserName);
    if (name != kUsers && !UserExists(name)) {
        const std::wstring fileName = ReserveNewPlayerFile();
        LoadUsersList();
        SetString(name, fileName);
        Save(GetUsersFileName(kUsers));
        LoadUsersList();
        mStringValues.clear();
    }
    Clear();
    return SaveUser();
}

bool Profile::DeleteUser(std::wstring name) {
    if (name.empty())
        return false;
    const std::wstring path = GetUsersFileName(GetFileName(name));
    if (path.empty())
        return false;
    const bool removed = Quill::RemoveFile(path);
    Quill::RemoveFile(path + L".crc");
    return removed;
}

bool Profile::Clear() {
    ClearValues();
    mTempValues.clear();
    return SaveUser();
}

std::vector<std::wstring> Profile::GetUserList() const {
    std::vector<std::wstring> names;
    for (const auto& [key, value] : mStringValues)
        if (!IsReservedName(key))
            names.push_back(key);
    return names;
}

std::wstring Profile::AddUser() {
    std::vector<std::wstring> candidates;
    for (int i = 1; i <= 20; ++i)
        candidates.push_back(Quill::FormatWideString(L"%d", i));
    int largest = 0;
    for (const std::wstring& name : GetUserList()) {
        const std::wstring fileName = GetString(name, L"");
        const auto used = std::find(candidates.begin(), candidates.end(), fileName);
        if (used != candidates.end())
            candidates.erase(used);
        int number = 0;
        if (IsValidFileName(fileName) && Quill::StringToInt(fileName, &number))
            largest = std::max(largest, number);
    }
    for (const std::wstring& candidate : candidates) {
        const std::wstring path = GetUsersFileName(candidate);
        if (path.empty() || !Quill::FileExists(path))
            return candidate;
    }
    return Quill::FormatWideString(L"%d", largest + 1);
}

std::wstring Profile::ReserveNewPlayerFile() {
    const std::wstring fileName = AddUser();
    WriteDocument(GetUsersFileName(fileName), {}, {}, {}, {});
    return fileName;
}

std::wstring Profile::GreetedPlayer(const std::wstring& settingsName) {
    std::wstring greeted = settingsName;
    if (!UserExists(settingsName)) {
        const std::wstring recorded = GetLastUser();
        if (!IsReservedName(recorded) && UserExists(recorded)) {
            KMiscTools::log("GamePlay::Profile: the settings' last player is not listed; the users list's last "
                            "player (%zu characters) is greeted",
                            recorded.size());
            greeted = recorded;
        }
    }
    ClearValues();
    return greeted;
}

std::wstring Profile::GetLastUser() {
    Load(GetUsersFileName(kUsers));
    const std::wstring name = GetString(ProfileKeys::kLastUser, L"");
    ClearValues();
    return name;
}

void Profile::SetLastUser(std::wstring name) {
    const std::wstring path = GetUsersFileName(kUsers);
    Load(path);
    SetString(ProfileKeys::kLastUser, name);
    Save(path);
    ClearValues();
}

void Profile::LoadUsersList() {
    Load(GetUsersFileName(kUsers));
    if (!mUsersVerified)
        UnlistPlayersWithoutFile();
    mUserName_filenames = mStringValues;
    if (!mUsersVerified)
        for (const auto& [name, fileName] : mUserName_filenames)
            if (!IsReservedName(name))
                CheckUserFile(name, fileName);
    mUsersVerified = true;
}

bool Profile::UserExists(const std::wstring& name) {
    LoadUsersList();
    return GetFileName(name) != kNoInList;
}

void Profile::CheckUserFile(const std::wstring& name, const std::wstring& fileName) {
    const std::wstring path = GetUsersFileName(fileName);
    if (path.empty())
        return;
    Quill::XMLParser reader;
    if (!reader.OpenFile(path) || reader.HasFailed())
        return; // nothing there to check
    if (CompanionMatches(path, reader.GetCRCString()))
        return;
    SetAside(path, kFailedChecksum);
    mUserCorrupted = true;
    if (WriteDocument(path, {}, {}, {}, {}))
        KMiscTools::log("GamePlay::Profile: player \"%s\" starts again with an empty profile",
                        WideToNarrow(name).c_str());
}

void Profile::RenameUser(std::wstring oldName, std::wstring newName) {
    if (IsReservedName(newName)) {
        KMiscTools::log("GamePlay::Profile::RenameUser: WARNING : \"%s\" is not a player's name",
                        WideToNarrow(newName).c_str());
        return;
    }
    SetUserName(newName);
    const auto listed = mUserName_filenames.find(oldName);
    if (listed != mUserName_filenames.end()) {
        const std::wstring fileName = listed->second;
        mUserName_filenames.erase(listed);
        mUserName_filenames[newName] = fileName;
    }
    if (Quill::QuillAppBase* app = Quill::GetApp())
        app->RegistryWriteString(L"Last_User", newName, false);
    SaveUser();
    LoadUser(kUsers);
    if (mStringValues.count(oldName)) {
        const std::wstring fileName = mStringValues[oldName];
        RemoveString(oldName);
        SetString(newName, fileName);
    }
    SaveUser();
    LoadUser(newName);
}

// ---------------------------------------------------------------------------
// Values

int32_t Profile::GetInt(const std::wstring& key, int32_t defaultValue) const {
    const auto it = mIntValues.find(key);
    return it == mIntValues.end() ? defaultValue : it->second;
}

bool Profile::GetBool(const std::wstring& key, bool defaultValue) const {
    const auto it = mBoolValues.find(key);
    return it == mBoolValues.end() ? defaultValue : it->second;
}

double Profile::GetFloat(const std::wstring& key, double defaultValue) const {
    const auto it = mFloatValues.find(key);
    return it == mFloatValues.end() ? defaultValue : it->second;
}

std::wstring Profile::GetString(const std::wstring& key, const std::wstring& defaultValue) const {
    const auto it = mStringValues.find(key);
    return it == mStringValues.end() ? defaultValue : it->second;
}

int32_t Profile::GetTempValue(const std::wstring& key, int32_t defaultValue) const {
    const auto it = mTempValues.find(key);
    return it == mTempValues.end() ? defaultValue : it->second;
}

const Profile::Entry* Profile::FindIntKey(const std::wstring& text) const {
    for (auto it = mIntValues.rbegin(); it != mIntValues.rend(); ++it)
        if (it->first.find(text) != std::wstring::npos)
            return &*it;
    return nullptr;
}

void Profile::FillTempValues() {
    using namespace ProfileKeys;
    mTempValues.clear();
    std::vector<std::wstring> names = {kTime,      kMoney,         kBrand,        kServedBran,
                                       kSmilesNum, kFloorUpgLevel, kWallUpgLevel, kTablesUpgLevel};
    for (int i = 1; i <= 20; ++i)
        names.push_back(NumberedKey(kBonusTutorialPrefix, i));
    for (const std::wstring& name : names)
        if (const Entry* entry = FindIntKey(name))
            mTempValues[name] = entry->second;
}

void Profile::MoveTempValuesToLevel() {
    const int32_t level = GetInt(ProfileKeys::kLevel, ProfileKeys::kDefaultLevel);
    for (const auto& [key, value] : mTempValues)
        mIntValues[ProfileKeys::LevelKey(key, level)] = value;
    mTempValues.clear();
}

} // namespace GamePlay
