/*
 * Gives a family of small message dialogs their shared layout, window, dimmer and text drawing.
 * Each concrete constructor calls LoadWindow and, where one button is enough, changes the buttons
 * afterwards. Each Draw begins with DrawWindow, which paints dimmer and window, sets the text
 * colour and returns the vertical shift that must be added to every text position. It ends by
 * turning image tinting off, so that the setting does not reach whatever is drawn next.
 * ReadDialogPlace is the layout reader behind them and also serves dialogs outside this family.
 */
#include "game/menus/QuitDialogs.h"

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/properties/QuillProperties.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/xml/XMLParser.h"
#include "game/settings/SettingsXml.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Profile.h"
#include "game/shell/TKeyframeAnimator.h"

namespace Quill {

namespace {

namespace X = SettingsXml;

constexpr const char* kQuitLayoutFile = "data/properties/mainmenu.xml";
constexpr const char* kQuitLoader = "Quill::corruptedProfile::LoadLayout";
constexpr int kQuitDimStep = 15, kQuitDimMaximum = 100;
// The one button sits inside the window; the other one so far left that
// it never shows.
constexpr int kOneButtonX = 164, kHiddenButtonX = -500;

} // namespace

QuitStyleDialog::QuitStyleDialog() : mDimmer(Color(0, 0, 0, 255), kQuitDimStep, kQuitDimMaximum) {}

void ReadDialogPlace(TMyDialog& dialog, const char* file, const char* loader, const std::wstring& section,
                     const std::wstring& name, const std::function<void(const XMLElement&)>& onTexts) {
    // Elements inside the dialog's own element carry its name in their section path: for section
    // "Settings/MainMenu" and name "Sure" they are matched under "Settings/MainMenu/Sure".
    const std::wstring inside = section + L"/" + name;
    bool done = false;
    X::WalkStartElements(file, loader, [&](const XMLElement& e) {
        // The callback has no way to end the walk, so once Cancel has been read the remaining
        // elements are passed over one by one.
        if (done)
            return;
        if (e.section == section && e.value == name) {
            dialog.mStartX = X::Int(e, L"x");
            dialog.mStartY = X::Int(e, L"y");
        } else if (e.section == inside) {
            if (e.value == L"Texts") {
                onTexts(e);
            } else if (e.value == L"Ok") {
                dialog.mYesX = X::Int(e, L"but_x");
                dialog.mYesY = X::Int(e, L"but_y");
            } else if (e.value == L"Cancel") {
                dialog.mNoX = X::Int(e, L"but_x");
                dialog.mNoY = X::Int(e, L"but_y");
                // Cancel has to come last among the dialog's elements in the layout file: a Texts
                // or Ok placed after it is not read, and its fields keep their earlier values.
                done = true;
            }
        }
    });
}

void QuitStyleDialog::LoadLayout() {
    ReadDialogPlace(*this, kQuitLayoutFile, kQuitLoader, L"Settings/MainMenu", L"Sure", [&](const XMLElement& e) {
        mTitleX = X::Int(e, L"title_x");
        mTitleY = X::Int(e, L"title_y");
        mTextX = X::Int(e, L"text_x");
        mTextY = X::Int(e, L"text_y");
    });
}

// Called from the derived constructors, not from the base one. It writes both buttons' positions
// from the layout file, so any change to them has to come after it.
void QuitStyleDialog::LoadWindow() {
    LoadLayout();
    if (QuillAppBase* app = GetApp())
        mWindowImage = app->GetImageManager()->GetSharedImage(L"data/mainmenu/window_quit");
    Resize(x, y, width, height);
}

void QuitStyleDialog::Update() {
    TMyDialog::Update();
    mDimmer.Update();
}

void QuitStyleDialog::ButtonDepress(int id) {
    mDimmer.StartFadeOut();
    TMyDialog::ButtonDepress(id);
}

// Call it after LoadWindow, which would otherwise put the layout file's button positions back.
void QuitStyleDialog::OfferOneButton(const std::wstring& label) {
    // Hiding alone does not last, because the window's frame step shows both buttons once it has
    // faded in. The far left position is what keeps No out of sight from then on.
    mNoButton->visible = false;
    mYesButton->label = label;
    mYesX = kOneButtonX;
    mNoX = kHiddenButtonX;
}

std::wstring QuitStyleDialog::Text(const wchar_t* id, const wchar_t* fallback) {
    QuillAppBase* app = GetApp();
    // A null fallback is allowed and counts as an empty string, both here without a string table
    // and below for a missing id.
    if (!app || !app->GetStrings())
        return fallback ? fallback : L"";
    return fallback ? app->GetStrings()->GetString(id, fallback) : app->GetStrings()->GetString(id, L"");
}

int QuitStyleDialog::DrawWindow(Graphics* g) {
    // The dimmer goes first so that it darkens the screen behind the window and not the window
    // itself.
    mDimmer.Draw(g);
    TMyDialog::Draw(g);
    const TKeyframeAnimator* animator = GetAnimator();
    int alpha = 0, drop = 0;
    // Until the animator has its offset channel running, both values stay 0, so the texts start
    // with alpha 0 instead of appearing ahead of the window.
    if (animator && animator->running.size() > TKeyframeAnimator::kOffsetY) {
        alpha = int(animator->running[TKeyframeAnimator::kAlpha].value);
        drop = int(animator->running[TKeyframeAnimator::kOffsetY].value);
    }
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, alpha));
    return drop;
}

