/*
 * Checks how an image finds its files by name, decodes them, hands out its pixels, uploads them
 * and cuts itself into cels. Pictures are written to a temporary folder and loaded through an
 * image whose graphic is a recording fake, so a test can compare the pixels as well as the calls
 * that reached the graphic. A load decodes, the first GetGraphic uploads and frees the kept file,
 * and a later GetBits has to go back to the disk. The results therefore depend on the order in
 * which GetBits and GetGraphic are called.
 */
#include "framework/graphics/QuillImage.h"

#include "framework/graphics/ImageFixtures.h"
#include "framework/util/StringUtil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <thread>

using imagefixtures::newFakeImage;
using imagefixtures::rgba;
using imagefixtures::writeGif;
using imagefixtures::writePicture;
using imagefixtures::writeSolid;
using Quill::QuillImage;
using Quill::Rect;
using testsupport::FakeGraphic;

namespace {

// The images are locals of the test bodies and so are destroyed before these members; the folder
// and the log capture outlast them.
class QuillImageTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return dir.file(name); }
    // Points graphic at the fake inside the new image, so after a second call it describes the
    // newest image and no longer the earlier one. The caller owns the image.
    std::unique_ptr<QuillImage> makeImage() { return std::unique_ptr<QuillImage>(newFakeImage(&graphic)); }

    testsupport::TempFolder dir;
    imagetest::LogCapture log;
    FakeGraphic* graphic = nullptr;
};

// Each extension's file is as wide as its place in the probing order, so the
// width tells which file was loaded.
int widthOf(const std::string& extension) {
    // ".tga" sits at index 3 and gives width 4. The widths only have to differ from each other;
    // the probing order itself is pinned by the expected names in the test's cases.
    const char* order[] = {".gif", ".jpg", ".png", ".tga", ".bmp"};
    for (int i = 0; i < 5; ++i)
        if (extension == order[i])
            return i + 1;
    return 0;
}

void writeProbe(const std::string& base, const std::string& extension) {
    if (extension == ".gif")
        writeGif(base + extension, widthOf(extension), 2);
    else
        writeSolid(base + extension, widthOf(extension), 2);
}

} // namespace

