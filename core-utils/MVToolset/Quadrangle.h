#pragma once

#include <vector>

#include <opencv2/core/types.hpp>

#include "core-utils/CoreUtils/JsonSerializable.h"

namespace scandor {

// The four-cornered location of a detected object. Corner order everywhere
// (constructor, appendCorners, JSON) is upper left, upper right, lower left,
// lower right: not clockwise.
class Quadrangle : public JsonSerializable {
public:
    Quadrangle() = default;
    // The first four points as UL, UR, LL, LR; with fewer, logs and keeps
    // every corner at (0, 0).
    explicit Quadrangle(const std::vector<cv::Point>& points);
    Quadrangle(const Quadrangle&) = default;
    Quadrangle& operator=(const Quadrangle&) = default;
    ~Quadrangle() override = default;

    void toJson(JsonWriter& writer, ErrorStatus& status) const override;
    // Reads every corner it can; the status is the last corner's.
    void fromJson(const JsonValue& value, ErrorStatus& status) override;

    // Appends the corners as float points in UL, UR, LL, LR order; out is not cleared.
    void appendCorners(std::vector<cv::Point2f>& out) const;
    // True when the two vertical sides together, or the two horizontal sides
    // together, are shorter than 2 pixels.
    bool isDegenerate() const;

    cv::Point upperLeft;
    cv::Point upperRight;
    cv::Point lowerLeft;
    cv::Point lowerRight;
};

// A point as the JSON object {"x": int, "y": int}.
void writePoint(JsonWriter& writer, const cv::Point& p);
// Reads "x" then "y"; the status is the read of "y". p keeps what was not read.
void readPoint(const JsonValue& value, cv::Point& p, ErrorStatus& status);

} // namespace scandor
