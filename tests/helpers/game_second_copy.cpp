// The game started a second time, on the program folder given: exits with
// the game's own status. An alarm ends it should it ever run as the first
// copy, so a broken check fails a test instead of hanging it.
#include "game/shell/GameApp.h"

#include <unistd.h>

namespace {

class SecondCopy : public Quill::GameApp {
public:
    explicit SecondCopy(const char* programFolder) { m_programFolder = programFolder; }
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    alarm(60);
    return Quill::GameMain(new SecondCopy(argv[1]));
}
