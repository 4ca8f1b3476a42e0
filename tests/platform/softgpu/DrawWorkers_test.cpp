#include "platform/softgpu/TestDevice.h"
#include "platform/softgpu/core/ProcessorLoad.h"
#include "platform/softgpu/core/WorkerChoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <thread>

using namespace softgpu_test;

namespace {

// A soft round glint with coloured rings and a transparent border, as
// particles are drawn from.
std::vector<Argb> glint(uint32_t size, uint32_t tint) {
    std::vector<Argb> px(size_t(size) * size);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0) / (size / 2.0 - 1);
            const uint32_t a = d >= 1 ? 0 : uint32_t(255 * (1 - d));
            px[y * size + x] = a << 24 | ((tint + x * 0x030507u + y * 0x070301u) & 0xFFFFFFu);
        }
    return px;
}

// A quad of a strip centred on pixel (cx, cy), size w x h, turned by
// angle, with corner 3 moved by skew (which keeps it off one plane, so its
// triangles are drawn apart), in the 2D view's world coordinates.
void sprite(TestDevice& t, double cx, double cy, double w, double h, double angle, uint32_t color,
            double skew = 0) {
    const double c = std::cos(angle), s = std::sin(angle);
    auto corner = [&](double dx, double dy, float u, float v) {
        const double x = cx + dx * c - dy * s, y = cy + dx * s + dy * c;
        return Vertex142{float(x), float(-y), 0, color, u, v};
    };
    const Vertex142 quad[4] = {corner(-w / 2, -h / 2, 0, 0), corner(w / 2, -h / 2, 1, 0),
                               corner(-w / 2, h / 2, 0, 1), corner(w / 2 + skew, h / 2 + skew, 1, 1)};
    t.device->setFVF(0x142);
    t.device->drawPrimitiveUP(Primitive::TriangleStrip, 2, quad, sizeof(Vertex142));
}

// The same frame drawn with each number of workers (0: all at once) gives
// the same pixels.
std::vector<Argb> drawn(int workers, const std::function<std::vector<Argb>(TestDevice&)>& frame, int width = 160,
                        int height = 150) {
    DrawWorkersInUse use(workers);
    TestDevice t(width, height);
    return frame(t);
}

} // namespace

