#include "framework/graphics/Graphics.h"

#include "framework/graphics/GraphicsFakes.h"
#include "framework/util/StringUtil.h"

#include <gtest/gtest.h>

using graphicsfakes::FakeBatches;
using graphicsfakes::FakeFont;
using graphicsfakes::fakeImage;
using graphicsfakes::only;
using Quill::Color;
using Quill::Graphics;
using Quill::Rect;
using testsupport::FakeGraphic;
using GraphicsCalls = std::vector<std::string>;

namespace {

// A context drawing into a 100 x 100 image whose graphic records the calls.
class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        image = fakeImage(100, 100, &graphic);
        g = std::make_unique<Graphics>(image.get());
        graphic->calls.clear();
    }
    void TearDown() override { Graphics::EndRenderTarget(); }
    GraphicsCalls drawn() const { return only(graphic->calls, {"drawLine", "drawRect"}); }

    FakeBatches batches;
    FakeGraphic* graphic = nullptr;
    std::unique_ptr<Quill::QuillImage> image;
    std::unique_ptr<Graphics> g;
};

} // namespace

TEST_F(GraphicsTest, ANewScreenContextClipsToTheLogicalScreen) {
    Graphics screen;
    EXPECT_EQ(screen.destImage, nullptr);
    EXPECT_NE(screen.targetImage, nullptr);
    EXPECT_EQ(screen.clipRect, Rect(0, 0, 800, 600));
    EXPECT_EQ(screen.color, Color(0, 0, 0, 255));
    screen.PopState();
    EXPECT_EQ(screen.clipRect, Rect(0, 0, 800, 600));
    // An image context starts with the screen's clip until one is set.
    EXPECT_EQ(g->clipRect, Rect(0, 0, 800, 600));
    g->ClearClipRect();
    EXPECT_EQ(g->clipRect, Rect(0, 0, 100, 100));
}

TEST_F(GraphicsTest, ClipRectanglesNarrowAndAnEmptyClipStopsEveryPrimitive) {
    Graphics screen;
    screen.SetClipRect(-10, -10, 50, 50);
    EXPECT_EQ(screen.clipRect, Rect(0, 0, 40, 40));
    screen.ClipRect(100, 100, 10, 10);
    EXPECT_EQ(screen.clipRect, Rect(0, 0, 0, 0));

    g->Translate(5.9f, 5.9f); // clip positions take the truncated translation
    g->SetClipRect(0, 0, 20, 20);
    EXPECT_EQ(g->clipRect, Rect(5, 5, 20, 20));
    g->ClipRect(10, 10, 100, 100);
    EXPECT_EQ(g->clipRect, Rect(15, 15, 10, 10));
    g->ClipRect(Rect(100, 100, 10, 10));
    g->SetColor(Color(255, 255, 255));
    g->DrawLine(0, 0, 50, 50);
    g->FillRect(0, 0, 50, 50);
    g->DrawRect(0, 0, 50, 50);
    const Quill::PolyPoint square[] = {{0, 0}, {50, 0}, {50, 50}, {0, 50}};
    g->PolyFill(square, 4);
    EXPECT_EQ(drawn(), GraphicsCalls{});
}

TEST_F(GraphicsTest, FillRectTruncatesTheTranslationAndClampsColours) {
    g->Translate(10.7f, 0.0f);
    g->SetColor(Color(300, -5, 51, 510));
    g->FillRect(0, 0, 5, 5);
    EXPECT_EQ(drawn(), GraphicsCalls{"drawRect 10 0 15 5 1 0 0.2 1"});

    graphic->calls.clear();
    g->SetColor(Color(255, 255, 255, 0)); // alpha 0 draws nothing, nor does a negative one
    g->FillRect(0, 0, 5, 5);
    g->SetColor(Color(255, 255, 255, -20));
    g->DrawLine(0, 0, 5, 5);
    g->ClearRect(0, 0, 5, 5); // ClearRect fills black whatever the colour, then restores it
    EXPECT_EQ(drawn(), GraphicsCalls{"drawRect 10 0 15 5 0 0 0 1"});
    EXPECT_EQ(g->color, Color(255, 255, 255, -20));
}

