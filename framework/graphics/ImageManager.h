#pragma once

#include "engine/system/KSysLock.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/QuillImage.h"
#include "framework/graphics/SharedItem.h"

#include <map>
#include <string>
#include <utility>

namespace Quill {

using ImageRef = SharedItemRef<QuillImage>;

// Makes every picture file a shared image: the first request for a (path,
// variant) pair loads it, later requests share it, and images that no handle
// holds any more are deleted at the next purge. Keys are upper-cased, so
// requests differing only in letter case share one image, and one file can
// be loaded several times under different variants.
//
// The map is guarded by the manager's lock: the loading thread requests
// images while the main thread draws, releases handles and purges. Entries
// are owned jointly by the map and the handles, so even a forced purge never
// frees an image that a handle still holds: it goes with the last handle.
class ImageManager {
public:
    ImageManager();
    virtual ~ImageManager();
    ImageManager(const ImageManager&) = delete;
    ImageManager& operator=(const ImageManager&) = delete;

    // A handle on the shared image; without an image when the picture could
    // not be loaded (logged). A path starting with "!" makes an empty image
    // without reading a file. created tells whether this call made the entry.
    ImageRef GetSharedImage(const std::string& path, const std::string& variant = "", bool findAlpha = false,
                            bool* created = nullptr);
    ImageRef GetSharedImage(const std::wstring& path, const std::wstring& variant = L"", bool findAlpha = false,
                            bool* created = nullptr);
    // A new image owned by the caller, or null when the picture does not load.
    QuillImage* LoadImage(const std::string& path, bool findAlpha = false);
    QuillImage* LoadImage(const std::wstring& path, bool findAlpha = false);
    // Drops the entries no handle holds, or every entry when forced.
    void PurgeImages(bool force = false);
    // Forgets the entry of one (path, variant) pair, so that the next request
    // loads the picture again (the resource loading retries a failed load
    // this way). Handles that still hold the entry keep its image.
    void RemoveImage(const std::string& path, const std::string& variant = "");
    void RemoveImage(const std::wstring& path, const std::wstring& variant = L"");

    // Pixel operations. They take no lock: they are used on images that
    // only the loading thread holds.
    static bool ScaleImage(QuillImage* image, float scaleX, float scaleY);
    // Quarter turns only: 90 against the clock as seen on screen, 180, 270.
    static bool RotateImage(QuillImage* image, int degrees);
    static void MirrorImageX(QuillImage* image);
    static void MirrorImageY(QuillImage* image);
    // Scales the channels by the colour's components, which may exceed 255
    // to brighten.
    static void ColorizeImage(QuillImage* image, const Color& color);
    static void ShiftImageHue(QuillImage* image, int amount);

protected:
    // Every image the manager makes comes from here.
    virtual QuillImage* NewImage();

private:
    using Key = std::pair<std::wstring, std::wstring>; // upper-cased path and variant
    static Key MakeKey(const std::wstring& path, const std::wstring& variant);

    std::map<Key, ImageRef::Entry> m_images;
    KSysLock m_lock;
};

} // namespace Quill
