#pragma once

#include "framework/graphics/ImageManager.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quill {

class ButtonWidget;
class QuillFont;

// The help pages and the credits ("Help"), over the whole window. In help
// mode ('h') it shows one picture per page with Back, Next and Prev, and
// the credits roll over the last page; in credits mode ('c') the credits
// roll at once over their own backdrop and only Back is offered. Back or
// Escape ends it with 0.
class HelpWidget : public Widget, public ButtonListener {
public:
    enum ButtonId { kBackId = 0, kNextId = 1, kPrevId = 2 };

    struct sCreditLine {
        QuillFont* mFont = nullptr;
        std::wstring mText;
        float mX = 0, mY = 0;
        int32_t mCenterX = 0;
        int32_t mStepY = 0;
    };
    struct sPoint {
        int32_t x = 0, y = 0;
    };
    // A paragraph of a help page: the string-table text wrapped to the
    // width, its first line's top at y, left-aligned at x or centred in the
    // width.
    struct sPageText {
        int32_t page = 0;
        int32_t x = 0, y = 0, width = 0;
        bool centred = false;
        std::wstring text;
    };

    explicit HelpWidget(char mode);
    ~HelpWidget() override;

    // Takes the keys, so Escape closes the help and not what lies below.
    void AddedToManager(WidgetManager* manager) override;
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void UpdateF(float fraction) override;
    void Draw(Graphics* g) override;
    // Escape: Back; the arrows turn the pages.
    void KeyDown(int keyCode) override;
    virtual void CreateButtons();

    void ButtonDepress(int id) override;
    void ButtonMouseEnter(int id) override;

    // Read by the game tests.
    ButtonWidget* GetButton(int id) const;
    int GetPage() const { return mPage; }
    int GetPageCount() const { return mPageCount; }
    double GetScroll() const { return mScroll; }
    int GetScrollWait() const { return mScrollWait; }
    const std::vector<sCreditLine>& GetCreditLines() const { return mCreditLines; }
    const std::vector<sPageText>& GetPageTexts() const { return mPageTexts; }
    bool CreditsRunning() const;

private:
    void LoadLayout();
    void ShowPage();
    void DrawPageTexts(Graphics* g);

    std::vector<ImageRef> mPageImages;
    int32_t mPageCount = 0;
    int32_t mPage = 0;
    sPoint mNextPos, mPrevPos, mBackPos;
    int32_t mButtonRect[4] = {0, 0, 0, 0};
    std::vector<sCreditLine> mCreditLines;
    std::vector<sPageText> mPageTexts;
    double mScrollStep = 0;
    double mScroll = 0;
    int32_t mScrollWait = 0;
    int32_t mFreezeTime = 0;
    int32_t mStartY = 0;
    int32_t mLastTextLimitY = 0;
    ImageRef mCoverTop;
    sPoint mCoverTopPos;
    ImageRef mCoverBottom;
    sPoint mCoverBottomPos;
    ImageRef mMakerLogo;
    char mMode;
    bool mCreditsOnLastPage = true;
    ButtonWidget* mBackButton = nullptr;
    ButtonWidget* mNextButton = nullptr;
    ButtonWidget* mPrevButton = nullptr;
};

} // namespace Quill
