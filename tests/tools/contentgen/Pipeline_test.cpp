/*
 * Runs the content pipeline against a temporary workspace and checks which recipes are made again
 * after each change on disk. Every test edits files or the shared switches, calls runRecipes and
 * compares the names it reports as rebuilt, and in places the files left in the data folder. The
 * order of runs matters: what one run leaves in the workspace is what the next is judged against.
 */
#include "pipeline/Pipeline.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;
using contentgen::Output;
using contentgen::Recipe;
using contentgen::RunOptions;
using contentgen::Task;
using testsupport::TempFolder;

namespace {

// Creates the parent folders first, so a test can name a file in a folder that does not exist yet.
void put(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    testsupport::writeFile(path, bytes);
}

// A workspace with a content folder, a data folder, the tool's module
// sources and one recipe whose source, input and behaviour a test changes.
struct Workspace {
    TempFolder root;
    RunOptions options;
    // These three are shared pointers because the recipe's tasks hold copies of them: a test can
    // flip a switch after the recipe was built, and the tasks see it. The counter is atomic since
    // two jobs are allowed at once.
    std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::vector<std::string>> makes = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<bool> fails = std::make_shared<bool>(false);

    Workspace() {
        options.contentFolder = root.file("content");
        options.dataFolder = root.file("data");
        options.stateFile = root.file("state");
        options.toolSourceFolder = root.file("tool");
        options.jobs = 2;
        put(root.file("content/words/a.txt"), "apple");
        put(root.file("content/other.txt"), "unrelated");
        put(root.file("tool/art/Art.cpp"), "palette 1");
        put(root.file("tool/sound/Synth.cpp"), "synth 1");
        put(root.file("tool/recipes/Words.cpp"), "recipe 1");
        *makes = {"words/one.txt", "words/two.txt"};
    }

    Recipe recipe() const {
        Recipe r;
        r.name = "words";
        r.source = root.file("tool/recipes/Words.cpp");
        r.modules = {"art"};
        r.inputs = {"words"};
        // Local copies make the lambdas below capture the shared pointers and not the workspace's
        // this pointer.
        auto runs = this->runs;
        auto makes = this->makes;
        auto fails = this->fails;
        // The file list is read when the pipeline asks for tasks, so a change to makes counts from
        // the next run on.
        r.tasks = [=](const Output&) {
            std::vector<Task> tasks;
            for (const std::string& file : *makes)
                tasks.push_back({file, 1, [=](Output& out) {
                                     ++*runs;
                                     // The file is written before the switch is looked at, so a
                                     // failing task still leaves its output behind.
                                     return out.write(file, std::string("made")) && !*fails;
                                 }});
            return tasks;
        };
        return r;
    }

    // Runs the recipe; the names of the recipes that were made.
    std::vector<std::string> run(bool* ok = nullptr) {
        // A fresh Recipe is built for each run; only the workspace's files and the shared state
        // carry over.
        const contentgen::RunReport report = contentgen::runRecipes({recipe()}, options);
        if (ok)
            *ok = report.ok;
        return report.rebuilt;
    }
};

const std::vector<std::string> kMade{"words"};
const std::vector<std::string> kNothing{};

} // namespace

TEST(ContentPipeline, ARecipeRerunsOnlyWhenItsInputsSourceOrModulesChange) {
    Workspace w;
    EXPECT_EQ(w.run(), kMade);
    // One task per file in makes, so a single run of the recipe counts two.
    EXPECT_EQ(*w.runs, 2);
    EXPECT_TRUE(fs::exists(w.options.dataFolder + "/words/two.txt"));
    EXPECT_EQ(w.run(), kNothing) << "nothing changed";

    struct Change {
        const char* file;
        const char* bytes;
        bool reruns;
    };
    // The changes pile up in this order, each judged against the run before it. The first two
    // touch files outside the recipe's inputs and modules and must cause no rerun; b.txt shows
    // that a new file in an input folder counts, not just edited ones.
    const Change changes[] = {
        {"content/other.txt", "not an input", false},
        {"tool/sound/Synth.cpp", "a module the recipe does not use", false},
        {"content/words/a.txt", "apricot", true},
        {"content/words/b.txt", "a new input file", true},
        {"tool/recipes/Words.cpp", "recipe 2", true},
        {"tool/art/Art.cpp", "palette 2", true},
    };
    for (const Change& c : changes) {
        put(w.root.file(c.file), c.bytes);
        EXPECT_EQ(w.run(), c.reruns ? kMade : kNothing) << c.file;
    }
    fs::remove(w.root.file("content/words/b.txt"));
    EXPECT_EQ(w.run(), kMade) << "a removed input";
}

