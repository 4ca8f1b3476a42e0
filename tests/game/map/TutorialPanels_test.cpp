// Every text a tutorial window shows, wrapped as its window wraps it in the
// game's own font and width: the lines are of even length, so that no last
// line holds a lone word under longer ones, and the window sized to them
// holds its text with no more than its margins around it.
#include "framework/graphics/QuillFont.h"
#include "framework/util/StringUtil.h"
#include "game/map/tutorials/GameTutorialLayout.h"
#include "game/map/tutorials/TutorialPanel.h"
#include "game/menus/MenuCommon.h"
#include "game/settings/TXML_params.h"
#include "game/shell/BoundResources.h"
#include "support/game/GameFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using gametest::GameDriver;

namespace {

// A family of tutorial texts: its string-table keys and the width its
// window wraps them to.
struct TextFamily {
    const wchar_t* format;
    int first, last;
    int width;
};

int WordCount(const std::wstring& text) {
    std::vector<std::wstring> words;
    Quill::SplitString(text, words, L" ");
    return int(std::count_if(words.begin(), words.end(), [](const std::wstring& w) { return !w.empty(); }));
}

} // namespace

TEST(TutorialPanels, EveryTutorialTextWrapsEvenlyAndFillsItsPanel) {
    GameDriver game;
    ASSERT_TRUE(gametest::StartToMainMenu(game));
    game.Ticks(1);
    Quill::QuillFont* font = Quill::FONT_ARIAL_11;
    ASSERT_NE(font, nullptr);
    const Quill::TXML_params& settings = *game.Registry().settings;
    const int inGame = Quill::ReadGameTutorialLayout("data/properties/game_tutorial.xml", false, 0, L"").textRect.width;
    ASSERT_GT(inGame, 0);
    const TextFamily families[] = {
        {L"IDS_GAME_TUTOR_STEP_%d", 0, 30, inGame},
        {L"IDS_GAME_TUTOR2_STEP_%d", 0, 30, inGame},
        {L"IDS_GAME_TUTOR3_STEP_%d", 0, 30, inGame},
        {L"IDS_GAME_TUTOR4_STEP_%d", 0, 30, inGame},
        {L"IDS_GAME_TUTOR5_STEP_%d", 0, 30, inGame},
        {L"IDS_RELAX_TUTOR_STEP_%d", 0, 30, inGame},
        {L"IDS_GAME_BONUS_WINDOW_%d", 0, 60, inGame},
        {L"IDS_MAP_TUTOR_STEP_%d", 1, 10, settings.mMapTutorialTextRect.width},
        {L"IDS_STATISTIC_TUTOR_STEP_%d", 1, 10, settings.mStatisticTutorialTextRect.width},
        {L"IDS_BOX_TUTOR_STEP_%d", 1, 30, settings.mBoxTutorialTextRect.width},
    };
    int texts = 0;
    std::string report;
    for (const TextFamily& family : families) {
        ASSERT_GT(family.width, 0) << Quill::WideToNarrow(family.format);
        for (int n = family.first; n <= family.last; ++n) {
            const std::wstring key = Quill::FormatWideString(family.format, n);
            const std::wstring text = Quill::menus::Text(key.c_str());
            if (text.empty())
                continue;
            ++texts;
            const std::string name = Quill::WideToNarrow(key);
            const std::vector<std::wstring> lines = Quill::WrapEvenly(text, *font, family.width);
            int widest = 0;
            for (const std::wstring& line : lines) {
                widest = std::max(widest, font->StringWidth(line));
                if (font->StringWidth(line) > family.width && WordCount(line) > 1)
                    report += "\n" + name + ": \"" + Quill::WideToNarrow(line) + "\" is wider than its window's text";
            }
            if (lines.size() >= 2 && WordCount(text) >= 4) {
                const std::wstring& last = lines.back();
                if (WordCount(last) < 2)
                    report += "\n" + name + ": its last line \"" + Quill::WideToNarrow(last) + "\" is one word";
                if (2 * font->StringWidth(last) < widest)
                    report += "\n" + name + ": its last line \"" + Quill::WideToNarrow(last) +
                              "\" is under half as long as its widest";
            }
            // The panel around it: as wide as its widest line or its row
            // (here Ok), with the margins and no more.
            Quill::TutorialPanelContent content;
            content.text = text;
            content.font = font;
            content.maxTextWidth = family.width;
            content.okWidth = 73;
            content.okHeight = 39;
            const Quill::TutorialPanelLayout panel = Quill::LayOutTutorialPanel(content);
            if (panel.text.width != widest || panel.text.x < 20 || panel.width - panel.text.x - panel.text.width < 20)
                report += "\n" + name + ": its text, " + std::to_string(widest) + " wide, stands at " +
                          std::to_string(panel.text.x) + " in a panel " + std::to_string(panel.width) + " wide";
            if (panel.ok.y < panel.text.y + panel.text.height || panel.height > panel.ok.y + panel.ok.height + 24)
                report += "\n" + name + ": its panel is " + std::to_string(panel.height) + " tall for its text and Ok";
        }
    }
    EXPECT_GE(texts, 80) << "the tutorials' texts were not found";
    EXPECT_TRUE(report.empty()) << report;
}
