// A dish looks the same wherever it shows, read from the drawn frames of the
// real game with its built pictures: its kind, each of its toppings, its
// sauce and its steam in the order bubble, on the stove, on the topping
// stations, on the sauce bottle, on the centre table, on the order table
// and in its carrier's hands; and each station shows the topping it adds.
// A look is told by the colours that belong to it alone among the dish
// pictures (a topping's by the plain burger's picture of it, so that a
// topping drawn otherwise on another dish is caught), and a mark by its
// picture found whole where the dish is drawn. A carried dish is also
// looked for at its carrier's hands, found in the carrier's own picture.
#include "framework/app/QuillAppBase.h"
#include "game/customers/Article.h"
#include "game/customers/Client_Article.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/FoodCenterTable.h"
#include "game/devices/FoodUpgrade.h"
#include "game/devices/FoodUpgrade_manager.h"
#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/TKeyframeAnimator.h"
#include "support/game/PointerPlay.h"
#include "support/game/Robot.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

using gametest::GameDriver;
using gametest::Screenshot;

namespace {

using Rgb = uint32_t; // 0xRRGGBB

int Channel(Rgb c, int shift) {
    return int(c >> shift & 0xFF);
}

// The largest difference of the three channels.
int Distance(Rgb a, Rgb b) {
    return std::max({std::abs(Channel(a, 16) - Channel(b, 16)), std::abs(Channel(a, 8) - Channel(b, 8)),
                     std::abs(Channel(a, 0) - Channel(b, 0))});
}

// How coloured a colour is: near greys, whites and the pale fills of bubbles
// and paper carry no look.
int Chroma(Rgb c) {
    const int r = Channel(c, 16), g = Channel(c, 8), b = Channel(c, 0);
    return std::max({r, g, b}) - std::min({r, g, b});
}

// A picture's pixels as the game loaded it, 0xAARRGGBB.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
    uint32_t At(int x, int y) const { return argb[size_t(y) * size_t(width) + size_t(x)]; }
    bool Opaque(int x, int y) const { return At(x, y) >> 24 == 0xFF; }
};

Picture Load(GameDriver& game, const std::string& path) {
    Picture picture;
    Quill::ImageRef ref = game.App()->GetImageManager()->GetSharedImage(path);
    Quill::QuillImage* image = ref.Get();
    const uint32_t* bits = image ? image->GetBits() : nullptr;
    if (!bits) {
        ADD_FAILURE() << "no picture " << path;
        return picture;
    }
    picture.width = image->GetWidth();
    picture.height = image->GetHeight();
    for (int i = 0; i < picture.width * picture.height; ++i) {
        const uint32_t p = bits[i]; // 0xAABBGGRR
        picture.argb.push_back((p & 0xFF000000u) | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF));
    }
    return picture;
}

// The colours filling a picture's opaque parts, by how many pixels show
// each.
std::map<Rgb, int> FillColours(const Picture& picture) {
    std::map<Rgb, int> colours;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.Opaque(x, y))
                ++colours[picture.At(x, y) & 0xFFFFFF];
    return colours;
}

// What tells the looks apart: the coloured fills of each topping (1 lettuce
// side up the list, as the plain burger has it) and of each dish kind that
// no other dish picture has. Dish 1 has none of its own: it is the dish
// showing neither the cheeseburger's nor the double burger's.
struct Looks {
    std::array<std::set<Rgb>, 3> topping;
    std::array<std::set<Rgb>, 3> dish;
    // Every coloured fill of the dish pictures: a drawn pixel counts for the
    // look of the fill it is nearest to.
    std::vector<Rgb> fills;
    Picture drop, steam;
    // The order bubble the marks must stay inside.
    Picture bubble;
    // The coloured fills of the closed wrap a dish is carried in.
    std::set<Rgb> wrap;
};

constexpr int kNear = 2; // a drawn pixel this close to a fill shows it
constexpr int kNearCarried = 8;
constexpr int kMinChroma = 30;
// Fills of two pictures this close are one fill.
constexpr int kSameFill = 3;
// A colour covering this many pixels of a picture fills a part of it; the
// fewer are where shapes and their edges meet.
constexpr int kFillPixels = 5;

