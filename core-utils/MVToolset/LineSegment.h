#pragma once

#include <cstdint>

#include "core-utils/MVToolset/Line.h"
#include "core-utils/MVToolset/Sample.h"

namespace scandor {

// A line with a second end. As a clustering sample, segments are compared by
// their starts and averaged with add and divide.
class LineSegment : public Line, public Sample {
public:
    LineSegment() = default;
    LineSegment(const cv::Point& p1, const cv::Point& p2);
    // Copies the geometry; the reference count is never copied.
    LineSegment(const LineSegment&) = default;
    LineSegment& operator=(const LineSegment&) = default;
    ~LineSegment() override = default;

    // Squared distance to the segment (not the infinite line).
    uint32_t squaredDistance(const cv::Point& p) const override;
    void draw(cv::Mat& image, const cv::Scalar& colour, ErrorStatus& status) const override;
    void reverse() override;
    void print(int verbosity) const override;

    double distance(const Sample& other) const override;
    virtual double startDistance(const LineSegment& other) const;
    // squaredDistance in integers, projecting in 1/1024 steps.
    virtual uint32_t squaredDistanceFixed(const cv::Point& p) const;
    SamplePtr clone() const override;
    void add(const SamplePtr& other) override;
    void divide(double n) override;

    // Lengthens the segment by `before` walk steps before its start and
    // `after` beyond its end; the direction is kept.
    void extend(uint8_t before, uint8_t after);
    // The point at parameter t (0 = start, 1 = end), rounded half to even.
    cv::Point pointAt(double t) const;

    cv::Point endPoint_;
};

} // namespace scandor
