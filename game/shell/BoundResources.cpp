/*
 * Copies fonts and pictures out of the resource manager into global pointers, so that drawing code
 * reaches them without a lookup by id. Each Extract function runs the same loop, Bind, over its
 * own table, and UnbindResources walks those tables again to null what was set. The application
 * loads the Init group before extracting it, and unbinds right after deleting the resources.
 */
#include "game/shell/BoundResources.h"

#include "framework/resources/ResourceManager.h"

#include <initializer_list>

namespace Quill {

// Null until their table is bound. They are borrowed from the manager, so nobody may delete
// through them.
QuillFont* FONT_ARIAL_11 = nullptr;
QuillFont* FONT_ARIAL_12 = nullptr;
QuillFont* FONT_ARIAL_18 = nullptr;
QuillFont* FONT_ARIAL_20 = nullptr;
QuillFont* FONT_ARIAL_GOLD_NUMS_SMALL = nullptr;
QuillFont* FONT_ARIAL_NUMS = nullptr;
QuillFont* FONT_ARIAL_SILVER_NUMS_SMALL = nullptr;
QuillFont* FONT_CREDITS_BLACK = nullptr;
QuillFont* FONT_CREDITS_WHITE = nullptr;
QuillFont* FONT_GOLD_NUM = nullptr;
QuillImage* IMAGE_GFX_CUSTOM_DRAGGING = nullptr;
QuillImage* IMAGE_GFX_CUSTOM_POINTER = nullptr;
QuillImage* IMAGE_GFX_CUSTOM_POINTER_DOWN = nullptr;
QuillImage* IMAGE_GFX_CUSTOM_TEXT = nullptr;
QuillImage* IMAGE_EDIT_BG = nullptr;
QuillImage* IMAGE_BUTTON_BIG_0 = nullptr;
QuillImage* IMAGE_BUTTON_BIG_1 = nullptr;
QuillImage* IMAGE_BUTTON_BIG_2 = nullptr;
QuillImage* IMAGE_BUTTON_MEDIUM_0 = nullptr;
QuillImage* IMAGE_BUTTON_MEDIUM_1 = nullptr;
QuillImage* IMAGE_BUTTON_SMALL_0 = nullptr;
QuillImage* IMAGE_BUTTON_SMALL_1 = nullptr;

// A true flag does not prove that the pointers are set, since a failed binding raises it too; the
// Extract function's result tells that.
bool gInitResourcesBound = false;
bool gMainMenuResourcesBound = false;
bool gGUIResourcesBound = false;

namespace {

// One row of a binding table: the id and where its pointer goes (a font or
// an image).
struct Binding {
    // A row fills exactly one of font and image and leaves the other null. The loops test font
    // first and otherwise write through image without a test.
    const wchar_t* id;
    QuillFont** font;
    QuillImage** image;
};

// Row order decides what a failure leaves behind: if FONT_ARIAL_18, the third row, cannot be had,
// the first two pointers are set and the later ones are not touched.
const Binding kInitTable[] = {
    {L"FONT_ARIAL_11", &FONT_ARIAL_11, nullptr},
    {L"FONT_ARIAL_12", &FONT_ARIAL_12, nullptr},
    {L"FONT_ARIAL_18", &FONT_ARIAL_18, nullptr},
    {L"FONT_ARIAL_20", &FONT_ARIAL_20, nullptr},
    {L"FONT_ARIAL_GOLD_NUMS_SMALL", &FONT_ARIAL_GOLD_NUMS_SMALL, nullptr},
    {L"FONT_ARIAL_NUMS", &FONT_ARIAL_NUMS, nullptr},
    {L"FONT_ARIAL_SILVER_NUMS_SMALL", &FONT_ARIAL_SILVER_NUMS_SMALL, nullptr},
    {L"FONT_CREDITS_BLACK", &FONT_CREDITS_BLACK, nullptr},
    {L"FONT_CREDITS_WHITE", &FONT_CREDITS_WHITE, nullptr},
    {L"FONT_GOLD_NUM", &FONT_GOLD_NUM, nullptr},
    {L"IMAGE_GFX_CUSTOM_DRAGGING", nullptr, &IMAGE_GFX_CUSTOM_DRAGGING},
    {L"IMAGE_GFX_CUSTOM_POINTER", nullptr, &IMAGE_GFX_CUSTOM_POINTER},
    {L"IMAGE_GFX_CUSTOM_POINTER_DOWN", nullptr, &IMAGE_GFX_CUSTOM_POINTER_DOWN},
    {L"IMAGE_GFX_CUSTOM_TEXT", nullptr, &IMAGE_GFX_CUSTOM_TEXT},
};

const Binding kMainMenuTable[] = {
    {L"IMAGE_EDIT_BG", nullptr, &IMAGE_EDIT_BG},
};

const Binding kGUITable[] = {
    {L"IMAGE_BUTTON_BIG_0", nullptr, &IMAGE_BUTTON_BIG_0},
    {L"IMAGE_BUTTON_BIG_1", nullptr, &IMAGE_BUTTON_BIG_1},
    {L"IMAGE_BUTTON_BIG_2", nullptr, &IMAGE_BUTTON_BIG_2},
    {L"IMAGE_BUTTON_MEDIUM_0", nullptr, &IMAGE_BUTTON_MEDIUM_0},
    {L"IMAGE_BUTTON_MEDIUM_1", nullptr, &IMAGE_BUTTON_MEDIUM_1},
    {L"IMAGE_BUTTON_SMALL_0", nullptr, &IMAGE_BUTTON_SMALL_0},
    {L"IMAGE_BUTTON_SMALL_1", nullptr, &IMAGE_BUTTON_SMALL_1},
};

// N is deduced from the array, so a new row is picked up here and in Clear with no count to
// adjust.
template <size_t N> bool Bind(ResourceManager* manager, const Binding (&table)[N], bool& bound) {
    bound = true;
    if (!manager)
        return false;
    try {
        // The temporary handle goes at once: the manager's own record keeps
        // the object alive for as long as the game needs it.
        for (const Binding& row : table) {
            if (row.font)
                *row.font = manager->GetFontThrow(row.id).Get();
            else
                *row.image = manager->GetImageThrow(row.id).Get();
        }
    } catch (const ResourceManagerException&) {
        // Only the manager's own exception becomes a false result; any other one passes on to the
        // caller.
        return false;
    }
    return true;
}

template <size_t N> void Clear(const Binding (&table)[N]) {
    for (const Binding& row : table) {
        if (row.font)
            *row.font = nullptr;
        else
            *row.image = nullptr;
    }
}

} // namespace

// The application ends its start on false, because the cursors it sets up next come from this
// table.
bool ExtractInitResources(ResourceManager* manager) {
    return Bind(manager, kInitTable, gInitResourcesBound);
}

bool ExtractMainMenuResources(ResourceManager* manager) {
    return Bind(manager, kMainMenuTable, gMainMenuResourcesBound);
}

bool ExtractGUIResources(ResourceManager* manager) {
    return Bind(manager, kGUITable, gGUIResourcesBound);
}

// Works whichever groups were bound: for one that never was, it writes null over null. The
// application's destructor relies on this after a start that failed early.
void UnbindResources() {
    Clear(kInitTable);
    Clear(kMainMenuTable);
    Clear(kGUITable);
    gInitResourcesBound = gMainMenuResourcesBound = gGUIResourcesBound = false;
}

} // namespace Quill
