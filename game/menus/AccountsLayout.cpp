// The players screen's placements from its layout file.
#include "framework/xml/XMLParser.h"
#include "game/menus/Accounts.h"
#include "game/settings/SettingsXml.h"

namespace Quill {

namespace {

namespace X = SettingsXml;

constexpr const char* kAccountsLayoutLayoutFile = "data/properties/accounts.xml";
constexpr const char* kAccountsLayoutLoader = "Quill::Accounts::LoadLayout";

} // namespace

// Each start element is sorted first by its section path and then by its name, because names such
// as Ok, Cancel, Title and Text recur under both Add_user and Delete_user. An element that matches
// no branch is skipped, and a field whose element is absent from the file keeps the zero from the
// header.
void Accounts::LoadLayout() {
    X::WalkStartElements(kAccountsLayoutLayoutFile, kAccountsLayoutLoader, [this](const XMLElement& e) {
        const std::wstring_view section = e.section;
        const std::wstring& name = e.value;
        // The attribute names are passed in because the file spells coordinates three ways: x and
        // y, theX and theY, c_x and c_y.
        const auto point = [&e](Point& p, const wchar_t* xName, const wchar_t* yName) {
            p.x = X::Int(e, xName);
            p.y = X::Int(e, yName);
        };
        // The four values are assigned by position, so their order must stay that of Box's
        // members: x, y, wid, hei.
        const auto box = [&e](Box& b, const wchar_t* xName, const wchar_t* yName, const wchar_t* wName,
                              const wchar_t* hName) {
            b = {X::Int(e, xName), X::Int(e, yName), X::Int(e, wName), X::Int(e, hName)};
        };
        if (section == L"Settings/Buttons") {
            if (name == L"Medium_0")
                box(mMedium0, L"pic_x", L"pic_y", L"pic_wid", L"pic_hei");
            else if (name == L"Medium_1")
                box(mMedium1, L"pic_x", L"pic_y", L"pic_wid", L"pic_hei");
        } else if (section == L"Settings/MainMenu") {
            if (name == L"Accounts") {
                mWindowX = X::Int(e, L"theX");
                mWindowY = X::Int(e, L"theY");
            }
        } else if (section == L"Settings/MainMenu/Accounts") {
            // Add_user and Delete_user are matched here as elements and further down as sections.
            // The element's own attributes carry two points, x and y for the button in the list
            // window and theX and theY for the window it opens, while its children place that
            // window's contents.
            if (name == L"Add_user") {
                point(mAddButton, L"x", L"y");
                point(mAddWindow, L"theX", L"theY");
            } else if (name == L"Delete_user") {
                point(mDeleteButtonPos, L"x", L"y");
                point(mDeleteOrigin, L"theX", L"theY");
            } else if (name == L"Select_user") {
                point(mSelectPos, L"x", L"y");
            } else if (name == L"List") {
                // The List element fills the box and also the separate deltaY value, so both come
                // from the same element.
                box(mList, L"x", L"y", L"wid", L"hei");
                mListDeltaY = X::Int(e, L"deltaY");
            } else if (name == L"Title") {
                point(mTitle, L"c_x", L"c_y");
            }
        } else if (section == L"Settings/MainMenu/Accounts/Add_user") {
            if (name == L"Ok")
                point(mAddOk, L"x", L"y");
            else if (name == L"Cancel")
                point(mAddCancel, L"x", L"y");
            else if (name == L"Edit")
                box(mEdit, L"x", L"y", L"wid", L"hei");
            else if (name == L"Title")
                point(mAddTitle, L"c_x", L"c_y");
            else if (name == L"Text")
                point(mAddText, L"x", L"y");
        } else if (section == L"Settings/MainMenu/Accounts/Delete_user") {
            if (name == L"Ok")
                point(mDeleteOk, L"x", L"y");
            else if (name == L"Cancel")
                point(mDeleteCancel, L"x", L"y");
            else if (name == L"Text")
                point(mDeleteText, L"x", L"y");
            else if (name == L"UserName")
                point(mDeleteUserName, L"x", L"y");
            else if (name == L"Title")
                point(mDeleteTitle, L"c_x", L"c_y");
        }
    });
}

} // namespace Quill
