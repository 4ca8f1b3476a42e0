// The head-up display over the floor (cash, level, smiles, time) and the
// full goal panel of the task dialog and the statistics screen.
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/QuillFont.h"
#include "framework/graphics/Transform.h"
#include "framework/properties/QuillProperties.h"
#include "game/floor/FloorText.h"
#include "game/floor/TGame.h"
#include "game/floor/Tasks_manager.h"
#include "game/map/tutorials/TutorialPanel.h"
#include "game/settings/TXML_params.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/TKeyframeAnimator.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

using namespace Quill;

namespace {

// Relax's words are wrapped to the time insets' width (92) less a margin,
// and stand a little lower than the story's digits, their font being
// smaller.
constexpr int kRelaxTextWidth = 84, kRelaxTextDrop = 2;
// The wall's HUD signboards (drawn with the room's walls) and the total
// panel of survival and relax, drawn at (578, 0).
const Rect kTimerBoard(4, 0, 156, 92), kCounterBoard(578, 38, 218, 38), kTotalPanel(578, 0, 222, 38);

std::wstring Number(int value) {
    return std::to_wstring(value);
}

std::wstring Clock(int first, int second) {
    wchar_t text[32];
    std::swprintf(text, 32, L"%0*d:%0*d", 2, first, 2, second);
    return text;
}

void Centred(Graphics* g, const std::wstring& text, int x, int y) {
    g->WriteString(text, x, y, -1, 0);
}

} // namespace

void TGame::DrawHud(Graphics* g) {
    if (uiZone && !uiZone->pictures.empty() && uiZone->pictures.front().Get())
        g->DrawImage(uiZone->pictures.front().Get(), static_cast<int>(uiZone->x), static_cast<int>(uiZone->y));
    Levels_Manager* levels = Levels_Manager::Get();
    if (!levels->IsStory()) {
        if (totalUiImage.Get())
            g->DrawImage(totalUiImage.Get(), kTotalPanel.x, kTotalPanel.y);
        DrawCoinNumber(g, 748, 9, reachedMoney);
        g->SetFont(FONT_ARIAL_GOLD_NUMS_SMALL);
        Centred(g, StringOf(L"IDS_TOTAL"), 645, 1);
    }
    for (size_t i = 0; i < smileEdgeAnims.size(); ++i)
        if (i == 0 ? smileEdge0 : smileEdge1)
            smileEdgeAnims[i]->Draw(g, -1, 0, 0);
    for (size_t i = 0; i < smileIconAnims.size() && int(i) < smileLevel; ++i)
        smileIconAnims[i]->Draw(g, -1, 0, 0);
    DrawSmilesCount(g);
    if (trophyAnim)
        trophyAnim->Draw(g, -1, 0, 0);
    DrawTimePanel(g, levelTime);
    // The cash in the smiles count's font: the two counters of the board
    // read alike, and the outlined gold digits stood too far apart.
    g->SetFont(FONT_ARIAL_18);
    g->SetColor(Color(255, 255, 255, 255));
    if (settings)
        Centred(g, Number(money), settings->mMoneyValueX, settings->mMoneyValueY);
    g->SetFont(FONT_ARIAL_SILVER_NUMS_SMALL);
    if (levels->IsStory()) {
        const int current = levels->GetCurrentLevel();
        const int inStage = current % 8 == 0 ? 8 : current % 8;
        wchar_t text[48];
        std::swprintf(text, 48, L"Level: %d-%d", levels->GetStageOfLevel(current), inStage);
        g->DrawString(text, 22, 1);
    }
}

