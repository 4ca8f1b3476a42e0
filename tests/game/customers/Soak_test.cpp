// Survival runs with every bonus owned, played by a script with the
// pointer: it cooks and serves, presses every bonus when charged, sauces
// and heats dishes, gives candies and throws food away. What the level
// keeps alive (sample ids, customers and figures, items, particle effects,
// flights, notes) must stay bounded, and the sample ids come back when the
// level ends. Every tenth frame is drawn to keep the run short. The regular
// run plays five minutes; the thirty-minute run carries the ctest label
// "long" (./test --long).
#include "framework/sound/SoundManager.h"
#include "game/customers/Article.h"
#include "game/customers/Bonus_button.h"
#include "game/customers/Bonus_candies.h"
#include "game/customers/Bonus_coffee.h"
#include "game/customers/Bonus_microwave.h"
#include "game/customers/Bonus_music.h"
#include "game/customers/Bonus_sauce.h"
#include "game/customers/ChargedBonus.h"
#include "game/customers/Client.h"
#include "game/customers/Client_Article_Manager.h"
#include "game/customers/Clients_manager.h"
#include "game/customers/TBonuses_manager.h"
#include "game/devices/Recycler.h"
#include "game/devices/Stove.h"
#include "game/devices/Stove_manager.h"
#include "game/floor/HandObject.h"
#include "game/floor/Staff.h"
#include "game/floor/Staff_manager.h"
#include "game/floor/UI_folder_manager.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/Profile.h"
#include "game/shell/ProfileKeys.h"
#include "game/shell/TParticleManager.h"
#include "support/game/PointerPlay.h"
#include "support/game/SceneSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

using gametest::GameDriver;
using Quill::Client;
using Quill::TBonuses_manager;

namespace {

namespace Keys = GamePlay::ProfileKeys;

constexpr int kTicksPerMinute = 60 * 100;

// A sample id in use and what it holds.
using SampleSet = std::set<std::pair<int, std::wstring>>;

// The sample ids in use; with `silentOnly`, only those not playing.
SampleSet SoakSamplesInUse(GameDriver& game, bool silentOnly) {
    Quill::SoundManager* sounds = game.App()->GetSoundManager();
    SampleSet in;
    for (int id = 0; id < Quill::SoundManager::kSampleCount; ++id)
        if (sounds->GetSampleSound(id) && !(silentOnly && sounds->IsSamplePlaying(id)))
            in.emplace(id, sounds->GetSamplePath(id));
    return in;
}

// What the level keeps alive at one moment. `silentSamples` are the ids
// in use and not playing that the level did not hold at its start: an
// effect or a voice line that has just played out is among them until the
// sound manager's next update frees it; one still there at the next count
// was never given back.
struct Census {
    int customers = 0, figures = 0, items = 0, particles = 0, flights = 0, notes = 0;
    SampleSet silentSamples;
};

int Particles(const Quill::TParticleManager* manager) {
    return manager ? manager->GetLiveCount() + manager->GetRetiredCount() : 0;
}

// The player: one action at a time, each a real click, chosen by what the
// floor shows.
class Player {
public:
    Player(GameDriver& game, TGame& scene) : game(game), scene(scene) {
        TBonuses_manager& b = *scene.bonuses;
        coffee = dynamic_cast<Quill::Bonus_coffee*>(b.Find(TBonuses_manager::kCoffee));
        music = dynamic_cast<Quill::Bonus_music*>(b.Find(TBonuses_manager::kMusic));
        button = dynamic_cast<Quill::Bonus_button*>(b.Find(TBonuses_manager::kButton));
        candies = b.GetCandies();
        sauce = dynamic_cast<Quill::Bonus_sauce*>(b.GetSauce());
        microwave = dynamic_cast<Quill::Bonus_microwave*>(b.GetMicrowave());
        stoves = dynamic_cast<Quill::Stove_manager*>(scene.managerPos2);
    }
    bool Ready() const { return coffee && music && button && candies && sauce && microwave && stoves; }

    // One step of play, then the game runs on a little.
    void Step() {
        ++steps;
        if (!scene.carryTargetX.empty() || scene.stopped) {
            game.Ticks(10);
            return;
        }
        if (PressCharged() || Carry() || TakeDish() || Cook()) {
            game.Ticks(5);
            return;
        }
        game.Ticks(20);
    }

