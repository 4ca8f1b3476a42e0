#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Quill {

// The heroine's voice lines. Each line has a fixed id; its file comes from
// the line list. She says one line at a time: a request while a line still
// sounds is dropped, but whether one sounds is learnt only in Update, so
// requests within one update all start. The task-complete lines avoid
// repeating the last one and rest for 1000 updates after being asked for.
// Main thread only.
class TavyTalkingSystem {
public:
    enum Line {
        TALK_TASKS_DEFAULT = 0,
        TALK_TASKS_ICE_CREAM,
        TALK_TASKS_DESSERT,
        TALK_TASKS_SODAS,
        TALK_TASKS_SPECIAL_FOOD,
        TALK_MEETING_WELCOME_1,
        TALK_MEETING_WELCOME_2,
        TALK_EQUIPMENT_1,
        TALK_EQUIPMENT_2,
        TALK_INTERIER_1,
        TALK_COMPLETE_TASK_1,
        TALK_COMPLETE_TASK_2,
        TALK_COMPLETE_TASK_3,
        TALK_SERVE_1,
        TALK_SERVE_2,
        TALK_SERVE_3,
        TALK_SERVE_4,
        TALK_SERVE_5,
        TALK_COMPLETE_LEVEL_GOLD,
        TALK_COMPLETE_LEVEL_SILVER,
        TALK_COMPLETE_LEVEL_NO_REWARD,
        TALK_DONATION_WIN,
        TALK_AWARD_KETCHUP,
        TALK_AWARD_CANDIES,
        TALK_AWARD_MICROWAVE,
        TALK_AWARD_COFFEE,
        TALK_AWARD_CLX4,
        TALK_AWARD_CLX5,
        TALK_AWARD_GRAMOPHONE,
        TALK_AWARD_TOPCHEF,
        TALK_AWARD_CLOWN,
        TALK_AWARD_SUPERBUTTON,
        TALK_AWARD_SUPERTABLE,
        TALK_AWARD_SUPERMENU,
        TALK_AWARD_STAFF1,
        TALK_AWARD_STAFF2,
        TALK_AWARD_RELAXMODE,
        TALK_AWARD_RELAXMODEAWARD,
        TALK_AWARD_SURVIVALMODE,
        TALK_AWARD_SURVIVALMODEAWARD,
        TALK_AWARD_EQUIPMENTBONUS,
        TALK_AWARD_EQUIPMENTTRADE,
        TALK_AWARD_RECHARGEBONUS,
        TALK_NEW_STAGE,
        TALK_GREET_CUSTOMERS_1,
        TALK_GREET_CUSTOMERS_2,
        TALK_GREET_CUSTOMERS_3,
        kLineCount
    };
    // Updates the task-complete lines rest after being asked for.
    static constexpr int kTaskLineRest = 1000;

    // Registers itself as the registry's talking system and reads the lines.
    TavyTalkingSystem();
    virtual ~TavyTalkingSystem();
    TavyTalkingSystem(const TavyTalkingSystem&) = delete;
    TavyTalkingSystem& operator=(const TavyTalkingSystem&) = delete;

    // Reads the line list afresh.
    void LoadLines();
    // Files the path under the line of that name; other names are ignored.
    void LineId(const std::wstring& name, const std::wstring& path);

    void Update();
    bool IsEnabled() const { return mEnabled; }
    bool IsSpeaking() const { return mSpeaking; }

    void Say(int line);
    void SayRandom(std::vector<int> lines);
    void SayRandomNotLast(std::vector<int> lines, int last);
    void SayTaskComplete();

    void SayTasksDefault() { Say(TALK_TASKS_DEFAULT); }
    void SayTasksIceCream() { Say(TALK_TASKS_ICE_CREAM); }
    void SayTasksDessert() { Say(TALK_TASKS_DESSERT); }
    void SayTasksSodas() { Say(TALK_TASKS_SODAS); }
    void SayTasksSpecialFood() { Say(TALK_TASKS_SPECIAL_FOOD); }
    void SayWelcome() { SayRandom({TALK_MEETING_WELCOME_1, TALK_MEETING_WELCOME_2}); }
    void SayEquipment() { SayRandom({TALK_EQUIPMENT_1, TALK_EQUIPMENT_2}); }
    void SayInterior() { Say(TALK_INTERIER_1); }
    void SayServe() { SayRandom({TALK_SERVE_1, TALK_SERVE_2, TALK_SERVE_3, TALK_SERVE_4, TALK_SERVE_5}); }
    void SayLevelGold() { Say(TALK_COMPLETE_LEVEL_GOLD); }
    void SayLevelSilver() { Say(TALK_COMPLETE_LEVEL_SILVER); }
    void SayLevelNoReward() { Say(TALK_COMPLETE_LEVEL_NO_REWARD); }
    void SayNewStage() { Say(TALK_NEW_STAGE); }
    void SayGreetCustomers() { SayRandom({TALK_GREET_CUSTOMERS_1, TALK_GREET_CUSTOMERS_2, TALK_GREET_CUSTOMERS_3}); }

    const std::map<int32_t, std::wstring>& GetLines() const { return mLines; }
    int GetCurrentSample() const { return mCurrentSample; }
    int GetLastTaskLineIndex() const { return mLastTaskLineIndex; }
    bool IsTaskLineReady() const { return mTaskLineReady; }
    float GetVoiceVolume() const { return mVoiceVolume; }

private:
    void Play(int line);

    bool mEnabled = true;
    bool mSpeaking = false;
    float mVoiceVolume = 0.0f;
    int32_t mRestCounter = 0;
    bool mTaskLineReady = true;
    int32_t mLastTaskLineIndex = -1;
    int32_t mCurrentSample = -1;
    std::map<int32_t, std::wstring> mLines;
};

} // namespace Quill
