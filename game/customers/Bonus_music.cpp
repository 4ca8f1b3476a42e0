/*
 * Runs the gramophone's charge, its music and the notes that float out of it. A press starts the
 * sound, sets the customers dancing and launches a first note; Update launches more at random
 * intervals until TickCharge reports the end of the work. UpdateF moves the notes whether or not
 * the music plays, so those in the air finish their flight. notes and notePictureIndex run in
 * parallel and must grow and shrink together.
 */
#include "game/customers/Bonus_music.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/Transform.h"
#include "framework/util/Rand.h"
#include "game/customers/Clients_manager.h"
#include "game/devices/DevicePictures.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/SoundEffects.h"
#include "game/shell/TInstances.h"
#include "game/shell/TPointMover.h"
#include "game/shell/TSoundPlayer.h"

#include <algorithm>

namespace Quill {

namespace {

constexpr int kMusicHighlightAlpha = 200;
// Notes drift to the left edge within the top of the room.
constexpr float kNoteTargetX = 0.0f, kNoteTargetMaxY = 150.0f;
constexpr float kNoteSpeedMin = 0.4f, kNoteSpeedMax = 0.8f, kNoteSpeedDistance = 20.0f;
constexpr float kNoteTurn = 0.01f;

} // namespace

// The movers are owned here through raw pointers; any still in flight go with the gramophone.
Bonus_music::~Bonus_music() {
    for (TPointMover* note : notes)
        delete note;
}

void Bonus_music::Init() {
    deviceIndex = TBonuses_manager::kMusic;
    const sBonusTiming timing = settings ? settings->bonusMusic : sBonusTiming{};
    // A grid of 0 would divide the notes' start point: it reads as 1.
    rows = std::max(timing.row, 1);
    cols = std::max(timing.col, 1);
    pictures.clear();
    pictures.push_back(DeviceStrip("data/game_bonuses/music_1", rows, cols));
    x = 722.0f;
    y = 150.0f;
    SetFrameBox(3, 5, 56, 86);
    drawLayer = 51;
    depthOffset = 54;
    SetUpCharge(timing.action_time, timing.recovery_time, 3, 69);
    frameDelay = 10;
    noteTicks = 0;
    noteIntervalMin = 60;
    noteIntervalMax = 150;
    noteInterval = NextInterval();
    notePictures = {DevicePicture("data/game_bonuses/note1"), DevicePicture("data/game_bonuses/note2")};
}

int32_t Bonus_music::NextInterval() const {
    return noteIntervalMin + static_cast<int32_t>(Rand(1.0f) * static_cast<float>(noteIntervalMax - noteIntervalMin));
}

void Bonus_music::OnMouseDown() {
    // A passed check also means that game is not null, which the lines below rely on.
    if (!CanPress())
        return;
    if (game->soundPlayer)
        game->soundPlayer->PlaySound(SFX_Bonus_music, true);
    if (game->clients)
        game->clients->SetMusicPlaying(true);
    busy = true;
    active = true;
    LaunchNote();
}

void Bonus_music::Update() {
    // On the ending tick TickCharge has already cleared active, so the dancing stops and no
    // further note is launched below.
    if (TickCharge() && game && game->clients)
        game->clients->SetMusicPlaying(false);
    if (active)
        animating = true;
    AnimateFrame(0, -1);
    if (!active)
        return;
    ++noteTicks;
    // The interval is scaled from frames to ticks: with a factor of 5/3, an interval of 60 is
    // reached at tick 100.
    if (static_cast<float>(noteInterval) * TInstances::Get()->frameFactor <= static_cast<float>(noteTicks)) {
        noteInterval = NextInterval();
        noteTicks = 0;
        LaunchNote();
    }
}

void Bonus_music::LaunchNote() {
    const QuillImage* strip = pictures.empty() ? nullptr : pictures.front().Get();
    const int width = strip ? strip->GetWidth() : 0, height = strip ? strip->GetHeight() : 0;
    // Half a cel from the corner: a strip 400 wide with 4 columns gives 400 / 8 = 50, the middle
    // of a cel 100 wide. Without a strip the note starts at the corner itself.
    const float startX = x + static_cast<float>(width / (cols * 2));
    const float startY = y + static_cast<float>(height / (rows * 2));
    auto* note = new TPointMover();
    note->Reset();
    note->SetSpeeds(kNoteSpeedMin, kNoteSpeedMax, kNoteSpeedDistance);
    note->SetSpeedRange(kNoteSpeedMin, kNoteSpeedMax);
    note->SetPath(startX, startY, kNoteTargetX, Rand(kNoteTargetMaxY));
    note->rotate = true;
    note->rotationStep = Rand(2) == 0 ? kNoteTurn : -kNoteTurn;
    notePictureIndex.push_back(Rand(2));
    notes.push_back(note);
}

void Bonus_music::UpdateF(float frameTime) {
    for (size_t k = 0; k < notes.size();) {
        if (!notes[k]->Step(frameTime)) {
            ++k;
            continue;
        }
        // A landed note leaves both lists at the same index, and k stays put because the next note
        // has moved into its place.
        delete notes[k];
        notes.erase(notes.begin() + static_cast<long>(k));
        notePictureIndex.erase(notePictureIndex.begin() + static_cast<long>(k));
    }
}

void Bonus_music::Draw(Graphics* g) {
    g->PushState();
    DrawFrameAndBar(g, kMusicHighlightAlpha);
    DrawNotes(g);
    g->PopState();
}

void Bonus_music::DrawNotes(Graphics* g) {
    for (size_t k = 0; k < notes.size(); ++k) {
        const int index = notePictureIndex[k];
        QuillImage* picture =
            index >= 0 && size_t(index) < notePictures.size() ? notePictures[size_t(index)].Get() : nullptr;
        if (!picture)
            continue;
        Transform transform;
        transform.RotateRad(notes[k]->GetAngle());
        g->DrawImageTransform(picture, transform, notes[k]->x, notes[k]->y);
    }
}

} // namespace Quill