    int presses = 0, candiesGiven = 0, thrown = 0, sauced = 0, heated = 0, tabled = 0;

private:
    void Click(int x, int y) { gametest::ClickAt(game, x, y); }
    void ClickOn(const Quill::Object& o) { gametest::ClickOn(game, o); }

    bool PressCharged() {
        if (scene.heldItemId != -1)
            return false;
        for (Quill::ChargedBonus* machine :
             {static_cast<Quill::ChargedBonus*>(coffee), static_cast<Quill::ChargedBonus*>(music)})
            if (machine->charged && !machine->active) {
                ClickOn(*machine);
                presses += machine->active ? 1 : 0;
                return true;
            }
        if (button->full && !button->active) {
            ClickOn(*button);
            presses += button->active ? 1 : 0;
            return true;
        }
        // A candy for the longest waiting customer now and then.
        if (candies->plateHome && candies->charges > 0 && steps % 40 == 0)
            if (Client* waiting = scene.clients->FindLongestWaitingClient()) {
                ClickOn(*candies);
                if (scene.GetHandObjectKind(scene.heldItemId) == 'c') {
                    const Quill::Rect body = waiting->BodyRect();
                    const int before = candies->charges;
                    Click(body.x + body.width / 2, body.y + body.height / 2);
                    candiesGiven += candies->charges < before ? 1 : 0;
                    if (scene.GetHandObjectKind(scene.heldItemId) == 'c')
                        ClickOn(*candies);
                }
                return true;
            }
        return false;
    }

    // The dish in the hand goes somewhere.
    bool Carry() {
        const int held = scene.heldItemId;
        if (held == -1)
            return false;
        const Quill::HandObject* dish = scene.FindHandObject(held);
        if (!dish || dish->itemKind != 'f') {
            ClickOn(*scene.recycler);
            return true;
        }
        ++carried;
        if (carried % 7 == 0) {
            ClickOn(*scene.recycler);
            thrown += scene.heldItemId == -1 ? 1 : 0;
            return true;
        }
        if (!dish->sauced && sauce->heldItem == -1 && dish->itemType < 4) {
            ClickOn(*sauce);
            sauced += scene.heldItemId == -1 ? 1 : 0;
            return true;
        }
        if (!dish->hot && !microwave->busy && microwave->heldItem == -1 &&
            microwave->charge >= microwave->recoveryTime) {
            ClickOn(*microwave);
            heated += microwave->busy ? 1 : 0;
            return true;
        }
        for (Quill::Article* table : scene.articles->tables)
            if (table->heldItem == -1 && table->pickable) {
                ClickOn(*table);
                tabled += 1;
                return true;
            }
        ClickOn(*scene.recycler);
        thrown += scene.heldItemId == -1 ? 1 : 0;
        return true;
    }

    // Picks up a finished dish: from the microwave, the sauce station (once
    // the dish has gone cold there, for the microwave), a stove's plate, or
    // (every order table full) an order table.
    bool TakeDish() {
        std::vector<int> ready;
        if (microwave->heldItem != -1 && !microwave->busy)
            ready.push_back(microwave->heldItem);
        if (const Quill::HandObject* sauced = scene.FindHandObject(sauce->heldItem); sauced && !sauced->hot)
            ready.push_back(sauce->heldItem);
        for (int slot = 0; slot < Quill::Device_manager::kSlots; ++slot)
            if (Quill::Stove* stove = stoves->GetStove(slot); stove && stove->pickable && !stove->plateItems.empty())
                ready.push_back(stove->plateItems.front());
        const bool tablesFull = std::all_of(scene.articles->tables.begin(), scene.articles->tables.end(),
                                            [](const Quill::Article* t) { return t->heldItem != -1; });
        if (tablesFull && !scene.articles->tables.empty() && steps % 10 == 0)
            ready.push_back(scene.articles->tables[size_t(steps / 10) % scene.articles->tables.size()]->heldItem);
        for (int id : ready)
            if (const Quill::HandObject* item = scene.FindHandObject(id); item && item->pickable) {
                ClickOn(*item);
                if (scene.heldItemId == id)
                    return true;
            }
        return false;
    }

    // An idle stove starts its next dish.
    bool Cook() {
        for (int slot = 0; slot < Quill::Device_manager::kSlots; ++slot) {
            Quill::Stove* stove = stoves->GetStove(slot);
            if (!stove || !stove->pickable || stove->busy || !stove->plateItems.empty() || stove->icons.empty())
                continue;
            if (!gametest::ClickStoveIcon(game, *stove, size_t(steps) % stove->icons.size()))
                continue;
            return true;
        }
        return false;
    }

