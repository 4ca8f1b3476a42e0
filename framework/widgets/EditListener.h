#pragma once

#include <string>

namespace Quill {

// What an edit widget tells its owner, and the vetoes the owner may cast on
// each key, each character and each text the widget is about to keep. Every
// call carries the widget's id. Not owned by the widget.
class EditListener {
public:
    // Enter was pressed.
    virtual void EditWidgetText(int, const std::wstring&) {}
    // False keeps the key from the widget's editing.
    virtual bool AllowKey(int, int /*keyCode*/) { return true; }
    // False keeps the character out of the text.
    virtual bool AllowChar(int, wchar_t) { return true; }
    // False undoes the edit that produced the text.
    virtual bool AllowText(int, const std::wstring&) { return true; }

protected:
    ~EditListener() = default;
};

} // namespace Quill