TEST_F(QuillImageTest, NamesWithoutExtensionAreProbedInOrder) {
    struct Case {
        std::vector<std::string> present;
        std::string found;
    };
    // In the cases with two files the expected winner is written last, so a result that followed
    // creation order would fail.
    const Case cases[] = {
        {{".png", ".jpg"}, ".jpg"}, {{".jpg", ".gif"}, ".gif"}, {{".bmp", ".tga"}, ".tga"},
        {{".bmp", ".png"}, ".png"}, {{".bmp"}, ".bmp"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new base name per case keeps the files of earlier cases from being found.
        const std::string base = path("pic" + std::to_string(n++));
        for (const std::string& extension : c.present)
            writeProbe(base, extension);
        auto image = makeImage();
        ASSERT_TRUE(image->LoadImage(base)) << c.found;
        EXPECT_EQ(image->GetPath(), Quill::NarrowToWide(base + c.found));
        // The path alone could be right while another file was read; the width comes from the
        // content, for example 2 when .jpg must win.
        EXPECT_EQ(image->GetWidth(), widthOf(c.found));
        EXPECT_EQ(image->GetHeight(), 2);
        EXPECT_TRUE(graphic->linear);
    }
}

TEST_F(QuillImageTest, AFullNameLoadsAsItStands) {
    writeSolid(path("pic.png"), 3, 2);
    writeGif(path("pic.png.gif"), 5, 5); // would be found by probing
    auto image = makeImage();
    // The decoy is 5 wide, so a width of 3 proves that the name was opened directly and not used
    // as a stem. This call passes a wide string where other tests pass a narrow one.
    ASSERT_TRUE(image->LoadImage(Quill::NarrowToWide(path("pic.png"))));
    EXPECT_EQ(image->GetWidth(), 3);
}

TEST_F(QuillImageTest, PicturesThatDoNotLoadOrDecodeFail) {
    auto missing = makeImage();
    // A name that matches no file leaves the path empty and never reaches the graphic.
    EXPECT_FALSE(missing->LoadImage(path("missing")));
    EXPECT_TRUE(missing->GetPath().empty());
    EXPECT_TRUE(graphic->calls.empty());

    // JPEG 2000 names are found but nothing decodes them.
    testsupport::writeFile(path("deep.jp2"), std::string(64, 'x'));
    auto jp2 = makeImage();
    EXPECT_FALSE(jp2->LoadImage(path("deep")));
    // The path is recorded once a file is found, even if decoding then fails, so a path that is
    // set does not mean there is a picture.
    EXPECT_EQ(jp2->GetPath(), Quill::NarrowToWide(path("deep.jp2")));
    EXPECT_EQ(jp2->GetBits(), nullptr);

    // The PNG signature is right and the rest is junk, so the file is found and the failure comes
    // from decoding it.
    testsupport::writeFile(path("broken.png"), "\x89PNG\r\n\x1a\n not really");
    auto broken = makeImage();
    EXPECT_FALSE(broken->LoadImage(path("broken")));
    EXPECT_EQ(broken->GetWidth(), 0);
    // The kept bytes stay for a later attempt; the graphic still holds nothing.
    EXPECT_FALSE(graphic->uploaded);
    EXPECT_FALSE(graphic->decoded);
    EXPECT_EQ(broken->GetBits(), nullptr);
}

TEST_F(QuillImageTest, AlphaCompanionsAreFoundBeforeAndThenAfterTheName) {
    struct Case {
        std::vector<std::string> companions;
        std::string found;
    };
    // The position of the underscore counts before the extension: _button.tga beats button_.gif
    // although .gif is probed before .tga.
    const Case cases[] = {
        {{"_button.png"}, "_button.png"},
        {{"button_.png"}, "button_.png"},
        {{"button_.gif", "_button.tga"}, "_button.tga"}, // the first pass wins over any extension
        {{"_button.png", "_button.gif"}, "_button.gif"}, // then the probing order
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string folder = path("set" + std::to_string(n++));
        std::filesystem::create_directory(folder);
        writeSolid(folder + "/button.jpg", 2, 2);
        for (const std::string& name : c.companions) {
            if (name.ends_with(".gif"))
                writeGif(folder + "/" + name, 2, 2);
            else
                writeSolid(folder + "/" + name, 2, 2, rgba(128, 128, 128));
        }
        auto image = makeImage();
        ASSERT_TRUE(image->LoadImage(folder + "/button", true)) << c.found;
        EXPECT_EQ(image->GetAlphaPath(), Quill::NarrowToWide(folder + "/" + c.found));
        ASSERT_FALSE(graphic->calls.empty());
        EXPECT_EQ(graphic->calls.back(),
                  "loadPictureWithMaskFromPtr " + folder + "/button.jpg " + folder + "/" + c.found + " 1");
    }

    // Without the flag no companion is looked for.
    auto plain = makeImage();
    // The folder still holds _button.png from the first case, so the empty alpha path is due to
    // the flag and not to a lack of files.
    ASSERT_TRUE(plain->LoadImage(path("set0/button")));
    EXPECT_TRUE(plain->GetAlphaPath().empty());
    EXPECT_EQ(graphic->calls.back(), "loadPictureFromPtr " + path("set0/button.jpg") + " 1");
}

TEST_F(QuillImageTest, PixelsTakeTheirAlphaFromTheCompanionsRedByte) {
    const std::vector<uint32_t> colour = {rgba(10, 20, 30, 0), rgba(40, 50, 60, 0)};
    // Red differs from green and blue in both mask pixels, so taking the opacity from another
    // channel or from an average would not give 200 and 7.
    const std::vector<uint32_t> mask = {rgba(200, 1, 2), rgba(7, 250, 250)};
    writePicture(path("tile.png"), 2, 1, colour, false);
    writePicture(path("_tile.png"), 2, 1, mask);
    auto image = makeImage();
    ASSERT_TRUE(image->LoadImage(path("tile"), true));
    const uint32_t* bits = image->GetBits();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits[0], rgba(10, 20, 30, 200));
    EXPECT_EQ(bits[1], rgba(40, 50, 60, 7));

    // An alpha file alone gives white with its opacity.
    auto alphaOnly = makeImage();
    // The values 200 and 7 occur only in _tile.png, while tile.png has 10 and 40 in red. Given the
    // plain name, the call must therefore have found the companion.
    ASSERT_TRUE(alphaOnly->LoadImageWithAlpha(path("tile.png")));
    const uint32_t* white = alphaOnly->GetBits();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white[0], rgba(255, 255, 255, 200));
    EXPECT_EQ(white[1], rgba(255, 255, 255, 7));

    // Colour and alpha of different sizes make no pixels.
    writeSolid(path("odd.png"), 2, 1);
    writeSolid(path("odd_.png"), 3, 1);
    auto odd = makeImage();
    // The return value is left unchecked; what counts is that a 2x1 colour picture and a 3x1 mask
    // are not combined into an array.
    odd->LoadImage(path("odd"), true);
    EXPECT_EQ(odd->GetBits(), nullptr);
}

