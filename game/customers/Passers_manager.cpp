/*
 * Fills a level's street with passers and owns them from creation to deletion. Init sets up a
 * spawn interval for each passer type and puts the first walkers out; after that Update counts
 * ticks per type and calls AddPasser when an interval runs out, while UpdateF moves the walkers
 * and removes those that have finished. The interval, timer and range lists run in parallel,
 * indexed by passer type, so they must keep the same length. The scene's draw list refers to the
 * passers in walking, which is why removals go through DeleteLater.
 */
#include "game/customers/Passers_manager.h"

#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/util/Rand.h"
#include "game/customers/Passer.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/TInstances.h"
#include "game/shell/TResources.h"

#include <algorithm>
#include <string>

namespace Quill {

namespace {

// Spawn ranges from this value on keep a type out of the level's first
// passers; in practice such a type never comes by itself.
constexpr int32_t kNeverAtStart = 999990;
constexpr int kStartStep = 133;

const TXML_params* Settings() {
    return TInstances::Get()->settings;
}

size_t TypeCount() {
    const TXML_params* settings = Settings();
    return settings ? settings->passers.size() : 0;
}

int CurrentStage() {
    return Levels_Manager::Get()->GetStageOfLevel(-1);
}

} // namespace

Passers_manager::~Passers_manager() {
    for (Passer* passer : walking)
        delete passer;
    walking.clear();
    keptPictures.clear();
}

bool Passers_manager::SeenInStage(int type, int stage) {
    const TXML_params* settings = Settings();
    if (!settings || type < 0 || size_t(type) >= settings->passers.size())
        return false;
    return settings->passers[size_t(type)].stages.find(std::to_wstring(stage)) != std::wstring::npos;
}

// Appends to the lists without clearing them, so it must run once per manager. Without settings
// TypeCount gives 0, the loops over types do nothing and the null pointer is not followed.
void Passers_manager::Init() {
    const TXML_params* settings = Settings();
    const size_t types = TypeCount();
    for (size_t t = 0; t < types; ++t) {
        // -1 marks an interval not drawn yet: the first Update finds it run out, sends nobody and
        // draws the real one.
        intervals.push_back(-1);
        timers.push_back(0);
        minIntervals.push_back(settings->passers[t].freeze_time_a);
        maxIntervals.push_back(settings->passers[t].freeze_time_b);
    }
    const int count = Rand(4) + 2;
    const int stage = CurrentStage();
    std::vector<int> atStart;
    // Uses the same stage test as AddPasser, so a type picked from this list does not end up in
    // the branch there for types not seen in the stage.
    for (size_t t = 0; t < types; ++t)
        if (SeenInStage(int(t), stage) && settings->passers[t].freeze_time_a < kNeverAtStart)
            atStart.push_back(int(t));
    for (int n = 0; n < count; ++n) {
        const bool ownType = Rand(2) == 0 && !atStart.empty();
        const int type = ownType ? atStart[size_t(Rand(int(atStart.size())))] : Passer::kClientLook;
        // AddPasser may drop the passer, and back() would then be an earlier walker or nothing at
        // all. The size tells whether there is a new one to move ahead, by a dt of 133 to 665.
        const size_t before = walking.size();
        AddPasser(type, false);
        // The first passers start spread along the street.
        if (walking.size() > before)
            walking.back()->UpdateF(float((Rand(5) + 1) * kStartStep));
    }
    TResources::Get()->ReleaseGroup(4);
    if (QuillAppBase* app = GetApp())
        for (int type : atStart)
            keptPictures.push_back(app->GetImageManager()->GetSharedImage(
                "data/" + std::string(settings->passers[size_t(type)].images[0].begin(),
                                      settings->passers[size_t(type)].images[0].end())));
}

void Passers_manager::Update() {
    const float factor = TInstances::Get()->frameFactor;
    for (size_t t = 0; t < intervals.size(); ++t) {
        ++timers[t];
        // With a factor of 2 and an interval of 100 the timer has to pass 200, so the type comes
        // due on tick 201.
        if (!(factor * float(intervals[t]) < float(timers[t])))
            continue;
        timers[t] = 0;
        if (intervals[t] != -1)
            AddPasser(int(t), false);
        // A range of 300 to 500 and a roll of 0.5 give an interval of 400, before the frame factor
        // is applied.
        intervals[t] = int32_t(float(minIntervals[t]) + Rand(1.0f) * float(maxIntervals[t] - minIntervals[t]));
        if (TGame* scene = TInstances::Get()->game)
            scene->RebuildDrawList();
    }
}

void Passers_manager::AddPasser(int type, bool clown) {
    Passer* passer = nullptr;
    // kClientLook is -5, so it has to be caught before the range test below, which would turn it
    // away as negative.
    if (type == Passer::kClientLook) {
        passer = new Passer(Passer::kClientLook, false);
        passer->SetupClientLook();
    } else if (type < 0 || size_t(type) >= TypeCount()) {
        // The clown's type missing from the settings: nobody comes.
        KMiscTools::log("Quill::Passers_manager::AddPasser: WARNING : no passer type %d%s", type,
                        clown ? " for the clown" : "");
        return;
    } else if (SeenInStage(type, CurrentStage())) {
        passer = new Passer(type, false);
        // Set before Setup, which gives the clown a start of its own.
        passer->isClown = clown;
        passer->Setup();
    } else {
        // The nested call goes no deeper, because the customer look takes the first branch.
        if (Rand(2) == 1)
            AddPasser(Passer::kClientLook, false);
        return;
    }
    if (passer->finished) {
        // Only cars on the street and no type to walk instead.
        KMiscTools::log("Quill::Passers_manager::AddPasser: WARNING : passer of type %d dropped: no pedestrian type",
                        type);
        delete passer;
        return;
    }
    walking.push_back(passer);
}

void Passers_manager::UpdateF(float frameTime) {
    for (size_t i = 0; i < walking.size();) {
        Passer* passer = walking[i];
        if (passer->finished) {
            // DeleteLater erases entry i and the next passer moves into its place, so i must not
            // advance here.
            DeleteLater(passer);
            continue;
        }
        passer->UpdateF(frameTime);
        ++i;
    }
}

// Takes the passer off the street and out of the scene's draw list, then
// deletes it.
void Passers_manager::DeleteLater(Passer* passer) {
    // Erased before the rebuild, which would otherwise collect the passer again, and deleted last
    // so that the draw list is not left with a freed pointer.
    walking.erase(std::find(walking.begin(), walking.end(), passer));
    if (TGame* scene = TInstances::Get()->game; scene && scene->passers == this)
        scene->RebuildDrawList();
    delete passer;
}

int Passers_manager::CollectPassers(std::vector<Object*>& list) const {
    list.insert(list.end(), walking.begin(), walking.end());
    return int(walking.size());
}

// The pointer is good until RemoveClown, UpdateF or the destructor deletes the clown, so look it
// up again rather than keep it.
Passer* Passers_manager::FindClown() const {
    const auto found = std::find_if(walking.begin(), walking.end(), [](const Passer* p) { return p->isClown; });
    return found == walking.end() ? nullptr : *found;
}

void Passers_manager::RemoveClown() {
    if (Passer* clown = FindClown())
        DeleteLater(clown);
}

void Passers_manager::SetClownWalking(bool on) {
    if (Passer* clown = FindClown())
        clown->walkingOn = on;
}

int Passers_manager::CountClientLook(int clientType) const {
    return int(std::count_if(walking.begin(), walking.end(), [&](const Passer* p) {
        // A finished passer stays in the list until the next UpdateF, so it has to be left out of
        // the count here.
        return p->clientLook && !p->finished && p->clientType == clientType;
    }));
}

} // namespace Quill
