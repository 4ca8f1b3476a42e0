#include "music/Render.h"

#include "sound/Loudness.h"
#include "sound/Synth.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace music {
namespace {

constexpr int kLead = 0, kComp = 1, kBass = 2, kCounter = 3, kDrums = 9;

// General MIDI drum keys.
constexpr int kKick = 36, kSideStick = 37, kSnare = 38, kClap = 39, kClosedHat = 42, kPedalHat = 44, kOpenHat = 46,
              kShaker = 70, kRide = 51, kCowbell = 56, kHighConga = 63, kLowConga = 64, kClaves = 75, kCabasa = 69;

// A bass line's notes as chord tones, so one pattern fits every chord.
enum Tone { kRoot, kThird, kFifth, kOctave, kApproach };

// One note of a one-bar pattern: its beat, its tone (bass) or drum key,
// its length in beats and its velocity. Hits past a chord's share of a
// split bar are left out.
struct Hit {
    double at;
    int what;
    double beats;
    int velocity;
};

// Bass patterns that give each tune its own feel.
const std::map<std::string, std::vector<Hit>> kBassPatterns = {
    // A skipping cafe step: root, the root again on the "and", fifth, lead-in.
    {"skip",
     {{0, kRoot, 0.6, 100},
      {1.5, kRoot, 0.4, 80},
      {2, kFifth, 0.6, 92},
      {3, kOctave, 0.4, 82},
      {3.5, kApproach, 0.4, 76}}},
    // Island: the anticipated root on the "and" of two, the fifth on four.
    {"tumbao", {{0, kRoot, 0.3, 78}, {1.5, kRoot, 1.2, 100}, {3, kFifth, 0.9, 95}}},
    // Country: root and fifth in turn with a run up into the next chord.
    {"gallop",
     {{0, kRoot, 0.45, 100},
      {1, kFifth, 0.45, 84},
      {2, kRoot, 0.45, 95},
      {3, kThird, 0.3, 82},
      {3.5, kApproach, 0.3, 80}}},
    // Brass band: oom on one and three.
    {"march", {{0, kRoot, 0.8, 105}, {2, kFifth, 0.8, 96}, {3.5, kApproach, 0.4, 72}}},
    // Octave eighths that drive a dance.
    {"octave",
     {{0, kRoot, 0.4, 100},
      {0.5, kOctave, 0.3, 80},
      {1, kRoot, 0.4, 92},
      {1.5, kOctave, 0.3, 80},
      {2, kRoot, 0.4, 96},
      {2.5, kOctave, 0.3, 80},
      {3, kFifth, 0.4, 92},
      {3.5, kOctave, 0.3, 80}}},
    // Laid back: a long root, then the fifth and octave answer late.
    {"reggae", {{0, kRoot, 1.2, 96}, {1.5, kFifth, 0.4, 84}, {2.5, kOctave, 0.4, 80}, {3, kThird, 0.9, 88}}},
    // Funk: short syncopated plucks around the root.
    {"funk",
     {{0, kRoot, 0.2, 110},
      {0.75, kRoot, 0.2, 84},
      {1.5, kOctave, 0.2, 96},
      {2, kFifth, 0.3, 100},
      {2.75, kRoot, 0.2, 80},
      {3.25, kThird, 0.2, 90},
      {3.5, kApproach, 0.2, 86}}},
};

// Drum patterns (keys of the General MIDI kit) for the same.
const std::map<std::string, std::vector<Hit>> kDrumPatterns = {
    // Jazz: the ride's swung pattern, hi-hat foot on two and four.
    {"swing",
     {{0, kRide, 0.3, 70},
      {1, kRide, 0.3, 62},
      {1.67, kRide, 0.2, 50},
      {2, kRide, 0.3, 66},
      {3, kRide, 0.3, 62},
      {3.67, kRide, 0.2, 50},
      {1, kPedalHat, 0.2, 60},
      {3, kPedalHat, 0.2, 60},
      {0, kKick, 0.4, 60},
      {2.67, kSnare, 0.2, 34}}},
    // Island: claves, congas and maracas over a kick on the anticipations.
    {"calypso",
     {{0, kKick, 0.4, 90},
      {1.5, kKick, 0.3, 70},
      {2, kKick, 0.4, 88},
      {3.5, kKick, 0.3, 70},
      {0, kClaves, 0.2, 72},
      {0.75, kClaves, 0.2, 66},
      {1.5, kClaves, 0.2, 72},
      {2.5, kClaves, 0.2, 66},
      {3, kClaves, 0.2, 72},
      {1, kHighConga, 0.2, 70},
      {3, kLowConga, 0.2, 74},
      {3.5, kHighConga, 0.2, 60},
      {0.5, kShaker, 0.2, 44},
      {1.5, kShaker, 0.2, 44},
      {2.5, kShaker, 0.2, 44},
      {3.5, kShaker, 0.2, 44}}},
    // Country train: snare eighths, accented on two and four.
    {"train",
     {{0, kKick, 0.4, 92},
      {2, kKick, 0.4, 88},
      {0, kSnare, 0.2, 38},
      {0.5, kSnare, 0.2, 44},
      {1, kSnare, 0.2, 88},
      {1.5, kSnare, 0.2, 44},
      {2, kSnare, 0.2, 38},
      {2.5, kSnare, 0.2, 44},
      {3, kSnare, 0.2, 88},
      {3.5, kSnare, 0.2, 44}}},
    // Brass band: bass drum on one and three, a snare roll into the next bar.
    {"march",
     {{0, kKick, 0.5, 100},
      {2, kKick, 0.5, 96},
      {1, kSnare, 0.3, 86},
      {3, kSnare, 0.3, 86},
      {3.5, kSnare, 0.2, 60},
      {3.75, kSnare, 0.2, 68},
      {0, kCowbell, 0.2, 40}}},
    // Dance: four on the floor, claps on two and four, open hats between.
    {"disco",
     {{0, kKick, 0.4, 100},
      {1, kKick, 0.4, 96},
      {2, kKick, 0.4, 100},
      {3, kKick, 0.4, 96},
      {1, kClap, 0.3, 84},
      {3, kClap, 0.3, 84},
      {0.5, kOpenHat, 0.3, 64},
      {1.5, kOpenHat, 0.3, 64},
      {2.5, kOpenHat, 0.3, 64},
      {3.5, kOpenHat, 0.3, 64}}},
    // Bossa: side stick on the clave's beats, a soft kick and cabasa.
    {"bossa",
     {{0, kKick, 0.4, 80},
      {1.5, kKick, 0.3, 66},
      {2, kKick, 0.4, 78},
      {3.5, kKick, 0.3, 66},
      {0, kSideStick, 0.2, 70},
      {1, kSideStick, 0.2, 66},
      {2.5, kSideStick, 0.2, 70},
      {3.5, kSideStick, 0.2, 60},
      {0, kCabasa, 0.2, 40},
      {0.5, kCabasa, 0.2, 52},
      {1, kCabasa, 0.2, 40},
      {1.5, kCabasa, 0.2, 52},
      {2, kCabasa, 0.2, 40},
      {2.5, kCabasa, 0.2, 52},
      {3, kCabasa, 0.2, 40},
      {3.5, kCabasa, 0.2, 52}}},
    // Funk: sixteenth hats, a syncopated kick, ghost notes on the snare.
    {"funk",
     {{0, kKick, 0.3, 108},     {0.75, kKick, 0.2, 80},      {2.25, kKick, 0.2, 88},     {2.5, kKick, 0.3, 96},
      {1, kSnare, 0.3, 100},    {3, kSnare, 0.3, 100},       {1.75, kSnare, 0.2, 36},    {3.25, kSnare, 0.2, 36},
      {0, kClosedHat, 0.1, 70}, {0.25, kClosedHat, 0.1, 42}, {0.5, kClosedHat, 0.1, 60}, {0.75, kClosedHat, 0.1, 42},
      {1, kClosedHat, 0.1, 70}, {1.25, kClosedHat, 0.1, 42}, {1.5, kClosedHat, 0.1, 60}, {1.75, kClosedHat, 0.1, 42},
      {2, kClosedHat, 0.1, 70}, {2.25, kClosedHat, 0.1, 42}, {2.5, kClosedHat, 0.1, 60}, {2.75, kClosedHat, 0.1, 42},
      {3, kClosedHat, 0.1, 70}, {3.25, kClosedHat, 0.1, 42}, {3.5, kOpenHat, 0.2, 62}}},
};

struct Timeline {
    double beat; // seconds per beat
    std::vector<sound::Note> notes;
    void add(int channel, int key, double startBeat, double beats, int velocity) {
        notes.push_back({startBeat * beat, std::max(0.05, beats * beat), channel, key, std::clamp(velocity, 1, 127)});
    }
};

// Moves a note by octaves into [low, high]: chord tones sit in the octave
// below the melody, the bass an octave and more below that.
int intoRange(int note, int low, int high) {
    while (note > high)
        note -= 12;
    while (note < low)
        note += 12;
    return note;
}

int compOctave(int note) {
    return intoRange(note, 52, 64);
}

int bassOctave(int note) {
    return intoRange(note, 35, 47);
}

void bassBar(Timeline& t, const Score& s, const std::vector<int>& chord, const std::vector<int>& next, double start,
             double beats) {
    const int root = bassOctave(chord[0]), fifth = bassOctave(chord[2]);
    if (const auto pattern = kBassPatterns.find(s.bassStyle); pattern != kBassPatterns.end()) {
        const int target = bassOctave(next.empty() ? chord[0] : next[0]);
        const int tones[5] = {root, bassOctave(chord[1]), fifth, root + 12, target - (target > root ? 1 : -1)};
        for (const Hit& h : pattern->second)
            if (h.at < beats)
                t.add(kBass, tones[h.what], start + h.at, h.beats, h.velocity);
        return;
    }
    if (s.bassStyle == "walk") {
        // Root, third, fifth, then a step toward the next chord's root.
        const int target = bassOctave(next.empty() ? chord[0] : next[0]);
        const int steps[4] = {root, bassOctave(chord[1]), fifth, target - (target > fifth ? 1 : -1)};
        for (int b = 0; b < int(beats); ++b)
            t.add(kBass, steps[b % 4], start + b, 0.9, b == 0 ? 100 : 85);
        return;
    }
    if (s.bassStyle == "soft") {
        t.add(kBass, root, start, beats * 0.95, 80);
        return;
    }
    // Bounce: root and fifth in turn, with a pickup eighth before the next bar.
    for (int b = 0; b < int(beats); ++b)
        t.add(kBass, b % 2 ? fifth : root, start + b, 0.7, b == 0 ? 105 : 88);
    if (beats >= 4)
        t.add(kBass, root + 12, start + beats - 0.5, 0.4, 70);
}

void compBar(Timeline& t, const Score& s, const std::vector<int>& chord, double start, double beats) {
    if (s.compStyle == "pad") {
        for (int n : chord)
            t.add(kComp, compOctave(n), start, beats * 0.98, 62);
        return;
    }
    if (s.compStyle == "arp") {
        // Eighths up and down the chord.
        const int order[6] = {0, 1, 2, 1 + int(chord.size() > 3) * 2, 2, 1};
        for (int e = 0; e < int(beats * 2); ++e)
            t.add(kComp, compOctave(chord[size_t(order[e % 6]) % chord.size()]) + (e % 6 == 3 ? 12 : 0),
                  start + e * 0.5, 0.45, e % 2 ? 60 : 72);
        return;
    }
    // Off-beat stabs.
    for (int b = 0; b < int(beats); ++b)
        for (int n : chord)
            t.add(kComp, compOctave(n), start + b + 0.5, 0.3, 68);
}

void drumBar(Timeline& t, const Score& s, double start, int beats, bool lastBar) {
    const std::string& style = s.drumStyle;
    if (style == "none")
        return;
    const auto pattern = kDrumPatterns.find(style);
    if (pattern != kDrumPatterns.end())
        for (const Hit& h : pattern->second)
            if (h.at < beats && !(lastBar && h.at >= beats - 1 && h.what != kKick))
                t.add(kDrums, h.what, start + h.at, h.beats, h.velocity);
    for (int b = 0; pattern == kDrumPatterns.end() && b < beats; ++b) {
        const double at = start + b;
        const bool strong = b == 0 || (beats == 4 && b == 2);
        if (style == "brush") {
            if (strong)
                t.add(kDrums, kKick, at, 0.5, 80);
            if (!strong)
                t.add(kDrums, kSideStick, at, 0.3, 70);
            t.add(kDrums, kShaker, at, 0.2, 55);
            t.add(kDrums, kShaker, at + 0.5, 0.2, 40);
            if (!strong)
                t.add(kDrums, kPedalHat, at, 0.2, 50);
        } else if (style == "light") {
            if (b == 0)
                t.add(kDrums, kKick, at, 0.5, 70);
            t.add(kDrums, kRide, at, 0.3, 45);
        } else {
            // Pop: kick on the strong beats, snare on the others, eighth hats.
            if (strong)
                t.add(kDrums, kKick, at, 0.5, 95);
            else
                t.add(kDrums, kSnare, at, 0.3, 85);
            if (b == beats - 1 && beats == 4)
                t.add(kDrums, kKick, at + 0.5, 0.3, 70);
            t.add(kDrums, kClosedHat, at, 0.2, 70);
            t.add(kDrums, b == beats - 1 ? kOpenHat : kClosedHat, at + 0.5, 0.2, 55);
        }
    }
    if (lastBar) {
        // A fill on the last beat leads back into the first bar.
        const double at = start + beats - 1;
        for (int i = 0; i < 4; ++i)
            t.add(kDrums, style == "brush" ? kSideStick : kSnare, at + i * 0.25, 0.2, 60 + 10 * i);
    }
}

} // namespace

