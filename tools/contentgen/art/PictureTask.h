#pragma once

#include "art/Picture.h"
#include "pipeline/Pipeline.h"

#include <functional>
#include <string>

namespace art {

// The task that draws one picture of w x h and saves it as "<file>.png"
// under data/ (file is relative to it, e.g. "stoves/icon_1").
inline contentgen::Task pictureTask(const std::string& file, int w, int h, std::function<void(Picture&)> draw,
                                    int cost = 1) {
    return {file, cost, [=](contentgen::Output& out) {
                Picture p(w, h);
                draw(p);
                return p.save(out, file + ".png");
            }};
}

} // namespace art
