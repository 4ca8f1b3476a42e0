// The sauce station, the microwave and the super button: their pictures, and settings that
// keep the click rectangle on the picture and the sauce beside the centre table; the super
// menu's think times.
#include "content/support/ContentChecks.h"

#include <string>
#include <vector>

namespace contentcheck {
namespace {

struct Rect {
    double x, y, w, h;
    bool Overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

// The sauce bottle and its counter piece stand beside the centre table,
// not on it, whichever of the microwave and the coffee machine are owned
// too. The game stands the centre table by what is owned (the mirrored
// left piece with the sauce alone, the centre piece with the microwave)
// and shifts the bottle right by 70 without the microwave, by 50 with it
// but without the coffee machine.
void checkSauceBesideCentreTable(Problems& problems, const std::string& file) {
    const Element* sauce = nullptr;
    std::vector<Element> elements = elementsOf(file);
    for (const Element& e : elements)
        if (e.section == "Settings/InGame/Bonus" && e.name == "Sauce")
            sauce = &e;
    long bottleW = 0, bottleH = 0, leftW = 0, leftH = 0, centreW = 0, centreH = 0;
    PictureSize("data/game_bonuses/sauce.png", &bottleW, &bottleH);
    PictureSize("data/game_bonuses/left_table.png", &leftW, &leftH);
    PictureSize("data/game_bonuses/centr_table.png", &centreW, &centreH);
    if (!sauce || bottleW == 0 || leftW == 0 || centreW == 0)
        return;
    struct Layout {
        const char* owned;
        int shift;
        double tableX;
        long tableW, tableH;
    };
    const Layout layouts[] = {{"alone", 70, 430, leftW, leftH},
                              {"with the microwave", 50, 410, centreW, centreH},
                              {"with the microwave and the coffee machine", 0, 360, centreW, centreH}};
    for (const Layout& l : layouts) {
        const Rect centre{l.tableX, 390, double(l.tableW), double(l.tableH)};
        const double x = Decimal(*sauce, "x") + l.shift, y = Decimal(*sauce, "y");
        const Rect bottle{x, y, double(bottleW), double(bottleH)};
        const Rect piece{x + Decimal(*sauce, "table_dx"), y + Decimal(*sauce, "table_dy"), double(leftW),
                         double(leftH)};
        if (bottle.Overlaps(centre) || piece.Overlaps(centre))
            problems.push_back(file + ": Bonus/Sauce stands on the centre table, owned " + l.owned);
    }
}

} // namespace

void checkCounterBonuses(Problems& problems) {
    const std::string file = "data/properties/settings_ingame.xml";
    for (const char* path : {"data/game_bonuses/left_table", "data/game_bonuses/centr_table",
                             "data/game_bonuses/microwave/mcrwave2", "data/game_bonuses/microwave/mcrwave3",
                             "data/game_bonuses/microwave/cover"})
        NeedPicture(problems, path);
    for (const char* piece : {"b_red_0", "b_red", "b_red_bg_part_left", "b_red_bg_part_right", "b_red_scale_part_left",
                              "b_red_scale_part_right", "b_red_0_bg_left", "b_red_0_bg_right"})
        NeedPicture(problems, std::string("data/game_bonuses/button/") + piece);
    struct Station {
        const char* element;
        const char* picture;
    };
    for (const Station& station :
         {Station{"Sauce", "data/game_bonuses/sauce"}, Station{"Microwave", "data/game_bonuses/microwave/mcrwave1"}}) {
        long width = 0, height = 0;
        PictureSize(std::string(station.picture) + ".png", &width, &height);
        if (width == 0 || height == 0) {
            problems.push_back(std::string(station.picture) + ".png: missing or broken");
            continue;
        }
        bool found = false;
        for (const Element& e : elementsOf(file)) {
            if (e.section != "Settings/InGame/Bonus" || e.name != station.element)
                continue;
            found = true;
            const double right = Decimal(e, "pic_x") + Decimal(e, "pic_wid");
            const double bottom = Decimal(e, "pic_y") + Decimal(e, "pic_hei");
            if (Decimal(e, "pic_wid") <= 0 || Decimal(e, "pic_hei") <= 0 || right > double(width) ||
                bottom > double(height))
                problems.push_back(file + ": Bonus/" + station.element + " rectangle is empty or leaves its picture");
            // Shifted right by up to 70 when other stations are missing.
            if (Decimal(e, "x") < 0 || Decimal(e, "x") + 70 + double(width) > 800 || Decimal(e, "y") < 0 ||
                Decimal(e, "y") + double(height) > 600)
                problems.push_back(file + ": Bonus/" + station.element + " stands off the floor");
        }
        if (!found)
            problems.push_back(file + ": no Bonus/" + station.element);
    }
    checkSauceBesideCentreTable(problems, file);
    // A customer thinks over the super menu between these two times.
    for (const Element& e : elementsOf(file))
        if (e.section == "Settings/InGame/Bonus" && e.name == "SuperMenu" &&
            Decimal(e, "thinktime_min") > Decimal(e, "thinktime_max"))
            problems.push_back(file + ": Bonus/SuperMenu thinktime_min is above thinktime_max");
}

} // namespace contentcheck
