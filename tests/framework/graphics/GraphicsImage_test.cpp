/*
 * Checks where Quill::Graphics puts images by reading the calls that fakes record instead of
 * looking at pixels. Each recorded call is a line of text, a name followed by numbers, which the
 * helpers turn back into source and destination corners. Ordinary image draws arrive as quads on
 * the image's own fake graphic, while nine-patch boxes and textured triangles arrive as triangles
 * on the shared fake batch. Quad records build up until a test clears them, so checks depend on
 * what was drawn since the last clear.
 */
#include "framework/graphics/Graphics.h"

#include "framework/graphics/GraphicsFakes.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

using graphicsfakes::FakeBatches;
using graphicsfakes::fakeImage;
using graphicsfakes::only;
using Quill::Color;
using Quill::Graphics;
using Quill::QuillImage;
using Quill::Rect;
using Quill::TexturedVertex;
using testsupport::FakeGraphic;
using Calls = std::vector<std::string>;

namespace {

// The numbers of a recorded call.
std::vector<double> numbers(const std::string& call) {
    // Skips the call's name. Without a space, find() gives npos, and npos + 1 wraps to 0, so the
    // whole string is kept and parsing stops at the name with an empty result.
    std::istringstream in(call.substr(call.find(' ') + 1));
    std::vector<double> out;
    for (double v; in >> v;)
        out.push_back(v);
    return out;
}

// Source and destination corners of the quads drawn since the last call.
struct Quad {
    // The first index is the corner and the second is x or y. Entry i of src lands on entry i of
    // dst; unturned images go top-left, top-right, bottom-right, bottom-left.
    double src[4][2], dst[4][2];
};

class GraphicsImageTest : public ::testing::Test {
protected:
    // Most expected corners below follow from this 20 x 10 size: centred on (50, 50), for example,
    // the picture spans 40 to 60 and 45 to 55.
    void SetUp() override { picture = fakeImage(20, 10, &graphic); }

    std::vector<Quad> quads() {
        std::vector<Quad> out;
        for (const auto& c : only(graphic->calls, {"blitArbitraryQuad"})) {
            const auto v = numbers(c);
            Quad q;
            for (int i = 0; i < 4; ++i) {
                // A record holds eight source numbers, then eight destination numbers. Corner 2
                // therefore reads its source from v[4] and v[5] and its destination from v[12] and
                // v[13]. The indexing is unchecked, so the record must have all sixteen.
                q.src[i][0] = v[size_t(2 * i)];
                q.src[i][1] = v[size_t(2 * i + 1)];
                q.dst[i][0] = v[size_t(8 + 2 * i)];
                q.dst[i][1] = v[size_t(9 + 2 * i)];
            }
            out.push_back(q);
        }
        // Drops every record of this graphic, setBlitColor included, so state calls have to be
        // checked before quads() is used.
        graphic->calls.clear();
        return out;
    }
    // The one quad drawn, as its destination corners in order.
    void expectQuadAt(std::initializer_list<double> corners, double tolerance = 1e-4) {
        const auto drawn = quads();
        // A failed ASSERT returns from this helper only; the calling test carries on. The list
        // must hold eight values, since the loops below step through it without a check.
        ASSERT_EQ(drawn.size(), 1u);
        auto it = corners.begin();
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 2; ++k)
                EXPECT_NEAR(drawn[0].dst[i][k], *it++, tolerance) << "corner " << i;
    }
    // Unlike quads(), this leaves the record in place, so counts add up over a test.
    Calls triangles() { return only(FakeBatches::last()->calls, {"triangle"}); }

    // Declared before g, so it is constructed before the context and destroyed after it.
    FakeBatches batches;
    Graphics g;
    FakeGraphic* graphic = nullptr;
    std::unique_ptr<QuillImage> picture;
};

} // namespace

TEST_F(GraphicsImageTest, PlacedImagesKeepTheirSizeAndFollowTheTranslation) {
    g.Translate(5, 5);
    g.DrawImage(picture.get(), 10, 20);
    expectQuadAt({15, 25, 35, 25, 35, 35, 15, 35});

    // Odd sizes land half a pixel left and up.
    FakeGraphic* oddGraphic = nullptr;
    // A second image records into its own graphic, so these calls don't show up in quads().
    auto odd = fakeImage(21, 11, &oddGraphic);
    g.Translate(-5, -5);
    g.DrawImageF(odd.get(), 0.0f, 0.0f);
    const auto v = numbers(only(oddGraphic->calls, {"blitArbitraryQuad"}).at(0));
    // Half of 21 truncates to 10 while the true half is 10.5, which leaves the corner at -0.5; 11
    // gives 5 - 5.5 in the same way.
    EXPECT_EQ(std::vector<double>(v.begin(), v.begin() + 8), (std::vector<double>{0, 0, 21, 0, 21, 11, 0, 11}));
    EXPECT_EQ(std::vector<double>(v.begin() + 8, v.end()),
              (std::vector<double>{-0.5, -0.5, 20.5, -0.5, 20.5, 10.5, -0.5, 10.5}));

    g.DrawImage(picture.get(), 0, 0, Rect(5, 0, 10, 10)); // a source rectangle at its own size
    const auto drawn = quads();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].src[0][0], 5);
    EXPECT_EQ(drawn[0].dst[2][0], 10);
    g.DrawImageF(picture.get(), 0.25f, 0.0f);
    expectQuadAt({0.25, 0, 20.25, 0, 20.25, 10, 0.25, 10});
}