TEST_F(GraphicsTest, LinesAreClippedToTheClipRectangle) {
    struct LineCase {
        int x1, y1, x2, y2;
        const char* expected; // null: dropped
    };
    const LineCase cases[] = {
        {-10, 2, 10, 2, "drawLine 0 2 4 2"}, // cut at both sides to the last column
        {-10, 5, 10, 5, nullptr},            // on the row below the last one
        {10, 2, -10, 2, "drawLine 0 2 4 2"}, // ends are ordered first
        {2, -10, 2, 10, "drawLine 2 0 2 4"}, // cut at top and bottom
        {-4, -4, 8, 8, "drawLine 0 0 4 4"},  // a diagonal moved along itself
        {6, 0, 9, 4, nullptr},               // wholly right of the clip
        {-6, 0, -1, 4, nullptr},             // wholly left of it
        {1, 1, 3, 3, "drawLine 1 1 3 3"},    // inside: unchanged
    };
    for (const auto& c : cases) {
        graphic->calls.clear();
        g->SetClipRect(0, 0, 5, 5);
        g->DrawLine(c.x1, c.y1, c.x2, c.y2);
        const GraphicsCalls lines = drawn();
        if (!c.expected) {
            EXPECT_EQ(lines, GraphicsCalls{}) << c.x1 << "," << c.y1;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << c.x1 << "," << c.y1;
        EXPECT_EQ(lines[0], std::string(c.expected) + " 0 0 0 1");
    }
    EXPECT_FALSE(graphic->linear); // lines are drawn without filtering
}

TEST_F(GraphicsTest, DrawRectPutsTheRightAndBottomEdgesOnXPlusWidth) {
    g->ClearClipRect();
    g->DrawRect(Rect(0, 0, 10, 10));
    EXPECT_EQ(drawn(), (GraphicsCalls{"drawLine 0 0 10 0 0 0 0 1", "drawLine 10 0 10 10 0 0 0 1", "drawLine 0 10 10 10 0 0 0 1",
                              "drawLine 0 0 0 10 0 0 0 1"}));
}

TEST_F(GraphicsTest, PolyFillDrawsOneSpanPerPixelRowWhoseCentreIsInside) {
    g->ClearClipRect();
    g->Translate(10, 20);
    g->SetColor(Color(0, 255, 0));
    const Quill::PolyPoint square[] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    g->PolyFill(square, 4);
    EXPECT_EQ(drawn(),
              (GraphicsCalls{"drawLine 10 20 14 20 0 1 0 1", "drawLine 10 21 14 21 0 1 0 1", "drawLine 10 22 14 22 0 1 0 1"}));
    // Not colourising: the graphic's blit colour is white.
    EXPECT_EQ(only(graphic->calls, {"setBlitColor"}), GraphicsCalls{"setBlitColor 1 1 1 1"});

    // A triangle cut by the clip: rows 0 and 1 only, spans limited to x < 3.
    // Span lines are clipped like any line, so a span reaching the clip's
    // right edge ends on its last column, which the engine's line leaves out.
    graphic->calls.clear();
    g->Translate(-10, -20);
    g->SetClipRect(0, 0, 3, 2);
    const Quill::PolyPoint triangle[] = {{0, 0}, {8, 0}, {0, 8}};
    g->PolyFill(triangle, 3);
    EXPECT_EQ(drawn(), (GraphicsCalls{"drawLine 0 0 2 0 0 1 0 1", "drawLine 0 1 2 1 0 1 0 1"}));

    graphic->calls.clear();
    g->PolyFill(triangle, 0);
    g->PolyFill(nullptr, 3);
    EXPECT_EQ(drawn(), GraphicsCalls{});
}

TEST_F(GraphicsTest, PolyFillHandlesConcaveShapesAsPairsOfCrossings) {
    g->ClearClipRect();
    // A "U": two prongs of width 2 joined by a base row.
    const Quill::PolyPoint u[] = {{0, 0}, {2, 0}, {2, 2}, {4, 2}, {4, 0}, {6, 0}, {6, 3}, {0, 3}};
    g->PolyFill(u, 8);
    EXPECT_EQ(drawn(), (GraphicsCalls{"drawLine 0 0 2 0 0 0 0 1", "drawLine 4 0 6 0 0 0 0 1", "drawLine 0 1 2 1 0 0 0 1",
                              "drawLine 4 1 6 1 0 0 0 1", "drawLine 0 2 6 2 0 0 0 1"}));
}

TEST_F(GraphicsTest, PushAndPopStateRestoreEveryFieldWithTheTransforms) {
    FakeFont font;
    g->SetColor(Color(1, 2, 3, 4));
    g->SetClipRect(1, 1, 5, 5);
    Quill::QuillEngineTransform t;
    t.Translate(3, 4);
    g->SetTransform(t);
    g->PushState();
    {
        Quill::GraphicsStateGuard guard(*g);
        g->SetColor(Color(9, 9, 9));
        g->SetFont(&font);
        g->SetDrawMode(1);
        g->SetColorizeImages(true);
        g->SetColorCodes(true);
        g->SetSmoothing(true);
        g->Translate(7, 7);
        g->ClearClipRect();
        g->PushTransform(t);
        EXPECT_EQ(g->transforms.size(), 2u);
    }
    EXPECT_EQ(g->GetColor(), Color(1, 2, 3, 4));
    EXPECT_EQ(g->clipRect, Rect(1, 1, 5, 5));
    EXPECT_EQ(g->GetFont(), nullptr);
    EXPECT_EQ(g->GetDrawMode(), 0);
    EXPECT_FALSE(g->GetColorizeImages() || g->GetColorCodes() || g->GetSmoothing());
    EXPECT_EQ(g->transX, 0.0f);
    ASSERT_EQ(g->transforms.size(), 1u);
    g->PopState(); // nothing left to pop
    EXPECT_EQ(g->GetColor(), Color(1, 2, 3, 4));
}

TEST_F(GraphicsTest, PushedTransformsCompose) {
    Quill::QuillEngineTransform a, b;
    a.Translate(10, 0);
    b.Scale(2, 2);
    g->PushTransform(a);
    g->PushTransform(b);
    // Row vectors: the point goes through the newer transform first.
    const KMatrix& top = g->transforms.back();
    EXPECT_FLOAT_EQ(top.m[0], 2.0f);
    EXPECT_FLOAT_EQ(top.m[12], -10.0f); // the engine form negates x offsets
    g->PopTransform();
    EXPECT_FLOAT_EQ(g->transforms.back().m[12], -10.0f);
    g->PopTransform();
    g->PopTransform();
    EXPECT_TRUE(g->transforms.empty());
    g->SetTransform(b);
    g->ClearTransforms();
    EXPECT_TRUE(g->transforms.empty());
}

TEST_F(GraphicsTest, DrawingSwitchesTheEngineRenderTargetBetweenContexts) {
    FakeGraphic* other = nullptr;
    auto otherImage = fakeImage(50, 50, &other);
    Graphics second(otherImage.get());
    Graphics screen;
    g->FillRect(0, 0, 1, 1);
    EXPECT_EQ(only(graphic->calls, {"beginRender", "endRender"}), GraphicsCalls{"beginRenderToTarget"});
    EXPECT_EQ(Graphics::GetCurrentRenderTarget(), image.get());
    g->FillRect(0, 0, 1, 1); // already bound: no second begin
    second.FillRect(0, 0, 1, 1);
    EXPECT_EQ(only(graphic->calls, {"beginRender", "endRender"}), (GraphicsCalls{"beginRenderToTarget", "endRenderToTarget"}));
    EXPECT_EQ(only(other->calls, {"beginRender"}), GraphicsCalls{"beginRenderToTarget"});
    // Drawing to the screen ends the image's target even though the screen
    // context has no graphic to draw with here.
    screen.FillRect(0, 0, 1, 1);
    EXPECT_EQ(only(other->calls, {"endRender"}), GraphicsCalls{"endRenderToTarget"});
    EXPECT_EQ(Graphics::GetCurrentRenderTarget(), nullptr);
    Graphics::EndRenderTarget(); // nothing bound: nothing to end
    EXPECT_EQ(only(other->calls, {"endRender"}).size(), 1u);
}

TEST_F(GraphicsTest, ACopyKeepsTheStateButNotTheSavedStates) {
    g->SetColor(Color(5, 6, 7));
    g->PushState();
    Graphics copy(*g);
    EXPECT_EQ(copy.color, Color(5, 6, 7));
    EXPECT_EQ(copy.destImage, image.get());
    copy.SetColor(Color(1, 1, 1));
    copy.PopState();
    EXPECT_EQ(copy.color, Color(1, 1, 1));

    Graphics screen;
    Graphics screenCopy(screen);
    EXPECT_NE(screenCopy.targetImage, screen.targetImage); // each owns its own empty image
}

// ---------------------------------------------------------------------------
// Text

namespace {

class GraphicsTextTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        font.SetColor(Color(255, 0, 0));
        g->SetFont(&font);
        g->ClearClipRect();
        g->SetColor(Color(0, 0, 255, 51));
    }
    GraphicsCalls text() const { return only(font.face.calls, {"text", "colour", "clipped", "multiline"}); }
    FakeFont font;
};

} // namespace

