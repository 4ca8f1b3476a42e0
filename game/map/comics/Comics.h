#pragma once

#include "framework/widgets/Widget.h"

namespace Quill {

// The comics player: the story's cut-scenes between stages. While one
// exists it is registered in the instance registry, so that the game can
// pause its sound when the window loses the focus.
class Comics : public Widget {
public:
    explicit Comics(int number);
    ~Comics() override;

    void PauseSound();
    // Resumes the sound at the music volume, which may have changed meanwhile.
    void ResumeSound();

    int GetNumber() const { return mNumber; }
    // The sample last started by the script; -1 when none.
    int mCurrentSound = -1;

private:
    int mNumber;
};

} // namespace Quill
