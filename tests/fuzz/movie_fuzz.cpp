// links: engine
// A movie file from the data folder may be truncated or hostile: opening it,
// playing a few frames and closing it must never crash or hang.
#include "engine/video/KVideo.h"

#include <unistd.h>

#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/quill-movie-fuzz-" + std::to_string(getpid()) + ".ogv";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    KVideo video;
    if (video.openVideo(path.c_str(), true)) {
        for (int i = 0; i < 20 && !video.isEndReached(); ++i)
            video.readFrame();
        video.rewind();
        video.readFrame();
    }
    video.closeVideo();
    return 0;
}
