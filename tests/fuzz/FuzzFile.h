#pragma once

// Targets whose code under test opens files get the input as a file of
// their process in the temp folder, removed again however the run ends, so
// a million runs leave nothing behind.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

class FuzzFile {
public:
    // extension: with its dot, as the code under test expects it.
    FuzzFile(const char* target, const char* extension, const uint8_t* data, size_t size)
        : m_path((std::filesystem::temp_directory_path() /
                  ("quill_" + std::string(target) + "_fuzz_" + std::to_string(::getpid()) + extension))
                     .string()) {
        std::FILE* f = std::fopen(m_path.c_str(), "wb");
        if (!f)
            return;
        m_written = size == 0 || std::fwrite(data, 1, size, f) == size;
        m_written = std::fclose(f) == 0 && m_written;
    }
    ~FuzzFile() { std::remove(m_path.c_str()); }
    FuzzFile(const FuzzFile&) = delete;
    FuzzFile& operator=(const FuzzFile&) = delete;

    bool written() const { return m_written; }
    const std::string& path() const { return m_path; }
    std::wstring widePath() const { return std::wstring(m_path.begin(), m_path.end()); }

private:
    std::string m_path;
    bool m_written = false;
};
