#pragma once
// The runtime library's never-seeded 15-bit generator (x = x * 214013 + 2531011, result
// (x >> 16) & 0x7FFF), one state per thread, so that a worker thread never disturbs the main
// thread's visible sequence (effects, plates).
#include <cstdint>

namespace os {

constexpr int kRandMax = 0x7FFF;

// Next value 0..kRandMax of this thread's sequence (which starts from seed 1).
int Rand();
// Restarts this thread's sequence (tests).
void SeedRand(uint32_t seed);

}  // namespace os
