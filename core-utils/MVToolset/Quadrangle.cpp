/*
 * Holds the four corners of a quadrangle. The constructor copies them from a point list, and
 * appendCorners exports them as floats for code that works in cv::Point2f. isDegenerate rejects
 * shapes whose paired sides are too short. toJson and fromJson map the corners to and from an
 * object of four {x, y} members through writePoint and readPoint.
 */
#include "core-utils/MVToolset/Quadrangle.h"

#include <cmath>

#include "core-utils/CoreUtils/Log.h"
#include "core-utils/MVToolset/Geometry.h"

namespace scandor {

Quadrangle::Quadrangle(const std::vector<cv::Point>& points) {
    if (points.size() < 4) {
        logMessage(LOG_ERROR, 0, "Quadrangle.cpp", 33, "Unable to construct quadrangle from %lu points",
                   static_cast<unsigned long>(points.size()));
        return;
    }
    upperLeft = points[0];
    upperRight = points[1];
    lowerLeft = points[2];
    lowerRight = points[3];
}

void Quadrangle::appendCorners(std::vector<cv::Point2f>& out) const {
    for (const cv::Point& corner : {upperLeft, upperRight, lowerLeft, lowerRight}) {
        out.emplace_back(static_cast<float>(corner.x), static_cast<float>(corner.y));
    }
}

bool Quadrangle::isDegenerate() const {
    const double vertical = distance(upperLeft, lowerLeft) + distance(upperRight, lowerRight);
    // trunc(v) + 1 < 3 holds exactly when v < 2. Sides of 0.9 and 0.9 sum to 1.8, trunc gives 1,
    // and 2 < 3, so the shape is degenerate; sides of 1 and 1 sum to 2, and 3 is not below 3. The
    // horizontal pair is measured only when the vertical pair passes.
    if (std::trunc(vertical) + 1.0 < 3.0) return true;
    const double horizontal = distance(upperLeft, upperRight) + distance(lowerLeft, lowerRight);
    return std::trunc(horizontal) + 1.0 < 3.0;
}

void Quadrangle::toJson(JsonWriter& writer, ErrorStatus& status) const {
    writer.StartObject();
    writer.Key("upperLeft");
    writePoint(writer, upperLeft);
    writer.Key("upperRight");
    writePoint(writer, upperRight);
    writer.Key("lowerLeft");
    writePoint(writer, lowerLeft);
    writer.Key("lowerRight");
    writePoint(writer, lowerRight);
    writer.EndObject();
    status = STATUS_SUCCESS;
}

void Quadrangle::fromJson(const JsonValue& value, ErrorStatus& status) {
    if (!value.IsObject()) {
        logMessage(LOG_ERROR, 0, "Quadrangle.cpp", 305, "Quadrangle is not an object!");
        status = ERROR_STATUS_DESERIALIZATION_FAILED;
        return;
    }
    const std::pair<const char*, cv::Point*> corners[] = {
        {"upperLeft", &upperLeft},
        {"upperRight", &upperRight},
        {"lowerLeft", &lowerLeft},
        {"lowerRight", &lowerRight},
    };
    for (const auto& [key, corner] : corners) {
        // Copied into a plain local because a lambda cannot capture a structured binding before
        // C++20; the lambda then writes straight into the member.
        cv::Point* target = corner;
        readObject(
            value, key, [target](const JsonValue& member, ErrorStatus& st) { readPoint(member, *target, st); }, status,
            true);
    }
}

void writePoint(JsonWriter& writer, const cv::Point& p) {
    writer.StartObject();
    writer.Key("x");
    writer.Int(p.x);
    writer.Key("y");
    writer.Int(p.y);
    writer.EndObject();
}

void readPoint(const JsonValue& value, cv::Point& p, ErrorStatus& status) {
    if (!value.IsObject()) {
        logMessage(LOG_ERROR, 0, "Quadrangle.cpp", 324, "Point is not an object!");
        status = ERROR_STATUS_DESERIALIZATION_FAILED;
        return;
    }
    readInt(value, "x", p.x, status);
    readInt(value, "y", p.y, status);
}

} // namespace scandor
