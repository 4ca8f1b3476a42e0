/*
 * Wraps one engine text face and hides whether it is a bitmap or a TrueType one; dynamic_cast
 * tells the two apart wherever they differ. Load picks the kind by file extension and clears
 * m_prepared. The measuring methods go through PrepareText, which on first use gives a bitmap face
 * its pages, records and spacing. Settings changed before that are just stored and picked up by
 * the binding.
 */
#include "framework/graphics/QuillFont.h"

#include "engine/text/KTrueText.h"
#include "framework/util/PathUtil.h"
#include "framework/util/StringUtil.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Quill {

namespace {

// Not owned here. It is atomic so that one thread may set it while another loads a font.
std::atomic<ImageManager*> g_imageManager{nullptr};

// The native wide encoding: our wide strings hold code points in wchar_t.
constexpr int kWideEncoding = K_ENC_WIDE;

} // namespace

void QuillFont::SetImageManager(ImageManager* manager) {
    g_imageManager.store(manager);
}

ImageManager* QuillFont::GetImageManager() {
    return g_imageManager.load();
}

QuillFont::QuillFont(const std::wstring& path) {
    // A virtual call made during construction runs this class's version, even for a derived font.
    // The result of Load is dropped, so a caller detects failure by a null GetTextFace().
    Reset();
    Load(path);
}

QuillFont::QuillFont(const QuillFont& other) {
    Reset();
    m_ascent = other.m_ascent;
    m_lineSpacingOffset = other.m_lineSpacingOffset;
    m_leading = other.m_leading;
    m_height = other.m_height;
    m_descent = other.m_descent;
    m_kerning = other.m_kerning;
    m_pointSize = other.m_pointSize;
    m_name = other.m_name;
    m_style = other.m_style;
    m_path = other.m_path;
    // Copies draw the same way as their source.
    m_bold = other.m_bold;
    m_shadow = other.m_shadow;
    m_tinted = other.m_tinted;
    // The cast also fails for a source without a face, so copying a font whose load failed tries
    // its path again.
    if (dynamic_cast<KText*>(other.m_text.get())) {
        for (int i = 0; i < kPageCount; ++i)
            m_pages[i] = other.m_pages[i];
        m_chars = other.m_chars;
        m_text = std::make_unique<KText>();
    } else {
        // A TrueType copy reopens its file at the engine's default size.
        Load(other.m_path);
    }
    m_prepared = false;
    m_color = Color(0, 0, 0, 255);
}

QuillFont::~QuillFont() {
    // The face may still point into the character array: it goes first.
    m_text.reset();
}

void QuillFont::Reset() {
    m_ascent = m_descent = m_leading = m_height = m_lineSpacingOffset = 0;
    m_kerning = 0;
    m_pointSize = 12;
    // The face goes before the array is cleared, because a bound bitmap face points into
    // m_charArray.
    m_text.reset();
    m_charArray.clear();
    m_prepared = false;
    m_color = Color::White;
    m_bold = false;
    m_shadow = false;
    m_tinted = false;
}

void QuillFont::ReleasePages() {
    for (auto& page : m_pages)
        page.Reset();
}

QuillImage* QuillFont::GetPageImage(int page) const {
    return page >= 0 && page < kPageCount ? m_pages[page].Get() : nullptr;
}

bool QuillFont::Load(const std::string& path) {
    return Load(NarrowToWide(path));
}

bool QuillFont::Load(const std::wstring& path) {
    m_text.reset();
    ReleasePages();
    // Stored before the outcome is known, so a font that failed to load still knows its path.
    m_path = path;
    if (ToLowerCase(GetFileExtension(path)) != L"xml") {
        // The face starts at the engine's default size until SetPointSize.
        m_text = std::make_unique<KTrueText>(WideToNarrow(path).c_str());
    } else {
        if (!ParseXMLFile(path))
            return false;
        m_text = std::make_unique<KText>();
    }
    m_prepared = false;
    return true;
}

