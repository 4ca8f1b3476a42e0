// Sprites drawn whole: a hat, a raised arm, a prop or a shadow cut off at
// the edge of its cel shows in the game as a flat cut through the picture.
#include "content/support/ContentChecks.h"

#include "engine/image/KImage.h"
#include "support/ChildProcess.h"

#include <fnmatch.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace contentcheck {
namespace {

// The edges of a cel, as a mask.
constexpr unsigned kTop = 1, kBottom = 2, kLeft = 4, kRight = 8, kSides = kLeft | kRight, kAll = 15;

// Pictures drawn to meet an edge of their box on purpose (paths under the
// program folder, shell wildcards), with the edges they may touch and why.
// Everything else keeps every cel clear of all four edges.
struct MeantToTouch {
    const char* pattern;
    unsigned edges;
    const char* why;
};
const MeantToTouch kMeantToTouch[] = {
    // Backgrounds: they fill the screen or the band of it they cover.
    {"data/stage_*/client_floor_*", kAll, "the dining room's floor"},
    {"data/stage_*/staff_floor*", kAll, "the kitchen's floor"},
    {"data/stage_*/walls_*", kAll, "the front wall"},
    {"data/stage_*/door*", kAll, "the band of wall round the door"},
    {"data/stage_*/outside_street*", kAll, "the street behind the windows"},
    {"data/comics/bg/*", kAll, "the comics' painted scenes"},
    {"data/comics/paddleimage*", kAll, "the comics' black bars span the screen"},
    {"data/loading/bg*", kAll, "the loading screens"},
    {"data/loading/scale*", kAll, "the progress bar, whose fill is cut as it grows"},
    {"data/help/help_*", kAll, "the help pages"},
    {"data/help/cover_*", kAll, "the covers over the top and foot of a help page"},
    {"data/mainmenu/sky*", kAll, "the main menu's sky"},
    {"data/mainmenu/cover*", kAll, "the main menu's frame over the street"},
    {"data/images/frame/*", kAll, "the frames beside a widescreen game"},
    {"data/map/gui/map/map_bg_*", kAll, "the world map's pages"},
    // Sheets that loop or scroll across the screen.
    {"data/comics/things/rain*", kAll, "rain streaks on a sheet that loops as it falls"},
    {"data/comics/things/confetti*", kAll, "confetti on a sheet that loops as it falls"},
    {"data/comics/things/dust*", kAll, "dust in the light, a sheet as wide as the screen"},
    {"data/comics/things/crowd*", kAll, "the crowd, a row as wide as the scene"},
    // Pieces that join their neighbours.
    {"data/game_bonuses/left_table*", kSides, "counter pieces join end to end"},
    {"data/game_bonuses/centr_table*", kSides, "counter pieces join end to end"},
    {"data/articles/order_table*", kSides, "the order counter's pieces join end to end"},
    {"data/game_bonuses/button/b_red_*_part_*", kAll, "the super button's gauge, cut in halves that turn"},
    // Panels, boxes and buttons filled to their edges, text or a bar drawn
    // into them.
    {"data/ingame/*", kAll, "the in-game bar's panels"},
    {"data/upgrade/buy_panel*", kAll, "the purchase window's panel"},
    {"data/upgrade/interior_info*", kAll, "the interior window's panel"},
    {"data/upgrade/tab*", kAll, "the purchase tabs, their price written on them"},
    {"data/upgrade/b_upgrade_small*", kAll, "the small upgrade button"},
    {"data/upgrade/out_of_order*", kAll, "the out-of-order sign, a plate where the tab would be"},
    {"data/gui/edit_bg*", kAll, "the name box"},
    {"data/images/button_*", kAll, "the dialog buttons"},
    {"data/mainmenu_bttns/b_change_*", kAll, "the main menu's player button"},
    {"data/mainmenu/bg_buttons*", kAll, "the main menu's button board, standing on the screen's foot"},
    {"data/map/*info*", kAll, "the world map's information windows"},
    {"data/map/gui/map/select*", kAll, "the world map list's selection bar"},
    {"data/map/gui/map/ui*", kAll, "the world map's side and bottom bars"},
    {"data/map/gui/map/Souvenirs/*_text*", kAll, "the souvenirs' text plates"},
    {"data/game_tutorial/text_cover*", kAll, "the tutorial's cover over a step's text"},
    {"data/comics/avatars/*", kAll, "the speakers' framed portraits"},
    {"data/game_bonuses/scale_bg*", kAll, "a gauge's trough"},
    {"data/ui/b_staff_4*", kAll, "the staff button's barred frame, laid over the whole button"},
    // Hung from what is above them.
    {"data/mainmenu/bg_welcome*", kTop, "the welcome sign's strings run up to the awning"},
    {"data/gfx/closed*", kTop, "the Closed sign's strings run up to what it hangs from"},
};

unsigned AllowedEdges(const std::string& file) {
    for (const MeantToTouch& m : kMeantToTouch)
        if (fnmatch(m.pattern, file.c_str(), 0) == 0)
            return m.edges;
    return 0;
}

std::string EdgeNames(unsigned edges) {
    std::vector<std::string> names;
    for (const auto& [edge, name] : {std::pair{kTop, "top"}, {kBottom, "bottom"}, {kLeft, "left"}, {kRight, "right"}})
        if (edges & edge)
            names.push_back(name);
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return text + (names.size() > 1 ? " edges" : " edge");
}

// Names each cel of the picture whose drawing reaches an edge outside
// allowed.
void CheckEdges(Problems& problems, const std::string& file, long rows, long cols, unsigned allowed) {
    if (rows < 1 || cols < 1 || !fs::is_regular_file(file))
        return;
    const std::string bytes = testsupport::readFile(file);
    KImage image;
    if (!image.decodeImage(KImage::detectFormat(file.c_str()), reinterpret_cast<const unsigned char*>(bytes.data()),
                           long(bytes.size())))
        return;
    const long width = image.getWidth(), height = image.getHeight();
    if (width % cols || height % rows)
        return;
    const long celW = width / cols, celH = height / rows;
    const uint32_t* pixels = image.getPixels();
    // Faint antialiasing may reach the edge; a quarter of cover is a drawn line.
    const auto solid = [&](long x, long y) { return (pixels[y * width + x] >> 24) >= 64; };
    for (long cel = 0; cel < rows * cols; ++cel) {
        const long x0 = (cel % cols) * celW, y0 = (cel / cols) * celH, x1 = x0 + celW - 1, y1 = y0 + celH - 1;
        unsigned cut = 0;
        for (long x = x0; x <= x1; ++x)
            cut |= (solid(x, y0) ? kTop : 0) | (solid(x, y1) ? kBottom : 0);
        for (long y = y0; y <= y1; ++y)
            cut |= (solid(x0, y) ? kLeft : 0) | (solid(x1, y) ? kRight : 0);
        cut &= ~allowed;
        if (cut)
            problems.push_back(file + ": cel " + std::to_string(cel) + " is cut at its " + EdgeNames(cut));
    }
}

} // namespace

void CheckCelEdges(Problems& problems, const std::string& file, long rows, long cols) {
    CheckEdges(problems, file, rows, cols, 0);
}

void checkPictureEdges(Problems& problems) {
    // A strip a check before has laid out in its cels is named there, cel by
    // cel; taken whole here it could only repeat that on its outer edges.
    std::set<std::string> named;
    for (const std::string& p : problems)
        if (const size_t at = p.find(": cel "); at != std::string::npos)
            named.insert(p.substr(0, at));
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it("data", ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".png")
            files.push_back(it->path().generic_string());
    std::sort(files.begin(), files.end());
    for (const std::string& file : files)
        if (!named.count(file))
            CheckEdges(problems, file, 1, 1, AllowedEdges(file));
}

} // namespace contentcheck