TEST_F(QuillImageTest, DecodesOnTheLoadingThreadAndUploadsAtTheFirstDraw) {
    writeSolid(path("hero.png"), 4, 3, rgba(9, 8, 7));
    auto image = makeImage();
    bool loaded = false;
    std::thread loader([&] { loaded = image->LoadImage(path("hero"), false); });
    // Joining first makes it legal to read loaded and the fake's call list on this thread without
    // a lock.
    loader.join();
    ASSERT_TRUE(loaded);
    const std::string name = path("hero.png");
    // The number that ends the call text is 1 for the load, which only decodes, and 2 for the
    // upload below.
    EXPECT_EQ(graphic->calls, std::vector<std::string>{"loadPictureFromPtr " + name + " 1"});
    EXPECT_TRUE(graphic->decoded);
    EXPECT_FALSE(graphic->uploaded);

    EXPECT_EQ(image->GetGraphic(), graphic);
    EXPECT_TRUE(graphic->uploaded);
    EXPECT_EQ(graphic->calls.back(), "loadPictureFromPtr " + name + " 2");
    image->GetGraphic();
    EXPECT_EQ(graphic->calls.size(), 2u); // uploaded once

    // The upload freed the kept file: pixels now come from the file again.
    uint32_t* bits = image->GetBits();
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits[11], rgba(9, 8, 7));
    // The pointer from GetBits is writable, so the next draw sends the whole 4 by 3 array again
    // instead of relying on the earlier upload.
    image->GetGraphic();
    EXPECT_EQ(graphic->calls.back(), "makePictureFromArray 4 3");
    // Pixels somebody asked for survive the upload.
    EXPECT_EQ(image->GetBits(), bits);

    // Once purged after an upload, a picture whose file went away has no pixels.
    auto other = makeImage();
    // Nobody asks this image for pixels before the draw, so none are kept after the upload, and
    // with hero.png deleted GetBits has no source left.
    ASSERT_TRUE(other->LoadImage(path("hero")));
    other->GetGraphic();
    std::remove(name.c_str());
    EXPECT_EQ(other->GetBits(), nullptr);
}

TEST_F(QuillImageTest, PixelEditsAreUploadedAtTheNextDraw) {
    writeSolid(path("box.png"), 2, 2, rgba(1, 2, 3));
    auto image = makeImage();
    ASSERT_TRUE(image->LoadImage(path("box")));
    uint32_t* bits = image->GetBits();
    ASSERT_NE(bits, nullptr);
    // This draw uses up the upload that GetBits made due. Without it the next draw would add a
    // call and the count below would not hold.
    image->GetGraphic();
    const size_t calls = graphic->calls.size();

    // Setting the image's own array marks nothing.
    image->SetBits(bits, 2, 2);
    image->GetGraphic();
    EXPECT_EQ(graphic->calls.size(), calls);

    const std::vector<uint32_t> wide = {1, 2, 3, 4, 5, 6};
    image->SetBits(wide.data(), 3, 2);
    EXPECT_EQ(image->GetWidth(), 3);
    image->GetGraphic();
    EXPECT_EQ(graphic->calls.back(), "makePictureFromArray 3 2");
    EXPECT_EQ(graphic->pixels, wide);

    // A new size drops the pixels; clearing makes zeros of the new size and
    // never reads the old picture as if it had that size.
    image->SetSize(4, 5);
    // The 4 by 5 size needs 20 values while box.png has four, so the zeros cannot come from the
    // file.
    image->ClearBits();
    image->GetGraphic();
    EXPECT_EQ(graphic->pixels, std::vector<uint32_t>(20, 0u));
    EXPECT_TRUE(log.contains("Quill::QuillImage::GetBits: WARNING"));
}