TEST_F(GraphicsImageTest, StretchingPutsTheSourceCentreOnTheTruncatedDestinationCentre) {
    FakeGraphic* bigGraphic = nullptr;
    auto big = fakeImage(100, 50, &bigGraphic);
    // The centre of 201 truncates to 100, and 100 -/+ 100.5 gives -0.5 and 200.5. The even height
    // has its centre at 50 and spans exactly 0 to 100.
    g.DrawImage(big.get(), 0, 0, 201, 100);
    const auto v = numbers(only(bigGraphic->calls, {"blitArbitraryQuad"}).at(0));
    EXPECT_NEAR(v[8], -0.5, 1e-4);
    EXPECT_NEAR(v[9], 0, 1e-4);
    EXPECT_NEAR(v[12], 200.5, 1e-4);
    EXPECT_NEAR(v[13], 100, 1e-4);

    g.DrawImageScaled(picture.get(), Rect(10, 10, 40, 20), Rect(0, 0, 20, 10));
    expectQuadAt({10, 10, 50, 10, 50, 30, 10, 30});
}

TEST_F(GraphicsImageTest, MirroredImagesFlipInPlace) {
    g.DrawImageMirror(picture.get(), 0, 0, true);
    // Source corner 1 (the top-left) lands on the top-right.
    expectQuadAt({20, 0, 0, 0, 0, 10, 20, 10});
    g.DrawImageMirror(picture.get(), 0, 0, false);
    expectQuadAt({0, 0, 20, 0, 20, 10, 0, 10});
    // Stretched and flipped together: the mirror axis is the middle of the 40-pixel destination,
    // not of the 20-pixel source.
    g.DrawImageMirror(picture.get(), Rect(0, 0, 40, 10), Rect(0, 0, 20, 10), true);
    expectQuadAt({40, 0, 0, 0, 0, 10, 40, 10});
}

TEST_F(GraphicsImageTest, RotationTurnsAboutTheMiddleOrAGivenPoint) {
    FakeGraphic* wideGraphic = nullptr;
    auto wide = fakeImage(40, 20, &wideGraphic);
    g.DrawImageRotatedF(wide.get(), 0.0f, 0.0f, 90.0f);
    // A 20 x 40 footprint centred on (20, 10); a positive angle turns
    // counter-clockwise, so the top-left corner goes to the bottom-left.
    auto v = numbers(only(wideGraphic->calls, {"blitArbitraryQuad"}).at(0));
    // The top-left corner lies (-20, -10) from the centre. With y pointing down, the quarter turn
    // takes (x, y) to (y, -x), so it moves to (-10, 20), which is (10, 30) on the target.
    const double expected[8] = {10, 30, 10, -10, 30, -10, 30, 30};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(v[size_t(8 + i)], expected[i], 1e-3) << i;

    // About the top-left corner: that corner stays at (x, y).
    wideGraphic->calls.clear();
    // The record was cleared first because at(0) reads the oldest quad. The bottom-right corner,
    // (40, 20) from the pivot, turns to (20, -40).
    g.DrawImageRotated(wide.get(), 7, 9, 90.0f, 0, 0);
    v = numbers(only(wideGraphic->calls, {"blitArbitraryQuad"}).at(0));
    EXPECT_NEAR(v[8], 7, 1e-3);
    EXPECT_NEAR(v[9], 9, 1e-3);
    EXPECT_NEAR(v[12], 7 + 20, 1e-3);
    EXPECT_NEAR(v[13], 9 - 40, 1e-3);

    // With a source rectangle the turn is about the source's middle.
    const Rect cel(0, 0, 10, 10);
    // The middle is (5, 5), from the 10 x 10 cel; the whole picture would have turned about (10,
    // 5).
    g.DrawImageRotated(picture.get(), 0, 0, 180.0f, &cel);
    expectQuadAt({10, 10, 0, 10, 0, 0, 10, 0}, 1e-3);
}

