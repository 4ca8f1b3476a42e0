#pragma once

// Small content for the game tests: pictures made on the spot and changes
// to the shipped files.

#include "support/game/GameDriver.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace gametest {

// A PNG of the picture's colours (0xRRGGBB by position), opaque.
inline std::string PicturePng(int width, int height, const std::function<uint32_t(int x, int y)>& colour) {
    Screenshot picture;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.pixels.push_back(colour(x, y));
    return GameDriver::EncodePng(picture);
}

inline std::string SolidPng(int width, int height, uint32_t rgb) {
    return PicturePng(width, height, [rgb](int, int) { return rgb; });
}

// How many times the part occurs in the text, such as a line in the log.
inline int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The shipped manifest without the element of that id.
inline std::string ManifestWithout(const GameDriver& game, const std::string& id) {
    std::string manifest = game.ReadDataFile("data/properties/resources.xml");
    const size_t at = manifest.find("id=\"" + id + "\"");
    if (at == std::string::npos)
        return manifest;
    const size_t begin = manifest.rfind('<', at), end = manifest.find('>', at);
    return manifest.erase(begin, end + 1 - begin);
}

// Removes the shipped pictures of every folder a level loads (the stage,
// customer, staff and floor folders), so that a test counting what a level
// loads counts only the pictures it writes itself.
inline void EmptyLevelFolders(GameDriver& game) {
    namespace fs = std::filesystem;
    const auto isLevelFolder = [](const std::string& name) {
        for (const char* prefix : {"stage_", "client", "staff_", "passer"})
            if (name.rfind(prefix, 0) == 0)
                return true;
        for (const char* folder :
             {"foods", "gfx", "tasks", "ingame", "objects", "ui", "articles", "recycler", "table", "foodcentertable",
              "singlefoodmaker", "stoves", "foodsupgrade", "statistic", "game_tutorial", "tutorial"})
            if (name == folder)
                return true;
        return false;
    };
    std::error_code ec;
    std::vector<std::string> files;
    for (const auto& folder : fs::directory_iterator(fs::path(game.ProgramFolder()) / "data", ec)) {
        const std::string name = folder.path().filename().string();
        if (isLevelFolder(name))
            for (const auto& entry : fs::recursive_directory_iterator(folder.path(), ec))
                if (!fs::is_directory(entry.path(), ec))
                    files.push_back("data/" + name + "/" + fs::relative(entry.path(), folder.path(), ec).string());
    }
    for (const std::string& file : files)
        game.RemoveDataFile(file);
}

// Two logos of one colour each, in place of the shipped ones: a red
// 200 x 100 "logo_1" and a green 100 x 50 "logo_2".
constexpr uint32_t kLogo1Colour = 0xE25B45, kLogo2Colour = 0x5CC15C;
inline void PlainLogos(GameDriver& game) {
    game.WriteDataFile("data/intro/logo_1.png", SolidPng(200, 100, kLogo1Colour));
    game.WriteDataFile("data/intro/logo_2.png", SolidPng(100, 50, kLogo2Colour));
}

// The shipped layout settings without the start-up logos: the game reaches
// its main menu some five seconds of play sooner.
inline void SkipLogos(GameDriver& game) {
    std::string settings = game.ReadDataFile("data/properties/settings.xml");
    for (size_t at; (at = settings.find("<Logo_")) != std::string::npos;)
        settings.erase(at, settings.find('>', at) + 1 - at);
    game.WriteDataFile("data/properties/settings.xml", settings);
}

// Starts the game without its logos and runs it to the main menu.
inline ::testing::AssertionResult StartToMainMenu(GameDriver& game) {
    SkipLogos(game);
    if (!game.Start())
        return ::testing::AssertionFailure() << "the game did not start";
    if (!game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 2000))
        return ::testing::AssertionFailure() << "no main menu";
    return ::testing::AssertionSuccess();
}

} // namespace gametest
