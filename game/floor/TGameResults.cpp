// Cash, smiles and the level's records in the player's profile.
#include "framework/app/QuillAppBase.h"
#include "game/customers/Article.h"
#include "game/customers/Client.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/customers/Clients_manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/TInterier_Manager.h"
#include "game/floor/Staff.h"
#include "game/floor/TGame.h"
#include "game/floor/TGameWidget.h"
#include "game/floor/Tasks_manager.h"
#include "game/floor/UI_folder_manager.h"
#include "game/map/statistics/Statistic.h"
#include "game/settings/TXML_params.h"
#include "game/settings/sLevel.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/Stage.h"
#include "game/shell/TResources.h"
#include "game/shell/TSoundPlayer.h"

#include <algorithm>

using namespace Quill;

namespace {

constexpr int kCursorArrow = 0;
constexpr int kCursorNone = 11;
constexpr int kAllLevelImages = 6;

} // namespace

void TGame::AddMoney(int amount) {
    money += amount;
    const Levels_Manager* levels = Levels_Manager::Get();
    if (levels->IsSurvival() || levels->IsRelax())
        reachedMoney += amount;
    if (uiBar)
        uiBar->RefreshOpenFolders();
    // The first tutorial's step on the first takings ends with them.
    if (!TutorialWindowHidden() && tutorialRunning && GetTutorialIndex() == 1 && tutorialStep == 12)
        NextTutorialStep();
}

// Smiles grow only while the meter has steps left; at the level's limit
// they stop, the first time with the meter's sound.
void TGame::AddSmiles(int count) {
    const size_t steps = settings ? settings->mSmileThresholds.size() : 0;
    if (smileLevel < 0 || static_cast<size_t>(smileLevel) >= steps)
        return;
    smiles += count;
    if (smiles >= smileLimit) {
        smiles = smileLimit;
        if (!smileLimitReached) {
            smileLimitReached = true;
            if (soundPlayer)
                soundPlayer->PlaySound(SFX_Attract_star_add, true);
        }
        OnFullSmiles(0);
    }
    smileChangeLetter = 'u';
    smileChangeActive = true;
}

void TGame::RemoveSmiles(int count) {
    if (smiles > 0 || count == 0) {
        smileChangeLetter = 'd';
        smileChangeActive = true;
    }
    smiles -= count;
    if (Levels_Manager::Get()->IsSurvival() && smiles <= 0) {
        stopped = true;
        resultState = 'l';
        ResetSurvivalDifficulty();
    }
    if (smiles < 0)
        smiles = 0;
    const std::vector<int32_t>* thresholds = settings ? &settings->mSmileThresholds : nullptr;
    if (smileLevel > 0 && thresholds && static_cast<size_t>(smileLevel - 1) < thresholds->size() &&
        smiles < (*thresholds)[static_cast<size_t>(smileLevel - 1)])
        --smileLevel;
}

// A full meter pays a relax level its bonus and starts the meter again;
// survival only sounds it, a story level nothing. The meter's icons are
// rebuilt with the smiles meter.
void TGame::OnFullSmiles(int) {
    const Levels_Manager* levels = Levels_Manager::Get();
    if (levels->IsRelax()) {
        smileLevel = 0;
        smiles = 0;
        InitSmilesMeter();
        const int bonus = settings ? settings->mRelaxFullSmilesMoney : 0;
        AddMoney(bonus);
        smilePopup.running = true;
        smilePopup.value = bonus;
    }
    if ((levels->IsRelax() || levels->IsSurvival()) && soundPlayer)
        soundPlayer->PlaySound(SFX_Attract_star_add, true);
}

void TGame::SetCursorMode(TGame* scene, int mode) {
    if (scene)
        scene->cursorSet = true;
    Quill::QuillAppBase* app = Quill::GetApp();
    if (!app)
        return;
    if (mode == 0)
        app->SetCursor(kCursorNone);
    else if (mode == 1)
        app->SetCursor(kCursorArrow);
}

