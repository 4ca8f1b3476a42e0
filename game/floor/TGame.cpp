#include "game/floor/TGame.h"

#include "framework/app/QuillAppBase.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/TInstances.h"

namespace {

constexpr int kCursorArrow = 0;
constexpr int kCursorNone = 11;

} // namespace

TGame::TGame(Quill::TGameWidget* host) : widget(host) {
    Quill::TInstances::Get()->game = this;
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    brand = profile->GetLevelValue(GamePlay::ProfileKeys::kBrand, true);
    totalMoney = profile->GetLevelValue(GamePlay::ProfileKeys::kMoney, true);
    survivalDifficulty = profile->GetInt(GamePlay::ProfileKeys::kSurvivalDifficultLevel, 0);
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

void TGame::SaveRelaxSession() {
    using namespace GamePlay::ProfileKeys;
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    const int32_t best = profile->GetInt(kRelaxMoney, 0);
    if (money > best) {
        profile->SetInt(kRelaxMoney, money);
        profile->SetInt(kRelaxReachedMoney, best);
    }
    profile->SetInt(kRelaxTotalCoins, reachedMoney);
}
