/*
 * Holds the level's goals as parallel vectors under one shared index and judges them through
 * pointers to the scene's live counters. AddTask appends to the vectors, Update latches each goal
 * the first time it holds and sets off the greeting, and Draw lists the goals on the board. Goals
 * already met when added keep their index but get no board row, so an index and a row number are
 * not interchangeable. ChooseOrderFromTask uses the same list to steer new customers towards
 * dishes whose sell goals are not yet done.
 */
#include "game/floor/Tasks_manager.h"

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/util/Rand.h"
#include "game/floor/FloorText.h"
#include "game/floor/TGame.h"
#include "game/floor/TGameWidget.h"
#include "game/floor/UI_folder_manager.h"
#include "game/settings/TXML_params.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"
#include "game/shell/TParticleManager.h"
#include "game/shell/TSoundPlayer.h"
#include "game/shell/TavyTalkingSystem.h"

#include <string>

namespace Quill {

namespace {

constexpr int kEffectDwell = 50;
// The board's row: its icon, 22 pixels square, this far from the row's
// point; a dish drawn as a badge on the icon's lower right (the layered
// dish from its bottom layer's corner, the single food from the corner the
// food sprite is drawn back from).
constexpr int kBoardIcon = 22, kBoardIconDx = 4, kBoardIconDy = 14;
constexpr int kBadgeDx = 9, kBadgeDy = 9, kBadgeFoodDx = 38, kBadgeFoodDy = 24;
constexpr float kBadgeScale = 0.3f;

// The two-digit (single food) or six-digit (layered dish) number of a dish
// code, read most significant first.
int CodeNumber(const std::string& key, size_t from, size_t count) {
    int number = 0;
    // The test against the key's size makes a short code yield fewer digits instead of reading
    // past its end. "s12" read from 1 for 2 gives 12, and "010203" read from 0 for 6 gives 10203.
    for (size_t k = from; k < from + count && k < key.size(); ++k)
        number = number * 10 + (key[k] - '0');
    return number;
}

} // namespace

// The vectors must be emptied together, since an index has to mean the same goal in each. The
// pointers are dropped, not deleted, and a celebration in progress ends.
void Tasks_manager::Reset() {
    targets.clear();
    kinds.clear();
    texts.clear();
    extras.clear();
    done.clear();
    metAtAdd.clear();
    currents.clear();
    comparisons.clear();
    smallCheckImage = SharedPicture("data/tasks/sm_task_check");
    celebrating = false;
    celebrationTicks = 0;
    celebrationLength = 250;
}

// Stores the pointers, not the values behind them, so the scene's counters must stay alive and in
// place until the next Reset.
void Tasks_manager::AddTask(const TaskGoal& goal) {
    currents.push_back(goal.current);
    comparisons.push_back(goal.comparison);
    targets.push_back(goal.target);
    texts.push_back(goal.text);
    extras.push_back(goal.extra);
    done.push_back(false);
    metAtAdd.push_back(false);
    kinds.push_back(goal.kind);
    // Tested only once the vectors hold the new goal, because IsTaskReached reads them by index. A
    // '<' goal with target 5 and a counter at 0 is met here at once and never gets a row.
    if (IsTaskReached(currents.size() - 1))
        metAtAdd.back() = true;
}

bool Tasks_manager::IsTaskReached(size_t index) const {
    // A goal lacking either pointer counts as not reached, as does an index past the end.
    if (index >= currents.size() || !currents[index] || !targets[index])
        return false;
    const int32_t current = *currents[index], target = *targets[index];
    switch (comparisons[index]) {
    case '>':
        return current >= target;
    case '=':
        return current == target;
    case '<':
        return current <= target;
    default:
        return false;
    }
}

void Tasks_manager::Update() {
    int listedRow = -1;
    for (size_t i = 0; i < currents.size(); ++i) {
        if (metAtAdd[i])
            continue;
        // Done goals still take up a row, as they do in Draw, so the effect lands on the right
        // line. With goal 0 met at add, goal 2 is row 1.
        ++listedRow;
        if (done[i] || !IsTaskReached(i))
            continue;
        celebrating = true;
        // Set before PlayCompletionEffect, which asks AreAllTasksDone and would otherwise miss the
        // last goal. The mark is not taken back if the counter later moves away from the target.
        done[i] = true;
        TInstances* registry = TInstances::Get();
        if (registry->soundPlayer)
            registry->soundPlayer->PlaySound(SFX_Task_compl, true);
        if (registry->talkingSystem)
            registry->talkingSystem->SayTaskComplete();
        PlayCompletionEffect(listedRow);
    }
    // A further completion during the celebration does not restart the count: with a length of
    // 250, one that comes at tick 100 still ends with the first.
    if (celebrating && ++celebrationTicks >= celebrationLength) {
        celebrating = false;
        celebrationTicks = 0;
    }
}

// A row without its place on the board gets no effect.
void Tasks_manager::PlayCompletionEffect(int listedRow) {
    TInstances* registry = TInstances::Get();
    TGame* scene = registry->game;
    const TXML_params* settings = registry->settings;
    UI_folder_manager* bar = scene ? scene->uiBar : nullptr;
    if (!bar || !bar->particles || !settings)
        return;
    if (AreAllTasksDone()) {
        const sLastTaskParticle& p = settings->tasksLastTaskParticle;
        bar->particles->SpawnEffectAt(10, float(p.x_up), float(p.y_up), kEffectDwell);
        bar->particles->SpawnEffectAt(14, float(p.x_vert), float(p.y_vert), kEffectDwell);
        bar->particles->SpawnEffectAt(15, float(p.x_down), float(p.y_down), kEffectDwell);
    } else {
        // Leaving here also skips effectsOn, as nothing was spawned.
        if (listedRow < 0 || size_t(listedRow) >= settings->mTaskTextPoints.size()) {
            return;
        }
        const sPoint& point = settings->mTaskTextPoints[size_t(listedRow)];
        bar->particles->SpawnEffectAt(10, float(point.x + settings->mTaskBoard.x),
                                      float(point.y + settings->mTaskBoard.y) + 13.0f, kEffectDwell);
    }
    bar->effectsOn = true;
}

// Goals met at add count as done, and an empty list gives true.
bool Tasks_manager::AreAllTasksDone() const {
    for (size_t i = 0; i < currents.size(); ++i)
        if (!done[i] && !metAtAdd[i])
            return false;
    return true;
}

// The first goal of the kind decides, and later ones are not looked at. A goal met at add answers
// false, since Update never marks it done.
bool Tasks_manager::IsKindDone(char kind) const {
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] == kind)
            return done[i];
    return false;
}

