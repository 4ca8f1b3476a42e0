#include "pipeline/Pipeline.h"

#include "pipeline/Files.h"
#include "pipeline/Hash.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string_view>
#include <thread>

namespace fs = std::filesystem;

namespace contentgen {

Output::Output(std::string contentFolder, std::string dataFolder)
    : m_content(std::move(contentFolder)), m_data(std::move(dataFolder)) {}

bool Output::write(const std::string& relative, const void* data, size_t size) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_written.push_back(relative);
    }
    return writeFile(m_data + "/" + relative, data, size);
}

std::vector<std::string> Output::written() const {
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<std::string> files = m_written;
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

namespace {

struct RecipeState {
    std::string digest;
    std::vector<std::string> outputs;
};

// State file: "recipe <name> <digest>" lines, each followed by the
// "out <path>" lines of what that recipe wrote.
std::map<std::string, RecipeState> loadState(const std::string& path) {
    std::map<std::string, RecipeState> state;
    std::string text;
    if (!readFile(path, text))
        return state;
    std::istringstream lines(text);
    std::string line;
    RecipeState* current = nullptr;
    while (std::getline(lines, line)) {
        if (line.rfind("recipe ", 0) == 0) {
            // Names may hold spaces; the digest never does.
            const size_t space = line.rfind(' ');
            if (space == std::string::npos || space < 7)
                continue;
            current = &state[line.substr(7, space - 7)];
            current->digest = line.substr(space + 1);
        } else if (line.rfind("out ", 0) == 0 && current) {
            current->outputs.push_back(line.substr(4));
        }
    }
    return state;
}

bool saveState(const std::string& path, const std::map<std::string, RecipeState>& state) {
    std::string text;
    for (const auto& [name, s] : state) {
        text += "recipe " + name + " " + s.digest + "\n";
        for (const std::string& out : s.outputs)
            text += "out " + out + "\n";
    }
    // Written aside and renamed, so that a run stopped half-way never leaves
    // a state claiming outputs that were not made.
    const std::string temporary = path + ".new";
    if (!writeFile(temporary, text.data(), text.size()))
        return false;
    std::error_code ec;
    fs::rename(temporary, path, ec);
    return !ec;
}

bool outputsPresent(const RecipeState& s, const std::string& data) {
    std::error_code ec;
    for (const std::string& out : s.outputs)
        if (!fs::is_regular_file(data + "/" + out, ec))
            return false;
    return true;
}

void removeOutputs(const RecipeState& s, const std::string& data) {
    std::error_code ec;
    for (const std::string& out : s.outputs)
        fs::remove(data + "/" + out, ec);
}

struct Job {
    size_t recipe;
    Task task;
};

// A recipe's own file as the tool finds it. A compiler cache that rewrites
// paths records it relative to the build folder, where the tool does not
// run: the part from the tool's folder on is then read from the tool's
// source folder instead, so that a changed recipe still runs again.
std::string recipeSource(const Recipe& recipe, const RunOptions& options) {
    const std::string path = fs::path(recipe.source).generic_string();
    constexpr std::string_view kTool = "contentgen/";
    const size_t at = path.rfind(kTool);
    if (fs::path(path).is_absolute() || options.toolSourceFolder.empty() || at == std::string::npos)
        return recipe.source;
    return options.toolSourceFolder + "/" + path.substr(at + kTool.size());
}

} // namespace

std::string recipeDigest(const Recipe& recipe, const RunOptions& options) {
    Hash hash;
    hash.add(recipe.name);
    hash.addFile(recipeSource(recipe, options), fs::path(recipe.source).filename().string());
    for (const std::string& module : recipe.modules) {
        const std::string folder = options.toolSourceFolder + "/" + module;
        hash.add(module);
        for (const std::string& file : listFiles(folder))
            hash.addFile(folder + "/" + file, file);
    }
    for (const std::string& input : recipe.inputs) {
        const std::string path = options.contentFolder + "/" + input;
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            for (const std::string& file : listFiles(path))
                hash.addFile(path + "/" + file, input + "/" + file);
        } else {
            hash.addFile(path, input);
        }
    }
    return hash.hex();
}

