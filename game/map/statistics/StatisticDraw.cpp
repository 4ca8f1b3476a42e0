// The statistics screen's windows: the story result with its rows, the
// plain survival, relax and lost windows, and the level intro with its
// hover zones and info window. Positions are relative to the window unless
// said otherwise; v - r is the window's drop from its resting place.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillFont.h"
#include "framework/graphics/QuillImage.h"
#include "framework/graphics/Transform.h"
#include "framework/util/StringUtil.h"
#include "game/floor/TGame.h"
#include "game/floor/Tasks_manager.h"
#include "game/map/statistics/Statistic.h"
#include "game/menus/MenuCommon.h"
#include "game/settings/TXML_params.h"
#include "game/settings/sLevel.h"
#include "game/shell/BoundResources.h"
#include "game/shell/GameManager.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"
#include "game/shell/TKeyframeAnimator.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TScreenDimmer.h"

#include <algorithm>

namespace Quill {

namespace {

namespace Keys = GamePlay::ProfileKeys;

// Paints the statistics screen and prepares the rows of the story result. Draw picks one window by
// the result letter and, for results that are not lost, by the level mode; each window takes its
// place from mWindow's base and its fade and drop from mWindow's channels. BuildResultRows appends
// rows through AddRow, and DrawStoryResult later passes them to DrawRow, so the points must be
// computed before the rows are built. UpdateZoneHover chooses the zone and places the info window,
// and Draw then lays that window and its text over the intro.
constexpr int kCentred = 0;

// The gold result's heroine cheers with her notebook and pen in her raised
// hands: the pictures are drawn for these places (screen coordinates at
// rest), and the three rise together as the gold shift grows.
struct sGoldPlaces {
    float portraitX, portraitY, notebookX, notebookY, penX, penY;
};
constexpr sGoldPlaces kGold{55, 100, 32, 182, 235, 204};

std::wstring Number(int value) {
    return FormatWideString(L"%d", value);
}

// Minutes and seconds of a time in hundredths.
std::wstring Clock(int hundredths) {
    // A minute is 6000 hundredths, and integer division drops the rest. For 12345 the minutes are
    // 2 and the seconds 123 - 120 = 3, which reads "02:03"; the 2 passed before each number is its
    // zero-padded width.
    const int minutes = hundredths / 6000;
    return FormatWideString(L"%0*d:%0*d", 2, minutes, 2, hundredths / 100 - minutes * 60);
}

// Uses whatever font is current on g, so the caller sets it first; with no font nothing is
// written.
void Centred(Graphics* g, const std::wstring& text, int x, int y) {
    if (g->GetFont())
        g->WriteString(text, x, y, -1, kCentred);
}

// A word-wrapped text centred in its box, vertically too.
void Boxed(Graphics* g, QuillFont* font, const std::wstring& text, int x, int y, int width, int height) {
    if (!font)
        return;
    g->SetFont(font);
    const int h = g->GetWordWrappedHeight(text, width, -1, kCentred);
    // Half of the unused height moves the text down: 35 pixels of text in a box of 135 start 50
    // lower. A text taller than its box gives a negative offset and sticks out above and below
    // alike.
    g->WriteWordWrapped(Rect(x, y + (height - h) / 2, width, height), text, -1, kCentred);
}

} // namespace

// The channel is cut to an int but not limited; the callers here clamp it to 0..255 before it goes
// into a Color.
int Statistic::WindowAlpha() const {
    return int(menus::Channel(*mWindow, TKeyframeAnimator::kAlpha, 0));
}

// This is the raw offset, not the distance from rest: callers subtract mWindowRestY, so that 0
// means the window has arrived.
int Statistic::WindowDrop() const {
    return int(menus::Channel(*mWindow, TKeyframeAnimator::kOffsetY, 0));
}

// A picture that did not load is skipped silently, so callers need no check of their own. The
// position is used as given, and the caller adds the window's place and drop.
void Statistic::DrawPicture(Graphics* g, Picture picture, int x, int y) {
    if (QuillImage* image = mPictures[picture].Get())
        g->DrawImage(image, x, y);
}

// Appends the row at the end, so that mRows.back() is the new row and the caller can adjust it
// straight away. Text rows pass a null picture and leave the animator without an image; they still
// need the animator, because DrawRow reads their alpha from it.
void Statistic::AddRow(int kind, const wchar_t* picture, int x, int y) {
    auto row = std::make_unique<sRow>();
    row->mKind = kind;
    row->mAnimator = std::make_unique<TKeyframeAnimator>();
    if (picture)
        row->mAnimator->image = menus::Picture(picture);
    row->mAnimator->SetPreset9();
    row->mFont = FONT_GOLD_NUM;
    row->mX = x;
    row->mY = y;
    mRows.push_back(std::move(row));
}

// Appends 16 rows, or 17 with a cup, and does not clear mRows first, so a second call would double
// them. The cup goes in at index 11, which means that an index from 11 on names a different row
// depending on the result letter.
void Statistic::BuildResultRows() {
    const sLayout& l = mLayout;
    // The string is fixed when the row is built; a later change of the points does not reach it.
    const auto text = [&](const std::wstring& value, int x, int y) {
        AddRow(0, nullptr, x, y);
        mRows.back()->mText = value;
    };
    // Keeps a pointer instead of a string, so DrawRow reads the counter anew each time and the
    // number on screen climbs. The pointer leads into this screen's own counters, which must stay
    // where they are while the rows exist.
    const auto live = [&](const int32_t* value, int x, int y) {
        AddRow(0, nullptr, x, y);
        mRows.back()->mLive = true;
        mRows.back()->mLiveValue = value;
        mRows.back()->mCounterSelector = 0;
    };
    const auto star = [&](int x, int y) {
        AddRow(1, L"data/statistic/star_mini", x, y);
        mRows.back()->mSparkle = true;
    };
    AddRow(1, L"data/statistic/gal", l.scoreIcoX, l.scoreIcoY);
    star(l.scoreStarX, l.scoreStarY);
    text(Number(mLevelPoints), l.scoreValueX, l.scoreValueY);
    AddRow(1, L"data/statistic/smile", l.smilesX, l.smilesY);
    text(Number(mGame ? mGame->smiles : 0), l.smilesCountX, l.smilesCountY);
    star(l.smilesStarX, l.smilesStarY);
    text(Number(mSmilePoints), l.smilesValueX, l.smilesValueY);
    AddRow(1, L"data/statistic/clock", l.clockX, l.clockY);
    // The time left has no place of its own in the layout: it hangs at a fixed offset from the
    // clock picture and moves along when the clock is moved.
    text(mTimeLeftText, l.clockX + 20, l.clockY + 37);
    star(l.clockStarX, l.clockStarY);
    live(&mTimeCounter.value, l.clockValueX, l.clockValueY);
    if (mResultLetter == 'G' || mResultLetter == 'S') {
        AddRow(1, mResultLetter == 'G' ? L"data/statistic/gold_cup" : L"data/statistic/silver_cup", l.trophyX,
               l.trophyY);
        // Called after AddRow has already applied preset 9, so the cup ends up with its own
        // animation; adjusting it before the AddRow call would touch the previous row.
        mRows.back()->mAnimator->SetPreset14();
        mRows.back()->mCup = true;
    }
    // The "time" fields place the sum of level and cup points here, while the time bonus above
    // uses the "clock" fields. The star stands 32 pixels left of and above that point.
    star(l.timeX - 32, l.timeY - 32);
    text(Number(mLevelAndCupPoints), l.timeValueX, l.timeValueY);
    AddRow(1, L"data/statistic/stars", l.totalX, l.totalY);
    star(l.totalStarX, l.totalStarY);
    live(&mTotalCounter.value, l.totalValueX, l.totalValueY);
}

void Statistic::Draw(Graphics* g) {
    // The dimmer comes first so that the window lies over it. The state is pushed afterwards, so
    // fonts and colours set by the windows do not leak to whatever is drawn next.
    mDimmer->Draw(g);
    g->PushState();
    g->SetFont(FONT_ARIAL_18);
    g->SetColor(Color(0, 0, 0, 255));
    Levels_Manager* levels = Levels_Manager::Get();
    switch (mResultLetter) {
    case 'i':
        DrawIntroWindow(g);
        break;
    case 'l':
        DrawLostResult(g);
        break;
    // Every letter other than 'i' and 'l' lands here. A lost level never gets this far, whatever
    // its mode, so the three windows below are for levels that were completed.
    default:
        if (levels->IsSurvival())
            DrawSurvivalResult(g);
        else if (levels->IsRelax())
            DrawRelaxResult(g);
        else
            DrawStoryResult(g);
        break;
    }
    if (mInfoWindowOn) {
        mInfoWindow->Draw(g, -1, 0, 0);
        DrawZoneInfo(g, mZoneShown);
    }
    g->PopState();
}

void Statistic::DrawRow(Graphics* g, const sRow& row, int ox, int oy, int alpha) {
    // The lower of the two alphas wins: a fully shown row at 255 in a window faded to 120 is drawn
    // at 120, so rows vanish together with their window.
    const int a = std::min(alpha, int(menus::Channel(*row.mAnimator, TKeyframeAnimator::kAlpha, 0)));
    g->SetColor(Color(255, 255, 255, std::clamp(a, 0, 255)));
    if (row.mKind == 1) {
        row.mAnimator->Draw(g, a, ox, oy);
        return;
    }
    g->SetFont(row.mFont);
    // Text adds the row's own mX and mY to the window's place, while the picture branch above
    // passes the window's place alone. A live row without a pointer falls back to its fixed text.
    Centred(g, row.mLive && row.mLiveValue ? Number(*row.mLiveValue) : row.mText, ox + row.mX, oy + row.mY);
}

// "stage - level" of the current level, the eighth level of a stage shown
// as 8.
void Statistic::DrawLevelTitle(Graphics* g, int x, int y) {
    Levels_Manager* levels = Levels_Manager::Get();
    const int current = levels->GetCurrentLevel();
    // Levels count through the stages in eights: 17 leaves remainder 1, while 16 leaves 0 and has
    // to be turned into 8.
    const int inStage = current % 8 == 0 ? 8 : current % 8;
    Centred(g, FormatWideString(L"%d - %d", levels->GetStageOfLevel(current), inStage), x, y);
}

void Statistic::DrawStoryResult(Graphics* g) {
    mWindow->Draw(g, -1, 0, 0);
    const int wx = mWindow->baseX, wy = mWindow->baseY, alpha = std::clamp(WindowAlpha(), 0, 255);
    const int drop = WindowDrop() - mWindowRestY, r = mWindowRestY;
    g->SetColorizeImages(true);
    g->SetFont(FONT_ARIAL_GOLD_NUMS_SMALL);
    // mBlinkAlpha starts far below zero and may pass 255, so it is clamped for the colour; the
    // eyes are drawn only while it is positive.
    const Color plain(255, 255, 255, alpha), blink(255, 255, 255, std::clamp(mBlinkAlpha, 0, 255));
    g->SetColor(plain);
    if (mResultLetter == 'G') {
        const float rise = float(drop - r) - mGoldShift;
        if (QuillImage* p = mPictures[kTavyGold].Get())
            g->DrawImageF(p, kGold.portraitX, kGold.portraitY + rise);
        if (QuillImage* p = mPictures[kTavyGoldNotebook].Get())
            g->DrawImageF(p, kGold.notebookX, kGold.notebookY + rise);
        if (QuillImage* p = mPictures[kTavyGoldPen].Get())
            g->DrawImageF(p, kGold.penX, kGold.penY + rise);
    } else {
        // Any letter but 'G' and 'S' that reaches this window gets the bronze portrait.
        const bool silver = mResultLetter == 'S';
        DrawPicture(g, silver ? kTavySilver : kTavyBronze, 50, drop - r + 50);
        g->SetColor(blink);
        if (mBlinkAlpha > 0)
            DrawPicture(g, silver ? kTavySilverEyes : kTavyBronzeEyes, silver ? 182 : 167, 156);
        g->SetColor(plain);
    }
    const TXML_params* settings = TInstances::Get()->settings;
    // Without settings only the title is left out; the rows and the total below do not depend on
    // them.
    if (settings) {
        const auto& title = settings->statisticTitle;
        Centred(g, menus::Text(L"IDS_STATISTIC_TITLE_LEVEL", L"Level"), wx + title.text_x, wy + title.text_y + drop);
        DrawLevelTitle(g, wx + title.num_c_x, wy + title.num_c_y + drop);
    }
    for (const auto& row : mRows)
        DrawRow(g, *row, wx, wy + drop, alpha);
    // DrawRow leaves its own colour and font on g, so both are set again before the total's
    // caption.
    g->SetColor(plain);
    g->SetFont(FONT_ARIAL_GOLD_NUMS_SMALL);
    const sLayout& l = mLayout;
    Centred(g, menus::Text(L"IDS_STATISTIC_COMPLETE_TOTAL_SCORE", L"Total score"), wx + l.currentTextX,
            wy + l.currentTextY + drop - 10);
    // The brand once this level's total replaces its stored result where
    // it is the higher of the two.
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    // The level is padded to two digits in the key, so level 7 ends in "_07". A level with no
    // stored result counts as 0.
    const int served =
        profile->GetInt(FormatWideString(L"%ls_%0*d", Keys::kServedBran, 2, Levels_Manager::Get()->GetLevel()), 0);
    // With 1000 in the profile, 200 of it from this level, a new total of 350 shows 1000 - 200 +
    // 350 = 1150. A total of 150 is below the stored 200, so 1000 stays. The sum is only
    // displayed; nothing is saved here.
    const int brand = profile->GetLevelValue(Keys::kBrand, false) - served + std::max(mTotalPoints, served);
    DrawPicture(g, kStarMini, l.currentX + 50, l.currentY + 105 + drop - wy);
    Centred(g, Number(brand), wx + l.currentValueX, wy + l.currentValueY + drop - 10);
    // Colouring is switched off and the colour put back to opaque white before the particles, so
    // the window's fade is not carried over to them.
    g->SetColorizeImages(false);
    g->SetColor(Color(255, 255, 255, 255));
    mParticles->Draw(g);
}

// Leaves image colouring on and the window's alpha in the current colour for the caller's text, so
// each caller has to switch colouring off again when it is done.
void Statistic::DrawPlainWindow(Graphics* g) {
    mWindow->Draw(g, -1, 0, 0);
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, std::clamp(WindowAlpha(), 0, 255)));
}

