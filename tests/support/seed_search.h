#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "face_generator.h"

// Finds the first clock second whose opening faces satisfy a condition, so a
// test can stage any roll through the real generator.
inline std::int64_t FirstSecondsWhere(int count, const std::function<bool(const std::vector<int>&)>& wanted) {
    dice::FaceGenerator generator;
    std::vector<int> faces(static_cast<std::size_t>(count));
    for (std::uint32_t seed = 1; seed < 50'000'000u; ++seed) {
        generator.Seed(seed);
        for (int& f : faces) f = generator.NextFace();
        if (wanted(faces)) return seed;
    }
    throw std::runtime_error("no clock second opens with those faces");
}

inline std::int64_t SecondsOpeningWith(const std::vector<int>& opening) {
    return FirstSecondsWhere(static_cast<int>(opening.size()),
                             [&](const std::vector<int>& faces) { return faces == opening; });
}

// The faces a second gives, in draw order.
inline std::vector<int> FacesOf(std::int64_t seconds, int count) {
    dice::FaceGenerator generator([seconds] { return seconds; });
    generator.SeedFromClock();
    std::vector<int> faces;
    for (int i = 0; i < count; ++i) faces.push_back(generator.NextFace());
    return faces;
}