TEST(SoftGpuDrawWorkers, AFrameOfAddedSpritesAndOtherDrawsComesOutTheSameOnWorkers) {
    // Sprites of every size over several bands of rows, cut by every edge
    // of the target, mixed with what makes the workers finish first: a
    // normal blit, a clear of part of the target, a texture uploaded again,
    // drawing into a texture and blitting it.
    auto frame = [](TestDevice& t) {
        std::mt19937 random(7);
        auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
        Texture9* glints = t.makeTexture(32, 32, glint(32, 0x40A0F0u));
        Texture9* small = t.makeTexture(8, 8, glint(8, 0xF0A040u));
        Texture9* target = nullptr;
        EXPECT_EQ(t.device->createTexture(64, 64, 1, usage::kRenderTarget, Format::A8R8G8B8, Pool::Default, &target),
                  result::kOk);
        Surface9* back = nullptr;
        Surface9* into = nullptr;
        t.device->getRenderTarget(0, &back);
        target->getSurfaceLevel(0, &into);
        t.clear(0xFF101820u);
        t.setSampling(Filter::Linear, Address::Clamp);
        auto sprites = [&](int count, Texture9* texture, double width, double height) {
            t.setBlend(true, Blend::SrcAlpha, Blend::One);
            t.device->setTexture(0, texture);
            for (int i = 0; i < count; ++i) {
                const double size = i % 10 == 0 ? uniform(30, 70) : uniform(3, 20);
                const uint32_t tint = 0xFF000000u | uint32_t(random() & 0xFFFFFFu);
                sprite(t, uniform(-10, width + 10), uniform(-10, height + 10), size, size * uniform(0.6, 1.4),
                       uniform(0, 6.3), i % 7 == 0 ? tint & 0x80FFFFFFu : tint, i % 23 == 0 ? uniform(2, 6) : 0);
            }
        };
        sprites(300, glints, 160, 150);
        t.setBlend(true);
        t.blit(small, 0, 0, 8, 8, 40, 40);
        t.device->clear(1, nullptr, clearflag::kTarget, 0xFF302010u, 1.0f, 0);
        Rect part{20, 50, 140, 90};
        t.device->clear(1, &part, clearflag::kTarget, 0xFF203040u, 1.0f, 0);
        sprites(200, small, 160, 150);
        LockedRect lr;
        EXPECT_EQ(small->lockRect(0, &lr, nullptr, 0), result::kOk);
        std::memset(lr.bits, 0xC0, size_t(lr.pitch) * 4);
        small->unlockRect(0);
        sprites(200, small, 160, 150);
        t.device->setRenderTarget(0, into);
        t.set2DView(64, 64);
        t.clear(0x00000000u);
        sprites(100, glints, 64, 64);
        t.device->setRenderTarget(0, back);
        t.set2DView(160, 150);
        t.setBlend(true, Blend::SrcAlpha, Blend::One);
        t.blit(target, 0, 0, 64, 64, 90, 80);
        sprites(100, glints, 160, 150);
        std::vector<Argb> pixels = t.readBack();
        const std::vector<Argb> drawnInto = t.readBack(into);
        pixels.insert(pixels.end(), drawnInto.begin(), drawnInto.end());
        into->release();
        back->release();
        target->release();
        small->release();
        glints->release();
        return pixels;
    };
    const std::vector<Argb> atOnce = drawn(0, frame);
    int lit = 0;
    for (Argb p : atOnce)
        lit += (p & 0xFFFFFFu) != 0x302010u && (p & 0xFFFFFFu) != 0x203040u;
    EXPECT_GT(lit, int(atOnce.size() / 2)) << "the sprites cover most of the frame";
    EXPECT_EQ(drawn(1, frame), atOnce) << "one worker, the drawing thread taking some rows";
    EXPECT_EQ(drawn(3, frame), atOnce) << "three workers";
}

TEST(SoftGpuDrawWorkers, QueuedSpritesAreDrawnBeforeTheirTextureOrTargetIsUsedOtherwise) {
    // Each case draws sprites and at once does something that reads the
    // target or changes or frees their texture; with workers it must see
    // what drawing them at once gives.
    // A long run of sprites keeps the workers awake up to the present,
    // which then has them copy the frame too, when it is tall enough.
    struct Case {
        const char* what;
        std::function<std::vector<Argb>(TestDevice&, Texture9*&)> after;
        int sprites = 60;
        int height = 150;
    };
    auto presented = [](TestDevice& t, Texture9*&) {
        t.device->present();
        return memoryPresentTarget().pixels();
    };
    const Case cases[] = {
        {"presented", presented},
        {"presented after a long run", presented, 600, 300},
        {"texture freed",
         [](TestDevice& t, Texture9*& texture) {
             texture->release();
             texture = nullptr;
             return t.readBack();
         }},
        {"texture uploaded again",
         [](TestDevice& t, Texture9*& texture) {
             LockedRect lr;
             EXPECT_EQ(texture->lockRect(0, &lr, nullptr, 0), result::kOk);
             std::memset(lr.bits, 0xFF, size_t(lr.pitch) * 32);
             texture->unlockRect(0);
             return t.readBack();
         }},
    };
    for (const Case& c : cases) {
        auto frame = [&](TestDevice& t) {
            Texture9* texture = t.makeTexture(32, 32, glint(32, 0x2080F0u));
            t.clear(0xFF000000u);
            t.setSampling(Filter::Linear, Address::Clamp);
            t.setBlend(true, Blend::SrcAlpha, Blend::One);
            t.device->setTexture(0, texture);
            for (int i = 0; i < c.sprites; ++i)
                sprite(t, 10 + i % 60 * 2.3, 5 + i % 61 * 2.4 * c.height / 150, 12 + i % 9, 12, i * 0.37,
                       0xFFFFFFFFu - uint32_t(i % 60) * 0x030201u);
            t.device->setTexture(0, nullptr);
            std::vector<Argb> out = c.after(t, texture);
            if (texture)
                texture->release();
            return out;
        };
        const std::vector<Argb> atOnce = drawn(0, frame, 160, c.height);
        EXPECT_EQ(drawn(1, frame, 160, c.height), atOnce) << c.what;
        EXPECT_EQ(drawn(3, frame, 160, c.height), atOnce) << c.what;
    }
}