void TGame::ResetSurvivalDifficulty() {
    survivalDifficulty = 0;
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    profile->SetInt(GamePlay::ProfileKeys::kSurvivalDifficultLevel, 0);
    profile->SaveUser();
}

void TGame::SaveSurvivalSession() {
    using namespace GamePlay::ProfileKeys;
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    const int32_t best = profile->GetInt(kSurvivalMoney, 0);
    if (money > best)
        profile->SetInt(kSurvivalMoney, money);
    profile->SetInt(kSurvivalReachedMoney, best);
    profile->SetInt(kSurvivalDifficultLevel, survivalDifficulty);
    profile->SetInt(kSurvivalTotalCoins, reachedMoney);
}

// Both the game manager and the result screen save the record: a hire
// still running is paid back on the first save only.
void TGame::SaveRelaxSession() {
    using namespace GamePlay::ProfileKeys;
    if (uiBar && !relaxPurchasesRefunded) {
        uiBar->RefundRunningPurchases();
        relaxPurchasesRefunded = true;
    }
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    const int32_t best = profile->GetInt(kRelaxMoney, 0);
    if (money > best) {
        profile->SetInt(kRelaxMoney, money);
        profile->SetInt(kRelaxReachedMoney, best);
    }
    profile->SetInt(kRelaxTotalCoins, reachedMoney);
    // Which order tables had a worker: the next relax level puts them back.
    if (articles) {
        const std::vector<TDevice*> tables = StaffedOrderTables();
        for (int n = 1; TDevice* table = articles->GetDevice(n - 1); ++n) {
            const bool staffed = std::find(tables.begin(), tables.end(), table) != tables.end();
            profile->SetInt(kRelaxArticlePersonnelsPrefix + std::to_wstring(n), staffed ? 1 : 0);
        }
    }
    profile->SetInt(kRelaxClown, bonuses && bonuses->IsBonusActive(TBonuses_manager::kClown) ? 1 : 0);
}

// One order table per worker of the order tables. A worker taking a dish
// to a customer, or handing it over, has the customer's order place as her
// device: she counts for the table she took the dish from, else for the
// first open table nobody else counts for.
std::vector<TDevice*> TGame::StaffedOrderTables() const {
    std::vector<TDevice*> staffed;
    const std::vector<Staff*>& workers = *articles->GetStaffList(0);
    const auto isFreeTable = [&](const TDevice* device) {
        return device &&
               std::find(articles->tables.begin(), articles->tables.end(), device) != articles->tables.end() &&
               std::find(staffed.begin(), staffed.end(), device) == staffed.end();
    };
    std::vector<const Staff*> away;
    for (const Staff* member : workers)
        if (isFreeTable(member->device))
            staffed.push_back(member->device);
        else
            away.push_back(member);
    for (const Staff* member : away) {
        TDevice* table = isFreeTable(member->servingTable) ? member->servingTable : nullptr;
        for (Article* open : articles->tables)
            if (!table && open->pickable && isFreeTable(open))
                table = open;
        if (table)
            staffed.push_back(table);
    }
    return staffed;
}

int TGame::GetAdvertisementSmileBonus() const {
    return interior ? interior->GetClownBonus() * GetSmileStep() / 100 : 0;
}

int TGame::GetSmileStep() const {
    if (!settings)
        return 0;
    const std::vector<int32_t>& t = settings->mSmileThresholds;
    const int n = static_cast<int>(t.size());
    const int level = smileLevel;
    if (n == 0 || level < 0 || level > n)
        return 0;
    if (level == 0)
        return t[0];
    if (level < n)
        return t[static_cast<size_t>(level)] - t[static_cast<size_t>(level - 1)];
    // The last level repeats the last step's width; with a single
    // threshold that width is the threshold itself.
    if (n < 2)
        return t[0];
    return t[static_cast<size_t>(n - 1)] - t[static_cast<size_t>(n - 2)];
}

bool TGame::HasGoldCup() const {
    return levelTime - 100 <= Level().goldTime;
}

