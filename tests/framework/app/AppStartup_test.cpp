/*
 * Follows the application from its first start to its end: the order in which log, settings, sound
 * and window come up, the refusal of a second copy, the choice of renderer and aspect correction,
 * and the loading thread. Start gives a running application, while Make gives one on which Init
 * has not run, for tests where Init may fail. Desktop size, renderer faults and user settings are
 * read during start-up, so they are set beforehand. Tests that start more than once must reset
 * `app` and release the single instance between rounds.
 */
#include "engine/graphics/KGraphic.h"
#include "engine/image/KImage.h"
#include "framework/app/QuillAppBase.h"
#include "framework/graphics/QuillFont.h"
#include "framework/properties/QuillProperties.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/app/AppTestSupport.h"

#include "engine/window/KWindow.h"

namespace {

using apptest::AppTest;
using apptest::LogText;

// When `from` is npos the search finds nothing and gives npos again, so a missing first line makes
// the searches based on it fail as well.
size_t Find(const std::string& text, const std::string& what, size_t from = 0) {
    return text.find(what, from);
}

TEST_F(AppTest, StartsUpInOrderWithTheWindowAndTheManagers) {
    auto& a = Start();
    ASSERT_NE(a.GetWindow(), nullptr);
    EXPECT_EQ(Quill::GetApp(), &a);
    EXPECT_EQ(a.GetRendererCode(), 3);
    EXPECT_EQ(a.GetScreenWidth(), 1024);
    EXPECT_EQ(a.GetScreenHeight(), 768);
    EXPECT_TRUE(a.IsWindowed());
    for (const void* manager :
         {(const void*)a.GetResourceManager(), (const void*)a.GetImageManager(), (const void*)a.GetFontManager(),
          (const void*)a.GetSoundManager(), (const void*)a.GetMusicManager(), (const void*)a.GetWidgetManager(),
          (const void*)a.GetScreenGraphics(), (const void*)a.GetScreenImage()})
        EXPECT_NE(manager, nullptr);
    // Widgets are laid out in a fixed area of 800 by 600, whatever the screen size, here 1024 by
    // 768.
    EXPECT_EQ(a.GetWidgetManager()->screenArea.width, 800);
    EXPECT_EQ(a.GetWidgetManager()->screenArea.height, 600);
    EXPECT_EQ(a.GetStrings()->GetString(L"IDS_STR_LIST", L""), L"abc");
    // Bitmap fonts find their glyph pages through the application's images.
    EXPECT_EQ(Quill::QuillFont::GetImageManager(), a.GetImageManager());

    // Log first, then the user settings (absent on a first run), sound
    // before the window.
    const std::string log = LogText();
    const size_t opened = Find(log, "Start log");
    const size_t settings = Find(log, "Properties File not found", opened);
    const size_t sound = Find(log, "Sound: DirectSound initialized", opened);
    const size_t window = Find(log, "D3D9: game window successfully created", opened);
    // These checks have to come before the comparisons: npos is the largest size_t, so a missing
    // line would otherwise count as the latest one and pass.
    ASSERT_NE(opened, std::string::npos) << log;
    ASSERT_NE(settings, std::string::npos) << log;
    ASSERT_NE(sound, std::string::npos) << log;
    ASSERT_NE(window, std::string::npos) << log;
    EXPECT_LT(settings, sound);
    EXPECT_LT(sound, window);
}

TEST_F(AppTest, ASecondCopyIsRefusedWhileTheFirstRunsAndRaisesIt) {
    auto& a = Start();
    const KWindowHandle window = a.GetWindow()->getWindowHandle();
    a.GetWindow()->minimize();
    ASSERT_TRUE(plat::desktop::isMinimized(window));
    // The helper is a separate process that tries to claim the same instance name; it ends with 1
    // when refused and with 0 when the name was free.
    const testsupport::ChildResult second =
        testsupport::runHelper("instance_probe", {"Quillmarsh: Tavi's Harvest-88d106b0-1fc6-11df"});
    EXPECT_EQ(second.exitCode, 1);
    // The next pass of the loop brings the running copy forward.
    a.onUpdate = [](apptest::TestApp& self) { self.Shutdown(); };
    // The request to come forward is only noted when it arrives and carried out by the loop, so
    // one pass has to run.
    a.Run();
    EXPECT_FALSE(plat::desktop::isMinimized(window));
    EXPECT_EQ(plat::desktop::foregroundWindow(), window);
    const testsupport::ChildResult other = testsupport::runHelper("instance_probe", {"Another program"});
    EXPECT_EQ(other.exitCode, 0);
}

// The sockets in the runtime folder: the running copy listens on one.
std::vector<std::string> InstanceSockets() {
    std::vector<std::string> sockets;
    // With an error code passed in, a folder that does not exist gives an empty list and not an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(plat::SingleInstance::runtimeFolder(), ec))
        if (entry.path().extension() == ".sock")
            sockets.push_back(entry.path().filename().string());
    return sockets;
}

TEST_F(AppTest, TheRunningCopysSocketIsRemovedWhenItEnds) {
    auto& a = Start();
    a.onUpdate = [](apptest::TestApp& self) { self.Shutdown(); };
    a.Run();
    // The end of the loop does not remove the socket; that happens when the application object is
    // destroyed.
    EXPECT_EQ(InstanceSockets().size(), 1u);
    app.reset();
    // The message is only built when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(InstanceSockets().empty()) << InstanceSockets().front();
}

TEST_F(AppTest, DesktopShapeDecidesTheAspectCorrection) {
    struct Case {
        int width, height;
        bool wideSetting;
        bool noCorrection;
        bool correction;
    };
    // 1280 by 1024 and 2560 by 1080 lie outside the accepted shapes, so correction stays off even
    // with the wide-screen setting on. 1920 by 1080 is about 1.78, where the setting decides, and
    // 1024 by 768 is about 1.33.
    const Case cases[] = {
        {1280, 1024, true, true, false}, // 1.25
        {2560, 1080, true, true, false}, // about 2.37
        {1920, 1080, true, false, true}, {1920, 1080, false, false, false}, {1024, 768, true, false, true},
    };
    for (const Case& c : cases) {
        // Set before Start, because the shape of the desktop is judged while the window is
        // created.
        plat::desktop::setTestDesktopSize(c.width, c.height);
        WriteUserSettings(std::string("<Properties><Boolean id=\"isWideScreen\">") +
                          (c.wideSetting ? "true" : "false") + "</Boolean></Properties>");
        auto& a = Start();
        ASSERT_NE(a.GetWindow(), nullptr);
        EXPECT_EQ(a.IsNoAspectCorrection(), c.noCorrection) << c.width << "x" << c.height;
        EXPECT_EQ(a.GetWindow()->getAspectCorrection(), c.correction) << c.width << "x" << c.height;
        app.reset();
        plat::SingleInstance::release();
    }
}

TEST_F(AppTest, WithoutAnyRendererStartUpFailsAndShutsDown) {
    plat::softgpu::adapter().faults.runtimeCreateFails = true;
    plat::softgpu::adapter().faults.runtime8CreateFails = true;
    auto& a = Make();
    const bool started = a.Init();
    // Failing both Direct3D runtimes does not settle the outcome: where the display offers an
    // OpenGL context, Init still succeeds, and the failure checks below do not apply.
    if (started) {
        // The OpenGL window took over: it reports its own code.
        EXPECT_EQ(a.GetRendererCode(), 1);
        return;
    }
    EXPECT_EQ(a.GetWindow(), nullptr);
    // A failed Init marks the application as shut down, so nothing goes on to run it without a
    // window.
    EXPECT_TRUE(a.IsShutdown());
    EXPECT_NE(LogText().find("Quill:QuillAppBase::Init :Error: Creating Render Device!"), std::string::npos);
}

TEST_F(AppTest, WhenBothDirect3DFacesFailTheOpenGLWindowTakesOverAndDraws) {
    plat::softgpu::adapter().faults.runtimeCreateFails = true;
    plat::softgpu::adapter().faults.runtime8CreateFails = true;
    auto& a = Make();
    if (!a.Init())
        GTEST_SKIP() << "no OpenGL context on this display";
    ASSERT_EQ(a.GetRendererCode(), 1);
    EXPECT_NE(LogText().find("OpenGL: game window successfully created"), std::string::npos);

    // A picture drawn through the engine lands in the OpenGL back buffer.
    std::unique_ptr<KGraphic> green(KMiscTools::createKGraphic());
    ASSERT_NE(green, nullptr);
    // The pixels are opaque green: alpha FF, red 00, green C0, blue 00.
    const std::vector<uint32_t> pixels(64 * 64, 0xFF00C000u);
    ASSERT_TRUE(green->makePictureFromArray(pixels.data(), 64, 64, true, false));
    green->blitRect(0, 0, 64, 64, 100, 100);
    testsupport::TempFolder shots;
    ASSERT_TRUE(a.GetWindow()->saveBackBuffer(shots.file("frame.png").c_str(), K_IMAGE_PNG));
    const std::string bytes = testsupport::readFile(shots.file("frame.png"));
    KImage frame;
    ASSERT_TRUE(
        frame.decodeImage(K_IMAGE_PNG, reinterpret_cast<const unsigned char*>(bytes.data()), long(bytes.size())));
    // The sample is taken at game position 132, so a smaller frame could not be read there.
    ASSERT_GT(frame.getWidth(), 132);
    ASSERT_GT(frame.getHeight(), 132);
    // Solid interior of the picture, as drawn at the game size.
    const double sx = double(frame.getWidth()) / 800.0, sy = double(frame.getHeight()) / 600.0;
    const uint32_t middle = frame.getPixels()[size_t(132 * sy) * size_t(frame.getWidth()) + size_t(132 * sx)];
    // The mask drops the alpha byte, so only the colour is compared.
    EXPECT_EQ(middle & 0xFFFFFFu, 0x00C000u) << std::hex << middle;
    // Let go while the application and its window still exist, as the picture was made for that
    // window's renderer.
    green.reset();
}

TEST_F(AppTest, LoadingThreadReportsProgressAndHandsOffOnce) {
    auto& a = Start();
    EXPECT_FLOAT_EQ(a.GetLoadingThreadProgress(), 0.0f); // not started

    std::atomic<bool> release{false};
    a.loadingProc = [&](apptest::TestApp& self) {
        // The total is stored before the count of finished tasks, so once the test sees 2 done the
        // total of 4 is there as well, and the progress is 2 / 4 = 0.5.
        self.m_loadingTaskTotal = 4;
        self.m_loadingTasksDone = 2;
        while (!release.load())
            std::this_thread::yield();
        // 9 / 4 would be 2.25; the reported progress is held at 1.
        self.m_loadingTasksDone = 9; // more done than announced
    };
    a.StartLoadingThread();
    while (a.m_loadingTasksDone.load() != 2)
        std::this_thread::yield();
    EXPECT_FLOAT_EQ(a.GetLoadingThreadProgress(), 0.5f);
    // The hand-off happens in Update, on the thread that calls it, and only after the loading
    // procedure has returned.
    a.Update(); // nothing to hand off yet
    EXPECT_EQ(a.handOffs, 0);

    release = true;
    while (!a.m_loadingProcReturned.load())
        std::this_thread::yield();
    EXPECT_FLOAT_EQ(a.GetLoadingThreadProgress(), 1.0f);
    a.Update();
    // The second call finds loading already completed, so it must not hand off again.
    a.Update();
    EXPECT_EQ(a.handOffs, 1);
    EXPECT_TRUE(a.m_loadingCompleted.load());
    EXPECT_EQ(a.m_loadingThread, nullptr);

    // With a total of 0 there is nothing to divide by, and the answer must be 0. The completed
    // flag is cleared too, to bring back the state of a load still under way.
    a.m_loadingTaskTotal = 0;
    a.m_loadingCompleted = false;
    EXPECT_FLOAT_EQ(a.GetLoadingThreadProgress(), 0.0f); // started, but nothing announced
}

// A screen that starts a load while the game is being torn down gets no
// loader: it would run on into managers that are about to go.
TEST_F(AppTest, NoLoaderStartsOnceShutdownHasBegun) {
    auto& a = Start();
    bool ran = false;
    a.loadingProc = [&](apptest::TestApp&) { ran = true; };
    // Set directly, without a real shutdown, so that the refusal can be tested while the managers
    // still exist.
    a.m_shuttingDown = true;
    a.StartLoadingThread();
    EXPECT_FALSE(a.m_loadingStarted.load());
    EXPECT_EQ(a.m_loadingThread, nullptr);
    // Must return at once when there is no thread; had one been started, this would let it finish
    // before `ran` is read.
    a.WaitForLoadingThread();
    EXPECT_FALSE(ran);
    // Put back so that the application is destroyed from its ordinary state.
    a.m_shuttingDown = false;
}

TEST_F(AppTest, CursorIndicesBeyondTwelveAreIgnored) {
    auto& a = Start();
    a.SetCursor(2);
    EXPECT_EQ(a.GetCursor(), 2);
    // 13 is the first index refused, and the cursor chosen before stays; 12 is the last one
    // accepted.
    a.SetCursor(13);
    EXPECT_EQ(a.GetCursor(), 2);
    a.SetCursor(12);
    EXPECT_EQ(a.GetCursor(), 12);
}

} // namespace
