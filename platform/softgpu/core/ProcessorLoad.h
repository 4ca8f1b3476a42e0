#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How much of the processors this process may run on the other programs
// on the machine keep busy: a build, a browser, a compositor. The draw
// workers shorten a frame only with a processor each to themselves; with
// those taken, they wait for a turn and the drawing thread waits for them.
namespace plat::softgpu {

// The time the processors numbered in `processors` spent busy and in all,
// in the kernel's ticks, summed from the per-processor lines ("cpuN ...")
// of /proc/stat's text. Waiting for the disk counts as idle; time the
// hypervisor took counts as busy. False when a processor asked for has no
// readable line.
bool busyTicks(const std::string& stat, const std::vector<int>& processors, uint64_t& busy, uint64_t& total);

// The numbers of the processors this process may run on; empty where the
// kernel does not say.
std::vector<int> allowedProcessors();

class ProcessorLoad {
public:
    // The processors' busy time since the last call that was not this
    // process's own, in processors kept busy on average (1.5: one and a
    // half of them); negative on the first call and wherever /proc/stat
    // cannot be read.
    double othersBusy();
    // Whether the last call could read /proc/stat.
    bool readable() const { return readable_; }
    // How many processors the process could run on at the last call.
    int processors() const { return int(processors_); }

private:
    bool readable_ = false;
    bool known_ = false;
    uint64_t busy_ = 0, total_ = 0;
    double ownSeconds_ = 0;
    size_t processors_ = 0;
};

} // namespace plat::softgpu
