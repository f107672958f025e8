#include "output/pixel_math.h"

#include <cmath>

int TruncPixels(double length) {
    // Pixel sizes stay far below 1e6, so exact results of their quotients lie
    // at least 1e-6 away from an integer they are not; 1e-9 only absorbs the
    // rounding of the division.
    constexpr double kRoundingSlack = 1e-9;
    return static_cast<int>(std::trunc(length + std::copysign(kRoundingSlack, length)));
}
