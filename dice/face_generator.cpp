#include "face_generator.h"

#include <chrono>
#include <utility>

namespace dice {

std::int64_t SystemSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

FaceGenerator::FaceGenerator(Clock clock) : clock_(std::move(clock)) {}

void FaceGenerator::Seed(std::uint32_t value) { state_ = value; }

int FaceGenerator::NextRaw() {
    state_ = state_ * 22695477U + 1U;
    return static_cast<int>((state_ >> 16) & 0x7FFFU);
}

int FaceGenerator::NextFace() { return NextRaw() % 10; }

void FaceGenerator::SeedFromClock() { Seed(static_cast<std::uint32_t>(clock_())); }

}  // namespace dice
