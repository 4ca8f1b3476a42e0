#pragma once

// An application on the Direct3D 9 window of the software device, started
// headless on the virtual clock from a program folder of fixtures, with its
// user folder and single-instance sockets in a temporary folder of this
// process. The test application records its updates and draws.

#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/util/PathUtil.h"
#include "framework/util/StringUtil.h"
#include "framework/widgets/Widget.h"
#include "platform/desktop/Display.h"
#include "platform/desktop/Input.h"
#include "platform/desktop/Window.h"
#include "platform/softgpu/Adapter.h"
#include "platform/system/Clock.h"
#include "platform/system/SingleInstance.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace apptest {

// The shipped defaults the fixtures start from.
inline const std::string kShippedSettings = "<Properties>\n"
                                            "<Boolean id=\"IsWindowed\">true</Boolean>\n"
                                            "<Boolean id=\"Muted\">false</Boolean>\n"
                                            "<Boolean id=\"WaitForVSync\">true</Boolean>\n"
                                            "<Boolean id=\"isWideScreen\">true</Boolean>\n"
                                            "<Integer id=\"MusicVolume\">25</Integer>\n"
                                            "<Integer id=\"SfxVolume\">100</Integer>\n"
                                            "<Integer id=\"VoiceVolume\">50</Integer>\n"
                                            "<Integer id=\"LocalSoundVolume\">50</Integer>\n"
                                            "<String id=\"ShippedOnly\">kept</String>\n"
                                            "</Properties>\n";

inline const std::string kStrings = "<Properties><String id=\"IDS_STR_LIST\">abc</String></Properties>\n";

// The user folder is fixed for the life of the process: point it (and the
// instance sockets) at a folder of our own before anything asks for it.
inline const std::string& ProcessUserFolder() {
    static testsupport::TempFolder folder;
    static const bool set = [] {
        setenv("XDG_DATA_HOME", folder.path().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
        return true;
    }();
    (void)set;
    return folder.path();
}

inline std::string UserFile(const std::string& name) {
    return Quill::WideToNarrow(Quill::GetAppDataFolder()) + name;
}

inline std::string LogText() {
    return testsupport::readFile(UserFile("log.txt"));
}

class TestApp : public Quill::QuillAppBase {
public:
    explicit TestApp(const std::string& programFolder) { m_programFolder = programFolder; }

    using QuillAppBase::m_autoMuteCount;
    using QuillAppBase::m_loadingCompleted;
    using QuillAppBase::m_loadingProcReturned;
    using QuillAppBase::m_loadingStarted;
    using QuillAppBase::m_loadingTasksDone;
    using QuillAppBase::m_loadingTaskTotal;
    using QuillAppBase::m_shuttingDown;
    using QuillAppBase::m_loadingThread;
    using QuillAppBase::m_screenHeight;
    using QuillAppBase::m_screenWidth;
    using QuillAppBase::m_windowed;

    void Update() override {
        trace += 'U';
        times.push_back(KMiscTools::getMilliseconds());
        QuillAppBase::Update();
        if (onUpdate)
            onUpdate(*this);
    }
    void UpdateF(float fraction) override {
        fractions.push_back(fraction);
        QuillAppBase::UpdateF(fraction);
    }
    void Draw(Quill::Graphics* g) override {
        trace += 'D';
        times.push_back(KMiscTools::getMilliseconds());
        QuillAppBase::Draw(g);
    }
    void PresentFrame(int& lastPresentTime, double& lag) override {
        if (onPresent)
            onPresent(*this);
        QuillAppBase::PresentFrame(lastPresentTime, lag);
    }
    void LoadingThreadProc() override {
        if (loadingProc)
            loadingProc(*this);
    }
    void LoadingThreadCompleted() override { ++handOffs; }
    bool ToggleFullScreen() override {
        ++toggles;
        return false;
    }
    void GotFocus() override {
        ++gotFocus;
        QuillAppBase::GotFocus();
    }
    void PreTerminate() override {
        if (onPreTerminate)
            onPreTerminate(*this);
    }
    void WriteSettings() override {
        if (onWriteSettings)
            onWriteSettings(*this);
        QuillAppBase::WriteSettings();
    }

    // Updates ('U') and draws ('D') with the raw engine time of each.
    std::string trace;
    std::vector<uint32_t> times;
    std::vector<float> fractions;
    int handOffs = 0, toggles = 0, gotFocus = 0;
    std::function<void(TestApp&)> onUpdate, onPresent, loadingProc, onPreTerminate, onWriteSettings;

    // Counts of one kind of step whose time falls in [from, to).
    int CountBetween(char kind, uint32_t from, uint32_t to) const {
        int n = 0;
        for (size_t i = 0; i < trace.size(); ++i)
            if (trace[i] == kind && times[i] >= from && times[i] < to)
                ++n;
        return n;
    }
    // Runs the loader to its end before the loop starts, so that tests do
    // not race a real thread against the virtual clock.
    void FinishLoadingFirst() {
        StartLoadingThread();
        while (!m_loadingProcReturned.load())
            std::this_thread::yield();
    }
};

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessUserFolder();
        std::filesystem::remove(UserFile("settings_reg.xml"));
        m_cwd = std::filesystem::current_path();
        namespace desk = plat::desktop;
        desk::resetDesktop();
        desk::clearTestOverrides();
        desk::setTestDesktopSize(1024, 768);
        desk::setTestRefreshRate(60);
        desk::clearKeyState();
        plat::softgpu::resetAdapter();
        plat::useVirtualClock(true);
        WriteProgramFile("data/properties/settings_reg.xml", kShippedSettings);
        WriteProgramFile("data/properties/default.xml", kStrings);
    }
    void TearDown() override {
        app.reset();
        plat::SingleInstance::release();
        plat::softgpu::resetAdapter();
        plat::desktop::resetDesktop();
        plat::desktop::clearTestOverrides();
        plat::desktop::clearKeyState();
        plat::useVirtualClock(false);
        std::filesystem::current_path(m_cwd);
    }

    void WriteProgramFile(const std::string& relative, const std::string& text) {
        const std::filesystem::path path = std::filesystem::path(m_program.path()) / relative;
        std::filesystem::create_directories(path.parent_path());
        testsupport::writeFile(path.string(), text);
    }
    static void WriteUserSettings(const std::string& text) {
        testsupport::writeFile(UserFile("settings_reg.xml"), text);
    }

    TestApp& Make() {
        app = std::make_unique<TestApp>(m_program.path());
        return *app;
    }
    // Made and started; fails the test when start-up fails.
    TestApp& Start() {
        TestApp& a = Make();
        EXPECT_TRUE(a.Init());
        return a;
    }

    std::unique_ptr<TestApp> app;

private:
    testsupport::TempFolder m_program;
    std::filesystem::path m_cwd;
};

} // namespace apptest
