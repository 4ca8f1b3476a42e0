/*
 * Holds the run-time side of the resource manager: handing out loaded resources by id, freeing
 * them by group, counting them and recording errors. The five kind maps own the records, and
 * freeing a resource empties its record but leaves it in its map, so the same record can be filled
 * again. Lookups share one template that finds the record and checks that it is loaded. Every
 * failure goes through Fail, which keeps a single text and flag for the whole manager, and the
 * lookups throw with that text.
 */
#include "framework/resources/ResourceManager.h"

#include "engine/system/KMiscTools.h"
#include "framework/graphics/QuillImage.h"
#include "framework/sound/MusicManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/xml/XMLParser.h"
#include "platform/system/Files.h"

namespace Quill {

// --- records ---

void ResourceManager::SoundRes::DeleteResource() {
    // Resetting the id to -1 afterwards makes a second call do nothing, so a group may be freed
    // twice without releasing a sample twice.
    if (soundId >= 0 && owner)
        owner->ReleaseSample(soundId);
    soundId = -1;
}

void ResourceManager::MusicRes::DeleteResource() {
    if (streamId >= 0 && owner)
        owner->UnloadStream(streamId);
    streamId = -1;
}

// --- the manager ---

ResourceManager::ResourceManager() = default;

// The group lists hold raw pointers into the maps, so they go first. Sound and music records give
// their ids back only in DeleteResource, not when they are destroyed, hence the explicit call
// before each map is cleared. The sound and music managers that loaded them must therefore still
// exist here.
ResourceManager::~ResourceManager() {
    m_groups.clear();
    m_curGroupList = nullptr;
    for (ResMap* map : {&m_imageMap, &m_soundMap, &m_musicMap, &m_fontMap, &m_movieMap}) {
        for (auto& entry : *map)
            entry.second->DeleteResource();
        map->clear();
    }
}

void ResourceManager::SetManagers(ImageManager* images, SoundManager* sounds, MusicManager* music, FontManager* fonts) {
    m_images = images;
    m_sounds = sounds;
    m_music = music;
    m_fonts = fonts;
}

// An override must return an object made with new, because a movie record holds its movie in a
// unique_ptr and deletes it that way.
QuillMovie* ResourceManager::NewMovie() {
    return new QuillMovie();
}

// Returns false in every case, so a caller can record an error and leave with one "return
// Fail(...)".
bool ResourceManager::Fail(const std::wstring& message) {
    // A later message is dropped entirely: it is neither stored nor logged.
    if (m_hadError)
        return false;
    m_hadError = true;
    m_error = message;
    // A reader is present only while the manifest is being read, so load
    // errors never get a stale position.
    if (m_xml) {
        const int line = m_xml->GetCurrentLine();
        if (line > 0)
            m_error += L" On Line " + std::to_wstring(line);
        if (!m_xml->GetFileName().empty())
            m_error += L" in File '" + NarrowToWide(m_xml->GetFileName()) + L"'.";
    }
    // Every error reaches the log, the "Failed to load" ones included, so a
    // load that fails on the loading thread leaves a trace besides the box.
    KMiscTools::log("%s", WideToNarrow(m_error).c_str());
    return false;
}

void ResourceManager::ShowResourceError(bool quit) {
    KMiscTools::messageBox("ResourceManager Error", WideToNarrow(m_error).c_str());
    // The handler is optional, and calling an empty std::function would throw.
    if (quit && m_shutdown)
        m_shutdown();
}

// A refusal is logged but not passed to Fail, so the caller has to record the error if the
// operation is to count as failed.
bool ResourceManager::IsAllowedPath(const char* operation, const std::wstring& path) const {
    if (plat::isContainedDataPath(WideToNarrow(path)))
        return true;
    KMiscTools::log("Quill::ResourceManager::%s : ERROR : Refusing a path outside the program folder: %s", operation,
                    WideToNarrow(path).c_str());
    return false;
}

// --- freeing and counting ---

void ResourceManager::DeleteResources(const std::wstring& group) {
    for (ResMap* map : {&m_imageMap, &m_soundMap, &m_musicMap, &m_fontMap, &m_movieMap})
        DeleteMap(*map, group);
}

// Group names are compared exactly here, while the keys of m_groups ignore case: "menu" does not
// free records written under "Menu".
void ResourceManager::DeleteMap(ResMap& map, const std::wstring& group) {
    for (auto& entry : map)
        if (group.empty() || entry.second->group == group)
            entry.second->DeleteResource();
}

int ResourceManager::CountResources(const std::wstring& group, const ResMap& map) const {
    if (group.empty())
        return int(map.size());
    int count = 0;
    // Records marked "!program" are skipped only when a group is named: three images in a group,
    // one of them "!program", count as 2.
    for (const auto& entry : map)
        if (entry.second->group == group && !entry.second->fromProgram)
            ++count;
    return count;
}

int ResourceManager::GetNumResources(const std::wstring& group) const {
    return CountResources(group, m_imageMap) + CountResources(group, m_soundMap) + CountResources(group, m_musicMap) +
           CountResources(group, m_fontMap) + CountResources(group, m_movieMap);
}

// --- lookups ---

template <class Res>
Res* ResourceManager::FindLoaded(const ResMap& map, const std::wstring& id, bool& allowedEmpty) const {
    // There are three outcomes: a loaded record, null with allowedEmpty set (the caller returns an
    // empty value), or null without it (the caller throws). An unknown id always ends in the last
    // one.
    allowedEmpty = false;
    const auto it = map.find(id);
    if (it == map.end())
        return nullptr;
    // The cast relies on each map holding one kind of record, which the Parse...Resource methods
    // ensure by passing the map that matches the record they create.
    auto* res = static_cast<Res*>(it->second.get());
    if (res->IsLoaded())
        return res;
    allowedEmpty = m_allowMissing && res->fromProgram;
    return nullptr;
}

ImageRef ResourceManager::GetImageThrow(const std::wstring& id) {
    bool empty = false;
    if (auto* res = FindLoaded<ImageRes>(m_imageMap, id, empty))
        return res->image;
    if (empty)
        return ImageRef();
    // A failed lookup sets the shared error flag too, so HadError reports it even when the caller
    // catches the exception.
    Fail(L"Quill::ResourceManager::GetImageThrow : ERROR : Image resource not found: " + id);
    throw ResourceManagerException(m_error);
}

int ResourceManager::GetSoundThrow(const std::wstring& id) {
    bool empty = false;
    if (auto* res = FindLoaded<SoundRes>(m_soundMap, id, empty))
        return res->soundId;
    // The -1 is the same value an unloaded record holds, so callers that allow missing program
    // resources must be ready for it.
    if (empty)
        return -1;
    Fail(L"Quill::ResourceManager::GetSoundThrow : ERROR : Sound resource not found: " + id);
    throw ResourceManagerException(m_error);
}

int ResourceManager::GetMusicThrow(const std::wstring& id) {
    bool empty = false;
    if (auto* res = FindLoaded<MusicRes>(m_musicMap, id, empty))
        return res->streamId;
    if (empty)
        return -1;
    Fail(L"Quill::ResourceManager::GetMusicThrow : ERROR : Music resource not found: " + id);
    throw ResourceManagerException(m_error);
}

FontRef ResourceManager::GetFontThrow(const std::wstring& id) {
    bool empty = false;
    if (auto* res = FindLoaded<FontRes>(m_fontMap, id, empty))
        return res->font;
    if (empty)
        return FontRef();
    Fail(L"Quill::ResourceManager::GetFontThrow : ERROR : Font resource not found: " + id);
    throw ResourceManagerException(m_error);
}

// The record keeps ownership of the movie. The pointer is valid only until the record's
// DeleteResource runs, for example when its group is freed.
QuillMovie* ResourceManager::GetMovieThrow(const std::wstring& id) {
    bool empty = false;
    if (auto* res = FindLoaded<MovieRes>(m_movieMap, id, empty))
        return res->movie.get();
    if (empty)
        return nullptr;
    Fail(L"Quill::ResourceManager::GetMovieThrow : ERROR : Movie resource not found: " + id);
    throw ResourceManagerException(m_error);
}

} // namespace Quill
