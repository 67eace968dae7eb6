#include "core-recognizer/BarDecoder/OneDimensional/OnedReader.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <opencv2/imgproc.hpp>

#include "core-recognizer/BarDecoder/ScanLineGrabber/ScanLineGrabber.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/CoreUtils/Log.h"
#include "core-utils/CoreUtils/StringUtils.h"
#include "core-utils/MVToolset/LinePointPixelSampler.h"
#include "core-utils/MVToolset/LineTraversal.h"

namespace scandor {

namespace {

constexpr size_t kReservedEdgePoints = 300;
constexpr size_t kReservedEdges = 50;
constexpr size_t kReservedSamples = 100;
// Sampling lines per character unless trying harder.
constexpr int kSamplingLines = 11;
// Samples taken before the traced edge: half the six-coefficient filter plus one.
constexpr unsigned kSamplesBefore = 4;

// Nearest integer, halves away from zero; values an int cannot hold give a
// point far outside any image.
int nearest(float v) {
    if (!(std::fabs(v) < 1.0e9f)) return v < 0 ? -1000000000 : 1000000000;
    return static_cast<int>(std::lround(v));
}

// A walk cut short by the image border: a symbol without its quiet zone may
// end in a bar that runs up to the border, and with nothing light beyond it
// that bar has no far edge. The border counts as light (the lightest value of
// the line); this many samples let the edge filter see the bar end there.
constexpr size_t kBorderSamples = 4;

void extendPastBorder(LinePointPixelSampler& sampler, unsigned samplesAfter) {
    std::vector<uint8_t>& values = sampler.values_;
    if (values.empty() || values.size() >= static_cast<size_t>(kSamplesBefore) + samplesAfter) return;
    const uint8_t light = *std::max_element(values.begin(), values.end());
    values.insert(values.end(), kBorderSamples, light);
}

} // namespace

OnedReader::OnedReader(StartStopFinderPtr finder, uint8_t minImageSide, PixelConverterPtr converter)
    : finder_(std::move(finder)), edgeSampler_(1, std::move(converter)), edgeExtractor_(),
      minImageSide_(minImageSide) {
    edgePoints_.reserve(kReservedEdgePoints);
    finder_->autoScale_ = true;
}

OnedReader::~OnedReader() = default;

void OnedReader::setTryHarder(bool tryHarder) {
    tryHarder_ = tryHarder;
}

void OnedReader::setAutoScaleDetection(bool autoScale) {
    finder_->autoScale_ = autoScale;
}

void OnedReader::setScanRegion(const ScanRegion& region) {
    // The finder corrects the region as the reader must: keep its copy.
    const float given[4] = {region.x, region.y, region.width, region.height};
    finder_->setScanRegion(given);
    scanRegion_.x = finder_->scanRegion_[0];
    scanRegion_.y = finder_->scanRegion_[1];
    scanRegion_.width = finder_->scanRegion_[2];
    scanRegion_.height = finder_->scanRegion_[3];
}

void OnedReader::recognize(const cv::Mat& image, BarcodeResult& result, int& status, DecoderCallback& callback) {
    callback.onDetectionStarted();
    status = STATUS_SUCCESS;
    PatternHits hits;

    if (image.rows < minImageSide_ && image.cols < minImageSide_) {
        status = ERROR_STATUS_FAIL;
        logMessage(LOG_WARNING, 0, "OnedReader.cpp", 236,
                   "Image is too small for detecting Code 128. Size is (%d, %d).", image.rows, image.cols);
        return;
    }

    ScanLineGrabber::findPatterns(*finder_, image, minImageSide_, hits, status);
    if (status != STATUS_SUCCESS || !hits.hasPatterns() || !hits.selected) {
        // The search reports a failure whenever nothing was confirmed; keep
        // "nothing found" a failure even if it did not.
        if (status == STATUS_SUCCESS) status = ERROR_STATUS_FAIL;
        callback.onDetection({}, cv::Size(image.cols, image.rows), false);
        callback.onRecognitionStarted();
        callback.onBarcodeDecoded(result);
        return;
    }

    callback.onModuleSize(finder_->moduleSize(hits));

    cv::Mat working = image;
    if (hits.scale != 1.0f) {
        try {
            cv::resize(image, working, cv::Size(), hits.scale, hits.scale,
                       hits.scale < 1.0f ? cv::INTER_AREA : cv::INTER_CUBIC);
        } catch (const std::exception&) {
            working = cv::Mat();
        }
    }

    std::vector<cv::Point> points;
    if (!hits.starts.empty()) points.emplace_back(nearest(hits.starts[0].x1), nearest(hits.starts[0].y1));
    if (!hits.stops.empty()) points.emplace_back(nearest(hits.stops[0].x2), nearest(hits.stops[0].y2));

    const bool proceed = callback.onDetection(points, cv::Size(working.cols, working.rows), true);
    callback.onRecognitionStarted();

    if (proceed) {
        cv::Mat* debugImage = callback.getDebugImage();
        if (working.empty()) {
            status = ERROR_STATUS_FAIL;
        } else {
            decode(working, hits, result, status, debugImage);
        }
        callback.onDebugImageReady();
        if (status != STATUS_SUCCESS) {
            result.text.clear();
            result.data.reset();
        }
    }
    callback.onBarcodeDecoded(result);
}

void OnedReader::decode(const cv::Mat& image, PatternHits& hits, BarcodeResult& result, int& status,
                        cv::Mat* debugImage) {
    secondPass_ = false;
    decodeOnce(image, hits, result, status, debugImage);
    if (status == ERROR_STATUS_INCOMPLETE_BARCODE && hits.selectOtherKind()) {
        secondPass_ = true;
        decodeOnce(image, hits, result, status, debugImage);
    }
}

void OnedReader::decodeOnce(const cv::Mat& image, PatternHits& hits, BarcodeResult& result, int& status,
                            cv::Mat* debugImage) {
    std::vector<int> values;
    readCharacterValues(image, hits, values, status, debugImage);
    if (status != STATUS_SUCCESS) return;
    std::string bytes;
    decodeText(values, bytes, status);
    if (status != STATUS_SUCCESS) {
        result.text.clear();
        status = ERROR_STATUS_INCOMPLETE_BARCODE;
        return;
    }
    // The element keeps the bytes as read; the text is for showing, so the
    // bytes above 127 become the characters they stand for.
    result.text.clear();
    for (const char byte : bytes) appendLatin1(result.text, static_cast<unsigned char>(byte));
    result.data = BarcodeDataPtr(new BarcodeData());
    result.addTextElement(bytes);
}

void OnedReader::readCharacter(const cv::Mat& image, float x, float y, float moduleSize, EdgeTraceParams& params,
                               const CharacterReadFlags& flags, LocatedCharacter& character, int& status) {
    const cv::Point start(nearest(x), nearest(y));
    cv::Point first, last;
    edgeSampler_.traceEdge(image, start, params, first, last, edgePoints_, status,
                           flags.startsAtStopEdge ? 1 : 0, nullptr);
    if (status != STATUS_SUCCESS || first == last) {
        status = ERROR_STATUS_INCOMPLETE_BARCODE;
        return;
    }
    if (edgePoints_.size() < 2) {
        status = ERROR_STATUS_FAIL;
        return;
    }

    const float cols = static_cast<float>(image.cols);
    const float rows = static_cast<float>(image.rows);
    auto inside = [&](const cv::Point& p) {
        const float u = static_cast<float>(p.x) / cols;
        const float v = static_cast<float>(p.y) / rows;
        return scanRegion_.x <= u && u < scanRegion_.x + scanRegion_.width && scanRegion_.y <= v &&
               v < scanRegion_.y + scanRegion_.height;
    };
    if (!inside(edgePoints_.front()) && !inside(edgePoints_.back())) {
        status = ERROR_STATUS_FAIL;
        return;
    }

    makeEdgeTraceParamsFromPoints(first.x, first.y, last.x, last.y, params, moduleSize);

    const std::vector<cv::Point>& E = edgePoints_;
    const int n = static_cast<int>(E.size());

    // Far enough for one character and a good part of the next; the walk
    // ends at the image border anyway, so only keep the count sane.
    const double span =
        static_cast<double>(moduleSize) * 1.6 * static_cast<double>(finder_->modulesPerCharacter()) + 0.5;
    unsigned samplesAfter = 0;
    if (span >= 1.0e6) {
        samplesAfter = 1000000u;
    } else if (span >= 0.0) {
        samplesAfter = static_cast<unsigned>(span);
    }

    selectEdgeParameters(edgeExtractor_, flags.alternateEdgeSet ? 1 : 0, moduleSize);

    const int spacing = tryHarder_ ? 1 : static_cast<int>(std::roundf(static_cast<float>(n) * 0.08f));
    const int maxLines = tryHarder_ ? n : kSamplingLines;

    const cv::Point& p1 = flags.traverseBackward ? last : first;
    const cv::Point& p2 = flags.traverseBackward ? first : last;

    LinePointPixelSampler sampler(image, PixelConverterPtr());
    sampler.points_.reserve(kReservedSamples);
    sampler.values_.reserve(kReservedSamples);
    std::vector<float> edges;
    edges.reserve(kReservedEdges);
    // One entry per value read, ordered by value.
    std::vector<LocatedCharacter> votes;

    const int middle = n / 2;
    for (int i = 0; i < maxLines; ++i) {
        const int k = (i + 1) / 2;
        const int position = middle + ((i % 2 == 1) ? -k : k) * spacing;
        if (position < 0 || position >= n) break;

        traverseLineInImage(p1, E[static_cast<size_t>(position)], p2, image.size(), sampler, samplesAfter,
                            kSamplesBefore);
        extendPastBorder(sampler, samplesAfter);
        int lineStatus = STATUS_SUCCESS;
        edges.clear();
        edgeExtractor_.extractEdges(sampler.values_, edges, lineStatus, flags.extractBackward);
        if (lineStatus != STATUS_SUCCESS) continue;
        int value = -1;
        const float deviation = matchCharacter(edges, flags.matchReversed, value, lineStatus);
        if (lineStatus != STATUS_SUCCESS) continue;

        auto it = std::lower_bound(votes.begin(), votes.end(), value,
                                   [](const LocatedCharacter& c, int v) { return c.value < v; });
        if (it == votes.end() || it->value != value) {
            LocatedCharacter located = locateCharacter(sampler.points_, edges, value);
            located.votes = 1;
            located.deviation = deviation;
            votes.insert(it, located);
        } else {
            const float count = static_cast<float>(it->votes);
            it->deviation = (it->deviation * count + deviation) / (count + 1.0f);
            it->votes += 1;
        }
    }

    if (votes.empty()) {
        status = ERROR_STATUS_INCOMPLETE_BARCODE;
        return;
    }
    // Most votes, then the lower mean deviation; the table is ordered by
    // value, so the first of equals is the smaller value.
    const LocatedCharacter* best = &votes.front();
    for (const LocatedCharacter& c : votes) {
        if (c.votes > best->votes || (c.votes == best->votes && c.deviation < best->deviation)) best = &c;
    }
    character = *best;
    status = STATUS_SUCCESS;
}

void OnedReader::readRow(const cv::Mat& image, const PatternHits& hits, std::vector<int>& values, int& status,
                         cv::Mat* debugImage) {
    values.clear();
    if (!hits.selected) {
        status = ERROR_STATUS_FAIL;
        return;
    }
    const FoundPattern& pattern = *hits.selected;
    const bool backward = !pattern.isStart;

    float x = backward ? pattern.x2 : pattern.x1;
    float y = backward ? pattern.y2 : pattern.y1;
    float moduleSize = finder_->moduleSize(hits);
    EdgeTraceParams params;
    makeEdgeTraceParams(pattern, params, moduleSize);

    const size_t maxCharacters = static_cast<size_t>(maxCharactersPerRow(image));
    bool alternateEdges = false;
    for (;;) {
        // No symbol that fits the image has more characters: the row lost its way.
        if (values.size() >= maxCharacters) {
            status = ERROR_STATUS_INCOMPLETE_BARCODE;
            return;
        }
        drawDebugMark(debugImage, hits, x, y);
        CharacterReadFlags flags = rowFlags(backward, values.empty());
        flags.alternateEdgeSet = alternateEdges;
        LocatedCharacter character;
        readCharacter(image, x, y, moduleSize, params, flags, character, status);
        if (status == ERROR_STATUS_INCOMPLETE_BARCODE && !alternateEdges && retriesWithAlternateEdges()) {
            alternateEdges = true;
            continue;
        }
        if (status != STATUS_SUCCESS) return;

        values.push_back(character.value);
        if (rowComplete(values, backward)) {
            if (backward) std::reverse(values.begin(), values.end());
            status = STATUS_SUCCESS;
            return;
        }
        if (character.x2 == -1 && character.y2 == -1) {
            status = ERROR_STATUS_FAIL;
            return;
        }
        // A character that ends where it began would be read again and again.
        if (character.x2 == nearest(x) && character.y2 == nearest(y)) {
            status = ERROR_STATUS_INCOMPLETE_BARCODE;
            return;
        }
        x = static_cast<float>(character.x2);
        y = static_cast<float>(character.y2);
        moduleSize = character.moduleSize;
    }
}

const cv::Point& OnedReader::pointAtEdge(const std::vector<cv::Point>& points, float edge) {
    const size_t count = points.size();
    const float p = edge + 0.5f;
    size_t i = 0;
    if (p > 0.0f) i = p < static_cast<float>(count) ? static_cast<size_t>(p) : count;
    return points[std::min(i, count - 1)];
}

void OnedReader::drawDebugMark(cv::Mat* debugImage, const PatternHits& hits, float x, float y) const {
    if (!debugImage || debugImage->empty() || !(hits.scale > 0.0f)) return;
    const cv::Point centre(nearest(x / hits.scale), nearest(y / hits.scale));
    const cv::Scalar colour = secondPass_ ? cv::Scalar(0, 0, 255) : cv::Scalar(0, 255, 0);
    try {
        cv::circle(*debugImage, centre, 1, colour, 2);
    } catch (const std::exception&) {
        // A debug image OpenCV cannot draw into only loses its marks.
    }
}

int OnedReader::maxCharactersPerRow(const cv::Mat& image) const {
    // A character is modulesPerCharacter modules of at least half a pixel
    // each; nothing smaller can be read.
    const double diagonal = std::hypot(static_cast<double>(image.cols), static_cast<double>(image.rows));
    const double modules = std::max(1.0, static_cast<double>(finder_->modulesPerCharacter()));
    return static_cast<int>(std::min(diagonal * 2.0 / modules, 1.0e6)) + 2;
}

} // namespace scandor
