/*
 * Builds short effects and a looping tune as mono float buffers, then encodes such a buffer to an
 * Ogg Vorbis file. Sounds are mostly made by adding tones and noise bursts into a silent buffer at
 * given times, so layers sum freely and one scaling step at the end brings the result to a chosen
 * peak. The noise generator is created afresh inside each synth call, so calls share no state and
 * can run on several threads at once. Its fixed seed and the fixed stream serial keep the output
 * repeatable.
 */
#include "Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <vorbis/vorbisenc.h>

namespace resgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
// A double, so that dividing a sample index by it gives fractional seconds instead of integer
// division.
constexpr double kSr = kSampleRate;

// Equal temperament around note 69 at 440 Hz: twelve steps up doubles the pitch, so 81 gives 880
// Hz and 57 gives 220 Hz.
double midiHz(double m) { return 440.0 * std::pow(2.0, (m - 69.0) / 12.0); }

// Small deterministic noise so every build makes the same files.
struct Noise {
    // The xorshift state must not be zero, because shifts and xors of zero stay zero for good.
    uint32_t s = 0x12345678u;
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // The low 24 bits divided by 2^23 give 0 to just under 2; subtracting 1 centres that on
        // zero.
        return (float)((s & 0xffffff) / double(0x800000) - 1.0);
    }
};

// Adds a tone to `buf` at `t0` seconds; `wrap` folds samples past the end to the start.
void addTone(std::vector<float>& buf, double t0, double dur, double hz, double amp, int wave,
             double attack, double decay, bool wrap = false, double vibrato = 0, double hzEnd = 0) {
    size_t start = (size_t)(t0 * kSr);
    size_t len = (size_t)(dur * kSr);
    double phase = 0;
    for (size_t i = 0; i < len; ++i) {
        double t = i / kSr;
        // With hzEnd set, the pitch glides in a straight line over the tone: 320 to 110 Hz passes
        // 215 Hz halfway. Otherwise it stays at hz.
        double f = hzEnd > 0 ? hz + (hzEnd - hz) * (t / dur) : hz;
        // `vibrato` is the wobble rate in Hz; its depth is fixed at 1.2 percent either way.
        if (vibrato > 0) f *= 1.0 + 0.012 * std::sin(2 * kPi * vibrato * t);
        // Phase is summed sample by sample rather than computed as f * t, so a changing pitch
        // doesn't make the wave jump.
        phase += f / kSr;
        double p = phase - std::floor(phase);
        double v = 0;
        switch (wave) {
            case 0: v = std::sin(2 * kPi * p); break;                                      // sine
            case 1: v = 4 * std::fabs(p - 0.5) - 1; break;                                 // triangle
            case 2: v = 2 * p - 1; break;                                                  // saw
            case 3: v = p < 0.5 ? 0.8 : -0.8; break;                                      // square
            case 4: v = 0.6 * std::sin(2 * kPi * p) + 0.3 * std::sin(4 * kPi * p) +      // bell
                        0.15 * std::sin(6 * kPi * p + 0.3);
                break;
            case 5: {  // reedy: saw softened by a sine
                v = 0.55 * (2 * p - 1) + 0.45 * std::sin(2 * kPi * p);
                break;
            }
        }
        // Linear rise over `attack`, then exponential fall where `decay` is a time constant: that
        // many seconds after the attack the level is about 37 percent. An attack of 0 skips the
        // first branch, so nothing is divided by zero.
        double env = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        double tail = dur - t < 0.01 ? (dur - t) / 0.01 : 1.0;  // no click at the end
        size_t k = start + i;
        // Without wrap the rest of the tone is dropped at the buffer end. With wrap the index is
        // taken modulo the size, so the buffer must not be empty.
        if (k >= buf.size()) {
            if (!wrap) break;
            k %= buf.size();
        }
        buf[k] += (float)(v * env * tail * amp);
    }
}

