// links: framework
// The XML reader must hand out nodes from any bytes, in any encoding, and
// always come to an end (normal or failed) without reading out of bounds.
#include "framework/xml/XMLParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Quill::XMLParser parser;
    if (!parser.OpenData(data, size, L"fuzz.xml"))
        return 0;
    parser.GetRawText();
    Quill::XMLElement element;
    // Every node consumes at least one character, and a self-closing tag puts
    // back only its own end tag, so the node count is bounded by the input.
    size_t nodes = 0;
    while (parser.NextElement(&element)) {
        if (++nodes > 4 * size + 16)
            __builtin_trap();
    }
    parser.GetCurrentLine();
    return 0;
}
