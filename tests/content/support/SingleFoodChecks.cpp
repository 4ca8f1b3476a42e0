// What the treat counters read: their pictures by kind and level, the
// buttons and treats, the workers' strips at a counter against the
// Device_ grids, the counters' places, zones, slots and buttons on the
// screen and inside their pictures, the campaign's counter codes and
// kinds, and work sounds that loop without a click.
#include "content/support/ContentChecks.h"

#include "engine/sound/KSound.h"
#include "platform/dsound/SoundDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace contentcheck {

namespace {

const std::string kFile = "data/properties/settings_ingame.xml";
// Named and Find compare this with the end of an element's section, so whatever stands above
// Settings in the path doesn't matter.
const std::string kSection = "Settings/InGame/SimpleFoodMakers";
// This list and the two after it run in step: one person index picks the name, the stand point's x
// and its y. The names are also the prefixes of the Device_ attributes, as in Male_cols. Index 3,
// the hero, gets a strip path of its own in CheckWorkStrips.
const char* const kPersons[4] = {"Male", "FeMale", "Blonde", "Hero"};
const char* const kStandX[4] = {"personal_male_x", "personal_FeMale_x", "personal_Blonde_x", "hero_x"};
const char* const kStandY[4] = {"personal_male_y", "personal_FeMale_y", "personal_Blonde_y", "hero_y"};
const char* const kPlaces[3] = {"left", "right", "bottom"};
// Used to build the names of the work sounds, so each word must match its file name exactly.
const char* const kKindWords[8] = {"ice", "cake", "juice", "potato", "tea", "cocktail", "lollipop", "candyfloss"};
// kMakers serves as the number of counters at a place, of slots at a counter and of frames in a
// Food_ list; changing it changes all three checks.
constexpr int kKinds = 8, kMakers = 3;

std::string Num(int n) {
    return std::to_string(n);
}

// Tests only that the attributes are there; their values are left to the caller.
bool HasAll(const Element& e, const std::vector<std::string>& attributes) {
    for (const std::string& a : attributes)
        if (!e.attributes.count(a))
            return false;
    return true;
}

struct Area {
    double x = 0, y = 0, w = 0, h = 0;
    // Touching edges count as inside, so an area of no size works as a point, and (800, 600) still
    // lies on kScreen. A negative width could slip through, which is why callers also test that
    // width and height are above 0.
    bool Inside(const Area& outer) const {
        return x >= outer.x && y >= outer.y && x + w <= outer.x + outer.w && y + h <= outer.y + outer.h;
    }
};

// The game's screen in pixels, against which counters and stand points are measured.
const Area kScreen{0, 0, 800, 600};

// The picture rectangle of an element placed at (x, y) plus its offsets.
Area PictureArea(const Element& e, double x, double y) {
    return {x + Decimal(e, "pic_x"), y + Decimal(e, "pic_y"), Decimal(e, "pic_wid"), Decimal(e, "pic_hei")};
}

struct Size {
    long w = 0, h = 0;
};

// Callers take a width of 0 as a picture that is missing or doesn't decode.
Size SizeOf(const std::string& path) {
    Size s;
    PictureSize(path + ".png", &s.w, &s.h);
    return s;
}

// Every counter picture has one size (the settings give one frame for all
// kinds and levels); returns it, or 0 x 0 after naming the odd ones.
Size CheckCounterPictures(Problems& problems) {
    // Stays 0 x 0 until a picture decodes. If none does, every rectangle later measured against
    // the counter fails as well, so look at the picture problems first.
    Size first;
    for (int kind = 0; kind < kKinds; ++kind) {
        std::vector<std::string> paths;
        // Kind 0 gives ice_table_0_0_1 to ice_table_0_0_3 and then ice_table_0_2: four pictures a
        // kind, 32 in all. Kinds count from 0 here, but from 1 in the button names.
        for (int level = 1; level <= 3; ++level)
            paths.push_back("data/singlefoodmaker/ice_table_" + Num(kind) + "_0_" + Num(level));
        paths.push_back("data/singlefoodmaker/ice_table_" + Num(kind) + "_2");
        for (const std::string& path : paths) {
            const Size s = SizeOf(path);
            if (s.w == 0) {
                problems.push_back(path + ".png: missing or does not decode");
                // A missing picture must not set the common size, nor be reported a second time
                // for differing from it.
                continue;
            }
            // The first picture that decodes is the measure for the rest. If that one is the odd
            // one out, all the others are reported instead of it.
            if (first.w == 0)
                first = s;
            else if (s.w != first.w || s.h != first.h)
                problems.push_back(path + ".png: not the size of the other counters");
        }
    }
    return first;
}

// The buttons' highlights share one size too; the treats are all there.
Size CheckButtonsAndTreats(Problems& problems) {
    Size button;
    for (int kind = 1; kind <= kKinds; ++kind)
        for (int variant = 1; variant <= 3; ++variant) {
            const std::string path = "data/singlefoodmaker/butt_sfood_" + Num(kind) + "_" + Num(variant);
            const Size s = SizeOf(path);
            if (s.w == 0)
                problems.push_back(path + ".png: missing or does not decode");
            else if (button.w == 0)
                button = s;
        }
    // Three treats a kind make 24, and each needs its plain, _glow and _shdw picture.
    for (int food = 1; food <= 3 * kKinds; ++food)
        for (const char* suffix : {"", "_glow", "_shdw"})
            NeedPicture(problems, "data/singlefoodmaker/sfood_" + Num(food) + suffix);
    return button;
}

// Matches a part of the name and keeps the file's order, which callers rely on when they index the
// result. The pointers last only as long as the elements passed in.
std::vector<const Element*> Named(const std::vector<Element>& elements, const std::string& section,
                                  const std::string& part) {
    std::vector<const Element*> out;
    for (const Element& e : elements)
        if (e.section.ends_with(section) && e.name.find(part) != std::string::npos)
            out.push_back(&e);
    return out;
}

// Needs the whole name, takes the first of any duplicates and gives nullptr when there is none, so
// callers test the result before reading it.
const Element* Find(const std::vector<Element>& elements, const std::string& section, const std::string& name) {
    for (const Element& e : elements)
        if (e.section.ends_with(section) && e.name == name)
            return &e;
    return nullptr;
}

// Each place's three counters and zones: on the screen, the zone over its
// counter's picture, the picture within the drawn counter, the workers'
// stand points on the screen.
void CheckPlaces(Problems& problems, const std::vector<Element>& elements, Size counter) {
    const std::vector<std::string> makerAttributes = {"x",        "y",        "priority", "pic_x",    "pic_y",
                                                      "pic_wid",  "pic_hei",  kStandX[0], kStandY[0], kStandX[1],
                                                      kStandY[1], kStandX[2], kStandY[2], kStandX[3], kStandY[3]};
    for (const char* place : kPlaces) {
        // The underscore after SimpleFoodMaker keeps the zones out of this list, since their names
        // go on with Zone at that point.
        const auto makers = Named(elements, kSection, std::string("SimpleFoodMaker_") + place + "_");
        const auto zones = Named(elements, kSection, std::string("SimpleFoodMakerZone_") + place + "_");
        // The loop below indexes three of each, so a short list has to end this place here.
        // Elements past the third are not looked at.
        if (makers.size() < size_t(kMakers) || zones.size() < size_t(kMakers)) {
            problems.push_back(kFile + ": SimpleFoodMakers needs three counters and three zones " + place);
            continue;
        }
        for (int i = 0; i < kMakers; ++i) {
            // Counter and zone are paired by their position in the file, not by name, so both
            // lists must keep the same order.
            const Element& m = *makers[size_t(i)];
            const Element& z = *zones[size_t(i)];
            const std::string owner = kFile + ": SimpleFoodMakers/" + m.name;
            if (!HasAll(m, makerAttributes) ||
                !HasAll(z, {"x", "y", "priority", "pic_x", "pic_y", "pic_wid", "pic_hei"})) {
                problems.push_back(owner + " or " + z.name + " lacks a place attribute");
                // Going on would work out rectangles from missing values and bury this problem
                // under false ones.
                continue;
            }
            const double x = Decimal(m, "x"), y = Decimal(m, "y");
            const Area picture = PictureArea(m, x, y);
            // The drawn counter takes its size from the real picture, while the rectangle above
            // takes it from the settings. With x 100, pic_x 10 and pic_wid 100 the rectangle runs
            // from 110 to 210, which fits a picture 120 wide, drawn from 100 to 220.
            const Area drawn{x, y, double(counter.w), double(counter.h)};
            if (picture.w <= 0 || picture.h <= 0 || !picture.Inside(drawn))
                problems.push_back(owner + ": its picture rectangle lies outside the counter picture");
            if (!drawn.Inside(kScreen))
                problems.push_back(owner + ": the counter leaves the screen");
            // A zone carries its own screen position; unlike the stand points below, it isn't an
            // offset from the counter.
            const Area zone = PictureArea(z, Decimal(z, "x"), Decimal(z, "y"));
            if (zone.w <= 0 || zone.h <= 0 || !zone.Inside(drawn))
                problems.push_back(kFile + ": SimpleFoodMakers/" + z.name + " does not lie on its counter");
            for (int person = 0; person < 4; ++person) {
                // Stand points are offsets from the counter's corner: a counter at x 700 with
                // personal_male_x 120 puts the man at 820, off the screen.
                const Area stand{x + Decimal(m, kStandX[person]), y + Decimal(m, kStandY[person]), 0, 0};
                if (!stand.Inside(kScreen))
                    problems.push_back(owner + ": the " + kPersons[person] + " stand point leaves the screen");
            }
        }
    }
    for (const char* name : {"InOut_left", "InOut_right", "InOut_bottom"}) {
        const Element* e = Find(elements, kSection, name);
        if (!e || !HasAll(*e, {"dx", "dy"}))
            problems.push_back(kFile + ": SimpleFoodMakers needs " + name + " with dx and dy");
    }
    const Element* cost = Find(elements, kSection, "Upgrade_cost");
    if (!cost || !HasAll(*cost, {"value_c_x", "value_c_y", "bttn_x", "bttn_y"}))
        problems.push_back(kFile + ": SimpleFoodMakers needs Upgrade_cost with its label and button offsets");
    const Element* flare = Find(elements, kSection, "Flare");
    if (!flare || !HasAll(*flare, {"dx", "dy"}))
        problems.push_back(kFile + ": SimpleFoodMakers needs Flare with dx and dy");
}

// The three slots: a point and a gauge offset each, and a treat frame per
// slot in each of the five Food_ lists.
void CheckSlots(Problems& problems, const std::vector<Element>& elements) {
    const Element* food = Find(elements, kSection, "Food");
    const Element* scale = Find(elements, kSection, "Scale");
    for (int slot = 1; slot <= kMakers; ++slot) {
        if (!food || !HasAll(*food, {"c_x_" + Num(slot), "c_y_" + Num(slot)}))
            problems.push_back(kFile + ": SimpleFoodMakers/Food needs the point of slot " + Num(slot));
        if (!scale || !HasAll(*scale, {"dx_" + Num(slot), "dy_" + Num(slot)}))
            problems.push_back(kFile + ": SimpleFoodMakers/Scale needs the gauge offset of slot " + Num(slot));
    }
    // The first treat's picture stands for all of them: the frames of all five lists are measured
    // against its size.
    const Size treat = SizeOf("data/singlefoodmaker/sfood_1");
    for (int list = 1; list <= 5; ++list) {
        const auto frames = Named(elements, kSection, "Food_" + Num(list) + "_");
        if (frames.size() < size_t(kMakers))
            problems.push_back(kFile + ": SimpleFoodMakers needs three Food_" + Num(list) + "_ frames");
        // Every frame found is measured, including those past the third.
        for (const Element* e : frames) {
            const Area frame = PictureArea(*e, 0, 0);
            if (frame.w <= 0 || frame.h <= 0 || !frame.Inside({0, 0, double(treat.w), double(treat.h)}))
                problems.push_back(kFile + ": SimpleFoodMakers/" + e->name + " does not lie on the treat picture");
        }
    }
}

// Each kind's three buttons lie on the counter's front and within their
// highlight picture.
void CheckButtons(Problems& problems, const std::vector<Element>& elements, Size counter, Size button) {
    for (int kind = 1; kind <= kKinds; ++kind) {
        // The buttons sit in a section of their own for each kind, one level below the counters'
        // section.
        const std::string section = kSection + "/SimpleFoodMaker_buttons_" + Num(kind);
        for (int b = 1; b <= 3; ++b) {
            const Element* e = Find(elements, section, "Button_" + Num(b));
            const std::string owner = kFile + ": SimpleFoodMaker_buttons_" + Num(kind) + "/Button_" + Num(b);
            if (!e || !HasAll(*e, {"x", "y", "pic_x", "pic_y", "pic_wid", "pic_hei"})) {
                problems.push_back(owner + " is missing or incomplete");
                continue;
            }
            // A button's x and y count from the counter picture's corner, so the outer area starts
            // at 0, 0 and not at a place on the screen.
            const Area place = PictureArea(*e, Decimal(*e, "x"), Decimal(*e, "y"));
            if (place.w <= 0 || place.h <= 0 || !place.Inside({0, 0, double(counter.w), double(counter.h)}))
                problems.push_back(owner + ": leaves the counter picture");
            // Placed at 0, 0, the rectangle is the part cut from the highlight: pic_x 4 with
            // pic_wid 30 needs a highlight at least 34 wide.
            if (!PictureArea(*e, 0, 0).Inside({0, 0, double(button.w), double(button.h)}))
                problems.push_back(owner + ": larger than its highlight picture");
        }
    }
}

// A Device_ entry per kind (its drawing offsets) covers every counter
// index too (its grid and loop frame); every worker's strip holds the grid.
void CheckWorkStrips(Problems& problems, const std::vector<Element>& elements) {
    const auto devices = Named(elements, kSection, "Device_");
    if (devices.size() < size_t(kKinds))
        problems.push_back(kFile + ": SimpleFoodMakers needs a Device_ entry for each of the eight kinds, has " +
                           Num(int(devices.size())));
    // All the entries are checked, also those past the eighth.
    for (const Element* e : devices) {
        for (int person = 0; person < 4; ++person) {
            const std::string p = kPersons[person];
            if (!HasAll(*e, {p + "_dx", p + "_dy", p + "_cols", p + "_rows", p + "_cycle_frame"})) {
                problems.push_back(kFile + ": SimpleFoodMakers/" + e->name + " lacks a value of " + p);
                continue;
            }
            // The casts cut fractions off, so 4.9 columns count as 4.
            const long cols = long(Decimal(*e, p + "_cols")), rows = long(Decimal(*e, p + "_rows"));
            const long cycle = long(Decimal(*e, p + "_cycle_frame"));
            // Frames count from 0, so a 4 x 2 grid has loop frames 0 to 7 and 8 is refused. The
            // grid must be refused here as well, because the strips below are divided by cols and
            // rows.
            if (cols < 1 || rows < 1 || cycle < 0 || cycle >= cols * rows) {
                problems.push_back(kFile + ": SimpleFoodMakers/" + e->name + ": the " + p +
                                   " grid needs a cel and a loop frame below the cel count");
                continue;
            }
            std::vector<std::string> strips;
            // The hero has a single strip; each of the other three has one per level, so an entry
            // is held against ten strips.
            if (person == 3)
                strips.push_back("data/hero/ice_1");
            else
                for (int level = 1; level <= 3; ++level)
                    strips.push_back(std::string("data/staff_") +
                                     (person == 0   ? "man_"
                                      : person == 1 ? "female_"
                                                    : "blonde_") +
                                     Num(level) + "/ice_1");
            for (const std::string& strip : strips) {
                const Size s = SizeOf(strip);
                if (s.w == 0 || s.w % cols != 0 || s.h % rows != 0)
                    problems.push_back(strip + ".png: missing or not a grid of " + Num(int(cols)) + " x " +
                                       Num(int(rows)) + " cels (" + e->name + ")");
            }
        }
    }
}

// An empty part becomes -1, which CheckLevels then reports as a kind outside its range: "0,3,,5"
// gives 0, 3, -1, 5. A comma at the very end adds nothing, and empty text gives an empty list.
std::vector<int> ListOf(const std::string& text) {
    std::vector<int> out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t comma = text.find(',', at);
        const std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        out.push_back(part.empty() ? -1 : std::atoi(part.c_str()));
        if (comma == std::string::npos)
            break;
        at = comma + 1;
    }
    return out;
}

