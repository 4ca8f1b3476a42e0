#include "music/Render.h"
#include "music/Score.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The first bar of a two-bar tune in the given styles: the notes of one
// channel as (beat, key) pairs.
std::vector<std::pair<double, int>> firstBar(const std::string& bass, const std::string& drums, int channel) {
    const std::string text = "tempo 120\nmeter 4\nkey C major\nlead 0 100 64 0\nbass 32 100 64 0\ndrums 90\n"
                             "style " +
                             bass + " offbeat " + drums + "\nsection A\nbar I | 1:4\nbar V | 5:4\nform A\n";
    music::Score score;
    std::string error;
    EXPECT_TRUE(music::parseScore(text, score, error)) << error;
    std::vector<std::pair<double, int>> notes;
    for (const sound::Note& n : music::arrange(score))
        if (n.channel == channel && n.start < 2.0) // 4 beats at 120 bpm
            notes.emplace_back(n.start * 2, n.key);
    return notes;
}

} // namespace

// Every tune has its own groove: no two bass styles, and no two drum
// styles, play the same bar.
TEST(MusicArrangement, EachStylePlaysItsOwnBar) {
    const struct {
        int channel;
        std::vector<std::string> styles;
    } parts[] = {
        {2, {"bounce", "walk", "soft", "skip", "tumbao", "gallop", "march", "octave", "reggae", "funk"}},
        {9, {"pop", "brush", "light", "swing", "calypso", "train", "march", "disco", "bossa", "funk"}},
    };
    for (const auto& part : parts) {
        std::set<std::vector<std::pair<double, int>>> bars;
        for (const std::string& style : part.styles) {
            const auto bar = part.channel == 2 ? firstBar(style, "pop", 2) : firstBar("bounce", style, 9);
            EXPECT_FALSE(bar.empty()) << style;
            EXPECT_TRUE(bars.insert(bar).second) << style << " plays the same bar as another style";
        }
    }
}