int Tasks_manager::CountListedTasks() const {
    int count = 0;
    for (size_t i = 0; i < metAtAdd.size(); ++i)
        count += metAtAdd[i] ? 0 : 1;
    return count;
}

int Tasks_manager::GetListedTask(int n) const {
    int listed = 0;
    // The count rises before it is compared, so n starts at 1. With the first of three goals met
    // at add, n = 2 gives index 2, while n = 0 gives -1.
    for (size_t i = 0; i < metAtAdd.size(); ++i)
        if (!metAtAdd[i] && ++listed == n)
            return int(i);
    return -1;
}

int Tasks_manager::ChooseOrderFromTask(int family) const {
    TInstances* registry = TInstances::Get();
    const TGame* scene = registry->game;
    const int probability = registry->settings ? registry->settings->tasksOrderFromTaskProbability : 0;
    // The setting is a percentage: 30 lets about 30 calls in 100 go on to pick a goal's dish.
    // Without settings it is 0 and the choice stays free.
    if (!scene || Rand(100) >= probability)
        return -1;
    std::vector<int> numbers;
    for (const auto& [key, counter] : scene->soldCounters) {
        (void)counter;
        // A dish drops out once a goal naming it in extras is done.
        bool closed = false;
        for (size_t i = 0; i < extras.size(); ++i)
            closed = closed || (extras[i] == key && done[i]);
        if (closed || key.empty())
            continue;
        // A leading 's' marks a single food with two digits after it; other keys are layered
        // dishes read as six digits. Keys of the other family are passed over.
        if (key[0] == 's' && family == 1)
            numbers.push_back(CodeNumber(key, 1, 2));
        else if (key[0] != 's' && family == 0)
            numbers.push_back(CodeNumber(key, 0, 6));
    }
    if (numbers.empty())
        return -1;
    if (numbers.size() == 1)
        return numbers.front();
    // Draws from a range a hundred times the list's size and divides back to an index: with three
    // dishes a draw of 250 gives index 2.
    return numbers[size_t(Rand(int(numbers.size()) * 100) / 100)];
}

void Tasks_manager::OnTaskDialogClosed() {
    TGame* scene = TInstances::Get()->game;
    if (!scene)
        return;
    if (scene->childStageAux == 0)
        scene->stopped = false;
    // Cleared even when the level stays stopped, so the widget does not keep pointing at a dialog
    // that has gone.
    if (scene->widget)
        scene->widget->taskDialog = nullptr;
}

QuillImage* Tasks_manager::GetKindIcon(char kind) {
    const char* path = nullptr;
    switch (kind) {
    case 'm':
        path = "data/tasks/money";
        break;
    case 'c':
        path = "data/tasks/clients";
        break;
    case 'p':
        path = "data/tasks/personnels";
        break;
    case 'i':
        path = "data/tasks/smiles";
        break;
    case 'f':
    case 's':
        path = "data/tasks/sell_food";
        break;
    case 'r':
        path = "data/tasks/resource";
        break;
    default:
        break;
    }
    if (path)
        kindIcon = SharedPicture(path);
    // The pointer comes from kindIcon, which a later call may replace, so use it before asking for
    // another kind.
    return kindIcon.Get();
}

