/*
 * Plays Ogg Theora movies by decoding ahead on a thread and uploading each frame when its time
 * comes. Buffer numbers circulate: decodeFrame takes one from m_free, fills it and queues it in
 * m_ready, and readFrame uploads it and gives it back. m_lock guards the two queues, the movie
 * time and the end-of-file flag, while m_decoderLock is held for a whole decoding step so that
 * rewind can replace the decoder between steps. Code that needs both takes m_decoderLock first,
 * since the opposite order could deadlock.
 */
#include "engine/video/KVideo.h"

#include "engine/graphics/KGraphic.h"
#include "engine/system/KMiscTools.h"
#include "engine/system/KSysLock.h"
#include "engine/system/KSysThread.h"
#include "platform/system/Clock.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

KList<KVideo> KVideo::s_list;

namespace {

constexpr int kChunkSize = 4096;
constexpr int kFrameCount = 8;

// Holds a lock for a scope.
class Hold {
public:
    explicit Hold(KSysLock& lock) : m_lock(lock) { m_lock.acquire(); }
    ~Hold() { m_lock.release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

private:
    KSysLock& m_lock;
};

// Looks at the last dot only and ignores case, so intro.OGV passes and intro.ogv.bak does not.
bool hasMovieExtension(const char* path) {
    const char* dot = std::strrchr(path, '.');
    return dot && (strcasecmp(dot, ".ogv") == 0 || strcasecmp(dot, ".ogg") == 0);
}

uint8_t clampChannel(float v) {
    const int i = static_cast<int>(v); // toward zero
    return uint8_t(i < 0 ? 0 : i > 255 ? 255 : i);
}

} // namespace

KVideo::KVideo() {
    s_list.append(this);
}

KVideo::~KVideo() {
    closeVideo();
    s_list.unlink(this);
}

bool KVideo::openVideo(const char* path, bool preload, KVideo*, KSound*, bool, bool) {
    // Comes before the path is checked, so a refused path also ends the movie that was playing.
    closeVideo();
    if (!path || !hasMovieExtension(path))
        return false;
    std::snprintf(m_path, sizeof(m_path), "%s", path);
    if (m_source.open(path) != K_RES_OK)
        return false;
    m_preloaded = preload;
    if (preload) {
        long size = 0;
        if (m_source.m_file->seek(2, 0) != K_RES_OK || m_source.m_file->tell(size) != K_RES_OK ||
            m_source.m_file->seek(0, 0) != K_RES_OK)
            return false;
        m_memory.resize(static_cast<size_t>(size));
        if (size > 0 && m_source.read(m_memory.data(), size) != K_RES_OK)
            return false;
        m_memoryPos = 0;
        // The whole file is in m_memory now, and readChunk and rewind work on m_memoryPos instead
        // of the source.
        m_source.close();
    }

    ogg_sync_init(&m_sync);
    m_syncInit = true;
    th_info_init(&m_info);
    th_comment_init(&m_comment);
    m_open = true; // from here closeVideo releases the decoder state
    m_streamsNeedData = true;
    m_endOfFile = false;
    m_endReached = false;
    // A negative value means that no clock reading was taken yet; the next readClock then makes
    // its moment time 0.
    m_clockStart = m_clockLast = -1;
    m_decodedSpan = 0;
    m_currentTime = 0;
    m_currentFrame = 0;

    if (!readHeaders() || !startDecoder()) {
        closeVideo();
        return false;
    }
    return true;
}

// Moves up to 4096 bytes into the Ogg buffer and answers how many. 0 means the end of the data or
// a failed read, and callers treat both as the end.
int KVideo::readChunk() {
    char* buffer = ogg_sync_buffer(&m_sync, kChunkSize);
    long got = 0;
    if (m_preloaded) {
        // A preloaded file of 10000 bytes arrives as 4096, 4096 and 1808 bytes, then 0.
        got = long(std::min<size_t>(kChunkSize, m_memory.size() - m_memoryPos));
        if (got > 0)
            std::memcpy(buffer, m_memory.data() + m_memoryPos, size_t(got));
        m_memoryPos += size_t(got);
    } else if (m_source.m_file) {
        long pos = 0, end = 0;
        // Read what remains when less than a whole chunk is left.
        if (m_source.m_file->tell(pos) == K_RES_OK && m_source.m_file->seek(2, 0) == K_RES_OK &&
            m_source.m_file->tell(end) == K_RES_OK && m_source.m_file->seek(0, pos) == K_RES_OK) {
            got = std::min<long>(kChunkSize, end - pos);
            if (got > 0 && m_source.read(buffer, got) != K_RES_OK)
                got = 0;
        }
    }
    ogg_sync_wrote(&m_sync, got);
    return int(got);
}

// Passes the complete pages already buffered to the video stream and tells whether it took one.
// The call stands left of the "|| fed" so that a page is still handed over after an earlier one
// succeeded.
bool KVideo::feedPages() {
    ogg_page page;
    bool fed = false;
    while (ogg_sync_pageout(&m_sync, &page) > 0)
        fed = ogg_stream_pagein(&m_stream, &page) == 0 || fed; // pages of other streams are refused
    return fed;
}

// Works in two stages: it finds the Theora stream among the first pages, then collects its three
// header packets. Bytes and pages read beyond the headers stay buffered, and decodeFrame uses them
// before it reads more.
bool KVideo::readHeaders() {
    ogg_page page;
    ogg_packet packet;
    int headers = 0;
    bool pastFirstPages = false;
    while (!pastFirstPages) {
        while (ogg_sync_pageout(&m_sync, &page) > 0) {
            // An Ogg file puts the opening pages of its streams before any other page, so the
            // first page without that mark ends the search. It has already left the sync buffer
            // and would be lost if it were not handed to the stream here.
            if (!ogg_page_bos(&page)) {
                if (m_hasVideo)
                    ogg_stream_pagein(&m_stream, &page);
                pastFirstPages = true;
                break;
            }
            // Each stream is tried in a state of its own, made with its serial number.
            ogg_stream_state test;
            ogg_stream_init(&test, ogg_page_serialno(&page));
            ogg_stream_pagein(&test, &page);
            if (!m_hasVideo && ogg_stream_packetout(&test, &packet) > 0 &&
                th_decode_headerin(&m_info, &m_comment, &m_setup, &packet) > 0) {
                // The copy takes over the buffers inside test, so test must not be cleared on this
                // path; releaseDecoder clears m_stream later.
                m_stream = test;
                m_streamInit = true;
                m_hasVideo = true;
                headers = 1;
            } else {
                ogg_stream_clear(&test);
            }
        }
        if (!pastFirstPages && readChunk() == 0)
            break;
    }
    if (!m_hasVideo) {
        // Nothing to show: a movie without pictures would never end.
        KMiscTools::log("KVideo: %s: no video stream found, WARNING", m_path);
        return false;
    }
    while (headers < 3) {
        // Peeking leaves the packet in the stream until the decoder has accepted it as a header.
        const int peeked = ogg_stream_packetpeek(&m_stream, &packet);
        if (peeked < 0) {
            ogg_stream_packetout(&m_stream, &packet); // skip the hole
            continue;
        }
        if (peeked > 0) {
            // The result is 0 for a video packet, so a stream whose picture data begins before the
            // third header is refused as well.
            if (th_decode_headerin(&m_info, &m_comment, &m_setup, &packet) <= 0) {
                KMiscTools::log("KVideo: %s: error parsing Theora stream headers; corrupt stream?", m_path);
                return false;
            }
            ogg_stream_packetout(&m_stream, &packet);
            ++headers;
            continue;
        }
        // Pages already buffered are used up before more of the file is read.
        if (ogg_sync_pageout(&m_sync, &page) > 0) {
            ogg_stream_pagein(&m_stream, &page);
        } else if (readChunk() == 0) {
            KMiscTools::log("KVideo: %s: end of file while searching for codec headers, ERROR", m_path);
            return false;
        }
    }
    return true;
}

// Prepares all that the decode thread touches and starts the thread last. The setup data is kept
// after the decoder is made, because rewind builds another decoder from it.
bool KVideo::startDecoder() {
    m_decoder = th_decode_alloc(&m_info, m_setup);
    if (!m_decoder) {
        KMiscTools::log("KVideo: %s: error parsing Theora stream headers; corrupt stream?", m_path);
        return false;
    }
    if (m_info.pixel_fmt != TH_PF_420 && m_info.pixel_fmt != TH_PF_422 && m_info.pixel_fmt != TH_PF_444)
        KMiscTools::log("KVideo: %s: chroma sampling unknown, WARNING", m_path);
    if (m_info.pic_width != m_info.frame_width || m_info.pic_height != m_info.frame_height)
        KMiscTools::log("KVideo: %s: frame content is %dx%d with offset (%d,%d).", m_path, int(m_info.pic_width),
                        int(m_info.pic_height), int(m_info.pic_x), int(m_info.pic_y));
    if (m_info.colorspace != TH_CS_UNSPECIFIED && m_info.colorspace != TH_CS_ITU_REC_470M &&
        m_info.colorspace != TH_CS_ITU_REC_470BG)
        KMiscTools::log("KVideo: %s: encoder specified unknown colorspace (%d), WARNING", m_path,
                        int(m_info.colorspace));
    th_decode_ctl(m_decoder, TH_DECCTL_GET_PPLEVEL_MAX, &m_ppLevelMax, sizeof(m_ppLevelMax));
    // Post-processing starts at the highest level, and decodeFrame lowers it step by step when
    // frames come late.
    m_ppLevel = m_ppLevelMax;
    th_decode_ctl(m_decoder, TH_DECCTL_SET_PPLEVEL, &m_ppLevel, sizeof(m_ppLevel));

    // Sized for the visible picture rather than the coded frame, which may be larger. convertFrame
    // writes exactly this many pixels and never resizes.
    for (FrameBuffer& f : m_frames)
        f.pixels.assign(size_t(m_info.pic_width) * m_info.pic_height, 0);
    m_ready.clear();
    m_free.clear();
    for (int i = 0; i < kFrameCount; ++i)
        m_free.push_back(i);
    m_graphic = makeFrameGraphic();
    if (m_graphic)
        m_graphic->setTextureQuality(true);

    m_clockStart = m_clockLast = -1;
    readClock(); // the movie's time 0 is now

    // Both locks must exist before the thread, whose first pass already takes them.
    m_lock = std::make_unique<KSysLock>();
    m_decoderLock = std::make_unique<KSysLock>();
    m_thread = std::make_unique<KSysThread>(&KVideo::decodeThread, this, 0);
    m_thread->setThreadPriority(1);
    return true;
}

// Milliseconds of movie time.
uint32_t KVideo::readClock() {
    // Once the decode thread runs, the caller must hold m_lock, because decodeFrame changes
    // m_decodedSpan.
    const uint32_t now = KMiscTools::getMilliseconds();
    if (m_clockStart < 0)
        m_clockStart = now;
    uint32_t start = uint32_t(m_clockStart);
    const uint32_t a = now;
    if (m_clockLast >= 0 && m_decodedSpan > 0) {
        const uint32_t last = uint32_t(m_clockLast);
        const uint32_t gap = a - last;
        const uint32_t span = static_cast<uint32_t>(m_decodedSpan * 1000.0);
        // After a pause longer than all that was decoded, the movie moves on
        // only by what is left of the pause after whole spans.
        if (span > 0 && gap > span) {
            start = a + start - last - gap % span;
            if (a < start)
                start = a;
        }
    }
    m_clockStart = start;
    m_clockLast = a;
    return a - start;
}

// A frame is due n frame durations after time 0, in whole milliseconds
// rounded up, so the first clock reading at or after that moment shows it.
// Worked out from the frame number in integers: the start of a frame taken
// as its end time minus one duration in floating point lands a hair after
// the boundary and shows the frame a millisecond late.
uint32_t KVideo::frameDueMilliseconds(int64_t frame) const {
    if (frame <= 0 || m_info.fps_numerator == 0)
        return 0;
    // The product can need more than 64 bits, as a 64-bit frame number is multiplied by a 32-bit
    // denominator and by 1000.
    const unsigned __int128 scaled = static_cast<unsigned __int128>(frame) * m_info.fps_denominator * 1000u;
    // Adding the numerator less one rounds up: at 30 frames a second frame 1 is due at 1029 / 30 =
    // 34 and frame 3 at 3029 / 30 = 100.
    const unsigned __int128 due = (scaled + m_info.fps_numerator - 1) / m_info.fps_numerator;
    return due > UINT32_MAX ? UINT32_MAX : uint32_t(due);
}

void KVideo::decodeThread(void* self, int32_t) {
    static_cast<KVideo*>(self)->decodeLoop();
}

void KVideo::decodeLoop() {
    while (!m_stop.load()) {
        {
            // Held for one frame at most and released before the pause below, which is when rewind
            // can get in.
            Hold decoding(*m_decoderLock);
            int index = -1;
            {
                Hold hold(*m_lock);
                // With no free buffer the index stays -1 and the thread just waits, so it never
                // runs more than eight frames ahead.
                if (!m_free.empty()) {
                    index = m_free.front();
                    m_free.pop_front();
                }
            }
            // At the end of the file the buffer goes back unused. The thread keeps polling, so
            // decoding resumes after rewind clears m_endOfFile.
            if (index >= 0 && !decodeFrame(index)) {
                Hold hold(*m_lock);
                m_free.push_back(index);
            }
        }
        plat::yieldMilliseconds(1);
    }
}

// Fills one buffer with the next frame that is not yet over and queues it, or answers false at the
// end of the file. The caller holds m_decoderLock but not m_lock, which is taken here only for
// short moments so that readFrame need not wait for decoding.
bool KVideo::decodeFrame(int index) {
    for (;;) {
        {
            Hold hold(*m_lock);
            if (m_endOfFile)
                return false;
        }
        ogg_packet packet;
        if (ogg_stream_packetout(&m_stream, &packet) > 0) {
            m_streamsNeedData = false;
            // After a rewind the header packets come round again.
            if (packet.bytes > 0 && (packet.packet[0] & 0x80))
                continue;
            // Applied between packets, one step for each late frame, and never below 0.
            if (m_lowerLevel) {
                m_ppLevel = std::max(0, m_ppLevel - 1);
                th_decode_ctl(m_decoder, TH_DECCTL_SET_PPLEVEL, &m_ppLevel, sizeof(m_ppLevel));
                m_lowerLevel = false;
            }
            // libogg gives a position only to the last packet completed on a page and -1 to the
            // others, so the decoder counts on by itself in between.
            if (packet.granulepos >= 0)
                th_decode_ctl(m_decoder, TH_DECCTL_SET_GRANPOS, &packet.granulepos, sizeof(packet.granulepos));
            ogg_int64_t granule = 0;
            if (th_decode_packetin(m_decoder, &packet, &granule) < 0)
                continue; // a packet the decoder rejects is skipped
            // This is the time at which the frame ends. At 25 frames a second frame 10 ends at
            // 0.44, so it is still converted at 0.43 and dropped at 0.45.
            const double end = th_granule_time(m_decoder, granule);
            double now;
            {
                Hold hold(*m_lock);
                // Keeps the furthest point reached, also across a rewind; readClock uses it to
                // judge long pauses.
                m_decodedSpan = std::max(m_decodedSpan, end);
                now = m_currentTime;
            }
            if (end >= now) {
                th_ycbcr_buffer ycbcr;
                th_decode_ycbcr_out(m_decoder, ycbcr);
                // Written without m_lock, which works because a buffer taken from m_free is in
                // neither queue until it is pushed to m_ready.
                FrameBuffer& frame = m_frames[index];
                convertFrame(ycbcr, frame);
                frame.frameNumber = long(th_granule_frame(m_decoder, granule));
                frame.dueMilliseconds = frameDueMilliseconds(frame.frameNumber);
                Hold hold(*m_lock);
                m_ready.push_back(index);
                return true;
            }
            if (m_ppLevel > 0)
                m_lowerLevel = true; // late: make decoding cheaper
            continue;
        }
        m_streamsNeedData = true;
        // Pages already read with the headers come first: a short file
        // may have been read whole by then.
        if (feedPages())
            continue;
        if (readChunk() == 0) {
            // readFrame reads this flag under the same lock to decide whether the movie is over.
            Hold hold(*m_lock);
            m_endOfFile = true;
            return false;
        }
    }
}

void KVideo::convertFrame(th_ycbcr_buffer ycbcr, FrameBuffer& out) const {
    const int width = int(m_info.pic_width), height = int(m_info.pic_height);
    const int ox = int(m_info.pic_x), oy = int(m_info.pic_y);
    // Chroma planes are halved across for 4:2:0 and 4:2:2, down only for 4:2:0.
    const int sx = m_info.pixel_fmt == TH_PF_444 ? 0 : 1;
    const int sy = m_info.pixel_fmt == TH_PF_420 ? 1 : 0;
    for (int y = 0; y < height; ++y) {
        const unsigned char* lumaRow = ycbcr[0].data + ptrdiff_t(oy + y) * ycbcr[0].stride;
        // In 4:2:0 one chroma row serves two picture rows: with no offset, rows 4 and 5 both use
        // chroma row 2.
        const ptrdiff_t chromaRow = ptrdiff_t((oy >> sy) + (y >> sy));
        const unsigned char* cbRow = ycbcr[1].data + chromaRow * ycbcr[1].stride;
        const unsigned char* crRow = ycbcr[2].data + chromaRow * ycbcr[2].stride;
        uint32_t* dst = out.pixels.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const int cx = (ox >> sx) + (x >> sx);
            // Luma 16 to 235 becomes 0 to 1, and chroma 16 to 240 becomes -0.5 to 0.5 around 128.
            // With neutral chroma, luma 16 gives black, 126 gives 128 and 235 gives 255; values
            // outside the range are clamped after the conversion.
            const float yv = (float(lumaRow[ox + x]) - 16.0f) / 219.0f;
            const float cb = (float(cbRow[cx]) - 128.0f) / 224.0f;
            const float cr = (float(crRow[cx]) - 128.0f) / 224.0f;
            const uint8_t r = clampChannel(255.0f * (yv + 1.402f * cr));
            const uint8_t g = clampChannel(255.0f * (yv - 0.344136f * cb - 0.714136f * cr));
            const uint8_t b = clampChannel(255.0f * (yv + 1.772f * cb));
            // Red sits in the lowest byte and alpha, always opaque, in the highest, so pure red is
            // 0xFF0000FF.
            dst[x] = 0xFF000000u | uint32_t(b) << 16 | uint32_t(g) << 8 | r;
        }
    }
}