void Statistic::DrawSurvivalResult(Graphics* g) {
    DrawPlainWindow(g);
    const int wx = mWindow->baseX, wy = mWindow->baseY, drop = WindowDrop() - mWindowRestY;
    const sLayout& l = mLayout;
    // A missing title font drops the title only; the text below has its own check in Boxed.
    if (FONT_ARIAL_20) {
        g->SetFont(FONT_ARIAL_20);
        Centred(g, SurvivalTitle(), wx + l.levelNumX, wy + l.levelNumY + drop);
    }
    Boxed(g, FONT_ARIAL_12, menus::Text(L"IDS_STATISTIC_SURV_TASK_COMPLETE"), wx + l.textX, wy + l.textY + drop,
          l.textWid, l.textHei);
    g->SetColorizeImages(false);
    g->SetColor(Color(255, 255, 255, 255));
    mParticles->Draw(g);
}

// The number is appended to the title text, never formatted by it.
std::wstring Statistic::SurvivalTitle() const {
    // Joining the strings keeps a percent sign in a translated title as plain text. Without a game
    // the level shown is 0.
    return menus::Text(L"IDS_STATISTIC_TITLE_LEVEL", L"Level") +
           FormatWideString(L" %d", mGame ? mGame->survivalDifficulty : 0);
}

