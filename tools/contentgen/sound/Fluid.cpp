/*
 * Renders timed notes to interleaved stereo samples offline, as fast as the synthesiser can
 * compute them. The notes become one sorted list of on and off events; the render loop applies the
 * events that are due and then asks for samples just up to the next one, so changes land on their
 * own frame. Synthesiser and settings live within a single call, and only the log setup is shared
 * between calls.
 */
#include "sound/Fluid.h"

#include "sound/Synth.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace sound {

const char* soundFontPath() {
    return "/usr/share/sounds/sf2/TimGM6mb.sf2";
}

namespace {

struct Event {
    size_t frame;
    bool on;
    int channel, key, velocity;
};

void quietLogs() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
    });
}

} // namespace

std::vector<float> renderNotes(const std::vector<ChannelSetup>& channels, const std::vector<Note>& notes,
                               double seconds) {
    quietLogs();
    const size_t frames = size_t(seconds * kRate);
    std::vector<float> out(frames * 2, 0.0f);
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", kRate);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.polyphony", 96);
    fluid_settings_setnum(settings, "synth.gain", 0.4);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    // A sound font that cannot be loaded gives an empty vector, which a caller can tell from
    // silence of the requested length. The synthesiser is deleted before the settings it was built
    // from.
    if (!synth || fluid_synth_sfload(synth, soundFontPath(), 1) == FLUID_FAILED) {
        if (synth)
            delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        return {};
    }
    for (const ChannelSetup& c : channels) {
        // Bank 128 holds the drum kits. It has to be selected before the program change, which
        // looks the program up in the current bank.
        if (c.channel == 9)
            fluid_synth_bank_select(synth, 9, 128);
        fluid_synth_program_change(synth, c.channel, c.program);
        fluid_synth_cc(synth, c.channel, 7, c.volume);
        fluid_synth_cc(synth, c.channel, 10, c.pan);
        fluid_synth_cc(synth, c.channel, 91, c.reverb);
        fluid_synth_cc(synth, c.channel, 93, c.chorus);
    }
    std::vector<Event> events;
    for (const Note& n : notes) {
        // Start and end are clamped separately, so a note starting at -0.1 with length 0.25 sounds
        // from frame 0 for about 0.15 s.
        events.push_back({size_t(std::max(0.0, n.start) * kRate), true, n.channel, n.key, n.velocity});
        events.push_back({size_t(std::max(0.0, n.start + n.length) * kRate), false, n.channel, n.key, 0});
    }
    // Offs before ons at the same frame, so a repeated key restarts cleanly.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.frame != b.frame ? a.frame < b.frame : (!a.on && b.on);
    });
    std::vector<float> left(frames), right(frames);
    size_t at = 0, e = 0;
    while (at < frames) {
        while (e < events.size() && events[e].frame <= at) {
            const Event& ev = events[e++];
            if (ev.on)
                fluid_synth_noteon(synth, ev.channel, ev.key, ev.velocity);
            else
                fluid_synth_noteoff(synth, ev.channel, ev.key);
        }
        // Events due by now are already applied, so the next one lies ahead: at frame 0 with an
        // event at 11025, one call renders 11025 frames. Events at or past the end are not played.
        const size_t until = e < events.size() ? std::min(frames, events[e].frame) : frames;
        const size_t n = std::max<size_t>(1, until - at);
        const size_t take = std::min(n, frames - at);
        fluid_synth_write_float(synth, int(take), left.data() + at, 0, 1, right.data() + at, 0, 1);
        at += take;
    }
    for (size_t i = 0; i < frames; ++i) {
        out[i * 2] = left[i];
        out[i * 2 + 1] = right[i];
    }
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return out;
}

} // namespace sound
