/*
 * Presents a video player's current frame through the image interface. OpenFile starts the player,
 * Update reads frames until the end is reached, and GetGraphic hands out the player's graphic,
 * bypassing the base class's decoding and uploading. The player is used without a null check, so
 * the constructor must be given one.
 */
#include "framework/graphics/QuillMovie.h"

#include "engine/graphics/KGraphic.h"
#include "engine/system/KMiscTools.h"
#include "engine/video/KVideo.h"
#include "framework/util/StringUtil.h"

namespace Quill {

QuillMovie::QuillMovie() : QuillMovie(new KVideo) {}

QuillMovie::QuillMovie(KVideo* player) : m_player(player) {}

QuillMovie::~QuillMovie() {
    if (m_player)
        m_player->closeVideo();
}

bool QuillMovie::OpenFile(const std::wstring& path, bool preload) {
    const std::string narrow = WideToNarrow(path);
    if (narrow.empty() || !m_player->openVideo(narrow.c_str(), preload)) {
        KMiscTools::log("Quill::QuillMovie::OpenFile: Error opening Movie File: %s", narrow.c_str());
        return false;
    }
    // Reached only after a successful open, so a failed one leaves the stored path and the ended
    // flag as they were.
    SetPath(path);
    m_ended = false;
    return true;
}

bool QuillMovie::OpenFile(const std::string& path, bool preload) { return OpenFile(NarrowToWide(path), preload); }

void QuillMovie::Update() {
    if (m_ended)
        return;
    m_player->readFrame();
    // Asked after reading, so the read that reaches the end is still made; later calls do nothing
    // until Rewind or a new OpenFile.
    m_ended = m_player->isEndReached();
}

void QuillMovie::Rewind() {
    m_player->rewind();
    m_ended = false;
}

KGraphic* QuillMovie::GetGraphic() { return m_player->isFrameAvailable() ? m_player->getKGraphic() : nullptr; }

int QuillMovie::GetWidth() const {
    KGraphic* g = m_player->getKGraphic();
    return g ? static_cast<int>(g->getWidth()) : QuillImage::GetWidth();
}

int QuillMovie::GetHeight() const {
    KGraphic* g = m_player->getKGraphic();
    return g ? static_cast<int>(g->getHeight()) : QuillImage::GetHeight();
}

} // namespace Quill