bool TGame::HasSilverCup() const {
    return levelTime - 100 <= Level().silverTime;
}

int TGame::GetTimeBonus() const {
    const Quill::sLevel& level = Level();
    const int seconds = levelTime / 100;
    const int gold = level.goldTime / 100;
    const int silver = level.silverTime / 100;
    if (seconds <= gold)
        return (gold - seconds) * level.scorePerSecond;
    if (seconds <= silver)
        return (silver - seconds) * level.scorePerSecond;
    return 0;
}

// Smiles still on their way to the meter count when the level ends, while
// the meter is below its limit (a customer's whole flight counts at once).
void TGame::AddFlyingSmiles() {
    if (!clients)
        return;
    // A customer gone this frame leaves an empty slot until the list is
    // tidied.
    for (const Client* client : clients->clients)
        if (client && !client->flyingSmiles.empty() && smiles < smileLimit)
            smiles += static_cast<int>(client->flyingSmiles.size());
}

void TGame::CompleteLevel() {
    if (stopped)
        return;
    stopped = true;
    resultState = 'c';
    const Levels_Manager* levels = Levels_Manager::Get();
    if (levels->IsStory()) {
        const Quill::sLevel& level = Level();
        score += level.levelScore;
        AddFlyingSmiles();
        score += level.smileScore * smiles;
        if (HasGoldCup())
            score += level.goldScore;
        else if (HasSilverCup())
            score += level.silverScore;
        timeBonus = GetTimeBonus();
        score += timeBonus;
        if (!levels->IsReplay())
            brand += score;
    } else if (levels->IsSurvival()) {
        if (uiBar)
            uiBar->RefundRunningPurchases();
        ++survivalDifficulty;
    }
    if (heldItemId != -1)
        SetCursorMode(this, 1);
}

void TGame::TakeLevelResult() {
    if (!stopped)
        return;
    Levels_Manager* levels = Levels_Manager::Get();
    if (resultState == 'c') {
        if (!levels->IsStory())
            resultState = 'U';
        else if (HasGoldCup())
            resultState = 'G';
        else if (HasSilverCup())
            resultState = 'S';
        else
            resultState = 'N';
        levels->resultLetter = resultState;
    } else if (resultState == 'l') {
        levels->resultLetter = 'l';
    }
}

void TGame::OnGoalsReached() {
    if (!goalsReached) {
        if (soundPlayer) {
            soundPlayer->StopAllSounds();
            soundPlayer->FadeOutMusic();
            soundPlayer->PlaySound(SFX_Upgrade2, true);
        }
        NextTutorialStep();
        goalsReached = true;
    }
    // The task list's celebration of the last goal plays out first.
    if (tasks && tasks->celebrating)
        return;
    finishingLevel = true;
    if (!Levels_Manager::Get()->IsStory() || bannerDone || !bannerAnim)
        if (++winWaitCounter >= winWaitLength)
            CompleteLevel();
    SetCursorMode(this, 1);
}

void TGame::ShowLevelResult() {
    if (!stopped)
        return;
    // 'i' is the level's intro: the same screen opens before play starts.
    if (resultState != 'i' && resultState != 'c' && resultState != 'l' && resultState != 'G' && resultState != 'S' &&
        resultState != 'N' && resultState != 'U')
        return;
    // The level's kept pictures go before the result screen comes.
    if (resultState == 'c') {
        Quill::TResources::Get()->ReleaseGroup(kAllLevelImages);
        if (Quill::QuillAppBase* app = Quill::GetApp())
            app->GetImageManager()->PurgeImages();
    }
    TakeLevelResult();
    if (childStageOpen != 0)
        return;
    if (soundPlayer) {
        if (resultState == 'i') {
            soundPlayer->PlaySound(Quill::SFX_Level_start, true);
        } else {
            soundPlayer->FadeOutMusic();
            soundPlayer->StopAllSounds();
        }
    }
    childStageOpen = 1;
    GameTheater::Stage::Get()->Push(L"Statistic", new Quill::Statistic(this), widget, false, 0);
}
