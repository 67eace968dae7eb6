// PDF417 symbol assembly on arbitrary inputs: segment samples through the
// row-indicator and data-column readers (edges, repairs, row grouping and
// sequence repairs), hand-set geometry and codeword columns through
// decode's certain and uncertain paths, and frames through the votes.
// No crash, no hang, and every outcome is a plain success or failure.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/CodewordVotes.h"
#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417DecoderState.h"
#include "core-utils/CoreUtils/ErrorStatus.h"

using namespace scandor;

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    int32_t codeword() {
        const int32_t v = (byte() | (byte() << 8)) % 1024;
        return v >= 960 ? -1 : v % 929;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

void check(int status) {
    if (status != STATUS_SUCCESS && status != ERROR_STATUS_FAIL) std::abort();
}

// Sample vectors: runs of light and dark pixels, the way segments cross characters.
std::vector<std::vector<uint8_t>> samplesOf(Input& in) {
    std::vector<std::vector<uint8_t>> samples(in.byte() % 40);
    for (std::vector<uint8_t>& s : samples) {
        const int runs = in.byte() % 24;
        for (int r = 0; r < runs && s.size() < 400; ++r) {
            const uint8_t b = in.byte();
            s.insert(s.end(), 1 + b % 12, r % 2 == 0 ? static_cast<uint8_t>(200 + b % 56) : static_cast<uint8_t>(b % 60));
        }
    }
    return samples;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    Pdf417DecoderState state;
    const uint8_t mode = in.byte();

    if (mode % 3 == 0) {
        // The readers on samples.
        Pdf417Symbol& symbol = state.symbol_;
        symbol.sampler_.barCorrection_ = static_cast<float>(static_cast<int8_t>(in.byte())) / 64.0f;
        symbol.sampler_.spaceCorrection_ = static_cast<float>(static_cast<int8_t>(in.byte())) / 64.0f;
        int status = -1;
        const int32_t columns = symbol.readRowIndicatorColumn(samplesOf(in), mode & 8, mode & 16, status);
        check(status);
        if (columns <= 0) {
            symbol.rows_ = 3 + in.byte() % 88;
            symbol.columns_ = 1 + in.byte() % 5;
            symbol.ecLevel_ = in.byte() % 9;
            symbol.sizeColumns();
        }
        symbol.reversed_ = mode & 32;
        for (size_t c = 0; c < symbol.codewordColumns_.size() && !in.empty(); ++c) {
            const std::vector<std::vector<uint8_t>> samples = samplesOf(in);
            status = -1;
            symbol.readDataColumn(samples, static_cast<uint8_t>(c), in.byte() & 1, status);
            if (samples.empty()) {
                if (status != -1) std::abort(); // no samples: nothing happens
                continue;
            }
            check(status);
            if (status == STATUS_SUCCESS && symbol.codewordColumns_[c].records_.size() != static_cast<size_t>(symbol.rows_)) {
                std::abort();
            }
        }
    } else {
        // Hand-set geometry and columns.
        Pdf417Symbol& symbol = state.symbol_;
        symbol.rows_ = static_cast<int8_t>(in.byte());
        symbol.columns_ = static_cast<int8_t>(in.byte()) % 32;
        symbol.ecLevel_ = static_cast<int8_t>(in.byte()) % 10;
        symbol.sizeColumns();
        for (CodewordList& list : symbol.codewordColumns_) {
            const size_t n = in.byte() % 96;
            for (size_t j = 0; j < n; ++j) {
                CodewordRecord r;
                r.value_ = in.codeword();
                r.cluster_ = 3 * static_cast<int32_t>(j % 3);
                r.support_ = in.byte() % 8;
                if (r.value_ < 0) r.markInvalid();
                list.records_.push_back(r);
            }
            list.removeSurplusRowTriples(in.byte());
        }
    }

    // Decode a few frames of the columns the state holds (no lines: nothing is sampled).
    state.uncertainScanning_ = mode & 64;
    for (int frame = 0; frame < 3; ++frame) {
        BarcodeResult result;
        int status = -1;
        const bool decoded = state.decode(cv::Mat(), {}, mode & 2, result, status, mode & 4, mode & 128);
        check(status);
        if (decoded != (status == STATUS_SUCCESS)) std::abort();
    }

    // Frames straight into a vote list.
    CodewordVotes votes;
    while (!in.empty()) {
        std::vector<int32_t> frame(in.byte() % 64);
        for (int32_t& v : frame) v = in.codeword();
        votes.addFrame(frame);
        std::vector<int32_t> out;
        int status = -1;
        votes.resolve(out, status);
        check(status);
        if (status == STATUS_SUCCESS && (out.empty() || out.back() != 0 || out[0] > static_cast<int32_t>(out.size()) - 1)) {
            std::abort();
        }
    }
    return 0;
}
