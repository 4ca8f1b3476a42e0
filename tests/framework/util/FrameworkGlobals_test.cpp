/*
 * Pins the fixed names, paths and tables of the framework and the results of its small helpers.
 * The frame counter is fed invented tick times, so its rates do not depend on how fast the test
 * runs.
 */
#include "framework/util/FrameworkGlobals.h"

#include "framework/util/Clipboard.h"
#include "framework/util/Vector2.h"

#include <gtest/gtest.h>

using namespace Quill;

namespace {

TEST(FPSCounter, FirstTickStartsTheWindowAndRatesAreTakenAfterASecond) {
    FPSCounter counter(L"DrawFPS");
    counter.RegisterFrameTick(5000);
    EXPECT_EQ(counter.GetRate(), 0);
    // At 6000 exactly 1000 ms have passed and the rate still reads 0: the window closes only after
    // more than a second.
    for (uint32_t t = 5010; t <= 6000; t += 10) // 100 ticks within the second
        counter.RegisterFrameTick(t);
    EXPECT_EQ(counter.GetRate(), 0);
    // The count is scaled by the time really elapsed: 100 * 1000 / 1250 = 80.
    counter.RegisterFrameTick(6250); // 1250 ms after the start: 100 ticks counted
    EXPECT_EQ(counter.GetRate(), 80);
    counter.RegisterFrameTick(7251);
    EXPECT_EQ(counter.GetRate(), 0); // one tick in 1001 ms truncates to 0
}

TEST(FPSCounter, TheFourGlobalCountersAreNamed) {
    EXPECT_EQ(DrawFPSCounter().GetName(), L"DrawFPS");
    EXPECT_EQ(DirtyFPSCounter().GetName(), L"DirtyFPS");
    EXPECT_EQ(UpdateFPSCounter().GetName(), L"Update  FPS");
    EXPECT_EQ(UpdateFFPSCounter().GetName(), L"UpdateF FPS");
}

TEST(FrameworkConstants, IdentityPathsAndWhitelists) {
    EXPECT_EQ(kAppTitle, L"Quillmarsh: Tavi's Harvest");
    EXPECT_EQ(kStringTablePath, L"data/properties/default.xml");
    // Printable ASCII runs from 32 to 126, and 126 - 32 + 1 = 95.
    EXPECT_EQ(kPrintableChars.size(), 95u);
    EXPECT_EQ(kPrintableChars.front(), L' ');
    EXPECT_EQ(kPrintableChars.back(), L'~');
    ASSERT_NE(ResourceAttributeWhitelist(L"Image"), nullptr);
    EXPECT_EQ(ResourceAttributeWhitelist(L"Image")->size(), 26u);
    EXPECT_EQ(ResourceAttributeWhitelist(L"Image")->count(L"Alias"), 0u);
    EXPECT_EQ(ResourceAttributeWhitelist(L"Music")->count(L"forceload"), 1u);
    // An unlisted type gives null, not an empty set, so callers have to test the pointer.
    EXPECT_EQ(ResourceAttributeWhitelist(L"Resources"), nullptr);
}

TEST(DebugPrintf, WritesTheTextAsItIsOrNothing) {
    testing::internal::CaptureStderr();
    DebugPrintf(L"focus %d %ls", 3, L"caf\u00e9");
    DebugPrintf(L"%ls", std::wstring(1, wchar_t(0xDC00)).c_str()); // not representable
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "focus 3 caf\xC3\xA9");
}

TEST(Clipboard, TextGoesOutAndComesBack) {
    CopyTextToClipboard(L"Tavi \u00e9\u20ac");
    EXPECT_EQ(GetClipboardText(), L"Tavi \u00e9\u20ac");
    CopyTextToClipboard(L"");
    EXPECT_EQ(GetClipboardText(), L"");
}

TEST(Vector2, NormalizeKeepsTheZeroVector) {
    const Vector2 v = Vector2(3, -4).Normalize();
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, -0.8f);
    // Dividing by the length 0 would give NaN, which equals nothing, so both comparisons below
    // would fail.
    const Vector2 zero = Vector2().Normalize();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
}

} // namespace