void Statistic::DrawRelaxResult(Graphics* g) {
    DrawPlainWindow(g);
    const int wx = mWindow->baseX, wy = mWindow->baseY;
    // This text box is fixed in code, unlike the boxes of the survival and lost windows, which
    // come from the layout file.
    Boxed(g, FONT_ARIAL_12, menus::Text(L"IDS_STATISTIC_RELAX_TASK_COMPLETE"), wx + 67,
          wy + WindowDrop() - mWindowRestY + 80, 222, 135);
    g->SetColorizeImages(false);
    g->SetColor(Color(255, 255, 255, 255));
    mParticles->Draw(g);
}

// Serves every lost level, since Draw tests the letter before the mode. It shares its text box
// with the survival window, so moving one in the layout moves both.
void Statistic::DrawLostResult(Graphics* g) {
    DrawPlainWindow(g);
    const int wx = mWindow->baseX, wy = mWindow->baseY, drop = WindowDrop() - mWindowRestY;
    const sLayout& l = mLayout;
    Boxed(g, FONT_ARIAL_12, menus::Text(L"IDS_STATISTIC_SURV_TIME_IS_UP"), wx + l.textX, wy + l.textY + drop, l.textWid,
          l.textHei);
    g->SetColorizeImages(false);
}

void Statistic::DrawValueWithStar(Graphics* g, int x, int y, int value) {
    if (!FONT_GOLD_NUM)
        return;
    g->SetFont(FONT_GOLD_NUM);
    const std::wstring text = Number(value);
    Centred(g, text, x, y);
    const int w = FONT_GOLD_NUM->StringWidth(text);
    const int coin = mPictures[kStarCoin] ? mPictures[kStarCoin]->GetWidth() : 0;
    // The star keeps clear of the centred number by half its width: at x 300, with a number 60
    // wide and a coin 40 wide, it stands at 300 - 30 - 40 - 43 = 187. A wider number pushes it
    // further left.
    DrawPicture(g, kStarMini, x - w / 2 - coin - 43, y - 35);
}

