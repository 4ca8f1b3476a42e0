#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

// Whole-file reading and writing; the writer creates missing folders.
// Both report failures on stderr and return false.
bool readFile(const std::string& path, std::string& out);
bool writeFile(const std::string& path, const void* data, size_t size);
inline bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    return writeFile(path, bytes.data(), bytes.size());
}

// ASCII lower case (file names made from element and line names).
std::string lowerCase(std::string text);

// Files under a folder, as paths relative to it with "/" separators, sorted
// so that every walk sees the same order. A missing folder gives none.
std::vector<std::string> listFiles(const std::string& folder);

} // namespace contentgen
