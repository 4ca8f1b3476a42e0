#pragma once

#include "framework/graphics/QuillFont.h"
#include "framework/graphics/SharedItem.h"
#include "framework/widgets/ButtonListener.h"
#include "framework/widgets/Widget.h"

#include <cstdint>

namespace Quill {

// The base of the framework's dialogs as far as the widget manager deals
// with them: an id to register it by, the modal flag, the height it needs
// at a given width, and its header and lines fonts. The dialog's header,
// body lines, buttons and their handling build on this.
class Dialog : public Widget, public ButtonListener {
public:
    uint32_t id;
    bool isModal = false; // set by the owner before the dialog is added

    explicit Dialog(uint32_t dialogId);
    ~Dialog() override;

    virtual bool IsModal() { return isModal; }
    // The height in pixels the dialog needs at that width; here the top and
    // bottom insets, the part every dialog has.
    virtual int GetPreferredHeight(int atWidth);

    // Lets go of what the handle held (deleting a font the handle owns, or
    // dropping one count of a shared one) and then uses the font given,
    // outside the font manager's counting: the caller keeps it alive.
    virtual void SetHeaderFont(QuillFont* font);
    virtual void SetLinesFont(QuillFont* font);
    // Shared or owned fonts held through the handle.
    void SetHeaderFont(const SharedItemRef<QuillFont>& font);
    void SetLinesFont(const SharedItemRef<QuillFont>& font);

    QuillFont* GetHeaderFont() const { return m_headerFontRef ? m_headerFontRef.Get() : m_headerFont; }
    QuillFont* GetLinesFont() const { return m_linesFontRef ? m_linesFontRef.Get() : m_linesFont; }

private:
    SharedItemRef<QuillFont> m_headerFontRef, m_linesFontRef;
    QuillFont* m_headerFont = nullptr; // plain pointers, not owned
    QuillFont* m_linesFont = nullptr;
};

} // namespace Quill
