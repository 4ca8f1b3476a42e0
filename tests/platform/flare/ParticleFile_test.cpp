// Effect files: what a missing, empty, truncated or garbage file gives, what
// an unknown number gives, how bad values are reported, and reading from disk.
#include "platform/flare/FlareTestSupport.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace flaretest;

namespace {

// Files are loaded from memory or disk, and the log lines are counted alongside what the file's
// emitters then draw. Loading never yields null in these tests: a bad file is an empty one, whose
// lookups and instances still work but do nothing. The shared helper walks that whole path from
// the count to the drawn frame. It expects exactly one log line, so the log has to be fresh for
// each file, which Reset sees to.
class ParticleFileTest : public FlareTest {
protected:
    // The file holds no emitter and says so once; every number is inert.
    void ExpectEmptyAndInert(const char* what) {
        SCOPED_TRACE(what);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->GetEmitterCount(), 0);
        // The count is taken before GetEmitter is called, so it covers loading alone.
        EXPECT_EQ(logLines().size(), 1u);
        EXPECT_EQ(file->Prepare(), 0);
        auto* emitter = file->GetEmitter(1);
        ASSERT_NE(emitter, nullptr);
        EXPECT_EQ(emitter->GetHandle(), -1);
        // Start passes the handle -1 on to NewInstance, which must still return an object that can
        // be moved, ticked and drawn.
        auto* e = Start(1);
        Place(e, 10, 10);
        Tick(e);
        EXPECT_EQ(e->IsAlive(), 0);
        EXPECT_TRUE(Frame(e).empty());
    }
};

TEST_F(ParticleFileTest, UnreadableFilesGiveAnEmptyFileAndOneLogLine) {
    const std::string good = R"(<Flare version="1"><Emitter id="1"><Layer burst="3"/></Emitter></Flare>)";
    const struct {
        const char* what;
        std::string bytes;
    } kCases[] = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() - 12)},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"another root", "<Particles version=\"1\"/>"},
        {"another version", "<Flare version=\"2\"><Emitter id=\"1\"/></Flare>"},
    };
    // Lengths are passed explicitly because the garbage holds zero bytes that would end a C
    // string. The truncated text loses 12 characters and stops inside the closing Emitter tag, at
    // "</Emit".
    for (const auto& c : kCases) {
        file = library->LoadFileFromMemory(c.bytes.data(), c.bytes.size(), c.what);
        ExpectEmptyAndInert(c.what);
        Reset();
    }
    file = library->LoadFile("/nonexistent/data/particles/1.flare");
    ExpectEmptyAndInert("missing");
}

TEST_F(ParticleFileTest, AnUnknownNumberIsInertAndReportedOnce) {
    Load(R"(<Layer burst="3"/>)");
    EXPECT_TRUE(logLines().empty());
    // A handle is not the emitter's number: number 1 has handle 0 here.
    EXPECT_EQ(file->GetEmitter(1)->GetHandle(), 0);
    EXPECT_EQ(file->GetEmitter(7)->GetHandle(), -1);
    EXPECT_EQ(file->GetEmitter(7)->GetHandle(), -1);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("no emitter 7"), std::string::npos) << logLines()[0];
    auto* e = Start(7);
    Place(e, 0, 0);
    EXPECT_TRUE(Frame(e).empty());
    // This bypasses Start to pass a made-up handle, so the instance is added to the list by hand
    // for TearDown to delete.
    instances.push_back(file->NewInstance(12345));
    EXPECT_EQ(instances.back()->IsAlive(), 0) << "a handle the file never gave is inert";
}

TEST_F(ParticleFileTest, BadValuesKeepTheirDefaultsAndAreReportedInOneLine) {
    // Four things are wrong here: the sprite, the life, the cap and the attribute name colour. The
    // line quotes the first and counts the other three, while the burst of 2 is valid and still
    // fires.
    Load(R"(<Layer sprite="blob" burst="2" life="soon" cap="99999" colour="ff0000"/>)");
    ASSERT_EQ(logLines().size(), 1u);
    const std::string& line = logLines()[0];
    EXPECT_NE(line.find("sprite=\"blob\""), std::string::npos) << line;
    EXPECT_NE(line.find("and 3 more"), std::string::npos) << line;
    auto* e = Start();
    Place(e, 0, 0);
    EXPECT_EQ(Frame(e).size(), 2u) << "the layer still works with what it could read";
}

TEST_F(ParticleFileTest, EmittersAreFoundByNumberAndATakenNumberKeepsTheFirst) {
    LoadEmitters(R"(<Emitter id="4"><Layer burst="1"/></Emitter>
                    <Emitter id="2"><Layer burst="2"/></Emitter>
                    <Emitter id="4"><Layer burst="9"/></Emitter>
                    <Emitter id="9" name="unused"/>)");
    // The second emitter 4 is dropped, while emitter 9 counts although it has no layers and draws
    // nothing.
    EXPECT_EQ(file->GetEmitterCount(), 3);
    EXPECT_EQ(logLines().size(), 1u) << "the taken number";
    for (auto [number, count] : {std::pair{4, 1u}, {2, 2u}, {9, 0u}}) {
        auto* e = Start(number);
        Place(e, 0, 0);
        EXPECT_EQ(Frame(e).size(), count) << number;
    }
}

TEST_F(ParticleFileTest, ADeviceWithoutTexturesIsReportedOnceAndNothingDraws) {
    // The flag has to be set before Load, which also prepares the file and so asks for the
    // textures.
    device.failTextures = true;
    Load(R"(<Layer sprite="star" burst="1"/><Layer sprite="ring" burst="1"/>)");
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("star, ring"), std::string::npos) << logLines()[0];
    auto* e = Start();
    Place(e, 0, 0);
    EXPECT_TRUE(Frame(e).empty());
}

TEST_F(ParticleFileTest, LoadFileReadsTheFileFromDisk) {
    testsupport::TempFolder dir;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read.
    std::ofstream(dir.file("1.flare"))
        << "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- ours -->\n"
           "<Flare version=\"1\"><Emitter id=\"3\"><Layer burst=\"4\"/></Emitter></Flare>\n";
    file = library->LoadFile(dir.file("1.flare").c_str());
    file->Prepare();
    EXPECT_TRUE(logLines().empty());
    auto* e = Start(3);
    Place(e, 0, 0);
    EXPECT_EQ(Frame(e).size(), 4u);
}

} // namespace
