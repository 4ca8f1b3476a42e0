#pragma once

// Resources of the manifest bound by id to plain global pointers once their
// group has loaded. The resource manager keeps each object alive; the
// pointers are cleared when the game's resources are deleted.
namespace Quill {

class QuillFont;
class QuillImage;
class ResourceManager;

// Group "Init", bound during start-up.
extern QuillFont* FONT_ARIAL_11;
extern QuillFont* FONT_ARIAL_12;
extern QuillFont* FONT_ARIAL_18;
extern QuillFont* FONT_ARIAL_20;
extern QuillFont* FONT_ARIAL_GOLD_NUMS_SMALL;
extern QuillFont* FONT_ARIAL_NUMS;
extern QuillFont* FONT_ARIAL_SILVER_NUMS_SMALL;
extern QuillFont* FONT_CREDITS_BLACK;
extern QuillFont* FONT_CREDITS_WHITE;
extern QuillFont* FONT_GOLD_NUM;
extern QuillImage* IMAGE_GFX_CUSTOM_DRAGGING;
extern QuillImage* IMAGE_GFX_CUSTOM_POINTER;
extern QuillImage* IMAGE_GFX_CUSTOM_POINTER_DOWN;
extern QuillImage* IMAGE_GFX_CUSTOM_TEXT;

// Group "MainMenu", bound by the start-up loading job.
extern QuillImage* IMAGE_EDIT_BG;

// Group "GUI", bound by the start-up loading job.
extern QuillImage* IMAGE_BUTTON_BIG_0;
extern QuillImage* IMAGE_BUTTON_BIG_1;
extern QuillImage* IMAGE_BUTTON_BIG_2;
extern QuillImage* IMAGE_BUTTON_MEDIUM_0;
extern QuillImage* IMAGE_BUTTON_MEDIUM_1;
extern QuillImage* IMAGE_BUTTON_SMALL_0;
extern QuillImage* IMAGE_BUTTON_SMALL_1;

// Set when the table's binding has started.
extern bool gInitResourcesBound;
extern bool gMainMenuResourcesBound;
extern bool gGUIResourcesBound;

// Each binds its table in order and stops at the first id the manager
// cannot give (false): the ids before it stay bound, the rest stay null.
bool ExtractInitResources(ResourceManager* manager);
bool ExtractMainMenuResources(ResourceManager* manager);
bool ExtractGUIResources(ResourceManager* manager);

// Nulls every pointer and bound flag, once the resources are gone.
void UnbindResources();

} // namespace Quill
