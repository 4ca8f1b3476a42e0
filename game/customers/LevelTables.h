#pragma once

#include <string>
#include <vector>

namespace Quill {

// Readers of the per-level customer and order tables. Every reader leaves
// its output as it was when the file is missing or unreadable; a parse error
// part-way keeps what was read before it.

// The values of one level in a spreadsheet table (Workbook > ss:Worksheet >
// Table > Row > Cell > Data). The first row of the file is a header; every
// later row starts with its level number, and the rest of its non-empty
// values belong to that level. Only the first run of consecutive rows of the
// level is read. The values are appended to `values`.
void ReadSpreadsheetLevel(const std::string& path, int level, std::vector<std::string>& values);

// The story order strings of a level: the first start tag whose name holds
// "Level_<level>" gives the values of its attributes o_1..o_k (k its number
// of attributes, absent ones empty). Untouched when no tag matches.
void ReadStoryOrders(const std::string& path, int level, std::vector<std::string>& orders);

// The survival customer values: "Clients" tags directly under
// "Levels_survival", the last one winning; absent attributes read as 0.
struct sSurvivalClients {
    int clientIndexLimit = 0;
    int smileDeltaTime = 0;
    int smileTimeMin = 0;
};
void ReadSurvivalClients(const std::string& path, sSurvivalClients& values);

// A table number: optional "-", decimal digits or hex after "x"; anything
// else reads as 0.
int TableNumber(const std::string& text);

} // namespace Quill
