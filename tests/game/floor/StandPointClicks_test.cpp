// Where workers stand, the pointer reaches what the player sees. Each
// worker of a shipped kitchen is walked with the pointer to every stand
// point of the counter's layouts, and at every point of his frame the
// screen with him there and with his place empty tells whether he shows.
// Where he shows a click reaches him; where he does not (a see-through
// part of his picture, or a device drawn over him) it reaches what it
// reached with his place empty: every device answers on all of its
// picture that shows, wherever a worker stands.
#include "game/customers/Article.h"
#include "game/customers/Bonus_clown.h"
#include "game/customers/Bonus_microwave.h"
#include "game/customers/Bonus_sauce.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/Device_manager.h"
#include "game/devices/FoodCenterTable.h"
#include "game/devices/Stove.h"
#include "game/floor/FloorStandIns.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "support/game/PointerPlay.h"
#include "support/game/SceneSupport.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using gametest::GameDriver;
using gametest::Screenshot;
using Quill::Object;
using Quill::Rect;
using Quill::Staff;
using Quill::TDevice;

namespace {

// Helpers of this file, apart from those of the files it shares a unit with.
namespace standpoints {

namespace BonusKey = gametest::BonusKey;

// Where the pointer rests while the floor is read: the street, clear of
// the kitchen and of the clown's post, so that nothing it hovers lights up
// and a worker carried there is drawn away from every stand point.
constexpr int kRestX = 640, kRestY = 10;
// The points read on a worker's frame, every second pixel.
constexpr int kGridStep = 2;
// A point is read where the screen changed, or did not, over all of its
// 5 x 5 neighbourhood: edges are left out, and so are lines of the figure
// that meet lines of the same colour behind it.
constexpr int kNear = 2, kNearCount = (2 * kNear + 1) * (2 * kNear + 1);

// A full kitchen (three stoves, stations and makers) with the heroine and
// one worker of each of the three kinds.
constexpr int kLevel = 35;

enum class Place { Stove, Station, Maker, Table, Clown };

struct Spot {
    Place place;
    int slot;
};

// The counter's layouts: the sauce bottle, the microwave and the centre
// table close up to the right for the bonuses that are missing, so each
// set of owned bonuses puts them elsewhere behind the workers of the
// stoves and the order tables. The rows of stations and makers and the
// clown's post stand where they stand in every layout: the first layout
// visits them.
struct Layout {
    const char* name;
    std::vector<int> bonusKeys;
    std::vector<Spot> spots;
};

const std::vector<Spot> kCounterSpots = {{Place::Stove, 0}, {Place::Table, 0}, {Place::Stove, 1},
                                         {Place::Table, 1}, {Place::Stove, 2}, {Place::Table, 2}};

const Layout kLayouts[] = {
    {"the sauce bottle alone, with the candies and the clown",
     {BonusKey::kSauce, BonusKey::kCandies, BonusKey::kClown},
     {{Place::Stove, 0},
      {Place::Station, 0},
      {Place::Table, 0},
      {Place::Maker, 0},
      {Place::Stove, 1},
      {Place::Station, 1},
      {Place::Clown, 0},
      {Place::Table, 1},
      {Place::Maker, 1},
      {Place::Stove, 2},
      {Place::Station, 2},
      {Place::Table, 2},
      {Place::Maker, 2}}},
    {"the sauce bottle and the microwave", {BonusKey::kSauce, BonusKey::kMicrowave}, kCounterSpots},
    {"the sauce bottle, the microwave, the coffee machine and the gramophone",
     {BonusKey::kSauce, BonusKey::kMicrowave, BonusKey::kCoffee, BonusKey::kMusic},
     kCounterSpots},
};

std::string KindName(const Object* o) {
    if (!o)
        return "nothing";
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*o).name(), nullptr, nullptr, &status);
    std::string kind = status == 0 && name ? name : typeid(*o).name();
    std::free(name);
    if (const auto* d = dynamic_cast<const TDevice*>(o))
        kind += " " + std::to_string(d->deviceIndex);
    return kind;
}

const char* PersonName(int type) {
    static const char* const kNames[] = {"the man", "the woman", "the blonde", "the heroine"};
    return type >= 0 && type < 4 ? kNames[type] : "a worker";
}

