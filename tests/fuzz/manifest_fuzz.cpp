// links: framework
// A resource manifest of any bytes parses to a result and an error text
// without crashing; every record it made can then be loaded, looked up and
// freed. Pictures never come from files here: "!" paths make empty images
// and every other picture fails to load, so the run reads nothing but the
// manifest.
#include "FuzzFile.h"

#include "framework/graphics/ImageManager.h"
#include "framework/graphics/QuillImage.h"
#include "framework/resources/ResourceManager.h"

namespace {

class NoFileImage : public Quill::QuillImage {
public:
    NoFileImage() : QuillImage(nullptr) {}
    bool LoadImage(const std::wstring&, bool) override { return false; }
    bool LoadImage(const std::string&, bool) override { return false; }
};

class NoFileImages : public Quill::ImageManager {
protected:
    Quill::QuillImage* NewImage() override { return new NoFileImage; }
};

class FuzzManager : public Quill::ResourceManager {
public:
    // Every record sits in its kind map and in exactly one group list.
    void CheckRecords() const {
        size_t listed = 0;
        for (const auto& group : m_groups)
            listed += group.second.size();
        const size_t mapped =
            m_imageMap.size() + m_soundMap.size() + m_musicMap.size() + m_fontMap.size() + m_movieMap.size();
        if (listed != mapped)
            __builtin_trap();
    }
    void Exercise() {
        for (const auto& group : m_groups)
            LoadResources(group.first);
        for (const auto& group : m_groups) {
            StartLoadResources(group.first);
            for (int steps = 0; LoadNextResource(); ++steps)
                if (steps > int(group.second.size()))
                    __builtin_trap();
        }
        LookUpAll(m_imageMap, [this](const std::wstring& id) { GetImageThrow(id); });
        LookUpAll(m_soundMap, [this](const std::wstring& id) { GetSoundThrow(id); });
        LookUpAll(m_musicMap, [this](const std::wstring& id) { GetMusicThrow(id); });
        LookUpAll(m_fontMap, [this](const std::wstring& id) { GetFontThrow(id); });
        LookUpAll(m_movieMap, [this](const std::wstring& id) { GetMovieThrow(id); });
        for (const auto& group : m_groups)
            GetNumResources(group.first);
        DeleteResources(L"");
    }

private:
    template <class Lookup> void LookUpAll(const ResMap& map, Lookup lookup) {
        for (const auto& entry : map) {
            try {
                lookup(entry.first);
            } catch (const Quill::ResourceManagerException& e) {
                if (e.GetText().empty())
                    __builtin_trap();
            }
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzFile file("manifest", ".xml", data, size);
    if (!file.written())
        return 0;

    NoFileImages images;
    {
        FuzzManager manager;
        manager.SetManagers(&images, nullptr, nullptr, nullptr);
        const bool ok = manager.ParseResourcesFile(file.widePath());
        // A result and the error state always agree, and a failure says why.
        if (ok == manager.HadError() || (!ok && manager.GetErrorText().empty()))
            __builtin_trap();
        manager.CheckRecords();
        manager.Exercise();
    }
    return 0;
}
