/*
 * Decodes Ogg Vorbis and MP3 files into interleaved float samples and reduces them to levels and a
 * voice pitch. decodeSound picks the decoder by extension and fills an Audio, which measure and
 * medianPitch then only read. Those two do not depend on each other: measure takes any channel
 * count and looks at the whole sound and its ends, while medianPitch handles mono alone. Nothing
 * is kept between calls except the one-time start of mpg123.
 */
#include "content/support/SoundLevels.h"

#include "sound/Loudness.h"

#include <mpg123.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>

namespace contentcheck {
namespace {

// The size test must come first: for a shorter string the subtraction would wrap round and compare
// would throw.
bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

bool decodeOgg(const std::string& file, Audio& audio) {
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0)
        return false;
    const vorbis_info* info = ov_info(&vf, -1);
    audio.channels = info->channels;
    audio.rate = int(info->rate);
    float** pcm = nullptr;
    int section = 0;
    long n = 0;
    // Each read returns samples per channel, in one array per channel; the inner loops weave them
    // into left, right, left, right for stereo. Zero means the end and a negative count an error,
    // and both stop the loop.
    while ((n = ov_read_float(&vf, &pcm, 4096, &section)) > 0)
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < audio.channels; ++c)
                audio.samples.push_back(pcm[c][i]);
    ov_clear(&vf);
    // A negative n is a decoding error, so a damaged file fails even when part of it was read.
    return n == 0 && !audio.samples.empty();
}

bool decodeMp3(const std::string& file, Audio& audio) {
    // A function static, so the library is started once and the result remembered for later files.
    static const bool ready = mpg123_init() == MPG123_OK;
    mpg123_handle* mh = ready ? mpg123_new(nullptr, nullptr) : nullptr;
    if (!mh)
        return false;
    // Gapless decoding trims the encoder's padding where the file records it. Left in, that
    // padding would look like silence at the loop seam.
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    // Clears every accepted format, so that the next line leaves only one: the read loop below
    // treats the bytes as floats and depends on it.
    mpg123_format_none(mh);
    mpg123_format(mh, 44100, MPG123_STEREO, MPG123_ENC_FLOAT_32);
    long rate = 0;
    int channels = 0, encoding = 0;
    bool ok =
        mpg123_open(mh, file.c_str()) == MPG123_OK && mpg123_getformat(mh, &rate, &channels, &encoding) == MPG123_OK;
    if (ok) {
        audio.rate = int(rate);
        audio.channels = channels;
        std::vector<float> chunk(8192);
        size_t bytes = 0;
        int r = MPG123_OK;
        while ((r = mpg123_read(mh, reinterpret_cast<unsigned char*>(chunk.data()), chunk.size() * sizeof(float),
                                &bytes)) == MPG123_OK ||
               (r == MPG123_DONE && bytes > 0)) {
            // The count is in bytes: a full chunk of 32768 bytes is 8192 floats. The final read
            // can bring data together with MPG123_DONE, so it is stored before the loop ends.
            audio.samples.insert(audio.samples.end(), chunk.begin(), chunk.begin() + long(bytes / sizeof(float)));
            if (r == MPG123_DONE)
                break;
        }
        ok = (r == MPG123_DONE || r == MPG123_OK) && !audio.samples.empty();
    }
    // Reached whether or not the open worked, so the handle is released on each path after its
    // creation.
    mpg123_close(mh);
    mpg123_delete(mh);
    return ok;
}

// Zero has no logarithm, so silence is given the same -200 floor that SoundLevels starts with. An
// amplitude of 0.1 gives -20.
double db(double v) {
    return v > 0 ? 20 * std::log10(v) : -200;
}

} // namespace

bool decodeSound(const std::string& file, Audio& audio) {
    // The decoders append, so samples from an earlier use must go first. After a failure the audio
    // may hold part of a file; rely on the return value.
    audio = {};
    if (endsWith(file, ".ogg"))
        return decodeOgg(file, audio);
    if (endsWith(file, ".mp3"))
        return decodeMp3(file, audio);
    return false;
}

