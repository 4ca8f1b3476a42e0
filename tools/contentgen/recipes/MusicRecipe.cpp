// The music: every score of content/music/ rendered through the General
// MIDI sound font into a seamless loop and encoded as data/music/<name>.mp3.
#include "music/Render.h"
#include "music/Score.h"
#include "pipeline/Files.h"
#include "recipes/Recipes.h"

#include <cstdio>
#include <string>

namespace contentgen {

// Builds the task list by scanning the score folder when the list is asked for, so a new score
// needs no change here. Each task captures only its track's name, by value, and does its reading,
// parsing, rendering and encoding when it runs, through the Output passed to it then.
Recipe musicRecipe() {
    Recipe r;
    r.name = "music";
    r.source = __FILE__;
    r.modules = {"music", "sound"};
    r.inputs = {"music"};
    r.tasks = [](const Output& out) {
        std::vector<Task> tasks;
        for (const std::string& file : listFiles(out.contentPath("music"))) {
            // At least one character must precede the extension: "a.txt" (5) passes, ".txt" (4) is
            // skipped. Testing the size first also keeps size() - 4 from wrapping below zero.
            if (file.size() < 5 || file.compare(file.size() - 4, 4, ".txt") != 0)
                continue;
            const std::string name = file.substr(0, file.size() - 4);
            // Rendering and encoding take seconds per track: these go first.
            tasks.push_back({name, 50, [name](Output& out) {
                                 std::string text, error;
                                 music::Score score;
                                 // Parsing runs only after a successful read; if the read fails,
                                 // error is still empty and the message ends at the colon.
                                 if (!readFile(out.contentPath("music/" + name + ".txt"), text) ||
                                     !music::parseScore(text, score, error)) {
                                     std::fprintf(stderr, "contentgen: music/%s.txt: %s\n", name.c_str(),
                                                  error.c_str());
                                     return false;
                                 }
                                 const std::vector<float> audio = music::renderLoop(score);
                                 const std::vector<uint8_t> mp3 = music::encodeMp3(audio);
                                 // An empty render or encoding fails the task before anything is
                                 // written.
                                 return !audio.empty() && !mp3.empty() && out.write("music/" + name + ".mp3", mp3);
                             }});
        }
        return tasks;
    };
    return r;
}

} // namespace contentgen