// Advances the movie clock and shows at most one frame a call, the oldest one waiting, if it is
// due.
void KVideo::readFrame() {
    if (!m_open)
        return;
    m_lock->acquire();
    const uint32_t now = readClock();
    m_currentTime = now / 1000.0;
    if (!m_ready.empty() && now >= m_frames[m_ready.front()].dueMilliseconds) {
        const int index = m_ready.front();
        m_ready.pop_front();
        m_currentFrame = m_frames[index].frameNumber;
        // The upload runs without the lock so that the decode thread can go on. The buffer is in
        // neither queue meanwhile, so the thread cannot overwrite it.
        m_lock->release();
        uploadFrame(m_frames[index].pixels.data(), int(m_info.pic_width), int(m_info.pic_height));
        m_frameAvailable = true;
        m_lock->acquire();
        // Returned only after the upload, when its pixels are no longer needed.
        m_free.push_back(index);
    }
    // The end of the file alone is not the end of the movie, as decoded frames may still wait in
    // m_ready.
    if (m_ready.empty() && m_endOfFile)
        m_endReached = true;
    m_lock->release();
    if (!m_endReached)
        plat::yieldMilliseconds(1);
}

KGraphic* KVideo::makeFrameGraphic() {
    return KMiscTools::createKGraphic();
}