SoundLevels measure(const Audio& audio) {
    SoundLevels l;
    const size_t ch = size_t(std::max(1, audio.channels)), frames = audio.samples.size() / ch;
    // Steps and a seam need two frames; anything shorter keeps the defaults of -200 dB and zero.
    if (frames < 2)
        return l;
    l.seconds = audio.seconds();
    l.lufs = sound::integratedLufs(audio.samples, audio.channels, audio.rate);
    double sum = 0, peak = 0;
    for (float v : audio.samples) {
        sum += double(v) * v;
        peak = std::max(peak, double(std::abs(v)));
    }
    l.rmsDb = db(std::sqrt(sum / double(audio.samples.size())));
    l.peakDb = db(peak);
    // The first and last sample: a sound that starts or stops away from
    // silence clicks.
    for (size_t c = 0; c < ch; ++c) {
        // Over several channels the worst one counts, here and for the last sample.
        l.first = std::max(l.first, double(std::abs(audio.samples[c])));
        l.last = std::max(l.last, double(std::abs(audio.samples[(frames - 1) * ch + c])));
    }
    // The seam's jump against the largest step within 10 ms of it: a
    // seamless loop steps from its end to its start like its neighbours.
    const size_t near = std::min(frames / 2, size_t(audio.rate / 100));
    double jump = 0, largest = 0;
    for (size_t c = 0; c < ch; ++c) {
        jump = std::max(jump, double(std::abs(audio.samples[c] - audio.samples[(frames - 1) * ch + c])));
        // Walks inwards from both ends at once: i steps on from the start, j back from the end.
        // The seam's own jump is not among these steps, so it cannot hide itself.
        for (size_t i = 1; i < near; ++i) {
            largest = std::max(largest, double(std::abs(audio.samples[i * ch + c] - audio.samples[(i - 1) * ch + c])));
            const size_t j = frames - 1 - i;
            largest = std::max(largest, double(std::abs(audio.samples[(j + 1) * ch + c] - audio.samples[j * ch + c])));
        }
    }
    // When the neighbourhood is flat, any jump is out of proportion and gets a huge ratio; no jump
    // at all gives 0.
    l.seam = largest > 0 ? jump / largest : (jump > 0 ? 1e9 : 0);
    // -50 dB as a linear amplitude, about 0.0032.
    const double quiet = std::pow(10.0, -50 / 20.0);
    size_t tail = 0;
    while (tail < frames && std::abs(audio.samples[(frames - 1 - tail) * ch]) < quiet)
        ++tail;
    l.trailing = double(tail) / audio.rate;
    return l;
}

// Finds one pitch per 40 ms frame by comparing the frame with later copies of itself, then takes
// the median, so a few misread frames do not decide the result.
double medianPitch(const Audio& audio) {
    if (audio.channels != 1 || audio.rate <= 0)
        return 0;
    const std::vector<float>& s = audio.samples;
    const size_t frame = size_t(0.04 * audio.rate), hop = frame;
    // Periods in samples, shortest for the highest pitch: at 44100 Hz they run from 110 (400 Hz)
    // to 630 (70 Hz).
    const size_t shortest = size_t(audio.rate / 400), longest = size_t(audio.rate / 70);
    double loudest = 0;
    // The peak squared, a power. A frame is used only when its mean power is at least a hundredth
    // of it, 20 dB under the peak.
    for (float v : s)
        loudest = std::max(loudest, double(v) * v);
    std::vector<double> pitches;
    // The bound keeps s[i + lag] inside the samples at the largest lag, longest + 1. Speech too
    // short for one such frame yields 0.
    for (size_t at = 0; at + frame + longest + 1 < s.size(); at += hop) {
        double energy = 0;
        for (size_t i = at; i < at + frame; ++i)
            energy += double(s[i]) * s[i];
        // Only the stronger frames: voiced vowels, not breath or consonants.
        if (energy / double(frame) < loudest * 0.01)
            continue;
        std::vector<double> r(longest + 2, 0.0);
        double best = 0;
        // One lag beyond longest is computed only so that the peak test can read r[lag + 1]; it is
        // kept out of best.
        for (size_t lag = shortest; lag <= longest + 1; ++lag) {
            double sum = 0, e = 0;
            for (size_t i = at; i < at + frame; ++i) {
                sum += double(s[i]) * s[i + lag];
                e += double(s[i + lag]) * s[i + lag];
            }
            // Dividing by both energies makes an exact repeat score 1 however loud it is.
            r[lag] = e > 0 ? sum / std::sqrt(energy * e) : 0;
            if (lag <= longest)
                best = std::max(best, r[lag]);
        }
        // The shortest period that correlates nearly as well as the best:
        // twice the period correlates as well, and would read an octave low.
        size_t bestLag = 0;
        // Starts one above shortest because r[lag - 1] must have been computed. A 200 Hz voice at
        // 44100 Hz repeats about every 220.5 samples; the peak there is taken before the one near
        // 441, which would read as 100 Hz.
        for (size_t lag = shortest + 1; lag <= longest && !bestLag; ++lag)
            if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])
                bestLag = lag;
        // Frames that repeat poorly have no clear pitch and add nothing.
        if (best > 0.6 && bestLag)
            pitches.push_back(double(audio.rate) / double(bestLag));
    }
    if (pitches.empty())
        return 0;
    // Only the middle value is needed, so a full sort is spared; an even count gives the upper
    // middle.
    std::nth_element(pitches.begin(), pitches.begin() + long(pitches.size() / 2), pitches.end());
    return pitches[pitches.size() / 2];
}

} // namespace contentcheck
