#include "platform/softgpu/core/DrawWorkers.h"

#include "platform/softgpu/core/ProcessorLoad.h"
#include "platform/softgpu/core/WorkerChoice.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <pthread.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace plat::softgpu {
namespace {

constexpr int kBandShift = 5;      // bands of 32 rows
constexpr uint64_t kRing = 2048;   // pieces of work waiting at most
constexpr uint64_t kHandOver = 64; // pieces handed to the workers together
constexpr size_t kPipelines = 64;  // pipelines kept for queued quads at most
constexpr uint64_t kAhead = 3;     // how far ahead a worker asks for its next pieces
constexpr int kMostWorkers = 8;
// Workers used unless told otherwise, one processor being the drawing
// thread's: past about six, more no longer shortens a frame of sprites.
constexpr int kMostWorkersWanted = 6;
constexpr size_t kBandPattern = 64; // bands in the repeating pattern of owners
// Rows of work left at a flush that are shared out among workers that are
// awake rather than done by the caller: a whole picture's clear or copy.
constexpr int kShareRows = 256;
// How long a thread with nothing to do keeps looking before it sleeps:
// sprites come in runs, and waking a sleeping thread costs more than this.
constexpr auto kWorkerSpin = std::chrono::microseconds(150);
constexpr auto kCallerSpin = std::chrono::microseconds(200);

inline void relax() {
#if defined(__x86_64__)
    _mm_pause();
#endif
}

// How many processors this process may run on.
int processorCount() {
    const size_t allowed = allowedProcessors().size();
    return allowed > 0 ? int(allowed) : int(std::max(1u, std::thread::hardware_concurrency()));
}

// Spins until done() holds or the time is up; whether it holds.
template <class Done> bool spinUntil(Done done, std::chrono::microseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (int i = 1;; ++i) {
        if (done())
            return true;
        relax();
        if (i % 64 == 0 && std::chrono::steady_clock::now() > until)
            return false;
    }
}

// The rows a piece of work covers, kept apart from the work: a worker
// reads the work itself only when some of its rows are the worker's, as
// each read brings the work over from the thread that wrote it.
struct RowSpan {
    int first, last;
};

// Does the work's rows in the bands mine(band) picks, neighbouring bands
// in one call.
template <class Mine> void doOwnedRows(const RowWork& work, RowSpan span, Mine mine) {
    int first = -1, last = -1;
    for (int band = span.first >> kBandShift; band <= span.last >> kBandShift; ++band) {
        if (!mine(band)) {
            if (first >= 0)
                work.rows(work, first, last);
            first = -1;
            continue;
        }
        if (first < 0)
            first = std::max(span.first, band << kBandShift);
        last = std::min(span.last, ((band + 1) << kBandShift) - 1);
    }
    if (first >= 0)
        work.rows(work, first, last);
}

// The draw workers and the work queued for them. Owner 0 is the thread
// that draws (the device's); owners 1 .. workers are the workers. With one
// worker, the drawing thread does three bands in eight itself as it hands
// pieces over (it also works out the vertices, which costs about a third
// of what the rows of a sprite cost); with more, the workers do them all.
class DrawWorkers {
public:
    explicit DrawWorkers(int workers)
        : slots_(kRing), spans_(kRing), pipelines_(kPipelines), pipelineUses_(kPipelines, 0), owners_(kBandPattern) {
        const uint8_t withOne[8] = {0, 1, 1, 0, 1, 1, 0, 1};
        for (size_t band = 0; band < kBandPattern; ++band)
            owners_[band] = workers == 1 ? withOne[band % 8] : uint8_t(1 + band % size_t(workers));
        callerOwnsRows_ = workers == 1;
        done_ = std::make_unique<Progress[]>(size_t(workers) + 1);
        for (int i = 1; i <= workers; ++i)
            threads_.emplace_back([this, i] { run(i); });
    }

    ~DrawWorkers() {
        finish();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_.store(true);
        }
        work_.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }

    int count() const { return int(threads_.size()); }

    // The slot the next piece is written to, once the workers are done
    // with what it held.
    RowWork& next() {
        if (recorded_ >= kRing)
            waitUntilDone(recorded_ - kRing + 1);
        return slots_[recorded_ % kRing];
    }

