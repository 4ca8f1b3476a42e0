/*
 * Hands out pictures through a map of shared entries and alters the pixels of single images in
 * memory. A request finds or makes its entry under the lock; the request that made it then loads
 * the picture and stores it in the entry, while purging and removing touch just the map. The pixel
 * operations use no manager state. Scaling and rotating build a new buffer and pass it to SetBits,
 * whereas mirroring, tinting and hue shifting write through the pointer from GetBits and finish
 * with BitsChanged.
 */
#include "framework/graphics/ImageManager.h"

#include "engine/image/KImage.h"
#include "engine/system/KMiscTools.h"
#include "framework/util/ScopedLock.h"
#include "framework/util/StringUtil.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace Quill {

namespace {

uint32_t Byte(uint32_t value, int shift) {
    return (value >> shift) & 0xFFu;
}

uint32_t ClampByte(int value) {
    return uint32_t(std::clamp(value, 0, 255));
}

// One pixel of the hue shift. The bytes are read from the top down as the
// operation's red, green and blue (x2, x1, x0); hue, saturation and
// lightness are integers with the hue in 256ths of a turn.
uint32_t ShiftPixelHue(uint32_t pixel, int shift) {
    const int x2 = int(Byte(pixel, 16)), x1 = int(Byte(pixel, 8)), x0 = int(Byte(pixel, 0));
    const int max = std::max({x2, x1, x0}), min = std::min({x2, x1, x0});
    const int l = (max + min) / 2;
    const int d = max - min;
    int s = 0, h = 0;
    if (d != 0) {
        // The divisor cannot be zero: with d not 0, max + min is at least 1, and 512 - max - min
        // is at least 2. Grey pixels skip this block with s = 0, which makes m1 and m2 both equal
        // l, so a shift leaves them as they are.
        s = (d * 256) / (l <= 128 ? max + min : 512 - max - min);
        int sixths; // 1536ths of a turn
        if (x2 == max)
            sixths = x1 == min ? 1280 + ((max - x0) * 256) / d : 256 + ((x1 - max) * 256) / d;
        else if (x1 == max)
            sixths = x0 == min ? 256 + ((max - x2) * 256) / d : 768 + ((x0 - max) * 256) / d;
        else
            sixths = x2 == min ? 768 + ((max - x1) * 256) / d : 1280 + ((x2 - max) * 256) / d;
        // Pure red (255, 0, 0) takes the 1280 branch and gives 1280 + 256 = 1536, so h can be 256
        // here rather than 0. The wrap below also covers that case.
        h = sixths / 6;
    }
    h += shift;
    if (h >= 256)
        h -= 256;

    const int m2 = l < 128 ? ((s + 255) * l) / 255 : l + s - (l * s) / 255;
    const int m1 = 2 * l - m2;
    const int sector = (h * 6) / 256;
    // The start of the sector is cut to an integer, so f can pass 255, which is why rise and fall
    // are limited. Pure red shifted by 85 has h = 85, sector 1 and f = (85 - 42) * 6 = 258; with
    // m2 = 254 and m1 = 0, fall is held at 0 and the result is (0, 254, 0), green.
    const int f = (h - (sector * 256) / 6) * 6;
    const double t = f * (m2 - m1) / 255.0;
    const int rise = std::min(int(m1 + t), 255);
    const int fall = std::max(int(m2 - t), 0);

    int n2, n1, n0;
    // In each sector one byte is m2, one is m1 and the third moves between them: upwards in the
    // even sectors, downwards in the odd ones.
    switch (sector) {
    case 1:
        n2 = fall, n1 = m2, n0 = m1;
        break;
    case 2:
        n2 = m1, n1 = m2, n0 = rise;
        break;
    case 3:
        n2 = m1, n1 = fall, n0 = m2;
        break;
    case 4:
        n2 = rise, n1 = m1, n0 = m2;
        break;
    case 5:
        n2 = m2, n1 = m1, n0 = fall;
        break;
    default:
        n2 = m2, n1 = rise, n0 = m1;
        break;
    }
    return (pixel & 0xFF000000u) | ClampByte(n2) << 16 | ClampByte(n1) << 8 | ClampByte(n0);
}

} // namespace

ImageManager::ImageManager() = default;

// Handles may outlive the manager. The forced purge gives up just the map's shares, so an image
// still in use stays until its last handle goes.
ImageManager::~ImageManager() {
    PurgeImages(true);
}

QuillImage* ImageManager::NewImage() {
    return new QuillImage();
}

// Letter case is all that is folded. Two spellings of one file, such as "a/b.png" and "a//b.png",
// make two keys and so two images.
ImageManager::Key ImageManager::MakeKey(const std::wstring& path, const std::wstring& variant) {
    return Key(ToUpperCase(path), ToUpperCase(variant));
}

