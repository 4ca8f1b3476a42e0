/*
 * Turns the text of a tune into a Score and answers questions about its pitches and length.
 * parseScore reads line by line, with small helpers decoding keys, parts, numerals and melody
 * tokens, and stops at the first mistake. Order matters in the text: a bar is checked against the
 * meter read so far, and a form can only name sections already begun. Chords stay as numerals and
 * melodies as degrees; chordNotes and degreeNote turn them into MIDI notes later, from the score's
 * tonic and mode.
 */
#include "music/Score.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace music {

// Returns the first section of that name, or null. The pointer leads into the sections vector, so
// adding a section can invalidate it.
const Section* Score::section(const std::string& name) const {
    for (const Section& s : sections)
        if (s.name == name)
            return &s;
    return nullptr;
}

// Counts a section once for each time the form plays it: form A A B A with 8 bars in each section
// gives 32.
int Score::totalBars() const {
    int bars = 0;
    for (const std::string& name : form)
        if (const Section* s = section(name))
            bars += int(s->bars.size());
    return bars;
}

// For example, 32 bars of 4 beats at tempo 120 last 32 * 4 * 60 / 120 = 64 seconds. renderLoop
// cuts its audio to this length.
double Score::seconds() const {
    return totalBars() * meter * 60.0 / tempo;
}

namespace {

// Semitones above the tonic for degrees 1 to 7. The minor row is the natural minor, with a seventh
// of 10, which is why chordNotes raises the third of a chord on degree 5.
const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

// A letter's position in the string is its semitone above C, the spaces standing for the black
// keys. "Bb" gives 60 + 11 - 1 = 70. Returns -1 for an unknown letter, which parseScore rejects.
int tonicNote(const std::string& name) {
    static const char* names = "C D EF G A B";
    if (name.empty())
        return -1;
    const char* at = std::strchr(names, std::toupper(static_cast<unsigned char>(name[0])));
    if (!at || name[0] == ' ')
        return -1;
    int note = int(at - names);
    for (size_t i = 1; i < name.size(); ++i)
        note += name[i] == '#' ? 1 : name[i] == 'b' ? -1 : 0;
    return 60 + note;
}

// Expects a fresh note, since octave marks count from the value already there. "b3':1.5" gives
// accidental -1, degree 3, octave 1 and 1.5 beats.
bool parseMelodyToken(const std::string& token, MelodyNote& note) {
    const size_t colon = token.find(':');
    if (colon == std::string::npos)
        return false;
    char* end = nullptr;
    note.beats = std::strtod(token.c_str() + colon + 1, &end);
    // A missing length reads as 0 and is refused here, as is anything left over after the number.
    if (note.beats <= 0 || *end)
        return false;
    const std::string pitch = token.substr(0, colon);
    if (pitch == "r") {
        note.degree = 0;
        return true;
    }
    size_t i = 0;
    if (i < pitch.size() && (pitch[i] == 'b' || pitch[i] == '#'))
        note.accidental = pitch[i++] == '#' ? 1 : -1;
    if (i >= pitch.size() || pitch[i] < '1' || pitch[i] > '7')
        return false;
    note.degree = pitch[i++] - '0';
    for (; i < pitch.size(); ++i) {
        if (pitch[i] == '\'')
            ++note.octave;
        else if (pitch[i] == ',')
            --note.octave;
        else
            return false;
    }
    return true;
}

// Upper and lower case mean the same, as the chord's quality comes from the scale, and a 7 is
// skipped because chordNotes looks for it itself. The whole remainder must match, so "V7" gives 5
// and "IX" gives 0.
int numeralDegree(const std::string& numeral) {
    static const char* names[7] = {"vii", "iii", "vi", "iv", "ii", "v", "i"};
    static const int degrees[7] = {7, 3, 6, 4, 2, 5, 1};
    std::string lower;
    for (char c : numeral)
        if (c != '7')
            lower += char(std::tolower(static_cast<unsigned char>(c)));
    for (int i = 0; i < 7; ++i)
        if (lower == names[i])
            return degrees[i];
    return 0;
}

bool readPart(std::istringstream& in, Part& part) {
    in >> part.program >> part.volume >> part.pan >> part.reverb;
    // The present flag decides whether the arranger writes notes for this part, so it is set only
    // when all four numbers were read.
    part.present = !in.fail() && part.program >= 0 && part.program < 128;
    return part.present;
}

} // namespace

