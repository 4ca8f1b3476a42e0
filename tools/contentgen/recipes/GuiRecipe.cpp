// The shared interface pictures the manifest names: the four cursors, the
// blank button faces in their states and the edit field's background.
#include "art/Art.h"
#include "art/Picture.h"
#include "recipes/Recipes.h"

#include <cairo.h>

#include <string>

namespace contentgen {
namespace {

using namespace art;

// The arrow: cream with the warm outline, tip at (2, 2), the hot spot.
void arrow(cairo_t* cr, double scale, Colour fill) {
    cairo_save(cr);
    cairo_translate(cr, 2, 2);
    cairo_scale(cr, scale, scale);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, 21);
    cairo_line_to(cr, 5.5, 16);
    cairo_line_to(cr, 9.5, 24.5);
    cairo_line_to(cr, 13.5, 22.5);
    cairo_line_to(cr, 9.5, 14.5);
    cairo_line_to(cr, 16.5, 14);
    cairo_close_path(cr);
    cairo_restore(cr);
    shaded(cr, fill, {2, 2, 17 * scale, 25 * scale}, 2.0);
}

void pointer(Picture& p) {
    arrow(p.cr(), 1.0, palette::paper);
}

// Pressed: the same arrow a little smaller and warmer.
void pointerDown(Picture& p) {
    arrow(p.cr(), 0.9, palette::gold);
}

// The hand (over things that can be clicked, and while dragging): a
// gloved hand pointing up, fingertip at the hot spot's corner.
void dragging(Picture& p) {
    cairo_t* cr = p.cr();
    // Folded fingers and the palm.
    roundedRect(cr, {6, 13, 19, 16}, 6);
    shaded(cr, palette::white, {6, 13, 19, 16}, 2.0);
    for (int i = 0; i < 3; ++i) {
        roundedRect(cr, {11.5 + i * 4.6, 11 + i * 0.6, 5.2, 8}, 2.6);
        flat(cr, palette::white, 1.6);
    }
    // The pointing finger.
    roundedRect(cr, {6, 2, 6, 17}, 3);
    flat(cr, palette::white, 2.0);
    // The thumb tucked on the left.
    roundedRect(cr, {2, 15, 8, 6}, 3);
    flat(cr, palette::white, 1.6);
    cairo_move_to(cr, 9, 24);
    cairo_line_to(cr, 21, 24);
    detail(cr, 1.2);
}

// The text cursor: an I-beam centred on the hot spot's column.
void textBeam(Picture& p) {
    cairo_t* cr = p.cr();
    cairo_move_to(cr, 12, 4);
    cairo_curve_to(cr, 14, 4, 16, 5, 16, 7);
    cairo_curve_to(cr, 16, 5, 18, 4, 20, 4);
    cairo_move_to(cr, 16, 7);
    cairo_line_to(cr, 16, 25);
    cairo_move_to(cr, 12, 28);
    cairo_curve_to(cr, 14, 28, 16, 27, 16, 25);
    cairo_curve_to(cr, 16, 27, 18, 28, 20, 28);
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_set_line_width(cr, 5);
    setColour(cr, palette::outline);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    cairo_set_line_width(cr, 2);
    setColour(cr, palette::paper);
    cairo_stroke(cr);
}

// The edit field: a sunken dark strip in a thin wooden rim, under the
// white text of the name fields and the players list.
void editField(Picture& p) {
    cairo_t* cr = p.cr();
    const Box b{1.5, 1.5, p.width() - 3.0, p.height() - 3.0};
    roundedRect(cr, b, 10);
    flat(cr, palette::woodWarm);
    const Box paper{5, 5, p.width() - 10.0, p.height() - 10.0};
    roundedRect(cr, paper, 7);
    verticalGradient(cr, paper, darker(palette::panel, 0.25), lighter(palette::panel, 0.1));
    roundedRect(cr, paper, 7);
    detail(cr, 1.5);
}

struct ButtonPicture {
    const char* file;
    int width, height;
    ButtonState state;
};

// Big buttons have normal, hover and pressed faces; medium and small ones
// normal and hover.
const ButtonPicture kButtons[] = {
    {"button_big_0", 220, 60, ButtonState::Normal},   {"button_big_1", 220, 60, ButtonState::Hover},
    {"button_big_2", 220, 60, ButtonState::Pressed},  {"button_medium_0", 160, 48, ButtonState::Normal},
    {"button_medium_1", 160, 48, ButtonState::Hover}, {"button_small_0", 76, 42, ButtonState::Normal},
    {"button_small_1", 76, 42, ButtonState::Hover},
};

Task pictureTask(const std::string& file, int w, int h, void (*draw)(Picture&)) {
    return {file, 1, [=](Output& out) {
                Picture p(w, h);
                draw(p);
                return p.save(out, "gui/" + file + ".png");
            }};
}

} // namespace

Recipe guiRecipe() {
    Recipe r;
    r.name = "gui";
    r.source = __FILE__;
    r.modules = {"art"};
    r.tasks = [](const Output&) {
        std::vector<Task> tasks{
            pictureTask("cursor_pointer", 32, 32, pointer),   pictureTask("cursor_pointer_down", 32, 32, pointerDown),
            pictureTask("cursor_dragging", 32, 32, dragging), pictureTask("cursor_text", 32, 32, textBeam),
            pictureTask("edit_bg", 300, 44, editField),
        };
        for (const ButtonPicture& b : kButtons)
            tasks.push_back({b.file, 1, [b](Output& out) {
                                 // Room for the hover glow around the face.
                                 Picture p(b.width, b.height);
                                 button(p.cr(), {4, 4, b.width - 8.0, b.height - 8.0}, b.state);
                                 return p.save(out, std::string("gui/") + b.file + ".png");
                             }});
        return tasks;
    };
    return r;
}

} // namespace contentgen
