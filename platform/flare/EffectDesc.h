#pragma once

// What an effect file describes: emitters by number, each a stack of
// particle layers drawn in file order. A layer is one kind of particle with
// its emission, motion and looks. The file format:
//
//   <Flare version="1">
//     <Emitter id="1" name="portion done">
//       <Layer sprite="spark" blend="add" burst="24" life="0.4..0.8" .../>
//       <Layer sprite="puff" blend="normal" rate="30" duration="0.5" .../>
//     </Emitter>
//   </Flare>
//
// An emitter without layers is inert. Layer attributes (all optional):
//   sprite     dot spark star twinkle puff confetti droplet bubble flake
//              curl ray ring crystal                          (dot)
//   blend      add | normal                                   (add)
//   burst      particles per burst; bursts, burstEvery (s) repeat it and
//              burstArea (px) scatters each burst's centre    (0, 1, 0, 0)
//   colorPerBurst  1: all particles of a burst share one palette colour
//   even       1: a burst's particles are spread evenly around the cone and
//              the ring or circle of the spawn area instead of at random
//   rate       particles per second while emitting            (0)
//   delay      seconds before the layer starts                (0)
//   duration   seconds of rate emission; loop="1" never stops (0)
//   life       seconds, range "a..b" or one value             (1)
//   speed      px/s range; angle (deg, 0 right, -90 up) and cone (full
//              spread, deg); radial="1" aims straight away from the spawn
//              centre instead (area circle or ring)
//   area       point | circle | ring | rect | line, with width (radius for
//              circle and ring) and height                    (point)
//   offset, drift  "x,y": spawn centre offset (px) and its velocity (px/s)
//   gravity    px/s^2 downwards; drag: velocity lost per second (0..)
//   size       px range; sizeCurve "v@t ..." multiplies it over life (t 0..1)
//   colors     palette "RRGGBB ..."; each particle picks one    (ffffff)
//   colorCurve "RRGGBB@t ..." over life, "*" standing for the palette colour
//   alphaCurve "v@t ..." over life                             (1@0 1@0.7 0@1)
//   rotation, spin  degrees and degrees per second (ranges)
//   align="motion" turns the sprite along its velocity; stretch lengthens
//              it by that many pixels per px/s of speed
//   flip       Hz of a paper-like flutter; twinkle: Hz of a flicker
//   wobble     px of sideways sway, wobbleRate its Hz
//   space      world (particles stay where born) | local (they ride along)
//   cap        most live particles of the layer               (256)

#include <cstdint>
#include <string>
#include <vector>

namespace FlareParticles {

class XmlDocument;

enum class Sprite : uint8_t {
    Dot,
    Spark,
    Star,
    Twinkle,
    Puff,
    Confetti,
    Droplet,
    Bubble,
    Flake,
    Curl,
    Ray,
    Ring,
    Crystal,
    Count
};
constexpr int kSpriteCount = int(Sprite::Count);

enum class SpawnArea : uint8_t { Point, Circle, Ring, Rect, Line };

struct Range {
    float min = 0;
    float max = 0;
};

constexpr int kMaxCurveKeys = 8;

// A value over a particle's life, linear between keys; t runs 0..1.
struct ScalarCurve {
    struct Key {
        float t;
        float value;
    };
    int count = 0;
    Key keys[kMaxCurveKeys];

    float At(float t) const;
};

struct ColourCurve {
    struct Key {
        float t;
        uint32_t rgb;
        bool palette; // the particle's own palette colour
    };
    int count = 0;
    Key keys[kMaxCurveKeys];

    // 0xRRGGBB at t for a particle whose palette colour is own.
    uint32_t At(float t, uint32_t own) const;
};

struct LayerDesc {
    static constexpr int kMaxPalette = 16;

    Sprite sprite = Sprite::Dot;
    bool additive = true;
    int burst = 0;
    int bursts = 1;
    float burstEvery = 0;
    float burstArea = 0;
    bool colourPerBurst = false;
    bool even = false;
    float rate = 0;
    float delay = 0;
    float duration = 0;
    bool loop = false;
    Range life{1, 1};
    Range speed{0, 0};
    float angle = -90;
    float cone = 360;
    bool radial = false;
    SpawnArea area = SpawnArea::Point;
    float areaWidth = 0;
    float areaHeight = 0;
    float offsetX = 0, offsetY = 0;
    float driftX = 0, driftY = 0;
    float gravity = 0;
    float drag = 0;
    Range size{8, 8};
    ScalarCurve sizeCurve;
    std::vector<uint32_t> palette;
    ColourCurve colourCurve;
    ScalarCurve alphaCurve;
    Range rotation{0, 0};
    Range spin{0, 0};
    bool alignToMotion = false;
    float stretch = 0;
    float flip = 0;
    float twinkle = 0;
    float wobble = 0;
    float wobbleRate = 1;
    bool localSpace = false;
    int cap = 256;

    LayerDesc();
    // True when the layer emits anything at all.
    bool Emits() const { return burst > 0 || rate > 0; }
    // The last moment the layer may still emit (bursts and rate); only
    // meaningful when it does not loop.
    float EmissionEnd() const;
};

struct EmitterDesc {
    static constexpr size_t kMaxLayers = 8;

    int number = -1;
    std::string name;
    std::vector<LayerDesc> layers;
};

struct EffectFileDesc {
    static constexpr int kMaxEmitterNumber = 99999;
    static constexpr size_t kMaxEmitters = 1000;

    std::vector<EmitterDesc> emitters;

    // Index of the emitter with the number, -1 when there is none.
    int Find(int number) const;
};

// Problems with single values of a file that is otherwise readable: the
// first one in words and how many more there were.
struct EffectProblems {
    std::string first;
    int more = 0;
    void Add(const std::string& problem);
};
// Fills out from a parsed document. False, with the reason, when the
// document is not an effect file at all (out is then empty). Values that
// cannot be read keep their default and values outside their range are
// clamped, each noted in problems.
bool ReadEffectFile(const XmlDocument& document, EffectFileDesc& out, std::string& error, EffectProblems& problems);

} // namespace FlareParticles
