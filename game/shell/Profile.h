#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <vector>

namespace Quill {
class XMLElement;
class XMLParser;
} // namespace Quill

namespace GamePlay {

// Everything the game remembers about its players. The store holds one
// document at a time in four typed maps: either the current player's values
// or the users list (player name -> file number, plus the last player
// chosen). Each document lives in the user folder as "<name>.xml" beside a
// "<name>.xml.crc" companion holding the CRC-32 of its bytes; a document
// whose companion does not match, or that does not parse as a profile,
// counts as corrupt and its values are not used.
//
// Only file numbers 1 to 9999 become paths, so a users list edited by hand
// can point nowhere outside the folder. A corrupt document is moved aside
// to ".bak" before anything replaces it, so a player's data is never
// overwritten by the recovery. Main thread only.
class Profile {
public:
    // Thrown and caught by the constructor when the users list fails to load.
    class usersCorrupted : public std::exception {};

    using Entry = std::pair<const std::wstring, int32_t>;

    // The store of the user folder, built on the first call. A store built
    // without a user folder reads and writes nothing.
    static Profile* Get();
    // Drops the store, so that the next Get builds a fresh one as a new start
    // of the program would (the game tests start the game several times in
    // one process).
    static void Reset();

    // A store over the given folder (ending with a separator): finishes or
    // removes what saves killed part way left, counts the folder's files and
    // loads the users list, setting it aside when it fails its check.
    explicit Profile(std::wstring folder);
    virtual ~Profile() = default;
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // Writes the four maps as a document and its companion, replacing both
    // together. False when the write failed.
    virtual bool Save(const std::wstring& path);
    // Empties the maps and reads the document; when its companion does not
    // match or it is not a readable profile (empty, without text, cut short,
    // broken), sets mUserCorrupted, moves the pair aside and leaves the maps
    // empty. False only when there is no document (no file, or something
    // other than a regular file). Integers of keys with a range
    // (ProfileKeys::IntegerRange) are held to it, with a warning; an integer
    // that is no number is said, and a string with a control character is
    // left out with a warning.
    virtual bool Load(const std::wstring& path);
    // Adds the values of the reader's remaining elements; of two equal keys
    // in one map the first stays.
    virtual void ParseXml(Quill::XMLParser& reader);
    virtual bool HasKey(const Quill::XMLElement& element, const std::wstring& name);
    // Loads a listed player by name (false for a player without a listed
    // file), or the users list for "Users". A player load then runs the
    // application's settings save, which records the player as the last one.
    virtual bool LoadUser(std::wstring name);
    // Saves the loaded values as the current player's document, or as the
    // users list when the current name is "Users".
    virtual bool SaveUser();
    // Makes the name current with no values, listing the player first when
    // needed; "Users" leaves an empty users list.
    virtual bool SelectUser(std::wstring name);
    // Removes the player's document and companion; the users-list entry is
    // the caller's to remove. True when the document was removed.
    virtual bool DeleteUser(std::wstring name);
    virtual std::wstring GetUserName() const { return mUserName; }
    virtual bool SetUserName(std::wstring name);
    // Empties all values, the temporary store included, and saves.
    virtual bool Clear();
    // The path of a document: the folder + name + ".xml" ("Users" or a file
    // number; an empty name stands for the current one). Empty, with a log
    // line, for any other name or without a folder.
    virtual std::wstring GetUsersFileName(std::wstring name);

    virtual void SetInt(const std::wstring& key, int32_t value) { mIntValues[key] = value; }
    virtual int32_t GetInt(const std::wstring& key, int32_t defaultValue) const;
    virtual void SetBool(const std::wstring& key, bool value) { mBoolValues[key] = value; }
    virtual bool GetBool(const std::wstring& key, bool defaultValue) const;
    virtual void SetFloat(const std::wstring& key, double value) { mFloatValues[key] = value; }
    virtual double GetFloat(const std::wstring& key, double defaultValue) const;
    virtual void SetString(const std::wstring& key, const std::wstring& value) { mStringValues[key] = value; }
    virtual std::wstring GetString(const std::wstring& key, const std::wstring& defaultValue) const;
    virtual void RemoveString(const std::wstring& key) { mStringValues.erase(key); }
    virtual void RemoveInt(const std::wstring& key) { mIntValues.erase(key); }
    // The players of the loaded users list in key order, without the
    // last-user entry and the names reserved for the store's own use.
    virtual std::vector<std::wstring> GetUserList() const;

    // The file number for a player about to be added to the loaded users
    // list: the first of 1 to 20 that no listed player uses and that has no
    // file, else one more than the largest in use.
    std::wstring AddUser();
    // AddUser's number, its file made at once as an empty profile: the file
    // is there before any list names it, so no list names a player without
    // one however a start is cut short.
    std::wstring ReserveNewPlayerFile();

