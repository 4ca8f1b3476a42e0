#pragma once

#include "platform/softgpu/core/Raster.h"

#include <cstdint>

// Work on whole rows of a target, shared out among draw workers. Each
// worker owns bands of target rows and does every queued piece of work in
// order, but only on the rows of its bands: no two threads ever write one
// pixel at the same time, and every pixel sees the same operations in the
// same order as when the work is done at once, so the result is exactly
// the same.
namespace plat::softgpu {

// What a run of queued quads is drawn with: the pipeline, whose target is
// the one kept beside it.
struct QueuedPipeline {
    PixelPipeline pipe;
    ColorBuffer target;
};

// A quad of a strip as drawQuad takes it.
struct QueuedQuad {
    const QueuedPipeline* pipeline;
    ScreenVertex corners[4];
};

// A rectangle of a target set to one value.
struct ColorFill {
    ColorBuffer target;
    int left, right; // columns, right exclusive
    Argb value;
};

// Rows of one picture copied into another of the same size.
struct RowCopy {
    Argb* to;
    const Argb* from;
    int toPitch, fromPitch; // in pixels
    int width;
};

struct RowWork;
// Does rows first .. last of the work, all within its own.
using RowsFunction = void (*)(const RowWork& work, int first, int last);

// A piece of work, on as few cache lines as it fits: the workers read each
// from the thread that wrote it.
struct alignas(64) RowWork {
    RowsFunction rows = nullptr;
    int yBegin = 0, yEnd = 0; // the rows it covers
    union {
        QueuedQuad quad;
        ColorFill fill;
        RowCopy copy;
    };
    RowWork() : fill() {}
};

// A free slot of the workers' queue for the next piece of work, or null
// when there are no workers (the caller then does the work at once). What
// the work reads and writes must stay as it is until finishQueuedDrawing()
// (declared with the rasteriser) has returned.
RowWork* queueSlot();
// A copy of the pipeline for quads queued from now on, kept until they are
// done: the one before where its version is the same. Only once
// queueSlot() gave a slot.
const QueuedPipeline* queuedPipeline(const PixelPipeline& pipe);
// Hands the piece written to queueSlot() to the workers.
void queueRowWork();

} // namespace plat::softgpu