// The right-hand codes of every story level: ten digits whose placement
// digits are codes 0-5, and a kind (0-7) for every counter they make.
// Level 1 also equips the survival and relax kitchens with three counters.
void CheckLevels(Problems& problems) {
    const std::string file = "data/properties/levels.xml";
    // Both carry over from one element to the next, as the elements come as a flat list: Level_
    // sets the level, Managers its code, and DeviceTypes is judged by the two. Within a level,
    // Managers must therefore come before DeviceTypes.
    std::string level, code;
    int checked = 0;
    for (const Element& e : elementsOf(file)) {
        if (e.name.rfind("Level_", 0) == 0 && e.section.ends_with("Levels")) {
            level = e.name;
            // Without this, a level that has no Managers would be judged by the code of the level
            // before.
            code.clear();
        }
        // A missing code turns into empty text, which fails the ten-digit test below.
        if (e.name == "Managers")
            code = e.attributes.count("right") ? e.attributes.at("right") : "";
        if (e.name != "DeviceTypes" || level.empty())
            continue;
        // Counted before the code is judged, so a file whose levels are all faulty isn't also
        // reported as having none.
        ++checked;
        const std::string owner = file + ": " + level;
        if (code.size() != 10 || code.find_first_not_of("0123456789") != std::string::npos) {
            problems.push_back(owner + ": the right-hand code needs ten digits");
            continue;
        }
        int makers = 0;
        // The digits go in pairs, and the first of each pair, at 0, 2, 4, 6 and 8, is the
        // placement; 5 adds no counter. For 1052305050 these are 1, 5, 3, 5, 5, so two counters
        // need a kind. The walk stops at the third counter, and later pairs are not read.
        for (size_t slot = 0; slot < 5 && makers < kMakers; ++slot) {
            const char placement = code[2 * slot];
            if (placement > '5')
                problems.push_back(owner + ": counter code " + std::string(1, placement) + " is not 0-5");
            else if (placement != '5')
                ++makers;
        }
        // Overrides the count from the code, so Level_1 must name three kinds even where its own
        // code places fewer.
        if (level == "Level_1")
            makers = kMakers;
        const auto kinds = ListOf(e.attributes.count("singleTypes") ? e.attributes.at("singleTypes") : "");
        if (int(kinds.size()) < makers)
            problems.push_back(owner + ": singleTypes names fewer kinds than the level has counters");
        // Looks at the whole list, including kinds beyond the number of counters.
        for (int kind : kinds)
            if (kind < 0 || kind >= kKinds)
                problems.push_back(owner + ": singleTypes holds a kind outside 0-7");
    }
    // Without this, an unreadable file or a renamed element would pass in silence, as the loop
    // would have nothing to judge.
    if (checked == 0)
        problems.push_back(file + ": no levels with DeviceTypes");
}

