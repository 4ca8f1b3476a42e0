// The resource manager's manifest reader: "ResourceManifest" holding
// "Resources" groups, whose empty child elements ("Image", "Sound", "Font",
// "SetDefaults", "Music", "Movie") become records.
#include "framework/resources/ResourceManager.h"

#include "engine/system/KMiscTools.h"
#include "framework/util/FrameworkGlobals.h"
#include "framework/util/PathUtil.h"
#include "framework/xml/XMLParser.h"

#include <cwchar>

namespace Quill {

namespace {

// The result points into the element's own attribute map, so it must not be kept after the element
// is read into again or destroyed. Null means absent; an attribute with empty text gives a pointer
// to an empty string.
const std::wstring* Attribute(const XMLElement& e, const wchar_t* name) {
    const auto it = e.attributes.find(name);
    return it == e.attributes.end() ? nullptr : &it->second;
}

// Only presence counts, not the value: nopurge="false" still switches purging off.
bool Has(const XMLElement& e, const wchar_t* name) {
    return e.attributes.count(name) != 0;
}

// Manifest integers are lenient: leading blanks and one sign, digits up to
// the first other character, 0 without digits, saturated at the 32-bit
// limits.
int ManifestInt(const std::wstring& text) {
    int value = 0;
    ReadLenientInt(text, &value);
    return value;
}

// The fallback applies only when the attribute is missing. One that is present without digits
// gives 0, so rows="" means 0 rows and not the default 1.
int ManifestInt(const XMLElement& e, const wchar_t* name, int absent) {
    const std::wstring* v = Attribute(e, name);
    return v ? ManifestInt(*v) : absent;
}

// The defaults pass through the narrow conversion, as every path does on
// its way to the file layer, so what is stored is what will be opened.
std::wstring ThroughNarrow(const std::wstring& text) {
    return NarrowToWide(WideToNarrow(text));
}

} // namespace

// Cuts the text at each comma and reads every piece as a manifest integer. Empty pieces count as
// 0, so "5,,7" gives 5, 0, 7 and a trailing comma adds a 0. The result always has at least one
// entry, since empty text gives a single 0.
void ResourceManager::ParseIntVector(const std::wstring& text, std::vector<int>& out) {
    out.clear();
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(L',', start);
        out.push_back(
            ManifestInt(text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start)));
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
}

// Opens the file and skips ahead to the first start tag, which has to be ResourceManifest. From
// there DoParseResources takes over the reader and releases it; on the other paths it is released
// here.
bool ResourceManager::ParseResourcesFile(const std::wstring& path) {
    m_xml = std::make_unique<XMLParser>();
    if (!m_xml->OpenFile(path)) {
        Fail(L"Quill::ResourceManager::ParseResourcesFile : ERROR : Resource file not found: " + path);
        m_xml.reset();
        return false;
    }
    XMLElement e;
    while (!m_xml->HasFailed()) {
        if (!m_xml->NextElement(&e)) {
            // Recorded before the general message after the loop, so a reader error is the one
            // that is kept. A file that simply ends without a start tag falls through to the
            // "Expecting ResourceManifest" text.
            if (m_xml->HasFailed())
                Fail(L"Quill::ResourceManager::ParseResourcesFile : ERROR : " + m_xml->GetErrorText());
            break;
        }
        if (e.type == XMLElement::TYPE_START) {
            if (e.value == L"ResourceManifest")
                return DoParseResources();
            break;
        }
    }
    Fail(L"Quill::ResourceManager::ParseResourceFile : ERROR : Expecting ResourceManifest tag.");
    // The reader goes now: errors recorded later are not the manifest's and
    // must not carry its position.
    m_xml.reset();
    return false;
}

