#pragma once

#include <algorithm>

// Whether the next frame is drawn on the draw workers or by the drawing
// thread alone, chosen from how long frames took each way. Workers shorten
// a frame only while they have processors of their own: on a machine
// whose cores are busy (a build, a browser, a compositor) they wait for a
// turn and the drawing thread waits for them, and a frame takes longer
// than on one thread. So the two ways are measured as the game runs, the
// quicker one is kept, and the other is tried again now and then (the
// load on the machine changes), less often each time it loses. Every frame
// the workers draw slower than the drawing thread would is one a player
// sees late, so tries of the workers lost by far end early, and workers
// that fall behind are not kept until the next try.
namespace plat::softgpu {

class WorkerChoice {
public:
    // Frames between two tries of the way not in use: at first, and at most.
    static constexpr int kFirstTry = 16;
    static constexpr int kLatestTry = 512;
    // Frames a way is measured on in a row: the middle of so many is what
    // counts, as a busy machine draws single frames late either way.
    static constexpr int kTryFrames = 4;
    // The workers are kept only while their frames take at most this share
    // of the drawing thread's own: a tie goes to the one thread, which
    // leaves the other processors to the rest of the machine.
    static constexpr double kWorkersMustTake = 0.9;
    // A try of the workers ends at its second frame that takes more than
    // this many times the drawing thread's own: on busy cores their frames
    // take several times as long, and a try lost by that much then costs
    // the player two slow frames rather than kTryFrames of them (a single
    // frame held up by the machine does not end it).
    static constexpr double kWorkersGiveUp = 1.5;
    static constexpr int kSlowFramesToGiveUp = 2;

    // Whether the next frame is to be drawn on the workers.
    bool workersNext() const { return free_ && workers_; }

    // Whether the other programs on the machine leave a processor free for
    // each worker, as last measured. While they do not, every frame goes
    // to the drawing thread and no try of the workers starts: a try would
    // find out only at the cost of frames a player sees late, and the
    // frames after it pay too, as the drawing thread gets its processor
    // back from the other programs. A try under way ends without a choice
    // and starts again once they are free.
    void processorsFree(bool free) {
        if (free_ && !free && trying_ > 0 && workers_) {
            workers_ = false;
            trying_ = 0;
            sinceTry_ = 0;
        }
        free_ = free;
    }

    // The time the frame just drawn took, drawn as workersNext() said.
    void frameDrawn(double seconds) {
        if (!free_) {
            alone_.add(seconds);
            return;
        }
        (workers_ ? withWorkers_ : alone_).add(seconds);
        if (trying_ > 0) {
            slowFrames_ += workers_ && alone_.count == kTryFrames && seconds > alone_.middle() * kWorkersGiveUp;
            const bool lostByFar = slowFrames_ >= kSlowFramesToGiveUp;
            if (!lostByFar && (--trying_ > 0 || alone_.count < kTryFrames))
                return;
            // The way is chosen only here, from the frames of the try and
            // the last ones drawn the other way. The way tried lost: it is
            // tried less often; it won: the other is tried again soon.
            const bool workersBetter =
                !lostByFar && withWorkers_.middle() <= alone_.middle() * kWorkersMustTake;
            tryEvery_ = workers_ == workersBetter ? kFirstTry : std::min(tryEvery_ * 2, kLatestTry);
            workers_ = workersBetter;
            trying_ = 0;
            sinceTry_ = 0;
            chosen_ = true;
            return;
        }
        if (!chosen_) {
            // One thread first, then the workers, before any choice.
            if (alone_.count == kTryFrames)
                startTry(true);
            return;
        }
        // The last frames on the workers since the last try, every one of
        // them slower than the drawing thread's own were (the cores got
        // busy), have it tried again at once.
        ++sinceTry_;
        const bool workersFellBehind =
            workers_ && sinceTry_ >= kTryFrames && withWorkers_.least() > alone_.middle();
        if (sinceTry_ >= tryEvery_ || workersFellBehind) {
            sinceTry_ = 0;
            startTry(!workers_);
        }
    }

private:
    // The last frames drawn one way.
    struct Frames {
        double seconds[kTryFrames] = {};
        int count = 0, next = 0;
        void add(double s) {
            seconds[next] = s;
            next = (next + 1) % kTryFrames;
            count = std::min(count + 1, kTryFrames);
        }
        // The lower middle of the last frames: a frame or two the machine
        // held up, or one with next to nothing drawn, moves it little.
        double middle() const {
            double sorted[kTryFrames];
            std::copy(seconds, seconds + count, sorted);
            std::sort(sorted, sorted + count);
            return sorted[(count - 1) / 2];
        }
        double least() const { return count > 0 ? *std::min_element(seconds, seconds + count) : 0.0; }
    };

    // Measures the way given afresh over the next frames.
    void startTry(bool workers) {
        workers_ = workers;
        (workers ? withWorkers_ : alone_) = Frames();
        trying_ = kTryFrames;
        slowFrames_ = 0;
    }

    Frames alone_, withWorkers_;
    bool free_ = true; // processors for the workers
    bool workers_ = false;
    int trying_ = 0; // frames left of a try
    int sinceTry_ = 0;
    int tryEvery_ = kFirstTry;
    bool chosen_ = false; // a try has ended
    int slowFrames_ = 0;  // of the try, by far
};

} // namespace plat::softgpu
