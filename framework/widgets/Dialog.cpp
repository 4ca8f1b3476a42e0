#include "framework/widgets/Dialog.h"

namespace Quill {

Dialog::Dialog(uint32_t dialogId) : id(dialogId) {
    // Dialogs may have rounded or shaded edges: they never count as covering
    // what lies beneath them.
    hasTransparentParts = true;
}

Dialog::~Dialog() = default;

int Dialog::GetPreferredHeight(int) {
    return insets.y + insets.height;
}

void Dialog::SetHeaderFont(QuillFont* font) {
    m_headerFontRef.Reset();
    m_headerFont = font;
}

void Dialog::SetLinesFont(QuillFont* font) {
    m_linesFontRef.Reset();
    m_linesFont = font;
}

void Dialog::SetHeaderFont(const SharedItemRef<QuillFont>& font) {
    m_headerFontRef = font;
    m_headerFont = nullptr;
}

void Dialog::SetLinesFont(const SharedItemRef<QuillFont>& font) {
    m_linesFontRef = font;
    m_linesFont = nullptr;
}

} // namespace Quill