RunReport runRecipes(const std::vector<Recipe>& recipes, const RunOptions& options) {
    RunReport report;
    std::map<std::string, RecipeState> state = loadState(options.stateFile);
    std::vector<std::string> digests(recipes.size());
    std::vector<std::unique_ptr<Output>> outputs(recipes.size());
    std::vector<Job> jobs;
    bool forgotten = false;
    // What a recipe that no longer exists made goes first, so that a recipe
    // taking one of its files over makes it afresh.
    for (auto it = state.begin(); it != state.end();) {
        const auto listed = [&](const Recipe& r) { return r.name == it->first; };
        if (std::any_of(recipes.begin(), recipes.end(), listed)) {
            ++it;
            continue;
        }
        removeOutputs(it->second, options.dataFolder);
        it = state.erase(it);
        forgotten = true;
    }
    for (size_t i = 0; i < recipes.size(); ++i) {
        const Recipe& recipe = recipes[i];
        digests[i] = recipeDigest(recipe, options);
        const auto known = state.find(recipe.name);
        if (known != state.end() && known->second.digest == digests[i] &&
            outputsPresent(known->second, options.dataFolder))
            continue;
        if (known != state.end()) {
            removeOutputs(known->second, options.dataFolder);
            state.erase(known);
        }
        outputs[i] = std::make_unique<Output>(options.contentFolder, options.dataFolder);
        report.rebuilt.push_back(recipe.name);
        for (Task& task : recipe.tasks(*outputs[i]))
            jobs.push_back({i, std::move(task)});
    }
    if (jobs.empty()) {
        if (forgotten && !saveState(options.stateFile, state))
            report.ok = false;
        return report;
    }

    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.task.cost > b.task.cost; });
    std::vector<char> failed(recipes.size(), 0);
    std::atomic<size_t> next{0};
    std::mutex reportLock;
    auto worker = [&] {
        for (size_t j = next++; j < jobs.size(); j = next++) {
            const Job& job = jobs[j];
            const auto start = std::chrono::steady_clock::now();
            const bool ok = job.task.run(*outputs[job.recipe]);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::lock_guard<std::mutex> guard(reportLock);
            if (!ok) {
                failed[job.recipe] = 1;
                std::fprintf(stderr, "contentgen: %s/%s failed\n", recipes[job.recipe].name.c_str(),
                             job.task.name.c_str());
            } else if (options.verbose) {
                std::printf("contentgen: %s/%s %.2f s\n", recipes[job.recipe].name.c_str(), job.task.name.c_str(),
                            seconds);
            }
        }
    };
    const int threads = std::max(1, std::min<int>(options.jobs, int(jobs.size())));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool)
        t.join();

    for (size_t i = 0; i < recipes.size(); ++i) {
        if (!outputs[i])
            continue;
        RecipeState& s = state[recipes[i].name];
        s.outputs = outputs[i]->written();
        // A failed recipe keeps its outputs listed (to be cleaned) but no
        // digest, so that it runs again.
        s.digest = failed[i] ? "failed" : digests[i];
        if (failed[i])
            report.ok = false;
    }
    // Two recipes making one file would overwrite each other in whatever
    // order the jobs ran: the data would differ from build to build. Both
    // stay marked failed, so the clash is reported until one gives the file up.
    std::map<std::string, std::string> maker;
    for (auto& [name, s] : state) {
        for (const std::string& file : s.outputs) {
            const auto [known, added] = maker.emplace(file, name);
            if (added)
                continue;
            std::fprintf(stderr, "contentgen: %s is made by both %s and %s\n", file.c_str(), known->second.c_str(),
                         name.c_str());
            s.digest = "failed";
            state[known->second].digest = "failed";
            report.ok = false;
        }
    }
    if (!saveState(options.stateFile, state)) {
        std::fprintf(stderr, "contentgen: cannot write the state file %s\n", options.stateFile.c_str());
        report.ok = false;
    }
    return report;
}

} // namespace contentgen