// Rows without their place in the board's layout are not drawn. A done row
// shows its check beside its numbers.
// A row of the board: the goal's icon, the dish of a cook or sell goal as a
// badge on the icon's lower right, and the numbers written left to right
// from the row's text point, clear of the icon, in a font small enough for
// the widest goal ("809/810") to end before the next column.
void Tasks_manager::Draw(Graphics* g) {
    TInstances* registry = TInstances::Get();
    TGame* scene = registry->game;
    const TXML_params* settings = registry->settings;
    g->SetFont(FONT_ARIAL_11);
    if (!scene || !settings || Levels_Manager::Get()->IsSurvival())
        return;
    const bool relax = Levels_Manager::Get()->IsRelax();
    const int baseX = settings->mTaskBoard.x, baseY = settings->mTaskBoard.y;
    const auto& iconPoints = settings->mTaskIconPoints;
    const auto& textPoints = settings->mTaskTextPoints;
    int row = -1, cookRank = -1;
    for (size_t i = 0; i < currents.size(); ++i) {
        if (metAtAdd[i])
            continue;
        ++row;
        // Ranks the listed cook goals for GetTaskDish. It is counted before the layout test, so a
        // row without a place still moves the rank on.
        if (kinds[i] == 'f')
            ++cookRank;
        const size_t r = size_t(row);
        // Relax mode writes the target at the next text point, so it needs one more: four points
        // serve rows 0 to 2 there, and 0 to 3 otherwise.
        if (r >= iconPoints.size() || r + (relax ? 1 : 0) >= textPoints.size())
            continue;
        const int alpha = done[i] ? 150 : 255;
        const int iconX = iconPoints[r].x + baseX + kBoardIconDx, iconY = iconPoints[r].y + baseY + kBoardIconDy;
        if (QuillImage* icon = GetKindIcon(kinds[i])) {
            const int w = icon->GetCelWidth(), h = icon->GetCelHeight();
            // Scales to the icon width and lets the height follow: a 44 by 40 picture is halved to
            // 22 by 20. The position passed below is the scaled picture's centre, hence the added
            // halves.
            const float scale = w > 0 ? float(kBoardIcon) / float(w) : 1.0f;
            Transform transform;
            transform.Scale(scale, scale);
            g->DrawImageTransform(icon, transform, Rect(0, 0, w, h), float(iconX) + scale * float(w) / 2.0f,
                                  float(iconY) + scale * float(h) / 2.0f);
        }
        std::vector<int> digits;
        char picture = 'n';
        if (scene->GetTaskDish(i, cookRank, digits, picture)) {
            // Keeps state changed while drawing the badge from reaching the numbers.
            g->PushState();
            if (picture == 'u')
                scene->DrawLayeredDishSpriteUpgradeBelow(g, iconX + kBadgeDx, iconY + kBadgeDy, digits, kBadgeScale);
            else if (picture == 'l')
                scene->DrawLayeredDishSprite(g, iconX + kBadgeDx, iconY + kBadgeDy, digits, kBadgeScale);
            else
                scene->DrawSingleFoodSprite(g, iconX + kBadgeFoodDx, iconY + kBadgeFoodDy, digits, kBadgeScale);
            g->PopState();
        }
        g->SetColor(Color(255, 255, 255, alpha));
        // A done goal shows its target in place of the live counter, so it reads 10/10 even after
        // the counter has gone on to 12.
        const int32_t value = done[i] ? *targets[i] : *currents[i];
        const std::wstring valueText = std::to_wstring(value);
        const std::wstring targetText = L"/" + std::to_wstring(*targets[i]);
        const int tx = textPoints[r].x + baseX, ty = textPoints[r].y + baseY;
        if (relax) {
            g->WriteString(valueText, tx, ty, -1, -1);
            g->WriteString(targetText, textPoints[r + 1].x + baseX, textPoints[r + 1].y + baseY, -1, -1);
        } else {
            g->WriteString(valueText + targetText, tx, ty, -1, -1);
        }
        g->SetColorizeImages(false);
        if (done[i] && smallCheckImage.Get() && r < settings->mTaskCheckPoints.size())
            g->DrawImage(smallCheckImage.Get(), settings->mTaskCheckPoints[r].x + baseX,
                         settings->mTaskCheckPoints[r].y + baseY);
    }
    // Undoes the dimming a done last row would leave in the colour.
    g->SetColor(Color(255, 255, 255, 255));
}

} // namespace Quill
