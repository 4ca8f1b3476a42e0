/*
 * Holds the growable byte store behind the game's file work, along with the file operations that
 * save and load it. Writers put bytes at the write position and readers take them from a separate
 * read position, so filling a buffer does not disturb reading it. Numbers and strings are built on
 * the single-byte calls, in the same byte order both ways. Saving narrows the path, makes its
 * folders and hands the bytes to the platform layer, which works through a temporary file. Loading
 * goes through the engine's resource layer and replaces the contents.
 */
#include "framework/util/Buffer.h"

#include "engine/system/KResource.h"
#include "framework/util/Crc32.h"
#include "framework/util/PathUtil.h"
#include "framework/util/StringUtil.h"
#include "platform/system/Files.h"

#include <algorithm>
#include <cstdio>

namespace Quill {

void Buffer::Clear() {
    m_bytes.clear();
    m_bitLength = m_readPos = m_writePos = 0;
}

// The write position is kept too, so a write after this on a fresh buffer overwrites from byte 0
// instead of appending. Lengths are kept as 32-bit bit counts, which limits the contents to less
// than 2^29 bytes.
void Buffer::SetData(const void* bytes, size_t count) {
    const auto* b = static_cast<const uint8_t*>(bytes);
    m_bytes.assign(b, b + count);
    m_bitLength = static_cast<uint32_t>(count * 8);
}

void Buffer::WriteByte(uint8_t byte) {
    const size_t index = m_writePos / 8;
    // A write position beyond the stored bytes, possible after SetData with shorter data, makes
    // the gap fill with zeros.
    if (index >= m_bytes.size())
        m_bytes.resize(index + 1);
    m_bytes[index] = byte;
    m_writePos += 8;
    // Overwriting in the middle must not shorten the data, so the length only moves up to the
    // write position.
    m_bitLength = std::max(m_bitLength, m_writePos);
}

void Buffer::WriteBytes(const void* bytes, size_t count) {
    const auto* b = static_cast<const uint8_t*>(bytes);
    if (m_writePos / 8 == m_bytes.size()) { // the usual case: appending at the end
        m_bytes.insert(m_bytes.end(), b, b + count);
        m_writePos += static_cast<uint32_t>(count * 8);
        m_bitLength = std::max(m_bitLength, m_writePos);
        return;
    }
    // Away from the end, each byte first replaces an existing one, and WriteByte grows the store
    // once the old bytes run out.
    for (size_t i = 0; i < count; ++i)
        WriteByte(b[i]);
}

void Buffer::WriteBoolean(bool flag) {
    WriteByte(flag ? 1 : 0);
}

// Least significant byte first whatever the machine's own order: 0x12345678 is stored as 78 56 34
// 12. The unsigned copy makes the shifts work on the plain bit pattern of a negative value.
void Buffer::WriteLong(int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        WriteByte(uint8_t(v >> (8 * i)));
}

void Buffer::WriteUTF8String(const std::wstring& text) {
    m_writePos = (m_writePos + 7) / 8 * 8;
    // The count is of characters, not of encoded bytes, so a reader has to decode the text to find
    // where it ends.
    const auto count = static_cast<uint16_t>(text.size());
    WriteByte(uint8_t(count));
    WriteByte(uint8_t(count >> 8));
    for (size_t i = 0; i < count; ++i) {
        const auto c = static_cast<uint32_t>(text[i]);
        if (c < 0x80) {
            WriteByte(uint8_t(c));
        } else if (c < 0x800) {
            // Two bytes carry 5 and 6 bits: U+00E9 becomes C3 A9.
            WriteByte(uint8_t(0xC0 | c >> 6));
            WriteByte(uint8_t(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
            WriteByte(uint8_t(0xE0 | c >> 12));
            WriteByte(uint8_t(0x80 | (c >> 6 & 0x3F)));
            WriteByte(uint8_t(0x80 | (c & 0x3F)));
        } else {
            // Wide text holds code points, so characters beyond the basic
            // plane keep their own four-byte form and read back whole.
            WriteByte(uint8_t(0xF0 | (c >> 18 & 0x07)));
            WriteByte(uint8_t(0x80 | (c >> 12 & 0x3F)));
            WriteByte(uint8_t(0x80 | (c >> 6 & 0x3F)));
            WriteByte(uint8_t(0x80 | (c & 0x3F)));
        }
    }
}

// A 0 may be a stored byte or the end of the data; AtEnd tells them apart.
uint8_t Buffer::ReadByte() {
    if (m_readPos + 8 > m_bitLength)
        return 0;
    const uint8_t b = m_bytes[m_readPos / 8];
    m_readPos += 8;
    return b;
}

bool Buffer::ReadBoolean() {
    return ReadByte() != 0;
}

// Missing bytes count as 0: with just 34 12 left the result is 0x1234, and the position stops at
// the end.
int32_t Buffer::ReadLong() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= uint32_t(ReadByte()) << (8 * i);
    return static_cast<int32_t>(v);
}

void Buffer::ReadBytes(void* bytes, size_t count) {
    auto* b = static_cast<uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i)
        b[i] = ReadByte();
}

// Reads what WriteUTF8String stores. A text cut short, or one with an invalid sequence, gives the
// characters decoded up to that point.
std::wstring Buffer::ReadUTF8String() {
    m_readPos = (m_readPos + 7) / 8 * 8;
    const uint8_t low = ReadByte();
    const uint8_t high = ReadByte();
    const auto count = static_cast<int16_t>(uint16_t(low | high << 8));
    std::wstring text;
    if (count <= 0)
        return text;
    size_t at = m_readPos / 8;
    const size_t end = m_bitLength / 8;
    for (int i = 0; i < count && at < end; ++i) {
        wchar_t c = 0;
        // Decoding works on the bytes directly, so the read position is brought up to date after
        // the loop. On a bad sequence it ends at that sequence's first byte.
        const size_t used = DecodeUTF8Char(m_bytes.data() + at, end - at, c);
        if (used == 0)
            break;
        text.push_back(c);
        at += used;
    }
    m_readPos = static_cast<uint32_t>(at * 8);
    return text;
}

// Passing an earlier result as the initial value continues a checksum over several buffers. An
// empty buffer gives the initial value back.
uint32_t Buffer::GetCRC32(uint32_t initial) const {
    return UpdateCRC32(GetDataLen(), initial, m_bytes.data());
}

// On failure the output character is left untouched. As an example, E2 82 AC starts with value 2,
// becomes 0x82 and then 0x20AC, and 3 is returned.
size_t DecodeUTF8Char(const uint8_t* bytes, size_t available, wchar_t& out) {
    if (available == 0)
        return 0;
    const uint32_t lead = bytes[0];
    if (lead < 0x80) {
        out = wchar_t(lead);
        return 1;
    }
    size_t extra;
    uint32_t value;
    // 0x80 to 0xBF are continuation bytes and cannot start a character.
    if (lead < 0xC0)
        return 0;
    else if (lead < 0xE0)
        extra = 1, value = lead & 0x1F;
    else if (lead < 0xF0)
        extra = 2, value = lead & 0x0F;
    else if (lead < 0xF8)
        extra = 3, value = lead & 0x07;
    else if (lead < 0xFC)
        extra = 4, value = lead & 0x03;
    else
        return 0;
    // The sequence needs its lead byte plus the extra ones, so this check must come before any of
    // them is read.
    if (extra >= available)
        return 0;
    for (size_t i = 1; i <= extra; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return 0;
        value = value << 6 | (bytes[i] & 0x3F);
    }
    const uint32_t first = bytes[1];
    // Refuses longer forms of values that fit in fewer bytes. After E0, for instance, a second
    // byte below A0 would give a value under 0x800, which belongs in two bytes.
    if (lead == 0xC0 || lead == 0xC1 || (lead == 0xE0 && first < 0xA0) || (lead == 0xF0 && first < 0x90) ||
        (lead == 0xF8 && first < 0x88))
        return 0;
    if ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF)
        return 0;
    out = static_cast<wchar_t>(value);
    return extra + 1;
}

