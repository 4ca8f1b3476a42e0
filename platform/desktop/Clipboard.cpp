/*
 * Keeps a text and a flag under one mutex; the flag tells a stored empty text from none set yet.
 */
#include "platform/desktop/Clipboard.h"

#include <mutex>

namespace plat::desktop {

namespace {
std::mutex g_lock;
std::string g_text;
bool g_hasText = false;
} // namespace

bool setClipboardText(const std::string& text) {
    std::lock_guard<std::mutex> guard(g_lock);
    g_text = text;
    g_hasText = true;
    return true;
}

bool getClipboardText(std::string& text) {
    std::lock_guard<std::mutex> guard(g_lock);
    text = g_hasText ? g_text : std::string();
    return g_hasText;
}

} // namespace plat::desktop
