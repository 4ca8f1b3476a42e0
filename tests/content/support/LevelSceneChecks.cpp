// What the running level reads by fixed path and from the settings files,
// in the ranges it relies on.
#include "content/support/ContentChecks.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace contentcheck {
namespace {

// Base names without folder or extension. checkLevelScene joins each with a stage folder, as in
// data/stage_1/walls_1.png, so eight stages need 32 files.
const char* const kRoomFiles[] = {"client_floor_1", "staff_floor", "walls_1", "outside_street"};

// Paths relative to the working directory, without the ".png" that checkLevelScene appends. An
// entry that carried its own extension would be looked up as ".png.png" and reported missing.
const char* const kScenePictures[] = {
    "data/ingame/ui",           "data/gfx/closed",          "data/gfx/level_complete",  "data/ui/trophy_expert",
    "data/ui/trophy_master",    "data/foods/burger_0_glow", "data/foods/burger_1_glow", "data/foods/burger_2_glow",
    "data/foods/burger_3_glow", "data/objects/prgrss_ind",  "data/coins/coin_silver",   "data/ingame/total_ui",
    "data/game_bonuses/box/box", "data/game_bonuses/box/timer", "data/game_bonuses/box/light1",
    "data/game_bonuses/box/title",
    "data/ui/b_staff_0",        "data/ui/b_staff_1",        "data/ui/b_staff_3",        "data/ui/b_staff_4",
    "data/ui/b_scale_2",
};

// A missing attribute and text with no leading number both read as 0, so a check for "below 1"
// catches absence as well. Parsing stops at the first character that is not a digit: "12.7" gives
// 12 and "0.5" gives 0.
long Number(const Element& e, const char* attribute) {
    const auto found = e.attributes.find(attribute);
    return found == e.attributes.end() ? 0 : std::strtol(found->second.c_str(), nullptr, 10);
}

// Same rule as Number, but keeps the fraction, for settings where a value such as 0.5 is
// meaningful.
double Decimal(const Element& e, const char* attribute) {
    const auto found = e.attributes.find(attribute);
    return found == e.attributes.end() ? 0 : std::strtod(found->second.c_str(), nullptr);
}

// The first element of that name whose section ends with the given path.
const Element* Find(const std::vector<Element>& elements, const std::string& section, const std::string& name) {
    // The section is compared from its end, so "Settings/InGame" does not match an element inside
    // "Settings/InGame/UI". The size test comes first because the subtraction is unsigned and
    // would wrap for a shorter section. The result points into the caller's vector, which must
    // outlive it.
    for (const Element& e : elements)
        if (e.name == name && e.section.size() >= section.size() &&
            e.section.compare(e.section.size() - section.size(), section.size(), section) == 0)
            return &e;
    return nullptr;
}

void CheckIngame(Problems& problems) {
    const std::string file = "data/properties/settings_ingame.xml";
    // Held in a named local because the pointers that need returns refer to its elements.
    const std::vector<Element> elements = elementsOf(file);
    // Reports an absent element once and returns null. The callers below test the pointer before
    // reading attributes, so an absent element does not also raise a range problem.
    const auto need = [&](const std::string& section, const std::string& name) {
        const Element* e = Find(elements, section, name);
        if (!e)
            problems.push_back(file + ": no " + section + "/" + name);
        return e;
    };
    if (const Element* ui = need("Settings/InGame", "UI"); ui && (Number(*ui, "wid") < 1 || Number(*ui, "hei") < 1))
        problems.push_back(file + ": UI has no size");
    // For these names presence is enough; the returned pointer is dropped and no attribute is
    // checked.
    for (const char* name : {"Menu_button", "Trophy", "Surv_Relax"})
        need("Settings/InGame/UI", name);
    for (const char* name : {"Cursor_mode", "Win_process"})
        need("Settings/InGame", name);
    need("Settings/InGame/UI", "Box");
    // delta_alpha goes through Number, so a fraction such as 0.5 counts as 0 and is reported.
    if (const Element* twink = need("Settings/InGame/Provisions", "Twink");
        twink && (Number(*twink, "delta_alpha") <= 0 || Number(*twink, "dtime") < 1 || Number(*twink, "num") < 1))
        problems.push_back(file + ": Twink needs delta_alpha > 0, dtime >= 1 and num >= 1");
    if (const Element* full = need("Settings/InGame/Attract", "FullSmilesIsCollected");
        full && Number(*full, "relax_money") <= 0)
        problems.push_back(file + ": the relax full meter pays nothing (relax_money)");
    if (const Element* fly = need("Settings/InGame/Foods", "FlyFood")) {
        const double low = Decimal(*fly, "vel_min"), high = Decimal(*fly, "vel_max");
        // Both comparisons are strict: vel_min 2 with vel_max 2 is reported, since the two must
        // leave a range between them. A missing attribute reads as 0 and fails too.
        if (!(0 < low && low < high) || Decimal(*fly, "len") <= 0)
            problems.push_back(file + ": FlyFood needs 0 < vel_min < vel_max and len > 0");
    }
    if (const Element* device = need("Settings/InGame", "Device");
        device && (Number(*device, "progress_scale_row") < 1 || Number(*device, "progress_scale_col") < 1))
        problems.push_back(file + ": the progress grid needs a row and a column");
    if (const Element* interior = need("Settings/InGame", "Interier"); interior && Number(*interior, "num") < 1)
        problems.push_back(file + ": Interier num below 1");
    // Each of the eight stages needs its own element. One without a Track reads as 0 and falls
    // outside 1 to 8.
    for (int stage = 1; stage <= 8; ++stage)
        if (const Element* e = need("Settings/Stages", "Stage_" + std::to_string(stage));
            e && (Number(*e, "Track") < 1 || Number(*e, "Track") > 8))
            problems.push_back(file + ": stage " + std::to_string(stage) + " has no music track 1 to 8");
}

// The staff button: a size, a hire that takes time, a gauge inside the
// button, and hire prices staff_1, staff_2, ... each above 0.
void CheckButtonBar(Problems& problems) {
    const std::string file = "data/properties/settings_ingame.xml";
    const std::vector<Element> elements = elementsOf(file);
    const Element* button = Find(elements, "Settings/InGame/UI", "Staff_bttn");
    const Element* gauge = Find(elements, "Settings/InGame/UI", "UI_bttn");
    // Everything below dereferences both pointers, so the function stops here; the hire prices are
    // then not checked in this run.
    if (!button || !gauge) {
        problems.push_back(file + ": no UI/Staff_bttn or UI/UI_bttn");
        return;
    }
    if (Number(*button, "delay") < 1)
        problems.push_back(file + ": Staff_bttn delay below 1 (a hire would end at once)");
    const long width = Number(*button, "pic_wid"), height = Number(*button, "pic_hei");
    if (width < 1 || height < 1)
        problems.push_back(file + ": Staff_bttn has no size");
    const long gx = Number(*gauge, "scale_pic_x"), gy = Number(*gauge, "scale_pic_y");
    const long gw = Number(*gauge, "scale_pic_wid"), gh = Number(*gauge, "scale_pic_hei");
    // The gauge's position is taken from the button's top left corner. Touching the far edge is
    // allowed: with a width of 100 and x 10, a gauge 90 wide passes and one 91 wide is reported.
    if (gw < 1 || gh < 1 || gx < 0 || gy < 0 || gx + gw > width || gy + gh > height)
        problems.push_back(file + ": UI_bttn's gauge does not lie inside the staff button");
    // An element with no attributes has to be caught here, because the loop below would run zero
    // times and report nothing.
    const Element* costs = Find(elements, "Settings/InGame/Staffs", "Costs");
    if (!costs || costs->attributes.empty()) {
        problems.push_back(file + ": no Staffs/Costs");
        return;
    }
    // The attribute count sets how far the numbering must run, which exposes gaps: staff_1,
    // staff_2 and staff_4 make three attributes, so staff_3 is looked up, reads as 0 and is
    // reported.
    for (size_t n = 1; n <= costs->attributes.size(); ++n)
        if (Number(*costs, ("staff_" + std::to_string(n)).c_str()) < 1)
            problems.push_back(file + ": Staffs/Costs staff_" + std::to_string(n) + " missing or not above 0");
}

void CheckLevels(Problems& problems) {
    const std::string file = "data/properties/levels.xml";
    int levels = 0;
    for (const Element& e : elementsOf(file)) {
        if (e.name == "DeviceTypes") {
            ++levels;
            const auto found = e.attributes.find("deviceLocation");
            const std::string kinds = found == e.attributes.end() ? std::string() : found->second;
            // Three characters, each 0, 1 or 2: "012" passes, "01" and "013" do not. The length
            // test also catches a missing attribute, since an empty string has no wrong character
            // to find.
            if (kinds.size() != 3 || kinds.find_first_not_of("012") != std::string::npos)
                problems.push_back(file + ": level " + std::to_string(levels) + " has the kitchen \"" + kinds + "\"");
        }
        // Goes over whatever attributes the element has, not a fixed list. Level::Offered reads
        // these codes as digit pairs, one per slot, so ten digits cover five slots.
        if (e.name == "Managers")
            for (const auto& [place, code] : e.attributes)
                if (code.size() != 10 || code.find_first_not_of("0123456789") != std::string::npos)
                    problems.push_back(file + ": Managers " + place + " is not ten digits");
    }
    // With no DeviceTypes element the loop has nothing to complain about, so an empty or
    // unreadable list would otherwise pass.
    if (levels == 0)
        problems.push_back(file + ": no level");
}

// The particle effects the level end and the bar start: the falling star,
// the banner's confetti, the worker's puff and the hire's sparkle.
void CheckLevelEffects(Problems& problems) {
    const std::string file = "data/particles/1.flare";
    std::set<long> withLayers;
    // The id of the latest Emitter seen; a Layer is credited to it, so this relies on elements
    // arriving in file order. -1 keeps layers before the first emitter from counting.
    long emitter = -1;
    for (const Element& e : elementsOf(file)) {
        if (e.name == "Emitter")
            emitter = Number(e, "id");
        else if (e.name == "Layer" && emitter >= 0)
            withLayers.insert(emitter);
    }
    // An effect is reported both when its emitter is absent and when it exists without a Layer.
    for (long effect : {4L, 5L, 11L, 38L})
        if (!withLayers.count(effect))
            problems.push_back(file + ": effect " + std::to_string(effect) + " draws nothing");
}

} // namespace