    // The pipeline kept for the piece being written to next().
    const QueuedPipeline* pipeline(const PixelPipeline& pipe) {
        if (!(pipelineUses_[pipeline_] > 0 && pipelines_[pipeline_].pipe.version == pipe.version)) {
            pipeline_ = (pipeline_ + 1) % kPipelines;
            // Pieces drawn with the one it replaces must be done.
            waitUntilDone(pipelineUses_[pipeline_]);
            QueuedPipeline& kept = pipelines_[pipeline_];
            kept.pipe = pipe;
            kept.target = *pipe.target;
            kept.pipe.target = &kept.target;
        }
        // Counted from 1: the piece at recorded_ is done once a worker's
        // count passes it.
        pipelineUses_[pipeline_] = recorded_ + 1;
        return &pipelines_[pipeline_];
    }

    // Queues the piece written to next().
    void queue() {
        const RowWork& work = slots_[recorded_ % kRing];
        spans_[recorded_ % kRing] = RowSpan{work.yBegin, work.yEnd};
        if (++recorded_ - handed_ >= kHandOver)
            handOver();
    }

    // Returns once all queued work is done. The last few pieces, not yet
    // handed over, go to the workers when they are awake and the pieces
    // cover enough rows to be worth sharing. Otherwise the caller does them
    // itself, whole, once the workers are through (waking them would take
    // longer), and hands them over emptied, so that the counts only ever
    // grow: without waking the workers, as there is nothing in them to do.
    void finish() {
        if (recorded_ == finished_)
            return;
        if (worthSharing()) {
            handOver();
            waitFor(recorded_);
        } else {
            waitFor(worked_);
            for (uint64_t i = handed_; i < recorded_; ++i) {
                doOwnedRows(slots_[i % kRing], spans_[i % kRing], [](int) { return true; });
                spans_[i % kRing] = RowSpan{0, -1};
            }
            if (handed_ < recorded_)
                handOver(false);
        }
        finished_ = recorded_;
    }

private:
    struct alignas(64) Progress {
        std::atomic<uint64_t> done{0};
    };

    int ownerOf(int band) const { return owners_[size_t(band) % kBandPattern]; }

    // Whether the pieces not yet handed over are better shared out: the
    // workers are all awake, so that they start at once, and the pieces
    // cover more rows than a few sprites do.
    bool worthSharing() const {
        if (sleepers_.load(std::memory_order_seq_cst) > 0)
            return false;
        int rows = 0;
        for (uint64_t i = handed_; i < recorded_ && rows < kShareRows; ++i)
            rows += spans_[i % kRing].last - spans_[i % kRing].first + 1;
        return rows >= kShareRows;
    }

    bool owns(RowSpan span, int owner) const {
        for (int band = span.first >> kBandShift; band <= span.last >> kBandShift; ++band)
            if (ownerOf(band) == owner)
                return true;
        return false;
    }

    // Asks for a piece the worker will need soon, so that it is on its way
    // from the drawing thread's cache by then.
    void askAhead(uint64_t index, int owner) const {
        if (!owns(spans_[index % kRing], owner))
            return;
        const char* at = reinterpret_cast<const char*>(&slots_[index % kRing]);
        for (size_t line = 0; line < sizeof(RowWork); line += 64)
            __builtin_prefetch(at + line);
    }

    // Drops a piece the worker is done with from every cache. The drawing
    // thread writes its slot again a ring later, and a line another core
    // still holds makes that write wait for the other core; with workers on
    // distant cores the drawing thread spent more time waiting so than
    // queueing. A worker that still wants the piece reads it from memory.
    static void dropFromCaches(const RowWork& work) {
#if defined(__x86_64__)
        const char* at = reinterpret_cast<const char*>(&work);
        for (size_t line = 0; line < sizeof(RowWork); line += 64)
            _mm_clflush(at + line);
#else
        (void)work;
#endif
    }

