/*
 * Checks the data files under data/, using relative paths so the process has to run from the
 * program folder. Each check reads its files afresh, appends a line of text per fault to a shared
 * Problems list and normally carries on, so one run reports many faults. checkAll runs the checks
 * in a fixed order and hands back the list. Two readers feed most of them: table(), which loads
 * the player's texts, and elementsOf(), which flattens an XML file into a list of start elements.
 * Sounds, pictures and fonts go through the engine's own loaders, so a file has to load as well as
 * exist.
 */
#include "content/support/ContentChecks.h"

#include "engine/image/KImage.h"
#include "engine/sound/KSound.h"
#include "engine/text/KTextFace.h"
#include "framework/graphics/QuillFont.h"
#include "framework/properties/QuillProperties.h"
#include "framework/properties/QuillPropertiesParser.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourceManagerException.h"
#include "framework/util/StringUtil.h"
#include "framework/xml/XMLParser.h"
#include "game/shell/LoadingLayout.h"
#include "music/Score.h"
#include "platform/dsound/SoundDevice.h"
#include "platform/mci/Mci.h"
#include "support/ChildProcess.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;
using Quill::NarrowToWide;
using Quill::WideToNarrow;

namespace contentcheck {
namespace {

// Resource ids that checkManifest asks the manager for as fonts, after it has loaded the Init,
// MainMenu and GUI groups. An id added here must be declared in resources.xml within one of those
// groups, or the check reports it.
const char* const kInitFonts[] = {
    "FONT_ARIAL_11",
    "FONT_ARIAL_12",
    "FONT_ARIAL_18",
    "FONT_ARIAL_20",
    "FONT_ARIAL_GOLD_NUMS_SMALL",
    "FONT_ARIAL_NUMS",
    "FONT_ARIAL_SILVER_NUMS_SMALL",
    "FONT_CREDITS_BLACK",
    "FONT_CREDITS_WHITE",
    "FONT_GOLD_NUM",
};
const char* const kInitImages[] = {"IMAGE_GFX_CUSTOM_DRAGGING", "IMAGE_GFX_CUSTOM_POINTER",
                                   "IMAGE_GFX_CUSTOM_POINTER_DOWN", "IMAGE_GFX_CUSTOM_TEXT"};
// Looked up by checkManifest in the same way as kInitImages; the two lists differ in nothing but
// their names here, since all three groups are loaded before the first lookup.
const char* const kGuiImages[] = {"IMAGE_BUTTON_BIG_0",    "IMAGE_BUTTON_BIG_1",    "IMAGE_BUTTON_BIG_2",
                                  "IMAGE_BUTTON_MEDIUM_0", "IMAGE_BUTTON_MEDIUM_1", "IMAGE_BUTTON_SMALL_0",
                                  "IMAGE_BUTTON_SMALL_1"};

// The keys the code reads by a fixed name.
const char* const kFixedKeys[] = {
    "IDS_STR_LIST",
    "IDS_GAME_TITLE",
    "IDS_URL",
    "IDS_OK",
    "IDS_CANCEL",
    "IDS_YES",
    "IDS_NO",
    "IDS_TOTAL",
    "IDS_ACCOUNT_BTTN_CREATE",
    "IDS_ACCOUNT_BTTN_DELETE",
    "IDS_ACCOUNT_BTTN_SELECT",
    "IDS_ACCOUNT_NEWUSER_NAME_ERROR_TEXT_1",
    "IDS_ACCOUNT_NEWUSER_NAME_ERROR_TEXT_2",
    "IDS_ACCOUNT_NEWUSER_NAME_ERROR_TITLE",
    "IDS_ACCOUNT_TEXT_ADD",
    "IDS_ACCOUNT_TEXT_DELETE",
    "IDS_ACCOUNT_TEXT_FULL",
    "IDS_ACCOUNT_TITLE_ADD",
    "IDS_ACCOUNT_TITLE_DELETE",
    "IDS_ACCOUNT_TITLE_PROFILES",
    "IDS_ACHIEVEMENT_TEXT_ONE",
    "IDS_ACHIEVEMENT_TEXT_THREE",
    "IDS_ACHIEVEMENT_TEXT_TWO",
    "IDS_ACHIEVEMENT_TITLE_BAD",
    "IDS_ACHIEVEMENT_TITLE_GOOD",
    "IDS_BUY_WINDOW_OK_BTTN",
    "IDS_CORRUPTED_PROFILE_BODY",
    "IDS_CORRUPTED_PROFILE_TITLE",
    "IDS_GAME_TASK_TABLO_BTTN_OK",
    "IDS_GAME_TUTOR_BUTTON_OK",
    "IDS_GAME_TUTOR_SKIP_TEXT",
    "IDS_HELP_BTTN_BACK",
    "IDS_HELP_BTTN_NEXT",
    "IDS_HELP_BTTN_PREV",
    "IDS_INTERIER_UPG_WINDOW_BTTN_TEXT",
    "IDS_MAIN_MENU_BTTN_EXIT",
    "IDS_MAIN_MENU_INFO_RELAX_TEXT",
    "IDS_MAIN_MENU_INFO_RELAX_TITLE",
    "IDS_MAIN_MENU_INFO_SURVIVAL_TEXT",
    "IDS_MAIN_MENU_INFO_SURVIVAL_TITLE",
    "IDS_MAIN_MENU_RELAX_UNAVAILABLE",
    "IDS_MAIN_MENU_SURE_TEXT",
    "IDS_MAIN_MENU_SURE_TITLE",
    "IDS_MAIN_MENU_SURV_UNAVAILABLE",
    "IDS_MAP_BTTN_MainMenu",
    "IDS_MAP_BTTN_StartPlay",
    "IDS_MAP_Info_window_Point_BestTime",
    "IDS_MAP_Info_window_Point_BestTime_Name",
    "IDS_MAP_Info_window_Point_Level",
    "IDS_MAP_Info_window_Point_SmilesNum",
    "IDS_MAP_Info_window_Point_Text_Relax",
    "IDS_MAP_Info_window_Point_Text_Survival",
    "IDS_MAP_Info_window_Point_Time",
    "IDS_MAP_Info_window_Scores",
    "IDS_MAP_Info_window_Title_Level",
    "IDS_MAP_Info_window_Title_Stage",
    "IDS_MAP_TUTOR_BUTTON_OK",
    "IDS_OPTIONS_AM",
    "IDS_OPTIONS_CC",
    "IDS_OPTIONS_CREDITS",
    "IDS_OPTIONS_FS",
    "IDS_OPTIONS_MUSIC",
    "IDS_OPTIONS_SOUND",
    "IDS_OPTIONS_TOP",
    "IDS_OPTIONS_VOICE",
    "IDS_OPTIONS_WS",
    "IDS_PAUSE_MENU_RELAX_TEXT",
    "IDS_PAUSE_MENU_SURE_TEXT",
    "IDS_PAUSE_MENU_SURE_TITLE",
    "IDS_RELAX_RESTART_SURE_TEXT",
    "IDS_RELAX_RESTART_SURE_TITLE",
    "IDS_TOP_PAUSE_MENU",
    "IDS_TOP_PAUSE_MENU_Resume",
    "IDS_STATISTIC_BTTN_NEXT",
    "IDS_STATISTIC_BTTN_QUIT_TO_MAP",
    "IDS_STATISTIC_BTTN_REPLAY",
    "IDS_STATISTIC_COMPLETE_TOTAL_SCORE",
    "IDS_STATISTIC_NEXT_LEVEL",
    "IDS_STATISTIC_RELAX_TASK_COMPLETE",
    "IDS_STATISTIC_REPLAY_LEVEL",
    "IDS_STATISTIC_SURV_TASK_COMPLETE",
    "IDS_STATISTIC_SURV_TIME_IS_UP",
    "IDS_STATISTIC_TITLE_BESTTIME",
    "IDS_STATISTIC_TITLE_LEVEL",
    "IDS_STATISTIC_TITLE_SCORES",
    "IDS_STATISTIC_TITLE_TASKS",
    "IDS_TASK_BUY_DEVICE",
    "IDS_TASK_CLIENTS_NUM",
    "IDS_TASK_MONEY",
    "IDS_TASK_PERSONNEL_NUM",
    "IDS_TASK_RAW_NUM",
    "IDS_TASK_SELL_FOODS",
    "IDS_TASK_SMILES_NUM",
    "IDS_TOP_PAUSE_MENU",
    "IDS_TOP_PAUSE_MENU_Resume",
    "IDS_Ui_Menu_Bttn",
    "IDS_Ui_Task",
    "IDS_Ui_Time_Relax_Text",
    "IDS_UPG_BW_FOOD_UPG_EFFECTS",
    "IDS_UPG_BW_INTERIER_EFFECTS",
    "IDS_UPG_BW_SIMPLE_FOOD_EFFECTS",
    "IDS_UPG_BW_STAFF_EFFECTS",
    "IDS_UPG_BW_STOVE_EFFECTS",
};

// Fills a pattern with one or two numbers. A pattern with a single conversion ignores b, which is
// why b has a default. The result is cut at 127 characters, so patterns must stay short, and they
// may hold integer conversions only, since both arguments are passed as int.
std::string format(const char* pattern, int a, int b = 0) {
    char text[128];
    std::snprintf(text, sizeof(text), pattern, a, b);
    return text;
}

// The numbered families the code formats from a fixed range.
std::vector<std::string> familyKeys() {
    // The ranges below must follow the code that builds these keys: a number added there without
    // widening the loop here leaves the new text unchecked, and a loop that runs too far makes
    // checkStrings ask for a text nobody needs.
    std::vector<std::string> keys;
    for (int i = 1; i <= 21; ++i) {
        // Each turn adds two keys, so the bonuses run from 1 to 21 and again from 101 to 121.
        keys.push_back(format("IDS_BONUS_%d", i));
        keys.push_back(format("IDS_BONUS_%d", 100 + i));
    }
    for (int i = 1; i <= 4; ++i)
        keys.push_back(format("IDS_INTERIER_UPG_WINDOW_TEXT_%d", i));
    for (int i = 0; i <= 55; ++i)
        keys.push_back(format("IDS_GAME_BONUS_WINDOW_%d", i));
    for (int i = 1; i <= 9; ++i) {
        // Three kinds for each pair of numbers: i = 3 and n = 2 give IDS_UPGRADE_FOOD_3_UPGRADE_2,
        // IDS_UPGRADE_STOVE_3_UPGRADE_2 and IDS_UPGRADE_SIMPLE_FOOD_3_UPGRADE_2. Over both loops
        // that makes 9 x 5 x 3 = 135 keys, with one interior key more for each i.
        for (int n = 0; n <= 4; ++n)
            for (const char* kind : {"FOOD", "STOVE", "SIMPLE_FOOD"})
                keys.push_back("IDS_UPGRADE_" + std::string(kind) + format("_%d_UPGRADE_%d", i, n));
        keys.push_back(format("IDS_INTERIER_%d_UPGRADE", i));
    }
    for (int n = 0; n <= 4; ++n) {
        for (const char* kind : {"FOOD_UPG", "STOVE", "SIMPLE_FOOD", "INTERIER", "STAFF"})
            keys.push_back("IDS_UPG_BW_" + std::string(kind) + format("_%d", n));
        keys.push_back(format("IDS_STAFF_%d_UPGRADE", n));
    }
    // One name per café row of the world map's lists.
    for (int i = 1; i <= 19; ++i)
        keys.push_back(format("IDS_MAP_STORY_NAME_%d", i));
    for (int i = 1; i <= 5; ++i) {
        keys.push_back(format("IDS_MAP_SURVIVAL_NAME_%d", i));
        keys.push_back(format("IDS_MAP_RELAX_NAME_%d", i));
    }
    // The statistics tutorial's three steps and the intro's six information
    // zones, second to seventh (the task zones show the tasks' own texts).
    for (int i = 1; i <= 3; ++i)
        keys.push_back(format("IDS_STATISTIC_TUTOR_STEP_%d", i));
    for (int i = 2; i <= 7; ++i)
        keys.push_back(format("IDS_STAT_INTRO_ZONE_INFO_%d", i));
    return keys;
}

// Lists the regular files below a folder, at any depth, with forward slashes in their paths. A
// folder that is missing gives an empty list rather than an exception, so a caller that needs the
// folder to hold something must check that itself.
std::vector<std::string> filesUnder(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    // The iterator is built and advanced with an error code, and the walk stops at the first error
    // with the files found so far.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file())
            files.push_back(it->path().generic_string());
    // Directory order differs between file systems; sorting keeps the order of the reported
    // problems the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// The length is compared first because s.size() - tail.size() is unsigned and would wrap to a huge
// position for a string shorter than the tail. The comparison minds case, so ".PNG" does not count
// as ".png".
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Keys the shipped layout files name by number: comics texts and credits lines.
std::vector<std::string> layoutKeys() {
    // Keys are gathered as they are met, without removing repeats. Files that do not open are
    // passed over here because checkXmlFiles reports them.
    std::vector<std::string> keys;
    for (const std::string& file : filesUnder("data/properties")) {
        if (!endsWith(file, ".xml"))
            continue;
        Quill::XMLParser parser;
        if (!parser.OpenFile(file))
            continue;
        Quill::XMLElement e;
        while (parser.NextElement(&e)) {
            if (e.type != Quill::XMLElement::TYPE_START)
                continue;
            // A comics text counts when the element's name contains "Text_" and it has a textid.
            // The id is read as a decimal number and cut to a whole one, so both "12" and "12.0"
            // lead to IDS_COMICS_TEXT_12, and a value that is no number leads to
            // IDS_COMICS_TEXT_0.
            const auto textId = e.attributes.find(L"textid");
            if (e.value.find(L"Text_") != std::wstring::npos && textId != e.attributes.end())
                keys.push_back(format("IDS_COMICS_TEXT_%d", int(std::wcstod(textId->second.c_str(), nullptr))));
            // Credits use the differently spelled text_id, on an element of any name.
            const auto creditId = e.attributes.find(L"text_id");
            if (creditId != e.attributes.end())
                keys.push_back(format("IDS_GAME_CREDITS_%d", int(std::wcstol(creditId->second.c_str(), nullptr, 10))));
            // Any attribute that names a key outright.
            for (const auto& [name, value] : e.attributes)
                if (value.rfind(L"IDS_", 0) == 0)
                    keys.push_back(WideToNarrow(value));
        }
    }
    return keys;
}

// The texts of default.xml in two views: texts answers lookups by key, while keys lists the ids in
// file order. The list is needed to walk over the whole table and to tell a key that is absent
// from one the lookup merely answers with its default. ok is the properties parser's own result
// and says nothing about keys.
struct StringTable {
    Quill::QuillProperties texts;
    std::vector<std::wstring> keys;
    bool ok = false;
};

// Read again by each check: the checks also run on broken copies of data/.
StringTable table() {
    StringTable s;
    Quill::QuillPropertiesParser parser(&s.texts);
    s.ok = parser.ParsePropertiesFile(L"data/properties/default.xml");
    s.keys = stringKeys();
    return s;
}

} // namespace

// Reads the ids straight from the XML, without the properties parser, so it sees what the file
// declares. Repeated ids stay in the list, a String element without an id is skipped, and a file
// that does not open gives an empty list.
std::vector<std::wstring> stringKeys() {
    std::vector<std::wstring> keys;
    Quill::XMLParser parser;
    if (!parser.OpenFile(std::string("data/properties/default.xml")))
        return keys;
    Quill::XMLElement e;
    while (parser.NextElement(&e))
        if (e.type == Quill::XMLElement::TYPE_START && e.value == L"String") {
            const auto id = e.attributes.find(L"id");
            if (id != e.attributes.end())
                keys.push_back(id->second);
        }
    return keys;
}

// Loads real resources into the caller's manager, which still holds them afterwards. The manifest
// has to be parsed before a group can be loaded, and the groups before the lookups below.
void checkManifest(Problems& problems, Quill::ResourceManager& manager) {
    // Without a parsed manifest each group and id below would fail as well, so the one real cause
    // is reported and the rest skipped.
    if (!manager.ParseResourcesFile(L"data/properties/resources.xml")) {
        problems.push_back("data/properties/resources.xml: " + WideToNarrow(manager.GetErrorText()));
        return;
    }
    // A group that fails does not stop the others. Its missing pictures and fonts may then be
    // reported a second time, by id, further down.
    for (const wchar_t* group : {L"Init", L"MainMenu", L"GUI"})
        if (!manager.LoadResources(group))
            problems.push_back("group " + WideToNarrow(group) + ": " + WideToNarrow(manager.GetErrorText()));
    // The lookup throws for an id it cannot serve. Catching that here, once per id, turns it into
    // a problem line and lets the remaining ids be checked.
    auto image = [&](const char* id) {
        try {
            Quill::ImageRef ref = manager.GetImageThrow(NarrowToWide(id));
            if (!ref || ref->GetWidth() <= 0)
                problems.push_back(std::string(id) + ": no picture");
        } catch (const Quill::ResourceManagerException& e) {
            problems.push_back(std::string(id) + ": " + e.what());
        }
    };
    for (const char* id : kInitImages)
        image(id);
    image("IMAGE_EDIT_BG");
    for (const char* id : kGuiImages)
        image(id);
    for (const char* id : kInitFonts) {
        try {
            Quill::FontRef font = manager.GetFontThrow(NarrowToWide(id));
            // One string with letters, a space and digits serves for fonts of either sort: a total
            // width above zero is enough, so a font is not required to draw each of these
            // characters.
            if (!font || font->StringWidth(L"Yes No 0123") <= 0)
                problems.push_back(std::string(id) + ": the font measures nothing");
        } catch (const Quill::ResourceManagerException& e) {
            problems.push_back(std::string(id) + ": " + e.what());
        }
    }
}

// The word stands in the text on its own (not inside a longer word).
bool HasWord(const std::wstring& text, const std::wstring& word) {
    // The search resumes one character after each hit, because an early hit inside a longer word
    // must not hide a later one. In "Look, ok" the first "ok" is at 2, behind the letter "o", and
    // is rejected; the second is at 6, between a space and the end, and counts. Digits and
    // punctuation are not letters, so they end a word too.
    for (size_t at = text.find(word); at != std::wstring::npos; at = text.find(word, at + 1)) {
        const bool before = at == 0 || !std::iswalpha(text[at - 1]);
        const bool after = at + word.size() >= text.size() || !std::iswalpha(text[at + word.size()]);
        if (before && after)
            return true;
    }
    return false;
}

// Works in two directions: first from the keys the game needs to the table, then over each text
// the table holds, whether or not a needed key leads to it.
void checkStrings(Problems& problems) {
    const StringTable t = table();
    if (!t.ok) {
        problems.push_back("data/properties/default.xml does not read");
        return;
    }
    // A set of the declared ids, because the loop below looks up some hundreds of keys.
    const std::set<std::wstring> known(t.keys.begin(), t.keys.end());
    std::vector<std::string> wanted(std::begin(kFixedKeys), std::end(kFixedKeys));
    for (const std::string& key : familyKeys())
        wanted.push_back(key);
    for (const std::string& key : layoutKeys())
        wanted.push_back(key);
    // A key passes when the file declares it and its text is not empty, so an empty String element
    // is reported just like an absent one.
    for (const std::string& key : wanted) {
        const std::wstring id = NarrowToWide(key);
        if (!known.count(id) || t.texts.GetString(id, L"").empty())
            problems.push_back("default.xml: no text for " + key);
    }
    // IDS_STR_LIST names the characters beyond plain ASCII that the texts may use. It is one of
    // the table's own texts, and its special characters pass the test below because they are found
    // in itself.
    const std::wstring extra = t.texts.GetString(L"IDS_STR_LIST", L"");
    for (const std::wstring& key : t.keys) {
        const std::wstring text = t.texts.GetString(key, L"");
        if (text.find(L'%') != std::wstring::npos)
            problems.push_back("default.xml: " + WideToNarrow(key) + " holds a %");
        // Space to "~" and the line break are free for use. Anything else must stand in
        // IDS_STR_LIST: "é" is 0xE9, above 0x7E, so a text with "café" passes once the list holds
        // "é". A tab, 0x09, falls under the same rule. Each offending character adds its own line,
        // so one text can be reported several times.
        for (wchar_t c : text)
            if ((c > 0x7E || (c < 0x20 && c != L'\n')) && extra.find(c) == std::wstring::npos)
                problems.push_back("default.xml: " + WideToNarrow(key) + " holds a character outside IDS_STR_LIST");
        // One spelling of a word wherever the player reads it: "OK" and
        // "café" (the button labels the game writes itself read "OK" too).
        for (const wchar_t* other : {L"Ok", L"ok", L"Cafe", L"cafe"})
            if (HasWord(text, other))
                problems.push_back("default.xml: " + WideToNarrow(key) + " spells \"" + WideToNarrow(other) +
                                   "\" (the game writes \"OK\" and \"café\")");
    }
}

// Collects the characters the texts use and asks each font under data/fonts for a glyph for each
// of them. A text with a new character can therefore make a font fail although the font file has
// not changed.
void checkFonts(Problems& problems) {
    const StringTable t = table();
    std::set<wchar_t> chars;
    for (const std::wstring& key : t.keys)
        for (wchar_t c : t.texts.GetString(key, L""))
            if (c != L'\n')
                chars.insert(c);
    // Printable ASCII is added whatever the texts hold, so the fonts are still tested when
    // default.xml cannot be read; that fault itself is left to checkStrings.
    for (wchar_t c = 0x20; c < 0x7F; ++c)
        chars.insert(c);
    for (const std::string& file : filesUnder("data/fonts")) {
        if (!endsWith(file, ".xml"))
            continue;
        Quill::QuillFont font(NarrowToWide(file));
        KTextFace* face = font.PrepareText();
        if (!face) {
            problems.push_back(file + ": the font does not load");
            continue;
        }
        // The set is in ascending order, so the character named is the lowest one missing. One
        // line per font is enough, since a font without a whole alphabet would otherwise flood the
        // list. The code is printed as hexadecimal, "é" as U+00E9.
        for (wchar_t c : chars)
            if (!face->hasChar(uint32_t(c))) {
                problems.push_back(file + ": no glyph for U+" + format("%04X", int(c)));
                break;
            }
    }
}

// Covers the .flare files too, which are read as XML. Other checks skip a file they cannot open or
// see just its first part, so this is where broken syntax gets its own message.
void checkXmlFiles(Problems& problems) {
    for (const std::string& file : filesUnder("data")) {
        if (!endsWith(file, ".xml") && !endsWith(file, ".flare"))
            continue;
        Quill::XMLParser parser;
        if (!parser.OpenFile(file) || parser.HasFailed()) {
            problems.push_back(file + ": does not open as XML");
            continue;
        }
        Quill::XMLElement e;
        int elements = 0;
        while (parser.NextElement(&e))
            ++elements;
        // NextElement returns false both at the end of the file and on an error, so HasFailed has
        // to be asked after the loop to tell the two apart. A file that parses but yields no
        // element at all is reported as well.
        if (parser.HasFailed() || elements == 0)
            problems.push_back(file + ": " + WideToNarrow(parser.GetErrorText()));
    }
}

// Looks for named pictures first and then, in the last loop, decodes each .png and .jpg under
// data/. The lists above that loop need to test for existence only, because a file that exists and
// is damaged is caught there.
void checkPictures(Problems& problems) {
    for (const char* file :
         {"data/intro/logo_1.png", "data/intro/logo_2.png", "data/images/frame/left.png", "data/images/frame/right.png",
          "data/main.ico", "data/loading/scale.png", "data/loading/scale_forward.png", "data/loading/logo.png"})
        if (!fs::is_regular_file(file))
            problems.push_back(std::string(file) + ": missing");
    for (int i = 1; i <= 8; ++i) {
        const std::string file = format("data/loading/bg%d.png", i);
        KImage image;
        // A missing file becomes an empty string, so it ends in the same message as a picture of
        // the wrong size and readFile is not asked for a file that is not there.
        const std::string bytes = fs::is_regular_file(file) ? testsupport::readFile(file) : std::string();
        if (!image.decodeImage(KImage::detectFormat(file.c_str()), reinterpret_cast<const unsigned char*>(bytes.data()),
                               long(bytes.size())) ||
            image.getWidth() != 800 || image.getHeight() != 600)
            problems.push_back(file + ": not an 800x600 picture");
    }
    // The options, pause menu, help and clean-up verdict pictures.
    for (const char* file : {"data/images/bg.png",
                             "data/images/scroll.png",
                             "data/images/slider.png",
                             "data/images/ticks.png",
                             "data/images/ticks_no.png",
                             "data/images/ticks_yes.png",
                             "data/pausemenu/bg.png",
                             "data/pausemenu/b_options_pause_0.png",
                             "data/pausemenu/b_options_pause_1.png",
                             "data/pausemenu/b_help_pause_0.png",
                             "data/pausemenu/b_help_pause_1.png",
                             "data/pausemenu/b_restart_pause_0.png",
                             "data/pausemenu/b_restart_pause_1.png",
                             "data/help/help_11.png",
                             "data/help/cover_top.png",
                             "data/help/cover_bottom.png",
                             "data/help/velmora.png",
                             "data/ui/b_help.png",
                             "data/ui/b_help_a.png",
                             "data/ui/smile.png",
                             "data/ui/smile_down.png",
                             "data/game_bonuses/box/smile1.png",
                             "data/game_bonuses/box/smile2.png"})
        if (!fs::is_regular_file(file))
            problems.push_back(std::string(file) + ": missing");
    // Every help page the layout counts.
    const std::string menuLayout = testsupport::readFile("data/properties/mainmenu.xml");
    // A plain text search, not an XML one: it needs the tag written exactly like this, with one
    // space and num as the first attribute, and takes the first such tag in the file.
    const size_t frames = menuLayout.find("<Frames num=\"");
    // The searched text is 13 characters long, so adding 13 lands on the first digit, and atoi
    // stops at the closing quote. For <Frames num="11"> that gives 11, and the loop below wants
    // help_1.png to help_11.png. Without the tag the count is 0, which is reported, and the loop
    // does not run.
    const int pages = frames == std::string::npos ? 0 : std::atoi(menuLayout.c_str() + frames + 13);
    if (pages < 1)
        problems.push_back("data/properties/mainmenu.xml: no help pages (Frames num)");
    for (int page = 1; page <= pages; ++page)
        if (!fs::is_regular_file(format("data/help/help_%d.png", page)))
            problems.push_back(format("data/help/help_%d.png", page) + ": missing");
    // The world map's pictures.
    for (const char* name :
         {"map_bg_1",      "map_bg_2", "ui",           "ui_2",          "list",       "info_window",  "info_lvl",
          "direction",     "star_map", "select",       "point_incompl", "point_curr", "point_curr_a", "point_compl",
          "point_compl_a", "cup_s",    "cup_s_a",      "cup_g",         "cup_g_a",    "pointer1",     "pointer1_act",
          "pointer1_2",    "pointer2", "pointer2_act", "pointer2_2"})
        if (!fs::is_regular_file(std::string("data/map/gui/map/") + name + ".png"))
            problems.push_back(std::string("data/map/gui/map/") + name + ".png: missing");
    // The statistics screen's pictures.
    for (const char* name : {"statistic/smile",
                             "statistic/gal",
                             "statistic/star_mini",
                             "statistic/stars",
                             "statistic/gold_cup",
                             "statistic/silver_cup",
                             "statistic/clock",
                             "statistic/star_coin",
                             "statistic/tavy_gold",
                             "statistic/tavy_gold_pen",
                             "statistic/tavy_gold_notebook",
                             "statistic/tavy_silver",
                             "statistic/tavy_silver_eyes",
                             "statistic/tavy_bronze",
                             "statistic/tavy_bronze_eyes",
                             "statistic/tavy_task",
                             "statistic/tavy_task_eyes",
                             "statistic/tasks",
                             "statistic/statistics",
                             "map/stat_infowindow",
                             "map/start_level",
                             "map/level_lose"})
        if (!fs::is_regular_file(std::string("data/") + name + ".png"))
            problems.push_back(std::string("data/") + name + ".png: missing");
    // Folders loaded whole by the preloader hold only pictures, and no name
    // that it would skip unless it is an alpha companion.
    for (const char* folder : {"data/loading", "data/intro"})
        for (const std::string& file : filesUnder(folder)) {
            const std::string name = fs::path(file).filename().string();
            if (!endsWith(name, ".png") && !endsWith(name, ".jpg"))
                problems.push_back(file + ": not a picture in a picture folder");
            // A leading dot is always refused. A leading underscore is accepted when the rest of
            // the name is a file in the same folder: "_logo.png" passes next to "logo.png" and is
            // reported without it.
            if (name[0] == '.' || (name[0] == '_' && !fs::exists(fs::path(file).parent_path() / name.substr(1))))
                problems.push_back(file + ": a name the preloader skips");
        }
    for (const std::string& file : filesUnder("data")) {
        if (!endsWith(file, ".png") && !endsWith(file, ".jpg"))
            continue;
        const std::string bytes = testsupport::readFile(file);
        KImage image;
        if (!image.decodeImage(KImage::detectFormat(file.c_str()), reinterpret_cast<const unsigned char*>(bytes.data()),
                               long(bytes.size())) ||
            image.getWidth() <= 0)
            problems.push_back(file + ": does not decode");
    }
}

// Checks the numbers of the loading screen's layout against the pictures they are used with, so a
// change to either side can bring up a problem here.
void checkLoadingLayout(Problems& problems) {
    const Quill::LoadingLayout layout = Quill::LoadingLayout::Read();
    // Looks up the picture with the highest number, so bgs_num 8 asks for bg8.png. Numbers below 1
    // are refused before a file name is built from them.
    if (layout.bgsNum < 1 || !fs::is_regular_file(format("data/loading/bg%d.png", layout.bgsNum)))
        problems.push_back(
            format("data/properties/settings.xml: LoadThread bgs_num %d has no picture for each", layout.bgsNum));
    // The bar's size comes from the picture itself, and both its edges must lie on the 800x600
    // screen. A bar 400 pixels wide may stand at x = 400, where it ends exactly at 800, but not at
    // 401. A bar that does not decode ends in the same message, whatever its position.
    KImage bar;
    const std::string bytes = testsupport::readFile("data/loading/scale.png");
    if (!bar.decodeImage(KImage::detectFormat("scale.png"), reinterpret_cast<const unsigned char*>(bytes.data()),
                         long(bytes.size())) ||
        layout.scaleX < 0 || layout.scaleY < 0 || layout.scaleX + bar.getWidth() > 800 ||
        layout.scaleY + bar.getHeight() > 600)
        problems.push_back(format("data/properties/settings.xml: the progress bar at (%d, %d) leaves the screen",
                                  layout.scaleX, layout.scaleY));
}

// Runs the checks one after another, none of them depending on the result of an earlier one, and
// returns the collected lines in that order. An empty list means no check found a fault. The
// manager is used by checkManifest, and contentFolder by checkMusic, which finds the composed
// scores there; the others take nothing but the list.
Problems checkAll(Quill::ResourceManager& manager, const std::string& contentFolder) {
    Problems problems;
    checkManifest(problems, manager);
    checkSounds(problems);
    checkVoices(problems);
    checkMusic(problems, contentFolder);
    checkStrings(problems);
    checkFonts(problems);
    checkXmlFiles(problems);
    checkPictures(problems);
    checkLoadingLayout(problems);
    checkLevelScene(problems);
    checkKitchen(problems);
    checkStaff(problems);
    checkCustomers(problems);
    checkOrders(problems);
    checkCounterBonuses(problems);
    checkDining(problems);
    checkSingleFood(problems);
    checkInterior(problems);
    checkUpgradeWindows(problems);
    checkPassers(problems);
    checkTasks(problems);
    checkLevelOffers(problems);
    checkComics(problems);
    checkMenus(problems);
    checkTutorials(problems);
    checkMap(problems);
    checkPictureEdges(problems);
    checkOpaquePictures(problems);
    checkTwinPictures(problems);
    return problems;
}

namespace {

// The 58 effects of the game's sound table, by element name.
const char* const kEffects[] = {
    "Attract_star_add",
    "Task_compl",
    "Anti_smile",
    "Button_Click",
    "Button_Over",
    "Burger_take",
    "Burger_put",
    "SimpleFood_take",
    "SimpleFood_put",
    "Level_complete",
    "Level_start",
    "Money_fly",
    "Money_not_enough",
    "Smile",
    "Food_fly",
    "Upgrade1",
    "Upgrade2",
    "Upgrade3",
    "FoodUpg_process",
    "FoodUpg_compl",
    "Recycle",
    "Stove_compl",
    "Stove_process",
    "SimpleFood_ice_process",
    "SimpleFood_cake_process",
    "SimpleFood_juice_process",
    "SimpleFood_potato_process",
    "SimpleFood_tea_process",
    "SimpleFood_candyfloss_process",
    "SimpleFood_cocktail_process",
    "SimpleFood_lollipop_process",
    "Mini_Bonus",
    "SimpleFood_ice_done",
    "SimpleFood_cake_done",
    "SimpleFood_juice_done",
    "SimpleFood_potato_done",
    "SimpleFood_tea_done",
    "SimpleFood_candyfloss_done",
    "SimpleFood_cocktail_done",
    "SimpleFood_lollipop_done",
    "Bonus_coffee",
    "Bonus_music",
    "Bonus_candies",
    "New_staff",
    "Staff_deselect",
    "Staff_error_put",
    "Staff_select",
    "Staff_2_deselect",
    "Staff_2_error_put",
    "Staff_2_select",
    "Map_Bonus_take",
    "Map_Line_up",
    "Map_Score_up",
    "Map_New_Stage",
    "Stat_Silver_cup",
    "Stat_Golden_cup",
    "Stat_Smile",
    "Stat_Score",
};

// Names that must occur as the name attribute of a "Sound_" element in tavyTalking.xml.
// checkVoices reports those that do not; further names in the file are allowed.
const char* const kTalkNames[] = {
    "TALK_TASKS_DEFAULT",
    "TALK_TASKS_ICE_CREAM",
    "TALK_TASKS_DESSERT",
    "TALK_TASKS_SODAS",
    "TALK_TASKS_SPECIAL_FOOD",
    "TALK_MEETING_WELCOME_1",
    "TALK_MEETING_WELCOME_2",
    "TALK_EQUIPMENT_1",
    "TALK_EQUIPMENT_2",
    "TALK_INTERIER_1",
    "TALK_COMPLETE_TASK_1",
    "TALK_COMPLETE_TASK_2",
    "TALK_COMPLETE_TASK_3",
    "TALK_SERVE_1",
    "TALK_SERVE_2",
    "TALK_SERVE_3",
    "TALK_SERVE_4",
    "TALK_SERVE_5",
    "TALK_COMPLETE_LEVEL_GOLD",
    "TALK_COMPLETE_LEVEL_SILVER",
    "TALK_COMPLETE_LEVEL_NO_REWARD",
    "TALK_DONATION_WIN",
    "TALK_AWARD_KETCHUP",
    "TALK_AWARD_CANDIES",
    "TALK_AWARD_MICROWAVE",
    "TALK_AWARD_COFFEE",
    "TALK_AWARD_CLX4",
    "TALK_AWARD_CLX5",
    "TALK_AWARD_GRAMOPHONE",
    "TALK_AWARD_TOPCHEF",
    "TALK_AWARD_CLOWN",
    "TALK_AWARD_SUPERBUTTON",
    "TALK_AWARD_SUPERTABLE",
    "TALK_AWARD_SUPERMENU",
    "TALK_AWARD_STAFF1",
    "TALK_AWARD_STAFF2",
    "TALK_AWARD_RELAXMODE",
    "TALK_AWARD_RELAXMODEAWARD",
    "TALK_AWARD_SURVIVALMODE",
    "TALK_AWARD_SURVIVALMODEAWARD",
    "TALK_AWARD_EQUIPMENTBONUS",
    "TALK_AWARD_EQUIPMENTTRADE",
    "TALK_AWARD_RECHARGEBONUS",
    "TALK_NEW_STAGE",
    "TALK_GREET_CUSTOMERS_1",
    "TALK_GREET_CUSTOMERS_2",
    "TALK_GREET_CUSTOMERS_3",
};

} // namespace

// Turns an XML file into a flat list of its start elements, in file order, with narrow strings. An
// element's place is kept as section, the path of the elements around it without its own name:
// Music inside Settings/Global has the section "Settings/Global" and the name "Music". A file that
// does not open gives an empty list and no problem, so callers must notice themselves when what
// they need is absent.
std::vector<Element> elementsOf(const std::string& file) {
    std::vector<Element> out;
    Quill::XMLParser parser;
    if (!parser.OpenFile(file))
        return out;
    Quill::XMLElement e;
    while (parser.NextElement(&e)) {
        if (e.type != Quill::XMLElement::TYPE_START)
            continue;
        Element element{WideToNarrow(std::wstring(e.section)), WideToNarrow(e.value), {}};
        for (const auto& [name, value] : e.attributes)
            element.attributes[WideToNarrow(name)] = WideToNarrow(value);
        out.push_back(element);
    }
    return out;
}

namespace {

// The file a sound path from a data file names, found as the sound manager
// finds it (as written, then with ".ogg", then ".wav"), only inside the
// program folder; empty when none.
std::string resolveSound(const std::string& path) {
    // Refuses an empty path, one from the root, and one with ".." anywhere in it, even inside a
    // file name. The caller sees the same empty answer as for a file that does not exist.
    if (path.empty() || path[0] == '/' || path.find("..") != std::string::npos)
        return {};
    // The first match wins: "data/sounds/losecup" is tried as it stands, then as losecup.ogg, then
    // as losecup.wav, so an .ogg hides a .wav of the same name. A path that already has its ending
    // matches in the first round.
    for (const char* suffix : {"", ".ogg", ".wav"})
        if (fs::is_regular_file(path + suffix))
            return path + suffix;
    return {};
}

// Decodes a sound through the engine's sound object; its length in seconds,
// or -1 when it does not decode.
double soundSeconds(const std::string& file) {
    KSound sound;
    if (!sound.loadSample(file.c_str(), 100, false, 1))
        return -1;
    // A missing voice or a byte rate of zero counts as not decoded, which also keeps the division
    // below from dividing by zero.
    const plat::SoundBuffer* voice = sound.getVoice(0);
    if (!voice || voice->format().avgBytesPerSec == 0)
        return -1;
    // Decoded bytes over bytes per second: 88200 bytes at 44100 bytes per second last 2 seconds. A
    // real length is never negative, so -1 stays free to mean failure.
    return double(voice->sizeBytes()) / voice->format().avgBytesPerSec;
}

// An Ogg stream cut short still decodes as far as it goes; its last page
// then is not the stream's end page, or is not whole.
bool oggComplete(const std::string& file) {
    const std::string bytes = testsupport::readFile(file);
    // Each Ogg page starts with "OggS", so the last occurrence is taken as the last page. Its
    // fixed header is 27 bytes long and must fit in the file before any of its fields are read.
    const size_t last = bytes.rfind("OggS");
    if (last == std::string::npos || last + 27 > bytes.size())
        return false;
    // Goes through uint8_t because char may be signed: a segment length of 255 would otherwise be
    // read as -1 and spoil the sum.
    const auto byte = [&](size_t i) { return uint8_t(bytes[i]); };
    const size_t segments = byte(last + 26);
    if (last + 27 + segments > bytes.size())
        return false;
    // The page's body is as long as its segment lengths together. Two segments of 255 and 100
    // bytes make 355, so with the header and its two-byte table that page takes 27 + 2 + 355 = 384
    // bytes.
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i)
        body += byte(last + 27 + i);
    // Two conditions together: the page carries the end-of-stream flag, and it ends exactly where
    // the file does. A body cut short fails the second, and so do extra bytes behind the last
    // page.
    return (byte(last + 5) & 0x04) != 0 && last + 27 + segments + body == bytes.size();
}

// Adds at most one problem per call, from the most basic fault to the least: not found, cut short,
// not decodable, wrong length. owner names who asked for the sound and appears in the first
// message alone; the later ones name the file. Both limits are in seconds and are themselves
// allowed.
void checkSound(Problems& problems, const std::string& owner, const std::string& path, double shortest,
                double longest) {
    const std::string file = resolveSound(path);
    if (file.empty()) {
        problems.push_back(owner + ": the sound " + path + " is not found");
        return;
    }
    if (endsWith(file, ".ogg") && !oggComplete(file)) {
        problems.push_back(file + ": the Ogg stream is cut short");
        return;
    }
    const double seconds = soundSeconds(file);
    // The failure value has to be tested before the limits, or -1 would be reported as a sound
    // that is too short.
    if (seconds < 0)
        problems.push_back(file + ": does not decode");
    else if (seconds < shortest || seconds > longest)
        problems.push_back(file + ": lasts " + std::to_string(seconds) + " s");
}

// The game's filter: the first kind whose first occurrence in the name is not
// followed by "_"; -1 when none takes it.
int kindOf(const std::string& name, const std::vector<std::string>& kinds) {
    // The order of kinds matters, because the first that fits wins. With the kinds "menu" and
    // "menu_long", the name "menu_long1.ogg" is not taken by "menu", since "_" follows it, and
    // goes on to "menu_long". Just the first occurrence of a kind is looked at, and a name that
    // ends right after the kind fits too.
    for (size_t k = 0; k < kinds.size(); ++k) {
        const size_t at = name.find(kinds[k]);
        if (at != std::string::npos && (at + kinds[k].size() >= name.size() || name[at + kinds[k].size()] != '_'))
            return int(k);
    }
    return -1;
}

} // namespace

void checkSounds(Problems& problems) {
    // Effect name to file path. When a name is listed twice, emplace keeps the first. An element
    // without a file attribute is stored with an empty path, which checkSound then reports as not
    // found, while an effect with no element at all gets its own message below.
    std::map<std::string, std::string> files;
    for (Element e : elementsOf("data/properties/sound.xml"))
        if (e.section == "Volumes/Sounds/Sfx")
            files.emplace(e.name, e.attributes.count("file") ? e.attributes.at("file") : "");
    for (const char* effect : kEffects) {
        const auto it = files.find(effect);
        if (it == files.end()) {
            problems.push_back(std::string("sound.xml: no effect ") + effect);
            continue;
        }
        // Names with "_process" are held to the limits for loops, 0.5 to 4 seconds; the others to
        // 0.05 to 1.5. Stove_process falls under the first, Stove_compl under the second.
        const bool loop = std::string(effect).find("_process") != std::string::npos;
        checkSound(problems, std::string("sound.xml ") + effect, it->second, loop ? 0.5 : 0.05, loop ? 4.0 : 1.5);
    }
    // Loaded by path rather than through the sound table: the closing-time
    // box's five (the first its countdown's loop), the lost cup's and the
    // bonus table's.
    for (int n = 1; n <= 5; ++n)
        checkSound(problems, "the closing-time box", "data/game_bonuses/box/box_" + std::to_string(n),
                   n == 1 ? 0.5 : 0.05, 1.5);
    checkSound(problems, "the lost cup", "data/sounds/losecup", 0.05, 1.5);
    checkSound(problems, "the bonus table", "data/sounds/super_article", 0.05, 1.5);
    checkSound(problems, "the microwave's hum", "data/sounds/microwave_process", 1.5, 2.5);
    checkSound(problems, "the microwave's bell", "data/sounds/microwave_end", 0.05, 1.5);
    checkSound(problems, "the super button", "data/sounds/bonus_button", 0.05, 1.5);
    // Both start at 0, and an absent attribute also reads as 0, so a missing Music element, a
    // missing speed and a speed of zero all end in the same problem.
    double in = 0, out = 0;
    for (Element e : elementsOf("data/properties/global.xml"))
        if (e.section == "Settings/Global" && e.name == "Music") {
            in = std::atof(e.attributes["speed_in"].c_str());
            out = std::atof(e.attributes["speed_out"].c_str());
        }
    if (in <= 0 || out <= 0)
        problems.push_back("data/properties/global.xml: music fade speeds must be above 0");
}

// Covers two sets of voices: the lines of tavyTalking.xml, compared with kTalkNames by name, and
// the customers' voice folders, whose files are sorted by the kind texts that sound.xml gives.
void checkVoices(Problems& problems) {
    std::set<std::string> talked;
    for (Element e : elementsOf("data/properties/tavyTalking.xml")) {
        if (e.name.find("Sound_") == std::string::npos)
            continue;
        // The element is a copy, so reading an attribute with [] may add an empty entry without
        // harm. A missing path becomes an empty one and is reported by checkSound. The name is
        // noted before the sound is checked, so a line with a broken sound is not also reported as
        // absent.
        const std::string name = e.attributes["name"];
        talked.insert(name);
        checkSound(problems, "tavyTalking.xml " + name, e.attributes["path"], 0.2, 2.5);
    }
    for (const char* name : kTalkNames)
        if (!talked.count(name))
            problems.push_back(std::string("tavyTalking.xml: no line ") + name);

    // Filled from attributes, in the fixed order written below. For kinds that order is also the
    // one in which kindOf tries them.
    std::vector<std::string> folders, kinds;
    for (Element e : elementsOf("data/properties/sound.xml")) {
        if (e.section != "Volumes/Sounds")
            continue;
        if (e.name == "ClientTypes")
            for (int i = 1; i <= 10; ++i)
                folders.push_back(e.attributes[format("Type_%d", i)]);
        if (e.name == "Clients")
            for (const char* kind :
                 {"hello_str", "leave_str", "menu_str", "status_str", "succeed_str", "long_succeed_str"})
                kinds.push_back(e.attributes[kind]);
    }
    // A ClientTypes element adds ten entries and a Clients element six, even where attributes are
    // absent. The sizes therefore show a missing or repeated element, and an absent Type_n is
    // caught as an empty folder name in the loop below.
    if (folders.size() != 10 || kinds.size() != 6) {
        problems.push_back("sound.xml: ten ClientTypes and six Clients kinds are needed");
        return;
    }
    for (const std::string& folder : folders) {
        if (folder.empty() || folder.find("..") != std::string::npos || !fs::is_directory(folder)) {
            problems.push_back("sound.xml: the voice folder " + folder + " is missing");
            continue;
        }
        // Our voices are named <kind><n>: the first two of every kind must be there.
        for (const std::string& kind : kinds)
            for (int n = 1; n <= 2; ++n)
                if (resolveSound(folder + "/" + kind + std::to_string(n)).empty())
                    problems.push_back(folder + "/" + kind + std::to_string(n) + ": missing");
        // Counts the files per kind, with the same index as kinds.
        std::vector<int> perKind(kinds.size(), 0);
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name[0] == '.' || name[0] == '_')
                continue;
            // Being taken by a kind is not enough, the name must also start with it. With the
            // kinds "succeed" and "long_succeed" in that order, "long_succeed1.ogg" is taken by
            // "succeed", found at position 5, and so lands in the wrong group; it is reported and
            // not counted.
            const int kind = kindOf(name, kinds);
            // Its own kind: the kind text that starts the name.
            if (kind < 0 || name.rfind(kinds[size_t(kind)], 0) != 0) {
                problems.push_back(entry.path().generic_string() + ": sorted into the wrong kind");
                continue;
            }
            ++perKind[size_t(kind)];
            checkSound(problems, folder, entry.path().generic_string(), 0.2, 2.5);
        }
        // Counts what the filter really gives each kind, while the test above asks for the
        // numbered names 1 and 2. A file can exist under the right name and still be sorted
        // elsewhere, which shows up here.
        for (size_t k = 0; k < kinds.size(); ++k)
            if (perKind[k] < 2)
                problems.push_back(folder + ": fewer than two lines of kind " + kinds[k]);
    }
}

