#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace plat {

// Content paths come from data files written for a system with "\"
// separators and no letter case. A path is resolved by turning "\" into "/",
// then, when it does not exist as written, matching each component without
// regard to case. Windows font names asked for inside fontsFolder() map to
// the installed free fonts. The result is the path to open (the input with
// separators fixed when nothing matched).
std::string resolveReadPath(const std::string& path);

// Opens a regular file for reading ("rb") through resolveReadPath; null
// for a missing file or anything else. Opening never blocks (a pipe is not
// waited on), and in the user data folder (userDataBase) a symbolic link is
// not followed. refused tells the caller that something other than a regular
// file was found at the path and left alone.
std::FILE* openForReading(const std::string& path, bool* refused = nullptr);

// True when a path read from a data file stays inside the program folder:
// it is relative and no ".." component climbs above its start.
bool isContainedDataPath(const std::string& path);

struct FileStatus {
    bool isFolder = false;
    int64_t modified = 0; // seconds
    uint64_t size = 0;
};
bool fileStatus(const std::string& path, FileStatus& out);

// Files the program writes in the user folder are never written through a
// symbolic link: a link planted where one of them belongs would make the
// program overwrite whatever it points at.

// Opens a file for writing from its start, emptied, readable by its owner
// only (0600 whatever mode it had). A symbolic link at path is removed and a
// new file made in its place (replacedLink tells the caller); anything else
// that is not a regular file (a folder, a pipe) gives null.
std::FILE* openPrivateForWriting(const std::string& path, bool* replacedLink = nullptr);

// Whole-file replacement in two steps, so a caller can replace several files
// together (write every temporary file, then commit them in its own order).
// The temporary file of path is path + ".tmp".
std::string tempPathFor(const std::string& path);
// Writes the bytes to the temporary file of path: a stale file or link of
// that name is removed, a new file is created (mode 0600, never through a
// link), filled and flushed to disk. False, with no temporary file left,
// when any step fails.
bool writeTempFile(const std::string& path, const void* data, size_t size);
// Renames the temporary file of path over path. Only a regular file is
// committed, and it ends 0600; a link at path is replaced, never followed.
// False when there is no such temporary file or the rename fails (the
// temporary file is then removed).
bool commitTempFile(const std::string& path);

// writeTempFile then commitTempFile: readers never see a torn or empty file.
bool writeFileAtomic(const std::string& path, const void* data, size_t size);

// A rename and a removal of files the program keeps, seen by the hook below.
bool renameFile(const std::string& from, const std::string& to);
bool removeFile(const std::string& path);

// Every step above that changes a file (a temporary file made or filled, a
// rename, a removal) first calls the hook, when one is set, with the step's
// name and its path: the tests that kill the program between two steps count
// them with it. None is set in the game.
using FileChangeHook = void (*)(const char* step, const std::string& path);
void setFileChangeHook(FileChangeHook hook);

} // namespace plat
