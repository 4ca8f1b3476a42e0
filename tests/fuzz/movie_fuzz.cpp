// links: engine
// A movie file from the data folder may be truncated or hostile: opening it,
// playing a few frames and closing it must never crash or hang.
#include "FuzzFile.h"

#include "engine/video/KVideo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzFile file("movie", ".ogv", data, size);
    if (!file.written())
        return 0;
    KVideo video;
    if (video.openVideo(file.path().c_str(), true)) {
        for (int i = 0; i < 20 && !video.isEndReached(); ++i)
            video.readFrame();
        video.rewind();
        video.readFrame();
    }
    video.closeVideo();
    return 0;
}
