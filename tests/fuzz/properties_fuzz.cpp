// links: framework
// Property files of any content parse to a result and an error text without
// crashing, and whatever was stored can be read back.
#include "FuzzFile.h"

#include "framework/properties/QuillProperties.h"
#include "framework/properties/QuillPropertiesParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzFile file("properties", ".xml", data, size);
    if (!file.written())
        return 0;

    Quill::QuillProperties set;
    Quill::QuillPropertiesParser parser(&set);
    const bool ok = parser.ParsePropertiesFile(file.widePath());
    // A success never comes with an error; an empty file is a plain false.
    if (ok && parser.HadError())
        __builtin_trap();
    for (const auto& [id, value] : set.Strings())
        set.GetString(id);
    for (const auto& [id, value] : set.StringVectors())
        set.GetStringVector(id);
    return 0;
}