// Walks the Resources sections under the manifest element. Needs m_xml open and positioned just
// after the ResourceManifest start tag. Errors leave the loop with break instead of return, so the
// cleanup at the end runs on every path.
bool ResourceManager::DoParseResources() {
    XMLElement e;
    while (!m_xml->HasFailed() && m_xml->NextElement(&e)) {
        if (e.type == XMLElement::TYPE_START) {
            if (e.value != L"Resources") {
                Fail(L"Quill::ResourceManager::DoParseResources : ERROR : Invalid Section '" + e.value + L"'.");
                break;
            }
            const std::wstring* id = Attribute(e, L"id");
            m_curGroup = id ? *id : std::wstring();
            // Pointers to std::map values stay valid while other groups are added. A second
            // section with the same id, in whatever case, goes on filling the same list.
            m_curGroupList = &m_groups[m_curGroup];
            if (m_curGroup.empty()) {
                Fail(L"Quill::ResourceManager::DoParseResources : ERROR : No id specified.");
                break;
            }
            // ParseResources consumes the section's own end tag, so an end tag met in this loop
            // does not belong to a section and is passed over.
            if (!ParseResources())
                break;
        } else if (e.type == XMLElement::TYPE_TEXT) {
            Fail(L"Quill::ResourceManager::DoParseResources : ERROR : Element Not Expected '" + e.value + L"'.");
            break;
        }
    }
    // Must come before the reader is released, because Fail takes the line and file name from it.
    // If a section already recorded an error, that one stays.
    if (m_xml->HasFailed())
        Fail(L"Quill::ResourceManager::DoParseResources : ERROR : " + m_xml->GetErrorText());
    m_xml.reset();
    // Loading has not started: nothing may walk the list the parse chose.
    m_curGroupList = nullptr;
    // The result is the shared error flag, so an error recorded before this parse also makes it
    // false.
    return !m_hadError;
}

// Reads the children of one Resources section up to its end tag. Each child is checked for unknown
// attributes first, then turned into a record or into new defaults, and the first failure ends the
// section.
bool ResourceManager::ParseResources() {
    XMLElement e;
    while (m_xml->NextElement(&e)) {
        switch (e.type) {
        case XMLElement::TYPE_START: {
            if (!CheckResourceAttributes(e))
                return false;
            bool ok;
            if (e.value == L"Image")
                ok = ParseImageResource(e);
            else if (e.value == L"Sound")
                ok = ParseSoundResource(e);
            else if (e.value == L"Font")
                ok = ParseFontResource(e);
            else if (e.value == L"SetDefaults")
                ok = ParseSetDefaults(e);
            else if (e.value == L"Music")
                ok = ParseMusicResource(e);
            else if (e.value == L"Movie")
                ok = ParseMovieResource(e);
            else
                return Fail(L"Quill::ResourceManager::ParseResources : ERROR : Invalid Section '" + e.value + L"'.");
            if (!ok)
                return false;
            XMLElement end;
            // A child's end tag has to follow its start tag directly, so text or nested elements
            // inside a resource are refused. Consuming it here also means that the end tag seen by
            // the switch is the section's own.
            if (!m_xml->NextElement(&end) || end.type != XMLElement::TYPE_END)
                return Fail(L"Quill::ResourceManager::ParseResources : ERROR : Unexpected element found '" + end.value +
                            L"'.");
            break;
        }
        case XMLElement::TYPE_TEXT:
            return Fail(L"Quill::ResourceManager::ParseResources : ERROR : Element Not Expected '" + e.value + L"'.");
        case XMLElement::TYPE_END:
            return true;
        default:
            break;
        }
    }
    // Reached when the reader gives no more elements before the section's end tag. No text is
    // recorded here; DoParseResources adds the reader's own error if it has one.
    return false;
}

