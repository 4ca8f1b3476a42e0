/*
 * Estimates how much processor time other programs use by comparing two snapshots of the kernel's
 * counters. othersBusy sums the ticks of the allowed processors through busyTicks, subtracts this
 * process's own processor time and divides by the time elapsed. The previous snapshot lives in the
 * object without a lock, so calls must not overlap.
 */
#include "platform/softgpu/core/ProcessorLoad.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <sstream>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

namespace plat::softgpu {

bool busyTicks(const std::string& stat, const std::vector<int>& processors, uint64_t& busy, uint64_t& total) {
    busy = total = 0;
    size_t found = 0;
    std::istringstream lines(stat);
    std::string line;
    while (std::getline(lines, line)) {
        // "cpuN", not the line of all of them ("cpu  ...").
        int number = -1, length = 0;
        // The digit test matters because %d skips blanks and would take the summary line's first
        // count for a processor number.
        if (line.size() < 4 || !std::isdigit(static_cast<unsigned char>(line[3])) ||
            std::sscanf(line.c_str(), "cpu%d%n", &number, &length) != 1 ||
            std::find(processors.begin(), processors.end(), number) == processors.end())
            continue;
        // user nice system idle iowait irq softirq steal; the guest times
        // that may follow are part of user and nice already.
        unsigned long long t[8];
        if (std::sscanf(line.c_str() + length, "%llu %llu %llu %llu %llu %llu %llu %llu", &t[0], &t[1], &t[2], &t[3],
                        &t[4], &t[5], &t[6], &t[7]) != 8)
            return false;
        busy += t[0] + t[1] + t[2] + t[5] + t[6] + t[7];
        total += t[0] + t[1] + t[2] + t[3] + t[4] + t[5] + t[6] + t[7];
        ++found;
    }
    // A number listed twice still matches one line, so duplicates make this false.
    return found == processors.size();
}

std::vector<int> allowedProcessors() {
    std::vector<int> out;
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int i = 0; i < CPU_SETSIZE; ++i)
            if (CPU_ISSET(i, &set))
                out.push_back(i);
    return out;
}

namespace {

std::string readStat() {
    std::string text;
    const int fd = open("/proc/stat", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    close(fd);
    return text;
}

double ownProcessorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

} // namespace

double ProcessorLoad::othersBusy() {
    const std::vector<int> processors = allowedProcessors();
    uint64_t busy = 0, total = 0;
    const double own = ownProcessorSeconds();
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    // The empty check comes first: busyTicks succeeds on an empty list, and the processor count is
    // a divisor below.
    readable_ = !processors.empty() && ticksPerSecond > 0 && busyTicks(readStat(), processors, busy, total);
    if (!readable_) {
        known_ = false;
        return -1;
    }
    // An unchanged total would make elapsed zero, and a smaller busy count would wrap round as
    // unsigned.
    const bool comparable = known_ && processors.size() == processors_ && total > total_ && busy >= busy_;
    const double busySeconds = double(busy - busy_) / double(ticksPerSecond);
    const double elapsed = double(total - total_) / double(ticksPerSecond) / double(processors.size());
    const double ownSeconds = own - ownSeconds_;
    known_ = true;
    busy_ = busy;
    total_ = total;
    ownSeconds_ = own;
    processors_ = processors.size();
    if (!comparable)
        return -1;
    // With 4 processors and 100 ticks a second, 300 more busy and 800 more total ticks mean 3 s
    // busy in 2 s elapsed; 1 s of its own leaves (3 - 1) / 2 = 1.0.
    return std::max(0.0, busySeconds - ownSeconds) / elapsed;
}

} // namespace plat::softgpu