namespace {

// Frames drawn through a WorkerChoice, each way's time for frame i given:
// how many of frames from .. to - 1 it drew on the workers.
using FrameTime = std::function<double(int frame)>;
using FrameFree = std::function<bool(int frame)>;
int framesOnWorkers(const FrameTime& alone, const FrameTime& withWorkers, int from, int to,
                    const FrameFree& free = [](int) { return true; }) {
    WorkerChoice choice;
    int onWorkers = 0;
    for (int i = 0; i < to; ++i) {
        choice.processorsFree(free(i));
        const bool workers = choice.workersNext();
        onWorkers += workers && i >= from;
        choice.frameDrawn(workers ? withWorkers(i) : alone(i));
    }
    return onWorkers;
}

// Late frames as a busy machine has them: every seventh frame held up by
// ten times, and now and then two in a row.
double heldUp(int frame, double seconds) {
    return frame % 7 == 0 || frame % 31 == 1 || frame % 31 == 2 ? seconds * 10 : seconds;
}

} // namespace

TEST(SoftGpuDrawWorkers, FramesGoToTheWorkersOnlyWhileTheyDrawThemQuicker) {
    const double ms = 1e-3;
    struct Case {
        const char* what;
        FrameTime alone, withWorkers;
        int from, to;    // frames counted
        int least, most; // of them on the workers
    };
    const Case cases[] = {
        {"idle cores: the workers take a third", [=](int) { return 2 * ms; }, [=](int) { return 0.7 * ms; }, 40,
         2040, 1940, 2000},
        // Each try the workers lose by so much ends at its second frame.
        {"busy cores: the workers wait and the frame takes longer", [=](int) { return 2 * ms; },
         [=](int) { return 3.4 * ms; }, 40, 2040, 0, 16},
        {"a tie goes to the drawing thread", [=](int) { return 2 * ms; }, [=](int) { return 2 * ms; }, 40, 2040, 0,
         40},
        {"a bare win is not enough", [=](int) { return 2 * ms; }, [=](int) { return 1.9 * ms; }, 40, 2040, 0, 40},
        {"busy cores, every way held up at times", [=](int i) { return heldUp(i, 2 * ms); },
         [=](int i) { return heldUp(i + 3, 2.8 * ms); }, 40, 2040, 0, 60},
        {"idle cores, every way held up at times", [=](int i) { return heldUp(i, 2 * ms); },
         [=](int i) { return heldUp(i + 3, 0.7 * ms); }, 40, 2040, 1600, 2000},
        {"the cores get busy: the drawing thread takes over within a try",
         [=](int) { return 2 * ms; }, [=](int i) { return i < 1000 ? 0.7 * ms : 3.4 * ms; }, 1000, 2000, 0, 16},
        {"the cores become free: the workers are back within a few tries",
         [=](int) { return 2 * ms; }, [=](int i) { return i < 1000 ? 3.4 * ms : 0.7 * ms; }, 1000, 2000, 900, 1000},
    };
    for (const Case& c : cases) {
        const int onWorkers = framesOnWorkers(c.alone, c.withWorkers, c.from, c.to);
        EXPECT_GE(onWorkers, c.least) << c.what;
        EXPECT_LE(onWorkers, c.most) << c.what;
    }
}

