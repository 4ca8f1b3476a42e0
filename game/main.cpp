/*
 * Hands a new GameApp to GameMain, whose result becomes the exit code.
 */
#include "game/shell/GameApp.h"

int main() {
    return Quill::GameMain(new Quill::GameApp());
}