bool QuillFont::LoadPair(const std::wstring&, const std::wstring&) {
    return false;
}

void QuillFont::SetPointSize(int size) {
    auto* trueText = dynamic_cast<KTrueText*>(m_text.get());
    if (!trueText)
        return;
    m_pointSize = size;
    trueText->setHeightPix(size);
}

int QuillFont::GetHeight() const {
    if (!m_text)
        return m_height;
    return std::max(m_height, m_text->getHeightPix());
}

void QuillFont::SetKerning(int kerning) {
    m_kerning = kerning;
    auto* bitmap = dynamic_cast<KText*>(m_text.get());
    // An unprepared bitmap font needs no call here, since PrepareText applies m_kerning. A
    // TrueType face is not told of the value; it is just stored.
    if (m_prepared && bitmap)
        for (int i = 0; i < kPageCount; ++i)
            bitmap->setPageSpacing(i, float(kerning));
}

int QuillFont::GetLineSpacingOffset() const {
    if (!dynamic_cast<KTrueText*>(m_text.get()))
        return m_lineSpacingOffset;
    return int(std::max(float(m_lineSpacingOffset), m_text->getLineSpacing()));
}

int QuillFont::GetLineSpacing() const {
    const int own = GetHeight() + m_lineSpacingOffset;
    if (!m_text)
        return own;
    // The larger of the two wins, and fractions are cut: a stored height of 20 without offset,
    // against a face of height 18 and spacing 3.5, gives int(21.5) = 21.
    return std::max(own, int(float(m_text->getHeightPix()) + m_text->getLineSpacing()));
}

int QuillFont::StringWidth(const std::wstring& text) {
    KTextFace* face = PrepareText();
    if (!face)
        return -1;
    // The width is cut down here, while CharWidth rounds a face's width up: 12.6 gives 12 here and
    // 13 there.
    return int(face->getStringWidth(text.c_str(), 0, 1, kWideEncoding));
}

int QuillFont::CharWidth(wchar_t c) {
    KTextFace* face = PrepareText();
    if (!face)
        return -1;
    if (dynamic_cast<KText*>(face)) {
        // The first record with the code wins if it occurs twice. The search uses m_chars, which
        // lacks the closing zero record of m_charArray, and a character without a record is
        // measured by the face.
        const auto it =
            std::find_if(m_chars.begin(), m_chars.end(), [c](const KTextCharEntry& e) { return e.code == int32_t(c); });
        if (it != m_chars.end())
            return it->advance;
    }
    return int(std::ceil(face->getCharWidth(uint32_t(c), 0)));
}

int QuillFont::GetKerning(wchar_t, wchar_t) const {
    return m_kerning;
}

void QuillFont::EmptyDrawHook(void*, int, int, int, int, int) {}

QuillFont* QuillFont::Duplicate() const {
    return new QuillFont(*this);
}

KTextFace* QuillFont::PrepareText() {
    if (m_prepared)
        return m_text.get();
    // Set even when there is no face or a TrueType one, as neither needs binding. Whoever replaces
    // m_text must clear the flag, or the new face would stay without its table.
    m_prepared = true;
    auto* bitmap = dynamic_cast<KText*>(m_text.get());
    if (!bitmap)
        return m_text.get();
    for (int i = 0; i < kPageCount; ++i)
        if (QuillImage* image = m_pages[i].Get())
            bitmap->setPageGraphic(image->GetGraphic(), i);

    std::vector<KTextCharEntry> table(m_chars);
    table.push_back(KTextCharEntry{0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The face is pointed at the new table before the move below frees the previous one. Moving a
    // vector hands over its buffer, so the address given here stays valid as long as m_charArray
    // is left unchanged.
    bitmap->setCharTable(table.data());
    m_charArray = std::move(table); // the face keeps pointing at the same records
    for (int i = 0; i < kPageCount; ++i)
        bitmap->setPageSpacing(i, float(m_kerning));
    bitmap->setLineSpacing(float(m_lineSpacingOffset));
    return bitmap;
}

} // namespace Quill
