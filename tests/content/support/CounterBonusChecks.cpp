// The sauce station, the microwave and the super button: their pictures, and settings that
// keep the click rectangle on the picture; the super menu's think times.
#include "content/support/ContentChecks.h"

#include <string>

namespace contentcheck {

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
    // A customer thinks over the super menu between these two times.
    for (const Element& e : elementsOf(file))
        if (e.section == "Settings/InGame/Bonus" && e.name == "SuperMenu" &&
            Decimal(e, "thinktime_min") > Decimal(e, "thinktime_max"))
            problems.push_back(file + ": Bonus/SuperMenu thinktime_min is above thinktime_max");
}

} // namespace contentcheck
