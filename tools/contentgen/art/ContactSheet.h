#pragma once

#include <string>

namespace art {

// Every PNG under a folder on one sheet, each scaled into a labelled cell on
// a checkerboard (so transparency shows), for reviewing a recipe's output.
bool writeContactSheet(const std::string& folder, const std::string& outPng);

} // namespace art
