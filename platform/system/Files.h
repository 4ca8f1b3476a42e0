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
// for a missing file or a folder.
std::FILE* openForReading(const std::string& path);

// True when a path read from a data file stays inside the program folder:
// it is relative and no ".." component climbs above its start.
bool isContainedDataPath(const std::string& path);

struct FileStatus {
    bool isFolder = false;
    int64_t modified = 0; // seconds
    uint64_t size = 0;
};
bool fileStatus(const std::string& path, FileStatus& out);

// Creates or truncates a file for writing, readable by its owner only.
std::FILE* openPrivateForWriting(const std::string& path);

// Writes the bytes to a temporary file beside path (mode 0600), flushes it to
// disk and renames it over path, so readers never see a torn or empty file.
bool writeFileAtomic(const std::string& path, const void* data, size_t size);

// The two halves of writeFileAtomic, for callers that replace several files
// together and order the renames themselves.
// The temporary file beside path: path + ".tmp".
std::string tempPathFor(const std::string& path);
// Fills path's temporary file and flushes it to disk. The file is created
// fresh with mode 0600: a stale one, or a symlink in its place, is removed
// first, never followed. False (with nothing left behind) when a step fails.
bool writeTempFile(const std::string& path, const void* data, size_t size);
// Renames path's temporary file over path. A symlink at path is replaced,
// not followed. On failure the temporary file stays.
bool commitTempFile(const std::string& path);

} // namespace plat
