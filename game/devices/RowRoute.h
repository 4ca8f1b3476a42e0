#pragma once

#include <cstdint>
#include <vector>

namespace Quill {

class Staff;
class TDevice;
struct sPoint;

// How a worker leaves and rejoins a side row of devices: one step below
// the row each way, one step above it each way, or a step out towards the
// target and back in against it.
enum class RowSteps { Below, Above, TowardTarget };

// Sends `member` to `device`'s stand point for its person type by the
// kitchen's three legs: out of the row (`place` 0 left, 1 right, 2 bottom)
// by (dx, dy), along it, and back in. A worker already there keeps a
// one-point path, so its arrival is reported at once.
void RouteAlongRow(TDevice& device, Staff& member, int place, int dx, int dy, RowSteps steps);

// The step offsets (dx, dy) of the row at kitchen position `place`, from a
// settings list ordered left, bottom, right; left as they are when there is
// no list or it has no entry for the position.
void TakeRowStep(int place, const std::vector<sPoint>* steps, int32_t& dx, int32_t& dy);

} // namespace Quill
