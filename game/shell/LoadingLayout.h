#pragma once

namespace Quill {

class Graphics;
class QuillImage;

// Where the two loading screens put their progress bar, and the other
// values of their layout section in the screen layout settings file. A
// missing file or value gives 0: the bar is then drawn at (0, 0).
struct LoadingLayout {
    int bgsNum = 0; // backgrounds the level screen chooses from
    int scaleX = 0, scaleY = 0;
    // Read and kept; nothing is drawn at them.
    int textCX = 0, textY = 0, logoX = 0, logoY = 0;
    int manualLoadTime = 0; // frames at 60 per second
    int shadowDx = 0, shadowDy = 0;

    static LoadingLayout Read();

    // The left part of the bar picture that the preloader's progress fills,
    // at (scaleX, scaleY). Nothing without a picture.
    void DrawProgress(Graphics* g, QuillImage* bar) const;
};

} // namespace Quill
