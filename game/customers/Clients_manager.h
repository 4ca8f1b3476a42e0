#pragma once

#include "framework/graphics/ImageManager.h"
#include "game/customers/LevelTables.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Quill {

class Client;
class Object;

// When the level's customers come: spawn times in seconds from the start of
// a cycle. At the end of the list a new cycle begins at once; in survival
// the schedule then stays on its last entry, so one customer comes every
// last-entry seconds for the rest of the level.
struct SpawnSchedule {
    std::vector<int32_t> times;
    int index = 0;
    int32_t cycleStart = 0;
    bool holdLast = false;

    // True when a customer is due at level time t (ticks of 10 ms); the
    // schedule has then moved on. One customer at most per call.
    bool Due(int32_t t);
};

// Owns the customers of a running level: spawns them on the level's
// schedule, ticks them, deletes those gone, and keeps what they share (the
// type and order cycles, the survival patience steps, the voices playing,
// the queue count and the heroine's one greeting).
class Clients_manager {
public:
    static constexpr int kClientTypes = 10;

    Clients_manager() = default;
    ~Clients_manager();
    Clients_manager(const Clients_manager&) = delete;
    Clients_manager& operator=(const Clients_manager&) = delete;

    void Init();
    void Update();
    void UpdateF(float frameTime);
    // The living customers, for drawing and hit tests.
    void CollectFigures(std::vector<Object*>& list) const;
    int GetQueueLength() const { return queueLength; }

    // Reads the customer, order and survival tables of a level for the
    // current game mode.
    void LoadLevelTables(int level);

    Client* GetClientById(int id) const;
    // The least used type of those that come in the current stage
    // (counting customers and passers-by in looks), random among ties; the
    // first of them when every one is used three times or more.
    int ChooseClientType();
    // A random type of the level's list that comes in the current stage;
    // the manager's own choice when there is none.
    int PickLevelClientType();
    // The next order string, in a cycle; empty when the level has none.
    std::string TakeOrderString();
    void PlayClientVoice(int clientType, int kind);
    bool IsQuiet() const { return clientVoices.empty(); }
    Client* FindLongestWaitingClient() const;
    int GetPatienceBarLength() const { return 26; }
    // The look character of a type in a stage ("" when the settings give none).
    static std::string StageLook(int clientType, int stage);
    // Whether the type's look in the stage is "-": it does not come there.
    static bool ComesNot(int clientType, int stage);
    // The types of the list that come in the current stage, in list order.
    static std::vector<int32_t> TypesComing(std::vector<int32_t> types);
    // Survival: the patience of a new customer after the steps so far.
    int SurvivalPatience(int typePatience);
    // Creates a customer now unless the door is taken.
    Client* SpawnClient();
    // The music bonus starts (true) or ends (false) for every customer.
    void SetMusicPlaying(bool on);
    // The bonus order table's sound. The level keeps one sample id for it,
    // taken at the first play and released with the manager; with no free
    // id nothing is heard.
    void PlayBonusTableSound();
    int bonusTableSample = -1;

    std::vector<Client*> clients;
    std::map<int, Client*> clientsById;
    int typeIndex = 0;
    std::vector<int> typeSequence;
    int nextClientId = 0;
    int survivalClients = 0;
    int survivalSteps = 0;
    sSurvivalClients survival;
    SpawnSchedule schedule;
    std::vector<std::string> orderStrings;
    int orderIndex = 0;
    std::vector<int> clientVoices;
    int queueLength = 0;
    bool greeted = false;
    // The tutorials' own customers: they come when a step needs them
    // instead of by the level's schedule.
    void SpawnTutorialClients();
    void PlaceTutorialClient(int step);
    bool tutorialSpawned = false;

    // The preview of an interior upgrade: while an upgrade button is hovered
    // the comfort counts one level more and the faces show it; after a
    // purchase the comfort blinks one level less three times.
    void ShowMoodHighlight() { previewOn = hoverOn = true; }
    void HideMoodHighlight() { hoverOn = false; }
    bool previewOn = false, seenHover = false, hoverOn = false;
    bool blinkOn = false, blinkPhase = false;
    int blinkTicks = 30, blinkPeriod = 30, blinkFlips = 0, blinkLimit = 4;
    int faceAlpha = 255;

private:
    void ReleaseBonusTableSound();
    void PruneClientVoices();
    void UpdateBlink();
    void RefreshFace(Client& client, bool& refreshing);
    static int TableLevel();
};

} // namespace Quill
