// The ten bitmap fonts of the interface, rendered from Liberation Sans. Each
// holds printable ASCII and every character the string table's IDS_STR_LIST
// names, so every text of the game can be written in any of them.
#include "art/Art.h"
#include "fonts/BitmapFont.h"
#include "pipeline/Files.h"
#include "recipes/Recipes.h"

#include <cstdio>
#include <string>

namespace contentgen {
namespace {

using art::Colour;
namespace palette = art::palette;

struct FontRecipe {
    const char* file; // data/fonts/<file>.xml
    bool bold;
    int size;
    Colour top, bottom;
    double outline;
    int shadow;
    int lineGap; // blank rows between wrapped lines; -1: the tight metrics of button labels
};

const Colour kGoldTop = art::lighter(palette::gold, 0.6), kGoldBottom = palette::gold;
// The small gold font also labels the gold buttons: a near-white face fading
// to pale gold inside a thick dark outline reads on a gold face and on wood.
const Colour kLabelTop = palette::white, kLabelBottom = art::lighter(palette::gold, 0.7);
const Colour kSilverTop = art::lighter(palette::silver, 0.6), kSilverBottom = art::darker(palette::silver, 0.2);

// Plain fonts are white so that the game tints them; the number fonts carry
// their own gold or silver and an outline that reads on any background.
// Every font that wraps text leaves blank rows between its lines, three in
// the small text fonts; the gold label font of the buttons and the big
// timer digits never wrap.
const FontRecipe kFonts[] = {
    // The two text fonts of dialogs, panels and lists: 13 and 14 pixels.
    {"arial_11", false, 13, palette::white, palette::white, 0, 0, 3},
    {"arial_12", false, 14, palette::white, palette::white, 0, 0, 3},
    {"arial_18", true, 18, palette::white, palette::white, 0, 0, 2},
    {"arial_20", true, 20, palette::white, palette::white, 0, 0, 2},
    {"arial_nums", true, 22, palette::white, palette::white, 2.0, 0, -1},
    {"arial_gold_nums_small", true, 16, kLabelTop, kLabelBottom, 2.5, 0, -1},
    {"arial_silver_nums_small", true, 16, kSilverTop, kSilverBottom, 1.5, 0, 2},
    // The big gold numbers also write the goal names of the level intro and
    // the result rows, which must fit their panels' columns.
    {"gold_num", true, 22, kGoldTop, kGoldBottom, 2.0, 0, 2},
    {"credits_black", true, 18, palette::outline, palette::outline, 0, 0, 2},
    {"credits_white", true, 18, palette::white, palette::white, 0, 1, 2},
};

// The extra characters of the string table (IDS_STR_LIST).
std::u32string stringListCharacters(const Output& out) {
    std::string xml;
    readFile(out.contentPath("properties/default.xml"), xml);
    const std::string open = "<String id=\"IDS_STR_LIST\">";
    const size_t start = xml.find(open);
    if (start == std::string::npos)
        return {};
    const size_t from = start + open.size();
    return fonts::decodeUtf8(xml.substr(from, xml.find("</String>", from) - from));
}

} // namespace

Recipe fontsRecipe() {
    Recipe r;
    r.name = "fonts";
    r.source = __FILE__;
    r.modules = {"fonts", "art"};
    r.inputs = {"properties/default.xml"};
    r.tasks = [](const Output& out) {
        const std::u32string chars = fonts::fontCharacters(stringListCharacters(out));
        std::vector<Task> tasks;
        for (const FontRecipe& f : kFonts)
            tasks.push_back({f.file, 2, [f, chars](Output& out) {
                                 fonts::FontStyle style;
                                 style.ttfPath = f.bold ? art::sansBoldPath() : art::sansRegularPath();
                                 style.pixelSize = f.size;
                                 style.fillTop = f.top;
                                 style.fillBottom = f.bottom;
                                 style.outline = f.outline;
                                 style.shadowX = style.shadowY = f.shadow;
                                 style.lineGap = f.lineGap;
                                 // The outlined number fonts carry their own colours; the game
                                 // tints them as it tints pictures.
                                 style.tinted = f.outline > 0;
                                 fonts::FontFiles files;
                                 if (!fonts::buildBitmapFont(style, chars, f.file, files))
                                     return false;
                                 bool ok = out.write(std::string("fonts/") + f.file + ".xml", files.description);
                                 for (size_t i = 0; i < files.pages.size(); ++i)
                                     ok = out.write("fonts/" + std::string(f.file) + "_" + std::to_string(i) + ".png",
                                                    files.pages[i]) &&
                                          ok;
                                 return ok;
                             }});
        return tasks;
    };
    return r;
}

} // namespace contentgen
