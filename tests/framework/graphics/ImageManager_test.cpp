/*
 * Exercises the image manager against picture files written into a temporary folder, then its
 * static pixel operations on images built in memory. Shared requests go through a map of entries
 * that handles keep in use. The tests follow one entry from its first request through release,
 * purge and reload, and check the images made, the log lines and which graphics still exist. The
 * pixel tests bypass the map: they set bits on an image with a recording graphic, run one
 * operation in place and read the bits back. Handles are locals of a test body, so they are gone
 * before the fixture destroys the manager.
 */
#include "framework/graphics/ImageManager.h"

#include "framework/graphics/ImageFixtures.h"
#include "framework/util/StringUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>

using imagefixtures::newFakeImage;
using imagefixtures::rgba;
using imagefixtures::TestImageManager;
using imagefixtures::writeSolid;
using Quill::Color;
using Quill::ImageManager;
using Quill::ImageRef;
using Quill::QuillImage;
using testsupport::FakeGraphic;

namespace {

// Members are destroyed in reverse order, so the manager goes first, while the log capture and the
// folder still exist.
class ImageManagerTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return dir.file(name); }

    testsupport::TempFolder dir;
    imagetest::LogCapture log;
    TestImageManager manager;
};

// Only compares addresses and never follows the pointer, so a graphic that may already be deleted
// can be passed. Ask before anything makes a new graphic, since that one could be given the old
// address and look like the old one.
bool stillAlive(const KGraphic* graphic) {
    const auto& all = FakeGraphic::made();
    return std::find(all.begin(), all.end(), graphic) != all.end();
}

} // namespace

TEST_F(ImageManagerTest, RequestsDifferingOnlyInCaseShareOneImage) {
    writeSolid(path("shared.png"), 3, 2);
    bool created = false;
    ImageRef first = manager.GetSharedImage(path("shared.png"), "", false, &created);
    EXPECT_TRUE(created);
    // The wide overload has to reach the same entry as the narrow one, so this request changes
    // both the case and the string type.
    ImageRef second = manager.GetSharedImage(Quill::NarrowToWide(path("SHARED.PNG")), L"", false, &created);
    EXPECT_FALSE(created);
    ASSERT_NE(first.Get(), nullptr);
    EXPECT_EQ(first.Get(), second.Get());
    // The two handles are the whole count; the map's own hold on the entry is not part of it.
    EXPECT_EQ(first.GetEntry()->GetRefCount(), 2);
    EXPECT_EQ(manager.imagesMade, 1);
    EXPECT_EQ(first->GetWidth(), 3);

    // Another variant of the same file is an image of its own.
    ImageRef red = manager.GetSharedImage(path("shared.png"), "red");
    // The variant text is matched without regard to case as well, so only one further image is
    // made.
    ImageRef redAgain = manager.GetSharedImage(path("shared.png"), "RED");
    EXPECT_NE(red.Get(), first.Get());
    EXPECT_EQ(red.Get(), redAgain.Get());
    EXPECT_EQ(manager.imagesMade, 2);
}

TEST_F(ImageManagerTest, BangPathsMakeEmptyImagesWithoutReadingAFile) {
    ImageRef blank = manager.GetSharedImage("!scratch");
    ASSERT_NE(blank.Get(), nullptr);
    EXPECT_EQ(blank->GetWidth(), 0);
    EXPECT_TRUE(blank->GetPath().empty());
    // The temporary handle lives to the end of the statement, long enough for its pointer to be
    // compared.
    EXPECT_EQ(manager.GetSharedImage("!SCRATCH").Get(), blank.Get());
}

