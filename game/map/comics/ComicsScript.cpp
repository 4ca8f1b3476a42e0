#include "game/map/comics/ComicsScript.h"

#include "framework/util/StringUtil.h"
#include "framework/xml/XMLParser.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace Quill {

namespace {

// Script values may be any size: they are brought into the range of their
// field rather than converted out of it.
int TruncateToInt(double value) {
    if (!(value > double(INT_MIN)))
        return value != value ? 0 : INT_MIN;
    if (value >= double(INT_MAX))
        return INT_MAX;
    return static_cast<int>(value);
}

float ToFloat(double value) {
    if (value > double(FLT_MAX))
        return FLT_MAX;
    if (value < -double(FLT_MAX))
        return -FLT_MAX;
    return static_cast<float>(value);
}

const std::wstring& Attribute(const XMLElement& e, const wchar_t* name) {
    static const std::wstring kNone;
    const auto it = e.attributes.find(name);
    return it == e.attributes.end() ? kNone : it->second;
}

double Real(const XMLElement& e, const wchar_t* name) {
    double value = 0;
    if (!StringToDouble(Attribute(e, name), &value))
        return 0;
    return value;
}

float RealF(const XMLElement& e, const wchar_t* name) {
    return ToFloat(Real(e, name));
}

int RealInt(const XMLElement& e, const wchar_t* name) {
    return TruncateToInt(Real(e, name));
}

int Integer(const XMLElement& e, const wchar_t* name) {
    int value = 0;
    if (!StringToInt(Attribute(e, name), &value))
        return 0;
    return value;
}

bool Contains(const std::wstring& name, const wchar_t* part) {
    return name.find(part) != std::wstring::npos;
}

// The name parts in the order they are looked for; a name holding several
// makes one record for each.
const wchar_t* const kParts[] = {
    L"Object_",  L"Move_",    L"Fade_",      L"Walk_",     L"Scale_",    L"Image_",    L"Action_", L"RemoveObj_",
    L"PlaySnd_", L"StopSnd_", L"RemoveLay_", L"Text_",     L"Zoom_",     L"Rotate_",   L"Sound_",  L"Layer_",
    L"LayerMv_", L"LayerFd_", L"LayerWlk_",  L"LayerScl_", L"LayerImg_", L"LayerRtt_",
};

constexpr int kScreenWidth = 800, kScreenHeight = 600;

// Each animation list comes twice: the working list and the list as read.
template <class Element>
void AddBoth(std::vector<Element>& working, std::vector<Element>& pristine, const Element& element) {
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
    if (e.section == L"Comicses" && e.value == comics) {
        sound = Attribute(e, L"sound");
        return;
    }
    if (e.value == L"Background" &&
        e.section == L"Comicses/" + comics + L"/Scene_" + std::to_wstring(scenes.size() + 1))
        StartScene(e);
    for (const wchar_t* part : kParts)
        if (Contains(e.value, part))
            AddPart(part, e);
}

void ComicsScript::StartScene(const XMLElement& e) {
    Comics::sScene scene;
    scene.background = Picture(e, L"image");
    scene.end = RealF(e, L"end");
    const int fadeSpeed = RealInt(e, L"fadespeed");
    scene.fadeSpeed = fadeSpeed == 0 ? 1 : fadeSpeed;
    scene.dontDrawLayer = Real(e, L"dontdrawlayer") != 0;
    if (QuillImage* picture = scene.background.Get()) {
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
    Comics::sScene& scene = scenes.back();
    if (part == L"Object_" || part == L"Layer_") {
        const bool layer = part == L"Layer_";
        (layer ? scene.layers : scene.objects).push_back(ReadObject(e, layer));
    } else if (part == L"Action_") {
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
        call.value = RealInt(e, L"value1");
        scene.actions.back().calls.push_back(call);
    } else if (part == L"Text_") {
        scene.texts.push_back(ReadText(e));
    } else if (part == L"Zoom_") {
        scene.zooms.push_back(ReadZoom(e));
    } else if (part == L"Sound_") {
        scene.sounds.push_back(ReadSound(e));
    } else if (part.compare(0, 5, L"Layer") == 0) {
        AddAnimation(part.substr(5), e, true);
    } else {
        AddAnimation(part, e, false);
    }
}

Comics::sObject* ComicsScript::LastObject(bool layer) {
    std::vector<Comics::sObject>& list = layer ? scenes.back().layers : scenes.back().objects;
    return list.empty() ? nullptr : &list.back();
}

Comics::sObject ComicsScript::ReadObject(const XMLElement& e, bool layer) {
    Comics::sObject o;
    o.image = Picture(e, L"image");
    o.x = RealF(e, L"x");
    o.y = RealF(e, L"y");
    o.start = RealF(e, L"start");
    if (!layer) {
        o.onStart = RealInt(e, L"onStart");
        o.onEnd = RealInt(e, L"onEnd");
    }
    o.repeat = Integer(e, L"repeat") == 1;
    o.id = RealInt(e, L"id");
    if (layer)
        o.layerStart = RealF(e, L"layerstrt");
    return o;
}

// kind is the object form's name part; the layer forms are mapped onto it.
void ComicsScript::AddAnimation(const std::wstring& kind, const XMLElement& e, bool layer) {
    Comics::sObject* o = LastObject(layer);
    if (!o)
        return;
    const float start = RealF(e, L"start"), end = RealF(e, L"end");
    const float layerStart = layer ? RealF(e, L"layerstrt") : 0.0f;
    if (kind == L"Move_" || kind == L"Mv_") {
        Comics::sMove m;
        m.start = start, m.layerStart = layerStart, m.end = end;
        m.targetX = Integer(e, L"x");
        m.targetY = Integer(e, L"y");
        m.speed = RealF(e, L"speed");
        AddBoth(o->moves, o->movesPristine, m);
    } else if (kind == L"Fade_" || kind == L"Fd_") {
        Comics::sFade f;
        f.start = start, f.layerStart = layerStart, f.end = end;
        f.speed = RealF(e, L"speed");
        f.targetAlpha = Integer(e, L"alpha");
        AddBoth(o->fades, o->fadesPristine, f);
    } else if (kind == L"Walk_" || kind == L"Wlk_") {
        Comics::sWalk w;
        w.start = start, w.layerStart = layerStart, w.end = end;
        w.amplitude = RealF(e, L"amp");
        w.period = RealF(e, L"dur");
        w.stepTicks = Integer(e, L"speed");
        AddBoth(o->walks, o->walksPristine, w);
    } else if (kind == L"Scale_" || kind == L"Scl_") {
        Comics::sScale s;
        s.start = start, s.layerStart = layerStart, s.end = end;
        s.targetScale = RealF(e, L"scale");
        s.speed = RealF(e, L"speed");
        AddBoth(o->scales, o->scalesPristine, s);
    } else if (kind == L"Image_" || kind == L"Img_") {
        Comics::sImageSwap p;
        p.start = start, p.layerStart = layerStart, p.end = end;
        p.x = Integer(e, L"x");
        p.y = Integer(e, L"y");
        p.image = Picture(e, L"image");
        p.keepPlace = Integer(e, L"dontChangeCoords") == 1;
        AddBoth(o->pictureChanges, o->pictureChangesPristine, p);
    } else if (kind == L"Rotate_" || kind == L"Rtt_") {
        Comics::sRotate r;
        r.x = Integer(e, L"x");
        r.y = Integer(e, L"y");
        r.start = start, r.layerStart = layerStart, r.end = end;
        r.speed = RealF(e, L"speed");
        r.clockwise = Real(e, L"dest") == 0;
        AddBoth(o->rotations, o->rotationsPristine, r);
    }
}

Comics::sText ComicsScript::ReadText(const XMLElement& e) {
    Comics::sText t;
    t.startTime = RealF(e, L"start_time");
    t.endTime = RealF(e, L"end_time");
    t.speed = RealF(e, L"speed");
    t.text = mHost.GetText(L"IDS_COMICS_TEXT_" + std::to_wstring(RealInt(e, L"textid")));
    t.onStart = RealInt(e, L"onStart");
    t.onEnd = RealInt(e, L"onEnd");
    t.avatar = Integer(e, L"avatar");
    t.dontStopScene = Integer(e, L"dontstopscene") == 1;
    const std::wstring& sample = Attribute(e, L"sound");
    if (!sample.empty()) {
        t.sound.path = sample;
        t.sound.sampleId = mHost.LoadSample(sample);
    }
    return t;
}

Comics::sZoom ComicsScript::ReadZoom(const XMLElement& e) const {
    Comics::sZoom z;
    z.x = float(Integer(e, L"x"));
    z.y = float(Integer(e, L"y"));
    z.startTime = RealF(e, L"start_time");
    z.endTime = RealF(e, L"end_time");
    z.speed = RealF(e, L"speed");
    z.zoom = RealF(e, L"zoom");
    z.zoomOutSpeed = RealF(e, L"zoomoutspeed");
    return z;
}

Comics::sSound ComicsScript::ReadSound(const XMLElement& e) {
    Comics::sSound s;
    s.start = RealF(e, L"start");
    s.end = RealF(e, L"end");
    s.id = RealInt(e, L"id");
    s.path = Attribute(e, L"path");
    s.repeat = Integer(e, L"repeat") == 1;
    s.volume = RealInt(e, L"volume");
    s.sampleId = mHost.LoadSample(s.path);
    return s;
}

ImageRef ComicsScript::Picture(const XMLElement& e, const wchar_t* name) {
    // An element without a picture draws nothing; no file is asked for.
    const std::wstring& picture = Attribute(e, name);
    return picture.empty() ? ImageRef() : mHost.LoadPicture(L"data/" + picture);
}

int ComicsScript::ReadTextAreaPercent(XMLParser& parser, int percent) {
    XMLElement e;
    while (parser.NextElement(&e))
        if (e.type == XMLElement::TYPE_START && e.section == L"Settings/Options" && e.value == L"TextArea")
            percent = Integer(e, L"size");
    return percent;
}

} // namespace Quill