TEST_F(QuillImageTest, CelRectanglesFollowTheGrid) {
    struct Case {
        int width, height, cols, rows, frames;
        int cel;
        Rect rect;
    };
    // In the first case cel 7 of 4 frames becomes 7 % 4 = 3, which in two columns is column 1, row
    // 1, and so starts at (20, 20). In the second the count of one turns cel 3 into cel 0.
    const Case cases[] = {
        {40, 40, 2, 2, 4, 7, Rect(20, 20, 20, 20)}, // wraps at the frame count
        {40, 40, 2, 2, 0, 3, Rect(0, 0, 20, 20)},   // no frame count counts as one frame
        {90, 30, 3, 1, 3, 2, Rect(60, 0, 30, 30)},
        {30, 90, 1, 3, 3, 1, Rect(0, 30, 30, 30)},
        {40, 40, 0, 2, 4, 1, Rect()}, // no columns: no division by zero
        {40, 40, 2, 0, 4, 1, Rect()},
    };
    for (const Case& c : cases) {
        auto image = makeImage();
        image->SetSize(c.width, c.height);
        image->SetCols(c.cols);
        image->SetRows(c.rows);
        image->SetNumFrames(c.frames);
        EXPECT_EQ(image->GetCelRect(c.cel), c.rect) << c.cols << "x" << c.rows << " cel " << c.cel;
    }
    auto image = makeImage();
    image->SetSize(40, 40);
    image->SetCols(2);
    image->SetRows(2);
    // Column 5 % 2 and row 3 % 2 are both 1.
    EXPECT_EQ(image->GetCelRect(5, 3), Rect(20, 20, 20, 20)); // column and row wrap
    image->SetCols(0);
    // Only the width depends on the columns, so the height stays 40 / 2 = 20.
    EXPECT_EQ(image->GetCelWidth(), 0);
    EXPECT_EQ(image->GetCelHeight(), 20);
}

TEST_F(QuillImageTest, AnimationCelsRunAlongTheStrip) {
    Quill::AnimInfo loop;
    loop.type = Quill::AnimInfo::kLoop;
    loop.frameDelay = 10;
    loop.Compute(5);

    auto across = makeImage();
    across->SetSize(100, 20);
    across->SetCols(5);
    across->SetAnimInfo(loop);
    // At time 35 with 10 per frame the cel is 35 / 10 = 3, which starts at 3 * 20 = 60.
    // SetNumFrames was not called, so the cel does not wrap at a frame count of one here.
    EXPECT_EQ(across->GetAnimCelRect(35), Rect(60, 0, 20, 20));

    auto down = makeImage();
    down->SetSize(20, 100);
    down->SetRows(5);
    down->SetAnimInfo(loop);
    EXPECT_EQ(down->GetAnimCelRect(35), Rect(0, 60, 20, 20));
    EXPECT_EQ(down->GetAnimInfo().totalTime, 50);
}

TEST_F(QuillImageTest, WrapModesOutsideTheThreeChangeNothing) {
    auto image = makeImage();
    // The pairs run in order on one image. 3 and -1 are refused and leave the 2 set just before,
    // so reordering the rows changes the expected values.
    const int modes[][2] = {{1, 1}, {2, 2}, {3, 2}, {-1, 2}, {0, 0}};
    for (const auto& m : modes) {
        image->SetWrapMode(m[0]);
        EXPECT_EQ(image->GetWrapMode(), m[1]) << m[0];
        EXPECT_EQ(graphic->wrap, m[1]) << m[0];
    }
}

TEST_F(QuillImageTest, WithoutAGraphicNothingDrawsAndNothingCrashes) {
    writeSolid(path("any.png"), 2, 2);
    // Built directly, since makeImage would supply a fake graphic. The file exists, so the failed
    // load below is due to the missing graphic.
    QuillImage image(nullptr);
    EXPECT_TRUE(log.contains("Quill::QuillImage::QuillImage: WARNING"));
    EXPECT_FALSE(image.LoadImage(path("any"), true));
    const uint32_t pixels[] = {1, 2, 3, 4};
    image.SetBits(pixels, 2, 2);
    image.SetWrapMode(1);
    EXPECT_EQ(image.GetGraphic(), nullptr);
    EXPECT_FALSE(image.UploadBits());
    // The array set by hand is still readable although it can never be uploaded.
    EXPECT_EQ(image.GetBits()[3], 4u);
}
