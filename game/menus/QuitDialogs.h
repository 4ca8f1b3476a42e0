#pragma once

#include "game/shell/TMyDialog.h"
#include "game/shell/TScreenDimmer.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Quill {

class XMLElement;

// The place of a yes/no dialog in a layout file: the element `name` in
// `section` gives the dialog's x, y; inside it, Texts goes to onTexts and Ok
// and Cancel place the Yes and No buttons. Reading ends with Cancel, so
// later elements of the same names belong to other readers.
void ReadDialogPlace(TMyDialog& dialog, const char* file, const char* loader, const std::wstring& section,
                     const std::wstring& name, const std::function<void(const XMLElement&)>& onTexts);

// The small dialogs of the menus that share one window ("window_quit") and
// one layout section of the main menu's layout file, each darkening the
// screen behind it while it is open.
class QuitStyleDialog : public TMyDialog {
public:
    QuitStyleDialog();
    // The dialog's update, then the dimmer's.
    void Update() override;
    // The dimmer fades out while the window closes.
    void ButtonDepress(int id) override;
    // The layout, then the window picture.
    virtual void LoadWindow();

    TScreenDimmer mDimmer;
    // Title and text centres, relative to the window.
    int32_t mTitleX = 0, mTitleY = 0, mTextX = 0, mTextY = 0;

protected:
    // Dimmer and window; then the colour for the texts (white at the
    // window's alpha, pictures tinted) is set and the window's drop
    // returned.
    int DrawWindow(Graphics* g);
    // A text from the string table, or the fallback when the id is missing.
    static std::wstring Text(const wchar_t* id, const wchar_t* fallback);
    // A body text word-wrapped and centred in a box; a text taller than the
    // box starts half its excess above it.
    static void DrawBody(Graphics* g, const std::wstring& text, int x, int y, int width, int height);
    // Only the Yes button inside the window, labelled as given: No stays far
    // to the left, off the screen.
    void OfferOneButton(const std::wstring& label);

private:
    void LoadLayout();
};

// "Sure": asks before the game quits; Yes ends with 15, No or Escape -1.
class TMainMenu_sure : public QuitStyleDialog {
public:
    TMainMenu_sure();
    void Draw(Graphics* g) override;
};

// "corruptedProfile": tells that a damaged profile was set back.
class corruptedProfile : public QuitStyleDialog {
public:
    corruptedProfile();
    void Draw(Graphics* g) override;
};

// "Info": a game mode is not open yet ('s' survival, 'r' relax). Its one
// button, "Ok", is the No button, so it always ends with -1.
class TMainMenu_info : public QuitStyleDialog {
public:
    explicit TMainMenu_info(char code);
    void UpdateContent(float fraction) override;
    void Draw(Graphics* g) override;

    char mCode;
};

// "Account_NewName_Error": why a new player's name was refused (kind 0 the
// name is taken, 1 it is empty or blank).
class TAccount_NewName_Error : public QuitStyleDialog {
public:
    explicit TAccount_NewName_Error(int kind);
    void Draw(Graphics* g) override;

    int32_t mKind;
};

} // namespace Quill