void Statistic::DrawIntroWindow(Graphics* g) {
    g->SetFont(FONT_ARIAL_12);
    mWindow->Draw(g, -1, 0, 0);
    const int wx = mWindow->baseX, wy = mWindow->baseY, alpha = std::clamp(WindowAlpha(), 0, 255);
    const int v = WindowDrop(), r = mWindowRestY, dy = v - r;
    const Color plain(255, 255, 255, alpha);
    g->SetColorizeImages(true);
    g->SetColor(plain);
    if (mGame)
        mGame->DrawTasksPanel(g, wx, wy + v, 'S');
    // Set again so that what follows does not depend on the colour the panel leaves behind.
    g->SetColor(plain);
    const TXML_params* settings = TInstances::Get()->settings;
    const sLevel& level = LevelRecord();
    const sLayout& l = mLayout;
    if (settings) {
        const auto& title = settings->statisticTitle;
        g->SetFont(FONT_ARIAL_GOLD_NUMS_SMALL);
        Centred(g, menus::Text(L"IDS_STATISTIC_TITLE_LEVEL", L"Level"), wx + title.text_x, wy + title.text_y + dy);
        DrawLevelTitle(g, wx + title.num_c_x, wy + title.num_c_y + dy);
        g->SetFont(FONT_ARIAL_SILVER_NUMS_SMALL);
        Centred(g, menus::Text(L"IDS_STATISTIC_TITLE_TASKS", L"Tasks"), wx + title.task_text_x,
                wy + title.task_text_y + dy - 10);
        Centred(g, menus::Text(L"IDS_STATISTIC_TITLE_SCORES", L"Scores"), wx + title.scores_text_x,
                wy + title.scores_text_y + dy - 10);
        const sPoint &goldTime = settings->statisticGoldTime, &silverTime = settings->statisticSilverTime;
        const sPoint &gold = settings->statisticGoldBrand, &silver = settings->statisticSilverBrand;
        g->SetFont(FONT_GOLD_NUM);
        Centred(g, Clock(mGame ? mGame->goldTime : 0), wx + goldTime.x, wy + goldTime.y + dy + 4);
        Centred(g, Clock(mGame ? mGame->silverTime : 0), wx + silverTime.x, wy + silverTime.y + dy + 4);
        // The cup's points come on top of the level's: 500 for the level and 300 for gold show as
        // 800. The plain level score has its own place below.
        DrawValueWithStar(g, wx + gold.x, wy + gold.y + dy, level.levelScore + level.goldScore);
        DrawValueWithStar(g, wx + silver.x, wy + silver.y + dy, level.levelScore + level.silverScore);
        DrawValueWithStar(g, wx + settings->statisticLevelScore.brand_x,
                          wy + settings->statisticLevelScore.brand_y + dy, level.levelScore);
        DrawPicture(g, kGal, wx + l.oneStarX, wy + l.oneStarY + dy + 9);
        // The small cups, scaled about their centres.
        const auto cup = [&](Picture picture, float scale, int brandX, int below) {
            QuillImage* image = mPictures[picture].Get();
            if (!image)
                return;
            const int w = image->GetWidth(), h = image->GetHeight();
            Transform transform;
            transform.Scale(scale, scale);
            // The whole picture is the source and the transform shrinks it: 200 pixels at 0.23
            // come out 46 wide. Half the unscaled size goes into the position, so a picture of
            // another size also shifts the cup.
            g->DrawImageTransform(image, transform, Rect(0, 0, w, h), float(brandX - (wx + w / 2) + 5),
                                  float(v + wy + h / 2 - r + below));
        };
        cup(kGoldCup, 0.23f, gold.x, 196);
        cup(kSilverCup, 0.32f, silver.x, 126);
        DrawPicture(g, kClock, wx + l.timerX, wy + l.timerY + dy + 62);
        // The layout gives the smile no height of its own; it stands on the timer's line, as do
        // its value and the "x 1".
        DrawPicture(g, kSmile, wx + l.smileX - 22, wy + l.timerY + dy);
        const auto& smile = settings->statisticSmileScore;
        DrawValueWithStar(g, wx + smile.brand_x, wy + l.timerY + dy + 17, level.smileScore);
        g->SetFont(FONT_GOLD_NUM);
        Centred(g, L"x 1", wx + smile.text_X1_x + 13, wy + l.timerY + dy + 17);
        const auto& perSecond = settings->statisticScPerSec;
        DrawValueWithStar(g, wx + perSecond.brand_x, wy + perSecond.brand_y + dy - 10, level.scorePerSecond);
        // Relies on the gold number font that DrawValueWithStar has just set.
        Centred(g, L"1 sec", wx + perSecond.text_X1_x, wy + perSecond.text_X1_y + dy - 4);
        // The rival of this level, as the map handed it over.
        const auto& best = settings->statisticBestTime;
        GameManager* manager = GameTheater::Stage::Get()->GetGameManager();
        g->SetFont(FONT_ARIAL_SILVER_NUMS_SMALL);
        // The rival's places are screen coordinates: only the drop is added, not the window's base
        // as for the titles above.
        Centred(g, menus::Text(L"IDS_STATISTIC_TITLE_BESTTIME", L"Best"), best.title_x, best.title_y + dy);
        g->SetFont(FONT_ARIAL_12);
        Centred(g, manager ? manager->levelCaption : std::wstring(), best.name_x, best.name_y + dy - 7);
        DrawPicture(g, kStarMini, best.value_x - 85, best.value_y + dy - 35);
        g->SetFont(FONT_GOLD_NUM);
        Centred(g, Number(manager ? manager->levelNumber : 0), best.value_x, best.value_y + dy);
    }
    DrawPicture(g, kTavyTask, 50, dy + 20);
    if (mBlinkAlpha > 0) {
        g->SetColor(Color(255, 255, 255, std::clamp(mBlinkAlpha, 0, 255)));
        DrawPicture(g, kTavyTaskEyes, 167, 159);
    }
    g->SetColor(plain);
    g->SetColorizeImages(false);
}