// Like addTone, mixes into what is already there, but starts at full level and has no closing
// fade. `lowpass` is the share of the gap to each new random value that the filter closes per
// sample, so smaller values sound duller.
void addNoise(std::vector<float>& buf, Noise& rng, double t0, double dur, double amp, double decay,
              double lowpass, bool wrap = false) {
    size_t start = (size_t)(t0 * kSr);
    size_t len = (size_t)(dur * kSr);
    double lp = 0, a = lowpass;
    for (size_t i = 0; i < len; ++i) {
        double t = i / kSr;
        lp += a * (rng.next() - lp);
        // At 1 or above a second random value is drawn and the filter is bypassed. That uses up
        // two values per sample, so changing it would alter any later noise from the same
        // generator.
        double v = lowpass >= 1 ? rng.next() : lp;
        size_t k = start + i;
        if (k >= buf.size()) {
            if (!wrap) break;
            k %= buf.size();
        }
        buf[k] += (float)(v * amp * std::exp(-t / decay));
    }
}

// Scales the whole buffer so its loudest sample lands on `peak`, keeping the balance between
// layers. An empty or all-zero buffer is left alone, which avoids dividing by zero.
void normalize(std::vector<float>& buf, float peak) {
    float m = 0;
    for (float v : buf) m = std::max(m, std::fabs(v));
    if (m > 0)
        for (float& v : buf) v *= peak / m;
}

// The length is cut down to whole samples: 0.55 s is 12127.5 samples and becomes 12127.
std::vector<float> silence(double seconds) { return std::vector<float>((size_t)(seconds * kSr), 0.0f); }

}  // namespace

// Each kind ends by scaling to its own peak, from 0.6 for the click to 0.8 for the chime and
// fanfare, which sets their relative loudness. An unknown kind yields an empty vector, which main
// reports as an error.
std::vector<float> synthEffect(const std::string& kind) {
    Noise rng;
    if (kind == "right") {  // rising two-note chime
        auto b = silence(0.7);
        addTone(b, 0.00, 0.30, midiHz(84), 0.6, 4, 0.004, 0.12);
        addTone(b, 0.13, 0.57, midiHz(91), 0.7, 4, 0.004, 0.20);
        // Note 103 is an octave above 91; this faint sine only brightens the second note.
        addTone(b, 0.13, 0.57, midiHz(103), 0.12, 0, 0.004, 0.10);
        normalize(b, 0.8f);
        return b;
    }
    if (kind == "lose") {  // falling buzz
        auto b = silence(0.65);
        // Two waves starting 3 Hz apart with different vibrato rates drift against each other,
        // which makes the buzz rough.
        addTone(b, 0.0, 0.65, 320, 0.5, 3, 0.01, 0.45, false, 9, 110);
        addTone(b, 0.0, 0.65, 323, 0.35, 2, 0.01, 0.45, false, 7, 112);
        normalize(b, 0.7f);
        return b;
    }
    if (kind == "time") {  // three ticks, then an alarm
        auto b = silence(1.15);
        for (int i = 0; i < 3; ++i) {
            addNoise(b, rng, 0.15 * i, 0.03, 0.5, 0.006, 1.0);
            addTone(b, 0.15 * i, 0.04, 2200, 0.4, 0, 0.001, 0.008);
        }
        // Six beeps alternate 880 and 660 Hz from 0.5 s; the last starts at 1.0 s and ends at 1.09
        // s, inside the 1.15 s buffer.
        for (int i = 0; i < 6; ++i) addTone(b, 0.5 + 0.1 * i, 0.09, i % 2 ? 660 : 880, 0.45, 3, 0.003, 0.2);
        normalize(b, 0.75f);
        return b;
    }
    if (kind == "pass") {  // short fanfare: arpeggio up, held chord
        auto b = silence(1.1);
        const int notes[] = {72, 76, 79};
        for (int i = 0; i < 3; ++i) addTone(b, 0.1 * i, 0.14, midiHz(notes[i]), 0.5, 5, 0.01, 0.12);
        // The chord enters at 0.3 s while the last arpeggio note, 0.2 to 0.34 s, still sounds, and
        // ends exactly with the buffer.
        for (int m : {72, 76, 79, 84}) addTone(b, 0.3, 0.8, midiHz(m), 0.3, 5, 0.02, 0.45, false, 5);
        addNoise(b, rng, 0.3, 0.3, 0.15, 0.08, 1.0);
        normalize(b, 0.8f);
        return b;
    }
    if (kind == "unpass") {  // sad descending phrase
        auto b = silence(1.2);
        const int notes[] = {67, 65, 63, 62};
        // Notes start 0.24 s apart but last 0.26 s, so they overlap slightly; the last runs from
        // 0.72 s to the end at 1.2 s.
        for (int i = 0; i < 4; ++i)
            addTone(b, 0.24 * i, i == 3 ? 0.48 : 0.26, midiHz(notes[i]), 0.55, 1, 0.02, i == 3 ? 0.3 : 0.2, false, 5);
        normalize(b, 0.75f);
        return b;
    }
    if (kind == "whoosh") {  // swept noise
        auto b = silence(0.55);
        double lp = 0;
        for (size_t i = 0; i < b.size(); ++i) {
            // Progress from 0 to 1; the 0.55 must match the buffer length above.
            double t = i / kSr / 0.55;
            // The filter opens from 0.02 to 0.52 at the middle and closes again, while the squared
            // sine below brings the volume to zero at both ends.
            double cut = 0.02 + 0.5 * std::sin(kPi * t);
            lp += cut * (rng.next() - lp);
            b[i] = (float)(lp * std::sin(kPi * t) * std::sin(kPi * t));
        }
        normalize(b, 0.7f);
        return b;
    }
    if (kind == "click") {  // soft wooden click
        auto b = silence(0.2);
        addTone(b, 0.0, 0.2, 1400, 0.5, 0, 0.001, 0.012);
        addTone(b, 0.0, 0.2, 520, 0.4, 0, 0.001, 0.03);
        addNoise(b, rng, 0.0, 0.02, 0.25, 0.004, 1.0);
        normalize(b, 0.6f);
        return b;
    }
    return {};
}

