/*
 * Folds names and whole file contents into one running 64-bit value, so the order of calls changes
 * the result.
 */
#include "pipeline/Hash.h"

#include "pipeline/Files.h"

#include <cstdio>

namespace contentgen {

Hash& Hash::add(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        // FNV-1a takes the xor before the multiply; swapping them would change every digest.
        m_value ^= p[i];
        m_value *= 0x100000001b3ull;
    }
    return *this;
}

Hash& Hash::add(std::string_view text) {
    add(text.data(), text.size());
    // A separator, so that "ab"+"c" and "a"+"bc" differ.
    return add("\0", 1);
}

Hash& Hash::addFile(const std::string& path, const std::string& name) {
    add(name);
    std::string bytes;
    if (!readFile(path, bytes))
        return add("<missing>");
    add(bytes.data(), bytes.size());
    return *this;
}

std::string Hash::hex() const {
    // Sixteen zero-padded digits and the terminating null, so 255 gives 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(m_value));
    return text;
}

} // namespace contentgen