// The 16-bit samples of a sound as the game decodes it; empty when it
// does not decode.
std::vector<int16_t> Samples(const std::string& file, int* channels, int* rate) {
    // The sound lives only as long as this function, so the samples are copied out before it
    // returns.
    KSound sound;
    if (!sound.loadSample(file.c_str(), 100, true, 1))
        return {};
    plat::SoundBuffer* voice = sound.getVoice(0);
    // The bytes are read as int16_t below, so any other sample width would give nonsense.
    if (!voice || voice->format().bitsPerSample != 16)
        return {};
    *channels = voice->format().channels;
    *rate = int(voice->format().samplesPerSec);
    void *first = nullptr, *second = nullptr;
    uint32_t firstBytes = 0, secondBytes = 0;
    if (voice->lock(0, 0, &first, &firstBytes, &second, &secondBytes, true) != plat::kSoundOk)
        return {};
    // Two bytes make one sample, and the channels stay interleaved: in stereo, left and right take
    // turns. All the index steps in CheckWorkLoops build on that.
    std::vector<int16_t> out(firstBytes / 2);
    std::copy_n(static_cast<const int16_t*>(first), out.size(), out.begin());
    voice->unlock(first, firstBytes, second, secondBytes);
    return out;
}

// The root of the mean square, a measure of loudness: samples 3 and 4 give the root of 12.5, about
// 3.5. The caller must keep from + count within the sound; a count of 0 gives 0 instead of
// dividing by zero.
double Rms(const std::vector<int16_t>& s, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count; ++i)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(std::max<size_t>(count, 1)));
}