void Statistic::UpdateZoneHover(int px, int py) {
    const auto inside = [&](const sZone& z) {
        // The right and bottom edges are outside: a zone at 10 with width 20 holds 10 to 29, so
        // zones that touch do not overlap.
        return px >= z.mX && px < z.mX + z.mWid && py >= z.mY && py < z.mY + z.mHei;
    };
    // Zone numbers start at 1, which is why the vector is read at index - 1. Moving to another
    // zone switches the info window off first, so the old window is not left standing with the new
    // zone's text.
    const auto show = [&](int index) {
        mZoneShown = index;
        if (mZoneLast != index) {
            mZoneLast = index;
            mInfoWindowOn = false;
        }
        const sZone& z = mZones[size_t(index - 1)];
        mInfoWindow->baseX = z.mWindX;
        mInfoWindow->baseY = z.mWindY;
        mZoneHovered = true;
    };
    // During the tutorial only the first zone answers, and the check for a closing window further
    // down is not reached.
    if (mTutorialOpen) {
        // Without a first zone the tutorial ignores the pointer.
        if (!mZones.empty() && inside(mZones[0]))
            show(1);
        else
            mZoneHovered = false;
        return;
    }
    // Returns without touching mZoneHovered, so it keeps its last value while the window closes.
    if (mWindow->closingStarted || mZones.empty())
        return;
    for (size_t i = 0; i < mZones.size(); ++i) {
        if (inside(mZones[i])) {
            show(int(i) + 1);
            return;
        }
    }
    // Only the hover flag is cleared. mZoneShown keeps its number, so the text can still be drawn
    // for as long as the info window is on.
    mZoneHovered = false;
}