// Plays each track through the sound output code and compares its length with the score it was
// composed from. The length is counted in rendered frames up to the first repeat, not read from
// the file, so the test also covers how the track wraps around. A track whose score does not parse
// or whose file does not open is reported and skipped.
void checkMusic(Problems& problems, const std::string& contentFolder) {
    const char* const tracks[] = {"track_1", "track_2", "track_3",  "track_4",   "track_5", "track_6",
                                  "track_7", "track_8", "mainmenu", "world_map", "comics"};
    // Samples per channel in one MPEG-1 Layer III frame. It is the step in which sound is rendered
    // below and also the allowed difference in length.
    constexpr int kMp3Frame = 1152;
    for (const char* track : tracks) {
        const std::string file = std::string("data/music/") + track + ".mp3";
        music::Score score;
        std::string error;
        if (!music::parseScore(testsupport::readFile(contentFolder + "/music/" + track + ".txt"), score, error)) {
            problems.push_back(std::string("music score ") + track + ": " + error);
            continue;
        }
        // The score's length in output frames, the unit the loop below counts in.
        const double composed = score.seconds() * plat::kSoundOutputRate;
        if (plat::mciSendString(("open " + file + " type mp3audio alias cm").c_str()) != plat::kMciOk) {
            problems.push_back(file + ": does not open");
            continue;
        }
        plat::mciSendString("play cm repeat from 0");
        // Frames pass one MP3 frame at a time until the track wraps around.
        uint64_t frames = 0;
        // The loudest sample met in the whole track, on either channel.
        int peak = 0;
        // Two samples per frame, left and right, so 2304 values hold 1152 frames.
        std::vector<int16_t> chunk(kMp3Frame * 2);
        // Ends when the device has counted its first repeat. The second condition is a limit for a
        // track that never wraps: after about twice the composed length the loop gives up, and the
        // length test below then reports the track.
        while (plat::mciDeviceInfo("cm").loops == 0 && frames < uint64_t(composed) * 2) {
            plat::renderSound(chunk.data(), kMp3Frame);
            // The sample is widened to int before abs, as -32768 has no positive counterpart in 16
            // bits.
            for (int16_t v : chunk)
                peak = std::max(peak, std::abs(int(v)));
            frames += kMp3Frame;
        }
        // Each track is opened under the same alias, "cm", so it has to be released before the
        // next turn opens it again.
        plat::mciSendString("unload cm");
        // The repeat came somewhere inside the last step, so half a step is taken off as the best
        // guess. For 100000 composed frames the loop ends after 87 steps, at 100224; less 576 that
        // is 99648, 352 away from the score and within the 1152 allowed.
        const double decoded = double(frames) - kMp3Frame / 2.0;
        if (std::abs(decoded - composed) > kMp3Frame)
            problems.push_back(file + ": decodes to " + std::to_string(decoded) + " frames, composed " +
                               std::to_string(composed));
        // 16-bit samples reach 32767, so a peak of 3000 is about a tenth of full scale.
        if (peak < 3000)
            problems.push_back(file + ": nearly silent");
    }
}

