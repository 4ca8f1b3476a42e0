/*
 * Pulls one level's numbers and order strings out of XML tables by streaming through the elements
 * in file order. Each reader opens its own parser, returns with its output untouched when that
 * fails, and picks elements by tag name, enclosing path or both. Cell text goes through
 * WideToNarrow, and TableNumber makes it an integer where a number is needed.
 */
#include "game/customers/LevelTables.h"

#include "framework/util/StringUtil.h"
#include "framework/xml/XMLParser.h"

#include <string_view>

namespace Quill {

namespace {

// A start tag's section is the path of its parents, so a Row is found under Table; a text's
// section runs down to its own Data tag.
constexpr std::wstring_view kTablePath = L"Workbook/ss:Worksheet/Table";
constexpr std::wstring_view kDataPath = L"Workbook/ss:Worksheet/Table/Row/Cell/Data";

bool Open(XMLParser& parser, const std::string& path) {
    return parser.OpenFile(path) && !parser.HasFailed();
}

} // namespace

int TableNumber(const std::string& text) {
    int value = 0;
    StringToInt(text, &value);
    return value;
}

void ReadSpreadsheetLevel(const std::string& path, int level, std::vector<std::string>& values) {
    XMLParser parser;
    if (!Open(parser, path))
        return;
    int row = 0;
    int lastValueRow = 0;
    bool collecting = false;
    XMLElement node;
    while (parser.NextElement(&node)) {
        // Rows are counted at their start tag, blank ones included, so the header is row 1 and
        // later rows keep distinct numbers.
        if (node.type == XMLElement::TYPE_START && node.value == L"Row" && node.section == kTablePath) {
            ++row;
            continue;
        }
        if (node.type != XMLElement::TYPE_TEXT || node.section != kDataPath || row == 1 || node.value.empty())
            continue;
        const std::string text = WideToNarrow(node.value);
        if (row != lastValueRow) {
            // The first value of a row names its level.
            lastValueRow = row;
            // For level 3 and rows starting 2, 3, 3, 4: the first is skipped, both 3 rows are
            // collected, and the 4 ends the read. The level cell itself is not stored.
            if (TableNumber(text) == level)
                collecting = true;
            else if (collecting)
                return;
            continue;
        }
        if (collecting)
            values.push_back(text);
    }
}

void ReadStoryOrders(const std::string& path, int level, std::vector<std::string>& orders) {
    XMLParser parser;
    if (!Open(parser, path))
        return;
    const std::wstring name = L"Level_" + std::to_wstring(level);
    XMLElement node;
    while (parser.NextElement(&node)) {
        if (node.type != XMLElement::TYPE_START || node.value.find(name) == std::wstring::npos)
            continue;
        orders.clear();
        const size_t count = node.attributes.size();
        // The bound counts every attribute, whatever its name: o_1, o_2 and one other give three
        // entries, the last empty.
        for (size_t i = 1; i <= count; ++i)
            orders.push_back(WideToNarrow(XMLGetAttribute(node, L"o_" + std::to_wstring(i))));
        return;
    }
}

void ReadSurvivalClients(const std::string& path, sSurvivalClients& values) {
    XMLParser parser;
    if (!Open(parser, path))
        return;
    XMLElement node;
    while (parser.NextElement(&node)) {
        if (node.type != XMLElement::TYPE_START || node.value != L"Clients" || node.section != L"Levels_survival")
            continue;
        auto number = [&node](const wchar_t* attribute) {
            return TableNumber(WideToNarrow(XMLGetAttribute(node, attribute)));
        };
        values.clientIndexLimit = number(L"client_index_limit");
        values.smileDeltaTime = number(L"smile_delta_time");
        values.smileTimeMin = number(L"smile_time_min");
    }
}

} // namespace Quill
