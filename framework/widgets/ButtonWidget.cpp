/*
 * Implements a push button that passes mouse events on to its listener and draws itself as a
 * framed box or from state pictures. The mouse handlers and Update share isDown, isOver and
 * overAlpha with the drawing code: the handlers set where a fade starts, Update moves it one step
 * at a time, and Draw turns the strength into a blend. Whatever changes the look marks the widget
 * dirty, since the change would not be repainted otherwise. DialogButton keeps all the event
 * handling and replaces only the drawing, falling back to the framed look when it has no image.
 */
#include "framework/widgets/ButtonWidget.h"

#include "engine/system/KMiscTools.h"
#include "framework/graphics/FontManager.h"
#include "framework/graphics/Graphics.h"
#include "framework/util/PathUtil.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>

namespace Quill {

namespace {
// Indices into the colour tables below, whose rows have to stay in this order.
constexpr int kColorLabel = 0, kColorLabelOver = 1, kColorDark = 2, kColorLight = 3, kColorMedium = 4, kColorFace = 5;
constexpr int kDefaultFontSize = 12;
// The label of the picture look sits this much above the box's middle.
constexpr int kImageLabelRaise = 6;

// Label and label-over colours are equal here, so a button without an over picture need not
// repaint when the mouse merely passes over it.
const int kButtonColors[6][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};
const int kDialogButtonColors[6][3] = {{255, 255, 255}, {255, 255, 255}, {0, 0, 0},
                                       {255, 255, 255}, {132, 132, 132}, {212, 212, 212}};

// The over picture at the strength of overAlpha, multiplied in by colour.
Color FadeColor(double overAlpha) {
    return Color(255, 255, 255, static_cast<int>(overAlpha * 255));
}
} // namespace

// SetFont is virtual, but during construction the call reaches this class's version even for a
// derived button, so an override does not see it.
ButtonWidget::ButtonWidget(int buttonId, ButtonListener* buttonListener) : id(buttonId), listener(buttonListener) {
    // Buttons rarely paint their whole box: marking one dirty redraws what
    // lies behind it.
    seeThrough = true;
    SetColors(kButtonColors, 6);
    SetFont(nullptr);
}

ButtonWidget::~ButtonWidget() = default;

// The held default font is let go on every call, and fetched again only when null is passed. When
// that fails, font stays null, and the code that measures the label checks for it.
void ButtonWidget::SetFont(QuillFont* newFont) {
    font = newFont;
    m_defaultFont.Reset();
    if (font != nullptr)
        return;
    WidgetHost* host = GetWidgetHost();
    FontManager* fonts = host != nullptr ? host->GetFontManager() : nullptr;
    if (fonts == nullptr) {
        KMiscTools::log("Quill::ButtonWidget::SetFont: WARNING : no font manager for the default font.");
        return;
    }
    // The handle stays with the button so that a purge of unused fonts
    // never frees the font under it.
    m_defaultFont = fonts->GetSharedFont(GetWindowsFontsFolder() + L"arial.ttf", L"12");
    font = m_defaultFont.Get();
    if (font == nullptr) {
        KMiscTools::log("Quill::ButtonWidget::SetFont: WARNING : default font could not be loaded.");
        return;
    }
    font->SetPointSize(kDefaultFontSize);
}

// A button held while the mouse is dragged off it counts as up until the mouse returns, because
// isDown alone is not enough.
bool ButtonWidget::IsButtonDown() {
    return isDown && isOver && !disabled;
}

// A held button changes between its pressed and released looks as the mouse crosses its edge,
// hence isDown. With fewer than two colours there is nothing to compare, so a change is assumed.
bool ButtonWidget::OverChangesLook() const {
    return isDown || overImage != nullptr || overRect.width != 0 || colors.size() < 2 || colors[0] != colors[1];
}

void ButtonWidget::Update() {
    Widget::Update();
    if (isDown && isOver && listener != nullptr)
        listener->ButtonDownTick(id);
    // With a fade-in speed of 0.25 the over picture reaches full strength in four updates. The
    // fall waits while the button is held, so dragging off a pressed button keeps the strength
    // until the release.
    if (isOver) {
        if (overAlphaFadeInSpeed > 0 && overAlpha < 1) {
            overAlpha = std::min(1.0, overAlpha + overAlphaFadeInSpeed);
            MarkDirty();
        }
    } else if (!isDown && overAlpha > 0) {
        overAlpha = overAlphaSpeed > 0 ? std::max(0.0, overAlpha - overAlphaSpeed) : 0.0;
        MarkDirty();
    }
}

void ButtonWidget::SetDisabled(bool disable) {
    Widget::SetDisabled(disable);
    // The base class has already stored the state; a repaint is asked for here only when a
    // disabled picture exists to show.
    if (disabledImage != nullptr || disabledRect.width != 0)
        MarkDirty();
}

void ButtonWidget::MouseEnter() {
    // Without a fade-in nothing would raise a strength left from an unfinished fade-out, and the
    // over picture would stay pale. At 0 the drawing code takes its plain path and shows it in
    // full.
    if (overAlphaFadeInSpeed == 0 && overAlpha > 0)
        overAlpha = 0;
    if (OverChangesLook())
        MarkDirty();
    if (listener != nullptr)
        listener->ButtonMouseEnter(id);
}

void ButtonWidget::MouseLeave() {
    // A strength above 0 with a fall speed is left alone, so a fade-in broken off at 0.6 falls
    // from 0.6. Only a button that had no strength yet jumps to 1 first.
    if (overAlphaSpeed == 0 && overAlpha > 0)
        overAlpha = 0;
    else if (overAlphaSpeed > 0 && overAlpha == 0)
        overAlpha = 1; // the over picture fades out from full strength
    if (OverChangesLook())
        MarkDirty();
    if (listener != nullptr)
        listener->ButtonMouseLeave(id);
}

void ButtonWidget::MouseMove(int px, int py) {
    if (listener != nullptr)
        listener->ButtonMouseMove(id, px, py);
}

void ButtonWidget::MouseDown(int, int, int button, int clickCount) {
    // The listener hears the signed click count every widget gets: negative
    // for the right button, 3 for the middle one.
    const int signedCount = button == 1 ? -clickCount : button == 2 ? 3 : clickCount;
    // A double right click arrives as -2. The two-argument form is called because its default
    // forwards to the one-argument form, so a listener may override either.
    if (listener != nullptr)
        listener->ButtonPress(id, signedCount);
    MarkDirty();
}

// The press was reported at once in MouseDown; this only adds the release, and only while the
// application has the focus. The repaint happens in any case, to take back the pressed look.
void ButtonWidget::MouseUp(int, int, int, int) {
    // A release away from the button reports nothing.
    if (isOver && widgetManager != nullptr && widgetManager->appHasFocus && listener != nullptr)
        listener->ButtonDepress(id);
    MarkDirty();
}

void ButtonWidget::DrawButtonImage(Graphics* g, QuillImage* image, const Rect& rect, int px, int py) {
    if (rect.width != 0)
        g->DrawImage(image, px, py, rect);
    else
        g->DrawImage(image, px, py);
}

// Centres with integer division: a width of 100 and a text of 40 give 30, or 60 when
// right-aligned. A text wider than the button gets a negative position. Without a font only the
// offsets remain.
void ButtonWidget::GetLabelPosition(int* px, int* py) {
    int lx = 0, ly = 0;
    if (font != nullptr) {
        const int textWidth = font->StringWidth(label);
        if (labelJustify == 0)
            lx = (width - textWidth) / 2;
        else if (labelJustify == 1)
            lx = width - textWidth;
        ly = height / 2 - font->GetAscent() / 2;
    }
    *px = lx + labelOffsetX;
    *py = ly + labelOffsetY;
}

void ButtonWidget::DrawLabel(Graphics* g, int colorIndex, int px, int py) {
    g->SetFont(font);
    g->SetColor(GetColor(colorIndex));
    g->DrawString(label, px, py);
}

void ButtonWidget::Draw(Graphics* g) {
    if (noDraw)
        return;
    // The comparison flips the look when inverted is set: such a button is drawn pressed at rest
    // and released while held. What the listener hears does not change.
    const bool pressed = IsButtonDown() != inverted;
    // Only the normal and the down image choose the picture look; a button with just an over image
    // is still drawn framed.
    if (buttonImage == nullptr && downImage == nullptr)
        DrawFramedLook(g, pressed);
    else
        DrawImageLook(g, pressed);
}

void ButtonWidget::DrawFramedLook(Graphics* g, bool pressed) {
    if (!frameNoDraw) {
        g->SetColor(GetColor(kColorFace));
        g->FillRect(0, 0, width, height);
        // The light edge is top-left when raised and bottom-right when sunk.
        const int topLeft = pressed ? kColorDark : kColorLight;
        // The bottom and right lines run the full length and are drawn last, so they own the two
        // corners they share with the other edge.
        const int bottomRight = pressed ? kColorLight : kColorDark;
        g->SetColor(GetColor(topLeft));
        g->FillRect(0, 0, width - 1, 1);
        g->FillRect(0, 0, 1, height - 1);
        g->SetColor(GetColor(bottomRight));
        g->FillRect(0, height - 1, width, 1);
        g->FillRect(width - 1, 0, 1, height);
        g->SetColor(GetColor(kColorMedium));
        // The medium line lies one pixel inside the dark edge and gives it depth. On a box 20 by
        // 10 it fills row 1 from x = 1 to 17 when sunk, and row 8 from x = 1 to 18 when raised.
        if (pressed) {
            g->FillRect(1, 1, width - 3, 1);
            g->FillRect(1, 1, 1, height - 3);
        } else {
            g->FillRect(1, height - 2, width - 2, 1);
            g->FillRect(width - 2, 1, 1, height - 2);
        }
    }
    // Outside the frame test, so a button with frameNoDraw still shows its label and its pressed
    // shift.
    int lx = 0, ly = 0;
    GetLabelPosition(&lx, &ly);
    if (pressed) {
        lx += downOffsetX;
        ly += downOffsetY;
    }
    DrawLabel(g, isOver ? kColorLabelOver : kColorLabel, lx, ly);
}

void ButtonWidget::DrawImageLook(Graphics* g, bool pressed) {
    int lx = 0, ly = 0;
    GetLabelPosition(&lx, &ly);
    ly -= kImageLabelRaise;
    const bool hasNormal = HasPicture(buttonImage, normalRect);
    const bool hasOver = HasPicture(overImage, overRect);
    // Without a down picture the over or normal one is drawn one pixel right and down to suggest
    // the press. This branch returns, so neither the disabled picture nor the fade applies to the
    // pressed look.
    if (pressed) {
        if (HasPicture(downImage, downRect))
            DrawButtonImage(g, downImage, downRect, 0, 0);
        else if (hasOver)
            DrawButtonImage(g, overImage, overRect, 1, 1);
        else
            DrawButtonImage(g, buttonImage, normalRect, 1, 1);
        DrawLabel(g, kColorLabelOver, lx + downOffsetX, ly + downOffsetY);
        return;
    }
    if (disabled && HasPicture(disabledImage, disabledRect)) {
        DrawButtonImage(g, disabledImage, disabledRect, 0, 0);
    } else if (overAlpha > 0 && hasOver) {
        // The normal picture lies under a partly faded over picture so that the two blend; at full
        // strength it is left out.
        if (hasNormal && overAlpha < 1)
            DrawButtonImage(g, buttonImage, normalRect, 0, 0);
        g->SetColorizeImages(true);
        g->SetColor(FadeColor(overAlpha));
        DrawButtonImage(g, overImage, overRect, 0, 0);
        // Switched off again at once, or pictures drawn later would be coloured as well.
        g->SetColorizeImages(false);
    } else if ((isOver || isDown) && hasOver) {
        // Reached at strength 0, as for buttons without fades. isDown keeps the over picture on a
        // held button when the mouse has left it.
        DrawButtonImage(g, overImage, overRect, 0, 0);
    } else if (hasNormal) {
        DrawButtonImage(g, buttonImage, normalRect, 0, 0);
    }
    DrawLabel(g, isOver ? kColorLabelOver : kColorLabel, lx, ly);
}

DialogButton::DialogButton(QuillImage* image, int buttonId, ButtonListener* buttonListener)
    : ButtonWidget(buttonId, buttonListener), componentImage(image) {
    showHandCursor = true;
    // Replaces the table the base constructor has just set; the label becomes white, with or
    // without the mouse over it.
    SetColors(kDialogButtonColors, 6);
}

DialogButton::~DialogButton() = default;

void DialogButton::Draw(Graphics* g) {
    if (noDraw)
        return;
    if (componentImage == nullptr) {
        ButtonWidget::Draw(g);
        return;
    }
    // A label that cannot be drawn suppresses the whole button, image included.
    if (font == nullptr && !label.empty())
        return;
    // Read once and used for both the shift and its undoing, so the two translations match. Unlike
    // the base class, inverted plays no part here.
    const bool pressed = IsButtonDown();
    const Rect dest(0, 0, width, height);
    if (normalRect.width == 0) {
        // The whole image is the look: the pressed shift moves it too.
        if (pressed)
            g->Translate(translateX, translateY);
        g->DrawImage(componentImage, dest, Rect(0, 0, componentImage->GetWidth(), componentImage->GetHeight()));
    } else {
        // The disabled look needs its own rectangle; without one a disabled button goes on to the
        // fade and normal looks.
        if (disabled && disabledRect.width > 0 && disabledRect.height > 0) {
            g->DrawImage(componentImage, dest, disabledRect);
        } else if (pressed) {
            g->DrawImage(componentImage, dest, downRect);
        } else if (overAlpha > 0) {
            if (overAlpha < 1)
                g->DrawImage(componentImage, dest, normalRect);
            g->SetColorizeImages(true);
            g->SetColor(FadeColor(overAlpha));
            g->DrawImage(componentImage, dest, overRect);
            g->SetColorizeImages(false);
        } else {
            g->DrawImage(componentImage, dest, isOver ? overRect : normalRect);
        }
        if (pressed)
            g->Translate(translateX, translateY); // only the label moves
    }
    // Here the label is centred by the font's full height, where the base class uses the ascent,
    // and the alignment setting has no effect.
    if (font != nullptr) {
        g->SetFont(font);
        g->SetColor(GetColor(isOver ? 1 : 0));
        g->DrawString(label, (width - font->StringWidth(label)) / 2 + textOffsetX,
                      height / 2 - font->GetHeight() / 2 + textOffsetY);
    }
    // Undoes the one shift that either branch above made; left in place, it would move whatever is
    // drawn next with this Graphics.
    if (pressed)
        g->Translate(-translateX, -translateY);
}

} // namespace Quill
