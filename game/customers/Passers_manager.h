#pragma once

#include "framework/graphics/ImageManager.h"

#include <cstdint>
#include <vector>

namespace Quill {

class Object;
class Passer;

// The passers-by of a level: a few already on their way when the level
// opens, then one of each type every so often, drawn from the type's spawn
// range. Half the time a type not seen in the stage sends someone in a
// customer's looks instead. The clown promotion adds and removes its clown
// here. Passers that have left the street are deleted at the next frame.
class Passers_manager {
public:
    Passers_manager() = default;
    ~Passers_manager();
    Passers_manager(const Passers_manager&) = delete;
    Passers_manager& operator=(const Passers_manager&) = delete;

    void Init();
    void Update();
    void UpdateF(float frameTime);
    // Appends every walking passer and returns how many.
    int CollectPassers(std::vector<Object*>& list) const;

    // A passer of that type (Passer::kClientLook for customer looks); the
    // clown flag makes it the promotion's clown.
    void AddPasser(int type, bool clown);
    void RemoveClown();
    void SetClownWalking(bool on);
    Passer* FindClown() const;
    // Client-look passers on the street wearing that customer type.
    int CountClientLook(int clientType) const;

    // The stage's number written in decimal occurs in the type's stages.
    static bool SeenInStage(int type, int stage);

    std::vector<int32_t> intervals;
    std::vector<Passer*> walking;
    std::vector<int32_t> timers;
    std::vector<int32_t> minIntervals, maxIntervals;
    std::vector<ImageRef> keptPictures;

private:
    void DeleteLater(Passer* passer);
};

} // namespace Quill