// Runs before a record is made, so a misspelt attribute stops the parse instead of being silently
// ignored. An element without a whitelist passes here, and ParseResources then refuses it if its
// name is unknown.
bool ResourceManager::CheckResourceAttributes(const XMLElement& element) {
    const std::set<std::wstring>* allowed = ResourceAttributeWhitelist(element.value);
    if (!allowed)
        return true;
    // Used only in the message, which reads for instance "Unknown image modifier: 'colour'."
    const std::wstring kind = element.value == L"SetDefaults" ? element.value : ToLowerCase(element.value);
    for (const auto& attribute : element.attributes)
        if (!allowed->count(attribute.first))
            return Fail(L"Quill::ResourceManager::CheckResourceAttributes : ERROR : Unknown " + kind + L" modifier: '" +
                        attribute.first + L"'.");
    return true;
}

// The defaults affect only the elements that come after this one. They are not reset between
// sections, so they hold until another SetDefaults replaces them, and an attribute left out keeps
// its earlier value. With path="images", a later path="bg.png" becomes "images/bg.png".
bool ResourceManager::ParseSetDefaults(const XMLElement& element) {
    if (const std::wstring* path = Attribute(element, L"path"))
        m_defaultPath = ThroughNarrow(StripTrailingSlash(*path) + L"/");
    if (const std::wstring* prefix = Attribute(element, L"idprefix"))
        m_defaultIdPrefix = ThroughNarrow(StripTrailingSlash(*prefix));
    return true;
}

// Fills the fields shared by all kinds and hands the record to the map and the current group.
// Ownership passes in with res: after a true result the map owns the record and the caller's raw
// pointer stays usable, but after false the caller must not touch that pointer.
bool ResourceManager::ParseCommonResource(const XMLElement& element, std::unique_ptr<BaseRes> res, ResMap& map) {
    const std::wstring* path = Attribute(element, L"path");
    if (!path || path->empty())
        return Fail(L"Quill::ResourceManager::ParseCommonResource : ERROR : No path specified.");
    res->attributes = element.attributes;
    // Values starting with "!" are markers and not file paths, so they get no default path. Only
    // the exact text "!program" marks a record as made by the program.
    if ((*path)[0] == L'!') {
        res->path = *path;
        res->fromProgram = *path == L"!program";
    } else {
        res->path = m_defaultPath + *path;
    }
    const std::wstring* id = Attribute(element, L"id");
    // Without an id attribute the name is taken from the path. The default prefix is added in both
    // cases: idprefix="IMG_" with id="BG" gives "IMG_BG".
    res->id = m_defaultIdPrefix + (id ? *id : GetPathFileName(res->path, true));
    res->group = m_curGroup;
    // Covers a call made outside DoParseResources, which resets the list to null when it ends.
    if (!m_curGroupList)
        m_curGroupList = &m_groups[m_curGroup];

    BaseRes* record = res.get();
    // Ids are unique within one kind only, so an image and a sound may share one. The record joins
    // the group list only after the map has accepted it; otherwise a refused duplicate would leave
    // a dangling pointer in the list.
    if (!map.emplace(record->id, std::move(res)).second)
        return Fail(L"Quill::ResourceManager::ParseCommonResource : ERROR : Resource already defined.");
    m_curGroupList->push_back(record);
    return true;
}