std::vector<float> synthMusic(double seconds) {
    // 2/4 at 120 beats a minute: one bar is 1 s, an eighth 0.25 s.
    const double eighth = 0.25;
    // One bar is one second, so seconds round to bars, with at least 8, then drop to a multiple of
    // 8 to fit whole phrases: 30 gives 24, and 5 gives 8.
    int bars = std::max(8, (int)std::lround(seconds));
    bars -= bars % 8;
    auto buf = silence(bars * 4 * eighth);
    Noise rng;

    // G major pentatonic tune, lively and ornamented like a suona over a duet
    // beat; phrase A, phrase B, phrase A with a turn that leads back to the top.
    struct N { int m; int len; };  // midi note (0 rest), length in eighths
    // The lengths in each phrase must add up to 32 eighths, or eight bars; otherwise the melody
    // slips against the bass and drums, which are placed by bar number.
    const std::vector<N> phraseA = {
        {74, 1}, {76, 1}, {74, 1}, {71, 1}, {69, 2}, {67, 2}, {69, 1}, {71, 1}, {74, 1}, {76, 1},
        {74, 3}, {0, 1},  {79, 1}, {76, 1}, {74, 1}, {76, 1}, {71, 1}, {69, 1}, {67, 2}, {64, 1},
        {67, 1}, {69, 1}, {71, 1}, {67, 4}};
    const std::vector<N> phraseB = {
        {76, 1}, {79, 1}, {81, 2}, {79, 1}, {76, 1}, {74, 2}, {76, 1}, {74, 1}, {71, 1}, {74, 1},
        {76, 3}, {0, 1},  {81, 1}, {79, 1}, {76, 1}, {79, 1}, {74, 1}, {76, 1}, {71, 2}, {69, 1},
        {71, 1}, {74, 1}, {69, 1}, {71, 4}};
    std::vector<N> phraseA2 = phraseA;
    // The last note gives up one eighth to the added 71, so the phrase still totals 32.
    phraseA2.back() = {67, 3};
    phraseA2.push_back({71, 1});
    // chord roots per bar for the bass
    const int rootsA[8] = {43, 50, 43, 50, 43, 40, 48, 43};
    const int rootsB[8] = {48, 43, 40, 48, 48, 43, 50, 43};

    std::vector<std::vector<N>> melody;
    std::vector<const int*> roots;
    for (int b = 0; b < bars / 8; ++b) {
        int part = b % 3;
        melody.push_back(part == 0 ? phraseA : part == 1 ? phraseB : phraseA2);
        roots.push_back(part == 1 ? rootsB : rootsA);
    }
    if (bars / 8 % 3 != 0) melody.back() = phraseA2;  // always close with the turn

    double t = 0;
    for (const auto& ph : melody) {
        for (const N& n : ph) {
            double d = n.len * eighth;
            if (n.m > 0) {
                // The main note enters 0.05 s late and is shortened by the same amount, so it
                // still ends on time.
                if (n.len >= 2) {  // grace note from the step above
                    addTone(buf, t, 0.06, midiHz(n.m + 2), 0.22, 5, 0.005, 0.05, true);
                    addTone(buf, t + 0.05, d - 0.05, midiHz(n.m), 0.3, 5, 0.01, 0.5, true, 6);
                } else {
                    addTone(buf, t, d * 0.95, midiHz(n.m), 0.3, 5, 0.008, 0.25, true, 5);
                }
                // A quiet sine an octave below gives the reedy lead some body.
                addTone(buf, t, d * 0.95, midiHz(n.m - 12), 0.06, 0, 0.01, 0.3, true);
            }
            // Rests advance the time too; they just add no tone.
            t += d;
        }
    }
    for (int bar = 0; bar < bars; ++bar) {
        double b0 = bar * 4 * eighth;
        // The phrase number picks the root table and the bar within the phrase picks the entry:
        // bar 9 is entry 1 of phrase 1. The bass then plays root, fifth and octave, such as 43, 50
        // and 55.
        int root = roots[bar / 8][bar % 8];
        addTone(buf, b0, 0.4, midiHz(root), 0.35, 1, 0.005, 0.18, true);
        addTone(buf, b0 + 2 * eighth, 0.3, midiHz(root + 7), 0.25, 1, 0.005, 0.14, true);
        addTone(buf, b0 + 3 * eighth, 0.2, midiHz(root + 12), 0.15, 1, 0.005, 0.08, true);
        // drum on the downbeat, wood block (bangzi) on the off-beats
        addTone(buf, b0, 0.25, 130, 0.45, 0, 0.002, 0.07, true, 0, 70);
        addNoise(buf, rng, b0, 0.08, 0.12, 0.02, 0.3, true);
        for (int e : {1, 3}) addTone(buf, b0 + e * eighth, 0.08, 1750, 0.22, 0, 0.001, 0.015, true);
        if (bar % 2 == 1) addNoise(buf, rng, b0 + 3 * eighth, 0.12, 0.08, 0.03, 1.0, true);
    }
    normalize(buf, 0.8f);
    return buf;
}

