// links: game
// Comics scripts and text-area settings of any bytes read into whole scenes:
// every fade runs at a non-zero pace, every animation element sits in both
// of its lists, and the reader asks for a sample once per sound.
#include "framework/xml/XMLParser.h"
#include "game/map/comics/ComicsScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

class NullHost : public Quill::ComicsScriptHost {
public:
    Quill::ImageRef LoadPicture(const std::wstring&) override { return Quill::ImageRef(); }
    int LoadSample(const std::wstring&) override { return ++samples; }
    std::wstring GetText(const std::wstring& key) override { return key; }
    int samples = 0;
};

// The number of the first comics element, so that seeds of any comics reach
// their scenes.
int ComicsNumber(const std::string& text) {
    const size_t at = text.find("<Comics_");
    if (at == std::string::npos)
        return 1;
    const long number = std::strtol(text.c_str() + at + 8, nullptr, 10);
    return number < 0 || number > 100000 ? 1 : int(number);
}

void Check(bool holds) {
    if (!holds)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    NullHost host;
    Quill::ComicsScript script(ComicsNumber(text), host);
    Quill::XMLParser parser;
    if (parser.OpenData(data, size, L"comics.xml"))
        script.Read(parser);

    int sounds = 0;
    for (const Quill::Comics::sScene& scene : script.scenes) {
        Check(scene.fadeSpeed != 0);
        Check(scene.scaleX == 1.0f && scene.scaleY == 1.0f); // no pictures here
        sounds += int(scene.sounds.size());
        for (const Quill::Comics::sText& t : scene.texts) {
            Check(t.text.rfind(L"IDS_COMICS_TEXT_", 0) == 0);
            sounds += t.sound.path.empty() ? 0 : 1;
        }
        for (const auto* list : {&scene.objects, &scene.layers})
            for (const Quill::Comics::sObject& o : *list) {
                Check(o.moves.size() == o.movesPristine.size() && o.fades.size() == o.fadesPristine.size());
                Check(o.walks.size() == o.walksPristine.size() && o.scales.size() == o.scalesPristine.size());
                Check(o.rotations.size() == o.rotationsPristine.size());
                Check(o.pictureChanges.size() == o.pictureChangesPristine.size());
            }
    }
    Check(sounds == host.samples);

    Quill::XMLParser settings;
    if (settings.OpenData(data, size, L"comics_settings.xml"))
        Quill::ComicsScript::ReadTextAreaPercent(settings, 20);
    return 0;
}
