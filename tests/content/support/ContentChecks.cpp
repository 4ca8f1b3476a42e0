#include "content/support/ContentChecks.h"

#include "engine/image/KImage.h"
#include "engine/text/KTextFace.h"
#include "framework/graphics/QuillFont.h"
#include "framework/properties/QuillProperties.h"
#include "framework/properties/QuillPropertiesParser.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourceManagerException.h"
#include "framework/util/StringUtil.h"
#include "framework/xml/XMLParser.h"
#include "support/ChildProcess.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;
using Quill::NarrowToWide;
using Quill::WideToNarrow;

namespace contentcheck {
namespace {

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

std::string format(const char* pattern, int a, int b = 0) {
    char text[128];
    std::snprintf(text, sizeof(text), pattern, a, b);
    return text;
}

// The numbered families the code formats from a fixed range.
std::vector<std::string> familyKeys() {
    std::vector<std::string> keys;
    for (int i = 1; i <= 21; ++i) {
        keys.push_back(format("IDS_BONUS_%d", i));
        keys.push_back(format("IDS_BONUS_%d", 100 + i));
    }
    for (int i = 1; i <= 4; ++i)
        keys.push_back(format("IDS_INTERIER_UPG_WINDOW_TEXT_%d", i));
    for (int i = 0; i <= 55; ++i)
        keys.push_back(format("IDS_GAME_BONUS_WINDOW_%d", i));
    for (int i = 1; i <= 9; ++i) {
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
    return keys;
}

std::vector<std::string> filesUnder(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file())
            files.push_back(it->path().generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Keys the shipped layout files name by number: comics texts and credits lines.
std::vector<std::string> layoutKeys() {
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
            const auto textId = e.attributes.find(L"textid");
            if (e.value.find(L"Text_") != std::wstring::npos && textId != e.attributes.end())
                keys.push_back(format("IDS_COMICS_TEXT_%d", int(std::wcstod(textId->second.c_str(), nullptr))));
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

void checkManifest(Problems& problems, Quill::ResourceManager& manager) {
    if (!manager.ParseResourcesFile(L"data/properties/resources.xml")) {
        problems.push_back("data/properties/resources.xml: " + WideToNarrow(manager.GetErrorText()));
        return;
    }
    for (const wchar_t* group : {L"Init", L"MainMenu", L"GUI"})
        if (!manager.LoadResources(group))
            problems.push_back("group " + WideToNarrow(group) + ": " + WideToNarrow(manager.GetErrorText()));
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
            if (!font || font->StringWidth(L"Yes No 0123") <= 0)
                problems.push_back(std::string(id) + ": the font measures nothing");
        } catch (const Quill::ResourceManagerException& e) {
            problems.push_back(std::string(id) + ": " + e.what());
        }
    }
}

void checkStrings(Problems& problems) {
    const StringTable t = table();
    if (!t.ok) {
        problems.push_back("data/properties/default.xml does not read");
        return;
    }
    const std::set<std::wstring> known(t.keys.begin(), t.keys.end());
    std::vector<std::string> wanted(std::begin(kFixedKeys), std::end(kFixedKeys));
    for (const std::string& key : familyKeys())
        wanted.push_back(key);
    for (const std::string& key : layoutKeys())
        wanted.push_back(key);
    for (const std::string& key : wanted) {
        const std::wstring id = NarrowToWide(key);
        if (!known.count(id) || t.texts.GetString(id, L"").empty())
            problems.push_back("default.xml: no text for " + key);
    }
    const std::wstring extra = t.texts.GetString(L"IDS_STR_LIST", L"");
    for (const std::wstring& key : t.keys) {
        const std::wstring text = t.texts.GetString(key, L"");
        if (text.find(L'%') != std::wstring::npos)
            problems.push_back("default.xml: " + WideToNarrow(key) + " holds a %");
        for (wchar_t c : text)
            if ((c > 0x7E || (c < 0x20 && c != L'\n')) && extra.find(c) == std::wstring::npos)
                problems.push_back("default.xml: " + WideToNarrow(key) + " holds a character outside IDS_STR_LIST");
    }
}

void checkFonts(Problems& problems) {
    const StringTable t = table();
    std::set<wchar_t> chars;
    for (const std::wstring& key : t.keys)
        for (wchar_t c : t.texts.GetString(key, L""))
            if (c != L'\n')
                chars.insert(c);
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
        for (wchar_t c : chars)
            if (!face->hasChar(uint32_t(c))) {
                problems.push_back(file + ": no glyph for U+" + format("%04X", int(c)));
                break;
            }
    }
}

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
        if (parser.HasFailed() || elements == 0)
            problems.push_back(file + ": " + WideToNarrow(parser.GetErrorText()));
    }
}

void checkPictures(Problems& problems) {
    for (const char* file : {"data/intro/logo_1.png", "data/intro/logo_2.png", "data/images/frame/left.png",
                             "data/images/frame/right.png", "data/main.ico"})
        if (!fs::is_regular_file(file))
            problems.push_back(std::string(file) + ": missing");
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

Problems checkAll(Quill::ResourceManager& manager) {
    Problems problems;
    checkManifest(problems, manager);
    checkStrings(problems);
    checkFonts(problems);
    checkXmlFiles(problems);
    checkPictures(problems);
    return problems;
}

} // namespace contentcheck
