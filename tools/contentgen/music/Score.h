#pragma once

// The text form of a piece of music (content/music/*.txt): tempo, key,
// instruments and the accompaniment's styles, then sections of bars, each
// bar with its chords (Roman numerals in the key) and melody (scale degrees
// with octave marks and lengths in beats), and the form that strings the
// sections together. Melodies and chords are written in degrees so a tune
// can move key without being rewritten.
//
//   tempo 104            beats per minute
//   meter 4              beats per bar
//   key F major          tonic note (C..B, with # or b) and major or minor
//   lead 12 100 64 40    General MIDI program, volume, pan, reverb
//   comp 45 70 80 30     (comp, bass and counter likewise; drums: volume only)
//   bass 32 100 60 10
//   drums 90
//   style bounce offbeat brush     bass, comp and drum styles
//   section A
//   bar I      | 3:1 5:1 1':2       one chord, or two split at half the bar: I,V
//   form A A B A
//
// Comments start with "#" at the start of a line or "# " after a word.
// Melody tokens: degree 1-7, optional b or # before it, ' per octave up and
// , per octave down, then ":" and a length in beats; "r:1" is a rest.

#include <string>
#include <vector>

namespace music {

struct Part {
    int program = 0, volume = 100, pan = 64, reverb = 30;
    bool present = false;
};

struct MelodyNote {
    int degree = 0; // 0 for a rest
    int accidental = 0, octave = 0;
    double beats = 1;
};

struct Bar {
    std::vector<std::string> chords; // one or two Roman numerals
    std::vector<MelodyNote> melody;
};

struct Section {
    std::string name;
    std::vector<Bar> bars;
};

struct Score {
    double tempo = 120;
    int meter = 4;
    int tonic = 60; // MIDI note of the key's tonic in the melody's home octave
    bool minor = false;
    Part lead, comp, bass, counter;
    int drumVolume = 0;
    std::string bassStyle = "bounce", compStyle = "offbeat", drumStyle = "pop";
    std::vector<Section> sections;
    std::vector<std::string> form;

    const Section* section(const std::string& name) const;
    int totalBars() const;
    // The composed length: every bar of the form, beats at the tempo.
    double seconds() const;
};

// Parses a score; false with a message naming the line on a mistake (a bar
// whose melody does not fill it, an unknown section in the form...).
bool parseScore(const std::string& text, Score& score, std::string& error);

// MIDI note of a scale degree (1-7, with accidental and octave) in the key.
int degreeNote(const Score& score, int degree, int accidental, int octave);
// The chord tones (MIDI notes, root first, in the home octave) of a numeral.
std::vector<int> chordNotes(const Score& score, const std::string& numeral);

} // namespace music
