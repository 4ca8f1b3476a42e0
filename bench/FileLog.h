#pragma once

// The data files a stretch of the game reads, as the peers of the loading
// benchmarks need them: every picture and settings file opened for reading
// while a log is on. The program's own fopen and open stand in front of the
// C library's (the game's libraries are linked into the program, so their
// file opens come here; the game's data reads go through open) and note the
// paths; include this header in one source file of a benchmark program only.

#include "engine/image/KImage.h"
#include "framework/xml/XMLParser.h"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <fcntl.h>

#include <cstdarg>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace filelog {

struct Log {
    std::mutex lock;
    bool on = false;
    std::vector<std::string> pictures, settings;
};

inline Log& log() {
    static Log l;
    return l;
}

// Starts a new log.
inline void Start() {
    std::lock_guard<std::mutex> hold(log().lock);
    log().pictures.clear();
    log().settings.clear();
    log().on = true;
}

inline void Stop() {
    std::lock_guard<std::mutex> hold(log().lock);
    log().on = false;
}

inline void Note(const char* path, const char* mode) {
    if (!path || !mode || mode[0] != 'r')
        return;
    Log& l = log();
    std::lock_guard<std::mutex> hold(l.lock);
    if (!l.on)
        return;
    std::error_code ec;
    const std::string full = std::filesystem::absolute(path, ec).string();
    std::string extension = std::filesystem::path(full).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    std::vector<std::string>* list = nullptr;
    if (extension == ".xml")
        list = &l.settings;
    else if (KImage::detectFormat(full.c_str()) >= 0)
        list = &l.pictures;
    if (list && std::find(list->begin(), list->end(), full) == list->end())
        list->push_back(full);
}

inline std::vector<unsigned char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads and decodes every picture of the list; false when one fails.
inline bool DecodePictures(const std::vector<std::string>& pictures) {
    for (const std::string& path : pictures) {
        const std::vector<unsigned char> bytes = ReadFile(path);
        KImage image;
        if (!image.decodeImage(KImage::detectFormat(path.c_str()), bytes.data(), long(bytes.size()))) {
            std::fprintf(stderr, "could not decode %s\n", path.c_str());
            return false;
        }
        benchmark::DoNotOptimize(image.getPixels());
    }
    return true;
}

// Reads every settings file of the list element by element; false when
// one fails.
inline bool ParseSettings(const std::vector<std::string>& files) {
    for (const std::string& path : files) {
        Quill::XMLParser parser;
        if (!parser.OpenFile(path)) {
            std::fprintf(stderr, "could not open %s\n", path.c_str());
            return false;
        }
        Quill::XMLElement element;
        while (parser.NextElement(&element))
            benchmark::DoNotOptimize(element.value.data());
        if (parser.HasFailed()) {
            std::fprintf(stderr, "could not parse %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

} // namespace filelog

extern "C" FILE* fopen(const char* path, const char* mode) {
    using Open = FILE* (*)(const char*, const char*);
    static const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "fopen"));
    FILE* file = real(path, mode);
    if (file) // a companion file looked for and absent is not read
        filelog::Note(path, mode);
    return file;
}

extern "C" int open(const char* path, int flags, ...) {
    using Open = int (*)(const char*, int, ...);
    static const Open real = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "open"));
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list rest;
        va_start(rest, flags);
        mode = mode_t(va_arg(rest, int));
        va_end(rest);
    }
    const int fd = real(path, flags, mode);
    if (fd >= 0 && (flags & O_ACCMODE) == O_RDONLY)
        filelog::Note(path, "r");
    return fd;
}
