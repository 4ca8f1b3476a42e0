// Two faults a picture can have that no size or edge check sees: a hole
// through a picture that should cover the screen (the screen behind shows
// through as a black or stale band), and two things the game tells apart
// drawn as one picture, or one picture in another colour.
#include "content/support/ContentChecks.h"

#include "engine/image/KImage.h"
#include "support/ChildProcess.h"

#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

namespace contentcheck {
namespace {

bool Decode(const std::string& file, KImage& image) {
    const std::string bytes = testsupport::readFile(file);
    return image.decodeImage(KImage::detectFormat(file.c_str()), reinterpret_cast<const unsigned char*>(bytes.data()),
                             long(bytes.size())) &&
           image.getWidth() > 0 && image.getHeight() > 0;
}

std::vector<std::string> PicturesUnder(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".png")
            files.push_back(it->path().generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

bool Matches(const char* pattern, const std::string& file) {
    return fnmatch(pattern, file.c_str(), 0) == 0;
}

// ---------------------------------------------------------------------------
// Opaque pictures

// Pictures drawn under everything else on their screen, or as the whole
// screen: any pixel they leave see-through shows what the last frame left
// there.
const char* const kOpaque[] = {
    "data/comics/bg/*",   "data/loading/bg*",          "data/help/help_*",
    "data/mainmenu/sky*", "data/map/gui/map/map_bg_*", "data/stage_*/outside_street*",
};

void CheckOpaque(Problems& problems, const std::string& file) {
    KImage image;
    if (!Decode(file, image))
        return;
    const long width = image.getWidth(), height = image.getHeight();
    const uint32_t* pixels = image.getPixels();
    long holes = 0, firstRow = -1, lastRow = -1;
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x)
            if ((pixels[y * width + x] >> 24) < 255) {
                ++holes;
                firstRow = firstRow < 0 ? y : firstRow;
                lastRow = y;
            }
    if (holes)
        problems.push_back(file + ": " + std::to_string(holes) + " see-through pixels in rows " +
                           std::to_string(firstRow) + " to " + std::to_string(lastRow) +
                           " of a picture that must cover its place");
}

// ---------------------------------------------------------------------------
// Twins

// A picture's drawing with its colours taken away: where its lines and the
// borders between its areas run, on a grid a few pixels to the cell. A
// picture recoloured keeps its lines; a different thing draws others.
struct Shape {
    long width = 0, height = 0; // of the picture
    long cols = 0, rows = 0;    // of the grid
    std::vector<uint8_t> edge;  // 1 where a line or border runs
    long edges = 0;
};

// The grid's cell: a pixel, but for big pictures, whose longer side gets
// about 256 cells.
long CellOf(long width, long height) {
    return std::max(1L, (std::max(width, height) + 255) / 256);
}

Shape ShapeOf(const KImage& image) {
    Shape s;
    s.width = image.getWidth();
    s.height = image.getHeight();
    const long cell = CellOf(s.width, s.height);
    s.cols = (s.width + cell - 1) / cell;
    s.rows = (s.height + cell - 1) / cell;
    // Each cell's lightness over mid grey, so that the outline of a figure
    // is a border as its inner lines are.
    std::vector<double> light(s.cols * s.rows, 0.0), count(s.cols * s.rows, 0.0);
    const uint32_t* pixels = image.getPixels();
    for (long y = 0; y < s.height; ++y)
        for (long x = 0; x < s.width; ++x) {
            const uint32_t p = pixels[y * s.width + x];
            const double a = (p >> 24) / 255.0;
            const double l = (0.299 * ((p >> 16) & 255) + 0.587 * ((p >> 8) & 255) + 0.114 * (p & 255)) / 255.0;
            const long i = (y / cell) * s.cols + x / cell;
            light[i] += a * l + (1 - a) * 0.5;
            count[i] += 1;
        }
    for (long i = 0; i < s.cols * s.rows; ++i)
        light[i] /= count[i];
    s.edge.assign(s.cols * s.rows, 0);
    for (long y = 0; y < s.rows; ++y)
        for (long x = 0; x < s.cols; ++x) {
            const double l = light[y * s.cols + x];
            const double right = x + 1 < s.cols ? std::fabs(l - light[y * s.cols + x + 1]) : 0;
            const double down = y + 1 < s.rows ? std::fabs(l - light[(y + 1) * s.cols + x]) : 0;
            if (std::max(right, down) > 0.08) {
                s.edge[y * s.cols + x] = 1;
                ++s.edges;
            }
        }
    return s;
}

// How far two pictures of one size are one drawing: the share of the
// lines either draws that both draw, 1 when they are one drawing however
// coloured.
double Likeness(const Shape& a, const Shape& b) {
    long both = 0, either = 0;
    for (size_t i = 0; i < a.edge.size(); ++i) {
        both += a.edge[i] && b.edge[i];
        either += a.edge[i] || b.edge[i];
    }
    return either ? double(both) / either : 1.0;
}

// Above this share of common lines, two pictures are one drawing.
constexpr double kTwin = 0.9;
// Pictures with fewer lines than this are dots and bars, alike by nature.
constexpr long kFewestLines = 24;

// Pictures the data names as different kinds, by family: the name goes
// on from the prefix with the kind (a run of digits, or of letters), then
// the rest; two pictures of a family with one rest and different kinds are
// compared. What the rest names is alike on purpose: the levels of one
// counter, the states of one award, one place at dawn and at night, one
// prop in its colours.
struct Family {
    const char* prefix;
    bool digits;      // else letters
    const char* rest; // a shell wildcard
    const char* what;
    // Files of the family's name left out of it (a shell wildcard), being
    // another kind's picture under a second name.
    const char* aliases = nullptr;
};
const Family kFamilies[] = {
    {"data/singlefoodmaker/ice_table_", true, "_*.png", "treat counters of different kinds"},
    {"data/map/gui/map/bonuses/bonus_", true, "_?.png", "different awards"},
    {"data/comics/bg/", false, "*.png", "different places in the comics"},
    {"data/comics/things/", false, "*.png", "different props in the comics"},
    {"data/game_bonuses/candies_plate_", true, "_?.png", "the candy plates of different levels"},
    {"data/game_bonuses/note", true, ".png", "the gramophone's different notes"},
    {"data/stage_", true, "/outside_street.png", "the streets of different stages"},
    {"data/client_", true, "_a/*.png", "different customer types"},
    {"data/passers/", false, "_?.png", "different passers-by"},
    {"data/singlefoodmaker/sfood_", true, ".png", "different treats"},
    {"data/tasks/", false, "*.png", "different goals"},
    // A goal's code 5N draws dish N: bottom_5N is dish N's heel again.
    {"data/foods/bottom/bottom_", true, ".png", "the heels of different dishes", "data/foods/bottom/bottom_5?.png"},
    {"data/clients/smile_", false, "?.png", "the mood bubbles of different moods"},
    {"data/clients/smile_up", true, ".png", "the good mood's two bubbles"},
    {"data/clients/smile_middle", true, ".png", "the middle mood's two bubbles"},
    {"data/clients/smile_down", true, ".png", "the bad mood's two bubbles"},
};

// Pictures of different kinds alike on purpose (both files match), and why.
struct Alike {
    const char* pattern;
    const char* why;
};
const Alike kMeantAlike[] = {
    {"data/client_*_a/eating_*_hand.png", "an eater's hand and cuff, alike for customers of one skin and sleeve"},
};

bool MeantAlike(const std::string& a, const std::string& b) {
    for (const Alike& alike : kMeantAlike)
        if (Matches(alike.pattern, a) && Matches(alike.pattern, b))
            return true;
    return false;
}

// The file's kind in the family and the rest of its name after it; false
// when the file is not of the family.
bool KindOf(const Family& family, const std::string& file, std::string* kind, std::string* rest) {
    const std::string prefix = family.prefix;
    if (file.compare(0, prefix.size(), prefix) != 0 || (family.aliases && Matches(family.aliases, file)))
        return false;
    size_t end = prefix.size();
    while (end < file.size() && (family.digits ? std::isdigit(static_cast<unsigned char>(file[end]))
                                               : std::islower(static_cast<unsigned char>(file[end]))))
        ++end;
    *kind = file.substr(prefix.size(), end - prefix.size());
    *rest = file.substr(end);
    return !kind->empty() && Matches(family.rest, *rest);
}

} // namespace

void checkOpaquePictures(Problems& problems) {
    for (const std::string& file : PicturesUnder("data"))
        for (const char* pattern : kOpaque)
            if (Matches(pattern, file)) {
                CheckOpaque(problems, file);
                break;
            }
}

void checkTwinPictures(Problems& problems) {
    const std::vector<std::string> files = PicturesUnder("data");
    for (const Family& family : kFamilies) {
        // The family's pictures by the rest of their name, and by size:
        // only pictures of one size can be one drawing recoloured.
        std::map<std::tuple<std::string, long, long>, std::vector<std::pair<std::string, Shape>>> sets;
        for (const std::string& file : files) {
            std::string kind, rest;
            KImage image;
            if (!KindOf(family, file, &kind, &rest) || !Decode(file, image))
                continue;
            Shape shape = ShapeOf(image);
            if (shape.edges < kFewestLines)
                continue;
            sets[{rest, shape.width, shape.height}].push_back({file, std::move(shape)});
        }
        for (const auto& [rest, pictures] : sets)
            for (size_t i = 0; i < pictures.size(); ++i)
                for (size_t j = i + 1; j < pictures.size(); ++j) {
                    const double likeness = Likeness(pictures[i].second, pictures[j].second);
                    if (likeness < kTwin || MeantAlike(pictures[i].first, pictures[j].first))
                        continue;
                    char share[16];
                    std::snprintf(share, sizeof share, "%.0f%%", likeness * 100);
                    problems.push_back(pictures[i].first + " and " + pictures[j].first + ": one drawing (" + share +
                                       " of their lines alike), though they are " + family.what);
                }
    }
}

} // namespace contentcheck
