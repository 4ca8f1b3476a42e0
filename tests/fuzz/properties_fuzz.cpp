// links: framework
// Property files of any content parse to a result and an error text without
// crashing, and whatever was stored can be read back.
#include "framework/properties/QuillProperties.h"
#include "framework/properties/QuillPropertiesParser.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/quill_properties_fuzz_" + std::to_string(::getpid()) + ".xml";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);

    Quill::QuillProperties set;
    Quill::QuillPropertiesParser parser(&set);
    const std::wstring widePath(path.begin(), path.end());
    const bool ok = parser.ParsePropertiesFile(widePath);
    // A success never comes with an error; an empty file is a plain false.
    if (ok && parser.HadError())
        __builtin_trap();
    for (const auto& [id, value] : set.Strings())
        set.GetString(id);
    for (const auto& [id, value] : set.StringVectors())
        set.GetStringVector(id);
    std::remove(path.c_str());
    return 0;
}
