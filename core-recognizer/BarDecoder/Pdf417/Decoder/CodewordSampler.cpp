#include "core-recognizer/BarDecoder/Pdf417/Decoder/CodewordSampler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417CodewordTable.h"
#include "core-utils/CoreUtils/ErrorStatus.h"

namespace scandor {

namespace {

constexpr int32_t kFirstAttemptSet = 7;
constexpr int32_t kSecondAttemptSet = 8;

// A width this far from 1..6 modules only comes from broken edges or
// corrections; rounding it to an int would not be defined.
constexpr float kWidthLimit = 1000.0f;

// roundf (halves away from zero) for |w| < kWidthLimit, without the library
// call: eight per segment, thousands of segments a frame. w minus its integer
// part is exact.
int32_t roundedWidth(float w) {
    int32_t m = static_cast<int32_t>(w);
    const float fraction = w - static_cast<float>(m);
    if (fraction >= 0.5f) {
        ++m;
    } else if (fraction <= -0.5f) {
        --m;
    }
    return m;
}

int32_t clusterOf(const int32_t* m) {
    const int32_t k = (m[0] - m[2] + m[4] - m[6] + 9) % 9;
    return k < 0 ? k + 9 : k;
}

uint32_t patternOf(const int32_t* m) {
    uint32_t pattern = 0;
    for (int j = 0; j < 8; ++j) {
        const uint32_t bit = j % 2 == 0 ? 1u : 0u;
        for (int32_t k = 0; k < m[j]; ++k) pattern = (pattern << 1) | bit;
    }
    return pattern;
}

// Bar/space pairs a module may move between, in the order they are tried.
struct Move {
    int bar;
    int space;
};
constexpr Move kMoves[] = {{0, 1}, {2, 1}, {2, 3}, {4, 3}, {4, 5}, {6, 5}, {6, 7}};

} // namespace

CodewordSampler::CodewordSampler() {
    setAttempt(false);
    reserveWork();
}

CodewordSampler::CodewordSampler(const CodewordSampler& other)
    : barCorrection_(other.barCorrection_), spaceCorrection_(other.spaceCorrection_) {
    // edgeExtractor_ is default-made: its own grey converter, never a share of
    // other's, whose plain count another thread may be using.
    setAttempt(false);
    reserveWork();
}

CodewordSampler& CodewordSampler::operator=(const CodewordSampler& other) {
    if (this == &other) return *this;
    barCorrection_ = other.barCorrection_;
    spaceCorrection_ = other.spaceCorrection_;
    setAttempt(false);
    return *this;
}

void CodewordSampler::reserveWork() {
    fallingPositions_.reserve(40);
    fallingStrengths_.reserve(40);
    risingPositions_.reserve(40);
    risingStrengths_.reserve(40);
    edges_.reserve(30);
    edgeStrengths_.reserve(30);
}

void CodewordSampler::setAttempt(bool secondAttempt) {
    if (secondAttempt) {
        edgeExtractor_.setEdgeParameters(COEFFS_A, kSecondAttemptSet);
    } else {
        edgeExtractor_.setEdgeParameters(COEFFS_B, kFirstAttemptSet);
    }
}

void CodewordSampler::findElementEdges(const std::vector<uint8_t>& samples, std::vector<float>& edges, int& status,
                                       bool nineElements) {
    // The closing edge of a codeword is the next character's first bar: its
    // own dark-to-light edge must not count, hence the margin at the end.
    const uint8_t margin =
        nineElements ? 0 : static_cast<uint8_t>(static_cast<int>(static_cast<float>(samples.size()) / 17.0f));
    int candidateStatus = STATUS_SUCCESS;
    edgeExtractor_.detectEdgeCandidates(samples, fallingPositions_, fallingStrengths_, risingPositions_,
                                        risingStrengths_, candidateStatus, margin, true);
    if (candidateStatus != STATUS_SUCCESS) {
        edges_.clear();
        edgeStrengths_.clear();
        status = candidateStatus;
        return;
    }
    // While there are too many edges, the weakest rising candidate (the
    // first of equal ones) goes and the candidates are merged again. Rising
    // candidates at or before the first falling one are passed over unread
    // by the merge: taking them out first changes nothing.
    const size_t need = nineElements ? 10 : 8;
    const size_t nF = std::min(fallingPositions_.size(), fallingStrengths_.size());
    size_t nR = std::min(risingPositions_.size(), risingStrengths_.size());
    if (nF > 0 && nR > 0) {
        size_t unread = 0;
        while (unread < nR && risingPositions_[unread] <= fallingPositions_[0]) ++unread;
        risingPositions_.erase(risingPositions_.begin(),
                               risingPositions_.begin() + static_cast<std::ptrdiff_t>(unread));
        risingStrengths_.erase(risingStrengths_.begin(),
                               risingStrengths_.begin() + static_cast<std::ptrdiff_t>(unread));
        nR -= unread;
    }
    // The work lists only grow: a list grown again would be zeroed again.
    if (mergeWork_.size() < nF + nR) {
        mergeWork_.resize(nF + nR);
        mergeStrengths_.resize(nF + nR);
    }
    // need + 2 edges are too many whatever follows.
    const size_t enough = need + 2;
    size_t n = EdgeExtractor::mergeInto(fallingPositions_.data(), fallingStrengths_.data(), nF,
                                        risingPositions_.data(), risingStrengths_.data(), nR, mergeWork_.data(),
                                        mergeStrengths_.data(), enough);
    while (n > need && nR > 0) {
        size_t weakest = 0;
        for (size_t j = 1; j < nR; ++j) {
            if (risingStrengths_[j] < risingStrengths_[weakest]) weakest = j;
        }
        risingPositions_.erase(risingPositions_.begin() + static_cast<std::ptrdiff_t>(weakest));
        risingStrengths_.erase(risingStrengths_.begin() + static_cast<std::ptrdiff_t>(weakest));
        --nR;
        n = EdgeExtractor::mergeInto(fallingPositions_.data(), fallingStrengths_.data(), nF, risingPositions_.data(),
                                     risingStrengths_.data(), nR, mergeWork_.data(), mergeStrengths_.data(), enough);
    }
    edges_.assign(mergeWork_.begin(), mergeWork_.begin() + static_cast<std::ptrdiff_t>(n));
    edgeStrengths_.assign(mergeStrengths_.begin(), mergeStrengths_.begin() + static_cast<std::ptrdiff_t>(n));

    status = ERROR_STATUS_FAIL;
    if (edges_.size() == need) {
        if (nineElements) {
            status = STATUS_SUCCESS;
        } else if (!fallingPositions_.empty() && fallingPositions_.back() >= edges_.back()) {
            // The closing edge: the strongest light-to-dark candidate after
            // the last edge, the later one on equal strength.
            const float last = edges_.back();
            size_t best = fallingPositions_.size() - 1;
            for (size_t j = best; j-- > 0 && fallingPositions_[j] > last;) {
                if (fallingStrengths_[j] > fallingStrengths_[best]) best = j;
            }
            edges_.push_back(fallingPositions_[best]);
            edgeStrengths_.push_back(fallingStrengths_[best]);
            status = STATUS_SUCCESS;
        }
    }
    if (&edges != &edges_) edges = edges_;
}

void CodewordSampler::readCodewords(const std::vector<std::vector<uint8_t>>& samples,
                                    std::vector<CodewordRecord>& records) {
    records.clear();
    records.reserve(samples.size());
    for (const std::vector<uint8_t>& segment : samples) {
        CodewordRecord record;
        int status = STATUS_SUCCESS;
        findElementEdges(segment, edges_, status, false);
        if (status != STATUS_SUCCESS) {
            record.markErased();
        } else {
            readCodeword(edges_, record);
        }
        records.push_back(record);
    }
}

void CodewordSampler::readCodeword(const std::vector<float>& edges, CodewordRecord& record) const {
    record = CodewordRecord();
    if (edges.size() < 9) {
        record.markErased();
        return;
    }
    const float u = (edges[8] - edges[0]) * (1.0f / 17.0f);
    if (!(u > 0.0f) || !std::isfinite(u)) {
        record.markErased();
        return;
    }

    int32_t m[8];
    float w[8];
    float e[8];
    int32_t sum = 0;
    for (int j = 0; j < 8; ++j) {
        const float correction = j % 2 == 0 ? barCorrection_ : spaceCorrection_;
        w[j] = (edges[j + 1] - edges[j]) / u - correction;
        if (!(std::fabs(w[j]) < kWidthLimit)) {
            record.markErased();
            return;
        }
        m[j] = roundedWidth(w[j]);
        e[j] = std::fabs(static_cast<float>(m[j]) - w[j]);
        sum += m[j];
    }
    if (sum < 14 || sum > 20) {
        record.markErased();
        return;
    }

    // Width repair: the element rounded furthest gives way first.
    for (int step = 0; step < 5 && sum != 17; ++step) {
        int j = 0;
        for (int k = 1; k < 8; ++k) {
            if (e[k] > e[j]) j = k;
        }
        if (sum > 17 && m[j] >= 2) {
            --m[j];
            --sum;
            w[j] = static_cast<float>(m[j]) + e[j];
        } else if (sum < 17 && m[j] <= 5) {
            ++m[j];
            ++sum;
            w[j] = static_cast<float>(m[j]) - e[j];
        }
        e[j] = 0.0f;
    }
    if (sum != 17) {
        record.markErased();
        return;
    }
    for (int j = 0; j < 8; ++j) {
        if (m[j] < 1 || m[j] > 6) {
            record.markErased();
            return;
        }
    }

    const int32_t cluster = clusterOf(m);
    if (cluster % 3 == 0) {
        for (int j = 0; j < 8; ++j) {
            record.modules_[j] = m[j];
            record.widths_[j] = w[j];
        }
        record.repairCost_ = 0.0f;
    } else {
        // Cluster repair: move one module between a bar and a neighbouring
        // space so that the cluster number steps to the nearest valid one.
        const bool raise = cluster % 3 == 2;
        int bestGrow = -1;
        int bestShrink = -1;
        float bestCost = 0.0f;
        for (const Move& move : kMoves) {
            const bool barGrows = (move.bar == 0 || move.bar == 4) == raise;
            const int grow = barGrows ? move.bar : move.space;
            const int shrink = barGrows ? move.space : move.bar;
            if (m[grow] + 1 > 6 || m[shrink] - 1 < 1) continue;
            const float cost = (static_cast<float>(m[grow] + 1) - w[grow]) + (w[shrink] - static_cast<float>(m[shrink] - 1));
            if (bestGrow < 0 || cost < bestCost) {
                bestGrow = grow;
                bestShrink = shrink;
                bestCost = cost;
            }
        }
        if (bestGrow >= 0) {
            for (int j = 0; j < 8; ++j) {
                record.modules_[j] = m[j];
                record.widths_[j] = w[j];
            }
            record.modules_[bestGrow] += 1;
            record.modules_[bestShrink] -= 1;
            record.widths_[bestGrow] = static_cast<float>(record.modules_[bestGrow]);
            record.widths_[bestShrink] = static_cast<float>(record.modules_[bestShrink]);
            record.repairCost_ = bestCost;
        } else {
            record.repairCost_ = std::numeric_limits<float>::infinity();
        }
    }
    record.cluster_ = clusterOf(record.modules_);
    record.value_ = Pdf417CodewordTable::find(patternOf(record.modules_));
}

} // namespace scandor
