// links: game
// Player files and users lists of any bytes load, check and recover without
// crashing, and whatever the store saves from them it reads back as its own.
#include "framework/util/Crc32.h"
#include "framework/util/StringUtil.h"
#include "game/shell/Profile.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A private folder for the run, on a memory file system when there is one
// (the store flushes every save), removed when the program ends.
struct FuzzFolder {
    FuzzFolder() {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        root = base / ("quill_profile_fuzz_" + std::to_string(::getpid()));
        user = root / "user";
    }
    ~FuzzFolder() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    void Reset() const {
        std::error_code ignored;
        fs::remove_all(user, ignored);
        fs::create_directories(user);
    }
    void Write(const char* name, const std::string& bytes) const {
        std::ofstream(user / name, std::ios::binary) << bytes;
    }
    std::wstring Folder() const { return Quill::NarrowToWide(user.string() + "/"); }
    std::wstring Path(const char* name) const { return Quill::NarrowToWide((user / name).string()); }

    fs::path root, user;
};

std::string CompanionFor(const std::string& bytes) {
    return "\xEF\xBB\xBF" + std::to_string(Quill::UpdateCRC32(bytes.size(), 0, bytes.data()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzFolder folder;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // A player file with a matching companion: set aside (kept as ".bak")
    // only when it does not parse; otherwise the store's own save of its
    // values passes its own check.
    folder.Reset();
    folder.Write("1.xml", bytes);
    folder.Write("1.xml.crc", CompanionFor(bytes));
    {
        GamePlay::Profile store(folder.Folder());
        store.Load(folder.Path("1.xml"));
        const bool setAside = store.mUserCorrupted;
        if (setAside && !fs::exists(folder.user / "1.xml.bak"))
            __builtin_trap();
        if (!setAside &&
            (!store.Save(folder.Path("2.xml")) || !store.Load(folder.Path("2.xml")) || store.mUserCorrupted))
            __builtin_trap();
        store.CheckUserFile(L"Tavi", L"1");
    }

    // The same bytes with themselves as the companion: mostly corrupt.
    folder.Reset();
    folder.Write("1.xml", bytes);
    folder.Write("1.xml.crc", bytes);
    {
        GamePlay::Profile store(folder.Folder());
        store.CheckUserFile(L"Tavi", L"1");
        store.Load(folder.Path("1.xml"));
    }

    // The bytes as a users list, read at start and checked player by player.
    folder.Reset();
    folder.Write("Users.xml", bytes);
    folder.Write("Users.xml.crc", CompanionFor(bytes));
    {
        GamePlay::Profile store(folder.Folder());
        store.LoadUsersList();
        for (const std::wstring& name : store.GetUserList())
            store.CheckUserFile(name, store.GetString(name, L""));
        store.AddUser();
    }
    return 0;
}
