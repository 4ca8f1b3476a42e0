// links: game
// Any settings_ingame.xml goes through the whole master load: every list the
// loaders fill in parallel keeps one length, every passer record is whole,
// and every bounded read of a fixed-count list stays inside it.
#include "game/settings/TXML_params.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// The loaders read "data/properties/..." from the current folder: run from a
// private folder made once per process.
bool EnterProgramFolder() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quill_settings_fuzz_" + std::to_string(::getpid()));
    std::error_code error;
    std::filesystem::create_directories(folder / "data" / "properties", error);
    std::filesystem::current_path(folder, error);
    return !error;
}

void Check(bool holds) {
    if (!holds)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = EnterProgramFolder();
    if (!ready)
        return 0;
    std::FILE* f = std::fopen("data/properties/settings_ingame.xml", "wb");
    if (!f)
        return 0;
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);

    Quill::TXML_params r;
    r.Load();

    Check(r.mTaskIconPoints.size() == r.mTaskTextPoints.size() &&
          r.mTaskTextPoints.size() == r.mTaskCheckPoints.size());
    Check(r.mFoodEffectTimes.size() == r.mFoodPrices.size() + r.mSingleFoodPrices.size());
    Check(r.mFoodEffectOffsets.size() == r.mFoodEffectTimes.size());
    Check(r.mTablePlaces.size() == r.mTableDelays.size());
    Check(r.mChairPos1.size() == r.mChairPos2.size() && r.mChairPos2.size() == r.mChairRects.size());
    Check(r.interierTablePlaces.size() == r.interierTableGrids.size() &&
          r.interierTableGrids.size() == r.interierTableImages.size());
    Check(r.taskDialogTaskPoints.size() == r.taskDialogTextRects.size());
    Check(r.statisticTaskPoints.size() == r.statisticTaskTextRects.size());
    Check(r.mSmileThresholds.size() % 6 == 0 && r.mSmileStarPoints.size() % 5 == 0);
    for (const Quill::sGrid& grid : r.interierTableGrids)
        Check(grid.rows != 0 && grid.cols != 0);
    for (const Quill::sPasserParams& passer : r.passers)
        Check(passer.images.size() == 3 && passer.picRects.size() == 2 && passer.wheel1Points.size() == 2 &&
              passer.wheel2Points.size() == 2);
    for (const auto& folders : r.mClientStageFolders)
        Check(folders.size() == 8);
    // A type's table poses run as its Table_ elements stand, four or not;
    // a reader of table 3 still stays inside.
    for (const auto& hands : r.mClientTableHands1)
        Check(Quill::SettingAt(hands, 3) == (hands.size() > 3 ? hands[3] : Quill::sPoint{}));
    for (const Quill::sDeviceAnim& anim : r.mDeviceAnims)
        Check(anim.dx.size() == 4 && anim.cycle_frame.size() == 4);
    // Readers index by fixed counts; past a short list they read zeros.
    for (size_t k = 0; k < 12; ++k)
        Check(Quill::SettingAt(r.mFoodEffectTimes, k) == (k < r.mFoodEffectTimes.size() ? r.mFoodEffectTimes[k] : 0));
    Check(Quill::SettingAt(r.passers, 9).images.size() == (r.passers.size() > 9 ? 3u : 0u));
    return 0;
}