    GameDriver& game;
    TGame& scene;
    Quill::Bonus_coffee* coffee = nullptr;
    Quill::Bonus_music* music = nullptr;
    Quill::Bonus_button* button = nullptr;
    Quill::Bonus_candies* candies = nullptr;
    Quill::Bonus_sauce* sauce = nullptr;
    Quill::Bonus_microwave* microwave = nullptr;
    Quill::Stove_manager* stoves = nullptr;
    int steps = 0, carried = 0;
};

Census Count(GameDriver& game, TGame& scene, const SampleSet& levelSamples) {
    Census c;
    for (const auto& sample : SoakSamplesInUse(game, true))
        if (!levelSamples.contains(sample))
            c.silentSamples.insert(sample);
    for (const Client* client : scene.clients->clients)
        c.customers += client ? 1 : 0;
    // The figures beside the customers, which have their own count: a
    // busier second half brings more customers, not more of the rest.
    c.figures = int(scene.figureList.size()) - c.customers;
    c.items = int(scene.items.size());
    c.particles = Particles(scene.particles) + Particles(scene.staff ? scene.staff->particles : nullptr) +
                  Particles(scene.uiBar ? scene.uiBar->particles : nullptr);
    c.flights = int(scene.flightItemIds.size());
    if (const auto* music = dynamic_cast<const Quill::Bonus_music*>(scene.bonuses->Find(TBonuses_manager::kMusic)))
        c.notes = int(music->notes.size());
    return c;
}

// What a session came to: the counts taken, the script's actions, the
// money taken, and for each kind of thing kept alive the most of it in the
// first half of the counts and in the second. The game runs the same on
// every run (its clock is the test's, its random draws follow from it), so
// these are exact figures of the run, set down in the tests below: any
// change to what the level keeps alive, or to how the session plays, shows.
struct SessionFigures {
    size_t counts = 0;
    int presses = 0, candiesGiven = 0, thrown = 0, sauced = 0, heated = 0, tabled = 0, served = 0;
    std::vector<std::pair<int, int>> most; // customers, figures, items, particle effects, flights, notes
    bool operator==(const SessionFigures&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SessionFigures& f) {
    out << "{" << f.counts << ", " << f.presses << ", " << f.candiesGiven << ", " << f.thrown << ", " << f.sauced
        << ", " << f.heated << ", " << f.tabled << ", " << f.served << ", {";
    for (size_t i = 0; i < f.most.size(); ++i)
        out << (i ? ", " : "") << "{" << f.most[i].first << ", " << f.most[i].second << "}";
    return out << "}}";
}

// Plays that many virtual minutes of survival and checks what stayed alive
// on thirty counts or more, taken at most every ten seconds, against the
// figures of the session where they have been set down (they are printed
// on every run).
void PlaySurvival(int minutes, const std::optional<SessionFigures>& expected) {
    const int ticks = minutes * kTicksPerMinute;
    const int sampleEvery = std::min(1000, ticks / 30);
    GameDriver game;
    SampleSet beforeLevel;
    gametest::PlayerValues saved{{L"boxTutorial", 1}};
    for (int key = 1; key <= 19; ++key)
        saved[Keys::TwoDigitKey(Keys::kBonusPrefix, key)] = 1;
    TGame* scene = gametest::StartStoryLevel(
        game, 1,
        [&] {
            Quill::Levels_Manager::Get()->SetMode(Quill::Levels_Manager::kSurvival);
            // A stock of smiles: customers leaving unserved cost one each
            // instead of ending the session at once.
            game.Registry().settings->mSurvivalStartSmiles = 1000;
            beforeLevel = SoakSamplesInUse(game, false);
        },
        false, saved);

    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(Quill::Levels_Manager::Get()->IsSurvival());
    // Patient customers keep the session going. The heroine cooks at the
    // first stove (the session starts none there) and a worker serves at
    // the counter.
    for (int32_t& value : game.Registry().settings->mClientHungryValues)
        value = 99;
    auto* stoves = dynamic_cast<Quill::Stove_manager*>(scene->managerPos2);
    ASSERT_NE(stoves, nullptr);
    if (stoves->staff.empty())
        scene->staff->AddStaff(stoves->GetStove(0), &stoves->staff);
    ASSERT_FALSE(scene->articles->tables.empty());
    scene->staff->AddStaff(scene->articles->tables.front(), scene->articles->GetStaffList(0));
    scene->RefreshObjectList();
    Player player(game, *scene);
    ASSERT_TRUE(player.Ready());

    const SampleSet levelSamples = SoakSamplesInUse(game, false);
    game.DrawEvery(10);
    const int start = game.Tick();
    std::vector<Census> census;
    int nextCount = start;
    int served = 0;
    const int firstMoney = scene->money;
    while (game.Tick() - start < ticks && game.Running() && game.Top() == L"Game") {
        for (Client* client : scene->clients->clients)
            if (client && client->patience < 1000000)
                client->patience = 1000000;
        player.Step();
        if (game.Tick() >= nextCount) {
            census.push_back(Count(game, *scene, levelSamples));
            nextCount += sampleEvery;
            served = std::max(served, scene->money - firstMoney);
        }
    }
    game.DrawEvery(1);
    ASSERT_GE(game.Tick() - start, ticks) << "the session ran its time";
    ASSERT_GE(census.size(), 30u);

    // The script played: every kind of action happened.
    EXPECT_GT(player.presses, minutes);
    EXPECT_GT(player.candiesGiven, 0);
    EXPECT_GT(player.thrown, 0);
    EXPECT_GT(player.sauced, 0);
    EXPECT_GT(player.heated, 0);
    EXPECT_GT(player.tabled, 0);
    EXPECT_GT(served, 0) << "dishes were paid for";

    // Sample ids: beside what the level loaded at its start, only effects
    // and voice lines held while they play. How many play at once depends
    // on the moment of the count; one that stays silent from one count to
    // the next is lost.
    for (size_t i = 1; i < census.size(); ++i)
        for (const auto& [id, path] : census[i].silentSamples)
            EXPECT_FALSE(census[i - 1].silentSamples.contains({id, path}))
                << "sample id " << id << " kept silent, " << std::string(path.begin(), path.end());

    // Nothing grows: the second half never keeps more alive than the first
    // (a little more at the moment of a count is a customer or an effect
    // more on its way), and the session's figures are exactly its own.
    const size_t half = census.size() / 2;
    auto most = [&](size_t from, size_t to, int Census::*field) {
        int m = 0;
        for (size_t i = from; i < to; ++i)
            m = std::max(m, census[i].*field);
        return m;
    };
    SessionFigures figures{census.size(), player.presses, player.candiesGiven,
                           player.thrown, player.sauced,  player.heated,
                           player.tabled, served,         {}};
    struct Field {
        const char* name;
        int Census::*field;
    };
    for (const Field& f : {Field{"customers", &Census::customers}, Field{"other figures", &Census::figures},
                           Field{"items", &Census::items}, Field{"particle effects", &Census::particles},
                           Field{"flights", &Census::flights}, Field{"notes", &Census::notes}}) {
        const int first = most(0, half, f.field), second = most(half, census.size(), f.field);
        EXPECT_LE(second, std::max(first, 1) + 2) << f.name << " grow";
        figures.most.emplace_back(first, second);
    }
    std::cout << "session figures after " << minutes << " minutes: " << figures << std::endl;
    if (expected) {
        EXPECT_EQ(figures, *expected);
    }

    // Leaving the level gives every sample id back: at once, or for a voice
    // line still being said as the level went, once it has been said.
    game.Stage().PopUntil(L"MainMenu", 0, -1);
    ASSERT_TRUE(game.RunUntil([&] { return game.Top() == L"MainMenu"; }, 3000));
    game.Ticks(50);
    game.RunUntil([&] { return SoakSamplesInUse(game, false) == beforeLevel; }, 1000);
    EXPECT_EQ(SoakSamplesInUse(game, false), beforeLevel);
}

TEST(Soak, FiveMinutesOfSurvivalWithEveryBonusKeepEverythingBounded) {
    PlaySurvival(5,
                 SessionFigures{31, 12, 8, 41, 18, 25, 196, 380, {{5, 5}, {7, 7}, {18, 14}, {7, 9}, {0, 0}, {5, 6}}});
}

TEST(Soak, ThirtyMinutesOfSurvivalWithEveryBonusKeepEverythingBounded) {
    // Its figures are still to be taken from a run; until then the growth
    // rule alone holds it.
    PlaySurvival(30, std::nullopt);
}

} // namespace