void TGame::DrawTimePanel(Graphics* g, int ticks) {
    const int s = ticks / 100;
    g->SetFont(FONT_ARIAL_SILVER_NUMS_SMALL);
    Levels_Manager* levels = Levels_Manager::Get();
    if (levels->IsStory()) {
        if (!settings)
            return;
        const sLevel& level = Level();
        const int limit = (ticks - 100 <= level.goldTime ? level.goldTime : level.silverTime) / 100;
        // White for the time played, the layout's colour for the cup's limit.
        // The plain font takes its own colour rather than the drawing
        // colour, so the limit lends it the layout's colour while it is
        // written.
        g->SetFont(FONT_ARIAL_18);
        g->SetColor(Color(255, 255, 255, 255));
        Centred(g, Clock(s / 60, s % 60), settings->mTimerCurrentX, settings->mTimerCurrentY);
        const auto& c = settings->mTimerColor;
        const Color limitColour(c.size() > 0 ? c[0] : 255, c.size() > 1 ? c[1] : 255, c.size() > 2 ? c[2] : 255, 255);
        g->SetColor(limitColour);
        if (QuillFont* font = g->GetFont(); font && !font->IsTinted()) {
            const Color plain = font->GetColor();
            font->SetColor(limitColour);
            Centred(g, Clock(limit / 60, limit % 60), settings->mTimerLimitX, settings->mTimerLimitY);
            font->SetColor(plain);
        } else {
            Centred(g, Clock(limit / 60, limit % 60), settings->mTimerLimitX, settings->mTimerLimitY);
        }
        return;
    }
    // Survival and relax write in the wall's own timer board, as the story
    // does: a panel of their own over it showed the board's edges around
    // it and its cup holder beside it.
    if (!settings)
        return;
    g->SetColor(Color(255, 255, 255, 255));
    if (levels->IsSurvival()) {
        g->SetFont(FONT_ARIAL_18);
        wchar_t text[48];
        std::swprintf(text, 48, L"%0*d:%0*d:%0*d", 2, s / 3600, 2, (s % 3600) / 60, 2, s % 60);
        Centred(g, text, settings->mEndlessTimeCentreX, settings->mEndlessTimeCentreY);
        return;
    }
    // Relax's words, wrapped, a line at each of the board's two time
    // points.
    g->SetFont(FONT_ARIAL_12);
    QuillFont* font = g->GetFont();
    if (!font)
        return;
    const std::vector<std::wstring> lines = WrapWords(StringOf(L"IDS_Ui_Time_Relax_Text"), *font, kRelaxTextWidth);
    const sPoint insets[] = {{settings->mTimerCurrentX, settings->mTimerCurrentY},
                             {settings->mTimerLimitX, settings->mTimerLimitY}};
    for (size_t i = 0; i < lines.size() && i < 2; ++i)
        Centred(g, lines[i], insets[i].x, insets[i].y + kRelaxTextDrop);
}

// The count and its limit are one text, centred beside the face: apart,
// a short count left a gap before " / limit" and a long one ran into it.
void TGame::DrawSmilesCount(Graphics* g) {
    if (!settings)
        return;
    g->SetFont(FONT_ARIAL_18);
    g->SetColor(Color(255, 255, 255, 255));
    wchar_t text[32];
    std::swprintf(text, 32, L"%d / %d", smiles, smileLimit);
    Centred(g, text, settings->mSmilesCountX, settings->mSmilesCountY);
}

std::vector<Rect> TGame::HudBoards() const {
    std::vector<Rect> boards{kTimerBoard, kCounterBoard};
    if (!Levels_Manager::Get()->IsStory())
        boards.push_back(kTotalPanel);
    return boards;
}

void TGame::DrawCoinNumber(Graphics* g, int x, int y, int value) {
    g->SetFont(FONT_GOLD_NUM);
    const std::wstring text = Number(value);
    Centred(g, text, x, y);
    const int width = g->GetFont() ? g->GetFont()->StringWidth(text) : 0;
    if (QuillImage* coin = coinSilverImage.Get())
        g->DrawImage(coin, x - width / 2 - coin->GetWidth() - 3, y + 5);
}

// A backdrop whose flag is already up shows its end state at once.
void TGame::InitSmilesMeter() {
    smileIconsSettled = true;
    for (TKeyframeAnimator* animator : smileIconAnims)
        delete animator;
    smileIconAnims.clear();
    for (TKeyframeAnimator* animator : smileEdgeAnims)
        delete animator;
    smileEdgeAnims.clear();
    if (!settings)
        return;
    const auto& stars = settings->mSmileStarPoints;
    auto make = [&](const char* picture, size_t point) {
        auto* animator = new TKeyframeAnimator();
        animator->image = SharedPicture(picture);
        animator->SetPreset3();
        const auto& offset = animator->running[TKeyframeAnimator::kOffsetY];
        const float rest = offset.HasKeys() ? offset.targets.back() : offset.value;
        animator->baseX = stars[point].x;
        animator->baseY = int(float(stars[point].y) - rest);
        return animator;
    };
    for (size_t i = 0; i < 5 && i < stars.size(); ++i)
        smileIconAnims.push_back(make("data/ui/smile", i));
    for (size_t i = 3; i < 5 && i < stars.size(); ++i)
        smileEdgeAnims.push_back(make("data/ui/smile_bg", i));
    for (size_t i = 0; i < smileEdgeAnims.size(); ++i) {
        if (!(i == 0 ? smileEdge0 : smileEdge1))
            continue;
        for (TKeyframeAnimator::sChannel& channel : smileEdgeAnims[i]->running) {
            if (channel.HasKeys())
                channel.value = channel.targets.back();
            channel.targets.clear();
            channel.speeds.clear();
        }
    }
}

