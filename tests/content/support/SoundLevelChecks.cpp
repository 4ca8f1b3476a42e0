// How every sound file of the data folder will sound next to the others:
// loudness targets per kind, clean ends, seamless loops, short customer
// lines, and customer voices that fit who the customer is.
#include "content/support/ContentChecks.h"
#include "content/support/SoundLevels.h"

#include "recipes/CustomerTypes.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace contentcheck {
namespace {

// The order also sets the order of the table's rows, because byKind is a std::map sorted on this
// enum: effects come first and music last.
enum class Kind { Effect, Loop, Countdown, Voice, Music };

// Music is reached through the default, so a kind added to the enum without its own case here
// would be printed as "music".
const char* kindName(Kind k) {
    switch (k) {
    case Kind::Effect:
        return "effects";
    case Kind::Loop:
        return "loops";
    case Kind::Countdown:
        return "countdown";
    case Kind::Voice:
        return "voices";
    default:
        return "music";
    }
}

// The first match wins, so the order matters: an .mp3 under a voices folder is still music, and an
// .ogg there with "_process." in its name is a voice, not a loop. The slashes rely on the caller
// passing generic_string() paths.
Kind kindOf(const std::string& path) {
    if (path.ends_with(".mp3"))
        return Kind::Music;
    if (path.find("/voices/") != std::string::npos)
        return Kind::Voice;
    if (path.ends_with("box/box_1.ogg"))
        return Kind::Countdown;
    if (path.find("_process.") != std::string::npos)
        return Kind::Loop;
    return Kind::Effect;
}

// The sounds heard on every mistake: no louder than the effects around them.
bool isMistake(const std::string& path) {
    // The slash put before each name makes the whole file name match: "/anti_smile.ogg" is found,
    // "/big_anti_smile.ogg" is not.
    for (const char* name : {"anti_smile", "money_not_enough", "staff_error_put", "staff_2_error_put"})
        if (path.ends_with(std::string("/") + name + ".ogg"))
            return true;
    return false;
}

// Works on its own copy, since sorting would reorder the caller's values. An even count gives the
// upper of the two middle values, so {1, 2, 3, 4} yields 3. An empty list gives -200, which
// callers can take for "nothing measured".
double median(std::vector<double> v) {
    if (v.empty())
        return -200;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Both numbers are handed to snprintf even when the format uses one; surplus arguments are
// ignored. The format must take doubles only, and text beyond 159 characters is cut off.
std::string fmt(const char* f, double a, double b = 0) {
    char text[160];
    std::snprintf(text, sizeof text, f, a, b);
    return text;
}

} // namespace

// The targets, by kind.
constexpr double kVoiceLufs = -16, kVoiceTolerance = 1.5;
// The tolerance counts both ways and includes its limits: music from -15 to -13 LUFS passes.
constexpr double kMusicLufs = -14, kMusicTolerance = 1.0;
constexpr double kLoopRms = -18, kLoopTolerance = 2.0;
// Effects have a ceiling but no floor, so a quiet effect is not reported.
constexpr double kEffectLoudest = -14.5;
// A linear magnitude, not decibels: 0.01 of full scale is -40 dBFS.
constexpr double kCleanEnd = 0.01; // the first and the last sample
constexpr double kSeamSteps = 1.5; // a loop's seam against the steps near it
constexpr double kLongestCustomerLine = 2.0;

// Measures each file against the limits of its kind as it goes, but holds the mistake sounds back
// until the median of all effects is known. Paths are relative, so it must run from the folder
// that holds "data"; without that folder the directory iterator throws. A null table skips the
// statistics and leaves the checks unchanged.
void checkSoundLevels(Problems& problems, std::vector<std::string>* table) {
    std::map<Kind, std::vector<SoundLevels>> byKind;
    std::vector<std::pair<std::string, double>> mistakes;
    std::vector<double> effectLoudness;
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator("data"))
        if (entry.is_regular_file() && (entry.path().extension() == ".ogg" || entry.path().extension() == ".mp3"))
            files.push_back(entry.path().generic_string());
    // Directory iteration has no fixed order; sorting keeps the problems and table rows in the
    // same order on every run.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        Audio audio;
        // A file that fails here is left out of the medians and the table as well, so its default
        // levels cannot distort them.
        if (!decodeSound(file, audio)) {
            problems.push_back(file + ": does not decode");
            continue;
        }
        const Kind kind = kindOf(file);
        const SoundLevels l = measure(audio);
        byKind[kind].push_back(l);
        const auto fail = [&](const std::string& what) { problems.push_back(file + ": " + what); };
        if (l.peakDb > -0.5)
            fail(fmt("peaks at %.1f dBFS, at the edge of clipping", l.peakDb));
        // Effects and voices start from and stop into silence, so their ends are checked for
        // clicks. The other kinds are checked where their end meets their start instead.
        const bool oneShot = kind == Kind::Effect || kind == Kind::Voice;
        if (oneShot && (l.first > kCleanEnd || l.last > kCleanEnd))
            fail(fmt("starts at %.3f and ends at %.3f: not faded", l.first, l.last));
        // With a largest nearby step of 0.01, a jump of 0.03 from end to start gives 3.0 and is
        // reported.
        if (!oneShot && l.seam > kSeamSteps)
            fail(fmt("jumps %.1f times the steps near it at its loop seam", l.seam));
        switch (kind) {
        case Kind::Effect:
            // Mistake sounds are effects too, so they count towards the median they are later
            // compared with.
            effectLoudness.push_back(l.lufs);
            if (isMistake(file))
                mistakes.emplace_back(file, l.lufs);
            if (l.lufs > kEffectLoudest)
                fail(fmt("%.1f LUFS, louder than an effect may be (%.1f)", l.lufs, kEffectLoudest));
            if (l.trailing > 0.3)
                fail(fmt("%.2f s of silence at its end", l.trailing));
            break;
        case Kind::Loop:
            if (std::abs(l.rmsDb - kLoopRms) > kLoopTolerance)
                fail(fmt("a work loop at %.1f dB RMS, not %.0f", l.rmsDb, kLoopRms));
            break;
        case Kind::Voice:
            if (std::abs(l.lufs - kVoiceLufs) > kVoiceTolerance)
                fail(fmt("a voice at %.1f LUFS, not %.0f", l.lufs, kVoiceLufs));
            // The length limit applies only to customers; voices outside the client_ folders may
            // run longer.
            if (file.find("/client_") != std::string::npos && l.seconds > kLongestCustomerLine)
                fail(fmt("a customer line of %.2f s", l.seconds));
            break;
        case Kind::Music: {
            if (std::abs(l.lufs - kMusicLufs) > kMusicTolerance)
                fail(fmt("music at %.1f LUFS, not %.0f", l.lufs, kMusicLufs));
            // No gap before the loop comes round: the last second plays on.
            Audio end = audio;
            // Samples are interleaved, so one second is rate times channels: 44100 x 2 = 88200
            // values.
            const size_t second = size_t(audio.rate) * size_t(audio.channels);
            // A track of a second or less stays whole, and its end then measures the same as the
            // rest.
            if (end.samples.size() > second)
                end.samples.erase(end.samples.begin(), end.samples.end() - long(second));
            const double endRms = measure(end).rmsDb;
            // For a track at -16 dB RMS the limit is -26: a last second at -30 dB is 14 dB under
            // and reported.
            if (endRms < l.rmsDb - 10)
                fail(fmt("its last second at %.1f dB, %.1f dB under the rest: a pause at the loop", endRms,
                         l.rmsDb - endRms));
            break;
        }
        case Kind::Countdown:
            break;
        }
    }
    // Needs every file measured first. With no effects the median is -200, but then there are no
    // mistakes to compare either.
    const double typical = median(effectLoudness);
    // With a median of -18 LUFS, a mistake may reach -16; one at -15.5 is 2.5 LU over and
    // reported.
    for (const auto& [file, lufs] : mistakes)
        if (lufs > typical + 2)
            problems.push_back(
                file + fmt(": a mistake's sound %.1f LU over the effects' median %.1f LUFS", lufs - typical, typical));
    if (!table)
        return;
    // A kind gets its entry only when a file is added, so each list here has at least one value
    // and min_element and max_element may be dereferenced.
    for (const auto& [kind, levels] : byKind) {
        std::vector<double> lufs, rms, peak;
        for (const SoundLevels& l : levels) {
            lufs.push_back(l.lufs);
            rms.push_back(l.rmsDb);
            peak.push_back(l.peakDb);
        }
        char line[200];
        std::snprintf(line, sizeof line,
                      "%-9s %4zu files  LUFS %6.1f .. %6.1f (median %6.1f)  RMS median %6.1f dB  peak max %5.1f dBFS",
                      kindName(kind), levels.size(), *std::min_element(lufs.begin(), lufs.end()),
                      *std::max_element(lufs.begin(), lufs.end()), median(lufs), median(rms),
                      *std::max_element(peak.begin(), peak.end()));
        table->push_back(line);
    }
    for (const auto& [file, lufs] : mistakes)
        table->push_back(fmt("  mistake %6.1f LUFS  ", lufs) + file);
}

