#pragma once

// Small content for the game tests: pictures made on the spot, and a
// resource manifest whose fonts are the free TrueType font.

#include "framework/util/PathUtil.h"
#include "framework/util/StringUtil.h"
#include "platform/system/Files.h"
#include "support/ChildProcess.h"
#include "support/game/GameDriver.h"

#include <cstdint>
#include <functional>
#include <string>

namespace gametest {

// A PNG of the picture's colours (0xRRGGBB by position), opaque.
inline std::string PicturePng(int width, int height, const std::function<uint32_t(int x, int y)>& colour) {
    Screenshot picture;
    picture.width = width;
    picture.height = height;
    // Rows are the outer loop, so (x, y) lands at y * width + x: in a picture 4 wide, (1, 2) is
    // pixel 9. Swapping the loops would transpose the picture.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.pixels.push_back(colour(x, y));
    return GameDriver::EncodePng(picture);
}

inline std::string SolidPng(int width, int height, uint32_t rgb) {
    return PicturePng(width, height, [rgb](int, int) { return rgb; });
}

// The three start-up groups with every id the game binds.
inline std::string FixtureManifest(const std::string& skipId = "") {
    std::string init;
    // Only fonts are checked against skipId; an image's id passed there leaves the manifest whole,
    // as does the empty default.
    for (const char* id : {"FONT_ARIAL_11", "FONT_ARIAL_12", "FONT_ARIAL_18", "FONT_ARIAL_20",
                           "FONT_ARIAL_GOLD_NUMS_SMALL", "FONT_ARIAL_NUMS", "FONT_ARIAL_SILVER_NUMS_SMALL",
                           "FONT_CREDITS_BLACK", "FONT_CREDITS_WHITE", "FONT_GOLD_NUM"})
        if (id != skipId)
            init += std::string("<Font id=\"") + id + "\" path=\"data/fonts/sans.ttf\" size=\"14\"/>\n";
    for (const char* id : {"IMAGE_GFX_CUSTOM_DRAGGING", "IMAGE_GFX_CUSTOM_POINTER", "IMAGE_GFX_CUSTOM_POINTER_DOWN",
                           "IMAGE_GFX_CUSTOM_TEXT"})
        init += std::string("<Image id=\"") + id + "\" path=\"data/fixture/cursor\"/>\n";
    std::string gui;
    for (const char* id : {"IMAGE_BUTTON_BIG_0", "IMAGE_BUTTON_BIG_1", "IMAGE_BUTTON_BIG_2", "IMAGE_BUTTON_MEDIUM_0",
                           "IMAGE_BUTTON_MEDIUM_1", "IMAGE_BUTTON_SMALL_0", "IMAGE_BUTTON_SMALL_1"})
        gui += std::string("<Image id=\"") + id + "\" path=\"data/fixture/button\"/>\n";
    return "<ResourceManifest>\n<Resources id=\"Init\">\n" + init +
           "</Resources>\n<Resources id=\"MainMenu\">\n<Image id=\"IMAGE_EDIT_BG\" path=\"data/fixture/edit_bg\"/>\n"
           "</Resources>\n<Resources id=\"GUI\">\n" +
           gui + "</Resources>\n</ResourceManifest>\n";
}

inline void InstallFixtureContent(GameDriver& game, const std::string& skipId = "") {
    // The machine's own arial.ttf is copied to the one path that every Font entry names.
    const std::string font = plat::resolveReadPath(Quill::WideToNarrow(Quill::GetWindowsFontsFolder() + L"arial.ttf"));
    game.WriteDataFile("data/fonts/sans.ttf", testsupport::readFile(font));
    // The manifest gives these paths without the .png ending.
    for (const char* picture : {"cursor", "button", "edit_bg"})
        game.WriteDataFile(std::string("data/fixture/") + picture + ".png", SolidPng(4, 4, 0xFFFFFF));
    game.WriteDataFile("data/properties/resources.xml", FixtureManifest(skipId));
    // The logos have no manifest entry; their sizes and colours differ, which tells them apart on
    // screen.
    game.WriteDataFile("data/intro/logo_1.png", SolidPng(200, 100, 0xE25B45));
    game.WriteDataFile("data/intro/logo_2.png", SolidPng(100, 50, 0x5CC15C));
}

} // namespace gametest