    // Returns once every worker has done the first count pieces, handing
    // over what they have not had yet. Their counts are read only when the
    // last look falls short: each read takes a cache line from a worker.
    void waitUntilDone(uint64_t count) {
        count = std::min(count, recorded_); // none past those queued
        if (drawnByAll_ >= count)
            return;
        drawnByAll_ = slowestDone();
        if (drawnByAll_ >= count)
            return;
        handOver();
        waitFor(count);
        drawnByAll_ = slowestDone();
    }

    uint64_t slowestDone() const {
        uint64_t least = recorded_;
        for (size_t i = 1; i <= threads_.size(); ++i)
            least = std::min(least, done_[i].done.load(std::memory_order_acquire));
        return least;
    }

    // Hands every queued piece to the workers, waking those asleep unless
    // told the pieces need nothing done, and then does the caller's own
    // rows of them.
    void handOver(bool wake = true) {
        const uint64_t from = handed_;
        handed_ = recorded_;
        shared_.store(recorded_, std::memory_order_seq_cst);
        if (!wake)
            return;
        worked_ = handed_;
        // A worker counts itself asleep before it looks at the queue a last
        // time, and this looks at the count after handing work over: one
        // of the two sees the other.
        if (sleepers_.load(std::memory_order_seq_cst) > 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            work_.notify_all();
        }
        for (uint64_t i = from; callerOwnsRows_ && i < handed_; ++i)
            doOwnedRows(slots_[i % kRing], spans_[i % kRing], [this](int band) { return ownerOf(band) == 0; });
    }

    void waitFor(uint64_t target) {
        if (spinUntil([&] { return slowestDone() >= target; }, kCallerSpin))
            return;
        std::unique_lock<std::mutex> lock(mutex_);
        waiting_.store(true, std::memory_order_seq_cst);
        idle_.wait(lock, [&] { return slowestDone() >= target; });
        waiting_.store(false);
    }

    void run(int owner) {
        pthread_setname_np(pthread_self(), "softgpu draw");
        uint64_t next = 0;
        for (;;) {
            const uint64_t available = shared_.load(std::memory_order_acquire);
            if (available == next) {
                auto arrived = [&] { return shared_.load(std::memory_order_seq_cst) != next || stop_.load(); };
                if (!spinUntil(arrived, kWorkerSpin)) {
                    std::unique_lock<std::mutex> lock(mutex_);
                    sleepers_.fetch_add(1, std::memory_order_seq_cst);
                    work_.wait(lock, arrived);
                    sleepers_.fetch_sub(1);
                }
                if (stop_.load())
                    return;
                continue;
            }
            for (; next < available; ++next) {
                if (next + kAhead < available)
                    askAhead(next + kAhead, owner);
                const RowSpan span = spans_[next % kRing];
                if (owns(span, owner)) {
                    const RowWork& work = slots_[next % kRing];
                    doOwnedRows(work, span, [&](int band) { return ownerOf(band) == owner; });
                    dropFromCaches(work);
                }
            }
            done_[owner].done.store(next, std::memory_order_seq_cst);
            if (waiting_.load(std::memory_order_seq_cst)) {
                std::lock_guard<std::mutex> lock(mutex_);
                idle_.notify_all();
            }
        }
    }

    std::vector<RowWork> slots_;
    std::vector<RowSpan> spans_; // the rows of each slot's work
    std::vector<QueuedPipeline> pipelines_;
    // For each kept pipeline, one past the last piece queued with it (0:
    // none yet); pipeline_ is the one in use.
    std::vector<uint64_t> pipelineUses_;
    size_t pipeline_ = 0;
    std::vector<uint8_t> owners_; // owner of each band, repeating
    bool callerOwnsRows_ = false;
    std::vector<std::thread> threads_;
    std::unique_ptr<Progress[]> done_; // per owner, the pieces it has done

    // Each on a cache line of its own: the workers keep reading what the
    // drawing thread hands over, and a count written on the same line for
    // every piece would take that line away from them every time.
    // The drawing thread's own counts: pieces queued, handed over, known to
    // be done, and done by every worker when it last looked.
    alignas(64) uint64_t recorded_ = 0;
    uint64_t handed_ = 0, finished_ = 0, drawnByAll_ = 0;
    uint64_t worked_ = 0; // pieces up to the last handed over with the workers woken
    alignas(64) std::atomic<uint64_t> shared_{0}; // pieces handed over, as the workers see it
    alignas(64) std::atomic<int> sleepers_{0};
    std::atomic<bool> waiting_{false};
    std::atomic<bool> stop_{false};
    alignas(64) std::mutex mutex_;
    std::condition_variable work_, idle_;
};