void QuitStyleDialog::DrawBody(Graphics* g, const std::wstring& text, int bx, int by, int bw, int bh) {
    // The caller selects the font beforehand, since the wrapped height is measured with it.
    if (!g->GetFont())
        return;
    // In a box 85 high, a text that wraps to 45 starts (85 - 45) / 2 = 20 below the box's top.
    const int h = g->GetWordWrappedHeight(text, bw, -1, 0);
    g->WriteWordWrapped(Rect(bx, by + (bh - h) / 2, bw, bh), text, -1, 0);
}

TMainMenu_sure::TMainMenu_sure() {
    LoadWindow();
}

void TMainMenu_sure::Draw(Graphics* g) {
    const int drop = DrawWindow(g);
    if (FONT_ARIAL_20) {
        g->SetFont(FONT_ARIAL_20);
        g->WriteString(Text(L"IDS_MAIN_MENU_SURE_TITLE", L"Quit"), mStartX + mTitleX, mStartY + mTitleY + drop, -1, 0);
    }
    if (FONT_ARIAL_12) {
        g->SetFont(FONT_ARIAL_12);
        // This body is written as it stands at the layout's text position, without the word wrap
        // and box that DrawBody gives the longer messages.
        g->WriteString(Text(L"IDS_MAIN_MENU_SURE_TEXT", L"Are you sure?"), mStartX + mTextX, mStartY + mTextY + drop,
                       -1, 0);
    }
    g->SetColorizeImages(false);
}

corruptedProfile::corruptedProfile() {
    // The flag is cleared as soon as the dialog is built, not when the player answers it.
    GamePlay::Profile::Get()->mUserCorrupted = false;
    LoadWindow();
    OfferOneButton(Text(L"IDS_OK", L"OK"));
}

void corruptedProfile::Draw(Graphics* g) {
    const int drop = DrawWindow(g);
    if (FONT_ARIAL_GOLD_NUMS_SMALL) {
        g->SetFont(FONT_ARIAL_GOLD_NUMS_SMALL);
        g->WriteString(Text(L"IDS_CORRUPTED_PROFILE_TITLE", L"Error!"), mStartX + mTitleX, mStartY + mTitleY + drop, -1,
                       0);
    }
    if (FONT_ARIAL_12) {
        g->SetFont(FONT_ARIAL_12);
        DrawBody(g, Text(L"IDS_CORRUPTED_PROFILE_BODY", L"Profile restored. The previous profile was corrupt."),
                 mStartX + 70, mStartY + drop + 100, 306, 85);
    }
    g->SetColorizeImages(false);
}

// Unlike OfferOneButton, this keeps No as the working button, so the button positions from the
// layout stay as they are. No is hidden only until the window's frame step shows it.
TMainMenu_info::TMainMenu_info(char code) : mCode(code) {
    LoadWindow();
    mNoButton->visible = false;
    mNoButtonShifted = true;
    mYesButton->label = Text(L"IDS_OK", L"OK");
}

// The one button offered is No, relabelled; Yes never takes a click. The
// window's frame step shows both buttons once it has faded in.
void TMainMenu_info::UpdateContent(float) {
    // This has to be repeated on each content update, because the frame step would make Yes
    // visible again.
    mYesButton->visible = false;
    mNoButton->label = Text(L"IDS_OK", L"OK");
}

void TMainMenu_info::Draw(Graphics* g) {
    const int drop = DrawWindow(g);
    // Any code other than 'r' gets the survival texts. Their fallback is null, so a missing string
    // leaves its place empty.
    const bool relax = mCode == 'r';
    const std::wstring title =
        Text(relax ? L"IDS_MAIN_MENU_INFO_RELAX_TITLE" : L"IDS_MAIN_MENU_INFO_SURVIVAL_TITLE", nullptr);
    const std::wstring text =
        Text(relax ? L"IDS_MAIN_MENU_INFO_RELAX_TEXT" : L"IDS_MAIN_MENU_INFO_SURVIVAL_TEXT", nullptr);
    if (FONT_ARIAL_20) {
        g->SetFont(FONT_ARIAL_20);
        g->WriteString(title, mStartX + mTitleX, mStartY + mTitleY + drop, -1, 0);
    }
    if (FONT_ARIAL_12) {
        g->SetFont(FONT_ARIAL_12);
        DrawBody(g, text, mStartX + 64, mStartY + drop + 55, 323, 175);
    }
    g->SetColorizeImages(false);
}

TAccount_NewName_Error::TAccount_NewName_Error(int kind) : mKind(kind) {
    LoadWindow();
    // The label passed in is the button's own, so Yes keeps its wording and only the positions and
    // No's visibility change.
    OfferOneButton(mYesButton->label);
}

void TAccount_NewName_Error::Draw(Graphics* g) {
    const int drop = DrawWindow(g);
    if (FONT_ARIAL_GOLD_NUMS_SMALL) {
        g->SetFont(FONT_ARIAL_GOLD_NUMS_SMALL);
        g->WriteString(Text(L"IDS_ACCOUNT_NEWUSER_NAME_ERROR_TITLE", L"Quit"), mStartX + mTitleX,
                       mStartY + mTitleY + drop, -1, 0);
    }
    // A kind other than 0 or 1 leaves the body empty, and the window then shows its title alone.
    std::wstring text;
    if (mKind == 0)
        text = Text(L"IDS_ACCOUNT_NEWUSER_NAME_ERROR_TEXT_1", L"Are you sure?");
    else if (mKind == 1)
        text = Text(L"IDS_ACCOUNT_NEWUSER_NAME_ERROR_TEXT_2", L"Are you sure?");
    if (FONT_ARIAL_12) {
        g->SetFont(FONT_ARIAL_12);
        DrawBody(g, text, mStartX + 70, mStartY + drop + 100, 306, 85);
    }
    g->SetColorizeImages(false);
}

} // namespace Quill