std::vector<sound::Note> arrange(const Score& s) {
    Timeline t{60.0 / s.tempo, {}};
    std::vector<const Bar*> bars;
    for (const std::string& name : s.form)
        for (const Bar& bar : s.section(name)->bars)
            bars.push_back(&bar);
    double start = 0;
    for (size_t i = 0; i < bars.size(); ++i) {
        const Bar& bar = *bars[i];
        const Bar& next = *bars[(i + 1) % bars.size()];
        // Melody: as written, slightly detached, the bar's first note accented.
        double at = start;
        for (size_t n = 0; n < bar.melody.size(); ++n) {
            const MelodyNote& m = bar.melody[n];
            if (m.degree)
                t.add(kLead, degreeNote(s, m.degree, m.accidental, m.octave), at, m.beats * 0.92, n == 0 ? 100 : 88);
            at += m.beats;
        }
        // Accompaniment: each chord takes its share of the bar.
        const double share = double(s.meter) / double(bar.chords.size());
        for (size_t c = 0; c < bar.chords.size(); ++c) {
            const std::vector<int> chord = chordNotes(s, bar.chords[c]);
            const std::vector<int> following =
                chordNotes(s, c + 1 < bar.chords.size() ? bar.chords[c + 1] : next.chords.front());
            const double chordStart = start + share * double(c);
            if (s.bass.present)
                bassBar(t, s, chord, following, chordStart, share);
            if (s.comp.present)
                compBar(t, s, chord, chordStart, share);
            if (s.counter.present)
                t.add(kCounter, compOctave(chord[1]) + 12, chordStart, share * 0.95, 55);
        }
        if (s.drumVolume > 0)
            drumBar(t, s, start, s.meter, i + 1 == bars.size());
        start += s.meter;
    }
    return t.notes;
}

