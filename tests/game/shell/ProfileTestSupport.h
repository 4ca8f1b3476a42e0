#pragma once

#include "framework/util/Crc32.h"
#include "framework/util/StringUtil.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// A user folder ("user/") inside a fresh temporary folder, so that tests can
// also watch what lies beside it.
class ProfileFolderTest : public testing::Test {
protected:
    ProfileFolderTest() { std::filesystem::create_directories(m_dir.file("user")); }

    std::wstring Folder() const { return Quill::NarrowToWide(m_dir.file("user") + "/"); }
    std::string File(const std::string& name) const { return m_dir.file("user/" + name); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }
    std::string Read(const std::string& name) const { return testsupport::readFile(File(name)); }

    // A companion as the store writes it: the byte-order mark and the CRC-32
    // of the document's bytes in decimal.
    static std::string CompanionFor(const std::string& bytes) {
        return "\xEF\xBB\xBF" + std::to_string(Quill::UpdateCRC32(bytes.size(), 0, bytes.data()));
    }
    // A document of the given body (inside <Profile>) beside a matching companion.
    void WriteDocument(const std::string& name, const std::string& body) const {
        const std::string bytes = "\xEF\xBB\xBF<Profile>\n" + body + "</Profile>\n";
        testsupport::writeFile(File(name), bytes);
        testsupport::writeFile(File(name + ".crc"), CompanionFor(bytes));
    }

    testsupport::TempFolder m_dir;
};
