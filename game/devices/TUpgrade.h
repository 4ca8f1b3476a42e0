#pragma once

#include "game/floor/TDevice.h"

namespace Quill {

// The floor's upgrade mode: a device the scene keeps beside the board (far
// to the right of its settings place, never in the scene's lists, so never
// drawn or hit) only for its two calls: a press that lands on no upgrade
// button ends any preview and lets looping sounds play on; every pointer
// move clears the hover and preview flags before the hover is looked at
// again.
class TUpgrade : public TDevice {
public:
    ~TUpgrade() override;
    void Init();
    void OnMouseOver() override { highlighted = true; }
    void OpenUpgradeMode();
    void CloseUpgradeMode();

    bool opened = false;
};

} // namespace Quill