Looks LoadLooks(GameDriver& game) {
    Looks looks;
    std::map<std::string, std::map<Rgb, int>> pictures;
    const auto fills = [&](const std::string& path) {
        if (!pictures.count(path))
            pictures[path] = FillColours(Load(game, "data/foods/" + path));
        return pictures[path];
    };
    for (int n = 1; n <= 3; ++n) {
        const std::string d = std::to_string(n);
        for (const std::string& layer : {"bottom/bottom_" + d, "meat/foods_" + d, "top/top_" + d})
            fills(layer);
        for (int k = 1; k <= 3; ++k)
            fills("upgrade/foods_upg_" + d + "_" + std::to_string(k));
    }
    looks.drop = Load(game, "data/game_bonuses/drop");
    looks.steam = Load(game, "data/game_bonuses/hot");
    looks.bubble = Load(game, "data/clients/order_bg_1");
    // The closed wrap is the last of the 4 x 2 cels of its back and front.
    std::map<Rgb, int> wrapColours;
    for (const char* part : {"data/articles/other_b", "data/articles/other_t"}) {
        const Picture sheet = Load(game, part);
        Picture cel;
        cel.width = sheet.width / 4;
        cel.height = sheet.height / 2;
        for (int y = 0; y < cel.height; ++y)
            for (int x = 0; x < cel.width; ++x)
                cel.argb.push_back(sheet.At(3 * cel.width + x, cel.height + y));
        for (const auto& [colour, count] : FillColours(cel))
            wrapColours[colour] += count;
    }
    pictures["the wrap"] = wrapColours;
    // A fill counts when it covers a few pixels and has colour.
    const auto own = [](const std::map<Rgb, int>& colours) {
        std::set<Rgb> set;
        for (const auto& [colour, count] : colours)
            if (count >= kFillPixels && Chroma(colour) >= kMinChroma)
                set.insert(colour);
        return set;
    };
    // Every colour of the pictures other than `keep`'s, however few pixels
    // show it: a fill of one picture that another has anywhere does not
    // tell them apart.
    const auto others = [&](const std::vector<std::string>& keep) {
        std::set<Rgb> set;
        for (const auto& [path, colours] : pictures)
            if (std::find(keep.begin(), keep.end(), path) == keep.end())
                for (const auto& [colour, count] : colours)
                    set.insert(colour);
        return set;
    };
    const auto distinct = [](const std::set<Rgb>& mine, const std::set<Rgb>& theirs) {
        std::set<Rgb> left;
        for (Rgb c : mine)
            if (std::none_of(theirs.begin(), theirs.end(), [&](Rgb t) { return Distance(c, t) <= kSameFill; }))
                left.insert(c);
        return left;
    };
    for (int k = 1; k <= 3; ++k) {
        // A topping's own colours are the plain burger's; the other dishes'
        // pictures of the same topping are left out of the comparison.
        std::vector<std::string> same;
        for (int n = 1; n <= 3; ++n)
            same.push_back("upgrade/foods_upg_" + std::to_string(n) + "_" + std::to_string(k));
        looks.topping[size_t(k - 1)] =
            distinct(own(pictures["upgrade/foods_upg_1_" + std::to_string(k)]), others(same));
    }
    for (int n = 1; n <= 3; ++n) {
        const std::string d = std::to_string(n);
        std::set<Rgb> mine;
        for (const std::string& layer : {"bottom/bottom_" + d, "meat/foods_" + d, "top/top_" + d})
            for (Rgb c : own(pictures[layer]))
                mine.insert(c);
        looks.dish[size_t(n - 1)] = distinct(mine, others({"bottom/bottom_" + d, "meat/foods_" + d, "top/top_" + d}));
    }
    for (const auto& [path, colours] : pictures)
        for (Rgb c : own(colours))
            looks.fills.push_back(c);
    // The wrap's paper: its pale fills (its fill, shadow and highlight, at
    // the back and the front), not its outline, edges and leaf.
    for (const auto& [colour, count] : wrapColours)
        if (count >= kFillPixels && Chroma(colour) >= kMinChroma &&
            std::min({Channel(colour, 16), Channel(colour, 8), Channel(colour, 0)}) >= 0x80)
            looks.wrap.insert(colour);
    return looks;
}

struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};

// How many drawn pixels of the area show each look.
struct Seen {
    std::array<int, 3> topping{};
    std::array<int, 3> dish{};
    bool drop = false, steam = false;
    Area dropAt, steamAt; // where each mark was found
    std::string Describe() const {
        std::ostringstream text;
        text << "lettuce " << topping[0] << ", tomato " << topping[1] << ", third topping " << topping[2]
             << "; cheeseburger " << dish[1] << ", double burger " << dish[2] << "; sauce " << drop << ", steam "
             << steam;
        return text.str();
    }
};

// What a place shows is read twice: whole for the looks the dish has, and
// without the colours of the device under it for those it lacks (a red
// grill or sauce bottle is no tomato).
struct Reading {
    Seen whole, clean;
};

// Where the picture shows whole in the area: the share of its opaque pixels
// drawn exactly at the best place.
bool ShowsWhole(const Screenshot& shot, const Area& area, const Picture& picture, Area* found = nullptr) {
    int opaque = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            opaque += picture.Opaque(x, y) ? 1 : 0;
    for (int top = area.y; top + picture.height <= area.y + area.height; ++top)
        for (int left = area.x; left + picture.width <= area.x + area.width; ++left) {
            int same = 0;
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x)
                    if (picture.Opaque(x, y) && shot.At(left + x, top + y) == (picture.At(x, y) & 0xFFFFFF))
                        ++same;
            if (opaque > 0 && same * 10 >= opaque * 9) {
                if (found)
                    *found = {left, top, picture.width, picture.height};
                return true;
            }
        }
    return false;
}

// The steam picture has no opaque pixel: its wisps are white at 95% over
// a rim of the outline's colour at a third, so wherever it is drawn its
// wisps are near white (most of them: those at their ends fade) and its
// rim is not, whatever lies under them (a
// white plate has no rim).
bool ShowsSteam(const Screenshot& shot, const Area& area, const Picture& steam, Area* found = nullptr) {
    const auto white = [](Rgb c) { return Channel(c, 16) >= 232 && Channel(c, 8) >= 232 && Channel(c, 0) >= 232; };
    const auto wisp = [&](int x, int y) { return steam.At(x, y) >> 24 >= 0xE0; };
    const auto rim = [&](int x, int y) { return steam.At(x, y) >> 24 >= 0x30 && Channel(steam.At(x, y), 16) < 128; };
    int wisps = 0, rims = 0;
    for (int y = 0; y < steam.height; ++y)
        for (int x = 0; x < steam.width; ++x) {
            wisps += wisp(x, y) ? 1 : 0;
            rims += rim(x, y) ? 1 : 0;
        }
    for (int top = area.y; top + steam.height <= area.y + area.height; ++top)
        for (int left = area.x; left + steam.width <= area.x + area.width; ++left) {
            int whiteWisps = 0, darkRims = 0;
            for (int y = 0; y < steam.height; ++y)
                for (int x = 0; x < steam.width; ++x) {
                    const bool isWhite = white(shot.At(left + x, top + y));
                    whiteWisps += wisp(x, y) && isWhite ? 1 : 0;
                    darkRims += rim(x, y) && !isWhite ? 1 : 0;
                }
            if (wisps > 0 && whiteWisps * 10 >= wisps * 7 && darkRims * 10 >= rims * 9) {
                if (found)
                    *found = {left, top, steam.width, steam.height};
                return true;
            }
        }
    return false;
}