// A compiler cache may record the recipe's file relative to the build
// folder: the recipe still runs again when that file changes.
TEST(ContentPipeline, ARecipeRecordedRelativeToTheBuildRerunsWhenItsSourceChanges) {
    Workspace w;
    put(w.root.file("tool/recipes/Relative.cpp"), "recipe 1");
    Recipe recipe = w.recipe();
    // Only the ending, recipes/Relative.cpp, agrees with the workspace file, so the edit below is
    // noticed only if the source is looked up under toolSourceFolder.
    recipe.source = "../../tools/contentgen/recipes/Relative.cpp";
    const auto run = [&] { return contentgen::runRecipes({recipe}, w.options).rebuilt; };
    EXPECT_EQ(run(), kMade);
    EXPECT_EQ(run(), kNothing);
    put(w.root.file("tool/recipes/Relative.cpp"), "recipe 2");
    EXPECT_EQ(run(), kMade);
}

TEST(ContentPipeline, AMissingOutputIsMadeAgainAndStaleOnesAreRemoved) {
    Workspace w;
    w.run();
    // No input changed here; the missing output alone must cause the rerun.
    fs::remove(w.options.dataFolder + "/words/one.txt");
    EXPECT_EQ(w.run(), kMade);
    EXPECT_TRUE(fs::exists(w.options.dataFolder + "/words/one.txt"));

    // The recipe changes and no longer makes two.txt: the old file goes.
    *w.makes = {"words/one.txt"};
    // The new list in makes lives in memory, where it changes no file. Rewriting the source is
    // what makes the recipe run and drop two.txt.
    put(w.root.file("tool/recipes/Words.cpp"), "recipe 2");
    EXPECT_EQ(w.run(), kMade);
    EXPECT_TRUE(fs::exists(w.options.dataFolder + "/words/one.txt"));
    EXPECT_FALSE(fs::exists(w.options.dataFolder + "/words/two.txt"));
}

TEST(ContentPipeline, AFailedRecipeReportsFailureAndRunsAgain) {
    Workspace w;
    *w.fails = true;
    bool ok = true;
    // A failed recipe is still listed as rebuilt; only ok tells the failure.
    EXPECT_EQ(w.run(&ok), kMade);
    EXPECT_FALSE(ok);
    *w.fails = false;
    EXPECT_EQ(w.run(&ok), kMade) << "nothing changed, but the last run failed";
    EXPECT_TRUE(ok);
    EXPECT_EQ(w.run(&ok), kNothing);
}

TEST(ContentPipeline, TwoRecipesMakingOneFileFailUntilOneGivesItUp) {
    Workspace w;
    // Both recipes read the same makes list and so claim the same two files. The different name
    // keeps them apart as recipes.
    Recipe first = w.recipe();
    Recipe second = w.recipe();
    second.name = "more words";
    bool ok = true;
    const auto run = [&](const std::vector<Recipe>& recipes) {
        const contentgen::RunReport report = contentgen::runRecipes(recipes, w.options);
        ok = report.ok;
        return report.rebuilt.size();
    };
    EXPECT_EQ(run({first, second}), 2u);
    EXPECT_FALSE(ok);
    EXPECT_EQ(run({first, second}), 2u) << "the clash is reported again";
    EXPECT_FALSE(ok);

    // The second recipe gets a list of its own and so stops claiming one.txt and two.txt.
    auto theirs = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"words/three.txt"});
    second.tasks = [theirs](const Output&) {
        std::vector<Task> tasks;
        for (const std::string& file : *theirs)
            tasks.push_back({file, 1, [file](Output& out) { return out.write(file, std::string("made")); }});
        return tasks;
    };
    // Both recipes name this source file, so one edit marks both as changed.
    put(w.root.file("tool/recipes/Words.cpp"), "recipe 2");
    run({first, second});
    EXPECT_TRUE(ok) << "each file has one maker again";
}

TEST(ContentPipeline, ANameWithSpacesIsKnownNextTimeAndAGoneRecipesFilesGo) {
    Workspace w;
    Recipe spaced = w.recipe();
    spaced.name = "kitchen foods";
    const auto run = [&](const std::vector<Recipe>& recipes) {
        return contentgen::runRecipes(recipes, w.options).rebuilt;
    };
    EXPECT_EQ(run({spaced}), (std::vector<std::string>{"kitchen foods"}));
    EXPECT_EQ(run({spaced}), kNothing) << "nothing changed";

    // An empty recipe list rebuilds nothing, yet the run still clears away the files of the recipe
    // that is no longer there.
    EXPECT_EQ(run({}), kNothing);
    EXPECT_FALSE(fs::exists(w.options.dataFolder + "/words/one.txt")) << "the recipe is gone, so are its files";
    // Its files were removed, so the returning recipe has to be made again although its inputs are
    // the same.
    EXPECT_EQ(run({spaced}), (std::vector<std::string>{"kitchen foods"}));
}