bool ResourceManager::ParseImageResource(const XMLElement& e) {
    auto owned = std::make_unique<ImageRes>();
    // The pointer is taken before ownership moves into the map, and the remaining fields are set
    // through it. If a later attribute is refused, the record stays registered and the parse fails
    // as a whole.
    ImageRes* res = owned.get();
    if (!ParseCommonResource(e, std::move(owned), m_imageMap))
        return false;

    res->purge = !Has(e, L"nopurge");
    res->findAlpha = !Has(e, L"noalpha");
    if (const std::wstring* mode = Attribute(e, L"wrapmode")) {
        const std::wstring lower = ToLowerCase(*mode);
        if (lower == L"repeat")
            res->wrapMode = 1;
        else if (lower == L"mirror")
            res->wrapMode = 2;
        else
            return Fail(L"Quill::ResourceManager::ParseImageResource : ERROR : Invalid wrap mode: '" + *mode + L"'");
    }
    if (const std::wstring* variant = Attribute(e, L"variant"))
        res->variant = *variant;
    // An explicit alpha image or alpha grid turns findAlpha off, even when noalpha is not given.
    if (const std::wstring* alpha = Attribute(e, L"alphaimage")) {
        res->alphaImage = *alpha;
        res->findAlpha = false;
    }
    if (const std::wstring* grid = Attribute(e, L"alphagrid")) {
        res->alphaGrid = *grid;
        res->findAlpha = false;
    }
    res->rows = ManifestInt(e, L"rows", 1);
    res->cols = ManifestInt(e, L"cols", 1);
    bool tooMany = false;
    // The product is formed in 64 bits because two large values overflow an int: 70000 rows of
    // 70000 columns make 4,900,000,000. The warning is skipped when "total" is present, since the
    // product is then unused.
    const int cels = ClampToInt(static_cast<long long>(res->rows) * res->cols, &tooMany);
    if (tooMany && !Has(e, L"total"))
        KMiscTools::log("Quill::ResourceManager::ParseImageResource : WARNING : %d rows of %d columns in %s are "
                        "beyond any frame count; %d frames are used",
                        res->rows, res->cols, WideToNarrow(res->path).c_str(), cels);
    // Lets a sheet have unused cels at its end: 4 rows of 5 columns give 20 frames, but total="18"
    // gives 18.
    res->numFrames = ManifestInt(e, L"total", cels);

    if (const std::wstring* anim = Attribute(e, L"anim")) {
        const std::wstring lower = ToLowerCase(*anim);
        if (lower == L"none")
            res->animInfo.type = AnimInfo::kNone;
        else if (lower == L"once")
            res->animInfo.type = AnimInfo::kOnce;
        else if (lower == L"pingpong")
            res->animInfo.type = AnimInfo::kPingPong;
        else if (lower == L"loop")
            res->animInfo.type = AnimInfo::kLoop;
        else
            return Fail(L"Quill::ResourceManager::ParseImageResource : ERROR : Invalid animation type: '" + *anim +
                        L"'");
    }
    // The timing attributes are read only for an animated image; on others they are accepted and
    // have no effect.
    if (res->animInfo.type != AnimInfo::kNone) {
        AnimInfo& info = res->animInfo;
        info.frameDelay = ManifestInt(e, L"framedelay", 1);
        if (const std::wstring* delays = Attribute(e, L"perframedelay"))
            ParseIntVector(*delays, info.perFrameDelays);
        if (const std::wstring* map = Attribute(e, L"framemap"))
            ParseIntVector(*map, info.frameMap);
        info.numFrames = res->numFrames;
        if (res->numFrames > AnimInfo::kMaxFrames)
            KMiscTools::log("Quill::ResourceManager::ParseImageResource : WARNING : %s animates %d frames; the "
                            "first %d are used",
                            WideToNarrow(res->path).c_str(), res->numFrames, AnimInfo::kMaxFrames);
        // Called last, when the frame delay, the per-frame delays and the frame map are already in
        // info.
        info.Compute(res->numFrames, ManifestInt(e, L"begindelay", 0), ManifestInt(e, L"enddelay", 0));
    }

    if (const std::wstring* colorize = Attribute(e, L"colorize")) {
        std::vector<int> channels;
        ParseIntVector(*colorize, channels);
        // The count is tested along with the range because the four channels are indexed below.
        // "255,128,0" fails for having three values. Accepted channels are 0 to 255, so a parsed
        // colour can never be mistaken for the default red of -1, which means no colouring.
        bool ok = channels.size() == 4;
        for (int c : channels)
            ok = ok && c >= 0 && c <= 255;
        if (!ok)
            return Fail(L"Quill::ResourceManager::ParseImageResource : ERROR : Colorize color out of range.");
        res->color = Color(channels[0], channels[1], channels[2], channels[3]);
    }
    if (const std::wstring* rotation = Attribute(e, L"rotation")) {
        res->rotation = ManifestInt(*rotation);
        // A written rotation of 0 is refused as well; an image without rotation leaves the
        // attribute out.
        if (res->rotation != 90 && res->rotation != 180 && res->rotation != 270)
            return Fail(L"Quill::ResourceManager::ParseImageResource : ERROR : Invalid rotation value.");
    }
    res->mirrorX = Has(e, L"mirrorx");
    res->mirrorY = Has(e, L"mirrory");
    res->hue = ManifestInt(e, L"hue", 0);
    // Both scales are stored as text without a check, so a malformed one does not fail the parse.
    if (const std::wstring* scale = Attribute(e, L"scalex"))
        res->scaleX = *scale;
    if (const std::wstring* scale = Attribute(e, L"scaley"))
        res->scaleY = *scale;
    return true;
}