void KVideo::uploadFrame(const uint32_t* pixels, int width, int height) {
    if (m_graphic)
        m_graphic->makePictureFromArray(pixels, width, height, true, false, false, nullptr);
}

void KVideo::rewind() {
    if (!m_open)
        return;
    // Waits for a decoding step in progress. After that the thread holds no buffer number, which
    // lets the queues be rebuilt below.
    Hold decoding(*m_decoderLock);
    Hold hold(*m_lock);
    if (m_preloaded)
        m_memoryPos = 0;
    else if (m_source.m_file)
        m_source.m_file->seek(0, 0);
    // A fresh decoder starts before frame 0, as after opening.
    if (th_dec_ctx* fresh = th_decode_alloc(&m_info, m_setup)) {
        // The old decoder is freed only once a new one exists, so a failed allocation leaves a
        // usable decoder behind.
        th_decode_free(m_decoder);
        m_decoder = fresh;
        // Carries over the level that playback had settled on, since a new decoder does not know
        // it.
        th_decode_ctl(m_decoder, TH_DECCTL_SET_PPLEVEL, &m_ppLevel, sizeof(m_ppLevel));
    }
    // Drops buffered bytes and half-built packets from the old position, which would otherwise be
    // joined to data from the start of the file.
    ogg_sync_reset(&m_sync);
    ogg_stream_reset(&m_stream);
    m_clockStart = m_clockLast = -1;
    m_currentTime = 0;
    m_currentFrame = 0;
    m_streamsNeedData = true;
    m_endOfFile = false;
    m_endReached = false;
    m_ready.clear();
    // Refilled with every number, so this must not overlap an upload in readFrame, which would
    // then return its buffer a second time.
    m_free.clear();
    for (int i = 0; i < kFrameCount; ++i)
        m_free.push_back(i);
}

