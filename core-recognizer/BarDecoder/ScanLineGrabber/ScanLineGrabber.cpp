#include "core-recognizer/BarDecoder/ScanLineGrabber/ScanLineGrabber.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/CoreUtils/Log.h"

namespace scandor {

namespace {

constexpr float kPi = 3.14159265358979f;

// Truncation toward zero; values an int cannot hold give false.
bool truncateToInt(float v, int& out) {
    if (!(std::fabs(v) < 2147483520.0f)) return false;
    out = static_cast<int>(v);
    return true;
}

// Rounded half away from zero.
int roundToInt(float v) {
    const float r = std::round(v);
    if (!(std::fabs(r) < 2147483520.0f)) return 0;
    return static_cast<int>(r);
}

float mean(const std::vector<float>& values) {
    if (values.empty()) return 0.0f;
    float sum = 0.0f;
    for (float v : values) sum += v;
    return sum / static_cast<float>(values.size());
}

float lastOrZero(const std::vector<float>& values) {
    return values.empty() ? 0.0f : values.back();
}

// Number of lines across a side: rounded, and odd so that one lies in the middle.
int lineCount(int side, int spacing) {
    int n = roundToInt(static_cast<float>(side) / static_cast<float>(spacing));
    if (n % 2 == 0) n -= 1;
    return n;
}

// Position k of n lines across a side.
int linePosition(int k, int side, int n) {
    const int p = roundToInt(static_cast<float>(k) * static_cast<float>(side) / static_cast<float>(n + 1)) - 1;
    return std::min(std::max(p, 0), side - 1);
}

// Sign of the bars' slope from two sightings of one pattern end.
int8_t barTilt(float ax, float ay, float bx, float by, float offset, bool horizontal) {
    const float dx = horizontal ? bx - (ax + offset) : bx - ax;
    const float dy = horizontal ? by - ay : by - (ay + offset);
    const float product = dx * dy;
    return product > 0.0f ? 1 : product < 0.0f ? -1 : 0;
}

} // namespace

ScanLineGrabber::ScanLineGrabber(const cv::Mat& image, uint8_t spacing)
    : image_(image), spacing_(spacing == 0 ? 1 : spacing) {
    const int k = roundToInt(static_cast<float>(spacing_) * 0.2f);
    probeDistance_ = static_cast<uint8_t>(std::min(std::max(k, 1), 5));
}

ScanLineGrabber::~ScanLineGrabber() = default;

std::vector<ScanLineGrabber::PlanStep> ScanLineGrabber::scalePlan(const cv::Mat& image, bool autoScale) {
    const int m = std::min(image.rows, image.cols);
    if (autoScale) {
        if (m <= 720) return {{1.0f, 1}, {1.0f, 0}, {2.0f, 1}};
        if (m <= 2000) return {{0.5f, 0}, {1.0f, 0}, {0.25f, 0}};
        return {{0.25f, 0}, {0.5f, 0}, {1.0f, 0}};
    }
    if (m <= 720) return {{1.0f, 0}, {1.0f, 1}};
    return {{1.0f, 0}};
}

void ScanLineGrabber::layScanLines(std::vector<ScanLine>& lines) const {
    lines.clear();
    const int R = image_.rows;
    const int C = image_.cols;
    if (image_.dims != 2 || R < 1 || C < 1) return;
    const int nH = lineCount(R, spacing_);
    const int nV = lineCount(C, spacing_);
    const int hH = (nH - 1) / 2;
    const int hV = (nV - 1) / 2;
    auto addRow = [&](int r) { lines.emplace_back(image_.row(r), true, r); };
    auto addColumn = [&](int c) { lines.emplace_back(image_.col(c), false, c); };

    lines.reserve(static_cast<size_t>(std::max(nH, 1) + std::max(nV, 1)));
    addRow(std::min(std::max(roundToInt(static_cast<float>(R) / 2.0f - 1.0f), 0), R - 1));
    addColumn(std::min(std::max(roundToInt(static_cast<float>(C) / 2.0f - 1.0f), 0), C - 1));
    const int both = std::min(hH, hV);
    for (int j = 1; j <= both; ++j) {
        for (int jj : {j, -j}) {
            addRow(linePosition(hH + 1 + jj, R, nH));
            addColumn(linePosition(hV + 1 + jj, C, nV));
        }
    }
    for (int j = std::max(both, 0) + 1; j <= std::max(hH, hV); ++j) {
        for (int jj : {j, -j}) {
            if (hH > hV) {
                addRow(linePosition(hH + 1 + jj, R, nH));
            } else {
                addColumn(linePosition(hV + 1 + jj, C, nV));
            }
        }
    }
}

void ScanLineGrabber::findPatterns(StartStopFinder& finder, const cv::Mat& image, uint8_t spacing,
                                   PatternHits& result, int& status) {
    ScanLineGrabber grabber(image, spacing);
    if (image.dims != 2 || image.rows < 3 || image.cols < 3) {
        logMessage(LOG_ERROR, 0, "ScanLineGrabber.cpp", 44, "ScanLine must be a vector with at least three elements");
        status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        return;
    }
    std::vector<ScanLine> lines;
    grabber.layScanLines(lines);

    status = STATUS_SUCCESS;
    const float region[4] = {finder.scanRegion_[0] * static_cast<float>(image.cols),
                             finder.scanRegion_[1] * static_cast<float>(image.rows),
                             finder.scanRegion_[2] * static_cast<float>(image.cols),
                             finder.scanRegion_[3] * static_cast<float>(image.rows)};
    for (int i = 0; i < 4; ++i) {
        if (!truncateToInt(region[i], finder.pixelRegion_[i])) finder.pixelRegion_[i] = 0;
    }

    std::vector<PatternHits> perStep;
    FoundPattern start, stop;
    for (const PlanStep& step : scalePlan(image, finder.autoScale_)) {
        finder.clearCorrections();
        PatternHits hits(step.filterFlag, step.scale);
        for (const ScanLine& line : lines) {
            bool foundStart = false, foundStop = false;
            int lineStatus = STATUS_SUCCESS;
            grabAtScale(finder, line, step.scale, foundStart, start, foundStop, stop, step.filterFlag, lineStatus);
            if (lineStatus != STATUS_SUCCESS) continue;
            if (foundStart) foundStart = confirmPattern(finder, start, step.scale, grabber, step.filterFlag);
            if (foundStop) foundStop = confirmPattern(finder, stop, step.scale, grabber, step.filterFlag);
            if (foundStart && foundStop && start.reversed != stop.reversed) {
                // They disagree about the reading direction: keep the one whose widths fit better.
                const float startValue =
                    (lastOrZero(finder.startBarCorrections_) + lastOrZero(finder.startSpaceCorrections_)) * 0.5f;
                const float stopValue =
                    (lastOrZero(finder.stopBarCorrections_) + lastOrZero(finder.stopSpaceCorrections_)) * 0.5f;
                if (startValue > stopValue) {
                    foundStart = false;
                } else {
                    foundStop = false;
                }
            }
            if (foundStart) hits.starts.push_back(start);
            if (foundStop) hits.stops.push_back(stop);
            if (!hits.starts.empty() && !hits.stops.empty()) break;
        }

        const float startBar = mean(finder.startBarCorrections_);
        const float startSpace = mean(finder.startSpaceCorrections_);
        const float stopBar = mean(finder.stopBarCorrections_);
        const float stopSpace = mean(finder.stopSpaceCorrections_);
        if (!hits.starts.empty() && !hits.stops.empty()) {
            const float startValue = (startBar + startSpace) * 0.5f;
            const float stopValue = (stopBar + stopSpace) * 0.5f;
            if (startValue > stopValue) {
                hits.selectFirstStop();
            } else {
                hits.selectFirstStart();
            }
            hits.barCorrection = (startBar + stopBar) * 0.5f;
            hits.spaceCorrection = (startSpace + stopSpace) * 0.5f;
        } else if (!hits.starts.empty()) {
            hits.selectFirstStart();
            hits.barCorrection = startBar;
            hits.spaceCorrection = startSpace;
        } else if (!hits.stops.empty()) {
            hits.selectFirstStop();
            hits.barCorrection = stopBar;
            hits.spaceCorrection = stopSpace;
        }
        perStep.push_back(hits);
        if (hits.hasPatterns() && finder.moduleSize(hits) > finder.minAcceptedModuleSize_) break;
    }

    size_t best = 0;
    for (size_t i = 1; i < perStep.size(); ++i) {
        if (!perStep[i].hasPatterns()) continue;
        if (!perStep[best].hasPatterns()) {
            best = i;
            continue;
        }
        const float preferred = finder.preferredModuleSize_;
        if (std::fabs(preferred - finder.moduleSize(perStep[i])) <
            std::fabs(preferred - finder.moduleSize(perStep[best]))) {
            best = i;
        }
    }
    result = perStep[best];
    status = result.hasPatterns() ? STATUS_SUCCESS : ERROR_STATUS_FAIL;
}

void ScanLineGrabber::grabAtScale(StartStopFinder& finder, const ScanLine& line, float scale, bool& foundStart,
                                  FoundPattern& start, bool& foundStop, FoundPattern& stop, int filterFlag,
                                  int& status) {
    foundStart = foundStop = false;
    ScanLine working;
    if (scale == 1.0f) {
        working = line;
    } else {
        working.horizontal = line.horizontal;
        working.fixed = roundToInt(static_cast<float>(line.fixed) * scale);
        working.offset = line.offset * scale;
        working.scale = line.scale * scale;
        working.useScanRegion = line.useScanRegion;
        const int length = line.length();
        const double target = std::round(static_cast<double>(length) * scale);
        // Too short to resample (an empty crop, or a line that would shrink to nothing).
        if (!(scale > 0.0f) || length == 0 || !(target >= 1.0) || line.samples.dims != 2) {
            status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
            return;
        }
        const bool row = line.samples.rows == 1;
        try {
            cv::resize(line.samples, working.samples, cv::Size(), row ? scale : 1.0, row ? 1.0 : scale,
                       scale < 1.0f ? cv::INTER_AREA : cv::INTER_CUBIC);
        } catch (const cv::Exception&) {
            status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
            return;
        }
    }

    if (filterFlag != 0) {
        finder.edgeExtractor_.setEdgeParameters(COEFFS_C, 1);
    } else {
        finder.edgeExtractor_.setEdgeParameters(COEFFS_B, 2);
    }
    std::vector<float> edges;
    int edgeStatus = STATUS_SUCCESS;
    finder.edgeExtractor_.extractEdges(working.samples, edges, edgeStatus, false);
    if (edgeStatus != STATUS_SUCCESS) {
        status = edgeStatus;
        return;
    }
    finder.findPatterns(working, edges, foundStart, start, foundStop, stop, status);
}

bool ScanLineGrabber::confirmPattern(StartStopFinder& finder, FoundPattern& pattern, float scale,
                                     const ScanLineGrabber& grabber, int filterFlag) {
    const cv::Mat& image = grabber.image_;
    const int k = grabber.probeDistance_;
    const float t = 1.0f / scale;
    const bool horizontal = std::fabs(pattern.y1 - pattern.y2) < 0.00001f;
    const int side = horizontal ? image.rows : image.cols;

    int at = 0;
    if (!truncateToInt((horizontal ? pattern.y1 : pattern.x1) * t, at)) return false;
    const int d = (at + k >= side || at < k) ? 1 : k;
    // The pattern's ends along the line, lower first.
    const float end1 = horizontal ? pattern.x1 : pattern.y1;
    const float end2 = horizontal ? pattern.x2 : pattern.y2;
    const float lo = pattern.reversed ? end2 : end1;
    const float hi = pattern.reversed ? end1 : end2;
    const float L = pattern.length;
    int from = 0, to = 0;
    if (!truncateToInt((lo - 2.5f * L) * t + 0.5f, from) || !truncateToInt((hi + 2.5f * L) * t + 0.5f, to)) {
        return false;
    }

    for (int fixed : {at - d, at + d}) {
        // A probe outside the image (a pattern on the border row or column) is not tried.
        if (fixed < 0 || fixed >= side) continue;
        ScanLine probe(horizontal ? image.row(fixed) : image.col(fixed), horizontal, fixed);
        probe.crop(from, to);
        probe.useScanRegion = false;
        int status = STATUS_SUCCESS;
        if (probeLine(finder, pattern, scale, probe, filterFlag, status)) return true;
    }
    return false;
}

bool ScanLineGrabber::probeLine(StartStopFinder& finder, FoundPattern& pattern, float scale, ScanLine probe,
                                int filterFlag, int& status) {
    bool foundStart = false, foundStop = false;
    FoundPattern start, stop;
    grabAtScale(finder, probe, scale, foundStart, start, foundStop, stop, filterFlag, status);
    if (status != STATUS_SUCCESS) return false;
    const float off = scale * probe.offset;
    if (pattern.isStart && foundStart && std::fabs(pattern.length - start.length) < 1.0f) {
        pattern.angle = patternAngle(start.x2, start.y2, pattern.x2, pattern.y2, off, probe.horizontal);
        pattern.tilt = barTilt(start.x2, start.y2, pattern.x2, pattern.y2, off, probe.horizontal);
        return true;
    }
    if (!pattern.isStart && foundStop && std::fabs(pattern.length - stop.length) < 1.0f) {
        pattern.angle = patternAngle(stop.x1, stop.y1, pattern.x1, pattern.y1, off, probe.horizontal);
        pattern.tilt = barTilt(stop.x1, stop.y1, pattern.x1, pattern.y1, off, probe.horizontal);
        return true;
    }
    if (foundStart) {
        if (!finder.startBarCorrections_.empty()) finder.startBarCorrections_.pop_back();
        if (!finder.startSpaceCorrections_.empty()) finder.startSpaceCorrections_.pop_back();
    } else if (foundStop) {
        if (!finder.stopBarCorrections_.empty()) finder.stopBarCorrections_.pop_back();
        if (!finder.stopSpaceCorrections_.empty()) finder.stopSpaceCorrections_.pop_back();
    }
    return false;
}

float patternAngle(float ax, float ay, float bx, float by, float offset, bool horizontal) {
    float dx = std::fabs(bx - ax);
    float dy = std::fabs(by - ay);
    if (horizontal) {
        dx = std::fabs(dx - offset);
    } else {
        dy = std::fabs(dy - offset);
    }
    // Two sightings at one place tell nothing: take the bars as square to the probe.
    if (dx == 0.0f && dy == 0.0f) return horizontal ? 90.0f : 0.0f;
    return std::fabs(std::atan(dy / dx)) * 180.0f / kPi;
}

} // namespace scandor
