/*
 * Turns the parsed XML of an effect file into emitter and layer descriptions, and evaluates the
 * curves that those layers hold. ReadEffectFile checks the root and its version, then hands the
 * Emitter elements below it to readEmitter, which runs a LayerReader over the Layer children. Only
 * a wrong root or version fails the read; other bad input is noted in EffectProblems and reading
 * goes on. The elements form a flat list in document order in which each one holds the index of
 * its parent, so the loops test parent indices instead of walking a tree. The At methods need keys
 * sorted by t, an order that LayerReader enforces while reading.
 */
#include "platform/flare/EffectDesc.h"

#include "platform/flare/FlareXml.h"
#include "platform/flare/Sprites.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <string_view>

namespace FlareParticles {

namespace {

float lerp(float a, float b, float f) {
    return a + (b - a) * f;
}

// Position of t between two keys, 0 when they sit on the same t.
float between(float t, float t0, float t1) {
    return t1 > t0 ? (t - t0) / (t1 - t0) : 0.0f;
}

// Blends each 8-bit channel on its own, since blending the packed number would carry fractions of
// one channel into the next. The top byte of the result stays 0. Halfway from 000000 to FF0000,
// red is 127.5 and rounds to 128, which gives 800000.
uint32_t lerpRgb(uint32_t a, uint32_t b, float f) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const float c = lerp(float(a >> shift & 0xFF), float(b >> shift & 0xFF), f);
        out |= uint32_t(std::lround(c)) << shift;
    }
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Splits at spaces and commas, dropping empty pieces.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t start = 0;
    // Runs one step past the last character so that the end of the text closes the final piece. In
    // "1, 2" the comma closes "1", the space finds i equal to start and adds nothing, and the end
    // closes "2". The pieces are views into s and live only as long as its text.
    for (size_t i = 0; i <= s.size(); ++i) {
        const bool end = i == s.size() || s[i] == ' ' || s[i] == ',' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r';
        if (end) {
            if (i > start)
                out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

// The whole text as one number (an optional sign, no other characters);
// floats must be finite.
template <class T> bool toNumber(std::string_view s, T& out) {
    s = trim(s);
    // std::from_chars takes a minus sign but no plus, so a leading plus is removed here.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    T v = 0;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), v);
    // Comparing ptr with the end refuses trailing text: "1.5" read as an int stops at the dot and
    // fails. The isfinite test is needed because from_chars accepts "inf" and "nan" for floats. On
    // failure out keeps its old value, which callers use to leave defaults alone.
    if (s.empty() || result.ec != std::errc() || result.ptr != s.data() + s.size() || !std::isfinite(double(v)))
        return false;
    out = v;
    return true;
}
bool toFloat(std::string_view s, float& out) {
    return toNumber(s, out);
}
bool toInt(std::string_view s, int& out) {
    return toNumber(s, out);
}

bool toRgb(std::string_view s, uint32_t& out) {
    s = trim(s);
    if (!s.empty() && s.front() == '#')
        s.remove_prefix(1);
    // The length is tested after the optional # is gone, so short forms such as "F80" are refused
    // instead of being read as a small number.
    if (s.size() != 6)
        return false;
    uint32_t v = 0;
    const auto result = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    if (result.ec != std::errc() || result.ptr != s.data() + s.size())
        return false;
    out = v;
    return true;
}

// Reads one layer's attributes, noting each unreadable or clamped value.
class LayerReader {
public:
    // Keeps references only, so the element, the where text and the problem list must outlive the
    // reader.
    LayerReader(const XmlElement& element, const std::string& where, EffectProblems& problems)
        : m_element(element), m_where(where), m_problems(problems) {}

    LayerDesc Read() {
        LayerDesc d;
        for (const XmlAttribute& a : m_element.attributes) {
            // Note and Note2 take the name and value for their message from here, so this must be
            // set before the attribute is read.
            m_attribute = &a;
            if (!ReadAttribute(a.name, a.value, d))
                Note("unknown attribute");
        }
        // Cleared because the check below concerns the whole layer; a message about it must not
        // quote the last attribute.
        m_attribute = nullptr;
        if (!d.Emits())
            Note2("layer", "emits nothing (no burst and no rate)");
        return d;
    }

private:
    // Returns false only for a name that neither this chain nor ReadNumber knows. A known name
    // with a bad value notes the problem itself and still returns true, otherwise Read would also
    // report it as an unknown attribute.
    bool ReadAttribute(const std::string& name, const std::string& v, LayerDesc& d) {
        if (name == "sprite") {
            if (!SpriteFromName(trim(v), d.sprite))
                Note("unknown sprite");
        } else if (name == "blend") {
            // Compared without trimming, so " add" with a space is noted and the layer keeps the
            // value it had.
            if (v == "add" || v == "normal")
                d.additive = v == "add";
            else
                Note("expected add or normal");
        } else if (name == "space") {
            if (v == "world" || v == "local")
                d.localSpace = v == "local";
            else
                Note("expected world or local");
        } else if (name == "area") {
            static const std::pair<const char*, SpawnArea> kAreas[] = {{"point", SpawnArea::Point},
                                                                       {"circle", SpawnArea::Circle},
                                                                       {"ring", SpawnArea::Ring},
                                                                       {"rect", SpawnArea::Rect},
                                                                       {"line", SpawnArea::Line}};
            const auto* found =
                std::find_if(std::begin(kAreas), std::end(kAreas), [&](const auto& a) { return v == a.first; });
            if (found == std::end(kAreas))
                Note("unknown area");
            else
                d.area = found->second;
        } else if (name == "align") {
            if (v == "motion" || v == "none")
                d.alignToMotion = v == "motion";
            else
                Note("expected motion or none");
        } else if (name == "burst") {
            Int(v, d.burst, 0, 4096);
        } else if (name == "bursts") {
            Int(v, d.bursts, 1, 1000);
        } else if (name == "cap") {
            Int(v, d.cap, 1, 4096);
        } else if (name == "loop" || name == "radial" || name == "colorPerBurst" || name == "even") {
            // Read as a number from 0 to 1, so 2 is noted and counts as 1. As flag starts at 0,
            // unreadable text is noted and switches the option off. The last arm of the selection
            // below takes whichever name is left, so a name added to the condition above needs an
            // arm of its own.
            int flag = 0;
            Int(v, flag, 0, 1);
            (name == "loop"     ? d.loop
             : name == "radial" ? d.radial
             : name == "even"   ? d.even
                                : d.colourPerBurst) = flag != 0;
        } else if (name == "life") {
            RangeOf(v, d.life, 0.01f, 60.0f);
        } else if (name == "speed") {
            RangeOf(v, d.speed, -5000.0f, 5000.0f);
        } else if (name == "size") {
            RangeOf(v, d.size, 0.0f, 512.0f);
        } else if (name == "rotation") {
            RangeOf(v, d.rotation, -3600.0f, 3600.0f);
        } else if (name == "spin") {
            RangeOf(v, d.spin, -36000.0f, 36000.0f);
        } else if (name == "offset") {
            Pair(v, d.offsetX, d.offsetY, 5000.0f);
        } else if (name == "drift") {
            Pair(v, d.driftX, d.driftY, 5000.0f);
        } else if (name == "colors") {
            Palette(v, d.palette);
        } else if (name == "colorCurve") {
            Colours(v, d.colourCurve);
        } else if (name == "sizeCurve") {
            Scalars(v, d.sizeCurve, 0.0f, 100.0f);
        } else if (name == "alphaCurve") {
            Scalars(v, d.alphaCurve, 0.0f, 1.0f);
        } else {
            return ReadNumber(name, v, d);
        }
        return true;
    }

    // Handles the attributes that are a single float, through a table of name, member pointer and
    // inclusive limits. A new one needs only a row here. True means that the name was found, even
    // if its value was unreadable.
    bool ReadNumber(const std::string& name, const std::string& v, LayerDesc& d) {
        struct Number {
            const char* name;
            float LayerDesc::*field;
            float min, max;
        };
        static const Number kNumbers[] = {
            {"burstEvery", &LayerDesc::burstEvery, 0, 60},
            {"burstArea", &LayerDesc::burstArea, 0, 2000},
            {"rate", &LayerDesc::rate, 0, 5000},
            {"delay", &LayerDesc::delay, 0, 3600},
            {"duration", &LayerDesc::duration, 0, 3600},
            {"angle", &LayerDesc::angle, -3600, 3600},
            {"cone", &LayerDesc::cone, 0, 360},
            {"width", &LayerDesc::areaWidth, 0, 2000},
            {"height", &LayerDesc::areaHeight, 0, 2000},
            {"gravity", &LayerDesc::gravity, -10000, 10000},
            {"drag", &LayerDesc::drag, 0, 100},
            {"stretch", &LayerDesc::stretch, 0, 10},
            {"flip", &LayerDesc::flip, 0, 100},
            {"twinkle", &LayerDesc::twinkle, 0, 100},
            {"wobble", &LayerDesc::wobble, 0, 500},
            {"wobbleRate", &LayerDesc::wobbleRate, 0, 100},
        };
        for (const Number& n : kNumbers)
            if (name == n.name) {
                Float(v, d.*n.field, n.min, n.max);
                return true;
            }
        return false;
    }

    void Note(const char* why) { Note2(m_attribute ? m_attribute->name.c_str() : "layer", why); }
    void Note2(const char* what, const char* why) {
        std::string text = m_where + ", line " + std::to_string(m_element.line) + ": " + what;
        // The value is quoted only when what names the current attribute, and is cut to 40
        // characters to keep the message short.
        if (m_attribute && what == m_attribute->name)
            text += "=\"" + m_attribute->value.substr(0, 40) + "\"";
        m_problems.Add(text + ": " + why);
    }

    // The limits themselves are allowed. NaN, which would pass both comparisons, can't get here
    // because toNumber refuses it.
    template <class T> T Clamp(T v, T min, T max) {
        if (v < min || v > max) {
            Note("out of range, clamped");
            return std::clamp(v, min, max);
        }
        return v;
    }
    void Int(const std::string& v, int& out, int min, int max) {
        int read = 0;
        if (toInt(v, read))
            out = Clamp(read, min, max);
        else
            Note("not a whole number");
    }
    void Float(std::string_view v, float& out, float min, float max) {
        float read = 0;
        if (toFloat(v, read))
            out = Clamp(read, min, max);
        else
            Note("not a number");
    }
    // "a..b" or "a"; the ends are put in order.
    void RangeOf(const std::string& v, Range& out, float min, float max) {
        // A single dot is a decimal point, so "0.5..2" splits at the double dot into 0.5 and 2.
        // Without one, the same text is read into both ends, giving a range of zero width.
        const size_t dots = v.find("..");
        Range r;
        const bool ok = dots == std::string::npos ? toFloat(v, r.min) && toFloat(v, r.max)
                                                  : toFloat(std::string_view(v).substr(0, dots), r.min) &&
                                                        toFloat(std::string_view(v).substr(dots + 2), r.max);
        if (!ok) {
            Note("not a number or range");
            return;
        }
        // Swapped before clamping, which then keeps the order: a life of "90..0.5" becomes 0.5..90
        // and then 0.5..60.
        if (r.min > r.max)
            std::swap(r.min, r.max);
        out = {Clamp(r.min, min, max), Clamp(r.max, min, max)};
    }
    void Pair(const std::string& v, float& x, float& y, float limit) {
        const auto parts = words(v);
        float a = 0, b = 0;
        // Both numbers must be readable before either is stored, so a bad pair never changes just
        // one coordinate.
        if (parts.size() != 2 || !toFloat(parts[0], a) || !toFloat(parts[1], b)) {
            Note("expected \"x,y\"");
            return;
        }
        x = Clamp(a, -limit, limit);
        y = Clamp(b, -limit, limit);
    }
    void Palette(const std::string& v, std::vector<uint32_t>& out) {
        // Collected aside so that out changes only when the whole list is good. One bad word, or
        // one colour too many, drops the entire list and leaves the earlier palette in place.
        std::vector<uint32_t> read;
        for (std::string_view word : words(v)) {
            uint32_t rgb = 0;
            if (!toRgb(word, rgb) || read.size() >= size_t(LayerDesc::kMaxPalette)) {
                Note("expected up to 16 colours RRGGBB");
                return;
            }
            read.push_back(rgb);
        }
        if (read.empty())
            Note("no colour");
        else
            out = std::move(read);
    }
    // Keys "value@t"; the read function turns one value into the key.
    template <class Curve>
    void Keys(const std::string& v, Curve& out,
              const std::function<bool(std::string_view, typename Curve::Key&)>& readValue) {
        // Filled aside and copied over out at the end, so a bad key leaves the earlier curve whole
        // and a good text replaces it entirely, including the default alpha keys.
        Curve curve;
        float lastT = 0;
        for (std::string_view word : words(v)) {
            const size_t at = word.find('@');
            typename Curve::Key key{};
            // The count is tested before anything is stored, which keeps the write below inside
            // the fixed array. Only a falling t is refused: two keys on the same t are allowed and
            // make a sudden step. The first key need not be at 0 nor the last at 1, as At holds
            // the end values.
            if (at == std::string_view::npos || curve.count >= kMaxCurveKeys || !toFloat(word.substr(at + 1), key.t) ||
                key.t < 0 || key.t > 1 || (curve.count > 0 && key.t < lastT) || !readValue(word.substr(0, at), key)) {
                Note("expected up to 8 keys value@t, t rising from 0 to 1");
                return;
            }
            lastT = key.t;
            curve.keys[curve.count++] = key;
        }
        if (curve.count == 0)
            Note("no key");
        else
            out = curve;
    }
    void Scalars(const std::string& v, ScalarCurve& out, float min, float max) {
        // A value outside min and max rejects the whole curve here; it isn't clamped as single
        // numbers are. For alphaCurve, "1@0 1.5@1" is therefore refused entirely.
        Keys<ScalarCurve>(v, out, [&](std::string_view s, ScalarCurve::Key& key) {
            return toFloat(s, key.value) && key.value >= min && key.value <= max;
        });
    }
    void Colours(const std::string& v, ColourCurve& out) {
        Keys<ColourCurve>(v, out, [](std::string_view s, ColourCurve::Key& key) {
            // A "*" stands for the colour handed to ColourCurve::At, so no RGB value is read for
            // such a key.
            key.palette = s == "*";
            return key.palette || toRgb(s, key.rgb);
        });
    }

    const XmlElement& m_element;
    const std::string& m_where;
    EffectProblems& m_problems;
    const XmlAttribute* m_attribute = nullptr;
};

// Adds at most one emitter to out. One with a bad or repeated number is dropped with all its
// layers, while one without layers is still added.
void readEmitter(const std::vector<XmlElement>& elements, int index, EffectFileDesc& out, EffectProblems& problems) {
    const XmlElement& e = elements[size_t(index)];
    const std::string* id = e.Find("id");
    int number = -1;
    if (!id || !toInt(*id, number) || number < 0 || number > EffectFileDesc::kMaxEmitterNumber) {
        problems.Add("Emitter at line " + std::to_string(e.line) + ": no id from 0 to " +
                     std::to_string(EffectFileDesc::kMaxEmitterNumber) + ", skipped");
        return;
    }
    const std::string where = "Emitter " + std::to_string(number);
    // The first emitter to claim a number keeps it, so Find has a single match for each number.
    if (out.Find(number) >= 0) {
        problems.Add(where + " at line " + std::to_string(e.line) + ": the number is taken, skipped");
        return;
    }
    EmitterDesc emitter;
    emitter.number = number;
    if (const std::string* name = e.Find("name"))
        emitter.name = *name;
    // An element's descendants follow it in document order; the first
    // element whose parent comes before it ends them.
    for (size_t i = size_t(index) + 1; i < elements.size() && elements[i].parent >= index; ++i) {
        const XmlElement& child = elements[i];
        // A deeper descendant has a parent index above this emitter's and is passed over without a
        // note; only direct children count.
        if (child.parent != index)
            continue;
        if (child.name != "Layer") {
            problems.Add(where + ", line " + std::to_string(child.line) + ": unknown element <" + child.name + ">");
        } else if (emitter.layers.size() >= EmitterDesc::kMaxLayers) {
            problems.Add(where + ": more than 8 layers, the rest skipped");
            break;
        } else {
            emitter.layers.push_back(LayerReader(child, where, problems).Read());
        }
    }
    out.emitters.push_back(std::move(emitter));
}

} // namespace

// Needs keys in rising t, since the first key at or after t ends the segment used. Before the
// first key and after the last, the value stays level; an empty curve gives 1. With the default
// alpha keys, t = 0.85 lies halfway between 0.7 and 1, so the result is 0.5.
float ScalarCurve::At(float t) const {
    if (count == 0)
        return 1.0f;
    if (t <= keys[0].t)
        return keys[0].value;
    for (int i = 1; i < count; ++i)
        if (t <= keys[i].t)
            return lerp(keys[i - 1].value, keys[i].value, between(t, keys[i - 1].t, keys[i].t));
    return keys[count - 1].value;
}

// Works like ScalarCurve::At, but palette keys are replaced by own before blending, so one curve
// serves particles of different colours. With keys "*@0 FFFFFF@1" and own FF0000, t = 0.5 gives
// FF8080. An empty curve gives own throughout.
uint32_t ColourCurve::At(float t, uint32_t own) const {
    auto colour = [own](const Key& k) { return k.palette ? own : k.rgb; };
    if (count == 0)
        return own;
    if (t <= keys[0].t)
        return colour(keys[0]);
    for (int i = 1; i < count; ++i)
        if (t <= keys[i].t)
            return lerpRgb(colour(keys[i - 1]), colour(keys[i]), between(t, keys[i - 1].t, keys[i].t));
    return colour(keys[count - 1]);
}

// The default alpha stays full up to t = 0.7 and then falls to 0 at t = 1. The count must match
// the number of keys set here, as At looks at no others.
LayerDesc::LayerDesc() {
    alphaCurve.count = 3;
    alphaCurve.keys[0] = {0.0f, 1.0f};
    alphaCurve.keys[1] = {0.7f, 1.0f};
    alphaCurve.keys[2] = {1.0f, 0.0f};
}

// The later of the last burst and the end of the steady rate. With delay 1, 3 bursts every 0.5 and
// no rate, bursts fall at 1, 1.5 and 2, so the end is 2; a rate with duration 4 moves it to 5.
// Neither loop nor the life of the particles is counted.
float LayerDesc::EmissionEnd() const {
    float end = delay;
    if (burst > 0)
        end = std::max(end, delay + float(bursts - 1) * burstEvery);
    if (rate > 0)
        end = std::max(end, delay + duration);
    return end;
}

// Returns the position in emitters, not the emitter's number, or -1 when there is none. The
// position can differ from the number, as emitters are stored in file order.
int EffectFileDesc::Find(int number) const {
    for (size_t i = 0; i < emitters.size(); ++i)
        if (emitters[i].number == number)
            return int(i);
    return -1;
}

// Keeps the text of the first problem and only counts the later ones, so a badly broken file can't
// build up an endless report.
void EffectProblems::Add(const std::string& problem) {
    if (first.empty())
        first = problem;
    else
        ++more;
}

// Sets error only when it returns false, and out then has no emitters. A true result can still
// come with problems, or with no emitter at all. The problems are not cleared here, so an object
// used for several files adds them up.
bool ReadEffectFile(const XmlDocument& document, EffectFileDesc& out, std::string& error, EffectProblems& problems) {
    out.emitters.clear();
    const std::vector<XmlElement>& elements = document.Elements();
    if (elements.empty() || elements[0].name != "Flare") {
        error = elements.empty() ? "no elements" : "the root is <" + elements[0].name + ">, not <Flare>";
        return false;
    }
    const std::string* version = elements[0].Find("version");
    if (!version || trim(*version) != "1") {
        error = "not version 1 of the format";
        return false;
    }
    for (size_t i = 1; i < elements.size(); ++i) {
        // Element 0 is the root, so this keeps its direct children; layers and deeper elements are
        // left to readEmitter.
        if (elements[i].parent != 0)
            continue;
        // Counts the emitters accepted so far, so those skipped for a bad number don't use up the
        // limit. The break also ends the search for unknown elements further down.
        if (elements[i].name == "Emitter" && out.emitters.size() >= EffectFileDesc::kMaxEmitters) {
            problems.Add("more than " + std::to_string(EffectFileDesc::kMaxEmitters) + " emitters, the rest skipped");
            break;
        }
        if (elements[i].name == "Emitter")
            readEmitter(elements, int(i), out, problems);
        else
            problems.Add("line " + std::to_string(elements[i].line) + ": unknown element <" + elements[i].name + ">");
    }
    return true;
}

} // namespace FlareParticles
