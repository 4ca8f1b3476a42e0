#pragma once

// A comics played in the running game: the test writes its script and
// pictures, starts the game (optionally with texts of its own in the string
// table), and pushes the comics on the emptied screen stack as the game
// manager would.

#include "framework/app/QuillAppBase.h"
#include "framework/sound/SoundManager.h"
#include "game/map/comics/Comics.h"
#include "game/shell/GameApp.h"
#include "game/shell/Stage.h"
#include "support/game/GameFixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace comicstest {

constexpr int kNumber = 900;
// Colours of the test pictures.
constexpr uint32_t kSky = 0x3060D0, kGrass = 0x5CC15C, kRed = 0xE25B45, kGold = 0xF4B63A;

class ComicsTest : public ::testing::Test {
protected:
    // The logo screen is let go at once (its listener, the game, does not
    // move the boot on for this code), so the comics plays on an empty stack.
    static constexpr int kQuietCode = 5;

    void SetUp() override {
        game.WriteDataFile("data/comics/test/bg.png", gametest::SolidPng(800, 600, kSky));
        game.WriteDataFile("data/comics/test/box.png", gametest::SolidPng(40, 40, kRed));
        game.WriteDataFile("data/comics/test/coin.png", gametest::SolidPng(20, 20, kGold));
    }

    // Starts the game with these texts as IDS_COMICS_TEXT_<n>.
    void Start(const std::map<int, std::string>& texts = {}) {
        std::string table = game.ReadDataFile("data/properties/default.xml");
        std::string added;
        for (const auto& [id, text] : texts)
            added += "\t<String id=\"IDS_COMICS_TEXT_" + std::to_string(id) + "\">" + text + "</String>\n";
        table.insert(table.rfind("</Properties>"), added);
        game.WriteDataFile("data/properties/default.xml", table);
        ASSERT_TRUE(game.Start());
        game.Stage().Pop(kQuietCode, 0);
        ASSERT_TRUE(game.Stack().empty());
        // From one presented frame to the next the loop runs one update,
        // one per-frame update and one draw.
        game.Frames(1);
    }

    // Writes comics 900 with these scenes and pushes it; it deletes itself
    // once it has left the stack.
    Quill::Comics* Play(const std::string& scenes, int number = kNumber) {
        const std::string tag = "Comics_" + std::to_string(number);
        game.WriteDataFile("data/properties/comics/comics_" + std::to_string(number) + ".xml",
                           "<Comicses><" + tag + ">" + scenes + "</" + tag + "></Comicses>");
        auto* comics = new Quill::Comics(number);
        game.Stage().Push(L"Comics", comics, nullptr, true, 0);
        return comics;
    }

    // One pass of the comics: update, per-frame update and draw.
    void Frame(int count = 1) { game.Frames(count); }

    // Frames until done() holds, at most limit; false when it never did.
    template <class Done> bool FrameUntil(Done done, int limit) {
        for (int frames = 0; !done() && frames < limit; ++frames)
            Frame();
        return done();
    }

    // How often the comics asked the stage to pop it.
    int Pops() const {
        int pops = 0;
        for (const gametest::StageRecord& r : game.Records())
            pops += r.kind == gametest::StageRecord::Pop && r.name == L"Comics" ? 1 : 0;
        return pops;
    }

    Quill::SoundManager& Sounds() { return *game.App()->GetSoundManager(); }

    gametest::GameDriver game;
};

// A scene on the test background lasting end seconds.
inline std::string Scene(int number, const std::string& body, const std::string& background = "") {
    const std::string n = std::to_string(number);
    return "<Scene_" + n + "><Background image=\"comics/test/bg\"" + background + "/>" + body + "</Scene_" + n + ">";
}

} // namespace comicstest