TEST_F(GraphicsTextTest, TextTakesTheFontColourWithTheContextAlpha) {
    g->Translate(10.7f, 0.0f);
    g->DrawString(L"ab", 0, 5);
    EXPECT_EQ(text(), (GraphicsCalls{"colour 1 0 0 0.2", "text ab 10.7 5 2"}));
    EXPECT_EQ(only(font.face.calls, {"alphaMode"}), GraphicsCalls{"alphaMode 1"});
    EXPECT_EQ(g->color, Color(0, 0, 255, 51));

    font.face.calls.clear();
    g->SetDrawMode(1);
    g->DrawString(L"ab", 0, 5);
    EXPECT_EQ(only(font.face.calls, {"alphaMode"}), GraphicsCalls{"alphaMode 0"});
}

// A font whose glyphs carry their own colours is tinted by the drawing
// colour, as pictures are.
TEST_F(GraphicsTextTest, ATintedFontTakesTheDrawingColourTimesItsOwn) {
    font.SetColor(Color(255, 255, 255));
    font.SetTinted(true);
    g->SetColor(Color(255, 0, 51, 51));
    g->DrawString(L"ab", 0, 5);
    EXPECT_EQ(text(), (GraphicsCalls{"colour 1 0 0.2 0.2", "text ab 0 5 2"}));
    EXPECT_EQ(g->color, Color(255, 0, 51, 51));
}

