#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace contentgen {

// Where a recipe reads and writes. Every file a recipe makes goes through
// write(), which records it so that the next run can remove what a changed
// recipe no longer makes.
class Output {
public:
    Output(std::string contentFolder, std::string dataFolder);

    const std::string& contentFolder() const { return m_content; }
    const std::string& dataFolder() const { return m_data; }
    // A path under content/ (for a recipe's own source files).
    std::string contentPath(const std::string& relative) const { return m_content + "/" + relative; }

    // Writes a file under data/ (relative is e.g. "fonts/arial_11.xml").
    bool write(const std::string& relative, const void* data, size_t size);
    bool write(const std::string& relative, const std::vector<uint8_t>& bytes) {
        return write(relative, bytes.data(), bytes.size());
    }
    bool write(const std::string& relative, const std::string& text) {
        return write(relative, text.data(), text.size());
    }
    std::vector<std::string> written() const;

private:
    std::string m_content, m_data;
    mutable std::mutex m_lock;
    std::vector<std::string> m_written;
};

// One unit of work of a recipe. Tasks of all recipes share the job pool;
// the costliest start first so that a long one does not run last alone.
struct Task {
    std::string name;
    int cost = 1; // rough relative run time
    std::function<bool(Output&)> run;
};

// A recipe makes one data/ folder (or a few files of one kind) from its
// inputs under content/. It reruns only when the digest of its inputs, of
// its own source file and of the shared modules it draws on has changed.
struct Recipe {
    std::string name;
    std::string source;               // the recipe's own source file (__FILE__)
    std::vector<std::string> modules; // shared module folders of the tool it uses ("art", "sound"...)
    std::vector<std::string> inputs;  // files or folders under content/
    std::function<std::vector<Task>(const Output&)> tasks;
};

struct RunOptions {
    std::string contentFolder, dataFolder, stateFile;
    std::string toolSourceFolder; // where the modules' sources are, for their digests
    int jobs = 1;
    bool verbose = false;
};

struct RunReport {
    bool ok = true;
    std::vector<std::string> rebuilt; // names of the recipes that ran
};

// Runs every recipe whose digest changed (or whose outputs went missing) and
// records the new state; recipes that fail are run again next time.
RunReport runRecipes(const std::vector<Recipe>& recipes, const RunOptions& options);

// The digest that decides whether a recipe is up to date.
std::string recipeDigest(const Recipe& recipe, const RunOptions& options);

} // namespace contentgen
