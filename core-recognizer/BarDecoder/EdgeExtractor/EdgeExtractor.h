#pragma once
// Sub-pixel edge detection along one-pixel-thick lines: a bias plus a few
// integer weights over consecutive 8-bit samples, mirrored for the opposite
// polarity, local maxima above a fixed threshold and a parabola through each
// maximum for the fractional position.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <opencv2/core.hpp>

#include "core-utils/MVToolset/PixelConverter.h"

namespace scandor {

// Coefficient sets: element 0 is the bias, the rest the weights of
// consecutive samples for a light-to-dark edge.
extern const std::vector<int> COEFFS_A; // one-dimensional characters and codewords
extern const std::vector<int> COEFFS_B; // the long filter
extern const std::vector<int> COEFFS_C; // the short filter

class EdgeExtractor {
public:
    // Responses at or below this value are not edges.
    static constexpr int kEdgeThreshold = 205;

    // Takes a share of the converter, or makes the default grey one when null.
    explicit EdgeExtractor(PixelConverterPtr converter = PixelConverterPtr());
    virtual ~EdgeExtractor();

    // Chooses a coefficient set. Only whether parameterSet is non-zero matters.
    void setEdgeParameters(const std::vector<int>& coefficients, int32_t parameterSet);
    int32_t parameterSet() const { return parameterSet_; }
    const std::vector<int>& coefficients() const { return coefficients_; }
    const PixelConverterPtr& converter() const { return converter_; }
    // Sample index offset from a response value to its window centre: (n - 2) / 2.
    int centreOffset() const;

    // Use without a chosen set is a programming error: logs and ends the process with -1.
    static void checkParameters(int parameterSet);

    // Filter response along a line (one row or one column of 8-bit samples
    // with 1, 3 or 4 channels, or grey values as one row). Value j belongs to
    // the window of samples j .. j + n - 2, centred on sample j + h.
    void computeResponse(const cv::Mat& line, std::vector<int>& response, int polarity, int& status) const;
    void computeResponse(const std::vector<uint8_t>& line, std::vector<int>& response, int polarity,
                         int& status) const;

    // Strict local maxima of a response (above the threshold unless keepWeak)
    // with their parabola-refined sample positions.
    void findPeaks(const std::vector<int>& response, std::vector<float>& positions, std::vector<int>& strengths,
                   uint8_t margin, bool keepWeak) const;

    // Light-to-dark (falling) and dark-to-light (rising) candidates of a line.
    void detectEdgeCandidates(const cv::Mat& line, std::vector<float>& falling, std::vector<int>& fallingStrengths,
                              std::vector<float>& rising, std::vector<int>& risingStrengths, int& status,
                              uint8_t risingMargin, bool keepWeak) const;
    void detectEdgeCandidates(const std::vector<uint8_t>& line, std::vector<float>& falling,
                              std::vector<int>& fallingStrengths, std::vector<float>& rising,
                              std::vector<int>& risingStrengths, int& status, uint8_t risingMargin,
                              bool keepWeak) const;

    // The merge of mergeEdges without a leading rising edge, over arrays, for
    // callers that merge again and again: writes up to nF + nR edges and
    // returns their number. It may stop once `enough` edges are written
    // (the count never drops by more than one at the end), so such a result
    // only says there are at least enough - 1.
    static size_t mergeInto(const float* falling, const int* fallingStrengths, size_t nF, const float* rising,
                            const int* risingStrengths, size_t nR, float* edges, int* strengths,
                            size_t enough = SIZE_MAX);

    // One alternating edge list that begins with a falling edge (or, with
    // allowLeadingRising, possibly one rising edge before it).
    void mergeEdges(const std::vector<float>& falling, const std::vector<int>& fallingStrengths,
                    const std::vector<float>& rising, const std::vector<int>& risingStrengths,
                    std::vector<float>& edges, std::vector<int>& strengths, bool allowLeadingRising) const;

    // The edge list of a line, in increasing sample positions (0 = centre of
    // the first sample). On failure edges is left untouched.
    void extractEdges(const cv::Mat& line, std::vector<float>& edges, int& status, bool allowLeadingRising) const;
    void extractEdges(const std::vector<uint8_t>& line, std::vector<float>& edges, int& status,
                      bool allowLeadingRising) const;

    // The strongest edge of one polarity within radius samples of position.
    // offset (untouched on failure) is the found centre minus position; true
    // when that response is above the threshold.
    bool findStrongestEdge(const cv::Mat& line, int position, uint8_t radius, uint8_t polarity, int8_t& offset,
                           int& status) const;
    // The same on row `index` of image (alongRow) or on its column `index`,
    // without a line header per call: edge traces take one step per pixel.
    bool findStrongestEdgeInImage(const cv::Mat& image, bool alongRow, int index, int position, uint8_t radius,
                                  uint8_t polarity, int8_t& offset, int& status) const;

private:
    // The window search of findStrongestEdge over windowLength pixels from
    // `first`, `step` bytes apart.
    bool strongestInWindow(const uint8_t* first, size_t step, int channels, int windowLength, uint8_t radius,
                           uint8_t polarity, int8_t& offset, int& status) const;
    bool windowFits(int windowLength, int depth, int channels) const;
    void responseOfSamples(const uint8_t* grey, int length, std::vector<int>& response, int polarity) const;
    // The length - n + 2 response values of a line into out.
    void filterInto(const uint8_t* grey, int length, int* out, int polarity) const;
    void peaksOf(const int* response, int size, std::vector<float>& positions, std::vector<int>& strengths,
                 uint8_t margin, bool keepWeak) const;
    void candidatesOfSamples(const uint8_t* grey, int length, std::vector<float>& falling,
                             std::vector<int>& fallingStrengths, std::vector<float>& rising,
                             std::vector<int>& risingStrengths, uint8_t risingMargin, bool keepWeak) const;
    void edgesOfSamples(const uint8_t* grey, int length, std::vector<float>& edges, int& status,
                        bool allowLeadingRising) const;
    // Grey samples of a line; null with status set when the line cannot be read.
    const uint8_t* greySamples(const cv::Mat& line, std::vector<uint8_t>& buffer, int& length, int logLine,
                               int& status) const;

    std::vector<int> coefficients_;
    int32_t parameterSet_ = 0;
    PixelConverterPtr converter_;
};

// kind 1 (one-dimensional symbologies): COEFFS_A, identifier 3 above 2.15 px
// modules, else 4. kind 0 (PDF417): COEFFS_B, identifier 5 above 2.15 px,
// else 3. Other kinds change nothing.
void selectEdgeParameters(EdgeExtractor& extractor, int kind, float moduleSize);

} // namespace scandor