ImageRef ImageManager::GetSharedImage(const std::string& path, const std::string& variant, bool findAlpha,
                                      bool* created) {
    return GetSharedImage(NarrowToWide(path), NarrowToWide(variant), findAlpha, created);
}

ImageRef ImageManager::GetSharedImage(const std::wstring& path, const std::wstring& variant, bool findAlpha,
                                      bool* created) {
    const Key key = MakeKey(path, variant);
    ImageRef handle;
    bool inserted = false;
    {
        ScopedLock guard(m_lock);
        // The map adds a null entry for an unknown key, so a null entry here marks the first
        // request. A failed load leaves a non-null entry behind, and the file is not tried again
        // until that entry is purged or removed.
        ImageRef::Entry& entry = m_images[key];
        if (!entry) {
            entry = std::make_shared<SharedItem<QuillImage>>();
            inserted = true;
        }
        // The handle is taken before the lock is released, so an unforced purge cannot drop the
        // entry while its picture is still loading. If a forced purge or RemoveImage drops it from
        // the map, the load still has an entry to fill.
        handle = ImageRef(entry);
    }
    if (created)
        *created = inserted;

    // The load runs outside the lock so other requests are not held up by
    // file reading and decoding. Requests for the same key meanwhile share
    // the entry and see the image once it is stored.
    if (inserted) {
        // The file is opened under the spelling of this first request, not the upper-cased key,
        // which matters where file names are case-sensitive.
        QuillImage* image = !path.empty() && path[0] == L'!' ? NewImage() : LoadImage(path, findAlpha);
        handle.GetEntry()->SetItem(image);
    }
    // Told by the request that tried the load: the entry stays, and later
    // requests for the image share its failure without a line of their own.
    if (inserted && !handle.Get())
        KMiscTools::log("error loading image - %s", WideToNarrow(path).c_str());
    return handle;
}

QuillImage* ImageManager::LoadImage(const std::string& path, bool findAlpha) {
    return LoadImage(NarrowToWide(path), findAlpha);
}

QuillImage* ImageManager::LoadImage(const std::wstring& path, bool findAlpha) {
    // Held by a unique_ptr so that a failed load deletes the image; release() passes a loaded one
    // to the caller.
    std::unique_ptr<QuillImage> image(NewImage());
    if (!image || !image->LoadImage(path, findAlpha))
        return nullptr;
    return image.release();
}

void ImageManager::PurgeImages(bool force) {
    ScopedLock guard(m_lock);
    // Dropping the map's share deletes the image unless a handle still holds
    // the entry (only possible when forced); then the last handle deletes it.
    std::erase_if(m_images, [force](const auto& item) { return force || item.second->GetRefCount() == 0; });
}

void ImageManager::RemoveImage(const std::string& path, const std::string& variant) {
    RemoveImage(NarrowToWide(path), NarrowToWide(variant));
}

void ImageManager::RemoveImage(const std::wstring& path, const std::wstring& variant) {
    ScopedLock guard(m_lock);
    m_images.erase(MakeKey(path, variant));
}

bool ImageManager::ScaleImage(QuillImage* image, float scaleX, float scaleY) {
    if (!image) {
        KMiscTools::log("Quill::ImageManager::ScaleImage :ERROR: Attempting to pass NULL Pointer");
        return false;
    }
    const int width = image->GetWidth(), height = image->GetHeight();
    const uint32_t* bits = width && height ? image->GetBits() : nullptr;
    // Sizes are cut toward zero: half of a width of 5 gives 2.
    const double newWidth = std::trunc(double(scaleX) * width), newHeight = std::trunc(double(scaleY) * height);
    // A size no decoder would make is refused like a zero factor, before
    // anything is allocated or converted out of range.
    const double limit = double(KImage::kMaxPixelCount);
    // Written as a negated "fits" test so that a NaN factor, for which every comparison is false,
    // counts as too large. Each side is also checked alone, since a huge width times a zero height
    // would pass the product test.
    const bool tooLarge = !(std::fabs(newWidth) <= limit && std::fabs(newHeight) <= limit &&
                            std::fabs(newWidth) * std::fabs(newHeight) <= limit);
    if (scaleX == 0 || scaleY == 0 || width == 0 || height == 0 || !bits || tooLarge) {
        KMiscTools::log("Quill::ImageManager::ScaleImage :ERROR: ScaleX: %f ScaleY: %f ImageWidth: %d ImageHeight: "
                        "%d Bits %lX",
                        double(scaleX), double(scaleY), width, height, (unsigned long)(uintptr_t)bits);
        return false;
    }
    KImage picture;
    // The resampling works on a copy, so the image keeps its old pixels and size until SetBits
    // installs the result.
    auto* copy = new uint32_t[size_t(width) * size_t(height)];
    std::memcpy(copy, bits, size_t(width) * size_t(height) * sizeof(uint32_t));
    picture.setPixels(width, height, true, copy);
    picture.resample(int32_t(newWidth), int32_t(newHeight));
    image->SetBits(picture.getPixels(), picture.getWidth(), picture.getHeight());
    return true;
}