TEST_F(GraphicsImageTest, TransformsApplyToTheSourceCentredOnThePoint) {
    Quill::Transform t;
    g.DrawImageTransform(picture.get(), t, 50, 50);
    expectQuadAt({40, 45, 60, 45, 60, 55, 40, 55});
    t.Scale(2, 3);
    // The 10 x 10 source scaled by 2 and 3 is 20 x 30, centred on (50, 50).
    g.DrawImageTransform(picture.get(), t, Rect(0, 0, 10, 10), 50, 50);
    expectQuadAt({40, 35, 60, 35, 60, 65, 40, 65});
    // The same scale passed as a matrix, now on the whole picture: 40 x 30 about the origin.
    g.DrawImageMatrix(picture.get(), t.GetMatrix(), 0, 0);
    expectQuadAt({-20, -15, 20, -15, 20, 15, -20, 15});
}

TEST_F(GraphicsImageTest, SourcesPastTheEdgeAreCutUnlessTheTextureWraps) {
    g.DrawImage(picture.get(), 0, 0, Rect(10, 0, 20, 10));
    auto drawn = quads();
    ASSERT_EQ(drawn.size(), 1u);
    // The source asks for x 10 to 30 of an image 20 wide.
    EXPECT_EQ(drawn[0].src[1][0], 20); // cut to the image's right edge
    picture->SetWrapMode(1);
    g.DrawImage(picture.get(), 0, 0, Rect(10, 0, 20, 10));
    drawn = quads();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].src[1][0], 30);
}

TEST_F(GraphicsImageTest, CelsAndAnimationFramesPickTheirSourceRectangle) {
    FakeGraphic* sheetGraphic = nullptr;
    auto sheet = fakeImage(80, 40, &sheetGraphic);
    sheet->SetCols(4);
    sheet->SetRows(2);
    // Cels are 80 / 4 by 40 / 2, so 20 x 20. Cel 5 is column 5 % 4 = 1 and row 5 / 4 = 1, with its
    // source at (20, 20).
    g.DrawImageCel(sheet.get(), 0, 0, 5); // column 1, row 1
    g.DrawImageCel(sheet.get(), Rect(0, 0, 40, 40), 3, 0);
    sheet->SetNumFrames(3);
    g.DrawImageCel(sheet.get(), 0, 0, 4); // 4 % 3 frames: cel 1
    const auto calls = only(sheetGraphic->calls, {"blitArbitraryQuad"});
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(numbers(calls[0])[0], 20);
    EXPECT_EQ(numbers(calls[0])[1], 20);
    EXPECT_EQ(numbers(calls[1])[0], 60);
    EXPECT_EQ(numbers(calls[1])[12], 40); // stretched to the 40-pixel destination
    EXPECT_EQ(numbers(calls[2])[0], 20);

    // A grid without columns or frames divides by nothing and draws nothing.
    sheetGraphic->calls.clear();
    // One frame and zero columns here, then four columns and zero frames below, so each zero is
    // tested apart from the other.
    sheet->SetNumFrames(1);
    sheet->SetCols(0);
    g.DrawImageCel(sheet.get(), 0, 0, 5);
    sheet->SetCols(4);
    sheet->SetNumFrames(0);
    g.DrawImageCel(sheet.get(), 0, 0, 5);
    EXPECT_EQ(only(sheetGraphic->calls, {"blitArbitraryQuad"}), Calls{});

    // Animation frames run down a single column.
    FakeGraphic* stripGraphic = nullptr;
    auto strip = fakeImage(10, 30, &stripGraphic);
    strip->SetRows(3);
    g.DrawImageAnim(strip.get(), 0, 0, 0);
    const auto anim = numbers(only(stripGraphic->calls, {"blitArbitraryQuad"}).at(0));
    EXPECT_EQ(std::vector<double>(anim.begin(), anim.begin() + 8), (std::vector<double>{0, 0, 10, 0, 10, 10, 0, 10}));
}

TEST_F(GraphicsImageTest, EmptySourcesAndMissingImagesDrawNothing) {
    g.DrawImage(picture.get(), Rect(0, 0, 10, 10), Rect(0, 0, 0, 10));
    g.DrawImageMirror(picture.get(), Rect(0, 0, 10, 10), Rect(0, 0, 10, 0), true);
    g.DrawImageBox(Rect(0, 0, 0, 5), Rect(0, 0, 10, 10), picture.get());
    // The source starts at x = 25 on a 20-pixel image, so cutting it to the image leaves no width.
    g.DrawImage(picture.get(), 0, 0, Rect(25, 0, 5, 5)); // wholly right of the image
    EXPECT_EQ(quads().size(), 0u);
    EXPECT_EQ(triangles(), Calls{});
    g.DrawImage(nullptr, 0, 0);
    g.DrawImageRotatedF(nullptr, 0, 0, 10);
    g.DrawTrianglesTex(nullptr, nullptr, 1);
    QuillImage noGraphic(nullptr);
    // A real size ensures that the missing graphic, not an empty source, is what stops the draw.
    noGraphic.SetSize(10, 10);
    g.DrawImage(&noGraphic, 0, 0);
    g.DrawImageBox(Rect(0, 0, 10, 10), &noGraphic);
    EXPECT_EQ(triangles(), Calls{});
}

