#pragma once

#include "framework/graphics/QuillImage.h"

#include <memory>
#include <string>

class KVideo;

namespace Quill {

// An image whose picture is the current frame of an Ogg Theora movie, so
// everything that draws images draws movies. Its owner calls Update to
// advance it; the engine player decodes on a thread of its own.
class QuillMovie : public QuillImage {
public:
    QuillMovie();
    // A movie played by the given player, which it owns (tests hand in
    // players that keep their frames).
    explicit QuillMovie(KVideo* player);
    ~QuillMovie() override;

    bool OpenFile(const std::wstring& path, bool preload);
    bool OpenFile(const std::string& path, bool preload);
    // The image's load calls open the movie; the flag is the preload flag.
    bool LoadImage(const std::string& path, bool preload = false) override { return OpenFile(path, preload); }
    bool LoadImage(const std::wstring& path, bool preload = false) override { return OpenFile(path, preload); }

    // Shows the frame that is due now, unless the movie has ended.
    virtual void Update();
    virtual bool IsEnded() const { return m_ended; }
    virtual void SetEnded() { m_ended = true; }
    virtual void Rewind();

    // The current frame's picture once a frame has been shown, else null.
    KGraphic* GetGraphic() override;
    // The frame's size; the image's stored size before the first open.
    int GetWidth() const override;
    int GetHeight() const override;
    // A movie is never a sprite sheet: one row, one column.
    int GetRows() const override { return 1; }
    int GetCols() const override { return 1; }
    void SetRows(int) override {}
    void SetCols(int) override {}

private:
    std::unique_ptr<KVideo> m_player;
    bool m_ended = false;
};

} // namespace Quill
