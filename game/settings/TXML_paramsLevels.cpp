// The story levels of levels.xml and the decoding of their manager codes.
#include "game/settings/SettingsXml.h"
#include "game/settings/TXML_params.h"

#include "engine/system/KMiscTools.h"
#include "framework/util/StringUtil.h"
#include "framework/xml/XMLParser.h"

namespace Quill {

using namespace SettingsXml;

namespace {

constexpr const char* kLevelsFile = "data/properties/levels.xml";
const wchar_t* const kCodePlaces[] = {L"bottom", L"left", L"article", L"right"};

// A list attribute cut at every comma, each piece a number: "3,1,2" gives
// 3, 1, 2; an empty text gives 0; "1,,2" gives 1, 0, 2 and "1," gives 1, 0.
std::vector<int32_t> SplitNumbers(const std::wstring& text) {
    std::vector<int32_t> numbers;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(L',', start);
        int value = 0;
        StringToInt(text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start), &value);
        numbers.push_back(value);
        if (comma == std::wstring::npos)
            return numbers;
        start = comma + 1;
    }
}

bool IsStart(const XMLElement& node, const wchar_t* name) {
    return node.type == XMLElement::TYPE_START && node.value == name;
}

// Reads the characters of one manager code text as digits. A character the
// text does not have reads as '0' and is remembered, so the caller can say
// that the text is shorter than its form.
class CodeDigits {
public:
    explicit CodeDigits(const std::wstring& text) : m_text(text) {}

    int64_t At(size_t index) {
        if (index < m_text.size())
            return int64_t(m_text[index]) - int64_t(L'0');
        m_short = true;
        return 0;
    }
    bool Slash(size_t index) const { return index < m_text.size() && m_text[index] == L'/'; }
    bool Long() const { return m_text.size() > 6; }
    bool WasShort() const { return m_short; }

    int32_t Three(size_t first) { return Compose({At(first), At(first + 2), At(first + 4)}); }
    int32_t Five(size_t first) {
        return Compose({At(first), At(first + 2), At(first + 4), At(first + 6), At(first + 8)});
    }

private:
    // Characters that are not digits are not refused; the sum is kept in 64
    // bits and wraps to 32 like the record's integers.
    static int32_t Compose(std::initializer_list<int64_t> digits) {
        int64_t value = 0;
        for (const int64_t digit : digits)
            value = value * 10 + digit;
        return static_cast<int32_t>(value);
    }

    const std::wstring& m_text;
    bool m_short = false;
};

bool IsValidLocation(const std::wstring& location) {
    if (location.size() != 3)
        return false;
    for (const wchar_t c : location)
        if (c < L'0' || c > L'2')
            return false;
    return true;
}

} // namespace

void TXML_params::LoadLevels() {
    levels.clear();
    sLevel work;
    levelManagerCodes.assign(4, std::wstring());

    XMLParser parser;
    if (!Open(parser, kLevelsFile, "LoadLevels"))
        return;

    // The six children of a level are read in one pass of the loop when they
    // stand in order right after the level's start: each step reads its
    // element and moves past the element's end to the next node.
    XMLElement node;
    const auto advance = [&](int count) {
        for (int i = 0; i < count; ++i)
            if (!parser.NextElement(&node))
                return false;
        return true;
    };
    while (parser.NextElement(&node)) {
        if (node.type != XMLElement::TYPE_START)
            continue;
        if (Contains(node.value, L"Level_")) {
            levelManagerCodes.assign(4, std::wstring());
            work.cookFoodQuest.clear();
            work.soldFoodQuest.clear();
            work.defaultA = 505;
            work.defaultB = 95;
            if (!advance(1))
                break;
        }
        if (IsStart(node, L"Scores")) {
            work.goldTime = TimesHundred(Int(node, L"goldTime"));
            work.goldScore = Int(node, L"goldScore");
            work.silverTime = TimesHundred(Int(node, L"silverTime"));
            work.silverScore = Int(node, L"silverScore");
            if (!advance(2))
                break;
        }
        if (IsStart(node, L"Properties")) {
            work.scorePerSecond = Int(node, L"scorePerSecond");
            work.smileScore = Int(node, L"smileScore");
            work.levelScore = Int(node, L"levelScore");
            work.startMoney = Int(node, L"startMoney");
            work.smilesLimit = Int(node, L"smilesLimit");
            work.banditOnLevel = Int(node, L"banditOnLevel");
            if (!advance(2))
                break;
        }
        if (IsStart(node, L"StartPersonnel")) {
            work.startPersonnel = WideToNarrow(Text(node, L"value"));
            if (!advance(2))
                break;
        }
        if (IsStart(node, L"Managers")) {
            for (size_t place = 0; place < 4; ++place)
                levelManagerCodes[place] = Text(node, kCodePlaces[place]);
            if (!advance(2))
                break;
        }
        if (IsStart(node, L"Quest")) {
            work.moneyQuest = Int(node, L"moneyQuest");
            work.smilesQuest = Int(node, L"smilesQuest");
            work.clientsQuest = Int(node, L"clientsQuest");
            work.staffQuest = Int(node, L"staffQuest");
            work.cookFoodQuest[WideToNarrow(Text(node, L"cookFoodQuest"))] = 0;
            work.soldFoodQuest[WideToNarrow(Text(node, L"soldFoodQuest"))] = 0;
            if (!advance(2))
                break;
        }
        if (IsStart(node, L"DeviceTypes")) {
            work.stoveTypes = SplitNumbers(Text(node, L"stoveTypes"));
            work.fuTypes = SplitNumbers(Text(node, L"fuTypes"));
            work.singleTypesText = Text(node, L"singleTypes");
            work.singleTypes = SplitNumbers(work.singleTypesText);
            work.deviceLocation = Text(node, L"deviceLocation");
            levels.push_back(work);
            if (!IsValidLocation(work.deviceLocation))
                KMiscTools::log("Quill::TXML_params::LoadLevels: WARNING : level %d deviceLocation \"%ls\" is not "
                                "three of 0, 1 and 2",
                                static_cast<int>(levels.size()), work.deviceLocation.c_str());
            DecodeManagerCodes();
            if (!advance(2))
                break;
        }
    }
    ReportFailure(parser, kLevelsFile, "LoadLevels");
}

void TXML_params::DecodeManagerCodes() {
    if (levels.empty())
        return;
    sLevel& level = levels.back();
    level.managerCodesA.clear();
    level.managerCodesB.clear();
    for (size_t place = 0; place < levelManagerCodes.size() && place < 4; ++place) {
        // A text of up to six characters holds two three-digit codes, one of
        // ten two five-digit codes; a "/" at 6 or 7 ends a code at three
        // digits (start items follow it).
        const std::wstring& text = levelManagerCodes[place];
        CodeDigits digits(text);
        int32_t placement, availability;
        if (!digits.Long()) {
            placement = digits.Three(0);
            availability = digits.Three(1);
        } else if (digits.Slash(6)) {
            placement = digits.Three(0);
            availability = digits.Three(1);
        } else {
            placement = digits.Five(0);
            availability = digits.Slash(7) ? digits.Three(1) : digits.Five(1);
        }
        level.managerCodesA.push_back(placement);
        level.managerCodesB.push_back(availability);
        if (digits.WasShort())
            KMiscTools::log("Quill::TXML_params::DecodeManagerCodes: WARNING : level %d \"%ls\" code \"%ls\" is "
                            "shorter than its form; its missing digits read 0",
                            static_cast<int>(levels.size()), kCodePlaces[place], text.c_str());
    }
}

} // namespace Quill