namespace {

// The file layer's form of a path: narrow, "/" separators; empty when the
// text cannot be converted.
std::string FileSystemPath(const std::wstring& path) {
    std::string target = WideToNarrow(path);
    // Replacing after the conversion is sound because the bytes of a multi-byte UTF-8 character
    // are all 0x80 or above and never equal a backslash.
    std::replace(target.begin(), target.end(), '\\', '/');
    return target;
}

// As FileSystemPath, making the path's folders on the way.
std::string PrepareWritePath(const std::wstring& path) {
    // A bare file name has no folder to make. MakeDirectories reports no result, so a missing
    // folder shows up when the write itself fails.
    const std::wstring folder = GetPathDirectory(path, false);
    if (!folder.empty())
        MakeDirectories(folder);
    return FileSystemPath(path);
}

} // namespace

bool WriteBufferToFile(const std::wstring& path, const Buffer& buffer) {
    const std::string target = PrepareWritePath(path);
    return !target.empty() && plat::writeFileAtomic(target, buffer.GetDataPtr(), buffer.GetDataLen());
}

bool WriteBufferPairToFiles(const std::wstring& path, const Buffer& buffer, const std::wstring& companionPath,
                            const Buffer& companion) {
    // Both paths are prepared before anything is written, so a name that cannot be converted ends
    // the save with neither file touched.
    const std::string target = PrepareWritePath(path);
    const std::string second = PrepareWritePath(companionPath);
    if (target.empty() || second.empty() || !plat::writeTempFile(target, buffer.GetDataPtr(), buffer.GetDataLen()))
        return false;
    // The order matters: the companion's temporary file must be complete before the first rename,
    // or a crash could leave a new file with no matching companion to finish from.
    if (!plat::writeTempFile(second, companion.GetDataPtr(), companion.GetDataLen()) || !plat::commitTempFile(target)) {
        // Nothing was renamed yet: the old pair stays as it was.
        plat::removeFile(plat::tempPathFor(target));
        plat::removeFile(plat::tempPathFor(second));
        return false;
    }
    // From here a crash leaves the new file beside the old companion and the
    // new companion's finished temporary file, which CommitTempFile completes.
    return plat::commitTempFile(second);
}

// This has to name the same file as plat::tempPathFor, since a reader checks this one and
// CommitTempFile then renames the platform layer's.
std::wstring GetTempFilePath(const std::wstring& path) {
    return path + L".tmp";
}

bool CommitTempFile(const std::wstring& path) {
    const std::string target = FileSystemPath(path);
    return !target.empty() && plat::commitTempFile(target);
}

bool RenameFile(const std::wstring& from, const std::wstring& to) {
    const std::string source = FileSystemPath(from), target = FileSystemPath(to);
    return !source.empty() && !target.empty() && plat::renameFile(source, target);
}

bool RemoveFile(const std::wstring& path) {
    const std::string target = FileSystemPath(path);
    return !target.empty() && plat::removeFile(target);
}

bool ReadBufferFromFile(const std::wstring& path, Buffer& buffer) {
    unsigned char* data = nullptr;
    long size = 0;
    if (!KResource::loadResourceW(path.c_str(), data, size))
        return false;
    // SetData leaves the positions alone, so they are reset first and reading starts at the first
    // byte of the file.
    buffer.Clear();
    buffer.SetData(data, static_cast<size_t>(size));
    // The loader hands over an array that this function owns and must free once it is copied.
    delete[] data;
    return true;
}

} // namespace Quill
