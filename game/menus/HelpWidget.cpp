/*
 * Shows the help pages or the rolling credits, laid out from an XML file that is read once in the
 * constructor. The buttons and keys meet in ButtonDepress, which changes the page and loads its
 * picture or pops the screen. The credits' position is shared between two methods: UpdateF moves
 * it on by one step per call, while Draw paints the lines from it and sets it back once the last
 * line has passed its limit. CreditsRunning decides for both of them whether the credits are
 * rolling.
 */
#include "game/menus/HelpWidget.h"

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillImage.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/xml/XMLParser.h"
#include "game/menus/MenuCommon.h"
#include "game/settings/SettingsXml.h"
#include "game/shell/BoundResources.h"
#include "game/shell/ScreenArea.h"
#include "game/shell/ScreenFactory.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"

#include <algorithm>

namespace Quill {

namespace {

namespace X = SettingsXml;

constexpr const char* kHelpLayoutFile = "data/properties/mainmenu.xml";
constexpr const char* kHelpLoader = "Quill::HelpWidget::LoadLayout";
constexpr int kKeyLeft = 0, kKeyRight = 3, kHelpKeyEscape = 24;
// The credits' own backdrop, shown in credits mode.
constexpr int kCreditsPage = 11;

} // namespace

HelpWidget::HelpWidget(char mode) : mMode(mode) {
    Resize(ApplicationArea());
    mCoverTop = menus::Picture(L"data/help/cover_top");
    mCoverBottom = menus::Picture(L"data/help/cover_bottom");
    mMakerLogo = menus::Picture(L"data/help/velmora");
    // The layout has to be read before CreateButtons, which takes the button positions and the
    // picture rectangle from it.
    LoadLayout();
    // A layout without pages still shows the first one.
    mPageCount = std::max(mPageCount, 1);
    mScroll = 0;
    mScrollWait = 0;
    CreateButtons();
    // mPageImages holds just the picture on show. Credits mode takes backdrop 11, although mPage
    // is 0 in both modes.
    mPageImages.push_back(menus::Picture(X::Numbered("data/help/help_%d", mMode == 'c' ? kCreditsPage : 1)));
    mPage = 0;
    mCreditsOnLastPage = true;
}

HelpWidget::~HelpWidget() {
    RemoveAllWidgets(true, false);
}

void HelpWidget::LoadLayout() {
    // The handler runs for each start element and sorts it by section and value. What the file
    // leaves out keeps its default from the header, so a missing Frames element leaves a page
    // count of 0 for the constructor to raise to 1.
    X::WalkStartElements(kHelpLayoutFile, kHelpLoader, [&](const XMLElement& e) {
        if (e.section == L"Settings/Buttons" && e.value == L"Medium_0") {
            mButtonRect[0] = X::Int(e, L"pic_x");
            mButtonRect[1] = X::Int(e, L"pic_y");
            mButtonRect[2] = X::Int(e, L"pic_wid");
            mButtonRect[3] = X::Int(e, L"pic_hei");
        } else if (e.section == L"Settings/MainMenu/Help") {
            if (e.value == L"Frames") {
                mPageCount = X::Int(e, L"num");
            } else if (e.value == L"Next_btn") {
                mNextPos = {X::Int(e, L"x"), X::Int(e, L"y")};
            } else if (e.value == L"Prev_btn") {
                mPrevPos = {X::Int(e, L"x"), X::Int(e, L"y")};
            } else if (e.value == L"Exit_btn") {
                mBackPos = {X::Int(e, L"x"), X::Int(e, L"y")};
            } else if (e.value == L"Credits") {
                mScrollStep = X::Double(e, L"dY");
                mFreezeTime = X::Int(e, L"freeze_time");
                mStartY = X::Int(e, L"start_Y");
                mLastTextLimitY = X::Int(e, L"last_Text_limit_Y");
                mCoverTopPos = {X::Int(e, L"cover_top_x"), X::Int(e, L"cover_top_y")};
                mCoverBottomPos = {X::Int(e, L"cover_bottom_x"), X::Int(e, L"cover_bottom_y")};
            }
        } else if (e.section == L"Settings/MainMenu/Help/Pages" && e.value == L"Text") {
            // The n-th paragraph of page p reads "IDS_HELP_PAGE_p_n".
            sPageText paragraph;
            paragraph.page = X::Int(e, L"page");
            paragraph.x = X::Int(e, L"x");
            paragraph.y = X::Int(e, L"y");
            paragraph.width = X::Int(e, L"wid");
            paragraph.centred = X::Int(e, L"centred") == 1;
            // Counts the paragraphs already read for this page, so the order in the file decides
            // the text id: with two paragraphs of page 2 stored, the next one reads
            // "IDS_HELP_PAGE_2_3". Moving elements within a page therefore swaps their texts.
            const auto onPage = std::count_if(mPageTexts.begin(), mPageTexts.end(),
                                              [&](const sPageText& t) { return t.page == paragraph.page; });
            paragraph.text = menus::Text(
                (X::Numbered("IDS_HELP_PAGE_%d", paragraph.page) + L"_" + std::to_wstring(onPage + 1)).c_str());
            mPageTexts.push_back(paragraph);
        } else if (e.section == L"Settings/MainMenu/Help/Credits" && e.value.find(L"Text_") != std::wstring::npos) {
            sCreditLine line;
            line.mX = float(X::Double(e, L"x"));
            line.mY = float(X::Double(e, L"y"));
            line.mText = menus::Text(X::Numbered("IDS_GAME_CREDITS_%d", X::Int(e, L"text_id")).c_str());
            // A line of another font value keeps the font of the line
            // before it; the first line falls back to the dark font.
            const int font = X::Int(e, L"font");
            // The fallback looks at the last stored line, so this must run before push_back; an
            // empty list has no back() to read.
            line.mFont = font == 1              ? FONT_CREDITS_BLACK
                         : font == 2            ? FONT_CREDITS_WHITE
                         : mCreditLines.empty() ? FONT_CREDITS_BLACK
                                                : mCreditLines.back().mFont;
            line.mCenterX = X::Int(e, L"dX");
            // dY is the distance from the line before, not a screen position; Draw adds these up
            // in list order.
            line.mStepY = X::Int(e, L"dY");
            mCreditLines.push_back(line);
        }
    });
}

void HelpWidget::CreateButtons() {
    const auto make = [&](int id, const wchar_t* labelId, const sPoint& pos) {
        auto* button = new ButtonWidget(id, this);
        const Rect cel(mButtonRect[0], mButtonRect[1], mButtonRect[2], mButtonRect[3]);
        // No pressed picture of its own: the button's picture shows.
        menus::StyleButton(button, IMAGE_BUTTON_MEDIUM_0, IMAGE_BUTTON_MEDIUM_1, nullptr, cel);
        // Cleared after StyleButton has run, so a pressed rectangle set by that call does not
        // stay.
        button->downRect = Rect();
        button->label = menus::Text(labelId);
        // The layout position is that of the whole picture, and the button covers only its cel:
        // with x 600 and pic_x 10 the button starts at 610.
        button->Resize(pos.x + mButtonRect[0], pos.y + mButtonRect[1], mButtonRect[2], mButtonRect[3]);
        AddWidget(button);
        return button;
    };
    mBackButton = make(kBackId, L"IDS_HELP_BTTN_BACK", mBackPos);
    mNextButton = make(kNextId, L"IDS_HELP_BTTN_NEXT", mNextPos);
    mPrevButton = make(kPrevId, L"IDS_HELP_BTTN_PREV", mPrevPos);
}

ButtonWidget* HelpWidget::GetButton(int id) const {
    return id == kBackId ? mBackButton : id == kNextId ? mNextButton : id == kPrevId ? mPrevButton : nullptr;
}

void HelpWidget::AddedToManager(WidgetManager* manager) {
    Widget::AddedToManager(manager);
    manager->SetFocus(this);
}

void HelpWidget::RemovedFromManager(WidgetManager* manager) {
    Widget::RemovedFromManager(manager);
    // The object can't delete itself on the spot, because this method and perhaps its callers are
    // still running in it.
    ScreenFactory::DeleteLater(this);
}

bool HelpWidget::CreditsRunning() const {
    // mPage counts from 0 and mPageCount from 1, so of 5 pages the last is mPage 4. In a one-page
    // layout the credits roll from the start.
    return mMode == 'c' || (mCreditsOnLastPage && mPage + 1 == mPageCount);
}

void HelpWidget::Update() {
    Widget::Update();
    // Visibility is worked out afresh on each update from page and mode, so code that turns the
    // page need not touch the buttons.
    mBackButton->visible = mNextButton->visible = mPrevButton->visible = true;
    if (mPage == 0)
        mPrevButton->visible = false;
    else if (mPage >= mPageCount - 1)
        mNextButton->visible = false;
    if (mMode == 'c')
        mPrevButton->visible = mNextButton->visible = false;
}

// Counted in frames: the wait before the credits roll and their speed
// follow the frame rate, one step per call.
void HelpWidget::UpdateF(float) {
    MarkDirty();
    if (!CreditsRunning()) {
        // Leaving the last page rewinds the credits; coming back begins with the full wait again.
        mScrollWait = 0;
        mScroll = 0;
        return;
    }
    ++mScrollWait;
    // With a frameFactor of 1 and a freeze_time of 2 the credits stand still for 199 calls and
    // move first on the 200th. After that the wait stays fulfilled, and each call adds one step
    // until a reset.
    if (TInstances::Get()->frameFactor * float(mFreezeTime * 100) <= float(mScrollWait))
        mScroll += mScrollStep;
}

void HelpWidget::Draw(Graphics* g) {
    g->PushState();
    if (QuillImage* page = mPageImages.empty() ? nullptr : mPageImages.front().Get())
        g->DrawImage(page, 0, 0);
    DrawPageTexts(g);
    if (CreditsRunning()) {
        g->SetColor(Color(255, 255, 255, 255));
        // Only the drawn position is cut to whole pixels. mScroll keeps its fraction, so a step of
        // less than one pixel still adds up over the frames.
        const int scroll = int(mScroll);
        if (QuillImage* logo = mMakerLogo.Get())
            g->DrawImage(logo, width / 2 - logo->GetWidth() / 2, scroll + 280);
        int sum = 0;
        for (const sCreditLine& line : mCreditLines) {
            sum += line.mStepY;
            if (!line.mFont)
                continue;
            g->SetFont(line.mFont);
            g->WriteString(line.mText, line.mCenterX, scroll + mStartY + sum, -1, 0);
        }
        // Past the last line the credits start again from the top.
        if (scroll + mStartY + sum < mLastTextLimitY) {
            // After the loop sum is the offset of the last line. The test is for a position above
            // the limit, so it is reached only when dY moves the text upwards. Clearing the wait
            // as well makes each round begin with the freeze time.
            mScroll = 0;
            mScrollWait = 0;
        }
        // The covers come after the text and hide the lines that run under them at the top and
        // bottom edges.
        if (QuillImage* top = mCoverTop.Get())
            g->DrawImage(top, mCoverTopPos.x, mCoverTopPos.y);
        if (QuillImage* bottom = mCoverBottom.Get())
            g->DrawImage(bottom, mCoverBottomPos.x, mCoverBottomPos.y - 1);
    }
    g->PopState();
}

// The help pages carry their pictures; their words come from the string
// table, so that what help says is kept with the game's other texts. They
// are written dark on the paper in the credits' dark font.
void HelpWidget::DrawPageTexts(Graphics* g) {
    if (mMode == 'c' || !FONT_CREDITS_BLACK)
        return;
    g->SetFont(FONT_CREDITS_BLACK);
    g->SetColor(Color(255, 255, 255, 255));
    // The layout numbers its pages from 1, so mPage 0 shows the paragraphs of page 1, matching the
    // picture number in ShowPage.
    for (const sPageText& paragraph : mPageTexts)
        if (paragraph.page == mPage + 1)
            g->WriteWordWrapped(Rect(paragraph.x, paragraph.y, paragraph.width, 0), paragraph.text, -1,
                                paragraph.centred ? 0 : -1);
}

void HelpWidget::KeyDown(int keyCode) {
    // Keys take the same path as clicks, sound included. The arrows are barred in credits mode
    // here because ButtonDepress doesn't look at the mode, and ShowPage would replace the credits
    // backdrop with a help page.
    if (keyCode == kHelpKeyEscape)
        ButtonDepress(kBackId);
    else if (mMode != 'c' && keyCode == kKeyLeft)
        ButtonDepress(kPrevId);
    else if (mMode != 'c' && keyCode == kKeyRight)
        ButtonDepress(kNextId);
}

// The page picture is loaded again even when the page stays.
void HelpWidget::ShowPage() {
    mPageImages.clear();
    mPageImages.push_back(menus::Picture(X::Numbered("data/help/help_%d", mPage + 1)));
}

void HelpWidget::ButtonDepress(int id) {
    menus::PlayEffect(SFX_Button_Click);
    switch (id) {
    case kBackId:
        GameTheater::Stage::Get()->Pop(0, -1);
        break;
    case kNextId:
        // Clamped at both ends: on page 4 of 0 to 4, Next gives min(5, 4) and stays there.
        mPage = std::min(mPage + 1, mPageCount - 1);
        ShowPage();
        break;
    case kPrevId:
        mPage = std::max(mPage - 1, 0);
        ShowPage();
        break;
    default:
        break;
    }
}

void HelpWidget::ButtonMouseEnter(int) {
    menus::PlayEffect(SFX_Button_Over);
}

} // namespace Quill
