#include "game/map/comics/Comics.h"

#include "framework/app/QuillAppBase.h"
#include "framework/sound/SoundManager.h"
#include "game/shell/TInstances.h"

namespace Quill {

Comics::Comics(int number) : mNumber(number) {
    TInstances::Get()->SetComics(this);
}

Comics::~Comics() {
    if (TInstances::Get()->GetComics() == this)
        TInstances::Get()->ClearComics();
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
