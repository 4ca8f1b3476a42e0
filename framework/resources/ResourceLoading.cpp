// The resource manager's loading: whole groups or one resource per call,
// each kind through its cache, with the image modifiers of the manifest.
#include "framework/resources/ResourceManager.h"

#include "engine/text/KTrueText.h"
#include "framework/graphics/QuillImage.h"
#include "framework/sound/MusicManager.h"
#include "framework/sound/SoundManager.h"

#include <climits>
#include <cwchar>

namespace Quill {

namespace {

// The integer before the first occurrence of mark, read leniently.
long long IntBefore(const std::wstring& text, size_t mark) {
    // The parse stops at the first character that is not a digit, so "150%" gives 150 and "abc%"
    // gives 0. A number too long for the type comes back as its nearest limit, which the callers'
    // int range checks still catch.
    return std::wcstoll(text.substr(0, mark).c_str(), nullptr, 10);
}

bool InIntRange(long long n) {
    return n >= INT_MIN && n <= INT_MAX;
}

// A font record is loaded only when its font has a face to draw with: the
// font cache keeps a font even when its file could not be opened.
bool HasFace(const QuillFont* font) {
    // A TrueType face object can exist without an open file, so it is asked directly. For another
    // kind of face, its existence is enough.
    KTextFace* face = font ? font->GetTextFace() : nullptr;
    if (const auto* trueText = dynamic_cast<const KTrueText*>(face))
        return trueText->isOpen();
    return face != nullptr;
}

} // namespace

bool ResourceManager::LoadResources(const std::wstring& group) {
    m_error.clear();
    m_hadError = false;
    StartLoadResources(group);
    while (LoadNextResource()) {
    }
    // LoadNextResource returns false both at the end of the group and on an error, so only the
    // flag tells the two apart.
    return !m_hadError;
}

void ResourceManager::StartLoadResources(const std::wstring& group) {
    m_error.clear();
    m_hadError = false;
    m_curGroup = group;
    // Indexing with an unknown name adds an empty group, so loading it does nothing and counts as
    // success. The list pointer and the cursor are kept between calls, so the list has to stay in
    // place until loading ends.
    m_curGroupList = &m_groups[group];
    m_cursor = m_curGroupList->begin();
}

bool ResourceManager::LoadNextResource() {
    // After a failure, further calls do nothing until StartLoadResources clears the flag.
    if (m_hadError || !m_curGroupList)
        return false;
    while (m_cursor != m_curGroupList->end()) {
        // The cursor moves on before the load, so a call never meets the same record twice. Each
        // call loads at most one resource, which lets a caller do other work, such as drawing
        // progress, between calls.
        BaseRes* res = *m_cursor++;
        if (res->fromProgram || res->IsLoaded())
            continue;
        switch (res->type) {
        case kImage:
            return DoLoadImage(static_cast<ImageRes*>(res));
        case kSound:
            return DoLoadSound(static_cast<SoundRes*>(res));
        case kMusic:
            return DoLoadMusic(static_cast<MusicRes*>(res));
        case kFont:
            return DoLoadFont(static_cast<FontRes*>(res));
        case kMovie:
            return DoLoadMovie(static_cast<MovieRes*>(res));
        default:
            // This leaves the switch but not the loop, so a record of another type is passed over
            // without an error.
            break;
        }
    }
    return false;
}

// Does nothing here. Each loader calls it as its last step, once the record has been filled in.
void ResourceManager::ResourceLoaded(BaseRes*) {}

// Scale texts: empty is 1; "n%" is n / 100; "npx" is n pixels over the
// image's current size along the axis; anything else one floating-point
// number. A zero percentage or pixel count, or no number, is refused.
bool ResourceManager::ReadScale(const std::wstring& text, int size, bool vertical, float& scale) const {
    // Set first, so scale holds 1 for empty text and also after a refusal.
    scale = 1.0f;
    if (text.empty())
        return true;
    const size_t percent = text.find(L'%');
    if (percent != std::wstring::npos) {
        const long long n = IntBefore(text, percent);
        // A vertical percentage outside the int range is refused here, so the clamp below only
        // ever changes a horizontal one. In range, "150%" gives 1.5.
        if (n == 0 || (vertical && !InIntRange(n)))
            return false;
        const int clamped = n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : int(n);
        scale = float(clamped) / 100.0f;
        return true;
    }
    const size_t px = text.find(L"px");
    if (px != std::wstring::npos) {
        const long long n = IntBefore(text, px);
        if (n == 0 || !InIntRange(n))
            return false;
        // For example, "64px" on an axis of 128 pixels gives 0.5.
        scale = float(n) / float(size);
        return true;
    }
    // Only a leading number is needed: "0.5x" reads as 0.5, while "abc" converts nothing and is
    // refused.
    return std::swscanf(text.c_str(), L"%f", &scale) == 1;
}

bool ResourceManager::DoLoadImage(ImageRes* res) {
    const std::wstring failed = L"Failed to load image: " + res->path;
    if (!m_images || !IsAllowedPath("DoLoadImage", res->path))
        return Fail(failed);
    bool created = false;
    // The created flag tells whether this call made the image or found it in the cache, which
    // decides below whether the alpha files are applied.
    ImageRef image = m_images->GetSharedImage(res->path, res->variant, res->findAlpha, &created);
    if (!image) {
        // A cached failure is forgotten and the file tried once more.
        m_images->RemoveImage(res->path, res->variant);
        image = m_images->GetSharedImage(res->path, res->variant, res->findAlpha, &created);
    }
    QuillImage* picture = image.Get();
    if (!picture)
        return Fail(failed);
    // An image already in the cache keeps the alpha it has; this record's alpha files are not read
    // for it. When both are named, the grid runs second and overwrites the alpha in the area its
    // cels cover.
    if (created) {
        if (!res->alphaImage.empty() && !LoadAlphaImage(res, picture))
            return false;
        if (!res->alphaGrid.empty() && !LoadAlphaGridImage(res, picture))
            return false;
    }

    // From here on the shared image itself is changed, on every load of the
    // record: two records of one path and variant both modify it.
    picture->BitsChanged();
    res->image = image;
    picture->SetPurgeBits(res->purge);
    if (res->animInfo.type != AnimInfo::kNone)
        picture->SetAnimInfo(res->animInfo);
    picture->SetRows(res->rows);
    picture->SetCols(res->cols);
    picture->SetNumFrames(res->numFrames);
    if (res->wrapMode != 0)
        picture->SetWrapMode(res->wrapMode);
    // A red of -1 marks a record without a colour, so black, with red 0, still counts as one.
    if (res->color.red != -1)
        ImageManager::ColorizeImage(picture, res->color);
    if (res->rotation != 0)
        ImageManager::RotateImage(picture, res->rotation);
    if (res->mirrorX)
        ImageManager::MirrorImageX(picture);
    if (res->mirrorY)
        ImageManager::MirrorImageY(picture);
    if (res->hue != 0)
        ImageManager::ShiftImageHue(picture, res->hue);

    // Sizes are read after the rotation, so a "px" scale is measured against the picture as it now
    // stands. Both axes are read before scaling: on a 200 x 100 picture, "100px" across and "50px"
    // down each give 0.5.
    float scaleX = 1.0f, scaleY = 1.0f;
    if (!ReadScale(res->scaleX, picture->GetWidth(), false, scaleX))
        return Fail(L"Quill::ResourceManager::DoLoadImage : ERROR : Scale X out of range: " + res->id);
    if (!ReadScale(res->scaleY, picture->GetHeight(), true, scaleY))
        return Fail(L"Quill::ResourceManager::DoLoadImage : ERROR : Scale Y out of range: " + res->id);
    if (scaleX != 1.0f || scaleY != 1.0f)
        ImageManager::ScaleImage(picture, scaleX, scaleY);

    ResourceLoaded(res);
    return true;
}

bool ResourceManager::LoadAlphaImage(ImageRes* res, QuillImage* image) {
    const std::wstring failed = L"Failed to load alpha image: " + res->alphaImage;
    if (!m_images || !IsAllowedPath("LoadAlphaImage", res->alphaImage))
        return Fail(failed);
    // The mask image belongs to this function and is freed on each way out; only its pixel values
    // are carried over.
    std::unique_ptr<QuillImage> alpha(m_images->LoadImage(res->alphaImage, true));
    if (!alpha)
        return Fail(failed);
    // Equal sizes let one index serve both pixel buffers in the loop below.
    if (alpha->GetWidth() != image->GetWidth() || alpha->GetHeight() != image->GetHeight())
        return Fail(L"Quill::ResourceManager::LoadAlphaImage : ERROR : AlphaImage size mismatch between " + res->path +
                    L" and " + res->alphaImage);
    uint32_t* bits = image->GetBits();
    const uint32_t* mask = alpha->GetBits();
    if (bits && mask) {
        const size_t count = size_t(image->GetWidth()) * size_t(image->GetHeight());
        // The mask's low byte becomes the alpha and the colour stays: pixel 0xFF102030 with mask
        // 0xFF808080 becomes 0x80102030.
        for (size_t i = 0; i < count; ++i)
            bits[i] = (bits[i] & 0x00FFFFFFu) | (mask[i] & 0xFFu) << 24;
    }
    // The pixels were written directly through the pointer, so the image has to be told that they
    // changed.
    image->BitsChanged();
    return true;
}

bool ResourceManager::LoadAlphaGridImage(ImageRes* res, QuillImage* image) {
    const std::wstring failed = L"Failed to load AlphaGridImage: " + res->alphaGrid;
    if (!m_images || !IsAllowedPath("LoadAlphaGridImage", res->alphaGrid))
        return Fail(failed);
    std::unique_ptr<QuillImage> grid(m_images->LoadImage(res->alphaGrid, true));
    if (!grid)
        return Fail(failed);
    // A grid of no rows or columns has no cel to match; it is reported as a
    // mismatch rather than divided by.
    const int celWidth = res->cols > 0 ? image->GetWidth() / res->cols : -1;
    const int celHeight = res->rows > 0 ? image->GetHeight() / res->rows : -1;
    // The grid must match one cel: an image of 256 x 128 with 4 columns and 2 rows needs a 64 x 64
    // grid. The division drops remainders, so with a width of 130 and 4 columns the cels are 32
    // wide and the last 2 pixel columns keep their alpha.
    if (grid->GetWidth() != celWidth || grid->GetHeight() != celHeight)
        return Fail(L"Quill::ResourceManager::LoadAlphaGridImage : ERROR : AlphaGridImage size mismatch between " +
                    res->path + L" and " + res->alphaGrid);
    uint32_t* bits = image->GetBits();
    const uint32_t* mask = grid->GetBits();
    if (bits && mask) {
        const size_t stride = size_t(image->GetWidth());
        for (int row = 0; row < res->rows; ++row)
            for (int col = 0; col < res->cols; ++col)
                for (int y = 0; y < celHeight; ++y)
                    for (int x = 0; x < celWidth; ++x) {
                        // The same grid is laid over each cel. With 64 x 64 cels and a width of
                        // 256, row 1, column 2, x 3, y 5 is pixel 69 * 256 + 131 = 17795, and its
                        // mask entry is 5 * 64 + 3 = 323.
                        uint32_t& pixel = bits[size_t(row * celHeight + y) * stride + size_t(col * celWidth + x)];
                        pixel = (pixel & 0x00FFFFFFu) | (mask[size_t(y) * size_t(celWidth) + size_t(x)] & 0xFFu) << 24;
                    }
    }
    image->BitsChanged();
    return true;
}

bool ResourceManager::DoLoadSound(SoundRes* res) {
    // A missing manager, a refused path and a failed load all end as -1, so one check covers the
    // three.
    const int id =
        m_sounds && IsAllowedPath("DoLoadSound", res->path) ? m_sounds->AutoLoadSample(res->path, res->volume) : -1;
    if (id == -1)
        return Fail(L"Failed to load sound: " + res->path);
    res->soundId = id;
    // The id means something only to the manager that issued it, so the record keeps both.
    res->owner = m_sounds;
    ResourceLoaded(res);
    return true;
}

bool ResourceManager::DoLoadMusic(MusicRes* res) {
    const int id =
        m_music && IsAllowedPath("DoLoadMusic", res->path) ? m_music->AutoLoadStream(res->path, res->forceLoad) : -1;
    if (id == -1)
        return Fail(L"Failed to load stream: " + res->path);
    // No null check is needed: without a music manager the id would be -1 and the function would
    // have returned.
    m_music->SetStreamVolume(id, res->volume);
    res->streamId = id;
    res->owner = m_music;
    ResourceLoaded(res);
    return true;
}

bool ResourceManager::DoLoadFont(FontRes* res) {
    FontRef font;
    if (m_fonts && IsAllowedPath("DoLoadFont", res->path))
        font = m_fonts->GetSharedFont(res->path, res->variant);
    // An empty reference also fails this test, so a missing cache or a refused path gives the same
    // error, and the record receives its font only after the check.
    if (!HasFace(font.Get()))
        return Fail(L"Failed to load font: " + res->path);
    res->font = font;
    // The size is applied only for records marked trueType; for others the font is used as the
    // cache gave it.
    if (res->trueType)
        res->font->SetPointSize(res->size);
    ResourceLoaded(res);
    return true;
}

bool ResourceManager::DoLoadMovie(MovieRes* res) {
    if (IsAllowedPath("DoLoadMovie", res->path)) {
        // The record owns the movie from here. If it cannot be opened it is released again below,
        // so a failed load leaves no half-opened movie in the record.
        res->movie.reset(NewMovie());
        if (res->movie && res->movie->OpenFile(res->path, res->preload)) {
            ResourceLoaded(res);
            return true;
        }
        res->movie.reset();
    }
    return Fail(L"Quill::ResourceManager::DoLoadMovie : ERROR : Failed to load Movie: " + res->path);
}

} // namespace Quill
