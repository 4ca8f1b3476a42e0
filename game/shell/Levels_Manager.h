#pragma once

namespace Quill {

// Progress through the campaign: which level is played and which stage it
// belongs to. For now only the stage of the level being loaded is asked for,
// and the campaign starts in stage 1.
class Levels_Manager {
public:
    static Levels_Manager* Get();
    virtual ~Levels_Manager() = default;

    // The stage (1 to 8) of a level; -1 asks for the current level's.
    int GetStageOfLevel(int level);

private:
    Levels_Manager() = default;
};

} // namespace Quill
