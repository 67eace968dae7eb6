#pragma once
// Test symbols drawn by the zint command-line tool and degraded with OpenCV
// the way a phone camera degrades them.

#include <cstdint>
#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace scandor::test {

// zint symbology numbers.
enum ZintType {
    ZINT_ITF = 3,
    ZINT_CODE39 = 8,
    ZINT_EAN = 13,
    ZINT_CODE128 = 20,
    ZINT_UPCA = 34,
    ZINT_UPCE = 37,
    ZINT_PDF417 = 55,
    ZINT_QR = 58,
    ZINT_DATAMATRIX = 71,
    ZINT_AZTEC = 92,
};

// The symbol at one pixel per module (PDF417 rows are 3 modules tall), dark
// 0 and light 255, without quiet zone or human-readable text. `data` goes
// to zint through a file, so any bytes are fine; `args` are extra zint options
// such as "--cols=5", "--secure=3", "--binary", "--esc", "--vers=4".
// Returns an empty matrix (and adds a test failure) when zint refuses.
cv::Mat drawModules(int zintType, const std::string& data, const std::vector<std::string>& args = {});

// The bytes as zint reads them with --esc: backslash and control characters escaped.
std::string zintEscape(const std::string& bytes);

// Many symbols of one type and one set of options, as drawModules draws them.
// One-row symbologies share a single zint run (--batch; starting zint costs
// far more than drawing); stacked and matrix ones get a run each. Each item is
// raw bytes, passed through zintEscape with --esc, so any bytes are fine. An
// item zint refuses gives an empty matrix (and a test failure).
std::vector<cv::Mat> drawModulesBatch(int zintType, const std::vector<std::string>& data,
                                      const std::vector<std::string>& args = {});

// A module image (as drawModules gives it) scaled to `moduleSize` pixels per
// module (fractions give grey edge pixels) inside a white quiet zone of
// `quietZone` modules. The result is round(modules * moduleSize) pixels wide
// and tall, quiet zone included.
cv::Mat scaleModules(const cv::Mat& modules, double moduleSize, int quietZone = 0);

// The symbol drawn by zint and scaled by scaleModules.
cv::Mat drawSymbol(int zintType, const std::string& data, const std::vector<std::string>& args = {},
                   double moduleSize = 3.0, int quietZone = 10);

// Places `symbol` rotated by `angleDegrees` (counter-clockwise) with its centre
// at `centre` (the canvas centre when negative) on a canvas of `background`.
cv::Mat placeOnCanvas(const cv::Mat& symbol, cv::Size canvas, double angleDegrees = 0,
                      cv::Point2f centre = cv::Point2f(-1, -1), uint8_t background = 255);

// Moves the four image corners by the given offsets (pixels; UL, UR, LR, LL order).
cv::Mat perspective(const cv::Mat& image, const std::vector<cv::Point2f>& cornerOffsets, uint8_t background = 255);

cv::Mat blur(const cv::Mat& image, double sigma);
cv::Mat addNoise(const cv::Mat& image, double sigma, uint64_t seed);
// Maps 0 to `dark` and 255 to `light`.
cv::Mat contrast(const cv::Mat& image, int dark, int light);
// Brightness falling off linearly from left (factor 1) to right (`rightFactor`).
cv::Mat unevenLight(const cv::Mat& image, double rightFactor);
cv::Mat jpeg(const cv::Mat& image, int quality);
// Fills a rectangle with `value`.
cv::Mat occlude(const cv::Mat& image, cv::Rect area, uint8_t value = 255);
cv::Mat toBgr(const cv::Mat& grey);
cv::Mat toBgra(const cv::Mat& grey);

// Runs a program without a shell; returns its exit code and fills `output` with its stdout.
int runProgram(const std::vector<std::string>& argv, std::string* output = nullptr);

// A fresh directory under the system temp folder, removed at process exit.
std::string tempDirectory();

} // namespace scandor::test
