// What the interior reads: every stage's floor, walls and door in the plain
// look and both designs, the furniture pieces along the wall, and the
// settings that drive the designs (the level count, the levels that offer
// them, their prices).
#include "content/support/ContentChecks.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace contentcheck {

namespace {

const std::string kFile = "data/properties/settings_ingame.xml";
constexpr int kStages = 8;
constexpr int kDoorCels = 5;
// The customers' floor starts below the wall band; the door must end there.
constexpr long kWallBand = 96;
constexpr long kScreenWidth = 800;
// The furniture stands on the dining room's floor, between the wall and
// the kitchen.
constexpr long kDiningTop = 96, kDiningBottom = 230;

std::string StageFolder(int stage) {
    return "data/stage_" + std::to_string(stage) + "/";
}

const Element* StageEntry(const std::vector<Element>& elements, int stage) {
    for (const Element& e : elements)
        if (e.section.ends_with("Settings/Stages") && e.name == "Stage_" + std::to_string(stage))
            return &e;
    return nullptr;
}

// Each design's floor and walls fill the room's width; each door is one row
// of five cels that, placed at its stage point, stays inside the wall band.
void CheckRoomPictures(Problems& problems, const std::vector<Element>& elements) {
    for (int stage = 1; stage <= kStages; ++stage) {
        const std::string folder = StageFolder(stage);
        const Element* entry = StageEntry(elements, stage);
        for (int design = 1; design <= 3; ++design) {
            for (const char* name : {"client_floor_", "walls_"}) {
                const std::string file = folder + name + std::to_string(design) + ".png";
                long width, height;
                PictureSize(file, &width, &height);
                if (width < kScreenWidth || height < kWallBand)
                    problems.push_back(file + ": missing or narrower than the room");
            }
            const std::string door = folder + (design == 1 ? "door" : "door_" + std::to_string(design)) + ".png";
            long width, height;
            PictureSize(door, &width, &height);
            if (width == 0 || width % kDoorCels != 0) {
                problems.push_back(door + ": missing or not five cels in a row");
                continue;
            }
            if (!entry)
                continue;
            // The second design stands at the stage's second door point.
            const std::string suffix = design == 2 ? "_2" : "_1";
            const double x = Decimal(*entry, "Door_x" + suffix), y = Decimal(*entry, "Door_y" + suffix);
            if (x < 0 || x + width / kDoorCels > kScreenWidth || y < 0 || y + height > kWallBand + 2)
                problems.push_back(door + ": its cel at the stage's Door" + suffix + " point leaves the wall band");
        }
    }
}

// One piece per Table_ element: a picture in every stage folder whose cels
// match the piece's rectangle, standing on the dining room's floor.
void CheckPieces(Problems& problems, const std::vector<Element>& elements) {
    int pieces = 0;
    for (const Element& e : elements) {
        if (!e.section.ends_with("Settings/InGame/InterierTable") || e.name.find("Table_") == std::string::npos)
            continue;
        ++pieces;
        const std::string where = kFile + ": InterierTable/" + e.name;
        const double rows = Decimal(e, "num_rows"), cols = Decimal(e, "num_cols");
        const double width = Decimal(e, "pic_wid"), height = Decimal(e, "pic_hei");
        if (rows < 1 || cols < 1 || width < 1 || height < 1) {
            problems.push_back(where + " needs num_rows, num_cols, pic_wid and pic_hei of at least 1");
            continue;
        }
        const double foot = Decimal(e, "y") + Decimal(e, "pic_y") + height;
        if (foot < kDiningTop || foot > kDiningBottom)
            problems.push_back(where + " does not stand on the dining room's floor");
        const auto path = e.attributes.find("img_path");
        if (path == e.attributes.end() || path->second.empty()) {
            problems.push_back(where + " has no img_path");
            continue;
        }
        for (int stage = 1; stage <= kStages; ++stage) {
            const std::string file = StageFolder(stage) + path->second + ".png";
            long w, h;
            PictureSize(file, &w, &h);
            if (w != long(width * cols) || h != long(height * rows))
                problems.push_back(file + ": missing or not " + std::to_string(long(cols)) + " x " +
                                   std::to_string(long(rows)) + " cels of the piece's rectangle");
        }
    }
    if (pieces == 0)
        problems.push_back(kFile + ": InterierTable has no Table_ piece");
}

// Three levels per part (plain and two designs); at most three come levels
// a stage, never its first level, each within the stage's eight.
void CheckDesignSettings(Problems& problems, const std::vector<Element>& elements) {
    bool interier = false, come = false;
    for (const Element& e : elements) {
        if (e.section.ends_with("Settings/InGame") && e.name == "Interier") {
            interier = true;
            if (Decimal(e, "num") != 3)
                problems.push_back(kFile + ": Interier num must be 3 (plain and two designs)");
        }
        if (e.section.ends_with("Settings/InGame/Interier") && e.name == "ComeLevels") {
            come = true;
            std::set<long> levels;
            for (const auto& [name, value] : e.attributes) {
                const long level = std::strtol(value.c_str(), nullptr, 10);
                if (level < 2 || level > 8 || !levels.insert(level).second)
                    problems.push_back(kFile + ": ComeLevels " + name + " must be a distinct level from 2 to 8");
            }
            if (levels.empty() || e.attributes.size() > 3)
                problems.push_back(kFile + ": ComeLevels needs one to three levels");
        }
    }
    if (!interier)
        problems.push_back(kFile + ": no InGame/Interier");
    if (!come)
        problems.push_back(kFile + ": no Interier/ComeLevels");
    for (int stage = 1; stage <= kStages; ++stage)
        if (const Element* entry = StageEntry(elements, stage))
            for (const char* price : {"Wall_Cost", "ClientFloor_Cost", "Tables_Cost"})
                if (Decimal(*entry, price) <= 0)
                    problems.push_back(kFile + ": Stages/Stage_" + std::to_string(stage) + " " + price +
                                       " must be above 0");
}

} // namespace

void checkInterior(Problems& problems) {
    const std::vector<Element> elements = elementsOf(kFile);
    if (elements.empty()) {
        problems.push_back(kFile + ": missing or unreadable");
        return;
    }
    CheckRoomPictures(problems, elements);
    CheckPieces(problems, elements);
    CheckDesignSettings(problems, elements);
}

} // namespace contentcheck
