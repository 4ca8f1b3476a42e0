#pragma once

// A resource manager over real caches (images drawn through recording
// graphics, sounds on the manual mixer), run from a temporary program
// folder: manifests, pictures and sounds are written there and named by
// relative paths, as the game names its data.

#include "engine/image/ImageTestSupport.h"
#include "framework/graphics/FontManager.h"
#include "framework/graphics/ImageFixtures.h"
#include "framework/resources/ResourceManager.h"
#include "framework/sound/MusicManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/sound/SoundTestHost.h"
#include "framework/util/StringUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace restest {

using imagefixtures::rgba;
using Quill::ResourceManager;

// Opens the manager's maps and groups to the tests and records every load.
class TestResourceManager : public ResourceManager {
public:
    std::vector<std::wstring> loaded;
    std::function<Quill::QuillMovie*()> movieFactory;

    ResourceManager::ImageRes* Image(const std::wstring& id) { return Find<ImageRes>(m_imageMap, id); }
    ResourceManager::SoundRes* Sound(const std::wstring& id) { return Find<SoundRes>(m_soundMap, id); }
    ResourceManager::MusicRes* Music(const std::wstring& id) { return Find<MusicRes>(m_musicMap, id); }
    ResourceManager::FontRes* Font(const std::wstring& id) { return Find<FontRes>(m_fontMap, id); }
    ResourceManager::MovieRes* Movie(const std::wstring& id) { return Find<MovieRes>(m_movieMap, id); }

    // The ids of a group's records in order; the name is looked up as the
    // manager does, without regard to case.
    std::vector<std::wstring> Group(const std::wstring& name) const {
        std::vector<std::wstring> ids;
        const auto it = m_groups.find(name);
        if (it != m_groups.end())
            for (const BaseRes* res : it->second)
                ids.push_back(res->id);
        return ids;
    }
    size_t GroupCount() const { return m_groups.size(); }
    const std::wstring& PathPrefix() const { return m_defaultPath; }
    const std::wstring& IdPrefix() const { return m_defaultIdPrefix; }

    void ResourceLoaded(BaseRes* res) override { loaded.push_back(res->id); }

protected:
    Quill::QuillMovie* NewMovie() override { return movieFactory ? movieFactory() : ResourceManager::NewMovie(); }

private:
    template <class Res> static Res* Find(ResMap& map, const std::wstring& id) {
        const auto it = map.find(id);
        return it == map.end() ? nullptr : static_cast<Res*>(it->second.get());
    }
};

inline std::wstring W(const std::string& text) {
    return Quill::NarrowToWide(text);
}

class ResourceTest : public soundtest::SoundFrameworkTest {
protected:
    static constexpr const char* kManifest = "data/properties/resources.xml";

    void SetUp() override {
        SoundFrameworkTest::SetUp();
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        manager.SetManagers(&images, &sounds, &music, &fonts);
    }
    void TearDown() override {
        std::filesystem::current_path(m_previous);
        SoundFrameworkTest::TearDown();
    }

    // Writes a file below the program folder, making its folders.
    static void put(const std::string& relative, const std::string& bytes) {
        const std::filesystem::path p(relative);
        if (p.has_parent_path())
            std::filesystem::create_directories(p.parent_path());
        testsupport::writeFile(relative, bytes);
    }
    // The body goes inside the root element, which starts on line 2 so that
    // the body's first line is line 3.
    bool parseBody(const std::string& body) {
        return parseText("<?xml version=\"1.0\"?>\n<ResourceManifest>\n" + body + "\n</ResourceManifest>\n");
    }
    bool parseText(const std::string& text) {
        put(kManifest, text);
        return manager.ParseResourcesFile(W(kManifest));
    }
    std::wstring suffix(int line) const {
        return L" On Line " + std::to_wstring(line) + L" in File '" + W(kManifest) + L"'.";
    }

    static void picture(const std::string& relative, int width, int height, const std::vector<uint32_t>& pixels) {
        const std::filesystem::path p(relative);
        if (p.has_parent_path())
            std::filesystem::create_directories(p.parent_path());
        imagefixtures::writePicture(relative, width, height, pixels);
    }
    static void solid(const std::string& relative, int width, int height, uint32_t colour = rgba(10, 20, 30)) {
        picture(relative, width, height, std::vector<uint32_t>(size_t(width) * size_t(height), colour));
    }
    static void sound(const std::string& relative) {
        put(relative, soundtest::makeWav(soundtest::tone(2000, 1, 440, 8000, 22050), 1, 22050));
    }
    static void stream(const std::string& relative) {
        put(relative, soundtest::makeOgg(soundtest::tone(20000, 2, 330, 9000), 2));
    }

    // Declared before the manager, which releases through them when it goes.
    imagefixtures::TestImageManager images;
    Quill::SoundManager sounds;
    Quill::MusicManager music;
    Quill::FontManager fonts;
    TestResourceManager manager;

private:
    std::filesystem::path m_previous;
};

} // namespace restest
