#pragma once

#include <cstdint>
#include <functional>

namespace dice {

// Whole seconds since 1970-01-01 00:00:00 UTC.
using Clock = std::function<std::int64_t()>;

std::int64_t SystemSeconds();

// A 32-bit linear congruential generator whose constants and output bits fix
// which faces a given seed produces.
class FaceGenerator {
public:
    explicit FaceGenerator(Clock clock = SystemSeconds);

    void Seed(std::uint32_t value);
    int NextRaw();   // 0 to 32767: bits 16 to 30 of the new state
    int NextFace();  // 0 to 9, where 0 stands for ten
    // Seeds with the low 32 bits of the clock's seconds, so the seed keeps
    // changing past 2038 instead of sticking at one value.
    void SeedFromClock();

private:
    Clock clock_;
    std::uint32_t state_ = 0;
};

}  // namespace dice