std::string SpotName(const Spot& s) {
    static const char* const kPlaces[] = {"stove", "station", "maker", "order table", "clown"};
    return std::string(kPlaces[int(s.place)]) + " " + std::to_string(s.slot + 1);
}

TDevice* SpotDevice(TGame& scene, const Spot& s) {
    switch (s.place) {
    case Place::Stove:
        return scene.managerPos2 ? scene.managerPos2->GetDevice(s.slot) : nullptr;
    case Place::Station:
        return scene.managerPos0 ? scene.managerPos0->GetDevice(s.slot) : nullptr;
    case Place::Maker:
        return scene.managerPos1 ? scene.managerPos1->GetDevice(s.slot) : nullptr;
    case Place::Table:
        return scene.articles ? scene.articles->GetDevice(s.slot) : nullptr;
    case Place::Clown:
        return scene.bonuses ? scene.bonuses->GetClown() : nullptr;
    }
    return nullptr;
}

// The devices behind the workers that move with the layout, or stand
// behind no worker but the clown's: each must have been met.
std::vector<const TDevice*> CounterDevices(TGame& scene) {
    std::vector<const TDevice*> devices = {scene.centerTable};
    if (Quill::TBonuses_manager* bonuses = scene.bonuses) {
        devices.push_back(bonuses->GetSauce());
        devices.push_back(bonuses->GetMicrowave());
        devices.push_back(bonuses->Find(Quill::TBonuses_manager::kCoffee));
        devices.push_back(bonuses->GetClown());
    }
    devices.erase(std::remove(devices.begin(), devices.end(), nullptr), devices.end());
    return devices;
}

// A click with an empty hand makes these the target of what comes next:
// the real click on one of them shows that it reached it.
bool TakesTheTarget(const Object* o) {
    return dynamic_cast<const Quill::Stove*>(o) || dynamic_cast<const Quill::Article*>(o) ||
           dynamic_cast<const Quill::FoodCenterTable*>(o) || dynamic_cast<const Quill::Bonus_sauce*>(o) ||
           dynamic_cast<const Quill::Bonus_microwave*>(o);
}

Rect FrameOf(const Object& o) {
    return Rect(int(o.x) + o.frameDx, int(o.y) + o.frameDy, o.frameWidth, o.frameHeight);
}