int g_wantedWorkers = -1; // as the processors allow
// Made when first asked for and kept to the end of the process: devices
// destroyed at exit may still wait on it.
DrawWorkers* g_workers = nullptr;
bool g_noWorkers = false; // worked out: none to be had

// With the workers the processors allow, each frame goes to them or to the
// drawing thread as the frames measured so far say (a count asked for is
// always used). A frame is timed from the first drawing call after a
// present to the end of the next present's wait for the workers.
WorkerChoice g_choice;
bool g_frameStarted = false;
std::chrono::steady_clock::time_point g_frameStart;

// How busy the other programs keep the processors: looked at first a
// tenth of a second after the first frame, the workers waiting until
// then, and every half second after (the kernel counts in hundredths,
// and a build or a browser is busy for seconds at a time). Where the
// counts cannot be read, no first answer is coming: they are tried again
// every half second too.
constexpr auto kFirstLoadLook = std::chrono::milliseconds(100);
constexpr auto kLoadEvery = std::chrono::milliseconds(500);
ProcessorLoad g_load;
bool g_loadLooked = false, g_loadKnown = false;
std::chrono::steady_clock::time_point g_loadSeen;

// Tells the choice whether the other programs leave a processor for each
// worker besides the drawing thread's own (half of one short is close
// enough: the kernel's counts are coarse).
void lookAtLoad(std::chrono::steady_clock::time_point now) {
    const bool waitingForFirst = !g_loadKnown && g_load.readable();
    if (g_loadLooked && now - g_loadSeen < (waitingForFirst ? kFirstLoadLook : kLoadEvery))
        return;
    g_loadLooked = true;
    g_loadSeen = now;
    const double others = g_load.othersBusy();
    if (!g_load.readable()) {
        g_choice.processorsFree(true); // unknown: the frames' times alone decide
        return;
    }
    g_loadKnown = others >= 0;
    const double spare = g_load.processors() - 1 - others;
    g_choice.processorsFree(g_loadKnown && spare >= g_workers->count() - 0.5);
}

bool workersChosen() {
    return g_wantedWorkers >= 0 || g_choice.workersNext();
}

DrawWorkers* workers() {
    if (g_workers || g_noWorkers)
        return g_workers;
    const int count = g_wantedWorkers >= 0 ? std::min(g_wantedWorkers, kMostWorkers)
                                           : std::min(processorCount() - 1, kMostWorkersWanted);
    if (count <= 0)
        g_noWorkers = true;
    else
        g_workers = new DrawWorkers(count);
    return g_workers;
}

} // namespace

RowWork* queueSlot() {
    if (!g_frameStarted) {
        g_frameStarted = true;
        g_frameStart = std::chrono::steady_clock::now();
    }
    DrawWorkers* w = workers();
    return w && workersChosen() ? &w->next() : nullptr;
}

const QueuedPipeline* queuedPipeline(const PixelPipeline& pipe) {
    return g_workers->pipeline(pipe);
}

void queueRowWork() {
    g_workers->queue();
}

void finishQueuedDrawing() {
    if (g_workers)
        g_workers->finish();
}

void frameDrawn() {
    // Queued work is done: the next frame may be drawn the other way.
    finishQueuedDrawing();
    if (!g_frameStarted)
        return;
    g_frameStarted = false;
    if (g_workers && g_wantedWorkers < 0) {
        const auto now = std::chrono::steady_clock::now();
        g_choice.frameDrawn(std::chrono::duration<double>(now - g_frameStart).count());
        lookAtLoad(now);
    }
}

void useDrawWorkers(int count) {
    delete g_workers; // done with what it was given first
    g_workers = nullptr;
    g_noWorkers = false;
    g_wantedWorkers = count;
    g_choice = WorkerChoice();
    g_load = ProcessorLoad();
    g_loadLooked = g_loadKnown = false;
    g_frameStarted = false;
}

} // namespace plat::softgpu
