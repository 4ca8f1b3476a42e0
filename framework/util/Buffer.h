#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Quill {

// A growable byte buffer with its own read and write positions, counted in
// bits (every operation moves them by whole bytes). Whole files are read and
// written through it.
class Buffer {
public:
    Buffer() = default;
    virtual ~Buffer() = default;

    void Clear();
    // Replaces the bytes; the positions stay where they are.
    void SetData(const void* bytes, size_t count);
    const uint8_t* GetDataPtr() const { return m_bytes.empty() ? nullptr : m_bytes.data(); }
    size_t GetDataLen() const { return (size_t(m_bitLength) + 7) / 8; }
    bool AtEnd() const { return m_readPos >= m_bitLength; }

    void WriteByte(uint8_t byte);
    void WriteBytes(const void* bytes, size_t count);
    void WriteBoolean(bool flag);
    void WriteLong(int32_t value);
    // A 16-bit count of characters, least significant byte first, then each
    // character as UTF-8.
    void WriteUTF8String(const std::wstring& text);

    // Reads past the end give 0 and do not move.
    uint8_t ReadByte();
    bool ReadBoolean();
    int32_t ReadLong();
    void ReadBytes(void* bytes, size_t count);
    std::wstring ReadUTF8String();

    uint32_t GetCRC32(uint32_t initial) const;

private:
    std::vector<uint8_t> m_bytes;
    uint32_t m_bitLength = 0;
    uint32_t m_readPos = 0;
    uint32_t m_writePos = 0;
};

// Creates the folders of the path, then writes the bytes to a temporary file
// beside it, flushes it and renames it over the old file (owner-only
// access). False, with the old file untouched, when any step fails. No link
// at either name is ever followed.
bool WriteBufferToFile(const std::wstring& path, const Buffer& buffer);
// Saves a file and its companion (a checksum of the file) so that a crash at
// any point leaves either a pair that belongs together or the new file beside
// the new companion's finished temporary file: both temporary files are
// written and flushed, then the file is renamed over the old one, then the
// companion. A reader that finds the companion not matching checks the
// companion's temporary file (GetTempFilePath) and, when that one matches,
// completes the write with CommitTempFile. False when a step fails; the old
// pair is untouched unless the last rename was the one that failed.
bool WriteBufferPairToFiles(const std::wstring& path, const Buffer& buffer, const std::wstring& companionPath,
                            const Buffer& companion);
// The temporary file a whole-file write fills beside path before renaming it.
std::wstring GetTempFilePath(const std::wstring& path);
// Renames path's temporary file over path; false when there is none.
bool CommitTempFile(const std::wstring& path);
// Renames a file (over any file of the new name) or removes one; false when
// that fails.
bool RenameFile(const std::wstring& from, const std::wstring& to);
bool RemoveFile(const std::wstring& path);
// Loads the whole file through the engine's resource layer; false leaves the
// buffer unchanged.
bool ReadBufferFromFile(const std::wstring& path, Buffer& buffer);

// Decodes one UTF-8 character of up to five bytes; returns the bytes used, 0
// for an invalid, overlong, truncated or surrogate sequence and for U+FFFE
// and U+FFFF.
size_t DecodeUTF8Char(const uint8_t* bytes, size_t available, wchar_t& out);

} // namespace Quill
