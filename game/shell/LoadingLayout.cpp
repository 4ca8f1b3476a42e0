/*
 * Reads the loading screens' layout from the settings file and draws the progress bar by it. Read
 * walks the start elements once and fills a zeroed layout, so a file that cannot be opened yields
 * the defaults; DrawProgress then uses the stored position.
 */
#include "game/shell/LoadingLayout.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
#include "framework/util/StringUtil.h"
#include "framework/xml/XMLParser.h"
#include "game/shell/GameIdentity.h"
#include "game/shell/TResources.h"

#include <string>

namespace Quill {

namespace {

int IntAttribute(const XMLElement& element, const wchar_t* name) {
    int value = 0;
    StringToInt(XMLGetAttribute(element, name), &value);
    return value;
}

} // namespace

LoadingLayout LoadingLayout::Read() {
    LoadingLayout layout;
    XMLParser reader;
    if (!reader.OpenFile(std::string(kLayoutSettingsPath)) || reader.HasFailed())
        return layout;
    XMLElement element;
    while (reader.NextElement(&element)) {
        if (element.type != XMLElement::TYPE_START)
            continue;
        // The section is the path of the enclosing elements and the value is the element's own
        // name, so an element of the same name elsewhere is ignored.
        if (element.section == L"Settings" && element.value == L"LoadThread") {
            layout.bgsNum = IntAttribute(element, L"bgs_num");
            layout.scaleX = IntAttribute(element, L"scale_x");
            layout.scaleY = IntAttribute(element, L"scale_y");
            layout.textCX = IntAttribute(element, L"text_c_x");
            layout.textY = IntAttribute(element, L"text_y");
            layout.logoX = IntAttribute(element, L"logo_x");
            layout.logoY = IntAttribute(element, L"logo_y");
            layout.manualLoadTime = IntAttribute(element, L"manual_load_time");
        } else if (element.section == L"Settings/Shadow" && element.value == L"Font_36") {
            layout.shadowDx = IntAttribute(element, L"dx");
            layout.shadowDy = IntAttribute(element, L"dy");
        }
    }
    return layout;
}

void LoadingLayout::DrawProgress(Graphics* g, QuillImage* bar) const {
    if (!bar)
        return;
    const int width = TResources::Get()->ProgressWidth(bar->GetWidth());
    // The picture is cropped, not stretched: at a width of 50, a 200 pixel bar shows its left 50
    // columns at full height.
    if (width > 0)
        g->DrawImage(bar, scaleX, scaleY, Rect(0, 0, width, bar->GetHeight()));
}

} // namespace Quill
