#pragma once

#include "game/floor/UI_button.h"
#include "game/shell/Stage.h"

namespace Quill {

// The bar's help button: free and always available, it stops the level
// and opens the help pages; when they close the level plays on. Sounds are
// not paused for the help.
class Help_UI_button : public UI_button, public GameTheater::StageListener {
public:
    int GetPrice() override { return 0; }
    void Init(int index) override;
    void OnPressed() override;
    void StageFinished(std::wstring name, int code) override;

    int32_t argument = 0;
};

} // namespace Quill
