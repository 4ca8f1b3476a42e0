#pragma once

// The small XML reader of effect files: elements and their attributes, in
// document order, from a byte block that may be anything. Every read is
// bounds-checked and the document is limited in size, depth, element count
// and attribute count, so a hostile file costs little and never reads
// outside its block. Text content, comments, processing instructions and
// document type lines are skipped.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace FlareParticles {

struct XmlAttribute {
    std::string name;
    std::string value; // entities decoded, UTF-8
};

struct XmlElement {
    std::string name;
    int parent = -1; // index in the element list, -1 for the root
    int line = 1;
    std::vector<XmlAttribute> attributes;

    // The attribute's value, or null when the element has none by that name.
    const std::string* Find(std::string_view attribute) const;
};

class XmlDocument {
public:
    static constexpr size_t kMaxBytes = size_t(1) << 20;
    static constexpr int kMaxDepth = 16;
    static constexpr size_t kMaxElements = 20000;
    static constexpr size_t kMaxAttributes = 64;
    static constexpr size_t kMaxNameLength = 64;
    static constexpr size_t kMaxValueLength = 4096;

    // False, with the reason and line in Error(), when the bytes are not one
    // well-formed document within the limits; the elements are then empty.
    bool Parse(const char* data, size_t size);

    const std::vector<XmlElement>& Elements() const { return m_elements; }
    const std::string& Error() const { return m_error; }

private:
    class Reader;
    std::vector<XmlElement> m_elements;
    std::string m_error;
};

} // namespace FlareParticles
