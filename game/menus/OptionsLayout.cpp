/*
 * Fills the geometry of the settings screen from the main menu's property file. A walk over the
 * start elements hands each one to a single function, which picks the fields by section and value
 * and turns attributes into points and rectangles. The constructor runs it before any control is
 * made, since the controls take their cels and sizes from these fields.
 */
#include "framework/xml/XMLParser.h"
#include "game/menus/Options.h"
#include "game/settings/SettingsXml.h"

namespace Quill {

namespace {

namespace X = SettingsXml;

constexpr const char* kOptionsLayoutLayoutFile = "data/properties/mainmenu.xml";
constexpr const char* kOptionsLayoutLoader = "Quill::Options::LoadLayout";

Options::sRect PicRect(const XMLElement& e) {
    return {X::Int(e, L"pic_x"), X::Int(e, L"pic_y"), X::Int(e, L"pic_wid"), X::Int(e, L"pic_hei")};
}

// The attribute names are passed in because one element holds several points, such as music_x with
// music_y and sound_x with sound_y.
Options::sPoint OptionsPointOf(const XMLElement& e, const wchar_t* xName, const wchar_t* yName) {
    return {X::Int(e, xName), X::Int(e, yName)};
}

// Builds the four attribute names from a prefix: music gives music_x, music_y, music_wid and
// music_hei.
Options::sRect SliderRect(const XMLElement& e, const std::wstring& name) {
    return {X::Int(e, name + L"_x"), X::Int(e, name + L"_y"), X::Int(e, name + L"_wid"), X::Int(e, name + L"_hei")};
}

} // namespace

// Reading ends with the screen's Button element: the elements after it in
// the shared file belong to other screens.
void Options::LoadLayout() {
    // Lives outside the function because that is called once per element. After it is set each
    // further call returns at once, so everything wanted here, the Settings/Buttons entries
    // included, must stand before the Button element.
    bool done = false;
    X::WalkStartElements(kOptionsLayoutLayoutFile, kOptionsLayoutLoader, [&](const XMLElement& e) {
        if (done)
            return;
        if (e.section == L"Settings/Buttons") {
            if (e.value == L"Medium_0")
                mMedium0 = PicRect(e);
            else if (e.value == L"Medium_1")
                mMedium1 = PicRect(e);
        } else if (e.section == L"Settings/MainMenu" && e.value == L"Options") {
            mWindowX = X::Int(e, L"theX");
            mWindowY = X::Int(e, L"theY");
        } else if (e.section == L"Settings/MainMenu/Options") {
            if (e.value == L"Texts") {
                mTitle = OptionsPointOf(e, L"options_x", L"options_y");
                mMusicText = OptionsPointOf(e, L"music_x", L"music_y");
                mSoundText = OptionsPointOf(e, L"sound_x", L"sound_y");
                mVoiceText = OptionsPointOf(e, L"voice_x", L"voice_y");
                mFullScreenText = OptionsPointOf(e, L"f_scr_x", L"f_scr_y");
                mWideScreenText = OptionsPointOf(e, L"w_scr_x", L"w_scr_y");
                mMuteText = OptionsPointOf(e, L"a_mute_x", L"a_mute_y");
                mCursorText = OptionsPointOf(e, L"custom_x", L"custom_y");
            } else if (e.value == L"Sliders") {
                mMusicRect = SliderRect(e, L"music");
                mSoundRect = SliderRect(e, L"sound");
                mVoiceRect = SliderRect(e, L"voice");
            } else if (e.value == L"CheckBoxes") {
                // Some names are the same as under Texts, f_scr_x for one; there they place the
                // label, here the box.
                mFullScreenPos = OptionsPointOf(e, L"f_scr_x", L"f_scr_y");
                mWideScreenPos = OptionsPointOf(e, L"w_scr_x", L"w_scr_y");
                mMutePos = OptionsPointOf(e, L"a_mute_x", L"a_mute_y");
                mCursorPos = OptionsPointOf(e, L"custom_cursor_x", L"custom_cursor_y");
                mHardwarePos = OptionsPointOf(e, L"h_mode_x", L"h_mode_y");
                // This is the cel of an unchecked box; MakeBox works out the checked one from it.
                mTickCel = PicRect(e);
            } else if (e.value == L"Button") {
                mOkPos = OptionsPointOf(e, L"but_x", L"but_y");
                mCreditsPos = OptionsPointOf(e, L"credits_but_x", L"credits_but_y");
                done = true;
            }
        }
    });
}

} // namespace Quill