bool ResourceManager::ParseSoundResource(const XMLElement& e) {
    auto owned = std::make_unique<SoundRes>();
    SoundRes* res = owned.get();
    if (!ParseCommonResource(e, std::move(owned), m_soundMap))
        return false;
    // Text without digits reads as 0 and passes the range check, giving a silent sound instead of
    // an error.
    res->volume = ManifestInt(e, L"volume", 100);
    if (res->volume < 0 || res->volume > 100)
        return Fail(L"Quill::ResourceManager::ParseSoundResource : ERROR : Failed to load sound: " + res->path +
                    L", modifier volume must be in range [MIN_VOLUME..MAX_VOLUME].");
    return true;
}

bool ResourceManager::ParseMusicResource(const XMLElement& e) {
    auto owned = std::make_unique<MusicRes>();
    MusicRes* res = owned.get();
    if (!ParseCommonResource(e, std::move(owned), m_musicMap))
        return false;
    res->volume = ManifestInt(e, L"volume", 100);
    // The range is checked while parsing, so a bad volume is reported with its place in the
    // manifest.
    if (res->volume < 0 || res->volume > 100)
        return Fail(L"Quill::ResourceManager::ParseMusicResource : ERROR : Failed to load stream: " + res->path +
                    L", modifier volume must be in range [MIN_VOLUME..MAX_VOLUME]");
    res->forceLoad = Has(e, L"forceload");
    return true;
}

bool ResourceManager::ParseFontResource(const XMLElement& e) {
    auto owned = std::make_unique<FontRes>();
    FontRes* res = owned.get();
    if (!ParseCommonResource(e, std::move(owned), m_fontMap))
        return false;
    if (const std::wstring* variant = Attribute(e, L"variant"))
        res->variant = *variant;
    // A path without a "." is taken for a bitmap-font description.
    const size_t dot = res->path.rfind(L'.');
    // The dot test comes first because substr throws when given npos. The extension is compared in
    // lower case, so "title.TTF" counts as TrueType and then needs a size.
    res->trueType = dot != std::wstring::npos && ToLowerCase(res->path.substr(dot)) == L".ttf";
    if (res->trueType) {
        const std::wstring* size = Attribute(e, L"size");
        if (!size)
            return Fail(L"Quill::ResourceManager::ParseFontResource : ERROR : FreeType Font needs modifier 'size'.");
        // A size without digits reads as 0 and is refused by the same test as 0 or a negative
        // size. For other fonts the attribute is not read, and size stays 0.
        res->size = ManifestInt(*size);
        if (res->size < 1)
            return Fail(L"Quill::ResourceManager::ParseFontResource : ERROR : Free Type Font modifier 'size' out of "
                        L"range.");
    }
    return true;
}

bool ResourceManager::ParseMovieResource(const XMLElement& e) {
    auto owned = std::make_unique<MovieRes>();
    MovieRes* res = owned.get();
    if (!ParseCommonResource(e, std::move(owned), m_movieMap))
        return false;
    // Only the wish to preload is noted; no movie is created while the manifest is read.
    res->preload = Has(e, L"preload");
    return true;
}

} // namespace Quill
