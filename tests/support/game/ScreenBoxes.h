#pragma once

// Rectangles of the running level's screen as the player meets them: a
// board object's click rectangle, and what a player points at and clicks at
// the foot of the level: the level screen's own controls (its menu button),
// every button of the bar with the goals board, and the bar's panel under
// them. A window the level opens to explain something must leave those in
// view.

#include "framework/widgets/Widget.h"
#include "game/floor/Object.h"
#include "game/floor/TGame.h"
#include "game/floor/TGameWidget.h"
#include "game/floor/UI_folder_manager.h"
#include "game/settings/TXML_params.h"

#include <string>
#include <typeinfo>
#include <vector>

namespace gametest {

struct ScreenBox {
    int x, y, w, h;
    std::string what;
    bool Overlaps(const ScreenBox& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

// Where the scene's hit test finds the object.
inline ScreenBox ObjectBox(const Quill::Object& o, const std::string& what = {}) {
    return {int(o.x + float(o.frameDx)), int(o.y + float(o.frameDy)), o.frameWidth, o.frameHeight, what};
}

inline std::vector<ScreenBox> FootControls(const TGame& scene, const Quill::TXML_params& settings) {
    std::vector<ScreenBox> controls;
    if (scene.widget)
        for (const Quill::Widget* control : scene.widget->children)
            if (control->visible)
                controls.push_back(
                    {control->x, control->y, control->width, control->height, "a control of the screen"});
    if (scene.uiBar)
        for (const Quill::UI_folder_manager::sUI_folder* folder : scene.uiBar->folders)
            controls.push_back(ObjectBox(*folder, std::string("the bar's ") + typeid(*folder).name()));
    controls.push_back(
        {settings.mUIPanelX, settings.mUIPanelY, settings.mUIPanelWidth, settings.mUIPanelHeight, "the bar's panel"});
    return controls;
}

} // namespace gametest