// Problems are appended and no check stops the next, so one run lists the faults of all parts
// together.
void checkLevelScene(Problems& problems) {
    for (int stage = 1; stage <= 8; ++stage)
        for (const char* name : kRoomFiles) {
            const std::string file = "data/stage_" + std::to_string(stage) + "/" + name + ".png";
            if (!fs::is_regular_file(file))
                problems.push_back(file + ": missing");
        }
    for (const char* picture : kScenePictures)
        if (!fs::is_regular_file(std::string(picture) + ".png"))
            problems.push_back(std::string(picture) + ".png: missing");
    // One picture per digit, 0.png to 9.png, beside the box pictures listed in kScenePictures.
    for (int digit = 0; digit <= 9; ++digit)
        if (const std::string file = "data/game_bonuses/box/" + std::to_string(digit) + ".png";
            !fs::is_regular_file(file))
            problems.push_back(file + ": missing");
    CheckLevelEffects(problems);
    CheckIngame(problems);
    CheckButtonBar(problems);
    CheckLevels(problems);
    // Kept in a variable for the same reason as in CheckIngame: face points into it.
    const std::vector<Element> layout = elementsOf("data/properties/settings.xml");
    const Element* face = Find(layout, "Settings/Buttons", "Normal_1");
    if (!face || Number(*face, "pic_wid") < 1 || Number(*face, "pic_hei") < 1)
        problems.push_back("data/properties/settings.xml: no Buttons/Normal_1 face for the level's menu button");
}

} // namespace contentcheck
