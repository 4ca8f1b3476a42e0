#pragma once

#include "framework/widgets/Widget.h"

namespace Quill {

// The comics player: the story's cut-scenes between stages. While one
// exists it is registered in the instance registry, so that the game can
// pause its sound when the window loses the focus. It ends itself
// ("Comics", code 0, behind a fade). Until the scripts are played here it
// shows the chapter's number; a click or a key ends it.
class Comics : public Widget {
public:
    explicit Comics(int number);
    ~Comics() override;

    void AddedToManager(WidgetManager* manager) override;
    // Leaving the screen, it is deleted at the end of the pass.
    void RemovedFromManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void KeyDown(int keyCode) override;
    void MouseUp(int px, int py, int clickCount) override;

    void PauseSound();
    // Resumes the sound at the music volume, which may have changed meanwhile.
    void ResumeSound();

    int GetNumber() const { return mNumber; }
    // The sample last started by the script; -1 when none.
    int mCurrentSound = -1;

private:
    // Ends the comics once.
    void End();

    int mNumber;
    bool mEnded = false;
};

} // namespace Quill