int degreeNote(const Score& score, int degree, int accidental, int octave) {
    const int* scale = score.minor ? kMinor : kMajor;
    const int d = degree - 1;
    // Degrees above 7 wrap into the next octave, which chordNotes relies on: degree 9 has d = 8,
    // so it takes scale step 1 plus 12. The double modulo keeps the index within 0 to 6 for
    // negative d too.
    return score.tonic + scale[((d % 7) + 7) % 7] + 12 * (octave + (d >= 0 ? d / 7 : -1)) + accidental;
}

std::vector<int> chordNotes(const Score& score, const std::string& numeral) {
    const int degree = numeralDegree(numeral);
    if (degree == 0)
        return {};
    std::vector<int> notes;
    const int tones = numeral.find('7') != std::string::npos ? 4 : 3;
    for (int t = 0; t < tones; ++t) {
        // Stacks thirds by taking every second degree: V in F major (tonic 65) uses degrees 5, 7
        // and 9, giving 72, 76 and 79.
        int note = degreeNote(score, degree + 2 * t, 0, 0);
        // Dominant chords are major in minor keys too (the raised leading tone).
        if (score.minor && degree == 5 && t == 1)
            note += 1;
        notes.push_back(note);
    }
    return notes;
}

// Adds to the score it is given, so pass a fresh one; after a failure it holds whatever was read
// before the mistake.
bool parseScore(const std::string& text, Score& score, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    Section* current = nullptr;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        // A comment starts with "#" at the line's start or "# " anywhere; a
        // "#" before a degree is a sharp.
        const size_t hash = line.rfind('#', 0) == 0 ? 0 : line.find("# ");
        if (hash != std::string::npos)
            line.resize(hash);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word))
            continue;
        if (word == "tempo") {
            in >> score.tempo;
            // The lower bound also keeps seconds() from dividing by zero.
            if (in.fail() || score.tempo < 20 || score.tempo > 300)
                return fail("tempo out of range");
        } else if (word == "meter") {
            in >> score.meter;
            if (in.fail() || score.meter < 2 || score.meter > 12)
                return fail("meter out of range");
        } else if (word == "key") {
            std::string name, mode;
            in >> name >> mode;
            score.tonic = tonicNote(name);
            score.minor = mode == "minor";
            if (score.tonic < 0 || (mode != "major" && mode != "minor"))
                return fail("unknown key " + name + " " + mode);
        } else if (word == "lead" || word == "comp" || word == "bass" || word == "counter") {
            Part& part = word == "lead"   ? score.lead
                         : word == "comp" ? score.comp
                         : word == "bass" ? score.bass
                                          : score.counter;
            if (!readPart(in, part))
                return fail("a part needs program, volume, pan and reverb");
        } else if (word == "drums") {
            in >> score.drumVolume;
        } else if (word == "style") {
            in >> score.bassStyle >> score.compStyle >> score.drumStyle;
        } else if (word == "section") {
            score.sections.push_back({});
            // Taken again after each push_back, because growing the vector may move the sections.
            current = &score.sections.back();
            in >> current->name;
        } else if (word == "bar") {
            if (!current)
                return fail("a bar outside a section");
            Bar bar;
            std::string chords;
            in >> chords;
            std::istringstream split(chords);
            std::string numeral;
            // A bar that gets past here and the "|" check has at least one chord, all of them
            // known; arrange divides by their count without testing it.
            while (std::getline(split, numeral, ','))
                if (numeralDegree(numeral) == 0)
                    return fail("unknown chord " + numeral);
                else
                    bar.chords.push_back(numeral);
            std::string token;
            in >> token;
            if (token != "|")
                return fail("expected | after the chords");
            double beats = 0;
            while (in >> token) {
                MelodyNote note;
                if (!parseMelodyToken(token, note))
                    return fail("bad melody token " + token);
                beats += note.beats;
                bar.melody.push_back(note);
            }
            // The tolerance allows for rounded fractions: three notes of 0.3333333 fall short of a
            // beat by only 1e-7.
            if (std::abs(beats - score.meter) > 1e-6)
                return fail("the melody fills " + std::to_string(beats) + " beats of " + std::to_string(score.meter));
            current->bars.push_back(bar);
        } else if (word == "form") {
            std::string name;
            while (in >> name) {
                // Because of this check, arrange can use the result of section() without testing
                // for null.
                if (!score.section(name))
                    return fail("no section " + name);
                score.form.push_back(name);
            }
        } else {
            return fail("unknown word " + word);
        }
    }
    if (score.form.empty() || score.totalBars() == 0)
        return fail("no form");
    return true;
}

} // namespace music
