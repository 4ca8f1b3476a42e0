// Figures drawn whole: a hat, a raised arm or a prop cut off at the edge
// of its cel shows in the game as a flat cut through the figure.
#include "content/support/ContentChecks.h"

#include "engine/image/KImage.h"
#include "support/ChildProcess.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace contentcheck {

void CheckCelEdges(Problems& problems, const std::string& file, long rows, long cols) {
    if (rows < 1 || cols < 1 || !fs::is_regular_file(file))
        return;
    const std::string bytes = testsupport::readFile(file);
    KImage image;
    if (!image.decodeImage(KImage::detectFormat(file.c_str()), reinterpret_cast<const unsigned char*>(bytes.data()),
                           long(bytes.size())))
        return;
    const long width = image.getWidth(), height = image.getHeight();
    if (width % cols || height % rows)
        return;
    const long celW = width / cols, celH = height / rows;
    const uint32_t* pixels = image.getPixels();
    // Faint antialiasing may reach the edge; a quarter of cover is a drawn line.
    const auto solid = [&](long x, long y) { return (pixels[y * width + x] >> 24) >= 64; };
    for (long cel = 0; cel < rows * cols; ++cel) {
        const long x0 = (cel % cols) * celW, y0 = (cel / cols) * celH;
        std::string edges;
        for (long x = x0; x < x0 + celW && edges.empty(); ++x)
            if (solid(x, y0))
                edges = "top";
        for (long y = y0; y < y0 + celH; ++y)
            if (solid(x0, y) || solid(x0 + celW - 1, y)) {
                edges += edges.empty() ? "side" : " and side";
                break;
            }
        if (!edges.empty())
            problems.push_back(file + ": cel " + std::to_string(cel) + " is cut at its " + edges + " edge");
    }
}

} // namespace contentcheck