    // The running level's values, kept apart until the level is won.
    int32_t GetLevelValue(const std::wstring& key, bool) const { return GetTempValue(key, 0); }
    void SetLevelValue(const std::wstring& key, int32_t value) { SetTempValue(key, value); }
    int32_t GetTempValue(const std::wstring& key, int32_t defaultValue) const;
    void SetTempValue(const std::wstring& key, int32_t value) { mTempValues[key] = value; }
    // Seeds the temporary store from the integers: each seeded name takes
    // the value of the greatest integer key that contains it.
    void FillTempValues();
    // Stores the temporary values as the current level's integers (key +
    // "_NN", NN being "Level" - 1) and empties the temporary store.
    void MoveTempValuesToLevel();
    // The integer entry with the greatest key that contains the text; null
    // when no key does.
    const Entry* FindIntKey(const std::wstring& text) const;

    std::wstring GetSystemUserName() const;
    // The users list's last player (empty when none); leaves no document loaded.
    std::wstring GetLastUser();
    // Records the users list's last player; leaves no document loaded.
    void SetLastUser(std::wstring name);
    // The player to greet for the settings' last player: that one when
    // listed, else the users list's own record of its last player when that
    // one is listed (the settings are written after the list, so a start cut
    // short between them leaves the list's record newer), else the name as
    // given, which the caller makes. Leaves no document loaded.
    std::wstring GreetedPlayer(const std::wstring& settingsName);
    // Loads the users list and keeps its entries; the first call of a run
    // also checks every listed player's document, taking a player whose
    // document is gone off the list.
    void LoadUsersList();
    // The listed file name of a player; "No in list" when there is none.
    std::wstring GetFileName(const std::wstring& name) const;
    bool UserExists(const std::wstring& name);
    // Replaces a player's document that fails its check by an empty one,
    // the failed pair moved aside; the loaded document stays as it is.
    void CheckUserFile(const std::wstring& name, const std::wstring& fileName);
    // As Load, but true only when the values were read after a matching
    // companion; sets no flag.
    bool LoadChecked(const std::wstring& path);
    // The users list on file, as (player name, file number) in key order,
    // read without touching the loaded values.
    std::vector<std::pair<std::wstring, std::wstring>> PeekUserList();
    // The integers of the player document with that file number, read
    // without touching the loaded values and without writing anything: a
    // document that fails its check is neither used nor moved aside. False
    // when it cannot be read or fails its check.
    bool PeekIntegers(const std::wstring& fileName, std::map<std::wstring, int32_t>* values);
    // Moves the current player to a new name in the users list and the
    // settings' last player.
    void RenameUser(std::wstring oldName, std::wstring newName);

    // The names the store gives a meaning of its own: never a player's.
    static bool IsReservedName(const std::wstring& name);
    // A file number that may become a path: "1" to "9999", no sign, no
    // leading zero.
    static bool IsValidFileName(const std::wstring& fileName);

    // Set when a player's document failed its check; cleared by the main
    // menu once it has told the player.
    bool mUserCorrupted = false;
    // Set when the users list failed to load at start while the folder held
    // other files; cleared by the main menu.
    bool mUsersCorrupted = false;

private:
    enum class ReadResult { Unreadable, Corrupt, Read };
    ReadResult ReadDocument(const std::wstring& path);
    bool CompanionMatches(const std::wstring& path, const std::string& crcText);
    // Parses a checked document into the maps, the loaded values kept.
    bool PeekDocument(const std::wstring& path, std::map<std::wstring, int32_t>* ints,
                      std::map<std::wstring, std::wstring>* strings);
    bool ParseDocument(Quill::XMLParser& reader);
    void AddValue(const Quill::XMLElement& element);
    void AddString(const std::wstring& id, const std::wstring& value);
    void SetAside(const std::wstring& path, const char* failure);
    void ClearValues();
    void CountFolderFiles();
    void FinishInterruptedSaves();
    void UnlistPlayersWithoutFile();
    void RecoverUsersList();
    void RestoreUsersList(const std::wstring& path);
    void RunSettingsSave();
    bool SaveUsersList();
    bool SavePlayer();

    std::wstring mFolder;
    std::map<std::wstring, int32_t> mTempValues;
    std::wstring mUserName;
    std::map<std::wstring, int32_t> mIntValues;
    std::map<std::wstring, bool> mBoolValues;
    std::map<std::wstring, std::wstring> mStringValues;
    std::map<std::wstring, double> mFloatValues;
    std::map<std::wstring, std::wstring> mUserName_filenames;
    bool mUsersVerified = false;
    int32_t mFileCount = 0;
};

} // namespace GamePlay