Area OnScreen(const Screenshot& shot, Area area) {
    area.width = std::min(area.width + std::min(area.x, 0), shot.width - std::max(area.x, 0));
    area.height = std::min(area.height + std::min(area.y, 0), shot.height - std::max(area.y, 0));
    area.x = std::max(area.x, 0);
    area.y = std::max(area.y, 0);
    return area;
}

// The looks drawn in the area, leaving out the colours of `ignore`; the
// marks, drawn at their own size over a dish that may be drawn smaller,
// are looked for in `marks`.
Seen ReadOnly(const Screenshot& shot, Area area, const Looks& looks, const std::set<Rgb>& ignore, Area marks,
              int near) {
    area = OnScreen(shot, area);
    marks = OnScreen(shot, marks);
    Seen seen;
    seen.drop = ShowsWhole(shot, marks, looks.drop, &seen.dropAt);
    seen.steam = ShowsSteam(shot, marks, looks.steam, &seen.steamAt);
    const Area& drop = seen.dropAt;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) {
            if (seen.drop && x >= drop.x && x < drop.x + drop.width && y >= drop.y && y < drop.y + drop.height)
                continue;
            const Rgb c = shot.At(x, y);
            if (Chroma(c) < kMinChroma)
                continue;
            if (std::any_of(ignore.begin(), ignore.end(), [&](Rgb i) { return Distance(c, i) <= kNear; }))
                continue;
            const auto shows = [&](const std::set<Rgb>& fills) {
                return std::any_of(fills.begin(), fills.end(), [&](Rgb f) { return Distance(c, f) <= near; });
            };
            for (size_t k = 0; k < 3; ++k) {
                seen.topping[k] += shows(looks.topping[k]) ? 1 : 0;
                seen.dish[k] += shows(looks.dish[k]) ? 1 : 0;
            }
        }
    return seen;
}

// The looks drawn in the area, and those among them that the colours of
// `under` (what the dish stands on or before) do not make.
Reading Read(const Screenshot& shot, const Area& area, const Looks& looks, const std::set<Rgb>& under = {}) {
    return {ReadOnly(shot, area, looks, {}, area, kNear), ReadOnly(shot, area, looks, under, area, kNear)};
}

// A carried dish is drawn at seven tenths: its fills mix more at their
// edges, so the looks it has are read with more leeway (those it lacks
// still only in fills as drawn), and its marks, drawn at their own size,
// reach past it.
Reading ReadCarried(const Screenshot& shot, const Area& area, const Area& marks, const Looks& looks,
                    const std::set<Rgb>& under) {
    return {ReadOnly(shot, area, looks, {}, marks, kNearCarried), ReadOnly(shot, area, looks, under, marks, kNear)};
}

// A look shows with this many pixels and is absent with at most the other;
// a carried dish, drawn at seven tenths, shows with half as many.
constexpr int kShows = 6, kAbsent = 1, kShowsCarried = 3;

struct Dish {
    int kind = 1; // 1 burger, 2 cheeseburger, 3 double burger
    std::array<bool, 3> toppings{};
    bool sauced = false;
    bool hot = false;
    // The hot mark blinks before the dish cools: its look is not read then.
    bool steamSettled = true;
    std::string Describe() const {
        std::ostringstream text;
        text << "dish " << kind << " with toppings";
        for (size_t k = 0; k < 3; ++k)
            if (toppings[k])
                text << " " << k + 1;
        text << (sauced ? ", sauced" : "") << (hot ? ", hot" : "");
        return text.str();
    }
};

Dish DishOf(const Quill::HandObject& item) {
    Dish dish;
    dish.kind = item.itemType + 1;
    for (size_t k = 0; k < 3 && k < item.upgrades.size(); ++k)
        dish.toppings[k] = item.upgrades[k];
    dish.sauced = item.sauced;
    dish.hot = item.hot;
    // The steam blinks over the last 300 ticks before the dish cools.
    dish.steamSettled = !item.hot || (item.hotTicks < item.hotLimit - 300 && item.blinkAlpha >= 255);
    return dish;
}

void ToppingFaults(const Reading& seen, const Dish& dish, int shows, std::ostringstream& fault) {
    for (size_t k = 0; k < 3; ++k) {
        if (dish.toppings[k] && seen.whole.topping[k] < shows)
            fault << " topping " << k + 1 << " does not show;";
        if (!dish.toppings[k] && seen.clean.topping[k] > kAbsent)
            fault << " topping " << k + 1 << " shows though the dish lacks it;";
    }
}