namespace {

// An absent attribute and one that is no number both read as 0. The callers' limits rest on this:
// a rule such as "above 0" also makes the attribute required.
double number(const std::map<std::string, std::string>& attributes, const char* name) {
    const auto it = attributes.find(name);
    return it == attributes.end() ? 0 : std::atof(it->second.c_str());
}

bool hasPart(const std::string& name, const char* part) {
    return name.find(part) != std::string::npos;
}

// One script: its problems, and the text ids it uses.
void checkScript(Problems& problems, int comics, std::vector<int>& textIds) {
    const std::string file = format("data/properties/comics/comics_%d.xml", comics);
    const std::string scenePrefix = format("Comicses/Comics_%d/Scene_", comics);
    // What is gathered about one scene while its elements pass by. Calls are kept for later
    // because an element may name an action that stands further down in the file.
    struct Scene {
        int actions = 0;
        std::vector<std::pair<std::string, int>> calls; // element and the action it names
    };
    std::vector<Scene> scenes;
    const std::vector<Element> elements = elementsOf(file);
    for (const Element& e : elements) {
        const std::string where = file + " " + e.name;
        if (e.name == "Background") {
            // A Background opens a scene, and the scenes must come in the order 1, 2, 3. With two
            // scenes already open, the next one has to stand in Scene_3. One out of order opens
            // nothing, so the elements that belong to it are reported as well.
            if (e.section != scenePrefix + std::to_string(scenes.size() + 1)) {
                problems.push_back(where + ": a scene out of its order (" + e.section + ")");
                continue;
            }
            scenes.emplace_back();
            if (number(e.attributes, "fadespeed") < 1)
                problems.push_back(where + ": fadespeed below 1");
            continue;
        }
        if (e.section.rfind(scenePrefix, 0) != 0)
            continue;
        // The scene element it stands in, directly or inside an action.
        const int inScene = std::atoi(e.section.c_str() + scenePrefix.size());
        // The number is read from the section right after the prefix and ends at the first
        // character that is no digit, so "2/Action_3" gives 2. It must be the scene opened last;
        // this catches elements above their Background as well as those that go back to an earlier
        // scene.
        if (scenes.empty() || inScene != int(scenes.size())) {
            problems.push_back(where + ": stands before its scene's Background");
            continue;
        }
        Scene& scene = scenes.back();
        if (hasPart(e.name, "Action_"))
            ++scene.actions;
        // Both calls are stored even when the attribute is absent. They then hold 0, which the
        // test at the end accepts as calling no action.
        if (hasPart(e.name, "Object_") || hasPart(e.name, "Text_"))
            for (const char* when : {"onStart", "onEnd"})
                scene.calls.emplace_back(e.name + " " + when, int(number(e.attributes, when)));
        if (hasPart(e.name, "Text_")) {
            const int avatar = int(number(e.attributes, "avatar"));
            if (avatar < 1 || avatar > 4)
                problems.push_back(where + ": no speaker 1 to 4");
            // Collected over all scripts, because checkComics numbers the texts across the comics
            // and not within each one.
            textIds.push_back(int(number(e.attributes, "textid")));
        }
        if (hasPart(e.name, "Walk_") || hasPart(e.name, "Wlk_")) {
            if (number(e.attributes, "speed") < 1 || number(e.attributes, "dur") <= 0)
                problems.push_back(where + ": a walk needs a speed of 1 or more and a dur above 0");
        }
        // With both times absent they are 0 and 0, and as the end must be greater than the start,
        // that is reported too.
        if (hasPart(e.name, "Zoom_") &&
            (number(e.attributes, "speed") <= 0 || number(e.attributes, "zoomoutspeed") <= 0 ||
             number(e.attributes, "end_time") <= number(e.attributes, "start_time")))
            problems.push_back(where + ": a zoom needs both speeds and an end after its start");
        if (hasPart(e.name, "Sound_")) {
            const std::string path = e.attributes.count("path") ? e.attributes.at("path") : "";
            // Paths are written from the program folder, so they must begin with "data/". The
            // length is checked only once that holds, with up to 8 seconds allowed.
            if (path.rfind("data/", 0) != 0)
                problems.push_back(where + ": a sound path not under data/");
            else
                checkSound(problems, where, path, 0.05, 8.0);
        }
        // Picture names are given without "data/" and without an ending; either a .png or a .jpg
        // will do.
        const auto image = e.attributes.find("image");
        if (image != e.attributes.end() && !fs::is_regular_file("data/" + image->second + ".png") &&
            !fs::is_regular_file("data/" + image->second + ".jpg"))
            problems.push_back(where + ": no picture data/" + image->second);
    }
    if (scenes.empty())
        problems.push_back(file + ": no scene to play");
    // Runs after the whole file is read, when each scene's number of actions is final. In a scene
    // with 3 actions the values 0 to 3 are accepted and 4 is reported.
    for (const Scene& scene : scenes)
        for (const auto& [call, action] : scene.calls)
            if (action < 0 || action > scene.actions)
                problems.push_back(file + " " + call + ": no action " + std::to_string(action));
}

} // namespace

