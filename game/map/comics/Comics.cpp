#include "game/map/comics/Comics.h"

#include "framework/app/QuillAppBase.h"
#include "framework/sound/SoundManager.h"
#include "framework/widgets/WidgetManager.h"
#include "game/shell/ScreenArea.h"
#include "game/shell/ScreenCard.h"
#include "game/shell/ScreenFactory.h"
#include "game/shell/Stage.h"
#include "game/shell/TInstances.h"

#include <string>

namespace Quill {

namespace {
// A dusk violet behind the story.
const Color kDusk(0x4B, 0x3F, 0x6B);
} // namespace

Comics::Comics(int number) : mNumber(number) {
    TInstances::Get()->SetComics(this);
    Resize(ApplicationArea());
}

Comics::~Comics() {
    if (TInstances::Get()->GetComics() == this)
        TInstances::Get()->ClearComics();
}

void Comics::AddedToManager(WidgetManager* manager) {
    Widget::AddedToManager(manager);
    manager->SetFocus(this);
}

void Comics::RemovedFromManager(WidgetManager* manager) {
    Widget::RemovedFromManager(manager);
    ScreenFactory::DeleteLater(this);
}

void Comics::Update() {
    Widget::Update();
    MarkDirty();
}

void Comics::Draw(Graphics* g) {
    DrawScreenCard(g, width, height, kDusk, L"Story, chapter " + std::to_wstring(mNumber),
                   L"Click or press a key to go on");
}

void Comics::KeyDown(int) {
    End();
}

void Comics::MouseUp(int, int, int) {
    End();
}

void Comics::End() {
    if (mEnded)
        return;
    mEnded = true;
    GameTheater::Stage::Get()->Pop(0, -1);
}

void Comics::PauseSound() {
    QuillAppBase* app = GetApp();
    if (mCurrentSound == -1 || !app || !app->GetSoundManager())
        return;
    app->GetSoundManager()->PauseSample(mCurrentSound);
}

void Comics::ResumeSound() {
    QuillAppBase* app = GetApp();
    if (mCurrentSound == -1 || !app || !app->GetSoundManager())
        return;
    app->GetSoundManager()->ResumeSample(mCurrentSound);
    app->GetSoundManager()->SetSampleVolume(mCurrentSound, app->GetMusicVolume());
}

} // namespace Quill
