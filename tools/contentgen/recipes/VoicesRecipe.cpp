// Spoken lines: the heroine's (content/voices/tavy.txt) into
// data/voices/tavy/, every customer type's in its own voice
// (content/voices/customers.txt) into data/voices/client_<type>/, files named
// <kind><n>.ogg so that the game sorts them by the kind word in the name, and
// the comics' lines (content/voices/comics.txt) in each speaker's voice into
// data/comics/voices/.
#include "pipeline/Files.h"
#include "recipes/Recipes.h"
#include "sound/SoundFile.h"
#include "voice/Voice.h"

#include <map>
#include <sstream>
#include <string>

namespace contentgen {
namespace {

using voice::VoiceSettings;

// Tavi: warm and bright.
const VoiceSettings kTavi{"en-us+f4", 62, 70, 165};

// The comics' other speakers: the diner's old owner low and slow, the TV
// host bright and quick, the bookkeeper level and precise.
const std::map<std::string, VoiceSettings> kComicsSpeakers = {
    {"tavy", kTavi},
    {"mr", {"en+m3", 30, 45, 140}},
    {"tv", {"en-us+f5", 78, 80, 180}},
    {"sec", {"en-us+f2", 55, 35, 160}},
};

// Each customer type by ear: its own variant, pitch and speed.
const VoiceSettings kCustomers[10] = {
    {"en-us+m1", 45, 50, 150}, {"en-us+f2", 70, 65, 170}, {"en+m3", 35, 40, 140}, {"en-us+f1", 55, 60, 160},
    {"en-us+m7", 52, 55, 175}, {"en-us+f5", 85, 70, 185}, {"en+m2", 40, 45, 155}, {"en-us+f3", 65, 55, 150},
    {"en-us+m4", 58, 60, 165}, {"en+f2", 48, 50, 145},
};

// "key|text" lines, comments and blank lines skipped, in file order.
std::vector<std::pair<std::string, std::string>> readLines(const std::string& path) {
    std::vector<std::pair<std::string, std::string>> lines;
    std::string text;
    readFile(path, text);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t bar = line.find('|');
        if (line.empty() || line[0] == '#' || bar == std::string::npos)
            continue;
        lines.emplace_back(line.substr(0, bar), line.substr(bar + 1));
    }
    return lines;
}

bool speakInto(Output& out, const std::string& file, const std::string& text, const VoiceSettings& v) {
    const sound::Signal s = voice::speak(text, v);
    if (s.samples.empty())
        return false;
    const std::vector<uint8_t> ogg = sound::encodeOgg(s, sound::serialFor(file.c_str()));
    return !ogg.empty() && out.write(file, ogg);
}

} // namespace

Recipe voicesRecipe() {
    Recipe r;
    r.name = "voices";
    r.source = __FILE__;
    r.modules = {"voice", "sound"};
    r.inputs = {"voices"};
    // One task speaks everything in a fixed order: the speech library keeps
    // state from one line to the next, so only the same order gives the same
    // files on every build.
    r.tasks = [](const Output& out) {
        const auto tavi = readLines(out.contentPath("voices/tavy.txt"));
        // "FILE|speaker|text": the speaker is split off the text here.
        const auto comics = readLines(out.contentPath("voices/comics.txt"));
        // Two lines of each kind per type, taken in turn from the kind's pool
        // so neighbouring types say different things.
        std::map<std::string, std::vector<std::string>> pools;
        for (const auto& [kind, text] : readLines(out.contentPath("voices/customers.txt")))
            pools[kind].push_back(text);
        return std::vector<Task>{
            {"speech", 30, [tavi, pools, comics](Output& out) {
                 bool ok = !tavi.empty() && !pools.empty();
                 for (const auto& [name, text] : tavi)
                     ok = speakInto(out, "voices/tavy/" + lowerCase(name) + ".ogg", text, kTavi) && ok;
                 for (int type = 0; type < 10; ++type)
                     for (const auto& [kind, texts] : pools)
                         for (int n = 0; n < 2; ++n) {
                             const std::string file = "voices/client_" + std::to_string(type + 1) + "/" + kind +
                                                      std::to_string(n + 1) + ".ogg";
                             ok = speakInto(out, file, texts[size_t(type + n) % texts.size()], kCustomers[type]) && ok;
                         }
                 for (const auto& [name, line] : comics) {
                     const size_t bar = line.find('|');
                     const auto speaker = kComicsSpeakers.find(line.substr(0, bar));
                     if (bar == std::string::npos || speaker == kComicsSpeakers.end()) {
                         ok = false;
                         continue;
                     }
                     ok = speakInto(out, "comics/voices/" + lowerCase(name) + ".ogg", line.substr(bar + 1),
                                    speaker->second) &&
                          ok;
                 }
                 return ok;
             }}};
    };
    return r;
}

} // namespace contentgen