// Starts from the list in comics_settings.xml, so a script that is not listed there is not
// examined by checkScript.
void checkComics(Problems& problems) {
    std::vector<int> listed;
    int textArea = -1;
    for (const Element& e : elementsOf("data/properties/comics/comics_settings.xml")) {
        // "Comics_" is 7 characters long, and at most two digits after it are read: Comics_3 gives
        // 3 and Comics_12 gives 12.
        if (e.section == "Settings/Show" && e.name.rfind("Comics_", 0) == 0)
            listed.push_back(std::atoi(e.name.substr(7, 2).c_str()));
        if (e.section == "Settings/Options" && e.name == "TextArea")
            textArea = int(number(e.attributes, "size"));
    }
    if (listed.empty())
        problems.push_back("comics_settings.xml: no comics listed");
    // The size starts at -1, so a settings file without a TextArea fails this range test too.
    if (textArea < 10 || textArea > 30)
        problems.push_back("comics_settings.xml: the text area should hold a few lines of speech");
    std::vector<int> textIds;
    for (int comics : listed)
        checkScript(problems, comics, textIds);
    // Once sorted, the ids must read 1, 2, 3 and so on, which finds gaps and repeats in one pass:
    // 1, 2, 2, 4 fails at the third place, where 3 is expected. The loop stops there, since a
    // single slip would shift the rest. Whether each number has a text is tested by checkStrings,
    // through layoutKeys.
    std::sort(textIds.begin(), textIds.end());
    for (size_t i = 0; i < textIds.size(); ++i)
        if (textIds[i] != int(i) + 1) {
            problems.push_back(format("comics: the texts are not numbered 1 to %d, each once", int(textIds.size())));
            break;
        }
    for (const char* who : {"tavy", "mr", "tv", "sec"}) {
        const std::string file = std::string("data/comics/avatars/") + who + ".png";
        KImage image;
        // As with the loading backgrounds, a missing file is decoded as an empty string and so
        // gets the same message as a portrait that is too large.
        const std::string bytes = fs::is_regular_file(file) ? testsupport::readFile(file) : std::string();
        if (!image.decodeImage(KImage::detectFormat(file.c_str()), reinterpret_cast<const unsigned char*>(bytes.data()),
                               long(bytes.size())) ||
            image.getWidth() > 86 || image.getHeight() > 120)
            problems.push_back(file + ": not a portrait that fits left of the speech");
    }
    if (!fs::is_regular_file("data/comics/paddleimage.png"))
        problems.push_back("data/comics/paddleimage.png: missing");
}

