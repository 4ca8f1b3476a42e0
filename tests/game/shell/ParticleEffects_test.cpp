// The game's effect file: it reads without a problem, holds every number
// the game starts, and each effect behaves as its use needs: the unused
// numbers stay empty, effects that follow something or stay for good keep
// going, and the others show something at once and finish by themselves.
#include "platform/flare/FlareTestSupport.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <set>

using namespace flaretest;

namespace {

constexpr int kLastEffect = 38;
const std::set<int> kUnused = {8, 16, 18, 19, 26, 27, 36};
// Effects that end by themselves; the rest loop until the game ends them.
const std::set<int> kFinishing = {1, 5, 10, 11, 12, 13, 14, 15};

class ParticleEffectsTest : public FlareTest {
protected:
    void SetUp() override {
        FlareTest::SetUp();
        file = library->LoadFile(QUILL_CONTENT "/particles/1.flare");
        file->Prepare();
    }
    // Runs the effect at a fixed place for the given seconds; the quads of
    // the last frame.
    size_t RunFor(FlareParticles::IFlareEmitterInstance* e, float seconds) {
        size_t drawn = 0;
        for (int tick = 0; float(tick) * 0.01f < seconds; ++tick) {
            Tick(e);
            Place(e, 400, 300);
            if (tick % 2 == 0)
                drawn = Frame(e).size();
        }
        return drawn;
    }
};

TEST_F(ParticleEffectsTest, TheFileReadsCleanlyAndHoldsEveryNumber) {
    EXPECT_TRUE(logLines().empty()) << logLines().front();
    EXPECT_EQ(file->GetEmitterCount(), kLastEffect + 1);
    for (int n = 0; n <= kLastEffect; ++n)
        EXPECT_GE(file->GetEmitter(n)->GetHandle(), 0) << n;
    EXPECT_TRUE(logLines().empty());
}

TEST_F(ParticleEffectsTest, EachEffectBehavesAsItsUseNeeds) {
    for (int n = 0; n <= kLastEffect; ++n) {
        SCOPED_TRACE(n);
        clock = 0; // an instance's time starts with it
        auto* e = Start(n);
        const size_t early = RunFor(e, 0.6f);
        if (kUnused.count(n)) {
            EXPECT_EQ(early, 0u);
            EXPECT_EQ(e->IsAlive(), 0);
            continue;
        }
        EXPECT_GT(early, 0u) << "shows something at once";
        const size_t late = RunFor(e, 6.0f);
        if (kFinishing.count(n)) {
            EXPECT_EQ(late, 0u);
            EXPECT_EQ(e->IsAlive(), 0) << "done within 6.6 s";
        } else {
            EXPECT_GT(late, 0u) << "still going after 6.6 s";
        }
    }
}

} // namespace