TEST_F(GraphicsTextTest, ShadowAndBoldCopiesComeBeforeTheText) {
    font.SetShadow(true);
    font.SetBold(true);
    g->DrawString(L"ab", 10, 20);
    EXPECT_EQ(text(), (GraphicsCalls{"colour 1 0 0 0.2", "colour 0 0 0 0.2", "text ab 12 21 2", "colour 1 0 0 0.2",
                             "text ab 11 20 2", "text ab 10 20 2"}));

    font.face.calls.clear();
    font.SetBold(false);
    g->DrawStringClipped(L"ab", 10, 20);
    // Box: 20 + 4 wide, ascent 15 + 23 high.
    EXPECT_EQ(text(), (GraphicsCalls{"colour 1 0 0 0.2", "colour 0 0 0 0.2", "clipped ab 11 21 34 58 -1", "colour 1 0 0 0.2",
                             "clipped ab 10 20 34 58 -1"}));
}

TEST_F(GraphicsTextTest, TheClipOnlyDecidesWhetherALineIsDrawn) {
    g->SetClipRect(0, 0, 15, 15);
    g->DrawString(L"abcdef", 10, 10); // overlaps the clip: drawn whole
    g->DrawString(L"abcdef", 15, 0);  // wholly right of it: not drawn
    g->DrawString(L"", 0, 0);
    EXPECT_EQ(only(text(), {"text"}), GraphicsCalls{"text abcdef 10 10 2"});
    g->SetClipRect(0, 0, 0, 0);
    g->DrawStringClipped(L"ab", 0, 0); // an empty box limits the face to 0
    EXPECT_EQ(only(text(), {"clipped"}), GraphicsCalls{"clipped ab 0 0 0 0 -1"});

    // Without a font, or with a font without a face, nothing is drawn.
    font.hasFace = false;
    g->DrawString(L"ab", 0, 0);
    EXPECT_EQ(g->WriteWordWrapped(L"ab", 0, 0, 100), 0);
    g->SetFont(nullptr);
    EXPECT_EQ(g->WriteString(L"ab", 0, 0), 0);
    EXPECT_EQ(g->DrawColoredString(L"ab", 0, 0), 0);
    EXPECT_EQ(g->GetWordWrappedHeight(L"ab", 100), 0);
    EXPECT_EQ(only(text(), {"text"}).size(), 1u);
}