// A work sound loops all through the work: the last and first 10 ms must
// be about as loud, and the step across the seam no larger than the
// largest step inside the sound, or the loop clicks once a turn.
void CheckWorkLoops(Problems& problems) {
    for (const char* word : kKindWords) {
        std::string file = "data/sounds/simplefood_" + std::string(word) + "_process";
        // The .ogg is taken when both exist. With neither, the name ends in .wav, and that is the
        // file the problem names.
        file += fs::is_regular_file(file + ".ogg") ? ".ogg" : ".wav";
        int channels = 0, rate = 0;
        const std::vector<int16_t> s = Samples(file, &channels, &rate);
        // Ten milliseconds over all channels: 44100 Hz in stereo gives 441 x 2 = 882 samples. When
        // Samples fails early, the rate is still 0 and so is the window.
        const size_t window = size_t(rate / 100) * size_t(std::max(channels, 1));
        // At least 40 ms are asked for, so head and tail can't overlap. The test for an empty
        // window is needed too: with no samples and no window, the length test alone would let the
        // file through.
        if (s.size() < 4 * window || window == 0) {
            problems.push_back(file + ": missing, does not decode or too short to loop");
            continue;
        }
        const double head = Rms(s, 0, window), tail = Rms(s, s.size() - window, window);
        // Loudness below 1 counts as silence at the seam and is refused. Otherwise the louder end
        // may be at most twice the other: 1000 against 1900 passes, against 2100 it doesn't.
        if (head < 1 || tail < 1 || std::max(head, tail) > 2 * std::min(head, tail))
            problems.push_back(file + ": its end and start differ in loudness, the loop jumps");
        int largest = 0;
        // One step back lands on the same channel's previous sample; neighbours in the list would
        // compare left with right.
        const size_t step = size_t(channels);
        for (size_t i = step; i < s.size(); ++i)
            largest = std::max(largest, std::abs(int(s[i]) - int(s[i - step])));
        // Each channel's last sample is held against its first, with one limit shared by all
        // channels. If the largest inner step is 1200, going from 300 to 1400 passes at 1100, and
        // from 300 to 1600 is reported at 1300.
        for (size_t c = 0; c < step; ++c)
            if (std::abs(int(s[c]) - int(s[s.size() - step + c])) > largest)
                problems.push_back(file + ": the loop's seam clicks");
    }
}

} // namespace

void checkSingleFood(Problems& problems) {
    // The two picture checks come first because the sizes they return are the measure for the
    // places and buttons below.
    const Size counter = CheckCounterPictures(problems);
    const Size button = CheckButtonsAndTreats(problems);
    const std::vector<Element> elements = elementsOf(kFile);
    if (elements.empty()) {
        problems.push_back(kFile + ": missing or unreadable");
        // Without the settings, each check below would report every element as missing; the level
        // and sound checks are skipped with them, though they read other files.
        return;
    }
    CheckPlaces(problems, elements, counter);
    CheckSlots(problems, elements);
    CheckButtons(problems, elements, counter, button);
    CheckWorkStrips(problems, elements);
    CheckLevels(problems);
    CheckWorkLoops(problems);
}

} // namespace contentcheck
