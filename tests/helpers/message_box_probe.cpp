// Shows a message box through the platform as the game does, in a program
// whose termination and interrupt signals SDL turns into a quit event (as
// the game's sound and window set-up has it do). Prints its process id and
// "box" before it shows the box; once the box is gone, prints "quit" when a
// quit event came or "closed" when none did, and exits 0.
#include "platform/system/MessageBox.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>

int main() {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
        return 3;
    std::printf("%d box\n", int(getpid()));
    std::fflush(stdout);
    plat::showMessageBox("Quillmarsh probe", "This box stays up until it is closed.");
    SDL_PumpEvents();
    const bool quit = SDL_HasEvent(SDL_QUIT);
    std::printf("%s\n", quit ? "quit" : "closed");
    std::fflush(stdout);
    SDL_Quit();
    return 0;
}
