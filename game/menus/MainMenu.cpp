#include "game/menus/MainMenu.h"

#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/BoundResources.h"
#include "game/shell/Profile.h"
#include "game/shell/ScreenArea.h"
#include "game/shell/Stage.h"
#include "game/shell/TGameCenter.h"
#include "game/shell/TInstances.h"
#include "game/shell/TSoundPlayer.h"

namespace GameScreens {

namespace {
constexpr int kKeyReturn = 7, kKeyEscape = 24;
constexpr int kTitleY = 280, kHintY = 304;
constexpr int kMainMenuMusic = 9;
} // namespace

MainMenu::MainMenu(Quill::TMainMenu_Parent* parent) : mParent(parent) {}

void MainMenu::AddedToManager(Quill::WidgetManager* manager) {
    Widget::AddedToManager(manager);
    Resize(Quill::ApplicationArea());
    manager->SetFocus(this);
    if (Quill::TSoundPlayer* sounds = Quill::TInstances::Get()->soundPlayer) {
        sounds->Unmute();
        sounds->PlayMusic(kMainMenuMusic);
    }
}

void MainMenu::Update() {
    Widget::Update();
    if (Quill::TGameCenter* center = Quill::TInstances::Get()->gameCenter)
        center->Update();
    // The finished menu tells the player in its notice; until then the
    // notice is a log line.
    GamePlay::Profile* profile = GamePlay::Profile::Get();
    if (profile->mUserCorrupted || profile->mUsersCorrupted) {
        KMiscTools::log("GameScreens::MainMenu: a damaged player profile was set aside (%s)",
                        profile->mUsersCorrupted ? "the users list" : "a player's file");
        profile->mUserCorrupted = false;
        profile->mUsersCorrupted = false;
    }
}

void MainMenu::Draw(Quill::Graphics* g) {
    g->SetColor(Quill::Color(0, 0, 0));
    g->FillRect(0, 0, width, height);
    Quill::QuillAppBase* app = Quill::GetApp();
    if (!Quill::FONT_ARIAL_20 || !Quill::FONT_ARIAL_12 || !app)
        return;
    // Text takes the font's own colour; the context gives only its alpha.
    g->SetColor(Quill::Color::White);
    g->SetFont(Quill::FONT_ARIAL_20);
    g->WriteString(app->GetTitle(), 0, kTitleY, width, 0);
    g->SetFont(Quill::FONT_ARIAL_12);
    g->WriteString(L"Return: play    Escape: quit", 0, kHintY, width, 0);
}

void MainMenu::KeyDown(int keyCode) {
    if (keyCode == kKeyEscape)
        GameTheater::Stage::Get()->Pop(kQuit, 0);
    else if (keyCode == kKeyReturn)
        GameTheater::Stage::Get()->Pop(kPlay, 0);
    else
        Widget::KeyDown(keyCode);
}

} // namespace GameScreens