// The main menu's and the players screen's layouts: every picture they name
// exists, the menu walks at least the four passer types its first group
// draws from (one a person), and a button the quit-style dialogs move 500
// pixels left of their window stays off the screen.
void checkMenus(Problems& problems) {
    // sureX starts at -1 so that a layout without a Sure element fails the test after the loop.
    // The values are compared once the whole file has been read, so the order of its elements does
    // not matter.
    int passers = 0, people = 0, medium = 0, sureX = -1;
    for (const Element& e : elementsOf("data/properties/mainmenu.xml")) {
        if (e.section == "Settings/MainMenu/Eyes" && e.name.find("Eye_") != std::string::npos) {
            const auto file = e.attributes.find("file");
            if (file == e.attributes.end() || !fs::is_regular_file("data/mainmenu/" + file->second + ".png"))
                problems.push_back("data/properties/mainmenu.xml: " + e.name + " names no picture");
        } else if (e.section == "Settings/MainMenu/Passers" && e.name.find("Passer_") != std::string::npos) {
            ++passers;
            // A passer without the auto attribute, or with "0", counts as a person. The others
            // count towards the four types but not as people, and their pictures are not given to
            // CheckCelEdges.
            const auto car = e.attributes.find("auto");
            if (car == e.attributes.end() || car->second == "0")
                ++people;
            for (const char* side : {"img_r", "img_l"}) {
                const auto file = e.attributes.find(side);
                if (file == e.attributes.end() ||
                    !fs::is_regular_file("data/mainmenu_passers/" + file->second + ".png"))
                    problems.push_back("data/properties/mainmenu.xml: " + e.name + " " + side + " names no picture");
                else if (car == e.attributes.end() || car->second == "0")
                    CheckCelEdges(problems, "data/mainmenu_passers/" + file->second + ".png",
                                  std::atol(e.attributes.count("rows") ? e.attributes.at("rows").c_str() : "1"),
                                  std::atol(e.attributes.count("cols") ? e.attributes.at("cols").c_str() : "1"));
            }
        } else if (e.section == "Settings/Buttons" && e.name == "Medium_1") {
            medium = std::atoi(e.attributes.count("pic_wid") ? e.attributes.at("pic_wid").c_str() : "0");
        } else if (e.section == "Settings/MainMenu" && e.name == "Sure") {
            sureX = std::atoi(e.attributes.count("x") ? e.attributes.at("x").c_str() : "0");
        }
    }
    if (passers < 4 || people < 1)
        problems.push_back("data/properties/mainmenu.xml: fewer than four passer types or no walking person");
    // Moved 500 pixels left, the button ends at sureX + medium - 500, which must be below 0. With
    // a window at 230 and a button 150 wide the end is at -120, off the screen; a sum of 500 or
    // more would bring it to the edge or into view.
    if (sureX < 0 || sureX + medium >= 500)
        problems.push_back("data/properties/mainmenu.xml: a dialog's hidden button would show beside the window");
    const char* const pictures[] = {"mainmenu/sky",
                                    "mainmenu/mainmenu_bg",
                                    "mainmenu/cover",
                                    "mainmenu/bg_buttons",
                                    "mainmenu/bg_welcome",
                                    "mainmenu/bg_welcome_a",
                                    "mainmenu/title_1",
                                    "mainmenu/title_2",
                                    "mainmenu/foods",
                                    "mainmenu/window_quit",
                                    "mainmenu_bttns/b_exit",
                                    "mainmenu_bttns/b_exit_a",
                                    "mainmenu_bttns/b_options",
                                    "mainmenu_bttns/b_options_a",
                                    "mainmenu_bttns/b_play",
                                    "mainmenu_bttns/b_play_a",
                                    "mainmenu_bttns/b_survival",
                                    "mainmenu_bttns/b_survival_a",
                                    "mainmenu_bttns/b_relax",
                                    "mainmenu_bttns/b_relax_a",
                                    "mainmenu_bttns/b_survival_lock",
                                    "mainmenu_bttns/b_relax_lock",
                                    "mainmenu_bttns/b_change_0",
                                    "mainmenu_bttns/b_change_1",
                                    "mainmenu_bttns/stat_infowindow",
                                    "accounts/namebox_1",
                                    "accounts/window_profiles",
                                    "accounts/window_newplayer",
                                    "accounts/window_delete"};
    for (const char* picture : pictures)
        if (!fs::is_regular_file(std::string("data/") + picture + ".png"))
            problems.push_back(std::string("data/") + picture + ".png: missing");
    int accountElements = 0;
    // Counts elements whose section begins with this path, so those nested deeper are included. A
    // file that does not open gives no elements, which leaves the count at 0 and is reported
    // below.
    for (const Element& e : elementsOf("data/properties/accounts.xml"))
        accountElements += e.section.rfind("Settings/MainMenu/Accounts", 0) == 0 ? 1 : 0;
    if (accountElements < 15)
        problems.push_back("data/properties/accounts.xml: the players screen's layout is incomplete");
}

} // namespace contentcheck
