/*
 * Builds WAV and Ogg Vorbis data in memory from interleaved 16-bit samples. A WAV is assembled
 * from the inside out: format fields and sample bytes become chunks, and the joined chunks then
 * get the outer RIFF header, so each size is known when it is written. The Ogg path feeds the same
 * sample layout to the Vorbis encoder, and the decoder returns that layout. The log class points
 * the engine's log at a temporary folder and searches the file's text on request.
 */
#pragma once

// Sound files made in the tests: PCM WAV images, Ogg Vorbis encoded with
// libvorbisenc, and a reference decode of Ogg data to compare the mixer
// against. Also a log capture to check the engine's log lines.

#include "engine/system/KMiscTools.h"
#include "support/ChildProcess.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace soundtest {

// Interleaved 16-bit frames of a sine tone.
inline std::vector<int16_t> tone(int frames, int channels, double hz, double amplitude, int rate = 44100) {
    std::vector<int16_t> v(size_t(frames) * channels);
    // Each channel gets the same value. The amplitude has to stay within 32767, since the rounded
    // result is not clamped.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            v[size_t(i) * channels + c] = int16_t(std::lround(amplitude * std::sin(2 * M_PI * hz * i / rate)));
    return v;
}

// Appends the lowest byte first: 44100 is 0xAC44, so four bytes come out as 44 AC 00 00. The count
// may be at most 4, as a 32-bit value can't be shifted by 32.
inline void putLe(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        s.push_back(char((v >> (8 * i)) & 0xFF));
}

// The size field counts only the body. A 3-byte body gives size 3 and 12 bytes in all, because
// RIFF chunks are padded to an even length; without the pad it is 11.
inline std::string chunk(const char* id, const std::string& body, bool pad = true) {
    std::string s(id, 4);
    putLe(s, uint32_t(body.size()), 4);
    s += body;
    if (pad && (body.size() & 1))
        s.push_back('\0');
    return s;
}

// The leading 1 marks plain PCM. Stereo at 44100 Hz and 16 bits gives 176400 bytes per second and
// 4 bytes per frame.
inline std::string fmtBody(int channels, int rate, int bits) {
    std::string f;
    putLe(f, 1, 2);
    putLe(f, uint32_t(channels), 2);
    putLe(f, uint32_t(rate), 4);
    putLe(f, uint32_t(rate * channels * bits / 8), 4);
    putLe(f, uint32_t(channels * bits / 8), 2);
    putLe(f, uint32_t(bits), 2);
    return f;
}

inline std::string riff(const std::string& chunks) {
    std::string s = "RIFF";
    // Counts the four letters of WAVE and the chunks, but not the eight bytes before them.
    putLe(s, uint32_t(4 + chunks.size()), 4);
    return s + "WAVE" + chunks;
}

inline std::string pcmBytes(const std::vector<int16_t>& samples) {
    return std::string(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
}

inline std::string makeWav(const std::vector<int16_t>& samples, int channels, int rate = 44100) {
    return riff(chunk("fmt ", fmtBody(channels, rate, 16)) + chunk("data", pcmBytes(samples)));
}

inline std::string makeOgg(const std::vector<int16_t>& samples, int channels, int rate = 44100) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    vorbis_encode_init_vbr(&vi, channels, rate, 0.4f);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 12345);
    std::string out;
    ogg_page og;
    ogg_packet op;
    // Copies pages out at once, because a page only points into the stream's storage. Forcing also
    // writes a page that is not yet full.
    auto flushPages = [&](bool force) {
        while (force ? ogg_stream_flush(&os, &og) : ogg_stream_pageout(&os, &og)) {
            out.append(reinterpret_cast<const char*>(og.header), size_t(og.header_len));
            out.append(reinterpret_cast<const char*>(og.body), size_t(og.body_len));
        }
    };
    ogg_packet header, comments, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &code);
    // Vorbis wants its three header packets first, in this order, and audio starting on a fresh
    // page.
    flushPages(true);
    const int frames = int(samples.size()) / channels;
    const int step = 4096;
    for (int at = 0; at <= frames; at += step) {
        const int n = std::min(step, frames - at);
        if (n > 0) {
            // The encoder takes one float array per channel; dividing by 32768 maps -32768 to
            // -1.0.
            float** buf = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buf[c][i] = samples[size_t(at + i) * channels + c] / 32768.0f;
        }
        vorbis_analysis_wrote(&vd, n > 0 ? n : 0);
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                flushPages(false);
            }
        }
        if (n <= 0)
            break;
    }
    flushPages(true);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// Decodes Ogg Vorbis bytes to interleaved 16-bit samples with vorbisfile's
// own memory reading, independent of the engine.
inline std::vector<int16_t> decodeOgg(const std::string& bytes) {
    FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    OggVorbis_File vf;
    std::vector<int16_t> out;
    // After a successful open the file belongs to vf and ov_clear closes it; after a failure it
    // must be closed here.
    if (ov_open(f, &vf, nullptr, 0) != 0) {
        std::fclose(f);
        return out;
    }
    char buf[8192];
    int bs = 0;
    long r;
    // Asks for little-endian, 2-byte, signed samples. The result is a byte count, so r / 2 samples
    // are added; zero or a negative error ends the loop.
    while ((r = ov_read(&vf, buf, sizeof(buf), 0, 2, 1, &bs)) > 0) {
        const size_t old = out.size();
        out.resize(old + size_t(r) / 2);
        std::memcpy(out.data() + old, buf, size_t(r));
    }
    ov_clear(&vf);
    return out;
}

// Sends the engine's log to a file so tests can look for lines.
class LogCapture {
public:
    LogCapture() { KMiscTools::openLogFile(m_dir.file("log.txt").c_str(), "sound", "test"); }
    bool contains(const std::string& text) const {
        return testsupport::readFile(m_dir.file("log.txt")).find(text) != std::string::npos;
    }
    size_t count(const std::string& text) const {
        const std::string log = testsupport::readFile(m_dir.file("log.txt"));
        size_t n = 0;
        // Moving on by one character counts overlapping matches too: "aa" is found twice in "aaa".
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    }

private:
    testsupport::TempFolder m_dir;
};

} // namespace soundtest