bool Holds(const Rect& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

std::vector<Staff*> Workers(TGame& scene) {
    std::vector<Staff*> workers;
    for (Object* o : scene.objectList)
        if (auto* member = dynamic_cast<Staff*>(o))
            workers.push_back(member);
    return workers;
}

// The worker of that person type standing at the device, arrived.
Staff* StandingAt(TGame& scene, const TDevice* device, int type) {
    for (Staff* member : Workers(scene))
        if (member->device == device && member->personType == type && !member->IsWalking() && !member->pickedUp)
            return member;
    return nullptr;
}

// What a click there reaches, and the device it acts for: a zone passes
// its clicks to its device.
const TDevice* Reached(TGame& scene, int x, int y) {
    return scene.FindObjectAt(x, y);
}
const TDevice* ActsFor(const TDevice* hit) {
    const auto* zone = dynamic_cast<const Quill::TDeviceZone*>(hit);
    return zone && zone->device ? zone->device : hit;
}

// The floor at one moment over a region: the screen and what a click
// reaches at each point read.
struct Reading {
    Screenshot shot;
    Rect region;
    std::vector<const TDevice*> hits;
    // Frames of the figures other than the one compared, whose own moves
    // change the screen there.
    std::vector<Rect> others;

    const TDevice* HitAt(int x, int y) const {
        const int cols = (region.width + kGridStep - 1) / kGridStep;
        return hits[size_t((y - region.y) / kGridStep * cols + (x - region.x) / kGridStep)];
    }
};

Reading Read(GameDriver& game, TGame& scene, const Rect& region, const Staff* compared) {
    Reading r;
    r.shot = game.TakeScreenshot();
    r.region = region;
    for (int y = region.y; y < region.y + region.height; y += kGridStep)
        for (int x = region.x; x < region.x + region.width; x += kGridStep)
            r.hits.push_back(Reached(scene, x, y));
    for (Staff* member : Workers(scene))
        if (member != compared && !member->pickedUp)
            r.others.push_back(FrameOf(*member));
    for (Object* figure : scene.figureList)
        r.others.push_back(FrameOf(*figure));
    return r;
}

// The pointer rests off the kitchen and the floor settles under it.
void Rest(GameDriver& game) {
    game.MouseMove(kRestX, kRestY);
    game.Ticks(2);
}

struct Miss {
    std::string what;
    int x, y;
    std::string expected, got;
};

// What the comparisons found: the wrong points, the devices met where a
// worker stands in front of them or beside them, and for the devices that
// take the target, a point of theirs in a worker's frame where he does not
// show, nearest his middle.
struct Findings {
    std::vector<Miss> misses;
    std::set<const TDevice*> met;
    std::map<const TDevice*, std::pair<int, int>> targets;
};

// Compares the floor with the worker standing (`with`) and with his place
// empty (`without`), over the region of `with`.
void Compare(TGame& scene, const Reading& with, const Reading& without, const Staff* worker, const std::string& what,
             Findings& found) {
    const Rect& region = with.region;
    // The worker's shadow lies on the floor at his feet: a change there is
    // no part of him. The clown's sign shows while nobody works there.
    Rect shadow, sign;
    if (Quill::QuillImage* s = worker->shadow.Get())
        shadow = Rect(int(worker->x + float(worker->shadowDx)), int(worker->y + float(worker->shadowDy)), s->GetWidth(),
                      s->GetHeight());
    if (const Quill::Bonus_clown* clown = scene.bonuses ? scene.bonuses->GetClown() : nullptr)
        if (Quill::QuillImage* s = clown->signGlowPicture.Get())
            sign = Rect(clown->signX, clown->signY, s->GetWidth(), s->GetHeight());
    const auto changed = [&](int x, int y) {
        return x < 0 || y < 0 || x >= with.shot.width || y >= with.shot.height ||
               with.shot.At(x, y) != without.shot.At(x, y);
    };
    const Rect frame = FrameOf(*worker);
    const int midX = frame.x + frame.width / 2, midY = frame.y + frame.height / 2;
    for (int y = region.y; y < region.y + region.height; y += kGridStep)
        for (int x = region.x; x < region.x + region.width; x += kGridStep) {
            const auto under = [&](const std::vector<Rect>& rects) {
                return std::any_of(rects.begin(), rects.end(), [&](const Rect& r) { return Holds(r, x, y); });
            };
            if (under(with.others) || under(without.others) || Holds(sign, x, y))
                continue;
            int count = 0;
            for (int dy = -kNear; dy <= kNear; ++dy)
                for (int dx = -kNear; dx <= kNear; ++dx)
                    count += changed(x + dx, y + dy) ? 1 : 0;
            // A change off his frame is some other thing's (the task
            // board's blink over the panel).
            const bool shows = count == kNearCount;
            if ((count != 0 && !shows) || (shows && (Holds(shadow, x, y) || !Holds(frame, x, y))))
                continue;
            const TDevice* hit = with.HitAt(x, y);
            const TDevice* got = ActsFor(hit);
            const TDevice* expected = shows ? worker : ActsFor(without.HitAt(x, y));
            if (got != expected) {
                found.misses.push_back({what + (shows ? ", where he shows" : ", where he does not show"), x, y,
                                        KindName(expected), KindName(got)});
                continue;
            }
            if (shows || !got)
                continue;
            found.met.insert(got);
            if (!TakesTheTarget(hit) || !Holds(frame, x, y))
                continue;
            const auto best = found.targets.find(hit);
            const auto distance = [&](int px, int py) { return std::abs(px - midX) + std::abs(py - midY); };
            if (best == found.targets.end() || distance(x, y) < distance(best->second.first, best->second.second))
                found.targets[hit] = {x, y};
        }
}

std::string Report(const std::vector<Miss>& misses) {
    std::ostringstream report;
    report << misses.size() << " points reach the wrong thing:";
    for (size_t i = 0; i < misses.size() && i < 20; ++i)
        report << "\n  " << misses[i].what << " (" << misses[i].x << ", " << misses[i].y << "): expected "
               << misses[i].expected << ", got " << misses[i].got;
    return report.str();
}

} // namespace standpoints

using namespace standpoints;

