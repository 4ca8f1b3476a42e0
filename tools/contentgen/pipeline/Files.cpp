/*
 * File helpers for the content tool: whole-file reads and writes, lower-casing and a recursive
 * folder listing. Failures come back as false or an empty list, and writeFile also reports its own
 * on stderr.
 */
#include "pipeline/Files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace contentgen {

// Binary mode keeps the bytes unchanged. If the file cannot be opened, out is left as it was.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

bool writeFile(const std::string& path, const void* data, size_t size) {
    std::error_code ec;
    // The error is ignored on purpose: if the folder really is missing, the fopen below fails and
    // reports it.
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "contentgen: cannot write %s\n", path.c_str());
        return false;
    }
    const bool ok = std::fwrite(data, 1, size, f) == size;
    // fclose comes first so the file is closed even after a short write, and its result catches
    // errors that surface only when buffered data is flushed.
    if (std::fclose(f) != 0 || !ok) {
        std::fprintf(stderr, "contentgen: writing %s failed\n", path.c_str());
        return false;
    }
    return true;
}

std::string lowerCase(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> listFiles(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec))
        return files;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file())
            files.push_back(fs::relative(it->path(), folder).generic_string());
    // Directory iteration has no fixed order, so sorting makes the list repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace contentgen
