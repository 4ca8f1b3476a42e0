#pragma once

#include <string>

namespace plat {

enum class LinkStatus {
    Opened,      // the opener was started with the address
    Refused,     // not an http or https address: nothing was started
    NotFound,    // no opener program
    Denied,      // the opener may not be run
    OutOfMemory, // the system could not start a process
    Failed,      // any other start failure
};

// Opens a web address in the user's browser through the desktop's opener
// ("xdg-open"), started directly with the address as its one argument: no
// shell ever sees the text. Only http and https addresses without spaces or
// control characters are opened. Does not wait for the browser.
LinkStatus openLink(const std::string& url);

// True for the addresses openLink accepts.
bool isOpenableLink(const std::string& url);

// The program openLink starts; tests point it at a recorder. Empty restores
// "xdg-open" (looked up along PATH).
void setLinkOpenerProgram(const std::string& program);

} // namespace plat
