#include "OpenFileLimit.h"

#include <algorithm>
#include <filesystem>

#include <fcntl.h>
#include <sys/resource.h>

namespace sorvinta::cli {

namespace {

// Descriptors a run opens besides its outputs on their way: the input, the
// output being written, a folder being flushed, and some to spare.
constexpr std::size_t Margin = 8;

// The descriptors open now; where /proc cannot tell, each one below the limit is asked.
std::size_t openDescriptors(std::size_t limit) {
    std::error_code unreadable;
    std::size_t count = 0;
    for (std::filesystem::directory_iterator fd("/proc/self/fd", unreadable), end;
         !unreadable && fd != end; fd.increment(unreadable))
        ++count;
    if (!unreadable && count > 0)
        return count; // one of them was the listing's own
    count = 0;
    for (std::size_t fd = 0; fd < std::min<std::size_t>(limit, 1 << 16); ++fd)
        count += ::fcntl(static_cast<int>(fd), F_GETFD) != -1;
    return count;
}

} // namespace

void RaiseOpenFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max)
        return;
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit); // refused, the soft limit stays
}

std::size_t OutputsWithinOpenFileLimit(std::size_t most) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return most;
    const auto soft = static_cast<std::size_t>(limit.rlim_cur);
    const std::size_t held = openDescriptors(soft) + Margin;
    return std::clamp<std::size_t>(soft > held ? soft - held : 0, 1, most);
}

} // namespace sorvinta::cli