// The toppings alone: a station's picture has the wood and metal of its
// counter, which the dish kinds' looks are not read against.
::testing::AssertionResult ShowsToppings(const Reading& seen, const Dish& dish, const std::string& place) {
    std::ostringstream fault;
    ToppingFaults(seen, dish, kShows, fault);
    if (fault.str().empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << place << ":" << fault.str() << " (seen " << seen.whole.Describe() << ")";
}

// `shows`: the pixels a look shows with; a dish drawn smaller has fewer.
::testing::AssertionResult LooksLike(const Reading& seen, const Dish& dish, const std::string& place,
                                     int shows = kShows) {
    std::ostringstream fault;
    ToppingFaults(seen, dish, shows, fault);
    for (int n = 2; n <= 3; ++n) {
        if (dish.kind == n && seen.whole.dish[size_t(n - 1)] < shows)
            fault << " dish " << n << "'s own look does not show;";
        if (dish.kind != n && seen.clean.dish[size_t(n - 1)] > kAbsent)
            fault << " dish " << n << "'s look shows;";
    }
    if (seen.whole.drop != dish.sauced)
        fault << (dish.sauced ? " the sauce mark does not show;" : " a sauce mark shows;");
    if (dish.steamSettled && seen.whole.steam != dish.hot)
        fault << (dish.hot ? " the steam does not show;" : " steam shows;");
    if (fault.str().empty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << dish.Describe() << " " << place << ":" << fault.str() << " (seen "
                                         << seen.whole.Describe() << "; without the device's colours "
                                         << seen.clean.Describe() << ")";
}

// The layer pictures of a dish lying on a device stand from the item's
// position, lifted a step for each layer over the bottom one.
Area OnDevice(const Quill::HandObject& item, int step) {
    const int layers = 2 + item.AppliedUpgradeCount();
    return {int(item.x) - 2, int(item.y) - layers * step - 4, 48, 48 + layers * step + 4};
}

void SaveArea(const Screenshot& shot, const Area& area, const std::string& name) {
    const char* keep = std::getenv("QUILL_KEEP_SHOTS");
    if (!keep)
        return;
    Screenshot crop;
    crop.width = area.width;
    crop.height = area.height;
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            crop.pixels.push_back(
                shot.At(std::clamp(area.x + x, 0, shot.width - 1), std::clamp(area.y + y, 0, shot.height - 1)));
    GameDriver::SavePng(crop, std::string(keep) + "/" + name + ".png");
}

// The owner of the sauce bottle and the microwave at a story level: fresh
// dishes steam, and customers may ask for sauce and a hot dish.
const gametest::PlayerValues kCounterBonuses{{L"Bonus_01", 1}, {L"Bonus_05", 1}};
constexpr int kLevelWithThreeStations = 35;

// A click on the object where it shows: its centre, or the nearest point
// of its frame that nothing else covers (the heroine stands before the
// sauce bottle). Use with ASSERT_NO_FATAL_FAILURE.
void ClickShown(GameDriver& game, TGame& scene, const Quill::TDevice& target) {
    const int cx = gametest::CentreX(target), cy = gametest::CentreY(target);
    const int left = int(target.x) + target.frameDx, top = int(target.y) + target.frameDy;
    int best = -1, bx = 0, by = 0;
    for (int y = top; y < top + target.frameHeight; ++y)
        for (int x = left; x < left + target.frameWidth; ++x) {
            const Quill::TDevice* over = scene.FindObjectAt(x, y);
            const auto* zone = dynamic_cast<const Quill::TDeviceZone*>(over);
            if (over != &target && !(zone && zone->device == &target))
                continue;
            const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (best < 0 || d < best) {
                best = d;
                bx = x;
                by = y;
            }
        }
    ASSERT_GE(best, 0) << "nothing of the " << typeid(target).name() << " shows";
    gametest::ClickAt(game, bx, by);
}

// The coloured fills of a device's own picture.
std::set<Rgb> FillsOf(const Quill::TDevice& device) {
    std::set<Rgb> fills;
    Quill::QuillImage* image = device.pictures.empty() ? nullptr : device.pictures.front().Get();
    const uint32_t* bits = image ? image->GetBits() : nullptr;
    for (int i = 0; bits && i < image->GetWidth() * image->GetHeight(); ++i)
        if (bits[i] >> 24 == 0xFF)
            fills.insert((bits[i] & 0xFF) << 16 | (bits[i] & 0xFF00) | (bits[i] >> 16 & 0xFF));
    return fills;
}

// The pointer rests where it covers nothing that is read.
void RestPointer(GameDriver& game) {
    game.MouseMove(790, 300);
    game.Ticks(2);
}

} // namespace

// Each topping station shows, in its tray and on its front, the topping it
// gives a dish, and no other; each dish kind is cooked, topped at the three
// stations in turn, sauced, set on the centre table and on an order table,
// and looks the same in each place: its kind, the toppings it has (the same
// on every kind) and no others, the sauce mark once sauced, the steam while
// it is hot.
TEST(DishLooks, EachDishAndToppingLooksTheSameOnEveryDeviceAndEachStationShowsItsTopping) {
    GameDriver game;
    TGame* scene = gametest::StartStoryLevel(game, kLevelWithThreeStations, {}, false, kCounterBonuses);
    ASSERT_NE(scene, nullptr);
    const Looks looks = LoadLooks(game);
    for (size_t k = 0; k < 3; ++k)
        ASSERT_FALSE(looks.topping[k].empty()) << "topping " << k + 1 << " has no colour of its own";
    ASSERT_FALSE(looks.dish[1].empty() || looks.dish[2].empty());
    auto* stations = dynamic_cast<Quill::FoodUpgrade_manager*>(scene->managerPos0);
    auto* stoves = dynamic_cast<Quill::Stove_manager*>(scene->managerPos2);
    ASSERT_TRUE(stations && stoves) << "the stations stand on the left, the stoves at the bottom";
    Quill::TDevice* sauce = scene->bonuses->GetSauce();
    ASSERT_TRUE(sauce && sauce->pickable) << "the sauce bottle stands on the counter";
    ASSERT_NE(scene->centerTable, nullptr);
    const int step = scene->settings->mFoodLayerHeight;

    // The stations as they stand, empty.
    RestPointer(game);
    Screenshot shot = game.TakeScreenshot();
    for (int k = 0; k < 3; ++k) {
        const Quill::FoodUpgrade& station = *stations->GetStation(k);
        ASSERT_TRUE(station.pickable) << "station " << k + 1;
        const Area area{int(station.x), int(station.y), 100, 72};
        SaveArea(shot, area, "station_" + std::to_string(k + 1));
        Dish shows;
        shows.toppings[size_t(k)] = true;
        EXPECT_TRUE(ShowsToppings(Read(shot, area, looks), shows, "shown by station " + std::to_string(k + 1)));
    }

    for (int s = 0; s < 3; ++s) {
        Quill::Stove& stove = *stoves->GetStove(s);
        SCOPED_TRACE("the dish of stove " + std::to_string(s + 1));
        ASSERT_TRUE(gametest::ClickStoveIcon(game, stove));
        ASSERT_TRUE(game.RunUntil([&] { return !stove.plateItems.empty() && !stove.busy; }, 3000));
        game.Ticks(100); // the portion's pop-up
        const int id = stove.plateItems.back();
        Quill::HandObject& item = *scene->FindHandObject(id);
        ASSERT_EQ(item.itemType, stove.foodType);
        // Between its layers the device shows: its own colours are not read
        // (but a station's, whose picture has its topping, is left out by
        // the area, which stands clear of its tray and front).
        const auto look = [&](const Quill::TDevice& device, const std::string& place) {
            RestPointer(game);
            shot = game.TakeScreenshot();
            const Area area = OnDevice(item, step);
            SaveArea(shot, area, "dish" + std::to_string(item.itemType + 1) + "_" + place);
            std::set<Rgb> ignore;
            if (!dynamic_cast<const Quill::FoodUpgrade*>(&device))
                ignore = FillsOf(device);
            EXPECT_TRUE(LooksLike(Read(shot, area, looks, ignore), DishOf(item), place));
        };
        look(stove, "on the stove");

        for (int k = 0; k < 3; ++k) {
            Quill::FoodUpgrade& station = *stations->GetStation(k);
            ASSERT_NO_FATAL_FAILURE(gametest::PickUp(game, *scene, id));
            ASSERT_NO_FATAL_FAILURE(ClickShown(game, *scene, station));
            ASSERT_TRUE(game.RunUntil([&] { return station.heldItem == id; }, 300)) << "station " << k + 1;
            ASSERT_TRUE(game.RunUntil([&] { return item.HasUpgrade(k) && !station.busy; }, 3000))
                << "station " << k + 1 << " tops the dish";
            game.Ticks(60);
            look(station, "topped at station " + std::to_string(k + 1));
        }

        ASSERT_NO_FATAL_FAILURE(gametest::PickUp(game, *scene, id));
        ASSERT_NO_FATAL_FAILURE(ClickShown(game, *scene, *sauce));
        ASSERT_TRUE(game.RunUntil([&] { return item.sauced && sauce->HoldsItem(id); }, 300)) << "the bottle sauces it";
        game.Ticks(30);
        look(*sauce, "on the sauce bottle");

        ASSERT_NO_FATAL_FAILURE(gametest::PickUp(game, *scene, id));
        ASSERT_NO_FATAL_FAILURE(ClickShown(game, *scene, *scene->centerTable));
        ASSERT_TRUE(
            game.RunUntil([&] { return scene->centerTable->HoldsItem(id) && scene->carryTargetX.empty(); }, 300));
        look(*scene->centerTable, "on the centre table");

        Quill::Article& table = *scene->articles->tables[size_t(s)];
        ASSERT_NO_FATAL_FAILURE(gametest::PickUp(game, *scene, id));
        ASSERT_NO_FATAL_FAILURE(ClickShown(game, *scene, table));
        ASSERT_TRUE(game.RunUntil([&] { return table.heldItem == id && scene->carryTargetX.empty(); }, 300));
        look(table, "on order table " + std::to_string(s + 1));
    }
}

namespace {

// A carried dish is drawn smaller, its pale paper mixed at its edges.
constexpr int kNearPaper = 3;
// The figures' skin tones, which their hands show.
constexpr Rgb kSkins[] = {0xF5C9A4, 0xD9A273, 0x9C6A45};

std::string PersonName(int type) {
    static const char* const names[] = {"the man", "the woman", "the blonde", "the heroine"}; // by person type
    return type >= 0 && type < 4 ? names[type] : "someone";
}

// The cel a figure's picture shows now, as its drawing places it.
struct FigureCel {
    const uint32_t* bits = nullptr; // 0xAABBGGRR
    int stride = 0, w = 0, h = 0, ox = 0, oy = 0;
    bool mirror = false;
    uint32_t At(int x, int y) const { return bits[size_t(oy + y) * size_t(stride) + size_t(ox + x)]; }
};

FigureCel CelOf(const Quill::Staff& member, int state) {
    FigureCel cel;
    int anim = -1;
    const Quill::ImageRef* ref = member.StatePicture(state, &anim, &cel.mirror);
    Quill::QuillImage* image = ref ? ref->Get() : nullptr;
    cel.bits = image ? image->GetBits() : nullptr;
    if (!cel.bits)
        return cel;
    const int cols = std::max(image->GetCols(), 1), rows = std::max(image->GetRows(), 1);
    cel.stride = image->GetWidth();
    cel.w = image->GetWidth() / cols;
    cel.h = image->GetHeight() / rows;
    const int frame = std::clamp(member.body.animFrame, 0, cols * rows - 1);
    cel.ox = frame % cols * cel.w;
    cel.oy = frame / cols * cel.h;
    return cel;
}

// Where a figure's hands are drawn now: the skin of its picture below its
// head, in the cel it shows, placed as its drawing places it.
struct Hands {
    int count = 0, left = 800, right = -1;
    double y = 0;
};

Hands HandsOf(const Quill::Staff& member, int state) {
    Hands hands;
    const FigureCel cel = CelOf(member, state);
    if (!cel.bits)
        return hands;
    double sum = 0;
    for (int y = cel.h * 45 / 100; y < cel.h; ++y)
        for (int x = 0; x < cel.w; ++x) {
            const uint32_t p = cel.At(x, y);
            const Rgb c = (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
            if (p >> 24 != 0xFF ||
                std::none_of(std::begin(kSkins), std::end(kSkins), [&](Rgb skin) { return Distance(c, skin) <= 6; }))
                continue;
            const int sx = int(member.x) + (cel.mirror ? cel.w - 1 - x : x);
            ++hands.count;
            hands.left = std::min(hands.left, sx);
            hands.right = std::max(hands.right, sx);
            sum += int(member.y) + y;
        }
    hands.y = hands.count ? sum / hands.count : 0;
    return hands;
}

// The wrap of a carried dish as drawn over its carrier's picture: the box
// of the largest patch of pixels showing its paper and shaped like it
// (other paper stands near: a bottle's label, the rim of a counter).
bool FindWrap(const Screenshot& shot, const Looks& looks, const Quill::Staff& member, int celHeight,
              const std::set<Rgb>& figure, Area* wrap) {
    constexpr int kJoin = 6;
    const int x0 = std::max(int(member.x), 0), y0 = std::max(int(member.y), 0);
    const int x1 = std::min(int(member.x) + 64, shot.width), y1 = std::min(int(member.y) + celHeight, shot.height);
    const int w = x1 - x0, h = y1 - y0;
    std::vector<int> patch(size_t(std::max(w * h, 0)), -1);
    // Paper the carrier's own picture has (the blonde's hair) is not the
    // wrap's.
    const auto paper = [&](int x, int y) {
        const Rgb c = shot.At(x0 + x, y0 + y);
        return std::any_of(looks.wrap.begin(), looks.wrap.end(), [&](Rgb f) { return Distance(c, f) <= kNearPaper; }) &&
               std::none_of(figure.begin(), figure.end(), [&](Rgb f) { return Distance(c, f) <= kNear; });
    };
    int bestSize = 0;
    for (int start = 0; start < w * h; ++start) {
        if (patch[size_t(start)] != -1 || !paper(start % w, start / w))
            continue;
        // Pixels a few apart along the band still join: the leaf sticker
        // and a scaled edge break the paper up.
        std::vector<int> todo{start};
        patch[size_t(start)] = start;
        int size = 0, left = w, right = -1, top = h, bottom = -1;
        while (!todo.empty()) {
            const int at = todo.back();
            todo.pop_back();
            ++size;
            left = std::min(left, at % w);
            right = std::max(right, at % w);
            top = std::min(top, at / w);
            bottom = std::max(bottom, at / w);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -kJoin; dx <= kJoin; ++dx) {
                    const int x = at % w + dx, y = at / w + dy;
                    if (x < 0 || y < 0 || x >= w || y >= h || patch[size_t(y * w + x)] != -1 || !paper(x, y))
                        continue;
                    patch[size_t(y * w + x)] = start;
                    todo.push_back(y * w + x);
                }
        }
        if (size > bestSize && bottom - top >= 2 && right - left <= 45) {
            bestSize = size;
            *wrap = {x0 + left, y0 + top, right - left + 1, bottom - top + 1};
        }
    }
    return bestSize > 0;
}

// The colours of a figure's picture, which show round a dish it holds.
std::set<Rgb> FiguresColours(const Quill::Staff& member, int state) {
    std::set<Rgb> colours;
    int anim = -1;
    bool mirror = false;
    const Quill::ImageRef* ref = member.StatePicture(state, &anim, &mirror);
    Quill::QuillImage* image = ref ? ref->Get() : nullptr;
    const uint32_t* bits = image ? image->GetBits() : nullptr;
    for (int i = 0; bits && i < image->GetWidth() * image->GetHeight(); ++i)
        if (bits[i] >> 24 == 0xFF)
            colours.insert((bits[i] & 0xFF) << 16 | (bits[i] & 0xFF00) | (bits[i] >> 16 & 0xFF));
    return colours;
}

// Whether the carrier's legs show as its picture has them: nothing drawn
// after it (a worker standing at the counter, the sauce bottle, a
// customer's head) stands over its lower half, where its dish is read.
bool LegsShown(const Screenshot& shot, const Quill::Staff& member, int state, int handsY) {
    const FigureCel cel = CelOf(member, state);
    if (!cel.bits)
        return false;
    int opaque = 0, same = 0;
    for (int y = handsY - int(member.y) + 6; y < cel.h - 6; ++y)
        for (int x = 1; x < cel.w - 1; ++x) {
            const uint32_t p = cel.At(x, y);
            const int sx = int(std::lround(member.x)) + (cel.mirror ? cel.w - 1 - x : x),
                      sy = int(std::lround(member.y)) + y;
            if (p >> 24 != 0xFF || sx < 0 || sy < 0 || sx >= shot.width || sy >= shot.height)
                continue;
            ++opaque;
            same += Distance(shot.At(sx, sy), (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF)) <= 40 ? 1 : 0;
        }
    return opaque > 0 && same * 10 >= opaque * 8;
}

// Whether another worker's figure stands over the area round the carrier's
// hands, where its dish and marks are read: two carriers passing at the
// counter show both dishes there, and the other's sauce is not this one's.
bool OtherFigureNear(const Quill::Staff& member, const std::vector<const Quill::Staff*>& others) {
    const FigureCel cel = CelOf(member, member.GetAnimState());
    for (const Quill::Staff* other : others) {
        if (other == &member)
            continue;
        const FigureCel theirs = CelOf(*other, other->GetAnimState());
        if (other->x < member.x + cel.w && member.x < other->x + theirs.w && other->y < member.y + cel.h &&
            member.y < other->y + theirs.h)
            return true;
    }
    return false;
}

// What a carrier is doing, by what its picture shows: walking left or
// right, or walking through the counter to the order (its in and out
// walks and its standing picture).
std::string Motion(int state) {
    if (state == Quill::Staff::kWalkLeft + 2)
        return "walking left";
    if (state == Quill::Staff::kWalkRight + 2)
        return "walking right";
    if (state == Quill::Staff::kWalkUp + 2)
        return "walking up";
    if (state == Quill::Staff::kWalkDown + 2)
        return "walking down";
    return "walking through the counter";
}

// What the robot's play showed, for the check that every kind of carrier,
// dish and topping was read.
struct Shown {
    std::map<int, std::set<std::string>> carried; // person type: its motions read
    std::set<int> bubbleDishes, carriedDishes;
    std::array<bool, 3> bubbleToppings{}, carriedToppings{};
    // Marks read in a bubble over a dish with two toppings or more, whose
    // top layer's picture reaches the bubble's outline.
    int marksOverToppedDishes = 0;
    bool carriedSteam = false;
};

// How far around a bubble's dish its sauce and hot marks are looked for.
constexpr int kMarksMargin = 6;

// The pixels of a mark, found drawn at `at`, that lie off the paper of the
// bubble drawn at (bubbleX, bubbleY): on its outline or outside it. A
// mark's pixel counts where it shows (a third opaque or more).
int OffThePaper(const Picture& mark, const Area& at, const Picture& bubble, int bubbleX, int bubbleY) {
    int off = 0;
    for (int y = 0; y < mark.height; ++y)
        for (int x = 0; x < mark.width; ++x) {
            if (mark.At(x, y) >> 24 < 0x55)
                continue;
            const int bx = at.x + x - bubbleX, by = at.y + y - bubbleY;
            const bool paper = bx >= 0 && by >= 0 && bx < bubble.width && by < bubble.height && bubble.Opaque(bx, by) &&
                               std::min({Channel(bubble.At(bx, by), 16), Channel(bubble.At(bx, by), 8),
                                         Channel(bubble.At(bx, by), 0)}) >= 0x80;
            off += paper ? 0 : 1;
        }
    return off;
}

// Each order's bubble once its dish has popped up: the dish it shows.
void CheckBubbles(TGame& scene, const std::function<const Screenshot&()>& screen, const Looks& looks,
                  std::set<std::pair<const Quill::Client_Article*, int>>& read, Shown& shown) {
    for (const Quill::Client_Article* order : scene.articles->orders) {
        if (order->clientId == -1 || order->mainDish == -1 || !order->bubbleOpen || !order->mainAnim ||
            !order->mainAnim->finished || !read.insert({order, order->clientId}).second)
            continue;
        Dish wanted;
        wanted.kind = order->mainDish + 1;
        for (int u : order->upgrades)
            if (u >= 0 && u < 3)
                wanted.toppings[size_t(u)] = true;
        wanted.sauced = order->wantsSauce;
        wanted.hot = order->wantsHeated;
        // The dish area's top rows lie on the bubble's outline and above
        // it, where the room's decorations show (a red flower is no tomato).
        // The sauce and hot marks sit on the dish's top and are looked for
        // around it.
        const Quill::Rect r = order->DishArea(int(order->upgrades.size()), !order->extras.empty());
        const Area dish{r.x, r.y + 4, r.width, r.height - 2};
        const Area marks{r.x - kMarksMargin, r.y - kMarksMargin, r.width + 2 * kMarksMargin, r.height + kMarksMargin};
        const Seen seen = ReadOnly(screen(), dish, looks, {}, marks, kNear);
        EXPECT_TRUE(LooksLike(Reading{seen, seen}, wanted, "in the order bubble"));
        // Every mark lies on the bubble's paper, however tall the dish.
        const Quill::TKeyframeAnimator& bubble = *order->bubbleAnim;
        const int bubbleX = bubble.baseX,
                  bubbleY = bubble.baseY + int(bubble.ValueOr(Quill::TKeyframeAnimator::kOffsetY, 0.0f));
        if (seen.drop) {
            EXPECT_EQ(OffThePaper(looks.drop, seen.dropAt, looks.bubble, bubbleX, bubbleY), 0)
                << "pixels of the sauce mark lie on or outside the bubble's outline, " << wanted.Describe();
        }
        if (seen.steam) {
            EXPECT_EQ(OffThePaper(looks.steam, seen.steamAt, looks.bubble, bubbleX, bubbleY), 0)
                << "pixels of the steam lie on or outside the bubble's outline, " << wanted.Describe();
        }
        if ((seen.drop || seen.steam) && order->upgrades.size() >= 2)
            ++shown.marksOverToppedDishes;
        shown.bubbleDishes.insert(wanted.kind);
        for (size_t k = 0; k < 3; ++k)
            shown.bubbleToppings[k] = shown.bubbleToppings[k] || wanted.toppings[k];
    }
}

// The carrier's wrap rests at its hands, and the dish in it looks as the
// dish it is. `behind`: the colours of the counter's devices, which stand
// behind the carriers.
void CheckCarried(const Screenshot& shot, const Looks& looks, const Quill::Staff& member, const Quill::HandObject& item,
                  const std::set<Rgb>& behind, Shown& shown) {
    const int state = member.GetAnimState();
    const Hands hands = HandsOf(member, state);
    ASSERT_GE(hands.count, 4) << "the carrier's picture shows no hands";
    if (!LegsShown(shot, member, state, int(hands.y)))
        return;
    const std::set<Rgb> figure = FiguresColours(member, state);
    Area wrap;
    ASSERT_TRUE(FindWrap(shot, looks, member, member.personType == Quill::Staff::kHeroine ? 100 : 96, figure, &wrap))
        << "no wrap is drawn on the carrier";
    const int wrapBottom = wrap.y + wrap.height - 1;
    EXPECT_LE(std::abs(wrapBottom - int(hands.y)), 6)
        << "the wrap's foot is at y " << wrapBottom << ", the hands at y " << hands.y;
    EXPECT_TRUE(hands.left >= wrap.x - 4 && hands.right <= wrap.x + wrap.width + 3)
        << "the hands are from x " << hands.left << " to " << hands.right << ", the wrap from x " << wrap.x << " to "
        << wrap.x + wrap.width - 1;
    std::set<Rgb> under = figure;
    under.insert(behind.begin(), behind.end());
    const Area dish{wrap.x - 3, wrapBottom - 60, wrap.width + 6, 62};
    const Area marks{wrap.x - 12, wrapBottom - 70, wrap.width + 28, 72};
    const Dish held = DishOf(item);
    EXPECT_TRUE(LooksLike(ReadCarried(shot, dish, marks, looks, under), held, "in the hands", kShowsCarried));
    shown.carried[member.personType].insert(Motion(state));
    shown.carriedDishes.insert(held.kind);
    for (size_t k = 0; k < 3; ++k)
        shown.carriedToppings[k] = shown.carriedToppings[k] || held.toppings[k];
    shown.carriedSteam = shown.carriedSteam || (held.hot && held.steamSettled);
}

} // namespace

// The robot plays levels whose counters are worked by each kind of carrier:
// the woman at level 14, the man at level 30, the heroine at level 4 (no
// helper works its counter), the blonde at level 41. Whenever a carrier
// holds a dish, unless something stands over it, its wrap rests at the
// hands that the carrier's picture shows, and the dish in it looks as it
// does on the devices: its kind, its toppings, its steam. Each order's
// bubble shows the ordered dish the same way, with its sauce and hot marks
// on its paper, clear of its outline, however tall the dish.
// These levels' customers ask for the first two toppings only: the third
// topping is read on the devices.
TEST(DishLooks, ACarriedDishIsTheServedOneAtItsCarriersHandsAndInTheBubble) {
    constexpr int kTicksPerLevel = 4500, kStep = 3;
    Shown shown;
    for (const int level : {14, 30, 4, 41}) {
        SCOPED_TRACE("level " + std::to_string(level));
        GameDriver game;
        TGame* scene = gametest::StartStoryLevel(game, level, {}, false, kCounterBonuses);
        ASSERT_NE(scene, nullptr);
        const Looks looks = LoadLooks(game);
        ASSERT_FALSE(looks.wrap.empty());
        // The sauce bottle and the microwave stand by the counter, behind
        // the carriers: their red is no tomato.
        std::set<Rgb> behind;
        for (const Quill::TDevice* device : {static_cast<const Quill::TDevice*>(scene->bonuses->GetSauce()),
                                             static_cast<const Quill::TDevice*>(scene->bonuses->GetMicrowave())})
            if (device)
                for (Rgb c : FillsOf(*device))
                    behind.insert(c);
        gametest::Robot robot(game);
        std::set<std::pair<const Quill::Client_Article*, int>> bubblesRead;
        std::map<std::string, int> carriesSeen;
        for (int t = 0; t < kTicksPerLevel && game.Top() == L"Game"; t += kStep) {
            if (auto played = robot.PlayFloor(*scene, kStep);
                !played && std::string(played.message()).find("ran out") == std::string::npos)
                FAIL() << played.message();
            if (game.Top() != L"Game" || !scene->articles)
                break;
            // The frame is drawn only when there is something to read in it.
            std::unique_ptr<Screenshot> shot;
            const auto screen = [&]() -> const Screenshot& {
                if (!shot)
                    shot = std::make_unique<Screenshot>(game.TakeScreenshot());
                return *shot;
            };
            CheckBubbles(*scene, screen, looks, bubblesRead, shown);
            std::vector<const Quill::Staff*> workers;
            for (const Quill::Client_Article* order : scene->articles->orders)
                if (order->carrier)
                    workers.push_back(order->carrier);
            for (const Quill::Client_Article* order : scene->articles->orders) {
                const Quill::Staff* member = order->carrier;
                const Quill::HandObject* item =
                    member && member->heldItem != -1 ? scene->FindHandObject(member->heldItem) : nullptr;
                // A carrier who has stopped is handing the dish over: the
                // frame may show it in the customer's hands already.
                if (!item || !item->IsLayeredDish() || !member->IsWalking() ||
                    member->body.facing == Quill::Staff::kStanding || member->ShowsBack(member->GetAnimState()) ||
                    OtherFigureNear(*member, workers))
                    continue;
                // A few frames of each carrier, motion and dish.
                const std::string what = PersonName(member->personType) + " " + Motion(member->GetAnimState());
                if (carriesSeen[what + std::to_string(item->id)]++ % 4 != 0)
                    continue;
                SCOPED_TRACE(what + " carrying " + DishOf(*item).Describe() + " at tick " + std::to_string(t));
                ASSERT_NO_FATAL_FAILURE(CheckCarried(screen(), looks, *member, *item, behind, shown));
            }
        }
    }
    for (int type = Quill::Staff::kMan; type <= Quill::Staff::kHeroine; ++type)
        for (const char* motion : {"walking left", "walking through the counter"})
            EXPECT_TRUE(shown.carried[type].count(motion)) << PersonName(type) << " was not read " << motion;
    EXPECT_EQ(shown.bubbleDishes.size(), 3u);
    EXPECT_EQ(shown.carriedDishes.size(), 3u);
    for (size_t k = 0; k < 2; ++k)
        EXPECT_TRUE(shown.bubbleToppings[k] && shown.carriedToppings[k]) << "topping " << k + 1 << " was not read";
    EXPECT_TRUE(shown.carriedSteam) << "no hot dish was read in the hands";
    EXPECT_GT(shown.marksOverToppedDishes, 0) << "no mark was read over a dish with two toppings";
}