// Compares the voice table and the customer types in both directions, and judges each voiced type
// by the pitch of its recordings.
void checkCustomerVoices(Problems& problems) {
    using contentgen::Age;
    using contentgen::Sex;
    std::set<std::string> types;
    // The table position picks the folder: type 0 is heard from data/voices/client_1. Reordering
    // the customer types therefore changes which recordings each is judged by.
    for (int t = 0; t < contentgen::kCustomerTypeCount; ++t) {
        const contentgen::CustomerType& type = contentgen::kCustomerTypes[t];
        // Recorded before the voice test, so that a type without a voice is still known to the
        // last loop.
        types.insert(type.who);
        if (contentgen::customerVoice(type).variant.empty()) {
            problems.push_back(std::string("the voice table has no voice for the ") + type.who);
            continue;
        }
        // The voice as heard: the median pitch over the type's lines.
        const std::string folder = "data/voices/client_" + std::to_string(t + 1);
        // A greeting and an order of each type's are enough to hear it by.
        std::vector<double> pitches;
        // Lines that do not decode or have no measurable pitch are passed over; the median rests
        // on what remains.
        for (const char* line : {"hello1", "hello2", "order1", "order2"}) {
            Audio audio;
            if (decodeSound(folder + "/" + line + ".ogg", audio))
                if (const double hz = medianPitch(audio); hz > 0)
                    pitches.push_back(hz);
        }
        // With no pitch at all this is -200, which fails all three tests below, so a silent or
        // absent voice is reported too. Age is tested before sex: a boy needs 190 Hz or more, not
        // under 165.
        const double hz = median(pitches);
        // Men speak under about 165 Hz, women and children over it; a
        // child's voice sits higher still.
        const bool fits = type.age == Age::Child ? hz >= 190 : type.sex == Sex::Male ? hz > 0 && hz < 165 : hz >= 165;
        if (!fits)
            problems.push_back(folder + ": the " + type.who + "'s voice is pitched at " + fmt("%.0f Hz", hz) +
                               ", which does not fit");
    }
    for (const std::string& who : contentgen::voicedCustomers())
        if (!types.count(who))
            problems.push_back("the voice table has a voice for " + who + ", who is no customer type");
}

} // namespace contentcheck
