// Spoken lines: the heroine's (content/voices/tavy.txt) into
// data/voices/tavy/, every customer type's in its own voice
// (content/voices/customers.txt) into data/voices/client_<type>/, files named
// <kind><n>.ogg so that the game sorts them by the kind word in the name, and
// the comics' lines (content/voices/comics.txt) in each speaker's voice into
// data/comics/voices/.
#include "pipeline/Files.h"
#include "recipes/CustomerTypes.h"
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

// Each customer type's voice by who it is: children high and quick, the
// old lower, slower and shakier, men on male and women on female variants,
// and every one different by ear. A wide pitch range keeps the lines lively.
const std::map<std::string, VoiceSettings> kCustomerVoices = {
    {"schoolboy", {"en-us+m3", 99, 95, 180}},     {"office worker", {"en-us+m1", 45, 75, 165}},
    {"grandmother", {"en+grandma", 50, 90, 140}}, {"student", {"en-us+f1", 60, 95, 175}},
    {"builder", {"en-us+m7", 25, 70, 155}},       {"painter", {"en-us+f5", 72, 99, 170}},
    {"tourist", {"en-us+f3", 55, 90, 160}},       {"rocker", {"en-us+f2", 45, 85, 185}},
    {"nurse", {"en-us+f4", 62, 85, 165}},         {"grandfather", {"en+grandpa", 35, 80, 135}},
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

// Customer lines are heard while the game goes on: none longer than this.
constexpr double kLongestLine = 1.95;

bool speakInto(Output& out, const std::string& file, const std::string& text, VoiceSettings v, double longest = 0) {
    sound::Signal s = voice::speak(text, v);
    // A line that runs long is spoken again a little quicker.
    for (int retry = 0; longest > 0 && s.seconds() > longest && retry < 3; ++retry) {
        v.rate = int(v.rate * s.seconds() / (longest - 0.05)) + 1;
        s = voice::speak(text, v);
    }
    if (s.samples.empty())
        return false;
    const std::vector<uint8_t> ogg = sound::encodeOgg(s, sound::serialFor(file.c_str()));
    return !ogg.empty() && out.write(file, ogg);
}

} // namespace

voice::VoiceSettings customerVoice(const CustomerType& type) {
    const auto found = kCustomerVoices.find(type.who);
    return found == kCustomerVoices.end() ? VoiceSettings{"", 0, 0, 0} : found->second;
}

std::vector<std::string> voicedCustomers() {
    std::vector<std::string> who;
    for (const auto& [name, settings] : kCustomerVoices)
        who.push_back(name);
    return who;
}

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
                 for (int type = 0; type < kCustomerTypeCount; ++type)
                     for (const auto& [kind, texts] : pools)
                         for (int n = 0; n < 2; ++n) {
                             const std::string file = "voices/client_" + std::to_string(type + 1) + "/" + kind +
                                                      std::to_string(n + 1) + ".ogg";
                             const VoiceSettings v = customerVoice(kCustomerTypes[type]);
                             ok = !v.variant.empty() &&
                                  speakInto(out, file, texts[size_t(type + n) % texts.size()], v, kLongestLine) && ok;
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