// Rows without their entry in the mode's layout are not drawn (relax needs
// one entry more than its rows).
void TGame::DrawTasksPanel(Graphics* g, int x, int y, char mode) {
    Levels_Manager* levels = Levels_Manager::Get();
    if (levels->IsSurvival() || !tasks || !settings)
        return;
    const bool relax = levels->IsRelax();
    const TXML_params& s = *settings;
    const auto& iconPoints = mode == 'T' ? s.taskDialogTaskPoints : s.statisticTaskPoints;
    const auto& numPoints = mode == 'T' ? s.taskDialogNumCentres : s.statisticTaskNumPoints;
    const auto& textRects = mode == 'S' ? s.statisticTaskTextRects : s.taskDialogTextRects;
    int row = -1, cookRank = -1;
    for (size_t i = 0; i < tasks->texts.size() && i < tasks->Count(); ++i) {
        if (tasks->Kind(i) == 'n' || tasks->IsMetAtAdd(i))
            continue;
        ++row;
        const size_t r = size_t(row);
        taskCheckImage = SharedPicture("data/tasks/task_check");
        taskIconImage = tasks->GetKindIcon(tasks->Kind(i)) ? tasks->kindIcon : taskIconImage;
        if (tasks->Kind(i) == 'f')
            ++cookRank;
        if (r >= iconPoints.size() || r >= numPoints.size() || r >= textRects.size())
            continue;
        if (relax && (r + 1 >= s.taskDialogNumCentres.size() || r >= s.taskDialogCurrNumCentres.size()))
            continue;
        if (mode == 'T' && !relax && (r >= s.taskDialogCurrNumCentres.size()))
            continue;
        g->SetFont(mode == 'T' ? FONT_ARIAL_12 : FONT_GOLD_NUM);
        const int alpha = g->GetColor().alpha;
        const bool done = tasks->IsDone(i);
        g->SetColor(Color(255, 255, 255, done ? 130 : alpha));
        const int value = done ? tasks->Target(i) : tasks->Current(i);
        const int target = tasks->Target(i);
        if (relax) {
            const sPoint& curr = s.taskDialogCurrNumCentres[r];
            const sPoint& num = s.taskDialogNumCentres[r];
            const sPoint& next = s.taskDialogNumCentres[r + 1];
            // The two lines stand a line's height apart at least, however
            // close the rows are laid out.
            const QuillFont* font = g->GetFont();
            const int lineGap = font ? (font->GetAscent() + 3) / 2 : 0;
            const int dx = (next.x - curr.x) / 2, dy = std::max((next.y - num.y) / 8, lineGap);
            Centred(g, Number(value), curr.x + dx + x, num.y - dy + y);
            Centred(g, L" / " + Number(target), curr.x + dx + x, num.y + dy + y);
        } else if (mode == 'T') {
            const sPoint& curr = s.taskDialogCurrNumCentres[r];
            const sPoint& num = numPoints[r];
            Centred(g, Number(value), curr.x + x, curr.y + y);
            Centred(g, L"/", (curr.x + num.x) / 2 + x, (curr.y + num.y) / 2 + y);
            Centred(g, Number(target), num.x + x, num.y + y);
        } else {
            Centred(g, Number(target), numPoints[r].x + x, numPoints[r].y + y);
        }
        const std::wstring text = GetTaskText(tasks->Kind(i));
        const sPicRect& rect = textRects[r];
        const int h = g->GetWordWrappedHeight(text, rect.pic_wid);
        g->WriteWordWrapped(
            Rect(rect.pic_x + x + 10, rect.pic_y + y + (rect.pic_hei - h) / 2, rect.pic_wid, rect.pic_hei), text, -1, 0,
            true);
        g->SetColor(Color(255, 255, 255, alpha));
        const sPoint& icon = iconPoints[r];
        if (QuillImage* picture = taskIconImage.Get()) {
            if (mode == 'T') {
                g->DrawImage(picture, icon.x + x, icon.y + y);
            } else {
                Transform transform;
                transform.Scale(0.8f, 0.8f);
                g->DrawImageTransform(picture, transform, float(icon.x + x), float(icon.y + y));
            }
        }
        if (mode == 'T' && done && r < s.taskDialogCheckPoints.size() && taskCheckImage.Get())
            g->DrawImage(taskCheckImage.Get(), s.taskDialogCheckPoints[r].x + x, s.taskDialogCheckPoints[r].y + y);
        std::vector<int> digits;
        char picture = 'n';
        if (!GetTaskDish(i, cookRank, digits, picture))
            continue;
        g->PushState();
        const int px = icon.x + x, py = icon.y + y;
        if (picture == 'u')
            DrawLayeredDishSpriteUpgradeBelow(g, px + (mode == 'T' ? 12 : -35), py + (mode == 'T' ? 14 : -31), digits,
                                              1.1f);
        else if (picture == 'l')
            DrawLayeredDishSprite(g, px + (mode == 'T' ? 12 : -35), py + (mode == 'T' ? 20 : -25), digits, 1.1f);
        else
            DrawSingleFoodSprite(g, px + (mode == 'T' ? 57 : 10), py + (mode == 'T' ? 28 : -15), digits,
                                 mode == 'T' ? 1.3f : 1.2f);
        g->PopState();
    }
}
