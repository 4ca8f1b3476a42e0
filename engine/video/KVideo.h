#pragma once

#include "engine/system/KObjectBase.h"
#include "engine/system/KResource.h"

#include <theora/theoradec.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class KGraphic;
class KSound;
class KSysLock;
class KSysThread;

// Plays an Ogg Theora movie as a sequence of pictures in one texture graphic.
// A decode thread converts frames up to eight ahead; the main thread shows
// the frame that is due at the movie's clock on each readFrame. Movies play
// without sound: the Vorbis stream of a file is ignored.
class KVideo : public KObjectBase, public KObjectListable<KVideo> {
public:
    KVideo();
    ~KVideo() override;
    KVideo(const KVideo&) = delete;
    KVideo& operator=(const KVideo&) = delete;

    // The companion movie, sound, loop and indexing arguments are accepted
    // and not used: no caller passes them.
    bool openVideo(const char* path, bool preload, KVideo* companion = nullptr, KSound* sound = nullptr,
                   bool loop = false, bool indexing = false);
    void readFrame();
    bool isEndReached() const { return m_endReached.load(); }
    bool isFrameAvailable() const { return m_frameAvailable; }
    void rewind();
    void closeVideo();

    KGraphic* getKGraphic() const { return m_graphic; }
    int getFrameWidth() const { return m_open ? int(m_info.pic_width) : 0; }
    int getFrameHeight() const { return m_open ? int(m_info.pic_height) : 0; }
    long getFrameNumber() const { return m_currentFrame; }
    double getTime() const { return m_currentTime; }

    static KList<KVideo> s_list;

protected:
    // Makes the picture the frames go to: a graphic of the renderer in use.
    virtual KGraphic* makeFrameGraphic();
    // Hands a converted frame to the picture; the movie image draws it.
    virtual void uploadFrame(const uint32_t* pixels, int width, int height);

private:
    struct FrameBuffer {
        std::vector<uint32_t> pixels;
        uint32_t dueMilliseconds = 0; // movie time at which it is shown
        long frameNumber = 0;
    };

    bool readHeaders();
    bool startDecoder();
    void resetStreams();
    int readChunk();
    bool feedPages();
    uint32_t readClock();
    uint32_t frameDueMilliseconds(int64_t frame) const;
    static void decodeThread(void* self, int32_t);
    void decodeLoop();
    bool decodeFrame(int index);
    void convertFrame(th_ycbcr_buffer ycbcr, FrameBuffer& out) const;
    void releaseDecoder();

    std::unique_ptr<KSysThread> m_thread;
    std::unique_ptr<KSysLock> m_lock;
    // Held by the decode thread while it decodes one frame, so that a
    // rewind can reset the decoder between frames.
    std::unique_ptr<KSysLock> m_decoderLock;
    std::atomic<bool> m_stop{false};
    double m_currentTime = 0;
    long m_currentFrame = 0;

    KResource m_source;
    std::vector<unsigned char> m_memory;
    size_t m_memoryPos = 0;
    bool m_preloaded = false;
    char m_path[260] = {};

    bool m_open = false;
    bool m_hasVideo = false;
    bool m_streamsNeedData = true;
    bool m_endOfFile = false;
    std::atomic<bool> m_endReached{false};
    bool m_frameAvailable = false;

    KGraphic* m_graphic = nullptr;
    int64_t m_clockStart = -1;
    int64_t m_clockLast = -1;
    double m_decodedSpan = 0;

    ogg_sync_state m_sync{};
    ogg_stream_state m_stream{};
    bool m_streamInit = false;
    bool m_syncInit = false;
    th_info m_info{};
    th_comment m_comment{};
    th_setup_info* m_setup = nullptr;
    th_dec_ctx* m_decoder = nullptr;
    int m_ppLevel = 0;
    int m_ppLevelMax = 0;
    bool m_lowerLevel = false;

    FrameBuffer m_frames[8];
    std::deque<int> m_ready;
    std::deque<int> m_free;
};
