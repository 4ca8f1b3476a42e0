/*
 * Checks the shell's shared registry and a few fixed identity strings. The registry is one object
 * for the whole process, so a test resets it before relying on starting values, and a comics
 * screen enters and leaves it with its own lifetime.
 */
#include "game/shell/TInstances.h"

#include "game/map/comics/Comics.h"
#include "game/shell/GameIdentity.h"

#include <gtest/gtest.h>

namespace {

TEST(TInstances, OneRegistryStartingForTheStartUpJobWithTheFrameFactor) {
    Quill::TInstances* registry = Quill::TInstances::Get();
    registry->Reset();
    EXPECT_EQ(Quill::TInstances::Get(), registry);
    EXPECT_EQ(registry->loadMode, 'I');
    EXPECT_FLOAT_EQ(registry->frameFactor, 5.0f / 3.0f);
    // 60 frames times 5/3 give 100 ticks.
    EXPECT_EQ(registry->FramesToTicks(60), 100);
    EXPECT_EQ(registry->firstReachedLevel, -1);
}

TEST(TInstances, AComicsScreenIsRegisteredForItsLifetime) {
    Quill::TInstances* registry = Quill::TInstances::Get();
    {
        // The inner block ends the screen's life, so its destructor must clear the registry's
        // pointer before the check below.
        Quill::Comics comics(2);
        EXPECT_EQ(registry->GetComics(), &comics);
        // No sound started yet: the focus handlers' calls change nothing.
        comics.PauseSound();
        comics.ResumeSound();
    }
    EXPECT_EQ(registry->GetComics(), nullptr);
}

TEST(GameIdentity, AchievementIdsShareTheMakersPrefix) {
    EXPECT_EQ(Quill::kAchievementIds[0], L"com.velmoracraft.quillmarsh.ACHIEVEMENT_SECRET_1");
    EXPECT_EQ(Quill::kAchievementIds[Quill::kAchievementCount - 1],
              L"com.velmoracraft.quillmarsh.ACHIEVEMENT_RECYCLER");
    EXPECT_EQ(Quill::kGameResourceManifestPath, L"data/properties/resources.xml");
}

} // namespace
