#pragma once
// A long list worked on in a few ranges at once, on the calling thread and a
// few short-lived helpers, each range by one thread; returns once all are done.
// For work on read-only inputs whose results go to separate places per range.
#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

namespace ParallelRanges {

// How many ranges `n` items make with at least `perRange` items in each (1 to 8,
// no more than the machine's cores).
inline size_t count(size_t n, size_t perRange)
{
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<size_t>(n / std::max<size_t>(perRange, 1), 1, std::min<size_t>(cores, 8));
}

// The first item of range r of `ranges` over n items (r == ranges gives n).
inline size_t bound(size_t n, size_t ranges, size_t r)
{
    return n * r / ranges;
}

// fn(r, from, to) for every range r of `ranges` over n items.
template <typename Fn> void run(size_t n, size_t ranges, Fn fn)
{
    std::vector<std::thread> helpers;
    for (size_t r = 1; r < ranges; ++r)
        helpers.emplace_back([&fn, n, ranges, r] { fn(r, bound(n, ranges, r), bound(n, ranges, r + 1)); });
    fn(size_t(0), size_t(0), bound(n, ranges, 1));
    for (std::thread& t : helpers)
        t.join();
}

} // namespace ParallelRanges