TEST_F(GraphicsImageTest, ImageStateFollowsColourDrawModeAndSmoothing) {
    g.DrawImage(picture.get(), 0, 0);
    EXPECT_EQ(only(graphic->calls, {"setBlitColor"}), Calls{"setBlitColor 1 1 1 1"});
    // The two numberings run opposite: draw mode 0 sets alpha mode 1, and draw mode 1 sets alpha
    // mode 0.
    EXPECT_EQ(graphic->alphaMode, 1);
    EXPECT_FALSE(graphic->linear);
    graphic->calls.clear();

    g.SetColor(Color(255, 0, 0, 300)); // alphas past 255 are clamped
    g.SetColorizeImages(true);
    g.SetDrawMode(1);
    g.SetSmoothing(true);
    g.DrawImage(picture.get(), 0, 0);
    EXPECT_EQ(only(graphic->calls, {"setBlitColor"}), Calls{"setBlitColor 1 0 0 1"});
    EXPECT_EQ(graphic->alphaMode, 0);
    EXPECT_TRUE(graphic->linear);
    // The image's own flag wins although the context still has smoothing on.
    picture->SetNoSmoothing(true);
    g.DrawImage(picture.get(), 0, 0);
    EXPECT_FALSE(graphic->linear);
}

TEST_F(GraphicsImageTest, NinePatchKeepsCornersAndStretchesEdgesAndCentre) {
    FakeGraphic* boxGraphic = nullptr;
    auto box = fakeImage(30, 30, &boxGraphic);
    g.Translate(1, 2);
    g.DrawImageBox(Rect(0, 0, 100, 40), box.get());
    const Calls drawn = triangles();
    // Nine patches of two triangles each, all inside the single batch checked next.
    ASSERT_EQ(drawn.size(), 18u);
    EXPECT_EQ(only(FakeBatches::last()->calls, {"beginBatch", "endBatch"}), (Calls{"beginBatch", "endBatch"}));
    // Sets fold shared corners together, leaving just the grid lines; a stray or missing line
    // changes the set.
    std::set<double> xs, ys, us, vs;
    for (const auto& t : drawn) {
        const auto v = numbers(t);
        for (int i = 0; i < 3; ++i) {
            // A triangle record is three source pairs in texels, three destination pairs, then
            // three colour numbers.
            us.insert(v[size_t(2 * i)]);
            vs.insert(v[size_t(2 * i + 1)]);
            xs.insert(v[size_t(6 + 2 * i)]);
            ys.insert(v[size_t(7 + 2 * i)]);
        }
        EXPECT_EQ(std::vector<double>(v.end() - 3, v.end()), (std::vector<double>{1, 1, 1})); // opaque white
    }
    // The corners stay 10 wide: 0, 10, 90 and 100, moved by the translation of 1.
    EXPECT_EQ(xs, (std::set<double>{1, 11, 91, 101}));
    EXPECT_EQ(ys, (std::set<double>{2, 12, 32, 42}));
    EXPECT_EQ(us, (std::set<double>{0, 10, 20, 30}));
    EXPECT_EQ(vs, (std::set<double>{0, 10, 20, 30}));
}

TEST_F(GraphicsImageTest, TriangleListsSkipTrianglesWithoutAlpha) {
    TexturedVertex tri[3];
    const float corners[3][4] = {{0, 0, 0, 0}, {10, 0, 1, 0}, {0, 10, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        tri[i].x = corners[i][0];
        tri[i].y = corners[i][1];
        tri[i].u = corners[i][2];
        tri[i].v = corners[i][3];
        tri[i].color = 0x00FF8000; // red and some green, alpha byte 0
    }
    g.Translate(50, 50); // triangles take their positions unchanged
    g.DrawTrianglesTex(picture.get(), tri, 1);
    EXPECT_EQ(triangles(), Calls{});
    g.DrawTriangleTex(picture.get(), tri[0], tri[1], tri[2]);
    ASSERT_EQ(triangles().size(), 1u);
    // Source coordinates are u and v times the picture's 20 x 10 size. Green is 0x80 / 255 =
    // 0.501961. The single-triangle call draws despite the zero alpha that made the list call skip
    // it.
    EXPECT_EQ(triangles()[0], "triangle 0 0 20 0 0 10 0 0 10 0 0 10 1 0.501961 0");
    // Alpha 1 on one vertex is enough for the list call to draw the triangle; the count of 2
    // includes the earlier one.
    tri[1].color |= 0x01000000u;
    g.DrawTrianglesTex(picture.get(), tri, 1);
    EXPECT_EQ(triangles().size(), 2u);
}
