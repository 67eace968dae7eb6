#pragma once

#include <cstdint>

#include <opencv2/core/types.hpp>

namespace scandor {

// A direction in 16.16 fixed point: each component is 65536 times the
// component of the unit vector. (0, 0) stands for a missing direction.
class UnitVector {
public:
    UnitVector() = default;
    // The direction of (dx, dy), normalised with the fast inverse square root
    // and two Newton steps; the approximation is part of the result, so
    // (3, 4) gives (39321, 52429) and not the correctly rounded 39322.
    UnitVector(int dx, int dy);
    virtual ~UnitVector() = default;

    // The direction from one point to another, with the difference taken
    // without int overflow.
    static UnitVector between(const cv::Point& from, const cv::Point& to);

    bool isZero() const { return x_ == 0 && y_ == 0; }

    int32_t x_ = 0;
    int32_t y_ = 0;

private:
    void normalise(int64_t dx, int64_t dy);
};

} // namespace scandor
