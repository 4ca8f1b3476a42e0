// The menu's placements, eyes and passer types from its layout file.
#include "framework/xml/XMLParser.h"
#include "game/menus/MainMenu.h"
#include "game/settings/SettingsXml.h"

namespace GameScreens {

namespace {

namespace X = Quill::SettingsXml;

constexpr const char* kMainMenuLayoutLayoutFile = "data/properties/mainmenu.xml";
constexpr const char* kMainMenuLayoutLoader = "GameScreens::MainMenu::LoadLayout";

// The braces fill sButtonLayout in its declaration order: x, y, picX, picY, picWid, picHei. Since
// all six are plain integers, reordering the fields in the struct would mix up the values without
// any type error.
MainMenu::sButtonLayout ButtonLayout(const Quill::XMLElement& e) {
    return {X::Int(e, L"x"),     X::Int(e, L"y"),       X::Int(e, L"pic_x"),
            X::Int(e, L"pic_y"), X::Int(e, L"pic_wid"), X::Int(e, L"pic_hei")};
}

} // namespace

// Walks the start elements of the layout file and picks a target first by section path, then by
// element name; anything that matches neither is ignored. Eyes and passer types are appended
// without clearing the lists first, so a second call on the same menu would add them again. It has
// to run before StartPassers, which sizes its timers from mPasserTypes.
void MainMenu::LoadLayout() {
    X::WalkStartElements(kMainMenuLayoutLayoutFile, kMainMenuLayoutLoader, [this](const Quill::XMLElement& e) {
        const std::wstring_view section = e.section;
        const std::wstring& name = e.value;
        if (section == L"Settings/MainMenu") {
            // The name Start also occurs in the Passers section with another meaning, so the
            // section has to be tested before the name.
            if (name == L"Start")
                mStart = ButtonLayout(e);
            else if (name == L"ChangeAcc")
                mChangeAcc = ButtonLayout(e);
            else if (name == L"Options")
                mOptionsLayout = ButtonLayout(e);
            else if (name == L"Exit")
                mExit = ButtonLayout(e);
            else if (name == L"Help")
                mHelp = ButtonLayout(e);
            else if (name == L"Survival")
                mSurvival = ButtonLayout(e);
            else if (name == L"Relax")
                mRelax = ButtonLayout(e);
            else if (name == L"Accounts") {
                mAccountsBtnX = X::Int(e, L"btn_x");
                mAccountsBtnY = X::Int(e, L"btn_y");
            } else if (name == L"Welcome") {
                // The working position and its base copy start out equal, for the plate here and
                // for the centre of the name below.
                mWelcomeX = mWelcomeBaseX = X::Int(e, L"x");
                mWelcomeY = mWelcomeBaseY = X::Int(e, L"y");
                mNameCenterX = mNameCenterBaseX = X::Int(e, L"name_c_x");
                mNameCenterY = mNameCenterBaseY = X::Int(e, L"name_c_y");
            }
        } else if (section == L"Settings/MainMenu/Eyes") {
            // The test is for containment, so any name with Eye_ in it adds an eye. File order
            // matters: Draw ties the first eye in the list to board 0.
            if (X::Contains(name, L"Eye_"))
                AddEye(X::PathText(e, L"file", kMainMenuLayoutLoader), X::Int(e, L"x"), X::Int(e, L"y"), X::Int(e, L"delta_time"),
                       X::Int(e, L"freeze_time"), X::Int(e, L"cols"), X::Int(e, L"rows"), X::Int(e, L"anim_delta"));
        } else if (section == L"Settings/MainMenu/Passers") {
            if (name == L"Start") {
                mManStartX = X::Int(e, L"man_x");
                mManStartY = X::Int(e, L"man_y");
                mCarStartX = X::Int(e, L"car_r_x");
                mCarStartY = X::Int(e, L"car_r_y");
            } else if (name == L"End") {
                mManEndX = X::Int(e, L"man_x");
                mManEndY = X::Int(e, L"man_y");
                mCarEndX = X::Int(e, L"car_r_x");
                mCarEndY = X::Int(e, L"car_r_y");
            } else if (X::Contains(name, L"Passer_")) {
                // The position in mPasserTypes becomes the type index that SpawnPasser and the
                // spawn timers use, so the order of the Passer_ elements in the file decides it.
                sPasserType type;
                type.mAuto = X::Int(e, L"auto");
                type.mRight = X::PathText(e, L"img_r", kMainMenuLayoutLoader);
                type.mLeft = X::PathText(e, L"img_l", kMainMenuLayoutLoader);
                type.mCols = X::Int(e, L"cols");
                type.mRows = X::Int(e, L"rows");
                type.mAnimDelay = X::Int(e, L"anim_delay");
                // StartPassers takes these two as the lower and upper bounds of the wait between
                // two spawns of this type, not as part of the walk itself.
                type.mFreezeA = X::Int(e, L"freeze_time_a");
                type.mFreezeB = X::Int(e, L"freeze_time_b");
                type.mMoveSpeed = X::Double(e, L"move_speed");
                // The attribute names stand in the order x, y, width, height, because SpawnPasser
                // reads the rectangle by the indexes 0 to 3.
                const wchar_t* right[] = {L"pic_x_r", L"pic_y_r", L"pic_wid_r", L"pic_hei_r"};
                const wchar_t* left[] = {L"pic_x_l", L"pic_y_l", L"pic_wid_l", L"pic_hei_l"};
                for (int i = 0; i < 4; ++i) {
                    type.mRightRect[i] = X::Int(e, right[i]);
                    type.mLeftRect[i] = X::Int(e, left[i]);
                }
                mPasserTypes.push_back(type);
            }
        }
    });
}

} // namespace GameScreens
