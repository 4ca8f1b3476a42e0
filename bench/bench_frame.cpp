// The reference frame without text, drawn the way the game draws it: an
// opaque 800 x 600 background and 200 alpha-blended 64 x 64 sprites through
// KGraphic on a game window, flipped and presented: on the Direct3D 9 window
// over the software device (argument 3, presented to memory) and on the
// OpenGL window (argument 1, Mesa); beside them the same frame drawn by
// SDL2's own software renderer and composed with pixman in the same program.
// Goal: the software device at most as slow as pixman. The run ends with
// the software device's time as a multiple of each peer's.
#include "ReferenceScene.h"

#include <benchmark/benchmark.h>

namespace {

using namespace refscene;

BENCHMARK(BM_KGraphicFrame)->ArgName("renderer")->Arg(3)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return refscene::runWithPeers(argc, argv, "BM_KGraphicFrame/renderer:3");
}
