/*
 * Brings customers into the running level and follows them until they are deleted. Init has to run
 * before the first tick: it resets the shared state and loads the tables of the game mode, which
 * give the arrival times and the order strings. Update then spawns by the schedule, or by the
 * tutorial's step, and ticks the customers that are not gone. One that has reached kGone is
 * deleted by UpdateF, which leaves a null slot for the next Update to erase, so code that walks
 * the list has to allow for nulls.
 */
#include "game/customers/Clients_manager.h"

#include "engine/system/KMiscTools.h"
#include "framework/app/QuillAppBase.h"
#include "framework/sound/SoundManager.h"
#include "framework/util/Rand.h"
#include "game/customers/Client.h"
#include "game/customers/Passers_manager.h"
#include "game/floor/TGame.h"
#include "game/settings/TXML_params.h"
#include "game/shell/Levels_Manager.h"
#include "game/shell/TInstances.h"
#include "game/shell/TSoundPlayer.h"
#include "game/shell/TavyTalkingSystem.h"

#include <algorithm>

namespace Quill {

namespace {

TGame* Scene() {
    return TInstances::Get()->game;
}

} // namespace

// Times are in seconds and t in ticks of 10 ms, hence the factor 100. Asked every tick, times 5
// and 12 are due at 500 and 1200; the new cycle starts at 1200, so the next customer is due at
// 1700. With holdLast the index stays on the 12 and the next is due at 2400. An empty list is
// never due.
bool SpawnSchedule::Due(int32_t t) {
    if (times.empty() || t - cycleStart < times[size_t(std::min<size_t>(size_t(index), times.size() - 1))] * 100)
        return false;
    if (++index >= static_cast<int>(times.size())) {
        // The cycle starts from the time of this call, not from the planned time, so a late call
        // also moves the arrivals after it.
        cycleStart = t;
        index = holdLast ? static_cast<int>(times.size()) - 1 : 0;
    }
    return true;
}

// The list owns the customers. Deleting a slot that UpdateF has set to null does nothing.
Clients_manager::~Clients_manager() {
    for (Client* client : clients)
        delete client;
    ReleaseBonusTableSound();
}

void Clients_manager::SetMusicPlaying(bool on) {
    for (Client* client : clients)
        if (client)
            client->SetMusicPlaying(on);
}

namespace {

const wchar_t kBonusTableSound[] = L"data/sounds/super_article";

SoundManager* ClientsSounds() {
    QuillAppBase* app = GetApp();
    return app ? app->GetSoundManager() : nullptr;
}

// The sound manager lets go of a sample once its play has ended, and the
// id may then be another sound's: the kept id counts only while it still
// holds this sound.
bool HoldsBonusTableSound(SoundManager* sounds, int id) {
    return id != -1 && sounds->GetSampleSound(id) && sounds->GetSamplePath(id) == kBonusTableSound;
}

} // namespace

// The kept sample id is used again while it still holds this sound; otherwise a free id is taken
// and the sound loaded anew.
void Clients_manager::PlayBonusTableSound() {
    SoundManager* sounds = ClientsSounds();
    if (!sounds)
        return;
    if (!HoldsBonusTableSound(sounds, bonusTableSample)) {
        bonusTableSample = sounds->GetFreeSampleId();
        if (bonusTableSample == -1)
            return;
        if (!sounds->LoadSample(bonusTableSample, kBonusTableSound, 100)) {
            KMiscTools::log(
                "Quill::Clients_manager::PlayBonusTableSound: WARNING : the bonus table's sound did not load");
            // Forgetting the id makes the next play try the load again.
            bonusTableSample = -1;
            return;
        }
    }
    // Through the scene's player when there is one, which plays it the same
    // way and lets the level's listeners hear of it.
    if (TGame* scene = Scene(); scene && scene->soundPlayer)
        scene->soundPlayer->PlaySound(bonusTableSample, false);
    else
        sounds->PlaySample(bonusTableSample);
}

void Clients_manager::ReleaseBonusTableSound() {
    SoundManager* sounds = ClientsSounds();
    // Checked first because the id may hold another sound by now, which must not be released from
    // here.
    if (sounds && HoldsBonusTableSound(sounds, bonusTableSample))
        sounds->ReleaseSample(bonusTableSample);
    bonusTableSample = -1;
}

// The level whose table rows are read. Survival counts its difficulty from 0, so difficulty 2
// reads level 3, and without a scene it reads level 1.
int Clients_manager::TableLevel() {
    const Levels_Manager* levels = Levels_Manager::Get();
    if (levels->IsSurvival()) {
        const TGame* scene = Scene();
        return (scene ? scene->survivalDifficulty : 0) + 1;
    }
    if (levels->IsRelax())
        return 1;
    return levels->GetLevel();
}

void Clients_manager::Init() {
    queueLength = 0;
    previewOn = seenHover = hoverOn = blinkOn = blinkPhase = false;
    blinkTicks = blinkPeriod = 30;
    blinkFlips = 0;
    blinkLimit = 4;
    faceAlpha = 255;
    // The tables are loaded, and the cycles and the id counter reset, before the tutorial branch
    // below, because that branch already spawns a customer.
    LoadLevelTables(TableLevel());
    schedule.index = 0;
    schedule.cycleStart = 0;
    schedule.holdLast = Levels_Manager::Get()->IsSurvival();
    orderIndex = typeIndex = 0;
    greeted = false;
    typeSequence.clear();
    for (int t = 0; t < kClientTypes; ++t)
        typeSequence.push_back(t);
    nextClientId = 0;
    tutorialSpawned = false;
    TGame* scene = Scene();
    if (scene && scene->IsTutorialActive() && scene->GetTutorialIndex() == 1) {
        SpawnClient();
        PlaceTutorialClient(scene->tutorialStep);
        scene->IncTutorialStep();
        scene->RebuildDrawList();
    }
    survivalClients = survivalSteps = 0;
}

// The first tutorial brings its second customer at step 11; the others
// bring one customer as they start.
void Clients_manager::SpawnTutorialClients() {
    // Update calls this only with a scene present and a tutorial active, so the scene is not
    // checked here.
    TGame* scene = Scene();
    const int tutorial = scene->GetTutorialIndex();
    if (tutorial == 1 && scene->tutorialStep == 11) {
        SpawnClient();
        PlaceTutorialClient(11);
        scene->IncTutorialStep();
        scene->RebuildDrawList();
    } else if ((tutorial == 2 || tutorial == 3 || tutorial == 5) && scene->tutorialStep == 0) {
        // The flag keeps a second customer from coming should this branch run again while the step
        // is still 0.
        if (!tutorialSpawned) {
            tutorialSpawned = true;
            SpawnClient();
            PlaceTutorialClient(0);
            scene->RebuildDrawList();
        }
        // The step is read again so that it is not raised twice if the calls above have already
        // moved it.
        if (scene->tutorialStep == 0)
            scene->IncTutorialStep();
    }
}

// Works on the last customer in the list, so it belongs right after the SpawnClient call whose
// customer it places.
void Clients_manager::PlaceTutorialClient(int step) {
    TGame* scene = Scene();
    if (clients.empty() || !clients.back() || !scene)
        return;
    Client* newest = clients.back();
    const int tutorial = scene->GetTutorialIndex();
    if ((tutorial == 1 && step == 0) || tutorial == 2 || tutorial == 3 || tutorial == 5) {
        newest->EnterQueueForTutorial();
    } else if (tutorial == 1 && step == 2) {
        newest->waitingLevel = 0;
    } else if (tutorial == 1 && step == 11) {
        for (Client* client : clients)
            if (client)
                client->thinkTime = 0;
        newest->waitingLevel = 0;
    }
}

void Clients_manager::LoadLevelTables(int level) {
    const Levels_Manager* levels = Levels_Manager::Get();
    std::vector<std::string> times;
    if (levels->IsSurvival()) {
        // Survival goes on past the tables' last level with that level's rows.
        for (int l = level; l >= 1 && times.empty(); --l)
            ReadSpreadsheetLevel("data/properties/clients_survival.xml", l, times);
        // The orders search downwards on their own, so times and orders may come from different
        // levels: asked for level 12, the times may be found at 10 and the orders at 8.
        for (int l = level; l >= 1 && orderStrings.empty(); --l)
            ReadSpreadsheetLevel("data/properties/orders_survival.xml", l, orderStrings);
    } else if (levels->IsRelax()) {
        ReadSpreadsheetLevel("data/properties/clients_relax.xml", level, times);
        ReadSpreadsheetLevel("data/properties/orders_relax.xml", level, orderStrings);
    } else {
        ReadSpreadsheetLevel("data/properties/clients.xml", level, times);
        ReadStoryOrders("data/properties/orders.xml", level, orderStrings);
    }
    ReadSurvivalClients("data/properties/levels_survival.xml", survival);
    // The times are appended, so loading a second level into the same manager would put its times
    // after those already there.
    for (const std::string& time : times)
        schedule.times.push_back(TableNumber(time));
    if (schedule.times.empty())
        KMiscTools::log("Quill::Clients_manager: WARNING : level %d has no customer times; no customer comes", level);
    if (orderStrings.empty())
        KMiscTools::log("Quill::Clients_manager: WARNING : level %d has no order strings", level);
}

void Clients_manager::Update() {
    // Done first so that the greeting test below sees only the voices still playing.
    PruneClientVoices();
    TGame* scene = Scene();
    // Due moves the schedule on whether or not SpawnClient succeeds: an arrival that meets a busy
    // entrance is dropped, not put off.
    if (scene && !scene->IsTutorialActive() && schedule.Due(scene->levelTime))
        SpawnClient();
    else if (scene && scene->IsTutorialActive())
        SpawnTutorialClients();
    bool refreshing = false;
    for (size_t i = 0; i < clients.size();) {
        Client* client = clients[i];
        // Slots emptied by UpdateF are closed up here. The index stays put after an erase because
        // the next customer has moved into it.
        if (!client) {
            clients.erase(clients.begin() + static_cast<long>(i));
            continue;
        }
        ++i;
        // A gone customer gets no more ticks; it only waits for UpdateF to delete it.
        if (client->IsInState(Client::kGone))
            continue;
        client->Update();
        // The greeting waits until a customer stands at the order counter and no customer voice is
        // playing. The flag is set even without a talking system, so the test passes once per
        // Init.
        if (client->IsInState(Client::kAtOrder) && !greeted && clientVoices.empty()) {
            greeted = true;
            if (TavyTalkingSystem* talk = TInstances::Get()->talkingSystem)
                talk->SayGreetCustomers();
        }
        RefreshFace(*client, refreshing);
    }
    UpdateBlink();
}

// One change of the hover refreshes every living customer's face in the
// same tick; leaving the buttons ends the preview.
void Clients_manager::RefreshFace(Client& client, bool& refreshing) {
    // The first customer to meet a changed hover sets refreshing, which Update hands on to the
    // others in the same pass. They need it because seenHover already matches by then and
    // previewOn may be off.
    if (!previewOn && !refreshing)
        return;
    if (hoverOn != seenHover || refreshing) {
        seenHover = hoverOn;
        if (!hoverOn)
            previewOn = false;
        refreshing = true;
        client.faceMood = -1; // the next tick loads the face of its mood again
    }
}

void Clients_manager::UpdateBlink() {
    if (!blinkOn || previewOn)
        return;
    // With the period of 30 the phase changes every 50 ticks. As the counter starts at 30, the
    // first change comes after 20: on at 20, off at 70, on at 120, off at 170, on at 220, off at
    // 270. The fourth "on", at 320, reaches the limit of 4 and ends the blinking at once, so three
    // are seen. A preview stops the count until it ends.
    if (++blinkTicks < blinkPeriod * 5 / 3)
        return;
    blinkTicks = 0;
    blinkPhase = !blinkPhase;
    if (!blinkPhase)
        return;
    if (++blinkFlips >= blinkLimit) {
        blinkFlips = 0;
        blinkOn = blinkPhase = false;
    }
}

void Clients_manager::UpdateF(float frameTime) {
    // Taken by reference so that the null below is written into the list itself. The slot is not
    // erased here, as that would upset this loop.
    for (Client*& client : clients) {
        if (!client)
            continue;
        if (client->IsInState(Client::kGone)) {
            // The id has to be read before the delete, and the map entry must go too, or
            // GetClientById would return a dangling pointer.
            clientsById.erase(client->id);
            delete client;
            client = nullptr;
            if (TGame* scene = Scene())
                scene->RebuildDrawList();
            continue;
        }
        client->UpdateF(frameTime);
    }
}

void Clients_manager::CollectFigures(std::vector<Object*>& list) const {
    for (Client* client : clients)
        if (client && !client->IsInState(Client::kGone))
            list.push_back(client);
}

// The manager keeps ownership of the returned customer. The result is null, and no id is used up,
// when the entrance is busy.
Client* Clients_manager::SpawnClient() {
    TGame* scene = Scene();
    if (scene && scene->entranceBusy)
        return nullptr;
    auto* client = new Client();
    client->id = nextClientId++;
    // During Setup the customer has its id but is in neither the list nor the map yet, so counts
    // and lookups made meanwhile do not include it.
    client->Setup(this);
    clients.push_back(client);
    clientsById[client->id] = client;
    if (scene)
        scene->RebuildDrawList();
    return client;
}

// Null for an unknown id. A gone customer is still found until UpdateF has deleted it.
Client* Clients_manager::GetClientById(int id) const {
    const auto found = clientsById.find(id);
    return found == clientsById.end() ? nullptr : found->second;
}

// A type whose look in the current stage is "-" does not come in it: it
// has no pictures there, so it is never chosen (the street's passers in a
// customer's looks take their types from here too). When every type that
// comes is used three times or more, the first of them stands in for type 0.
int Clients_manager::ChooseClientType() {
    const int stage = Levels_Manager::Get()->GetStageOfLevel(-1);
    int counts[kClientTypes] = {};
    // Gone customers count until they are deleted. The range test keeps a type outside the table
    // from writing past the array.
    for (const Client* client : clients)
        if (client && client->type >= 0 && client->type < kClientTypes)
            ++counts[client->type];
    // The street shows the same people: passers in a customer's looks count.
    if (const TGame* scene = Scene(); scene && scene->passersReady && scene->passers)
        for (int t = 0; t < kClientTypes; ++t)
            counts[t] += scene->passers->CountClientLook(t);
    // Tries the unused types first, then those used once, then twice. If types 1 and 3 are the
    // only unused ones that come in this stage, the choice is between those two.
    for (int use = 0; use < 3; ++use) {
        std::vector<int> candidates;
        for (int t = 0; t < kClientTypes; ++t)
            if (counts[t] == use && !ComesNot(t, stage))
                candidates.push_back(t);
        if (!candidates.empty())
            return candidates[size_t(Rand(static_cast<int>(candidates.size())))];
    }
    for (int t = 0; t < kClientTypes; ++t)
        if (!ComesNot(t, stage))
            return t;
    return 0;
}

// Unlike ChooseClientType this ignores who is already there. Repeats in the level's list are kept,
// so a type listed twice is twice as likely.
int Clients_manager::PickLevelClientType() {
    const TGame* scene = Scene();
    const std::vector<int32_t> types = TypesComing(scene ? scene->GetLevelClientTypes() : std::vector<int32_t>{});
    if (types.empty())
        return ChooseClientType();
    return types[size_t(Rand(static_cast<int>(types.size())))];
}

std::string Clients_manager::TakeOrderString() {
    if (orderStrings.empty())
        return {};
    // Guards against an index left beyond the end of the list. In normal use the step below
    // already wraps: three strings are given out as 0, 1, 2, 0.
    if (orderIndex >= static_cast<int>(orderStrings.size()))
        orderIndex = 0;
    const std::string order = orderStrings[size_t(orderIndex)];
    if (++orderIndex >= static_cast<int>(orderStrings.size()))
        orderIndex = 0;
    return order;
}

std::vector<int32_t> Clients_manager::TypesComing(std::vector<int32_t> types) {
    const int stage = Levels_Manager::Get()->GetStageOfLevel(-1);
    types.erase(std::remove_if(types.begin(), types.end(), [stage](int32_t t) { return ComesNot(t, stage); }),
                types.end());
    return types;
}

// Only the first character decides. An empty look, as when the settings have no entry, counts as
// coming.
bool Clients_manager::ComesNot(int clientType, int stage) {
    const std::string look = StageLook(clientType, stage);
    return !look.empty() && look[0] == '-';
}

// Stages count from 1, so stage 1 reads entry 0. A missing setting or a type or stage out of range
// gives an empty string.
std::string Clients_manager::StageLook(int clientType, int stage) {
    const TXML_params* settings = TInstances::Get()->settings;
    if (!settings || clientType < 0 || clientType >= static_cast<int>(settings->mClientStageFolders.size()))
        return {};
    const std::vector<std::string>& stages = settings->mClientStageFolders[size_t(clientType)];
    if (stage < 1 || stage > static_cast<int>(stages.size()))
        return {};
    return stages[size_t(stage - 1)];
}

// Each call counts one customer, so call it once per customer. With a limit of 5, a delta of 2, a
// minimum of 6 and a type patience of 12, the first four get 12, the fifth to ninth 10, the tenth
// to fourteenth 8, and from the fifteenth on it stays at 6. The steps are shared by all types.
int Clients_manager::SurvivalPatience(int typePatience) {
    if (++survivalClients >= survival.clientIndexLimit) {
        survivalClients = 0;
        ++survivalSteps;
    }
    return std::max(typePatience - survivalSteps * survival.smileDeltaTime, survival.smileTimeMin);
}

// One voice at a time per free place: fewer lines playing than the limit,
// the heroine silent and one chance in two.
void Clients_manager::PlayClientVoice(int clientType, int kind) {
    const TXML_params* settings = TInstances::Get()->settings;
    const TavyTalkingSystem* talk = TInstances::Get()->talkingSystem;
    TGame* scene = Scene();
    if (!scene || !scene->soundPlayer || !settings)
        return;
    // A line refused here is dropped, not queued.
    if (static_cast<int>(clientVoices.size()) >= settings->mClientVoiceLimit || (talk && talk->IsSpeaking()) ||
        Rand(2) != 0)
        return;
    const int sample = scene->soundPlayer->LoadVoiceLine(0, clientType, kind);
    if (sample == -1)
        return;
    scene->soundPlayer->PlayVoice(sample, false);
    // Listed until PruneClientVoices finds it played out; meanwhile it counts towards the limit
    // and IsQuiet is false.
    clientVoices.push_back(sample);
}

// A voice line's sample is released by the sound manager once it has been
// played out; the list only forgets it here. Releasing it again would free
// whatever sample had been loaded under the same id since.
void Clients_manager::PruneClientVoices() {
    TGame* scene = Scene();
    if (!scene || !scene->soundPlayer)
        return;
    for (size_t i = 0; i < clientVoices.size();) {
        if (scene->soundPlayer->IsSoundPlaying(clientVoices[i])) {
            ++i;
            continue;
        }
        clientVoices.erase(clientVoices.begin() + static_cast<long>(i));
    }
}

// Only customers at the order counter with a waiting level above 0 count, and null means there is
// none. The comparison is strict, so in a tie the one earlier in the list wins: of levels 2, 5 and
// 5 it is the second customer.
Client* Clients_manager::FindLongestWaitingClient() const {
    Client* longest = nullptr;
    for (Client* client : clients)
        if (client && client->IsInState(Client::kAtOrder) && client->waitingLevel > 0 &&
            (!longest || client->waitingLevel > longest->waitingLevel))
            longest = client;
    return longest;
}

} // namespace Quill
