#pragma once

#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/MVToolset/UnitVector.h"

namespace scandor {

class LineSegment;

// An infinite line through an integer point with a 16.16 direction. The
// engine reads and writes the fields directly.
class Line {
public:
    Line() = default;
    // The line through p towards q.
    Line(const cv::Point& p, const cv::Point& q);
    Line(const Line&) = default;
    Line& operator=(const Line&) = default;
    virtual ~Line() = default;

    // The squared distance of squaredDistance, widened to double.
    virtual double distanceTo(const cv::Point& p) const;
    // Appends the points whose distanceTo (a squared distance) is below threshold.
    virtual void selectInliers(const std::vector<cv::Point>& points, std::vector<cv::Point>& inliers,
                               double threshold) const;
    // Debug drawing: small circles, large circles, then the line itself.
    virtual void drawWithPoints(cv::Mat& image, const std::vector<cv::Point>& small,
                                const std::vector<cv::Point>& large, const cv::Scalar& colour) const;
    // Minus the number of points within 9 pixels: lower is better.
    virtual double score(const std::vector<cv::Point>& points) const;
    // Squared perpendicular distance in whole pixels; 0xFFFFFFFF without a direction.
    virtual uint32_t squaredDistance(const cv::Point& p) const;
    virtual void draw(cv::Mat& image, const cv::Scalar& colour, ErrorStatus& status) const;
    // The chord through rect, oriented by the border order (top, right, bottom,
    // left), not by the line's direction. ERROR_STATUS_FAIL with fewer than two
    // border hits; out is written in every case.
    virtual void clip(const cv::Rect& rect, LineSegment& out, ErrorStatus& status) const;
    virtual bool intersectsRect(const cv::Rect& rect) const;
    virtual void clipToSize(const cv::Mat& image, LineSegment& out, ErrorStatus& status) const;
    virtual void reverse();
    virtual void print(int verbosity) const;

    // Squared perpendicular distance of a real-valued point; the largest
    // double when the direction is (almost) zero.
    double squaredDistanceTo(cv::Point2f p) const;

    cv::Point startPoint_;
    UnitVector direction_;
};

// The crossing point of two lines, truncated toward zero. Parallel lines
// (or a line without direction, or a crossing too far away for an int)
// give (-1, -1) and ERROR_STATUS_LINES_ARE_PARALLEL.
cv::Point intersectLines(const Line& a, const Line& b, ErrorStatus& status);

} // namespace scandor