// Each part is tested before its release, so this also serves an opening that stopped halfway. The
// info and comment records need no test because they are initialised before m_open is set.
void KVideo::releaseDecoder() {
    if (m_decoder)
        th_decode_free(m_decoder);
    m_decoder = nullptr;
    if (m_setup)
        th_setup_free(m_setup);
    m_setup = nullptr;
    th_comment_clear(&m_comment);
    th_info_clear(&m_info);
    if (m_streamInit)
        ogg_stream_clear(&m_stream);
    m_streamInit = false;
    if (m_syncInit)
        ogg_sync_clear(&m_sync);
    m_syncInit = false;
}

void KVideo::closeVideo() {
    if (m_open) {
        if (m_thread) {
            // The thread must be gone before the locks, buffers and decoder it uses are released.
            // The flag is lowered again for the next movie's thread.
            m_stop = true;
            m_thread.reset(); // waits for the decode thread
            m_stop = false;
        }
        m_lock.reset();
        m_decoderLock.reset();
        delete m_graphic;
        m_graphic = nullptr;
        for (FrameBuffer& f : m_frames)
            f.pixels = {};
        releaseDecoder();
        m_hasVideo = false;
        m_open = false;
    }
    // Outside the m_open test, because an opening that failed while preloading may have filled the
    // memory without setting m_open.
    m_memory.clear();
    m_memory.shrink_to_fit();
    m_memoryPos = 0;
}