// The target folder must already exist, since fopen doesn't create it.
bool writeOgg(const std::string& path, const std::vector<float>& samples, std::string& error) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kSampleRate, 0.3f) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(f);
        error = "vorbis encoder refused the settings";
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "laotie-resgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x4c414f54);  // fixed serial: the same input gives the same file
    ogg_packet hdr, hdrComm, hdrCode;
    vorbis_analysis_headerout(&vd, &vc, &hdr, &hdrComm, &hdrCode);
    ogg_stream_packetin(&os, &hdr);
    ogg_stream_packetin(&os, &hdrComm);
    ogg_stream_packetin(&os, &hdrCode);
    ogg_page og;
    // Flushing forces the headers onto pages of their own, because Vorbis audio must begin on a
    // fresh page.
    while (ogg_stream_flush(&os, &og) != 0) {
        std::fwrite(og.header, 1, og.header_len, f);
        std::fwrite(og.body, 1, og.body_len, f);
    }
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        // 12127 samples go in as eleven chunks of 1024, one of 863, and then a zero that signals
        // the end.
        size_t n = std::min<size_t>(1024, samples.size() - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, (int)n);
            std::memcpy(buf[0], samples.data() + pos, n * sizeof(float));
            vorbis_analysis_wrote(&vd, (int)n);
            pos += n;
        }
        // A chunk may complete no block, one or several, so everything ready is drained before
        // more samples go in.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (!eos && ogg_stream_pageout(&os, &og) != 0) {
                    std::fwrite(og.header, 1, og.header_len, f);
                    std::fwrite(og.body, 1, og.body_len, f);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        // Ends the loop even if no end-of-stream page was seen; otherwise it would keep sending
        // empty chunks.
        if (n == 0 && !eos) {
            // the encoder has flushed everything once the end was written
            while (ogg_stream_flush(&os, &og) != 0) {
                std::fwrite(og.header, 1, og.header_len, f);
                std::fwrite(og.body, 1, og.body_len, f);
            }
            eos = true;
        }
    }
    // Torn down in reverse order of setup, with vorbis_info last because the encoder state refers
    // to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Closing writes out buffered data, so a full disk may only show up here.
    bool ok = std::fclose(f) == 0;
    if (!ok) error = "cannot write " + path;
    return ok;
}

}  // namespace resgen
