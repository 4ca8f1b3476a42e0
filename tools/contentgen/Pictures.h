#pragma once

#include <string>

namespace contentgen {

// Every picture the game reads that is drawn by code, written under the
// data folder. False when one could not be written.
bool makePictures(const std::string& dataFolder);

} // namespace contentgen
