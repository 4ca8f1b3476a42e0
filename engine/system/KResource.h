#pragma once

#include "engine/system/KObjectBase.h"

#include <cstdint>

// Result codes of the stream operations.
enum KResourceResult : int {
    K_RES_OK = 0,
    K_RES_NOTAVAILABLE = 1000,
    K_RES_IOERROR = 1002,
    K_RES_OPENFAILED = 1003,
};

struct KResourceFileInfo {
    bool isFolder = false;
    bool reserved = false;
    int64_t modified = 0; // seconds
    uint32_t size = 0;
};

// An open file: seek, tell and read.
class KResourceFile : public KObjectBase {
public:
    // origin: 0 start, 1 current position, 2 end.
    virtual int seek(int origin, long offset) = 0;
    virtual int tell(long& position) = 0;
    // Reads exactly size bytes; 1002 when fewer were available.
    virtual int read(void* buffer, long size) = 0;
};

// Something that opens and loads files.
class KResourceArchive : public KObjectBase {
public:
    virtual int openArchive(const char* path) = 0;
    virtual bool checkArchive(const char* path) = 0;
    virtual bool getFileInfo(const char* path, KResourceFileInfo& info) = 0;
    // A new open file owned by the caller, or null.
    virtual KResourceFile* openFile(const char* path) = 0;
    // A whole file in a new array the caller frees with delete[].
    virtual bool loadFile(const char* path, unsigned char*& data, long& size) = 0;
    virtual bool loadFileW(const wchar_t* path, unsigned char*& data, long& size) = 0;
};

// A file on disk, opened for reading.
class KResourceFileDirect : public KResourceFile, public KObjectListable<KResourceFileDirect> {
public:
    explicit KResourceFileDirect(void* stream);
    ~KResourceFileDirect() override;

    int seek(int origin, long offset) override;
    int tell(long& position) override;
    int read(void* buffer, long size) override;

private:
    void* m_stream;
};

// The file-system archive: every path names a file on disk, relative to the
// current folder.
class KResourceArchiveDirect : public KResourceArchive, public KObjectListable<KResourceArchiveDirect> {
public:
    int openArchive(const char* path) override;
    bool checkArchive(const char* path) override;
    bool getFileInfo(const char* path, KResourceFileInfo& info) override;
    KResourceFile* openFile(const char* path) override;
    bool loadFile(const char* path, unsigned char*& data, long& size) override;
    bool loadFileW(const wchar_t* path, unsigned char*& data, long& size) override;
};

// Holds at most one open file; loads whole files through the file-system
// archive.
class KResource : public KObjectBase {
public:
    KResource() = default;
    ~KResource() override;
    KResource(const KResource&) = delete;
    KResource& operator=(const KResource&) = delete;

    static bool loadResource(const char* path, unsigned char*& data, long& size);
    static bool loadResourceW(const wchar_t* path, unsigned char*& data, long& size);

    // Closes any open file first; 0 and keeps the new file, or 1003.
    int open(const char* path);
    // 1000 when no file is open.
    int read(void* buffer, long size);
    // Closes the open file early.
    void close();

    KResourceFile* m_file = nullptr;

    static void createArchive();
    static void destroyArchive();
    static KResourceArchive* getArchive();
};
