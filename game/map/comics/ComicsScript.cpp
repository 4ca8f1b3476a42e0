/*
 * Turns the XML of one numbered comics into the scenes, objects, animations, texts and sounds that
 * playback works through. Read hands each start tag to ReadElement, which opens a scene at its
 * background and passes the name parts it finds to AddPart. A part joins the newest scene, an
 * animation the newest object or layer in it, and a call the newest action, so the order of
 * elements in the XML decides what belongs to what. Texts, samples and pictures are fetched
 * through the host.
 */
#include "game/map/comics/ComicsScript.h"

#include "framework/xml/XMLParser.h"
#include "game/settings/SettingsXml.h"

#include <cfloat>

namespace Quill {

namespace {

using SettingsXml::Contains;
using SettingsXml::Flag;
using SettingsXml::Int;
using SettingsXml::Text;

// Script values may be any size: they are brought into the range of their
// field rather than converted out of it.
float ToFloat(double value) {
    if (value > double(FLT_MAX))
        return FLT_MAX;
    if (value < -double(FLT_MAX))
        return -FLT_MAX;
    // NaN fails both comparisons above and arrives here, staying NaN.
    return static_cast<float>(value);
}

float Real(const XMLElement& e, const wchar_t* name) {
    return ToFloat(SettingsXml::Double(e, name));
}

// A decimal in the file, truncated to a whole number.
int RealInt(const XMLElement& e, const wchar_t* name) {
    return SettingsXml::Truncate(SettingsXml::Double(e, name));
}

// The name parts in the order they are looked for; a name holding several
// makes one record for each.
const wchar_t* const kParts[] = {
    L"Object_",  L"Move_",    L"Fade_",      L"Walk_",     L"Scale_",    L"Image_",    L"Action_", L"RemoveObj_",
    L"PlaySnd_", L"StopSnd_", L"RemoveLay_", L"Text_",     L"Zoom_",     L"Rotate_",   L"Sound_",  L"Layer_",
    L"LayerMv_", L"LayerFd_", L"LayerWlk_",  L"LayerScl_", L"LayerImg_", L"LayerRtt_",
};

constexpr int kScreenWidth = 800, kScreenHeight = 600;

// The times every animation element carries.
struct Times {
    // Objects get a layerStart of 0. Only walks and rotations are stopped by end; moves, fades and
    // scales finish at their targets.
    float start, layerStart, end;
};

template <class Element> Element Timed(const Times& times) {
    Element element;
    element.start = times.start;
    element.layerStart = times.layerStart;
    element.end = times.end;
    return element;
}

// Each animation list comes twice: the working list and the list as read.
template <class Element>
void AddBoth(std::vector<Element>& working, std::vector<Element>& pristine, const Element& element) {
    // Playback erases finished elements from the working list, and RestartLayer refills it from
    // the pristine one, so both must start out equal.
    working.push_back(element);
    pristine.push_back(element);
}

} // namespace

void ComicsScript::Read(XMLParser& parser) {
    XMLElement e;
    while (parser.NextElement(&e))
        if (e.type == XMLElement::TYPE_START)
            ReadElement(e);
}

void ComicsScript::ReadElement(const XMLElement& e) {
    const std::wstring comics = L"Comics_" + std::to_wstring(mNumber);
    // The whole name is compared, so comics 1 does not also match Comics_12.
    if (e.section == L"Comicses" && e.value == comics) {
        sound = Text(e, L"sound");
        return;
    }
    // Scenes must be numbered from 1 without gaps: with two scenes read, only the background of
    // Scene_3 opens the next one.
    if (e.value == L"Background" &&
        e.section == L"Comicses/" + comics + L"/Scene_" + std::to_wstring(scenes.size() + 1))
        StartScene(e);
    // The order of kParts matters for a name with several parts: Object_ comes before Move_, so
    // the object exists when the move looks for it. Action_ likewise precedes its calls, and
    // Layer_ the layer animations.
    for (const wchar_t* part : kParts)
        if (Contains(e.value, part))
            AddPart(part, e);
}

void ComicsScript::StartScene(const XMLElement& e) {
    Comics::sScene scene;
    scene.background = Picture(e, L"image");
    scene.end = Real(e, L"end");
    const int fadeSpeed = RealInt(e, L"fadespeed");
    // The value is truncated first, so 0.5 also ends up as 1; negative speeds pass through.
    scene.fadeSpeed = fadeSpeed == 0 ? 1 : fadeSpeed;
    scene.dontDrawLayer = SettingsXml::Double(e, L"dontdrawlayer") != 0;
    if (QuillImage* picture = scene.background.Get()) {
        // Each direction is scaled on its own: a 1000 by 600 picture gets scaleX 0.8 and keeps its
        // scaleY. Smaller pictures are not enlarged.
        if (picture->GetWidth() > kScreenWidth)
            scene.scaleX = float(kScreenWidth) / float(picture->GetWidth());
        if (picture->GetHeight() > kScreenHeight)
            scene.scaleY = float(kScreenHeight) / float(picture->GetHeight());
    }
    scenes.push_back(std::move(scene));
}

void ComicsScript::AddPart(const std::wstring& part, const XMLElement& e) {
    // Every kind belongs to a scene: before the first, there is none.
    if (scenes.empty())
        return;
    // This reference holds only for the current call, since adding a scene may move the whole
    // list.
    Comics::sScene& scene = scenes.back();
    if (part == L"Object_" || part == L"Layer_") {
        const bool layer = part == L"Layer_";
        (layer ? scene.layers : scene.objects).push_back(ReadObject(e, layer));
    } else if (part == L"Action_") {
        // RunAction picks an action by its place in this list, not by id: onStart 2 runs the
        // second action read for the scene.
        Comics::sAction action;
        action.id = RealInt(e, L"id");
        scene.actions.push_back(action);
    } else if (part == L"RemoveObj_" || part == L"PlaySnd_" || part == L"StopSnd_" || part == L"RemoveLay_") {
        if (scene.actions.empty())
            return;
        Comics::sActionCall call;
        call.operation = part == L"PlaySnd_"     ? Comics::kPlaySound
                         : part == L"StopSnd_"   ? Comics::kStopSound
                         : part == L"RemoveObj_" ? Comics::kRemoveObject
                                                 : Comics::kRemoveLayer;
        // The id of a sound, object or layer, which RunActionCall searches for in the scene when
        // the call runs.
        call.value = RealInt(e, L"value1");
        scene.actions.back().calls.push_back(call);
    } else if (part == L"Text_") {
        scene.texts.push_back(ReadText(e));
    } else if (part == L"Zoom_") {
        scene.zooms.push_back(ReadZoom(e));
    } else if (part == L"Sound_") {
        scene.sounds.push_back(ReadSound(e));
    } else if (part.compare(0, 5, L"Layer") == 0) {
        // Layer_ itself was taken above, so only animations get here: LayerMv_ becomes Mv_.
        AddAnimation(part.substr(5), e, true);
    } else {
        AddAnimation(part, e, false);
    }
}

// Needs at least one scene. The pointer is good only until another object or layer is added to the
// same list.
Comics::sObject* ComicsScript::LastObject(bool layer) {
    std::vector<Comics::sObject>& list = layer ? scenes.back().layers : scenes.back().objects;
    return list.empty() ? nullptr : &list.back();
}

Comics::sObject ComicsScript::ReadObject(const XMLElement& e, bool layer) {
    Comics::sObject o;
    o.image = Picture(e, L"image");
    o.x = Real(e, L"x");
    o.y = Real(e, L"y");
    o.start = Real(e, L"start");
    // UpdateLayers runs no actions, so a layer does not read them.
    if (!layer) {
        o.onStart = RealInt(e, L"onStart");
        o.onEnd = RealInt(e, L"onEnd");
    }
    o.repeat = Flag(e, L"repeat");
    o.id = RealInt(e, L"id");
    if (layer)
        o.layerStart = Real(e, L"layerstrt");
    return o;
}

// kind is the object form's name part; the layer forms are mapped onto it.
void ComicsScript::AddAnimation(const std::wstring& kind, const XMLElement& e, bool layer) {
    Comics::sObject* o = LastObject(layer);
    if (!o)
        return;
    // For a layer, layerStart is on the scene clock and start on the free clock; an object's start
    // is on the scene clock.
    const Times times{Real(e, L"start"), layer ? Real(e, L"layerstrt") : 0.0f, Real(e, L"end")};
    if (kind == L"Move_" || kind == L"Mv_") {
        auto m = Timed<Comics::sMove>(times);
        m.targetX = Int(e, L"x");
        m.targetY = Int(e, L"y");
        m.speed = Real(e, L"speed");
        AddBoth(o->moves, o->movesPristine, m);
    } else if (kind == L"Fade_" || kind == L"Fd_") {
        auto f = Timed<Comics::sFade>(times);
        f.speed = Real(e, L"speed");
        f.targetAlpha = Int(e, L"alpha");
        AddBoth(o->fades, o->fadesPristine, f);
    } else if (kind == L"Walk_" || kind == L"Wlk_") {
        auto w = Timed<Comics::sWalk>(times);
        w.amplitude = Real(e, L"amp");
        // A distance in x, not a time: with 100, the walk is at full amplitude at x 25 and back at
        // its base near x 50. With 0 it does not bob.
        w.period = Real(e, L"dur");
        w.stepTicks = Int(e, L"speed");
        AddBoth(o->walks, o->walksPristine, w);
    } else if (kind == L"Scale_" || kind == L"Scl_") {
        auto s = Timed<Comics::sScale>(times);
        s.targetScale = Real(e, L"scale");
        s.speed = Real(e, L"speed");
        AddBoth(o->scales, o->scalesPristine, s);
    } else if (kind == L"Image_" || kind == L"Img_") {
        auto p = Timed<Comics::sImageSwap>(times);
        p.x = Int(e, L"x");
        p.y = Int(e, L"y");
        p.image = Picture(e, L"image");
        // When set, the swap changes only the picture and x and y are ignored.
        p.keepPlace = Flag(e, L"dontChangeCoords");
        AddBoth(o->pictureChanges, o->pictureChangesPristine, p);
    } else if (kind == L"Rotate_" || kind == L"Rtt_") {
        auto r = Timed<Comics::sRotate>(times);
        r.x = Int(e, L"x");
        r.y = Int(e, L"y");
        r.speed = Real(e, L"speed");
        // Any dest other than 0 turns the other way.
        r.clockwise = SettingsXml::Double(e, L"dest") == 0;
        AddBoth(o->rotations, o->rotationsPristine, r);
    }
}

Comics::sText ComicsScript::ReadText(const XMLElement& e) {
    Comics::sText t;
    t.startTime = Real(e, L"start_time");
    t.endTime = Real(e, L"end_time");
    t.speed = Real(e, L"speed");
    t.text = mHost.GetText(L"IDS_COMICS_TEXT_" + std::to_wstring(RealInt(e, L"textid")));
    t.onStart = RealInt(e, L"onStart");
    t.onEnd = RealInt(e, L"onEnd");
    t.avatar = Int(e, L"avatar");
    t.dontStopScene = Flag(e, L"dontstopscene");
    const std::wstring& sample = Text(e, L"sound");
    // A text without a sound loads nothing and keeps the default sampleId.
    if (!sample.empty()) {
        t.sound.path = sample;
        t.sound.sampleId = mHost.LoadSample(sample);
    }
    return t;
}

Comics::sZoom ComicsScript::ReadZoom(const XMLElement& e) const {
    Comics::sZoom z;
    z.x = float(Int(e, L"x"));
    z.y = float(Int(e, L"y"));
    z.startTime = Real(e, L"start_time");
    z.endTime = Real(e, L"end_time");
    // Both speeds are in hundredths of magnification: 50 changes it by 0.5 times the frame
    // fraction per step.
    z.speed = Real(e, L"speed");
    z.zoom = Real(e, L"zoom");
    z.zoomOutSpeed = Real(e, L"zoomoutspeed");
    return z;
}

Comics::sSound ComicsScript::ReadSound(const XMLElement& e) {
    Comics::sSound s;
    s.start = Real(e, L"start");
    s.end = Real(e, L"end");
    s.id = RealInt(e, L"id");
    s.path = Text(e, L"path");
    s.repeat = Flag(e, L"repeat");
    s.volume = RealInt(e, L"volume");
    // The path is stored beside the id because the id may later hold another sample; HoldsSample
    // is given both before playing.
    s.sampleId = mHost.LoadSample(s.path);
    return s;
}

ImageRef ComicsScript::Picture(const XMLElement& e, const wchar_t* name) {
    // An element without a picture draws nothing; no file is asked for.
    const std::wstring& picture = Text(e, name);
    return picture.empty() ? ImageRef() : mHost.LoadPicture(L"data/" + picture);
}

// Reads the parser to its end. The last matching element wins, and without one the caller's
// percent comes back unchanged. The size is not checked against a range.
int ComicsScript::ReadTextAreaPercent(XMLParser& parser, int percent) {
    XMLElement e;
    while (parser.NextElement(&e))
        if (e.type == XMLElement::TYPE_START && e.section == L"Settings/Options" && e.value == L"TextArea")
            percent = Int(e, L"size");
    return percent;
}

} // namespace Quill