TEST(StandPointClicks, EveryDeviceAndWorkerTakesTheClicksWhereItShowsAtEveryStandPoint) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        GameDriver game;
        // No customers open the door or stand in the street around the
        // clown's post: the screens compared change only where workers go.
        gametest::NoCustomers(game);
        gametest::PlayerValues owned;
        for (int key : layout.bonusKeys)
            owned.merge(gametest::OwnedBonuses({key}));
        TGame* scene = gametest::StartStoryLevel(game, kLevel, {}, false, owned);
        ASSERT_NE(scene, nullptr);

        // One worker of each person type, spread over the spots, each moves
        // on by one spot a round until he has stood at every one.
        std::vector<Staff*> workers;
        for (int type : {Staff::kHeroine, Staff::kMan, Staff::kWoman, Staff::kBlonde}) {
            const std::vector<Staff*> all = Workers(*scene);
            const auto it = std::find_if(all.begin(), all.end(), [&](Staff* m) { return m->personType == type; });
            ASSERT_NE(it, all.end()) << "level " << kLevel << " has no " << PersonName(type);
            workers.push_back(*it);
        }
        const size_t n = layout.spots.size();
        Findings found;
        for (size_t round = 0; round < n; ++round) {
            // The last of them moves first: the spot each goes to is then
            // always free.
            for (size_t w = workers.size(); w-- > 0;) {
                Staff*& worker = workers[w];
                const Spot& spot = layout.spots[(w * n / workers.size() + round) % n];
                TDevice* to = SpotDevice(*scene, spot);
                ASSERT_NE(to, nullptr) << SpotName(spot);
                // The heroine is never posted at the clown: she waits a round.
                if (worker->device == to || (spot.place == Place::Clown && worker->personType == Staff::kHeroine))
                    continue;
                const int type = worker->personType;
                const std::string leaving = std::string(PersonName(type)) + " leaving " + KindName(worker->device);
                const std::string at = std::string(PersonName(type)) + " at " + SpotName(spot);
                const Rect from = FrameOf(*worker);
                // The frame he will stand in, with a margin.
                const Rect into(int(to->x) + to->GetStaffPointX(type) - worker->GetAnchorX() - 4,
                                int(to->y) + to->GetStaffPointY(type) - worker->GetAnchorY() - 4,
                                worker->frameWidth + 8, worker->frameHeight + 8);
                Rest(game);
                const Reading standing = Read(game, *scene, from, worker);
                int x = 0, y = 0;
                ASSERT_TRUE(gametest::PointWhereItShows(*scene, *worker, &x, &y))
                    << leaving << ": no click reaches him";
                gametest::ClickAt(game, x, y);
                ASSERT_EQ(scene->GetHandObjectKind(scene->heldItemId), 'p')
                    << "a click on " << PersonName(type) << " at (" << x << ", " << y << ") took nobody";
                Rest(game);
                Compare(*scene, standing, Read(game, *scene, from, worker), worker, leaving, found);
                const Reading empty = Read(game, *scene, into, worker);
                ASSERT_TRUE(gametest::PointWhereItShows(*scene, *to, &x, &y)) << KindName(to) << " takes no click";
                gametest::ClickAt(game, x, y);
                Staff* moved = nullptr;
                ASSERT_TRUE(game.RunUntil(
                    [&] { return scene->heldItemId == -1 && (moved = StandingAt(*scene, to, type)) != nullptr; }, 3000))
                    << PersonName(type) << " put down at " << SpotName(spot) << " never stood there";
                const Rect frame = FrameOf(*moved);
                ASSERT_TRUE(frame.Intersection(into) == frame) << at << ": he stands off his place";
                Rest(game);
                // Nothing on the counter stands in front of a worker's face;
                // at the clown's post the entrance door does.
                if (spot.place != Place::Clown) {
                    EXPECT_EQ(Reached(*scene, frame.x + frame.width / 2, frame.y + frame.height / 4), moved)
                        << at << ": his face is hidden";
                }
                found.targets.clear();
                Compare(*scene, Read(game, *scene, into, moved), empty, moved, at, found);
                // A click where he does not show reaches the device there.
                for (const auto& [device, point] : found.targets) {
                    gametest::ClickAt(game, point.first, point.second);
                    EXPECT_EQ(scene->targetDevice, device) << at << ": a click at (" << point.first << ", "
                                                           << point.second << ") missed " << KindName(device);
                }
                worker = moved;
            }
        }
        EXPECT_TRUE(found.misses.empty()) << Report(found.misses);
        for (const TDevice* device : CounterDevices(*scene))
            EXPECT_EQ(found.met.count(device), 1u) << "no worker stood by " << KindName(device);
    }
}

} // namespace
