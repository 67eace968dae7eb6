#include "core-recognizer/BarDecoder/EdgeExtractor/EdgeExtractor.h"

#include <cmath>
#include <cstdlib>

#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/CoreUtils/Log.h"

namespace scandor {

const std::vector<int> COEFFS_A = {-1211, -21, 155, 148, -204, -90};
const std::vector<int> COEFFS_B = {-1228, -20, 196, 119, -275, -50};
const std::vector<int> COEFFS_C = {-1419, 134, 606, -892};

namespace {

// Two candidates of one polarity closer than this (with nothing clear of the
// other polarity between them) are one edge.
constexpr float kMergeMargin = 0.2f;

} // namespace

EdgeExtractor::EdgeExtractor(PixelConverterPtr converter)
    : converter_(converter ? std::move(converter) : PixelConverterPtr(new PixelConverter())) {}

EdgeExtractor::~EdgeExtractor() = default;

void EdgeExtractor::setEdgeParameters(const std::vector<int>& coefficients, int32_t parameterSet) {
    coefficients_ = coefficients;
    parameterSet_ = parameterSet;
}

int EdgeExtractor::centreOffset() const {
    return (static_cast<int>(coefficients_.size()) - 2) / 2;
}

void EdgeExtractor::checkParameters(int parameterSet) {
    if (parameterSet != 0) return;
    logMessage(LOG_ERROR, 0, "EdgeExtractor.cpp", 58,
               "Trying to use EdgeExtractor without setting which parameters to use");
    std::exit(-1);
}

const uint8_t* EdgeExtractor::greySamples(const cv::Mat& line, std::vector<uint8_t>& buffer, int& length,
                                          int logLine, int& status) const {
    length = 0;
    if (line.dims > 2) {
        status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        return nullptr;
    }
    if (line.rows > 1 && line.cols > 1) {
        logMessage(LOG_WARNING, 0, "EdgeExtractor.cpp", logLine, "Invalid scanLine format");
        status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        return nullptr;
    }
    const int n = static_cast<int>(coefficients_.size());
    const int samples = std::max(line.rows, line.cols);
    if (n < 2 || samples < n - 1) {
        status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        return nullptr;
    }
    const int channels = line.channels();
    // Only 8-bit samples are lines; reading anything else as bytes would measure nonsense.
    if (line.depth() != CV_8U || (channels != 1 && channels != 3 && channels != 4)) {
        status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        return nullptr;
    }
    length = samples;
    if (channels == 1 && (line.rows == 1 || line.isContinuous())) return line.ptr<uint8_t>(0);

    // A colour line, or a column whose samples are not adjacent: one grey row.
    buffer.resize(static_cast<size_t>(samples));
    const bool row = line.rows == 1;
    const PixelConverter& converter = *converter_;
    for (int i = 0; i < samples; ++i) {
        const uint8_t* pixel = row ? line.ptr<uint8_t>(0) + static_cast<size_t>(i) * channels : line.ptr<uint8_t>(i);
        buffer[i] = channels == 3 ? converter.convertBgr(pixel) : channels == 4 ? converter.convertBgra(pixel) : *pixel;
    }
    return buffer.data();
}

void EdgeExtractor::responseOfSamples(const uint8_t* grey, int length, std::vector<int>& response,
                                      int polarity) const {
    const int n = static_cast<int>(coefficients_.size());
    const int bias = coefficients_[0];
    const int size = length - n + 2;
    response.resize(static_cast<size_t>(size));
    // Weights in the order they meet the samples of one window.
    const int taps = n - 1;
    std::vector<int> weights(static_cast<size_t>(taps));
    for (int k = 0; k < taps; ++k) weights[k] = polarity == 0 ? coefficients_[1 + k] : coefficients_[n - 1 - k];
    for (int j = 0; j < size; ++j) {
        int value = bias;
        const uint8_t* window = grey + j;
        for (int k = 0; k < taps; ++k) value += weights[k] * window[k];
        response[j] = value;
    }
}

void EdgeExtractor::computeResponse(const cv::Mat& line, std::vector<int>& response, int polarity,
                                    int& status) const {
    checkParameters(parameterSet_);
    response.clear();
    std::vector<uint8_t> buffer;
    int length = 0;
    const uint8_t* grey = greySamples(line, buffer, length, 368, status);
    if (!grey) return;
    status = STATUS_SUCCESS;
    responseOfSamples(grey, length, response, polarity);
}

void EdgeExtractor::computeResponse(const std::vector<uint8_t>& line, std::vector<int>& response, int polarity,
                                    int& status) const {
    checkParameters(parameterSet_);
    response.clear();
    const int n = static_cast<int>(coefficients_.size());
    if (n < 2 || static_cast<int64_t>(line.size()) < n - 1) {
        status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        return;
    }
    status = STATUS_SUCCESS;
    responseOfSamples(line.data(), static_cast<int>(line.size()), response, polarity);
}

void EdgeExtractor::findPeaks(const std::vector<int>& response, std::vector<float>& positions,
                              std::vector<int>& strengths, uint8_t margin, bool keepWeak) const {
    checkParameters(parameterSet_);
    const int size = static_cast<int>(response.size());
    positions.clear();
    strengths.clear();
    positions.reserve(static_cast<size_t>(size / 3));
    strengths.reserve(static_cast<size_t>(size / 3));
    const int h = centreOffset();
    for (int i = margin + 1; i <= size - margin - 2; ++i) {
        const int v = response[i];
        const int a = v - response[i - 1];
        const int b = response[i + 1] - v;
        if (a <= 0 || b >= 0) continue;
        if (!keepWeak && v <= kEdgeThreshold) continue;
        const float delta = 0.5f * static_cast<float>(a + b) / static_cast<float>(a - b);
        positions.push_back(static_cast<float>(i + h) + delta);
        strengths.push_back(v);
    }
}

void EdgeExtractor::candidatesOfSamples(const uint8_t* grey, int length, std::vector<float>& falling,
                                        std::vector<int>& fallingStrengths, std::vector<float>& rising,
                                        std::vector<int>& risingStrengths, uint8_t risingMargin,
                                        bool keepWeak) const {
    std::vector<int> response;
    responseOfSamples(grey, length, response, 0);
    findPeaks(response, falling, fallingStrengths, 0, keepWeak);
    responseOfSamples(grey, length, response, 1);
    findPeaks(response, rising, risingStrengths, risingMargin, keepWeak);
}

void EdgeExtractor::detectEdgeCandidates(const cv::Mat& line, std::vector<float>& falling,
                                         std::vector<int>& fallingStrengths, std::vector<float>& rising,
                                         std::vector<int>& risingStrengths, int& status, uint8_t risingMargin,
                                         bool keepWeak) const {
    checkParameters(parameterSet_);
    falling.clear();
    fallingStrengths.clear();
    rising.clear();
    risingStrengths.clear();
    std::vector<uint8_t> buffer;
    int length = 0;
    const uint8_t* grey = greySamples(line, buffer, length, 368, status);
    if (!grey) return;
    status = STATUS_SUCCESS;
    candidatesOfSamples(grey, length, falling, fallingStrengths, rising, risingStrengths, risingMargin, keepWeak);
}

void EdgeExtractor::detectEdgeCandidates(const std::vector<uint8_t>& line, std::vector<float>& falling,
                                         std::vector<int>& fallingStrengths, std::vector<float>& rising,
                                         std::vector<int>& risingStrengths, int& status, uint8_t risingMargin,
                                         bool keepWeak) const {
    checkParameters(parameterSet_);
    falling.clear();
    fallingStrengths.clear();
    rising.clear();
    risingStrengths.clear();
    const int n = static_cast<int>(coefficients_.size());
    if (n < 2 || static_cast<int64_t>(line.size()) < n - 1) {
        status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        return;
    }
    status = STATUS_SUCCESS;
    candidatesOfSamples(line.data(), static_cast<int>(line.size()), falling, fallingStrengths, rising,
                        risingStrengths, risingMargin, keepWeak);
}

void EdgeExtractor::mergeEdges(const std::vector<float>& F, const std::vector<int>& SF, const std::vector<float>& R,
                               const std::vector<int>& SR, std::vector<float>& edges, std::vector<int>& strengths,
                               bool allowLeadingRising) const {
    checkParameters(parameterSet_);
    edges.clear();
    strengths.clear();
    const size_t nF = std::min(F.size(), SF.size());
    const size_t nR = std::min(R.size(), SR.size());
    if (nF == 0 || nR == 0) return;

    auto add = [&](float position, int strength) {
        edges.push_back(position);
        strengths.push_back(strength);
    };
    auto replaceLast = [&](float position, int strength) {
        edges.back() = position;
        strengths.back() = strength;
    };

    // Rising candidates at or before the first falling one.
    size_t c = 0;
    while (c < nR && R[c] <= F[0]) ++c;
    if (allowLeadingRising && R[0] < F[0]) {
        size_t best = 0;
        for (size_t j = 1; j < c; ++j) {
            if (SR[j] > SR[best]) best = j;
        }
        add(R[best], SR[best]);
    }
    if (c == nR) return;

    add(F[0], SF[0]);
    size_t a = 1;
    bool expectRising = true;
    bool fallingExhausted = a == nF;
    while (!fallingExhausted && c < nR) {
        if (expectRising) {
            if (F[a] - R[c] >= kMergeMargin) {
                add(R[c], SR[c]);
                ++c;
                expectRising = false;
            } else {
                if (SF[a] > strengths.back()) replaceLast(F[a], SF[a]);
                if (F[a] - R[c] >= 0.0f) ++c;
                ++a;
            }
        } else {
            if (R[c] - F[a] >= kMergeMargin) {
                add(F[a], SF[a]);
                ++a;
                expectRising = true;
            } else {
                if (SR[c] > strengths.back()) replaceLast(R[c], SR[c]);
                if (R[c] - F[a] >= 0.0f) ++a;
                ++c;
            }
        }
        fallingExhausted = a == nF;
    }
    // Rising candidates ran out first: the remaining falling ones are dropped.
    if (!fallingExhausted || c == nR) return;

    if (!expectRising) {
        // The list already ends with a rising edge: a further rising candidate
        // may only take its place, never follow it.
        for (; c < nR; ++c) {
            if (SR[c] > strengths.back()) replaceLast(R[c], SR[c]);
        }
        return;
    }
    if (R[c] - edges.back() >= kMergeMargin) {
        add(R[c], SR[c]);
        for (++c; c < nR; ++c) {
            if (SR[c] > strengths.back()) replaceLast(R[c], SR[c]);
        }
    } else {
        edges.pop_back();
        strengths.pop_back();
    }
}

void EdgeExtractor::edgesOfSamples(const uint8_t* grey, int length, std::vector<float>& edges, int& status,
                                   bool allowLeadingRising) const {
    std::vector<float> falling, rising, merged;
    std::vector<int> fallingStrengths, risingStrengths, S;
    candidatesOfSamples(grey, length, falling, fallingStrengths, rising, risingStrengths, 0, false);
    checkParameters(parameterSet_);
    mergeEdges(falling, fallingStrengths, rising, risingStrengths, merged, S, allowLeadingRising);

    const size_t m = merged.size();
    edges.clear();
    edges.reserve(m);
    for (size_t i = 0; i < m; ++i) {
        edges.push_back(merged[i]);
        if (i % 2 != m % 2 || i + 3 >= m) continue;
        // A weak gap that splits one element into two halves of equal width is no gap.
        const float first = merged[i + 1] - merged[i];
        const float second = merged[i + 3] - merged[i + 2];
        const double inner = static_cast<double>(S[i + 1] + S[i + 2]) * 0.5;
        const double outer = 0.3 * static_cast<double>(S[i] + S[i + 3]) * 0.5;
        if (std::fabs(first - second) < 1.0f && inner < outer) i += 2;
    }
    status = STATUS_SUCCESS;
}

void EdgeExtractor::extractEdges(const cv::Mat& line, std::vector<float>& edges, int& status,
                                 bool allowLeadingRising) const {
    checkParameters(parameterSet_);
    std::vector<uint8_t> buffer;
    int length = 0;
    const uint8_t* grey = greySamples(line, buffer, length, 368, status);
    if (!grey) return;
    edgesOfSamples(grey, length, edges, status, allowLeadingRising);
}

void EdgeExtractor::extractEdges(const std::vector<uint8_t>& line, std::vector<float>& edges, int& status,
                                 bool allowLeadingRising) const {
    checkParameters(parameterSet_);
    const int n = static_cast<int>(coefficients_.size());
    if (n < 2 || static_cast<int64_t>(line.size()) < n - 1) {
        status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        return;
    }
    edgesOfSamples(line.data(), static_cast<int>(line.size()), edges, status, allowLeadingRising);
}

bool EdgeExtractor::findStrongestEdge(const cv::Mat& line, int position, uint8_t radius, uint8_t polarity,
                                      int8_t& offset, int& status) const {
    checkParameters(parameterSet_);
    if (line.dims > 2) {
        status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        return false;
    }
    if (line.rows > 1 && line.cols > 1) {
        logMessage(LOG_WARNING, 0, "EdgeExtractor.cpp", 525, "Invalid scanLine format");
        status = ERROR_STATUS_INVALID_IMAGE_FORMAT;
        return false;
    }
    const int64_t length = std::max(line.rows, line.cols);
    const int64_t h = centreOffset();
    const int64_t begin = static_cast<int64_t>(position) - radius - h;
    const int64_t end = static_cast<int64_t>(position) + radius + h;
    if (begin < 0 || end >= length) {
        status = ERROR_STATUS_POINT_OUT_OF_IMAGE;
        return false;
    }
    // Only the window is read (and converted), never the whole line.
    const cv::Range window(static_cast<int>(begin), static_cast<int>(end + 1));
    const cv::Mat slice = line.rows == 1 ? line.colRange(window) : line.rowRange(window);
    std::vector<int> response;
    int responseStatus = STATUS_SUCCESS;
    computeResponse(slice, response, polarity, responseStatus);
    if (responseStatus != STATUS_SUCCESS) {
        status = responseStatus;
        return false;
    }
    status = STATUS_SUCCESS;
    size_t best = 0;
    for (size_t k = 1; k < response.size(); ++k) {
        if (response[k] > response[best]) best = k;
    }
    offset = static_cast<int8_t>(static_cast<int>(best) - radius);
    return response[best] > kEdgeThreshold;
}

void selectEdgeParameters(EdgeExtractor& extractor, int kind, float moduleSize) {
    if (kind == 1) {
        extractor.setEdgeParameters(COEFFS_A, moduleSize > 2.15f ? 3 : 4);
    } else if (kind == 0) {
        extractor.setEdgeParameters(COEFFS_B, moduleSize > 2.15f ? 5 : 3);
    }
}

} // namespace scandor
