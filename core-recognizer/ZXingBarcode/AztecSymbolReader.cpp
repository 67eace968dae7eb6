#include "core-recognizer/ZXingBarcode/AztecSymbolReader.h"

#include <algorithm>
#include <vector>

namespace scandor {

namespace {

using Point = AztecSymbolDetector::Point;

// What decides how a detection decodes: the same symbol sampled the same
// way decodes the same way.
struct Sampling {
    std::array<cv::Point2f, 4> corners;
    int shift;
    bool compact;
    int layers;
    int dataCodewords;

    explicit Sampling(const AztecDetectionResult& d)
        : corners(d.corners), shift(d.shift), compact(d.compact), layers(d.layers), dataCodewords(d.dataCodewords) {}
    bool operator==(const Sampling& o) const {
        return corners == o.corners && shift == o.shift && compact == o.compact && layers == o.layers &&
               dataCodewords == o.dataCodewords;
    }
};

} // namespace

bool AztecSymbolReader::decode(const BitMatrix& image, AztecReaderResult& result, ReaderFailure& failure) {
    result = AztecReaderResult();
    const AztecSymbolDetector detector(image);
    const Point estimate = detector.centreEstimate();

    std::vector<Sampling> tried;
    auto readFrom = [&](Point centre, ReaderFailure& why) {
        AztecDetectionResult detection;
        if (!detector.detectAt(centre, detection, why)) return false;
        const Sampling sampling(detection);
        if (std::find(tried.begin(), tried.end(), sampling) != tried.end()) return false;
        AztecReaderResult read;
        if (!AztecDecoder::decode(detection, read, why)) {
            tried.push_back(sampling);
            return false;
        }
        read.corners = detection.corners;
        read.shift = detection.shift;
        result = std::move(read);
        return true;
    };

    if (readFrom(estimate, failure)) return true;
    // At small modules the estimate can miss the bullseye's centre by a few
    // modules; the failure reported stays the estimate's.
    for (const Point& centre : detector.centreCandidates(estimate)) {
        ReaderFailure ignored;
        if (readFrom(centre, ignored)) {
            failure = ReaderFailure();
            return true;
        }
    }
    return false;
}

} // namespace scandor