std::vector<float> renderLoop(const Score& s) {
    std::vector<sound::ChannelSetup> channels;
    const Part* parts[4] = {&s.lead, &s.comp, &s.bass, &s.counter};
    const int numbers[4] = {kLead, kComp, kBass, kCounter};
    for (int i = 0; i < 4; ++i)
        if (parts[i]->present)
            channels.push_back({numbers[i], parts[i]->program, parts[i]->volume, parts[i]->pan, parts[i]->reverb, 0});
    if (s.drumVolume > 0)
        channels.push_back({kDrums, 0, s.drumVolume, 64, 20, 0});

    const double tail = 3.0;
    const size_t frames = size_t(std::llround(s.seconds() * sound::kRate));
    std::vector<float> audio = sound::renderNotes(channels, arrange(s), double(frames) / sound::kRate + tail);
    if (audio.size() < frames * 2)
        return {};
    // Fold what sounds past the end back onto the start: the loop's seam
    // then carries the release of the last bar, as a live repeat would.
    for (size_t i = frames * 2; i < audio.size(); ++i)
        audio[i - frames * 2] += audio[i];
    audio.resize(frames * 2);

    // Level: every tune at one loudness, its peaks held under -1 dBFS
    // (the encoder's overshoot stays under full scale).
    sound::levelTo(audio, 2, sound::kRate, kMusicLoudness, -1.0);
    return audio;
}

