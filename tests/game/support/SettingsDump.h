#pragma once

// A readable text of the whole settings record: one line per scalar and per
// list entry, "member = value" or "member[index] = value", members in record
// order. Golden tests compare it with a reviewed file.

#include <string>

namespace Quill {
class TXML_params;
}

namespace settingstest {

std::string DumpRecord(const Quill::TXML_params& record);

} // namespace settingstest
