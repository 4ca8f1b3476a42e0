#pragma once

#include "engine/text/KText.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/QuillImage.h"
#include "framework/graphics/SharedItem.h"

#include <memory>
#include <string>
#include <vector>

namespace Quill {

class ImageManager;
class XMLParser;

// The framework's font: one engine text face (a TrueType face, or a bitmap
// font read from an XML description with up to eight glyph pages), with the
// metrics, letter spacing, colour and bold and shadow flags the drawing
// facade uses. A font has no lock: one thread uses it at a time.
class QuillFont {
public:
    static constexpr int kPageCount = 8;

    // Loads the path; a font whose file fails to load exists all the same,
    // without a text face.
    explicit QuillFont(const std::wstring& path);
    // Shares a bitmap font's pages and copies its records, or reopens a
    // TrueType file at the engine's default size. The copy is black.
    QuillFont(const QuillFont& other);
    QuillFont& operator=(const QuillFont&) = delete;

    virtual void Reset();
    // Reads a bitmap-font description; see QuillFontXML.cpp.
    virtual bool ParseXMLFile(const std::wstring& path);
    virtual ~QuillFont();
    virtual bool Load(const std::string& path);
    // A path ending in ".xml" (any case) is a bitmap-font description, any
    // other a TrueType file. False when a description could not be read.
    virtual bool Load(const std::wstring& path);
    virtual bool LoadPair(const std::wstring& first, const std::wstring& second);
    // Sizes a TrueType face (points at 96 dpi); a bitmap font keeps its size.
    virtual void SetPointSize(int size);
    virtual int GetAscent() const { return m_ascent; }
    virtual int GetLeading() const { return m_leading; }
    virtual int GetDescent() const { return m_descent; }
    virtual int GetHeight() const;
    virtual int GetKerning() const { return m_kerning; }
    virtual void SetKerning(int kerning);
    virtual int GetLineSpacingOffset() const;
    virtual int GetLineSpacing() const;
    // -1 without a text face.
    virtual int StringWidth(const std::wstring& text);
    virtual int CharWidth(wchar_t c);
    virtual int GetKerning(wchar_t first, wchar_t second) const;
    virtual std::wstring GetName() const { return m_name; }
    virtual std::wstring GetStyle() const { return m_style; }
    virtual int GetPointSize() const { return m_pointSize; }
    virtual void StorePointSize(int size) { m_pointSize = size; }
    virtual void EmptyDrawHook(void* context, int x, int y, int width, int height, int flags);
    virtual QuillFont* Duplicate() const;
    // Binds a bitmap font's pages and records to its face on first use.
    // The text face, or null.
    virtual KTextFace* PrepareText();

    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    bool IsBold() const { return m_bold; }
    void SetBold(bool bold) { m_bold = bold; }
    bool HasShadow() const { return m_shadow; }
    void SetShadow(bool shadow) { m_shadow = shadow; }
    // A tinted font's text is its colour times the drawing colour: a font
    // whose glyph pictures carry their own colours (the number fonts) is
    // tinted as pictures are; other fonts take the font colour alone.
    bool IsTinted() const { return m_tinted; }
    void SetTinted(bool tinted) { m_tinted = tinted; }
    const std::wstring& GetPath() const { return m_path; }
    KTextFace* GetTextFace() const { return m_text.get(); }
    const std::vector<KTextCharEntry>& GetCharRecords() const { return m_chars; }
    QuillImage* GetPageImage(int page) const;

    // The image manager that bitmap descriptions request their glyph pages
    // from; without one their pages are skipped. The application sets it.
    static void SetImageManager(ImageManager* manager);
    static ImageManager* GetImageManager();

private:
    void ReleasePages();
    bool ReadPlanes(XMLParser& parser, const std::wstring& folder);
    void ReadCharacters(XMLParser& parser);

    std::unique_ptr<KTextFace> m_text;
    std::vector<KTextCharEntry> m_charArray; // the table handed to a KText, ended by a zero record
    SharedItemRef<QuillImage> m_pages[kPageCount];
    bool m_prepared = false;
    int m_kerning = 0;
    std::wstring m_path, m_name, m_style;
    int m_pointSize = 12;
    std::vector<KTextCharEntry> m_chars;
    int m_ascent = 0, m_descent = 0, m_leading = 0, m_height = 0, m_lineSpacingOffset = 0;
    Color m_color = Color::White;
    bool m_bold = false;
    bool m_shadow = false;
    bool m_tinted = false;
};

} // namespace Quill