std::vector<uint8_t> encodeMp3(const std::vector<float>& stereo) {
    std::vector<uint8_t> out;
    lame_global_flags* lame = lame_init();
    if (!lame)
        return out;
    lame_set_in_samplerate(lame, sound::kRate);
    lame_set_out_samplerate(lame, sound::kRate);
    lame_set_num_channels(lame, 2);
    lame_set_brate(lame, 128);
    lame_set_mode(lame, JOINT_STEREO);
    lame_set_quality(lame, 5);
    lame_set_bWriteVbrTag(lame, 1);
    lame_set_write_id3tag_automatic(lame, 0);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return out;
    }
    const size_t frames = stereo.size() / 2;
    const size_t chunk = 8192;
    std::vector<float> left(chunk), right(chunk);
    std::vector<unsigned char> buffer(chunk * 5 / 4 + 7200);
    for (size_t at = 0; at < frames; at += chunk) {
        const size_t n = std::min(chunk, frames - at);
        for (size_t i = 0; i < n; ++i) {
            left[i] = stereo[(at + i) * 2];
            right[i] = stereo[(at + i) * 2 + 1];
        }
        const int bytes =
            lame_encode_buffer_ieee_float(lame, left.data(), right.data(), int(n), buffer.data(), int(buffer.size()));
        if (bytes < 0) {
            lame_close(lame);
            return {};
        }
        out.insert(out.end(), buffer.begin(), buffer.begin() + bytes);
    }
    const int bytes = lame_encode_flush(lame, buffer.data(), int(buffer.size()));
    if (bytes > 0)
        out.insert(out.end(), buffer.begin(), buffer.begin() + bytes);
    // The info frame was reserved at the start; now that the length is
    // known it is filled in, with the delay and padding decoders trim.
    unsigned char tag[2880];
    const size_t tagBytes = lame_get_lametag_frame(lame, tag, sizeof(tag));
    if (tagBytes > 0 && tagBytes <= out.size())
        std::copy(tag, tag + tagBytes, out.begin());
    lame_close(lame);
    return out;
}

} // namespace music
