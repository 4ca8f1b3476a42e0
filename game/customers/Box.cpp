/*
 * Loads and plays the closing phase's sounds by index and draws the box if it has a picture.
 */
#include "game/customers/Box.h"

#include "framework/graphics/Graphics.h"
#include "game/settings/TXML_params.h"

#include <string>

namespace Quill {

Box::~Box() {
    pictures.clear();
}

void Box::Init() {
    soundIds.clear();
    for (int n = 1; n <= kSounds; ++n) {
        // Files count from 1 and indexes from 0, so box_1 becomes sound 0 and box_5 sound 4.
        sounds[n - 1].Load(L"data/game_bonuses/box/box_" + std::to_wstring(n));
        soundIds.push_back(sounds[n - 1].Id());
    }
    firstValue = 255;
    drawLayer = 2;
    frameDelay = 20;
    if (settings) {
        x = static_cast<float>(settings->mBoxX);
        y = static_cast<float>(settings->mBoxY);
        SetFrame(settings->mRecyclerPlace);
    }
}

// Index 0 loops and 1 to 4 play once; anything higher is ignored, as is a negative number, which
// turns into a huge unsigned one. StopSound must keep the same split, since a loop is ended by its
// own call.
void Box::PlaySound(unsigned index) {
    if (index == 0)
        sounds[0].Loop();
    else if (index < unsigned(kSounds))
        sounds[index].Play();
}

void Box::StopSound(unsigned index) {
    if (index == 0)
        sounds[0].StopLoop();
    else if (index < unsigned(kSounds))
        sounds[index].Stop();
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
