#pragma once

// A settings record loaded from a temporary program folder: each test writes
// the files it needs under data/properties and reads the engine log.

#include "engine/system/KMiscTools.h"
#include "TestPaths.h"
#include "game/settings/TXML_params.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace settingstest {

inline const std::filesystem::path kContentProperties =
    (std::filesystem::path(QUILL_FIXTURES) / ".." / ".." / "content" / "properties").lexically_normal();

// Writes data/properties/<name> under the current folder.
inline void WriteSetting(const std::string& name, const std::string& text) {
    const std::filesystem::path path = std::filesystem::path("data/properties") / name;
    std::filesystem::create_directories(path.parent_path());
    testsupport::writeFile(path.string(), text);
}

// Copies the shipped settings files from content/properties: the data files
// go into data/ unchanged, so the sources are what the game reads.
inline void WriteShippedSettings() {
    for (const char* name : {"levels.xml", "settings_ingame.xml", "upgrades.xml", "box_tutorial.xml", "settings.xml",
                             "comics/comics_settings.xml"})
        WriteSetting(name, testsupport::readFile((kContentProperties / name).string()));
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.path());
        KMiscTools::openLogFile(m_dir.file("log.txt").c_str(), "settings", "test");
        record = std::make_unique<Quill::TXML_params>();
    }
    void TearDown() override {
        record.reset();
        std::filesystem::current_path(m_previous);
    }

    // Writes data/properties/<name>.
    void Write(const std::string& name, const std::string& text) { WriteSetting(name, text); }
    void Remove(const std::string& name) { std::filesystem::remove(std::filesystem::path("data/properties") / name); }

    std::string Log() const { return testsupport::readFile(m_dir.file("log.txt")); }
    bool Logged(const std::string& text) const { return Log().find(text) != std::string::npos; }

    std::unique_ptr<Quill::TXML_params> record;

private:
    testsupport::TempFolder m_dir;
    std::filesystem::path m_previous;
};

} // namespace settingstest
