// The image-folder preloader on folders of the running game's program
// folder, before the start-up job runs.
#include "framework/graphics/ImageManager.h"
#include "framework/util/StringUtil.h"
#include "game/shell/GameApp.h"
#include "game/shell/TResources.h"
#include "support/game/GameFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using gametest::GameDriver;
using Quill::TResources;

namespace {

// Puts small pictures into the program folder, starts the game and then drives the preloader by
// hand through LoadDir and ReleaseGroup, reading the effect back from the kept images, the loaded
// keys, the progress counters and the log. Pictures are written before Start, and loading comes
// after it because the image manager belongs to the running game. Kept handles and loaded keys are
// separate state: a release can leave some handles in place while it clears all the keys.
class PreloaderTest : public ::testing::Test {
protected:
    void Picture(const std::string& path) { game.WriteDataFile(path, gametest::SolidPng(4, 4, 0x77C043)); }
    void Start() { ASSERT_TRUE(game.Start()); }
    // Sorted, so that a comparison does not depend on the order of loading. An empty handle turns
    // up as "(none)" in the failure text instead of being dereferenced.
    std::vector<std::wstring> KeptPaths() const {
        std::vector<std::wstring> paths;
        for (const Quill::ImageRef& image : preloader->GetKeptImages())
            paths.push_back(image ? image->GetPath() : L"(none)");
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    GameDriver game;
    TResources* preloader = TResources::Get();
};

TEST_F(PreloaderTest, CountingCountsEveryFileLoadingTakesPicturesOnce) {
    Picture("data/pre/a.png");
    Picture("data/pre/_a.png");
    game.WriteDataFile("data/pre/b.txt", "not a picture");
    // Upper-case extensions count; a subfolder is walked, a dot folder not.
    Picture("data/tree/A.PNG");
    game.WriteDataFile("data/tree/sub/c.jpg", gametest::SolidPng(4, 4, 0xF7C948));
    Picture("data/tree/.cache/d.png");
    Start();

    // The count for data/pre takes in a.png, _a.png and b.txt, though loading that folder later
    // yields the single key data/pre/a. For data/tree it is A.PNG and sub/c.jpg, and a folder that
    // does not exist counts as 0.
    EXPECT_EQ(preloader->CountDirFiles(L"data/pre"), 3);
    EXPECT_EQ(preloader->CountDirFiles(L"data/tree"), 2);
    EXPECT_EQ(preloader->CountDirFiles(L"data/none"), 0);

    // The total is set by hand to more than the three pictures, so that a change made by LoadDir
    // itself would show.
    preloader->progressTotal = 10;
    preloader->progressCount = 0;
    preloader->LoadDir(L"data/pre");
    preloader->LoadDir(L"data/tree");
    std::vector<std::wstring> keys = preloader->GetLoadedKeys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"data/pre/a", L"data/tree/A", L"data/tree/sub/c"}));
    EXPECT_EQ(preloader->progressCount, 3);
    EXPECT_EQ(preloader->progressTotal, 10);
    // The kept handle is the image manager's own image of that key.
    ASSERT_EQ(preloader->GetKeptImages().size(), 3u);
    Quill::ImageManager* images = game.App()->GetImageManager();
    const Quill::ImageRef shared = images->GetSharedImage(L"data/pre/a");
    ASSERT_TRUE(shared);
    EXPECT_TRUE(std::any_of(preloader->GetKeptImages().begin(), preloader->GetKeptImages().end(),
                            [&](const Quill::ImageRef& kept) { return kept.Get() == shared.Get(); }));

    // Again without a release: nothing loads, and the total drops by the
    // pictures skipped so that the bar can still fill.
    preloader->LoadDir(L"data/pre");
    EXPECT_EQ(preloader->progressCount, 3);
    // Of the three files in data/pre just a.png is a skipped picture, so the total goes from 10 to
    // 9 and not to 7.
    EXPECT_EQ(preloader->progressTotal, 9);
    EXPECT_EQ(preloader->GetKeptImages().size(), 3u);

    // One log line per loading call, none for the folders it walks.
    const std::string log = game.Log();
    // The second call on data/pre is logged as well, although it loads nothing.
    EXPECT_EQ(gametest::CountOf(log, "loading a dir - data/pre\n"), 2);
    EXPECT_EQ(gametest::CountOf(log, "loading a dir - data/tree\n"), 1);
    EXPECT_EQ(gametest::CountOf(log, "loading a dir - data/tree/"), 0);
}

TEST_F(PreloaderTest, GroupsReleaseTheImagesWhosePathsHoldTheirWords) {
    gametest::EmptyLevelFolders(game);
    for (const char* path : {"data/clients/a.png", "data/stage_2/a.png", "data/foods/a.png", "data/client_1_x/a.png",
                             "data/statistic/a.png", "data/passer_1/a.png"})
        Picture(path);
    Start();
    const auto loadAll = [&] {
        for (const wchar_t* folder :
             {L"data/clients", L"data/stage_2", L"data/foods", L"data/client_1_x", L"data/statistic", L"data/passer_1"})
            preloader->LoadDir(folder);
    };
    loadAll();
    ASSERT_EQ(preloader->GetKeptImages().size(), 6u);

    // Group 0 ("clients", "stage"): a customer set's folder holds neither word.
    preloader->ReleaseGroup(0);
    EXPECT_EQ(KeptPaths(), (std::vector<std::wstring>{L"data/client_1_x/a.png", L"data/foods/a.png",
                                                      L"data/passer_1/a.png", L"data/statistic/a.png"}));
    EXPECT_TRUE(preloader->GetLoadedKeys().empty()) << "every release forgets what was loaded";

    preloader->ReleaseGroup(1);
    preloader->ReleaseGroup(4);
    // Groups 1 and 4 between them take the statistic and passer_1 pictures and leave the other two
    // alone.
    EXPECT_EQ(KeptPaths(), (std::vector<std::wstring>{L"data/client_1_x/a.png", L"data/foods/a.png"}));

    // Forgotten keys load again; group 6 drops everything.
    loadAll();
    // The two surviving handles stay while all six pictures load again, so client_1_x and foods
    // are now held twice: 2 + 6 = 8.
    EXPECT_EQ(preloader->GetKeptImages().size(), 8u);
    preloader->ReleaseGroup(6);
    EXPECT_TRUE(preloader->GetKeptImages().empty());
    EXPECT_TRUE(preloader->GetLoadedKeys().empty());
}

TEST(Preloader, TheBarWidthFollowsTheCountAgainstTheTotal) {
    TResources* preloader = TResources::Get();
    struct Case {
        int count, total, width;
    };
    // The width is the count's share of the total times 200, held to 0 to 200: 10 of 40 gives 50,
    // 50 of 40 stops at 200 and -4 gives 0. A total of zero or less gives the full bar, whatever
    // the count.
    const Case cases[] = {
        {10, 40, 50}, {0, 40, 0},  {40, 40, 200}, {50, 40, 200}, {TResources::kLevelLoaded, 40, 200},
        {3, 0, 200},  {0, 0, 200}, {5, -2, 200},  {-4, 40, 0},
    };
    for (const Case& c : cases) {
        preloader->progressCount = c.count;
        preloader->progressTotal = c.total;
        EXPECT_EQ(preloader->ProgressWidth(200), c.width) << c.count << " of " << c.total;
    }
    // The cases wrote to the shared preloader's counters, so they are put back before another test
    // uses it.
    preloader->Reset();
}

} // namespace
