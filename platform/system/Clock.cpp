/*
 * Answers every time query from one nanosecond counter, read either from the steady clock or from
 * a stored virtual value, as a flag decides. Milliseconds are derived from that counter, so the
 * two units follow the same clock.
 */
#include "platform/system/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace plat {
namespace {

std::atomic<bool> g_virtual{false};
// Virtual time in nanoseconds; starts well above zero so that differences
// taken right after a switch are never negative.
std::atomic<uint64_t> g_virtualNanos{1'000'000'000ull};

uint64_t realNanos() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

uint64_t counterFrequency() { return 1'000'000'000ull; }

uint64_t counterNow() { return g_virtual.load() ? g_virtualNanos.load() : realNanos(); }

uint32_t systemMilliseconds() { return static_cast<uint32_t>(counterNow() / 1'000'000ull); }

void sleepMilliseconds(uint32_t ms) {
    if (g_virtual.load()) {
        // The addition is atomic, so sleeps on several threads add up instead of overwriting each
        // other.
        g_virtualNanos.fetch_add(uint64_t(ms) * 1'000'000ull);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void yieldMilliseconds(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void useVirtualClock(bool on) { g_virtual.store(on); }

bool isVirtualClock() { return g_virtual.load(); }

// Moves the stored value whichever clock is in use; real readings do not show it.
void advanceVirtualClock(uint64_t microseconds) { g_virtualNanos.fetch_add(microseconds * 1000ull); }

void setVirtualClock(uint64_t counter) { g_virtualNanos.store(counter); }

} // namespace plat