TEST_F(ImageManagerTest, ReleasedImagesStayUntilThePurge) {
    writeSolid(path("kept.png"), 2, 2);
    QuillImage* image = nullptr;
    {
        // The name has no extension, yet kept.png is found. The inner scope drops the only handle,
        // which leaves the entry in the map with no holder.
        ImageRef handle = manager.GetSharedImage(path("kept"));
        image = handle.Get();
        ASSERT_NE(image, nullptr);
    }
    bool created = true;
    ImageRef again = manager.GetSharedImage(path("kept"), "", false, &created);
    EXPECT_FALSE(created); // back without loading
    EXPECT_EQ(again.Get(), image);
    EXPECT_EQ(manager.imagesMade, 1);

    manager.PurgeImages(false); // still held: stays
    EXPECT_EQ(manager.GetSharedImage(path("kept")).Get(), image);

    // The graphic has to be fetched while a handle still holds the image; after the purge its
    // address serves only for the search in stillAlive.
    KGraphic* graphic = image->GetGraphic();
    again.Reset();
    manager.PurgeImages(false);
    EXPECT_FALSE(stillAlive(graphic));
    manager.GetSharedImage(path("kept"), "", false, &created);
    // A new image might reuse the freed address, so the reload is proved by the flag and the count
    // of images made, not by comparing pointers.
    EXPECT_TRUE(created);
    EXPECT_EQ(manager.imagesMade, 2);
}

TEST_F(ImageManagerTest, AForcedPurgeLeavesHeldImagesToTheirLastHandle) {
    writeSolid(path("held.png"), 2, 2, rgba(5, 6, 7));
    ImageRef handle = manager.GetSharedImage(path("held"));
    ImageRef copy = handle;
    KGraphic* graphic = handle->GetGraphic();
    // Unlike the plain purge, the forced one takes the entry out of the map although two handles
    // still hold it.
    manager.PurgeImages(true);

    // The map forgot the image; a new request loads it again.
    bool created = false;
    ImageRef fresh = manager.GetSharedImage(path("held"), "", false, &created);
    EXPECT_TRUE(created);
    // The pointers are sure to differ because the old image is still alive, so its address cannot
    // have been reused.
    EXPECT_NE(fresh.Get(), handle.Get());

    // The old handles still draw from their image (ASan checks the reads).
    EXPECT_EQ(handle->GetBits()[3], rgba(5, 6, 7));
    // One of two handles goes, so the image must survive; the graphic may disappear only with the
    // second.
    handle.Reset();
    EXPECT_TRUE(stillAlive(graphic));
    copy.Reset();
    EXPECT_FALSE(stillAlive(graphic));
}

// A damaged or missing picture is one line in the log, however many
// screens ask for it: the request that tried the load tells it.
TEST_F(ImageManagerTest, AFailedLoadIsLoggedOnceUntilPurged) {
    bool created = false;
    ImageRef missing = manager.GetSharedImage(path("nothing"), "", false, &created);
    // The flag tells that this request made the entry and tried the load, not that the load
    // worked: it is true here beside a null image.
    EXPECT_TRUE(created);
    EXPECT_EQ(missing.Get(), nullptr);
    ImageRef again = manager.GetSharedImage(path("nothing"), "", false, &created);
    EXPECT_FALSE(created);
    EXPECT_EQ(again.Get(), nullptr);
    const std::string line = "error loading image - " + path("nothing");
    const std::string text = log.text();
    ASSERT_NE(text.find(line), std::string::npos);
    // First and last match at the same position means a single occurrence. The assertion before it
    // is needed, because two failed searches would also compare equal.
    EXPECT_EQ(text.find(line), text.rfind(line)); // once

    // Once the file exists, removing the failed entry lets a request load it.
    writeSolid(path("nothing.png"), 1, 1);
    // The failed entry answers from the map, so the file that now exists is not looked at.
    EXPECT_EQ(manager.GetSharedImage(path("nothing")).Get(), nullptr);
    // Removal ignores case like the lookup, and it works although two handles still refer to the
    // failed entry.
    manager.RemoveImage(path("NOTHING"));
    EXPECT_NE(manager.GetSharedImage(path("nothing")).Get(), nullptr);

    // A purge also forgets failed entries nobody holds.
    ImageRef gone = manager.GetSharedImage(path("gone"));
    // The handle must go first, since an unforced purge leaves held entries in place.
    gone.Reset();
    manager.PurgeImages(false);
    writeSolid(path("gone.png"), 1, 1);
    EXPECT_NE(manager.GetSharedImage(path("gone")).Get(), nullptr);
}

