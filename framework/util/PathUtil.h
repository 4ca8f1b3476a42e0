#pragma once

#include <string>

// Path helpers and the per-user folders. "\" and "/" both separate folders.
namespace Quill {

// The part before the last separator, with that separator when asked; empty
// when there is none.
std::wstring GetPathDirectory(const std::wstring& path, bool keepSeparator = false);
// The part after the last separator; without the extension when asked.
std::wstring GetPathFileName(const std::wstring& path, bool withoutExtension = false);
// The file name's text after its last "."; empty when it has none.
std::wstring GetFileExtension(const std::wstring& path);
std::string StripTrailingSlash(const std::string& path);
std::wstring StripTrailingSlash(const std::wstring& path);

// Creates every folder along the path (owner-only access); folders that
// exist and failures are ignored.
void MakeDirectories(const std::wstring& path);
// True when a path read from a data file stays inside the folder it is
// taken relative to: it is relative and no ".." climbs above its start.
bool IsContainedDataPath(const std::wstring& path);
// True when the path names a file or a folder.
bool FileExists(const std::wstring& path);

// The private per-user folder of the game, ending with "/": user files are
// named by appending a file name. Created owner-only on first use; when it
// cannot be created its name is returned all the same (nothing is found or
// saved there) and IsAppDataFolderMissing tells so. Throws
// std::runtime_error (after a log line, with a text for the player) when no
// absolute per-user folder can be found or what is there is not a private
// folder of this user, so nothing is ever written relative to the program
// folder or in anyone else's.
const std::wstring& GetAppDataFolder();
bool IsAppDataFolderMissing();
// The folder in which system font names such as "arial.ttf" resolve; ends
// with "/".
const std::wstring& GetWindowsFontsFolder();

} // namespace Quill
