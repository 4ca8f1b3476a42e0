#pragma once

#include "framework/graphics/ImageManager.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/EditListener.h"
#include "framework/widgets/ListListener.h"
#include "framework/widgets/Widget.h"
#include "game/shell/Stage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Quill {

class DialogButton;
class EditWidget;
class ListWidget;
class TAccount_NewName_Error;
class TKeyframeAnimator;
class TScreenDimmer;

// The players screen: pick, create or delete a player profile. Up to three
// animated windows over a dimmed screen: the list of players (Select,
// Create, Delete), the new player's name (Ok, Cancel) and the delete
// confirmation (Ok, Cancel). It closes itself with 0, or 2 when it made the
// first player on its own; the chosen player is then the store's current
// one, with that player's volumes and pointer applied.
class Accounts : public Widget,
                 public EditListener,
                 public ListListener,
                 public ButtonListener,
                 public GameTheater::StageListener {
public:
    enum ControlId { kCreateId = 0, kDeleteId = 1, kSelectId = 2, kOkId = 3, kCancelId = 4, kEditId = 6, kListId = 7 };
    static constexpr int kClosed = 0, kFirstPlayerMade = 2;

    Accounts();
    ~Accounts() override;

    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void UpdateF(float fraction) override;
    void Draw(Graphics* g) override;
    void Resize(int newX, int newY, int newWidth, int newHeight) override;
    using Widget::MouseDown;
    using Widget::Resize;
    void MouseDown(int px, int py, int clickCount) override;
    void KeyDown(int) override {}

    void EditWidgetText(int id, const std::wstring& text) override;
    bool AllowChar(int id, wchar_t c) override;
    void ListClicked(int id, int line, int clickCount) override;
    void ButtonDepress(int id) override;
    void ButtonMouseEnter(int id) override;
    void StageFinished(std::wstring name, int code) override;

    // For "AccountsStart", before the screen is pushed: the unconfirmed
    // default player is removed and the new player's name is asked for at
    // once, "Player" offered.
    void PromptFirstName();

    // Full-width small letters become the plain ASCII ones.
    static std::wstring NormalizeFullWidth(const std::wstring& name);

    // Read by the game tests.
    char GetMode() const { return mMode; }
    const std::wstring& GetUserName() const { return mUserName; }
    bool IsCreateAllowed() const { return mCreateAllowed; }
    EditWidget* GetEdit() const { return mNameEdit; }
    ListWidget* GetList() const { return mUserList; }
    // The top of the row picture a listed player's name is written on.
    int GetRowTop(int line) const;
    DialogButton* GetButton(int id) const;

private:
    struct Point {
        int32_t x = 0, y = 0;
    };
    struct Box {
        int32_t x = 0, y = 0, wid = 0, hei = 0;
    };

    void LoadLayout();
    void CreateControls();
    DialogButton* MakeButton(int id, const wchar_t* labelId);
    // The mode's controls; entering a name mode also moves the keyboard
    // focus to the name field unless keepFocus is set.
    void SetMode(char mode, bool keepFocus = false);
    void FillUserList();
    bool TryCreateUser(const std::wstring& candidate);
    void AddNewUser();
    void DeleteCurrentUser();
    void ApplyUserSettings(const std::wstring& name);
    void SetDefaultVolumes();
    void ShowNameError();
    void RestoreComponentImages(DialogButton* a, DialogButton* b, DialogButton* c = nullptr);
    void EmptyEdit();
    void DrawCentred(Graphics* g, const wchar_t* textId, int cx, int cy);
    void DrawPlayerLimit(Graphics* g, int y1);

    DialogButton* mCreateButton = nullptr;
    DialogButton* mDeleteButton = nullptr;
    DialogButton* mSelectButton = nullptr;
    DialogButton* mOkButton = nullptr;
    DialogButton* mCancelButton = nullptr;
    EditWidget* mNameEdit = nullptr;
    ListWidget* mUserList = nullptr;
    std::wstring mUserName;
    char mMode = 'm';
    int32_t mWindowX = 0, mWindowY = 0;

    // Layout.
    Box mMedium0, mMedium1;
    Point mAddButton, mAddWindow, mDeleteButtonPos, mDeleteOrigin, mSelectPos;
    Box mList;
    int32_t mListDeltaY = 0;
    Point mTitle, mAddOk, mAddCancel, mAddTitle, mAddText, mDeleteOk, mDeleteCancel, mDeleteText, mDeleteUserName,
        mDeleteTitle;
    Box mEdit;

    ImageRef mSelectionImage;
    std::unique_ptr<TKeyframeAnimator> mProfilesWindow, mNewPlayerWindow, mDeleteWindow;
    int32_t mSelectedIndex = 0;
    bool mCreateAllowed = true;
    // The players the users list holds that a player could have entered,
    // shown or not.
    int32_t mListedCount = 0;
    // What the last filling of the list logged about it.
    std::vector<std::string> mListWarnings;
    std::unique_ptr<TScreenDimmer> mDimmer;
    TAccount_NewName_Error* mErrorDialog = nullptr;
    char mNameError = 'n';
    bool mHideProfilesWindow = false;
};

} // namespace Quill