bool ImageManager::RotateImage(QuillImage* image, int degrees) {
    if (!image) {
        KMiscTools::log("Quill::ImageManager::RotateImage :ERROR: NULL Pointer Passed ");
        return false;
    }
    if (degrees != 90 && degrees != 180 && degrees != 270) {
        KMiscTools::log("Quill::ImageManager::CreateRotatedImage :Warning: Attempt to call  with invalid rotation: %d",
                        degrees);
        return false;
    }
    const int w = image->GetWidth(), h = image->GetHeight();
    const uint32_t* bits = image->GetBits();
    if (!bits || w <= 0 || h <= 0)
        return false;
    const bool quarter = degrees != 180;
    const int outWidth = quarter ? h : w;
    // A separate buffer is needed because a target cell may hold a pixel not yet read. For 90
    // degrees a 3 by 2 image becomes 2 by 3, and its top right pixel (2, 0) lands at (0, 3 - 1 -
    // 2) = (0, 0).
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int nx, ny;
            if (degrees == 90)
                nx = y, ny = w - 1 - x;
            else if (degrees == 180)
                nx = w - 1 - x, ny = h - 1 - y;
            else
                nx = h - 1 - y, ny = x;
            out[size_t(ny) * size_t(outWidth) + size_t(nx)] = bits[size_t(y) * size_t(w) + size_t(x)];
        }
    }
    image->SetBits(out.data(), outWidth, quarter ? w : h);
    return true;
}

void ImageManager::MirrorImageX(QuillImage* image) {
    uint32_t* bits = image ? image->GetBits() : nullptr;
    if (!bits)
        return;
    const size_t w = size_t(std::max(image->GetWidth(), 0));
    for (int y = 0; y < image->GetHeight(); ++y)
        std::reverse(bits + size_t(y) * w, bits + size_t(y + 1) * w);
    image->BitsChanged();
}

void ImageManager::MirrorImageY(QuillImage* image) {
    uint32_t* bits = image ? image->GetBits() : nullptr;
    if (!bits)
        return;
    const size_t w = size_t(std::max(image->GetWidth(), 0));
    // Rows are swapped in pairs from the outside in. With 5 rows, 0 and 4 then 1 and 3 change
    // places, and row 2 stays.
    for (int top = 0, bottom = image->GetHeight() - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(bits + size_t(top) * w, bits + size_t(top + 1) * w, bits + size_t(bottom) * w);
    image->BitsChanged();
}

void ImageManager::ColorizeImage(QuillImage* image, const Color& color) {
    uint32_t* bits = image ? image->GetBits() : nullptr;
    if (!bits)
        return;
    // Components go by bit position: red scales bits 16-23, which hold the
    // blue byte, and blue the red byte. Grey tints alike either way.
    const int factor[4] = {color.blue, color.green, color.red, color.alpha}; // bits 0, 8, 16, 24
    // One component above 255 switches all four channels to division by 255, where a factor of 255
    // keeps a byte exactly. Otherwise the shift by 8 is used, and the same factor turns 255 into
    // 65025 >> 8 = 254.
    const bool brighten = std::any_of(std::begin(factor), std::end(factor), [](int k) { return k > 255; });
    const size_t count = size_t(std::max(image->GetWidth(), 0)) * size_t(std::max(image->GetHeight(), 0));
    for (size_t i = 0; i < count; ++i) {
        uint32_t pixel = 0;
        for (int channel = 0; channel < 4; ++channel) {
            const int c = int(Byte(bits[i], channel * 8)), k = factor[channel];
            const int value = brighten ? std::min(255, (c * k) / 255) : (c * k) >> 8;
            pixel |= ClampByte(value) << (channel * 8);
        }
        bits[i] = pixel;
    }
    image->BitsChanged();
}

void ImageManager::ShiftImageHue(QuillImage* image, int amount) {
    uint32_t* bits = image ? image->GetBits() : nullptr;
    if (!bits)
        return;
    // The remainder of a negative number is negative or zero in C++, so 256 is added: -30 becomes
    // 226. The outer remainder turns the 256 that -256 would give back into 0.
    if (amount < 0)
        amount = ((amount % 256) + 256) % 256;
    const size_t count = size_t(std::max(image->GetWidth(), 0)) * size_t(std::max(image->GetHeight(), 0));
    for (size_t i = 0; i < count; ++i)
        bits[i] = ShiftPixelHue(bits[i], amount);
    image->BitsChanged();
}

} // namespace Quill
