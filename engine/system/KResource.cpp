/*
 * Reads files from disk, either whole into a new array or as an open stream. The path entry points
 * of KResource first cut the path and turn its slashes, then pass it to one process-wide archive
 * object made on first use. That archive opens files through a shared helper that logs refused
 * ones, and wraps the C stream in an object that closes it on deletion. Paths given straight to
 * the archive skip the cutting and the slash change.
 */
#include "engine/system/KResource.h"

#include "engine/system/KMiscTools.h"
#include "engine/system/PathLimit.h"
#include "engine/text/KTextFace.h"
#include "platform/system/Files.h"

#include <cstdint>
#include <cstdio>
#include <new>
#include <string>

namespace {

KResourceArchiveDirect* g_archive = nullptr;

// Paths are cut to 259 characters; "\" and "/" both separate folders.
std::string translatePath(const char* path) {
    std::string p(path ? path : "");
    if (p.size() > kPathChars)
        p.resize(kPathChars);
    for (char& c : p)
        if (c == '/')
            c = '\\';
    return p;
}

// Wide text holds code points; the file layer takes UTF-8.
std::string wideToUtf8(const wchar_t* text, size_t maxChars) {
    std::string utf8;
    // A null text gives an empty result. maxChars counts wide characters, not the UTF-8 bytes they
    // become.
    for (size_t i = 0; text && text[i] && i < maxChars; ++i) {
        char unit[4];
        int n = 0;
        KTextFace::encodeChar(1, unit, n, static_cast<uint32_t>(text[i]));
        utf8.append(unit, static_cast<size_t>(n));
    }
    return utf8;
}

// Something other than a regular file where a file is expected (a pipe, a
// device, a folder, a link in the user folder) is not read and stays as it is.
std::FILE* openRegular(const std::string& path) {
    bool refused = false;
    std::FILE* f = plat::openForReading(path, &refused);
    // Only a refusal is logged; for other failures the caller just gets null.
    if (refused)
        KMiscTools::log("KResource: WARNING : \"%s\" is not a regular file; it is not read",
                        plat::resolveReadPath(path).c_str());
    return f;
}

bool loadWhole(const std::string& path, unsigned char*& data, long& size) {
    std::FILE* f = openRegular(path);
    if (!f)
        return false;
    // Stays -1 when the seek to the end fails, so the test below covers that as well as a failed
    // ftell.
    long length = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        length = std::ftell(f);
    if (length < 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return false;
    }
    // An empty file succeeds: length 0 gives a zero-length array, which the caller must still
    // free.
    auto* bytes = new unsigned char[static_cast<size_t>(length)];
    if (std::fread(bytes, 1, static_cast<size_t>(length), f) != static_cast<size_t>(length)) {
        delete[] bytes;
        std::fclose(f);
        return false;
    }
    std::fclose(f);
    // Set only after a complete read, so a failed load leaves the caller's data and size
    // untouched.
    data = bytes;
    size = length;
    return true;
}

} // namespace

// Takes ownership of the stream, which must not be null as the destructor closes it unchecked.
KResourceFileDirect::KResourceFileDirect(void* stream) : m_stream(stream) {}

KResourceFileDirect::~KResourceFileDirect() { std::fclose(static_cast<std::FILE*>(m_stream)); }

int KResourceFileDirect::seek(int origin, long offset) {
    // Any origin other than 1 or 2 counts from the start.
    const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    return std::fseek(static_cast<std::FILE*>(m_stream), offset, whence) == 0 ? K_RES_OK : K_RES_IOERROR;
}

int KResourceFileDirect::tell(long& position) {
    position = std::ftell(static_cast<std::FILE*>(m_stream));
    return position == -1 ? K_RES_IOERROR : K_RES_OK;
}

int KResourceFileDirect::read(void* buffer, long size) {
    if (size < 0)
        return K_RES_IOERROR;
    // On a short read the bytes that were available are already in the buffer and the position has
    // moved, though the result is 1002.
    const size_t got = std::fread(buffer, 1, static_cast<size_t>(size), static_cast<std::FILE*>(m_stream));
    return got == static_cast<size_t>(size) ? K_RES_OK : K_RES_IOERROR;
}

int KResourceArchiveDirect::openArchive(const char*) { return K_RES_NOTAVAILABLE; }

bool KResourceArchiveDirect::checkArchive(const char*) { return true; }

bool KResourceArchiveDirect::getFileInfo(const char* path, KResourceFileInfo& info) {
    plat::FileStatus st;
    if (!path || !plat::fileStatus(path, st))
        return false;
    info.isFolder = st.isFolder;
    info.reserved = false;
    info.modified = st.modified;
    info.size = static_cast<uint32_t>(st.size);
    return true;
}

KResourceFile* KResourceArchiveDirect::openFile(const char* path) {
    std::FILE* f = openRegular(path ? path : "");
    return f ? new KResourceFileDirect(f) : nullptr;
}

bool KResourceArchiveDirect::loadFile(const char* path, unsigned char*& data, long& size) {
    return loadWhole(path ? path : "", data, size);
}

bool KResourceArchiveDirect::loadFileW(const wchar_t* path, unsigned char*& data, long& size) {
    // No length limit here, unlike loadResourceW.
    return loadWhole(wideToUtf8(path, SIZE_MAX), data, size);
}

KResource::~KResource() { close(); }

bool KResource::loadResource(const char* path, unsigned char*& data, long& size) {
    return getArchive()->loadFile(translatePath(path).c_str(), data, size);
}

bool KResource::loadResourceW(const wchar_t* path, unsigned char*& data, long& size) {
    // Converts first and uses the narrow loader, so wide paths get the same cut and backslashes as
    // narrow ones.
    return getArchive()->loadFile(translatePath(wideToUtf8(path, kPathChars).c_str()).c_str(), data, size);
}

int KResource::open(const char* path) {
    // The old file is gone even if the new one fails to open.
    close();
    m_file = getArchive()->openFile(translatePath(path).c_str());
    return m_file ? K_RES_OK : K_RES_OPENFAILED;
}

int KResource::read(void* buffer, long size) {
    if (!m_file)
        return K_RES_NOTAVAILABLE;
    return m_file->read(buffer, size);
}

void KResource::close() {
    delete m_file;
    // Lets close run again, as the destructor does after an early close, without a second delete.
    m_file = nullptr;
}

void KResource::createArchive() {
    if (!g_archive)
        g_archive = new KResourceArchiveDirect;
}

void KResource::destroyArchive() {
    delete g_archive;
    // With null here the next getArchive makes a fresh archive; pointers handed out earlier are
    // dead.
    g_archive = nullptr;
}

KResourceArchive* KResource::getArchive() {
    createArchive();
    return g_archive;
}
