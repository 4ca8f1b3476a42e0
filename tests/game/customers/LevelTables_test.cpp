// The per-level tables of customers and orders: which rows a level reads,
// how cells are read, and the story order and survival files.
#include "game/customers/LevelTables.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Each call gets its own path: the process id keeps parallel runs apart and the counter keeps the
// calls within one run apart, so no test overwrites a file another one is reading.
std::string TempFile(const std::string& text) {
    static int count = 0;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("quill_tables_" + std::to_string(::getpid()) + "_" + std::to_string(count++) + ".xml");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes it,
    // so the text is in the file before a reader opens the path.
    std::ofstream(path) << text;
    return path.string();
}

// An empty string becomes a cell with no Data element, the way to write a blank cell. Other text
// goes in unescaped, so a cell must not hold characters such as < or &.
std::string Row(const Strings& cells) {
    std::string row = "<Row>";
    for (const std::string& cell : cells)
        row += cell.empty() ? "<Cell/>" : "<Cell><Data ss:Type=\"String\">" + cell + "</Data></Cell>";
    return row + "</Row>";
}

// The element name can be swapped so that a case can write a worksheet without the ss: prefix.
std::string Sheet(const std::vector<Strings>& rows, const char* sheet = "ss:Worksheet") {
    std::string text = std::string("<") + sheet + " ss:Name=\"a\"><Table>";
    for (const Strings& row : rows)
        text += Row(row);
    return text + "</Table></" + sheet + ">";
}

std::string Book(const std::string& sheets) {
    return "<?xml version=\"1.0\"?><Workbook><Styles><Style/></Styles>" + sheets + "</Workbook>";
}

// The list starts empty, so the result holds just what this one read added.
Strings Level(const std::string& file, int level) {
    Strings values;
    Quill::ReadSpreadsheetLevel(file, level, values);
    return values;
}

// For level 2 the two adjacent rows join into 0, 5, 5, 12. The last row is also level 2, but it
// comes after a level 3 row has ended the block, so its 99 is left out.
TEST(LevelTables, ALevelReadsOnlyItsFirstBlockOfRows) {
    const std::string file = Book(
        Sheet({{"Level", "t1", "t2"}, {"1", "0", "4"}, {"2", "0", "5"}, {"2", "5", "12"}, {"3", "9"}, {"2", "99"}}));
    const std::string path = TempFile(file);
    EXPECT_EQ(Level(path, 2), (Strings{"0", "5", "5", "12"}));
    EXPECT_EQ(Level(path, 1), (Strings{"0", "4"}));
    EXPECT_EQ(Level(path, 7), Strings{});
}

TEST(LevelTables, CellsAreReadAsTheirNonEmptyTexts) {
    struct Case {
        const char* what;
        std::string file;
        int level;
        Strings values;
    };
    // In the first case the blank cells drop out of "", 1, 3, "", 8, which leaves 1 as the level
    // and 3, 8 as its values.
    const Case cases[] = {
        {"an empty first cell: the first value is the level",
         Book(Sheet({{"head"}, {"", "1", "3", "", "8"}})),
         1,
         {"3", "8"}},
        {"a second worksheet has no header",
         Book(Sheet({{"head"}, {"1", "2"}}) + Sheet({{"2", "6"}, {"3", "7"}})),
         2,
         {"6"}},
        {"a worksheet without its prefix is not read",
         Book(Sheet({{"head"}, {"1", "2"}}) + Sheet({{"3", "7"}}, "Worksheet")),
         3,
         {}},
        {"a level written 01 is level 1", Book(Sheet({{"head"}, {"01", "2.5", "1100"}})), 1, {"2.5", "1100"}},
        {"the header is never a level", Book(Sheet({{"1", "5"}, {"2", "6"}})), 1, {}},
        {"a broken file keeps what came before the fault",
         "<Workbook><ss:Worksheet><Table>" + Row({"h"}) + Row({"1", "3", "4"}) + "<Row <<",
         1,
         {"3", "4"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Level(TempFile(c.file), c.level), c.values) << c.what;
    // A file that cannot be opened gives the same empty list as a level that has no rows.
    EXPECT_EQ(Level("/nonexistent/clients.xml", 1), Strings{});
    // A fraction is not cut down to 2 but reads as 0, while hexadecimal and negative whole numbers
    // are accepted.
    EXPECT_EQ(Quill::TableNumber("2.5"), 0);
    EXPECT_EQ(Quill::TableNumber("0x1F"), 31);
    EXPECT_EQ(Quill::TableNumber("-4"), -4);
}

TEST(LevelTables, StoryOrdersComeFromTheFirstTagNamingTheLevel) {
    const std::string path = TempFile("<Orders><Levels>"
                                      "<Level_3 o_1=\"1100\" o_2=\"s23\" id=\"x\"/>"
                                      "<Level_10 o_1=\"2000\"/>"
                                      "<Level_1 o_1=\"1000\"/>"
                                      "</Levels></Orders>");
    // The old entry shows that a level that is found replaces the list instead of adding to it.
    Strings orders{"old"};
    Quill::ReadStoryOrders(path, 3, orders);
    // The tag has three attributes and gives three entries; the one for id is empty.
    EXPECT_EQ(orders, (Strings{"1100", "s23", ""}));
    // "Level_10" holds "Level_1": the earlier tag wins.
    Quill::ReadStoryOrders(path, 1, orders);
    EXPECT_EQ(orders, Strings{"2000"});
    // A level with no tag leaves the caller's list as it was, so a caller that reuses a list keeps
    // the earlier orders.
    orders = {"kept"};
    Quill::ReadStoryOrders(path, 5, orders);
    EXPECT_EQ(orders, Strings{"kept"});
}

TEST(LevelTables, SurvivalValuesComeFromClientsTagsUnderTheRoot) {
    Quill::sSurvivalClients values;
    Quill::ReadSurvivalClients(
        TempFile("<Levels_survival><Clients client_index_limit=\"5\" smile_delta_time=\"40\" smile_time_min=\"300\"/>"
                 "<Level_1><Clients client_index_limit=\"9\"/></Level_1>"
                 "<Clients client_index_limit=\"4\" smile_time_min=\"250\"/></Levels_survival>"),
        values);
    // The last direct tag wins; its missing attribute reads 0; the nested one is ignored.
    EXPECT_EQ(values.clientIndexLimit, 4);
    EXPECT_EQ(values.smileDeltaTime, 0);
    EXPECT_EQ(values.smileTimeMin, 250);

    Quill::sSurvivalClients nested;
    // Here the only Clients tag lies one level too deep, so no value is taken from it.
    Quill::ReadSurvivalClients(
        TempFile("<Levels_survival><A><Clients client_index_limit=\"9\"/></A></Levels_survival>"), nested);
    EXPECT_EQ(nested.clientIndexLimit, 0);
}

} // namespace
