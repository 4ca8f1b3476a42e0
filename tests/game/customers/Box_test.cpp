// The closing-time box's five sounds: which play once and which loops, the
// sample ids it gives back, and a box made when every sample id is taken.
#include "game/customers/Box.h"
#include "framework/app/QuillAppBase.h"
#include "framework/sound/SoundManager.h"
#include "game/floor/TGame.h"
#include "support/game/FloorProbes.h"
#include "support/game/GameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using gametest::GameDriver;
using gametest::PlayedSound;
using Quill::SoundManager;

namespace {

// Asks the running application for its sound manager on each call, so no pointer is kept from one
// test to the next.
SoundManager* Sounds() {
    return Quill::GetApp()->GetSoundManager();
}

// The log marks a sample play with id -1 and puts the sample's number in slot, so both have to
// match.
int BoxPlays(const GameDriver& game, int sample) {
    return int(std::count_if(game.Sounds().begin(), game.Sounds().end(),
                             [&](const PlayedSound& s) { return s.id == -1 && s.slot == sample; }));
}

} // namespace

TEST(Box, SoundZeroLoopsTheOthersPlayOnceAndAnyOtherIndexIsIgnored) {
    GameDriver game;
    TGame* scene = floortest::StartFloor(game);
    ASSERT_NE(scene, nullptr);
    Quill::Box& box = *scene->box;
    ASSERT_EQ(box.soundIds.size(), 5u);
    for (int id : box.soundIds)
        EXPECT_NE(Sounds()->GetSampleSound(id), nullptr);

    box.PlaySound(0);
    EXPECT_TRUE(Sounds()->IsLooping(box.soundIds[0]));
    box.StopSound(0);
    EXPECT_FALSE(Sounds()->IsLooping(box.soundIds[0]));
    // Counted after the loop has been started and stopped, so only the plays that follow are
    // compared.
    const size_t before = game.Sounds().size();
    for (unsigned index = 1; index <= 4; ++index)
        box.PlaySound(index);
    for (unsigned index = 1; index <= 4; ++index)
        EXPECT_EQ(BoxPlays(game, box.soundIds[index]), 1) << "sound " << index;
    // Valid indexes run from 0 to 4. Neither 5 nor 7 may add a play, so the log grows by exactly
    // the four sounds above.
    box.PlaySound(5);
    box.StopSound(7);
    EXPECT_EQ(game.Sounds().size(), before + 4);
}

TEST(Box, ItGivesItsSampleIdsBackAndStaysSilentWithoutFreeOnes) {
    GameDriver game;
    ASSERT_NE(floortest::StartFloor(game), nullptr);
    SoundManager* sounds = Sounds();

    auto box = std::make_unique<Quill::Box>();
    box->Init();
    // Copied because reset destroys the box and its own list with it.
    const std::vector<int32_t> ids = box->soundIds;
    box.reset();
    for (int id : ids)
        EXPECT_EQ(sounds->GetSampleSound(id), nullptr) << "id " << id << " released";

    // Every id taken: the box loads nothing, plays nothing, frees nothing.
    std::vector<int> taken;
    // Only ids that are still free get loaded and noted, so the release at the end touches nothing
    // but this test's own samples.
    for (int id = 0; id < SoundManager::kSampleCount; ++id)
        if (!sounds->GetSampleSound(id) && sounds->LoadSample(id, L"data/game_bonuses/box/box_2", 100))
            taken.push_back(id);
    ASSERT_EQ(sounds->GetFreeSampleId(), -1);
    box = std::make_unique<Quill::Box>();
    box->Init();
    // Init runs with no id left, so each of the five entries stays at -1.
    EXPECT_EQ(box->soundIds, std::vector<int32_t>(5, -1));
    const size_t before = game.Sounds().size();
    for (unsigned index = 0; index <= 4; ++index) {
        box->PlaySound(index);
        box->StopSound(index);
    }
    EXPECT_EQ(game.Sounds().size(), before);
    box.reset();
    // Destroying a box whose ids are all -1 must leave the samples loaded by others in place.
    EXPECT_NE(sounds->GetSampleSound(taken.front()), nullptr) << "nothing of anyone else's released";
    // Frees the ids again so that later users of the sound manager can find some.
    for (int id : taken)
        sounds->ReleaseSample(id);
}