TEST_F(GraphicsTextTest, ColourCodesSplitTheLineAndChangeTheContextColour) {
    struct CodeCase {
        const wchar_t* text;
        GraphicsCalls drawn;
        int width;
        Color after;
    };
    const Color start(0, 0, 255, 51);
    const CodeCase cases[] = {
        {L"ab^FF0000^cd", {"text ab 0 0 2", "text cd 20 0 2"}, 40, Color(255, 0, 0, 51)},
        {L"ab^^cd", {"text ab^cd 0 0 2"}, 50, start},
        {L"ab^1234", {"text ab 0 0 2"}, 20, start}, // too short for a code: the scan stops
        {L"a^0g0a0z^b", {"text a 0 0 2", "text b 10 0 2"}, 20, Color(0, 10, 0, 51)}, // bad digits count 0
        {L"a^00FF00^b^oldclr^c", {"text a 0 0 2", "text b 10 0 2", "text c 20 0 2"}, 30, start},
        {L"a^orange^b", {"text a 0 0 2", "text b 10 0 2"}, 20, Color(0, 0, 0, 51)},
    };
    for (const auto& c : cases) {
        font.face.calls.clear();
        g->SetColor(start);
        g->SetColorCodes(true);
        EXPECT_EQ(g->WriteString(c.text, 0, 0), c.width) << Quill::WideToNarrow(c.text);
        EXPECT_EQ(only(text(), {"text"}), c.drawn) << Quill::WideToNarrow(c.text);
        EXPECT_EQ(g->color, c.after) << Quill::WideToNarrow(c.text);
    }

    // With codes off a caret is an ordinary character.
    font.face.calls.clear();
    g->SetColorCodes(false);
    EXPECT_EQ(g->WriteString(L"ab^FF0000^cd", 0, 0), 120);
    EXPECT_EQ(only(text(), {"text"}), GraphicsCalls{"text ab^FF0000^cd 0 0 2"});
    // DrawColoredString turns the codes on for its call only.
    font.face.calls.clear();
    EXPECT_EQ(g->DrawColoredString(L"ab^00FF00^cd", 0, 0), 40);
    EXPECT_FALSE(g->GetColorCodes());
    EXPECT_EQ(g->color, Color(0, 255, 0, 51));
}

TEST_F(GraphicsTextTest, WriteStringJustifiesAndMeasuresRanges) {
    g->WriteString(L"abcd", 0, 0, 100, 0); // centred: (100 - 40) / 2
    g->WriteString(L"abcd", 0, 0, 100, 1); // right-aligned
    g->WriteString(L"abcd", 0, 0, 100, 7); // anything else: left
    EXPECT_EQ(only(text(), {"text"}), (GraphicsCalls{"text abcd 30 0 2", "text abcd 60 0 2", "text abcd 0 0 2"}));
    EXPECT_EQ(g->WriteString(L"abcdef", 0, 0, -1, -1, false, 2, 3), 30);
    EXPECT_EQ(g->WriteString(L"abcdef", 0, 0, -1, -1, false, 2, 99), 40);
    EXPECT_EQ(g->WriteString(L"abcdef", 0, 0, -1, -1, false, 9, 2), 0);
}