void Statistic::DrawZoneInfo(Graphics* g, int index) {
    // Also turns away the starting value -1, when no zone has been shown yet.
    if (index < 1 || size_t(index) > mZones.size() || !FONT_ARIAL_11)
        return;
    const int a = std::clamp(mInfoWindow->GetFirstChannelValue(), 0, 255);
    const int dy = int(menus::Channel(*mInfoWindow, TKeyframeAnimator::kOffsetY, 0));
    g->SetColorizeImages(true);
    g->SetColor(Color(255, 255, 255, a));
    const sZone& z = mZones[size_t(index - 1)];
    std::wstring text;
    if (z.mTask == 1) {
        // A zone naming no unfinished task shows no text; a goal's note
        // says what the goal counts.
        const int task = GetUnfinishedTask(z.mId);
        if (task >= 0)
            text = mGame->GetTaskNote(mGame->tasks->Kind(size_t(task)));
    } else {
        // The zone's number picks the text, so the third zone reads IDS_STAT_INTRO_ZONE_INFO_3;
        // changing the order of the zones changes their texts.
        text = menus::Text(FormatWideString(L"IDS_STAT_INTRO_ZONE_INFO_%d", index).c_str());
    }
    g->SetFont(FONT_ARIAL_11);
    const int h = g->GetWordWrappedHeight(text, 250, -1, kCentred);
    // The text is centred in a band 73 high that starts 23 below the window's top: 33 pixels of
    // text begin 20 + 23 = 43 below mWindY, plus the window's own offset.
    g->WriteWordWrapped(Rect(z.mWindX + 31, z.mWindY + (73 - h) / 2 + dy + 23, 250, 73), text, -1, kCentred);
    g->SetColor(Color(255, 255, 255, 255));
    g->SetColorizeImages(false);
}

} // namespace Quill
