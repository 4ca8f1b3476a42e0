/*
 * Runs two confirmation dialogs: one asks before a level is left, the other before a relax session
 * starts again. Each constructor loads layout and window picture through its class's LoadWindow.
 * Each Draw paints the window first, then reads the window animation's alpha and vertical offset,
 * so that title and body fade and move together with the panel. A text whose font is not loaded is
 * skipped, and image tinting is switched off again at the end of each Draw.
 */
#include "game/menus/PauseMenuDialogs.h"

#include "framework/graphics/Graphics.h"
#include "framework/xml/XMLParser.h"
#include "game/menus/MenuCommon.h"
#include "game/settings/SettingsXml.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TSoundPlayer.h"

namespace Quill {

namespace {

namespace X = SettingsXml;

constexpr const char* kRelaxLayoutFile = "data/properties/settings.xml";
constexpr const char* kRelaxLoader = "Quill::TRelax_restart_sure::LoadWindow";

} // namespace

TPauseMenu_sure::TPauseMenu_sure() {
    LoadWindow();
}

void TPauseMenu_sure::ButtonDepress(int id) {
    // Only Yes touches the music; after No or Escape it plays on. Every id then goes to the base
    // handler, which starts the dimmer's fade-out and passes the id on to the dialog.
    if (id == kYesId)
        if (TSoundPlayer* sounds = TInstances::Get()->soundPlayer)
            sounds->FadeOutMusic();
    QuitStyleDialog::ButtonDepress(id);
}

void TPauseMenu_sure::Draw(Graphics* g) {
    const int drop = DrawWindow(g);
    if (FONT_ARIAL_GOLD_NUMS_SMALL) {
        g->SetFont(FONT_ARIAL_GOLD_NUMS_SMALL);
        g->WriteString(Text(L"IDS_PAUSE_MENU_SURE_TITLE", L"Quit"), mStartX + mTitleX, mStartY + mTitleY + drop, -1, 0);
    }
    if (FONT_ARIAL_12) {
        g->SetFont(FONT_ARIAL_12);
        const bool relax = Levels_Manager::Get()->IsRelax();
        DrawBody(g, Text(relax ? L"IDS_PAUSE_MENU_RELAX_TEXT" : L"IDS_PAUSE_MENU_SURE_TEXT", L"Are you sure?"),
                 mStartX + 70, mStartY + drop + 100, 306, 85);
    }
    g->SetColorizeImages(false);
}

TRelax_restart_sure::TRelax_restart_sure() {
    LoadWindow();
}

// A file without the section's Cancel element is read to its end.
void TRelax_restart_sure::LoadWindow() {
    // The callback runs for the Texts element only. Without that element the title offsets and the
    // text box keep their zeros.
    ReadDialogPlace(*this, kRelaxLayoutFile, kRelaxLoader, L"Settings/PauseMenu", L"RelaxSure",
                    [&](const XMLElement& e) {
                        mTitleX = X::Int(e, L"title_x");
                        mTitleY = X::Int(e, L"title_y");
                        mTextRect[0] = X::Int(e, L"text_x");
                        mTextRect[1] = X::Int(e, L"text_y");
                        mTextRect[2] = X::Int(e, L"text_wid");
                        mTextRect[3] = X::Int(e, L"text_hei");
                    });
    mWindowImage = menus::Picture(L"data/mainmenu/window_quit");
    Resize(x, y, width, height);
}

void TRelax_restart_sure::Draw(Graphics* g) {
    TMyDialog::Draw(g);
    const TKeyframeAnimator* animator = GetAnimator();
    // Without an animator both values are 0: the texts get alpha 0 and no shift.
    const int alpha = animator ? int(menus::Channel(*animator, TKeyframeAnimator::kAlpha, 0)) : 0;
    const int drop = animator ? int(menus::Channel(*animator, TKeyframeAnimator::kOffsetY, 0)) : 0;
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, alpha));
    if (FONT_ARIAL_20) {
        g->SetFont(FONT_ARIAL_20);
        g->WriteString(menus::Text(L"IDS_RELAX_RESTART_SURE_TITLE", L"Quit"), mStartX + mTitleX,
                       mStartY + drop + mTitleY, -1, 0);
    }
    if (FONT_ARIAL_12) {
        g->SetFont(FONT_ARIAL_12);
        const std::wstring text = menus::Text(L"IDS_RELAX_RESTART_SURE_TEXT", L"Are you sure?");
        const int h = g->GetWordWrappedHeight(text, mTextRect[2], -1, 0);
        // Half the spare height goes above the text: in a box 80 high, a text 50 high starts 15
        // lower than the box. A text 100 high starts 10 above it.
        g->WriteWordWrapped(Rect(mStartX + mTextRect[0], mStartY + drop + mTextRect[1] + (mTextRect[3] - h) / 2,
                                 mTextRect[2], mTextRect[3]),
                            text, -1, 0);
    }
    g->SetColorizeImages(false);
}

} // namespace Quill
