#pragma once

#include "framework/graphics/AnimInfo.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/FontManager.h"
#include "framework/graphics/ImageManager.h"
#include "framework/graphics/QuillMovie.h"
#include "framework/resources/ResourceManagerException.h"
#include "framework/util/StringUtil.h"

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quill {

class MusicManager;
class SoundManager;
class XMLElement;
class XMLParser;

// Reads the resource manifest into records of five kinds (images, sounds,
// music streams, fonts, movies), each kind keyed by id in its own map and
// every record listed in its named group, then loads and frees groups and
// hands loaded resources out by id.
//
// Images, sounds, music and fonts come from the caches set with
// SetManagers; each movie is a QuillMovie of the record's own. Paths from
// the manifest must stay inside the program folder. The manager has no
// lock: one thread at a time uses it (the main thread, then the loading
// thread while it runs, then the main thread again).
//
// Errors follow "first error wins": Fail records only the first text since
// the last group load started, and every operation that fails returns
// false. While the manifest is read, the text ends with the reader's line
// and file.
class ResourceManager {
public:
    enum ResType { kImage = 0, kSound = 1, kMusic = 2, kFont = 3, kMovie = 4 };

    // One manifest element. Records are made by the parsers and owned by
    // the kind maps; groups only list them.
    class BaseRes {
    public:
        explicit BaseRes(int kind) : type(kind) {}
        virtual ~BaseRes() = default;
        // Frees what was loaded; the record stays and can be loaded again.
        virtual void DeleteResource() {}
        virtual bool IsLoaded() const { return false; }

        int type;
        std::wstring id;
        std::wstring group; // as written in its "Resources" element
        std::wstring path;  // prefix applied, or a "!" value as written
        std::map<std::wstring, std::wstring> attributes;
        bool fromProgram = false; // "!program": made by the program, never loaded
    };

    class ImageRes : public BaseRes {
    public:
        ImageRes() : BaseRes(kImage) {}
        void DeleteResource() override { image.Reset(); }
        bool IsLoaded() const override { return image.Get() != nullptr; }

        ImageRef image;
        std::wstring alphaImage;
        std::wstring alphaGrid;
        std::wstring variant;
        bool findAlpha = true;
        bool purge = true;
        int wrapMode = 0; // 0 the image's own, 1 repeat, 2 mirror
        int rows = 1;
        int cols = 1;
        int numFrames = 1;
        AnimInfo animInfo;
        Color color{-1, -1, -1, -1}; // red -1: no colouring
        int rotation = 0;
        bool mirrorX = false;
        bool mirrorY = false;
        int hue = 0;
        std::wstring scaleX;
        std::wstring scaleY;
    };

    class SoundRes : public BaseRes {
    public:
        SoundRes() : BaseRes(kSound) {}
        void DeleteResource() override;
        bool IsLoaded() const override { return soundId != -1; }

        int soundId = -1;
        int volume = 100;
        SoundManager* owner = nullptr; // the manager that loaded the sample
    };

    class MusicRes : public BaseRes {
    public:
        MusicRes() : BaseRes(kMusic) {}
        void DeleteResource() override;
        bool IsLoaded() const override { return streamId != -1; }

        int streamId = -1;
        int volume = 100;
        bool forceLoad = false;
        MusicManager* owner = nullptr; // the manager that loaded the stream
    };

    class FontRes : public BaseRes {
    public:
        FontRes() : BaseRes(kFont) {}
        void DeleteResource() override { font.Reset(); }
        bool IsLoaded() const override { return font.Get() != nullptr; }

        FontRef font;
        std::wstring variant;
        bool trueType = false;
        int size = 0; // point size of a TrueType font
    };

    class MovieRes : public BaseRes {
    public:
        MovieRes() : BaseRes(kMovie) {}
        void DeleteResource() override { movie.reset(); }
        bool IsLoaded() const override { return movie != nullptr; }

        std::unique_ptr<QuillMovie> movie;
        bool preload = false;
    };

    using ResMap = std::map<std::wstring, std::unique_ptr<BaseRes>>;
    using ResList = std::list<BaseRes*>;

    ResourceManager();
    virtual ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // The caches resources are loaded through (not owned). A kind whose
    // cache is missing fails to load.
    void SetManagers(ImageManager* images, SoundManager* sounds, MusicManager* music, FontManager* fonts);
    // Called by ShowResourceError when asked to quit; the application sets it.
    void SetShutdownHandler(std::function<void()> handler) { m_shutdown = std::move(handler); }
    // When set, lookups of "!program" records that were never loaded give
    // empty results instead of failing.
    void SetAllowMissingProgramResources(bool allow) { m_allowMissing = allow; }

    // --- manifest ---
    virtual void ParseIntVector(const std::wstring& text, std::vector<int>& out);
    virtual bool ParseCommonResource(const XMLElement& element, std::unique_ptr<BaseRes> res, ResMap& map);
    virtual bool ParseImageResource(const XMLElement& element);
    virtual bool ParseSoundResource(const XMLElement& element);
    virtual bool ParseMusicResource(const XMLElement& element);
    virtual bool ParseFontResource(const XMLElement& element);
    virtual bool ParseMovieResource(const XMLElement& element);
    virtual bool ParseSetDefaults(const XMLElement& element);
    virtual bool CheckResourceAttributes(const XMLElement& element);
    virtual bool ParseResources();
    bool ParseResourcesFile(const std::wstring& path);
    bool DoParseResources();

    // --- loading ---
    virtual bool DoLoadImage(ImageRes* res);
    virtual bool DoLoadSound(SoundRes* res);
    virtual bool DoLoadMusic(MusicRes* res);
    virtual bool DoLoadFont(FontRes* res);
    virtual bool DoLoadMovie(MovieRes* res);
    bool LoadAlphaImage(ImageRes* res, QuillImage* image);
    bool LoadAlphaGridImage(ImageRes* res, QuillImage* image);

    // An empty name frees every group.
    virtual void DeleteResources(const std::wstring& group);
    virtual void DeleteMap(ResMap& map, const std::wstring& group);

    // Loads every record of the group that is not loaded yet; false when one
    // failed (the ones before it stay loaded).
    virtual bool LoadResources(const std::wstring& group);
    // Step by step: start, then LoadNextResource until it gives false, then
    // HadError. Each true result is one resource loaded.
    virtual void StartLoadResources(const std::wstring& group);
    virtual bool LoadNextResource();
    // Called after every successful load.
    virtual void ResourceLoaded(BaseRes* res);

    // --- lookups: throw ResourceManagerException when missing or not loaded ---
    virtual ImageRef GetImageThrow(const std::wstring& id);
    virtual int GetSoundThrow(const std::wstring& id);
    virtual int GetMusicThrow(const std::wstring& id);
    virtual FontRef GetFontThrow(const std::wstring& id);
    virtual QuillMovie* GetMovieThrow(const std::wstring& id);

    // --- errors and counts ---
    bool HadError() const { return m_hadError; }
    bool Fail(const std::wstring& message);
    std::wstring GetErrorText() const { return m_error; }
    // Shows the error text in a message box, then asks the application to
    // shut down when quit is set.
    void ShowResourceError(bool quit);
    // Records of the group (exact name) not made by the program, over all
    // five kinds; an empty name counts every record.
    int GetNumResources(const std::wstring& group) const;
    int CountResources(const std::wstring& group, const ResMap& map) const;

protected:
    // The movie a "Movie" record loads into (tests hand in their own players).
    virtual QuillMovie* NewMovie();

    ResMap m_imageMap;
    ResMap m_soundMap;
    ResMap m_musicMap;
    ResMap m_fontMap;
    ResMap m_movieMap;
    std::map<std::wstring, ResList, StringLessNoCase> m_groups;
    std::wstring m_curGroup;
    ResList* m_curGroupList = nullptr;
    ResList::iterator m_cursor;
    std::unique_ptr<XMLParser> m_xml;
    std::wstring m_error;
    bool m_hadError = false;
    std::wstring m_defaultPath;
    std::wstring m_defaultIdPrefix;

private:
    // Data paths must stay inside the program folder; a refusal is logged.
    bool IsAllowedPath(const char* operation, const std::wstring& path) const;
    template <class Res> Res* FindLoaded(const ResMap& map, const std::wstring& id, bool& allowedEmpty) const;
    bool ReadScale(const std::wstring& text, int size, bool vertical, float& scale) const;

    ImageManager* m_images = nullptr;
    SoundManager* m_sounds = nullptr;
    MusicManager* m_music = nullptr;
    FontManager* m_fonts = nullptr;
    std::function<void()> m_shutdown;
    bool m_allowMissing = false;
};

} // namespace Quill
