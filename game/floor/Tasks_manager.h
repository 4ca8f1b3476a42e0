#pragma once

#include "framework/graphics/ImageManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Quill {

class Graphics;

// One goal as the scene hands it over: a watched value, how it is compared
// with its target, the kind letter ('m' money, 'c' customers served, 'p'
// staff, 'i' smiles, 'f' cook a dish, 's' sell a dish), a label and, for
// sell goals, the dish code. Both pointees belong to the scene.
struct TaskGoal {
    int32_t* current = nullptr;
    char comparison = '>';
    int32_t* target = nullptr;
    char kind = 'n';
    std::string text;
    std::string extra;
};

// The level's goals. Each goal is tested once per scene tick; the first
// time it holds it is marked done and greeted with a sound, a voice line
// and an effect on the button bar. A goal that already holds when it is
// added is satisfied but never shown nor announced ("met at add"); the
// lists the player sees skip it.
class Tasks_manager {
public:
    Tasks_manager() = default;
    ~Tasks_manager() = default;
    Tasks_manager(const Tasks_manager&) = delete;
    Tasks_manager& operator=(const Tasks_manager&) = delete;

    // Empties the list and loads the board's small check picture.
    void Reset();
    void AddTask(const TaskGoal& goal);
    // '>' current >= target, '=' equal, '<' current <= target; any other
    // letter is never reached.
    bool IsTaskReached(size_t index) const;
    // One scene tick: completions and the celebration that follows them.
    void Update();
    // The particle greeting of a completion at the board row (the last goal
    // gets the three closing effects instead).
    void PlayCompletionEffect(int listedRow);
    bool AreAllTasksDone() const;
    bool IsKindDone(char kind) const;
    int CountListedTasks() const;
    // The index of the n-th listed goal (from 1), done or not; -1 when
    // fewer are listed.
    int GetListedTask(int n) const;
    // The food a new customer should order for an open sell goal of the
    // family (0 layered dish, 1 single food), or -1 for a free choice.
    int ChooseOrderFromTask(int family) const;
    // The scene runs again when the task dialog goes, unless another
    // screen over the level still holds it.
    void OnTaskDialogClosed();
    // The board's short list of the listed goals.
    void Draw(Graphics* g);
    // The icon picture of a kind letter; letters without an icon keep the
    // one fetched last.
    QuillImage* GetKindIcon(char kind);

    size_t Count() const { return currents.size(); }
    bool IsDone(size_t i) const { return done[i]; }
    bool IsMetAtAdd(size_t i) const { return metAtAdd[i]; }
    char Kind(size_t i) const { return kinds[i]; }
    int32_t Current(size_t i) const { return *currents[i]; }
    int32_t Target(size_t i) const { return *targets[i]; }
    const std::string& Extra(size_t i) const { return extras[i]; }
    const std::string& Text(size_t i) const { return texts[i]; }

    std::vector<int32_t*> targets;
    std::vector<char> kinds;
    std::vector<std::string> texts;
    std::vector<std::string> extras;
    std::vector<bool> done;
    std::vector<bool> metAtAdd;
    std::vector<int32_t*> currents;
    bool celebrating = false;
    int celebrationTicks = 0;
    int celebrationLength = 250;
    std::vector<char> comparisons;
    ImageRef smallCheckImage;
    ImageRef kindIcon;
};

} // namespace Quill