TEST_F(ImageManagerTest, LoadImageHandsOutAnUnsharedImage) {
    writeSolid(path("own.bmp"), 4, 1);
    // The caller owns the returned image and must delete it, hence the unique_ptr; no handle or
    // map entry is involved.
    std::unique_ptr<QuillImage> own(manager.LoadImage(path("own")));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetWidth(), 4);
    EXPECT_EQ(manager.LoadImage(path("absent")), nullptr);
    EXPECT_EQ(manager.imagesMade, 2); // the failed one was made and deleted (ASan checks the leak)
}

TEST_F(ImageManagerTest, LoadingSharingAndPurgingFromSeveralThreadsRunsClean) {
    const int kFiles = 4;
    // Each file has a width of its own, its number plus one, so the width alone shows whether a
    // request got the right picture: t2.png is 3 wide.
    for (int i = 0; i < kFiles; ++i)
        writeSolid(path("t" + std::to_string(i) + ".png"), i + 1, 2);
    std::atomic<int> wrong{0};
    // The fixed seeds repeat each thread's choices, but not how the threads interleave.
    auto worker = [&](unsigned seed) {
        std::mt19937 random(seed);
        std::vector<ImageRef> held;
        for (int step = 0; step < 300; ++step) {
            const int file = int(random() % kFiles);
            // Of ten values, 0-4 request an image, 5-6 drop a random handle, 7-8 purge, and 9
            // forces a purge on every fiftieth step or else copies a handle. With nothing held,
            // 5-6 fall through to the plain purge.
            const int action = int(random() % 10);
            if (action < 5) {
                std::string name = path("t" + std::to_string(file) + ".png");
                // Only the part after the folder's path is upper-cased; the folder keeps its
                // spelling on disk.
                if (random() % 2)
                    std::transform(name.begin() + long(dir.path().size()), name.end(),
                                   name.begin() + long(dir.path().size()), ::toupper);
                // Two variants of four files give up to eight entries for the threads to contend
                // for.
                ImageRef handle = manager.GetSharedImage(name, random() % 2 ? "a" : "");
                // Another thread may still be loading this entry's image.
                if (handle.Get() && handle->GetWidth() != file + 1)
                    ++wrong;
                held.push_back(handle);
            } else if (action < 7 && !held.empty()) {
                held.erase(held.begin() + long(random() % held.size()));
            } else if (action < 9) {
                manager.PurgeImages(false);
            } else if (step % 50 == 0) {
                manager.PurgeImages(true);
            } else if (!held.empty()) {
                // Copying and assigning back raises and lowers the count of one entry while other
                // threads purge; the entry must not be lost in between.
                ImageRef copy = held.back();
                held.back() = copy;
            }
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 4; ++t)
        threads.emplace_back(worker, 1234 + t);
    // The handles a worker held die as it returns, so after the joins nothing is held and the next
    // purge may drop every entry.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong, 0);
    manager.PurgeImages(false);
    ImageRef last = manager.GetSharedImage(path("t2.png"));
    ASSERT_NE(last.Get(), nullptr);
    EXPECT_EQ(last->GetWidth(), 3);
}

// Pixel operations work on an image made from pixels.
namespace {

// The vector must hold at least width * height pixels; nothing here checks it.
std::unique_ptr<QuillImage> imageOf(int width, int height, const std::vector<uint32_t>& pixels) {
    std::unique_ptr<QuillImage> image(newFakeImage());
    image->SetBits(pixels.data(), width, height);
    return image;
}

// Takes a copy, sized by the image's current width and height, so a rotated or scaled image is
// read with its new shape.
std::vector<uint32_t> pixelsOf(QuillImage& image) {
    const uint32_t* bits = image.GetBits();
    return std::vector<uint32_t>(bits, bits + size_t(image.GetWidth()) * size_t(image.GetHeight()));
}

// 3 x 2: 1 2 3 / 4 5 6
const std::vector<uint32_t> kSix = {1, 2, 3, 4, 5, 6};

} // namespace

TEST_F(ImageManagerTest, RotationsAndMirrorsMovePixels) {
    struct Case {
        int degrees;
        int width, height;
        std::vector<uint32_t> pixels;
    };
    // The angles turn counter-clockwise, and 90 and 270 swap width and height. At 90 the rows 1 2
    // 3 / 4 5 6 become 3 6 / 2 5 / 1 4.
    const Case cases[] = {
        {90, 2, 3, {3, 6, 2, 5, 1, 4}}, // the top-right pixel comes to the top left
        {180, 3, 2, {6, 5, 4, 3, 2, 1}},
        {270, 2, 3, {4, 1, 5, 2, 6, 3}},
    };
    for (const Case& c : cases) {
        auto image = imageOf(3, 2, kSix);
        EXPECT_TRUE(ImageManager::RotateImage(image.get(), c.degrees));
        EXPECT_EQ(image->GetWidth(), c.width) << c.degrees;
        EXPECT_EQ(image->GetHeight(), c.height) << c.degrees;
        EXPECT_EQ(pixelsOf(*image), c.pixels) << c.degrees;
    }

    auto image = imageOf(3, 2, kSix);
    // A refused angle must leave the pixels as they were; the mirror checks below go on with this
    // same image.
    EXPECT_FALSE(ImageManager::RotateImage(image.get(), 45));
    EXPECT_TRUE(log.contains("Quill::ImageManager::CreateRotatedImage :Warning: Attempt to call  with invalid "
                             "rotation: 45"));
    EXPECT_EQ(pixelsOf(*image), kSix);
    EXPECT_FALSE(ImageManager::RotateImage(nullptr, 90));
    EXPECT_TRUE(log.contains("Quill::ImageManager::RotateImage :ERROR: NULL Pointer Passed "));

    ImageManager::MirrorImageX(image.get());
    EXPECT_EQ(pixelsOf(*image), (std::vector<uint32_t>{3, 2, 1, 6, 5, 4}));
    // X reversed each row and Y now swaps the rows, so both together equal the half turn in the
    // table above.
    ImageManager::MirrorImageY(image.get());
    EXPECT_EQ(pixelsOf(*image), (std::vector<uint32_t>{6, 5, 4, 3, 2, 1}));
    ImageManager::MirrorImageX(nullptr);

    // Edits reach the graphic at the next draw.
    auto* graphic = static_cast<FakeGraphic*>(image->GetGraphic());
    // The cast holds because newFakeImage put a FakeGraphic into the image. GetGraphic does the
    // upload, so the pixels are compared after that call.
    EXPECT_EQ(graphic->pixels, (std::vector<uint32_t>{6, 5, 4, 3, 2, 1}));
}

TEST_F(ImageManagerTest, ScalingResamplesOrRefusesWithALogLine) {
    // Resampling halves by 2 x 2 box samples centred on the odd source
    // columns and rows, so column 0 alone makes the left output column.
    std::vector<uint32_t> columns(16);
    for (int i = 0; i < 16; ++i)
        columns[size_t(i)] = i % 4 == 0 ? rgba(255, 0, 0) : rgba(0, 0, 255);
    auto image = imageOf(4, 4, columns);
    EXPECT_TRUE(ImageManager::ScaleImage(image.get(), 0.5f, 0.5f));
    EXPECT_EQ(pixelsOf(*image),
              (std::vector<uint32_t>{rgba(255, 0, 0), rgba(0, 0, 255), rgba(255, 0, 0), rgba(0, 0, 255)}));

    struct Case {
        float factor;
        bool ok;
        int size;
    };
    // Sizes are cut to whole pixels: 10 * 0.55 = 5.5 gives 5. At 0.05 the result would be 0, so
    // the image keeps its 10 while the call still reports success. A factor of 0 and one whose
    // result exceeds an int are refused, with the size unchanged.
    const Case cases[] = {{0.55f, true, 5}, {0.05f, true, 10}, {2.0f, true, 20}, {0.0f, false, 10}, {1e9f, false, 10}};
    for (const Case& c : cases) {
        auto square = imageOf(10, 10, std::vector<uint32_t>(100, rgba(1, 2, 3)));
        EXPECT_EQ(ImageManager::ScaleImage(square.get(), c.factor, c.factor), c.ok) << c.factor;
        EXPECT_EQ(square->GetWidth(), c.size) << c.factor;
        EXPECT_EQ(square->GetHeight(), c.size) << c.factor;
    }
    EXPECT_TRUE(log.contains("Quill::ImageManager::ScaleImage :ERROR: ScaleX: 0.000000 ScaleY: 0.000000 ImageWidth: "
                             "10 ImageHeight: 10 Bits "));
    EXPECT_FALSE(ImageManager::ScaleImage(nullptr, 1, 1));
    EXPECT_TRUE(log.contains("Quill::ImageManager::ScaleImage :ERROR: Attempting to pass NULL Pointer"));
    std::unique_ptr<QuillImage> empty(newFakeImage());
    // An image without pixels is refused even at factor 1.
    EXPECT_FALSE(ImageManager::ScaleImage(empty.get(), 1, 1));
}

TEST_F(ImageManagerTest, ColorizingScalesEachByteByItsComponent) {
    struct Case {
        Color color;
        uint32_t before, after;
    };
    // With components up to 255 a byte becomes byte * component >> 8, so 100 * 255 gives 99. Once
    // a component exceeds 255 the expected values fit a division by 255 for all four bytes: 100 *
    // 510 / 255 = 200, while 100 and alpha 200 stay exact under 255. In the last row 200 * 510 /
    // 255 = 400 is capped at 255.
    const Case cases[] = {
        // Half alpha, and 255 loses one: 255 * 255 >> 8 = 254.
        {Color(255, 255, 255, 128), rgba(255, 100, 0, 255), rgba(254, 99, 0, 127)},
        {Color(255, 255, 255, 128), rgba(0, 0, 0, 1), rgba(0, 0, 0, 0)},
        // By bit position: the red component scales bits 16-23 (the blue byte).
        {Color(0, 255, 255, 255), rgba(200, 200, 200, 255), rgba(199, 199, 0, 254)},
        // A component above 255 brightens, capped at 255.
        {Color(510, 255, 0, 255), rgba(100, 100, 100, 200), rgba(0, 100, 200, 200)},
        {Color(510, 255, 0, 255), rgba(100, 100, 200, 200), rgba(0, 100, 255, 200)},
    };
    for (const Case& c : cases) {
        auto image = imageOf(1, 1, {c.before});
        ImageManager::ColorizeImage(image.get(), c.color);
        EXPECT_EQ(pixelsOf(*image)[0], c.after) << std::hex << c.before;
    }
    ImageManager::ColorizeImage(nullptr, Color::White);
}

TEST_F(ImageManagerTest, HueShiftTurnsColoursAndKeepsGreysAndAlpha) {
    struct Case {
        uint32_t before;
        int shift;
        uint32_t after;
    };
    // Bytes given as (x2, x1, x0) = bits 16-23, 8-15, 0-7.
    auto px = [](uint32_t x2, uint32_t x1, uint32_t x0, uint32_t a = 255) { return a << 24 | x2 << 16 | x1 << 8 | x0; };
    // The shift counts in 256ths of a full turn, so 128 and -128 both take a colour to its
    // opposite. Even a shift of 0 goes through the hue conversion, which brings 255 back as 254.
    // Greys have no hue to turn and return exactly, and alpha is carried over.
    const Case cases[] = {
        {px(255, 0, 0), 0, px(254, 0, 0)}, // hue 256 wraps to 0
        {px(255, 0, 0), 128, px(0, 254, 254)},
        {px(255, 0, 0), -128, px(0, 254, 254)},
        {px(255, 0, 0, 77), 128, px(0, 254, 254, 77)},
        {px(90, 90, 90, 12), 100, px(90, 90, 90, 12)},
        {px(0, 255, 0), 0, px(0, 254, 0)},
        {px(0, 0, 255), 0, px(0, 2, 254)}, // the integer hue lands just short of the sixth
    };
    for (const Case& c : cases) {
        auto image = imageOf(1, 1, {c.before});
        ImageManager::ShiftImageHue(image.get(), c.shift);
        EXPECT_EQ(pixelsOf(*image)[0], c.after) << std::hex << c.before << " by " << std::dec << c.shift;
    }
    ImageManager::ShiftImageHue(nullptr, 3);
}