TEST_F(GraphicsTextTest, WordWrapUsesTheAscentAsLineSpacingAndAddsItToTheHeight) {
    font.SetShadow(true);
    g->Translate(5, 6);
    // 12 characters in 50 pixels: 3 lines of 20 with 2 gaps of the ascent.
    EXPECT_EQ(g->WriteWordWrapped(L"abcdefghijkl", 10, 20, 50), 3 * 20 + 2 * 15 + 15);
    EXPECT_EQ(only(font.face.calls, {"lineSpacing"}), (GraphicsCalls{"lineSpacing 15", "lineSpacing 3"}));
    EXPECT_EQ(only(text(), {"multiline"}),
              (GraphicsCalls{"multiline abcdefghijkl 16 66 27 0", "multiline abcdefghijkl 15 65 26 0"}));

    font.face.calls.clear();
    EXPECT_EQ(g->GetWordWrappedHeight(L"abcdefghijkl", 50, 5, 0), 3 * 20 + 2 * 5 + 15);
    EXPECT_EQ(only(text(), {"multiline"}), GraphicsCalls{});
    g->WriteWordWrapped(L"ab", 0, 0, 50, -1, 1);
    g->WriteWordWrapped(L"ab", 0, 0, 50, -1, 0);
    EXPECT_EQ(only(text(), {"multiline"}), (GraphicsCalls{"multiline ab 6 56 7 1", "multiline ab 5 55 6 1",
                                                  "multiline ab 6 56 7 2", "multiline ab 5 55 6 2"}));
}

TEST_F(GraphicsTextTest, ARectangleDropsTrailingWordsUntilTheTextFits) {
    // 10 characters a line: "aaaa bbbb cccc dddd" needs 2 lines, 1 fits in 40.
    const Rect box(0, 0, 100, 40);
    EXPECT_EQ(g->WriteWordWrapped(box, L"aaaa bbbb cccc dddd", 0), 35);
    EXPECT_EQ(only(text(), {"multiline"}), GraphicsCalls{"multiline aaaa bbbb 0 100 0 0"});
    font.face.calls.clear();
    // A rectangle without height keeps everything; one without width writes nothing.
    EXPECT_EQ(g->WriteWordWrapped(Rect(0, 0, 100, 0), L"aaaa bbbb cccc dddd", 0), 55);
    EXPECT_EQ(g->WriteWordWrapped(Rect(0, 0, 0, 40), L"aaaa", 0), 0);
    // Nothing fits: every word goes.
    EXPECT_EQ(g->WriteWordWrapped(Rect(0, 0, 100, 5), L"aaaa bbbb", 0), 35);
    EXPECT_EQ(only(text(), {"multiline"}), (GraphicsCalls{"multiline aaaa bbbb cccc dddd 0 100 0 0", "multiline  0 100 0 0"}));
}

TEST_F(GraphicsTest, ALostRenderTargetIsMadeAgainAndBoundAgain) {
    struct LostTarget : FakeGraphic {
        bool lost = true;
        bool isRenderTargetLost() override { return lost; }
    };
    auto* lost = new LostTarget;
    Quill::QuillImage target(lost);
    target.SetSize(20, 10);
    Graphics into(&target);
    EXPECT_EQ(only(lost->calls, {"makeRenderTarget", "clearRenderTarget"}),
              (GraphicsCalls{"makeRenderTarget 20 10", "clearRenderTarget"}));
    into.FillRect(0, 0, 1, 1);
    into.FillRect(0, 0, 1, 1); // still lost: bound again
    lost->lost = false;
    into.FillRect(0, 0, 1, 1);
    EXPECT_EQ(only(lost->calls, {"beginRender"}).size(), 2u);
    Graphics::EndRenderTarget();
}
