#include "game/customers/Box.h"

#include "framework/app/QuillAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/sound/SoundManager.h"
#include "game/settings/TXML_params.h"
#include "game/shell/TInstances.h"
#include "game/shell/TSoundPlayer.h"

#include <string>

namespace Quill {

namespace {

SoundManager* Sounds() {
    QuillAppBase* app = GetApp();
    return app ? app->GetSoundManager() : nullptr;
}

} // namespace

Box::~Box() {
    pictures.clear();
    if (SoundManager* sounds = Sounds())
        for (int32_t id : soundIds)
            sounds->ReleaseSample(id);
}

void Box::Init() {
    soundIds.clear();
    SoundManager* sounds = Sounds();
    for (int n = 1; n <= kSounds; ++n) {
        int id = -1;
        if (sounds) {
            id = sounds->GetFreeSampleId();
            sounds->LoadSample(id, L"data/game_bonuses/box/box_" + std::to_wstring(n), 100);
        }
        soundIds.push_back(id);
    }
    firstValue = 255;
    drawLayer = 2;
    frameDelay = 20;
    if (settings) {
        x = static_cast<float>(settings->mBoxX);
        y = static_cast<float>(settings->mBoxY);
        const sPlace& zone = settings->mRecyclerPlace;
        frameDx = zone.pic_x;
        frameDy = zone.pic_y;
        frameWidth = zone.pic_wid;
        frameHeight = zone.pic_hei;
    }
}

// Through the game's sound player, which reports every play.
void Box::PlaySound(unsigned index) {
    TSoundPlayer* player = TInstances::Get()->soundPlayer;
    if (!player || index >= soundIds.size())
        return;
    if (index == 0)
        player->LoopSound(soundIds[0]);
    else
        player->PlaySound(soundIds[index], false);
}

void Box::StopSound(unsigned index) {
    SoundManager* sounds = Sounds();
    if (!sounds || index >= soundIds.size())
        return;
    if (index == 0)
        sounds->StopLoopingSample(soundIds[0]);
    else
        sounds->StopSample(soundIds[index]);
}

// The floor gives the box no picture; the closing animation is the scene's.
void Box::Draw(Graphics* g) {
    if (pictures.empty() || !pictures.front().Get())
        return;
    g->PushState();
    DrawHighlighted(g, 0, frame);
    g->PopState();
}

} // namespace Quill
