#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace contentgen {

// A 64-bit FNV-1a digest, enough to tell whether a recipe's inputs changed
// between two builds; not meant to resist anyone forging collisions.
class Hash {
public:
    Hash& add(const void* data, size_t size);
    Hash& add(std::string_view text);
    // Adds a file's name and bytes; a missing file adds a marker so that
    // deleting an input also counts as a change.
    Hash& addFile(const std::string& path, const std::string& name);
    uint64_t value() const { return m_value; }
    std::string hex() const;

private:
    uint64_t m_value = 0xcbf29ce484222325ull;
};

} // namespace contentgen