TEST(SoftGpuDrawWorkers, NoFrameGoesToTheWorkersWhileOtherProgramsTakeTheirProcessors) {
    // Frames on the workers would be quicker by their times; the load on
    // the machine says the processors are taken, from the start or from
    // a frame on (also in the middle of a try, frames 4 to 7), and free
    // again later.
    const double ms = 1e-3;
    const auto alone = [=](int) { return 2 * ms; };
    const auto quicker = [=](int) { return 0.7 * ms; };
    struct Case {
        const char* what;
        FrameFree free;
        int from, to, least, most;
    };
    const Case cases[] = {
        {"taken from the start", [](int) { return false; }, 0, 2000, 0, 0},
        {"taken during the first try", [](int i) { return i < 5; }, 5, 2000, 0, 0},
        {"taken later", [](int i) { return i < 1000; }, 1000, 2000, 0, 0},
        // The drawing thread is still tried now and then.
        {"free again: the workers are back at once", [](int i) { return i < 500 || i >= 1000; }, 1000, 2000, 950,
         1000},
        {"free only later: the first try starts then", [](int i) { return i >= 1000; }, 1000, 2000, 950, 1000},
    };
    for (const Case& c : cases) {
        const int onWorkers = framesOnWorkers(alone, quicker, c.from, c.to, c.free);
        EXPECT_GE(onWorkers, c.least) << c.what;
        EXPECT_LE(onWorkers, c.most) << c.what;
    }
}

TEST(SoftGpuDrawWorkers, BusyTimeIsSummedOverTheProcessorsAskedFor) {
    const std::string stat = "cpu  100 0 50 1000 10 0 0 0 0 0\n" // all of them, not processor 100
                             "cpu0 10 1 5 200 3 1 1 2 4 0\n"
                             "cpu1 20 0 10 300 0 0 0 0 0 0\n"
                             "cpu2 30 0 15 100 7 0 0 0 0 0\n"
                             "intr 12345 0 0\n"
                             "cpu3 garbage\n";
    struct Case {
        std::vector<int> processors;
        bool ok;
        uint64_t busy, total;
    };
    const Case cases[] = {
        {{0}, true, 20, 223}, // waiting for the disk is idle, stolen time busy, guest time counted once
        {{100}, false, 0, 0},
        {{1, 2}, true, 75, 482},
        {{0, 1, 2}, true, 95, 705},
        {{2, 4}, false, 0, 0}, // no line for processor 4
        {{3}, false, 0, 0},    // a line that cannot be read
    };
    for (const Case& c : cases) {
        uint64_t busy = 0, total = 0;
        EXPECT_EQ(busyTicks(stat, c.processors, busy, total), c.ok) << c.processors.size();
        if (c.ok) {
            EXPECT_EQ(busy, c.busy) << c.processors[0];
            EXPECT_EQ(total, c.total) << c.processors[0];
        }
    }
    // This machine's own: one processor at least is busy or idle for a while.
    ProcessorLoad load;
    EXPECT_LT(load.othersBusy(), 0); // nothing to compare with yet
    if (load.readable()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_GE(load.othersBusy(), 0);
    }
}

TEST(SoftGpuDrawWorkers, FramesComeOutTheSameWhicheverWayEachIsDrawn) {
    // The default workers go over to the drawing thread and back between
    // presents as the frames' times say; every frame is the same as one
    // drawn all at once, whichever way it went.
    auto frames = [](TestDevice& t) {
        std::mt19937 random(11);
        auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
        Texture9* glints = t.makeTexture(32, 32, glint(32, 0x40A0F0u));
        t.setSampling(Filter::Linear, Address::Clamp);
        std::vector<Argb> all;
        for (int frame = 0; frame < 60; ++frame) {
            t.clear(0xFF101820u);
            t.setBlend(true, Blend::SrcAlpha, Blend::One);
            t.device->setTexture(0, glints);
            for (int i = 0; i < 40 + frame * 10; ++i)
                sprite(t, uniform(-10, 170), uniform(-10, 160), uniform(3, 30), uniform(3, 30), uniform(0, 6.3),
                       0xFF000000u | uint32_t(random() & 0xFFFFFFu));
            const std::vector<Argb> pixels = t.readBack();
            all.insert(all.end(), pixels.begin(), pixels.end());
            EXPECT_EQ(t.device->present(), result::kOk);
        }
        glints->release();
        return all;
    };
    EXPECT_EQ(drawn(-1, frames), drawn(0, frames));
}
