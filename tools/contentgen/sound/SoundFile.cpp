/*
 * Builds complete sound files in memory, as Ogg Vorbis or 16-bit WAV, and hashes names into stream
 * serials. The Vorbis path keeps a fixed order: header packets on pages of their own, then chunks
 * of samples drained into packets and pages, then a zero-length write that ends the stream and a
 * last flush. The encoder's states are cleared in the reverse order of their setup.
 */
#include "sound/SoundFile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>

namespace sound {

namespace {
void appendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
} // namespace

std::vector<uint8_t> encodeOgg(const std::vector<float>& samples, int channels, int rate, uint32_t serial,
                               float quality) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    // Fails for a combination of channels, rate and quality the encoder has no mode for; the
    // caller then gets an empty vector.
    if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "contentgen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The mask drops the top bit, so the serial stays non-negative as an int.
    ogg_stream_init(&stream, int(serial & 0x7FFFFFFF));
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // A flush forces the headers out even though the page is not full, because Vorbis audio has to
    // begin on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(out, page);

    auto drain = [&] {
        // The encoder hands out a block only once it holds enough samples; the remainder waits
        // inside dsp for the next chunk or the end of the stream.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    appendPage(out, page);
            }
        }
    };
    const size_t frames = samples.size() / size_t(channels);
    const size_t chunk = 4096;
    for (size_t at = 0; at < frames; at += chunk) {
        const size_t n = std::min(chunk, frames - at);
        float** buffer = vorbis_analysis_buffer(&dsp, int(n));
        // Splits interleaved samples into one buffer per channel: in stereo, the right sample of
        // frame 10 is samples[21].
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = std::clamp(samples[(at + i) * channels + c], -1.0f, 1.0f);
        vorbis_analysis_wrote(&dsp, int(n));
        drain();
    }
    // The end of the stream: the last page carries the end flag.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage(out, page);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<uint8_t> encodeWav(const std::vector<float>& samples, int channels, int rate) {
    std::vector<uint8_t> out;
    auto put = [&](uint32_t v, int bytes) {
        // Lowest byte first, as WAV requires: 16 in two bytes becomes 0x10, 0x00.
        for (int i = 0; i < bytes; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    auto tag = [&](const char* text) {
        for (const char* c = text; *c; ++c)
            out.push_back(uint8_t(*c));
    };
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    out.reserve(44 + dataBytes);
    tag("RIFF");
    // The RIFF size leaves out its own first 8 bytes, hence 36 and not 44: 100 mono samples are
    // 200 data bytes and give 236 here.
    put(36 + dataBytes, 4);
    tag("WAVEfmt ");
    put(16, 4);
    put(1, 2);
    put(uint32_t(channels), 2);
    put(uint32_t(rate), 4);
    put(uint32_t(rate * channels * 2), 4);
    put(uint32_t(channels * 2), 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (float v : samples)
        put(uint32_t(uint16_t(int16_t(std::clamp(v, -1.0f, 1.0f) * 32767.0f))), 2);
    return out;
}

uint32_t serialFor(const char* name) {
    // This is 32-bit FNV-1a, which relies on unsigned overflow wrapping round.
    uint32_t h = 2166136261u;
    for (const char* p = name; *p; ++p)
        h = (h ^ uint8_t(*p)) * 16777619u;
    return h;
}

} // namespace sound
