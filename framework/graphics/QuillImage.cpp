/*
 * Keeps a picture in up to three forms: the encoded file bytes, a pixel array and the engine
 * graphic. LoadImage stores the bytes and has the graphic decode them; the upload waits until
 * GetGraphic, which prefers changed pixels over the decoded file. GetBits turns the kept bytes, or
 * the file read again, into pixels and marks them for upload. SetBits makes the caller's pixels
 * the picture and drops the bytes. The flags m_prepared, m_uploaded, m_bitsChanged and m_purgeBits
 * decide what the next draw uploads and what memory it then frees.
 */
#include "framework/graphics/QuillImage.h"

#include "engine/graphics/KGraphic.h"
#include "engine/image/KImage.h"
#include "engine/system/KMiscTools.h"
#include "engine/system/KResource.h"
#include "framework/util/PathUtil.h"
#include "framework/util/StringUtil.h"

#include <algorithm>
#include <cstring>

namespace Quill {

namespace {

// Picture names may come without their extension; these are tried in this
// order. The last three are found but never decode (no codec reads them).
const char* const kExtensions[] = {".gif", ".jpg", ".png", ".tga", ".bmp", ".jpf", ".jp2", ".j2k"};

// Negative sides count as 0, and both sides are widened before multiplying, so the product is not
// computed in int.
size_t PixelCount(int width, int height) {
    return size_t(std::max(width, 0)) * size_t(std::max(height, 0));
}

} // namespace

// On failure the bytes kept earlier stay as they are; on success the loaded buffer belongs to this
// object and the old one is freed.
bool QuillImage::KeptFile::Load(const std::string& name) {
    unsigned char* bytes = nullptr;
    long length = 0;
    if (name.empty() || !KResource::loadResource(name.c_str(), bytes, length))
        return false;
    data.reset(bytes);
    size = length;
    return true;
}

QuillImage::QuillImage() : QuillImage(KMiscTools::createKGraphic()) {}

QuillImage::QuillImage(KGraphic* graphic) : m_graphic(graphic) {
    // Without a graphic, RecreateGraphic and UploadBits return false, so LoadImage does too, yet
    // the file it kept can still be decoded by GetBits.
    if (!m_graphic)
        KMiscTools::log(
            "Quill::QuillImage::QuillImage: WARNING : no graphic from the renderer, the image will not draw");
}

QuillImage::~QuillImage() {
    m_file.Reset();
    m_graphic.reset();
    m_alphaFile.Reset();
    m_bits.reset();
}

void QuillImage::SetSize(int width, int height) {
    m_bits.reset();
    m_width = width;
    m_height = height;
    m_bitsChanged = true;
}

void QuillImage::ClearBits() {
    // An existing picture is decoded first if need be and its buffer reused; a new buffer is made
    // only when there is nothing to decode or its size does not fit.
    uint32_t* bits = GetBits();
    if (!bits) {
        m_bits.reset(new uint32_t[PixelCount(m_width, m_height)]);
        bits = m_bits.get();
    }
    std::fill_n(bits, PixelCount(m_width, m_height), 0u);
    m_bitsChanged = true;
}

KGraphic* QuillImage::GetGraphic() {
    // The second condition retries an upload that failed earlier, since m_bitsChanged is cleared
    // below whether or not it worked.
    if (m_bitsChanged || (!m_uploaded && m_bits)) {
        m_uploaded = UploadBits();
        m_bitsChanged = false;
    }
    // Reached with m_uploaded false only if no pixels went up, so the picture decoded by mode 1
    // never overwrites newer pixels.
    if (m_prepared && !m_uploaded)
        m_uploaded = RecreateGraphic(2);
    return m_graphic.get();
}

bool QuillImage::LoadImage(const std::string& path, bool findAlpha) {
    return LoadImage(NarrowToWide(path), findAlpha);
}

bool QuillImage::LoadImage(const std::wstring& path, bool findAlpha) {
    const std::string name = WideToNarrow(path);
    if (name.empty())
        return false;
    // Loaded into a local first, so a name that cannot be found leaves the current picture and
    // path alone.
    KeptFile file;
    std::string found = name;
    if (!file.Load(name) && !LoadFirstWithExtension(name, file, found))
        return false;
    m_file = std::move(file);
    m_path = NarrowToWide(found);
    // The result is ignored because a picture without a companion is still valid. This must come
    // before RecreateGraphic, which picks the masked loader only if the alpha file is already
    // kept.
    if (findAlpha)
        LoadImageWithAlpha(m_path);

    m_prepared = RecreateGraphic(1);
    if (m_prepared) {
        // The graphic now holds a new picture that is not on the renderer
        // yet, and pixels made for an earlier picture no longer apply.
        m_uploaded = false;
        m_bits.reset();
        m_bitsChanged = false;
        m_graphic->setTextureQuality(true);
        m_width = int(m_graphic->getWidth());
        m_height = int(m_graphic->getHeight());
    }
    return m_prepared;
}

// The first extension that loads wins, whether or not it can be decoded: base "a" tries "a.gif",
// then "a.jpg". On failure found is left unchanged.
bool QuillImage::LoadFirstWithExtension(const std::string& base, KeptFile& kept, std::string& found) {
    for (const char* extension : kExtensions) {
        const std::string name = base + extension;
        if (kept.Load(name)) {
            found = name;
            return true;
        }
    }
    return false;
}

bool QuillImage::LoadImageWithAlpha(const std::string& path) {
    return LoadImageWithAlpha(NarrowToWide(path));
}

bool QuillImage::LoadImageWithAlpha(const std::wstring& path) {
    m_alphaFile.Reset();
    const std::string folder = WideToNarrow(GetPathDirectory(path, true));
    const std::string base = WideToNarrow(GetPathFileName(path, true));
    std::string found;
    // Every extension is tried with the leading underscore before the trailing one, so "_name.bmp"
    // wins over "name_.gif".
    if (!LoadFirstWithExtension(folder + "_" + base, m_alphaFile, found) &&
        !LoadFirstWithExtension(folder + base + "_", m_alphaFile, found))
        return false;
    m_alphaPath = NarrowToWide(found);
    return true;
}

int QuillImage::GetCelWidth() const {
    // The remainder belongs to no cel: a width of 100 in 3 columns gives cels of 33 and leaves one
    // pixel column unused.
    return m_cols > 0 ? m_width / m_cols : 0;
}

int QuillImage::GetCelHeight() const {
    return m_rows > 0 ? m_height / m_rows : 0;
}

int QuillImage::GetOpaqueRowsFrom() {
    // Going through GetGraphic makes a pending upload happen first, so the answer is about the
    // current picture.
    KGraphic* graphic = GetGraphic();
    return graphic ? graphic->opaqueRowsFrom() : -1;
}

Rect QuillImage::GetCelRect(int cel) const {
    if (m_cols <= 0 || m_rows <= 0)
        return Rect();
    // At least one frame, so that the remainder below never divides by zero. With 4 columns and 8
    // frames, cel 13 wraps to 5, which is column 1 of row 1.
    const int frames = std::max(m_numFrames, 1);
    cel %= frames;
    return GetCelRect(cel % m_cols, cel / m_cols);
}

Rect QuillImage::GetCelRect(int column, int row) const {
    if (m_cols <= 0 || m_rows <= 0)
        return Rect();
    // Column and row wrap separately: column 5 of 4 becomes column 1 of the same row, not of the
    // next one.
    if (column >= m_cols)
        column %= m_cols;
    if (row >= m_rows)
        row %= m_rows;
    const int w = GetCelWidth(), h = GetCelHeight();
    return Rect(column * w, row * h, w, h);
}

Rect QuillImage::GetAnimCelRect(int time) const {
    const int cel = GetAnimCel(time);
    // The strip spans the image's full other side. With one column, 3 rows and a height of 90, cel
    // 2 starts at y 60 and is 30 high.
    if (m_cols < 2)
        return Rect(0, cel * GetCelHeight(), m_width, GetCelHeight());
    return Rect(cel * GetCelWidth(), 0, GetCelWidth(), m_height);
}

uint32_t* QuillImage::GetBits() {
    uint32_t* bits = m_bits ? m_bits.get() : MakeBits();
    // The caller now holds a pointer into the buffer, which UploadBits or RecreateGraphic would
    // free after an upload if this stayed set.
    if (bits)
        m_purgeBits = false;
    return bits;
}

bool QuillImage::DecodeKept(const std::wstring& path, KeptFile& kept, KImage& out) {
    if (path.empty())
        return false;
    // The name is needed even when the bytes are in memory, because the format is detected from
    // it.
    const std::string name = WideToNarrow(path);
    if (kept.Empty() && !kept.Load(name))
        return false;
    if (!out.decodeImage(KImage::detectFormat(name.c_str()), kept.data.get(), kept.size))
        return false;
    kept.Reset();
    return true;
}

uint32_t* QuillImage::MakeBits() {
    KImage colour, alpha;
    const bool hasColour = DecodeKept(m_path, m_file, colour);
    const bool hasAlpha = DecodeKept(m_alphaPath, m_alphaFile, alpha);
    if (!hasColour && !hasAlpha)
        return nullptr;
    // The two are combined index by index below, which only works for equal sizes.
    if (hasColour && hasAlpha && (colour.getWidth() != alpha.getWidth() || colour.getHeight() != alpha.getHeight()))
        return nullptr;

    const KImage& shape = hasColour ? colour : alpha;
    // Everything that reads the pixels takes the image's own size; a picture
    // of another size (after SetSize) would be read past its end. An image
    // without a size reads none of them.
    if ((m_width || m_height) && (shape.getWidth() != m_width || shape.getHeight() != m_height)) {
        KMiscTools::log("Quill::QuillImage::GetBits: WARNING : picture %s is %dx%d, the image %dx%d",
                        WideToNarrow(m_path).c_str(), shape.getWidth(), shape.getHeight(), m_width, m_height);
        return nullptr;
    }

    const size_t count = PixelCount(shape.getWidth(), shape.getHeight());
    m_bits.reset(new uint32_t[count]);
    const uint32_t* c = colour.getPixels();
    const uint32_t* a = alpha.getPixels();
    // Opacity goes in the top byte: alpha 0xFF404040 with colour 0xFF112233 gives 0x40112233, and
    // the same alpha alone gives 0x40FFFFFF.
    for (size_t i = 0; i < count; ++i) {
        // The alpha file's red byte is the opacity; alone it makes white.
        if (hasColour && hasAlpha)
            m_bits[i] = (a[i] & 0xFFu) << 24 | (c[i] & 0xFFFFFFu);
        else if (hasColour)
            m_bits[i] = c[i];
        else
            m_bits[i] = (a[i] & 0xFFu) << 24 | 0xFFFFFFu;
    }
    // Decoding freed the kept files, so RecreateGraphic has nothing left to load and the next draw
    // has to take these pixels.
    m_bitsChanged = true;
    return m_bits.get();
}

void QuillImage::SetBits(const uint32_t* pixels, int width, int height) {
    // The image's own buffer is neither copied nor marked as changed, and the given size is
    // ignored; edits made in place are announced with BitsChanged.
    if (pixels != m_bits.get()) {
        if (!pixels || width <= 0 || height <= 0) {
            KMiscTools::log("Quill::QuillImage::SetBits: WARNING : no pixels to set (%dx%d)", width, height);
            return;
        }
        // A buffer of the same size is reused, so pointers from GetBits stay valid in that case
        // only.
        if (!m_bits || width != m_width || height != m_height)
            m_bits.reset(new uint32_t[PixelCount(width, height)]);
        m_width = width;
        m_height = height;
        std::memcpy(m_bits.get(), pixels, PixelCount(width, height) * sizeof(uint32_t));
        m_bitsChanged = true;
    }
    m_file.Reset();
    m_alphaFile.Reset();
}

void QuillImage::SetWrapMode(int mode) {
    if (mode < 0 || mode > 2)
        return;
    m_wrapMode = mode;
    if (m_graphic)
        m_graphic->setTextureWrap(mode);
}

bool QuillImage::RecreateGraphic(int mode) {
    if (!m_graphic)
        return false;
    const std::string path = WideToNarrow(m_path);
    const std::string alphaPath = WideToNarrow(m_alphaPath);
    // Only files still in memory count here; unlike DecodeKept, this method does not read them
    // again.
    const bool hasAlpha = !m_alphaFile.Empty() && !m_alphaPath.empty();
    bool ok = false;
    if (!m_file.Empty() && !m_path.empty()) {
        if (hasAlpha)
            ok = m_graphic->loadPictureWithMaskFromPtr(path.c_str(), m_file.data.get(), int(m_file.size),
                                                       alphaPath.c_str(), m_alphaFile.data.get(), int(m_alphaFile.size),
                                                       true, false, mode, nullptr);
        else
            ok = m_graphic->loadPictureFromPtr(path.c_str(), m_file.data.get(), int(m_file.size), true, true, false,
                                               mode, nullptr);
    } else if (hasAlpha) {
        ok = m_graphic->loadPictureFromPtr(alphaPath.c_str(), m_alphaFile.data.get(), int(m_alphaFile.size), true,
                                           false, false, mode, nullptr);
    }
    // Mode 1 must leave the bytes in place, because mode 2 passes them to the graphic again and
    // fails without them.
    if (ok && mode != 1 && m_purgeBits)
        FreeBits();
    return ok;
}

bool QuillImage::UploadBits() {
    if (!m_bits || !m_graphic)
        return false;
    const bool ok = m_graphic->makePictureFromArray(m_bits.get(), m_width, m_height, true, true, false, nullptr);
    if (ok) {
        // Set here as well as in GetGraphic, so that a direct call also counts as the upload.
        m_uploaded = true;
        if (m_purgeBits)
            FreeBits();
    }
    return ok;
}

void QuillImage::FreeBits() {
    m_bits.reset();
    m_file.Reset();
    m_alphaFile.Reset();
    // Pixels and files kept after this survive their upload until SetPurgeBits turns purging on
    // again.
    m_purgeBits = false;
}

} // namespace Quill
