// The Aztec reader on outside data. The first byte picks the mode:
//   0: the decoder alone on a random module matrix with a random mode message
//      (compact flag, layers, data codeword count);
//   1: the whole reader on a random black matrix;
//   2: the binarizer and the reader on a random grey image;
//   3: the whole reader on a drawn symbol: bullseye, orientation marks and a
//      correctly encoded mode message around random data layers;
//   4: character decoding of a random bit list.
// No input may crash, hang or read out of bounds; a reported read must hold
// segments whose bytes are the raw bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core-recognizer/ZXingBarcode/AztecSymbolReader.h"
#include "core-recognizer/ZXingBarcode/GaloisField.h"
#include "core-recognizer/ZXingBarcode/HybridBinarizer.h"

using namespace scandor;

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t byte() { return position_ < size_ ? data_[position_++] : 0; }
    bool bit() {
        if (bitsLeft_ == 0) {
            current_ = byte();
            bitsLeft_ = 8;
        }
        --bitsLeft_;
        return ((current_ >> bitsLeft_) & 1) != 0;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
    uint8_t current_ = 0;
    int bitsLeft_ = 0;
};

void checkResult(const AztecDecoderResult& result) {
    std::vector<uint8_t> bytes;
    for (const ByteSegment& segment : result.segments) {
        if (segment.size() < 2 || segment[0] > 1) abort();
        bytes.insert(bytes.end(), segment.begin() + 1, segment.end());
    }
    if (bytes != result.rawBytes) abort();
}

// Mode message words with their GF(16) check words.
std::vector<int> encodeModeMessage(std::vector<int> data, int ecCount) {
    const GaloisField& field = GaloisField::aztecParam();
    std::vector<int> generator{1};
    for (int i = 0; i < ecCount; ++i) {
        const int root = field.exp(i + 1);
        std::vector<int> next(generator.size() + 1, 0);
        for (size_t j = 0; j < generator.size(); ++j) {
            next[j] ^= generator[j];
            next[j + 1] ^= field.multiply(generator[j], root);
        }
        generator = next;
    }
    std::vector<int> remainder = data;
    remainder.resize(data.size() + static_cast<size_t>(ecCount), 0);
    for (size_t i = 0; i < data.size(); ++i) {
        const int c = remainder[i];
        for (size_t j = 0; j < generator.size(); ++j) remainder[i + j] ^= field.multiply(generator[j], c);
    }
    data.insert(data.end(), remainder.end() - ecCount, remainder.end());
    return data;
}

void decoderAlone(Input& in) {
    AztecDetectionResult detection;
    const uint8_t mode = in.byte();
    detection.compact = (mode & 1) != 0;
    detection.layers = (mode >> 1) % 34; // 0 and 33 are out of range on purpose
    detection.dataCodewords = (in.byte() << 8 | in.byte()) % 2100;
    const int dim = detection.layers > 0 ? AztecSymbolDetector::dimension(detection.compact, detection.layers) +
                                               (in.byte() % 4 == 0 ? 2 : 0)
                                         : 15;
    detection.bits = BitMatrix(dim, dim);
    for (int y = 0; y < dim; ++y)
        for (int x = 0; x < dim; ++x) detection.bits.set(x, y, in.bit());
    AztecDecoderResult result;
    ReaderFailure failure;
    if (AztecDecoder::decode(detection, result, failure)) checkResult(result);
}

void readerOnMatrix(Input& in) {
    const int width = 1 + in.byte() % 128;
    const int height = 1 + in.byte() % 128;
    BitMatrix image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.set(x, y, in.bit());
    AztecReaderResult result;
    ReaderFailure failure;
    if (AztecSymbolReader::decode(image, result, failure)) checkResult(result);
}

void readerOnGrey(Input& in) {
    const int width = 1 + in.byte() % 160;
    const int height = 1 + in.byte() % 160;
    const int stride = width + in.byte() % 8;
    std::vector<uint8_t> pixels(static_cast<size_t>(stride) * static_cast<size_t>(height));
    for (uint8_t& p : pixels) p = in.byte();
    BitMatrix black;
    if (!HybridBinarizer::blackMatrix(pixels.data(), width, height, stride, black)) return;
    AztecReaderResult result;
    ReaderFailure failure;
    if (AztecSymbolReader::decode(black, result, failure)) checkResult(result);
}

void readerOnDrawnSymbol(Input& in) {
    const uint8_t mode = in.byte();
    const bool compact = (mode & 1) != 0;
    const int layers = compact ? 1 + (mode >> 1) % 4 : 1 + (mode >> 1) % 12;
    const int scale = 1 + (mode >> 5) % 4;
    const int dim = AztecSymbolDetector::dimension(compact, layers);
    const int total = AztecDecoder::totalCodewords(compact, layers);
    const int words = 1 + (in.byte() << 8 | in.byte()) % (total + 2); // may exceed the capacity

    // Modules: random, then the bullseye, the orientation marks and the mode message.
    std::vector<uint8_t> modules(static_cast<size_t>(dim * dim));
    for (uint8_t& m : modules) m = in.bit();
    const int c = dim / 2;
    auto at = [&](int dx, int dy) -> uint8_t& { return modules[static_cast<size_t>((c + dy) * dim + c + dx)]; };
    const int rings = compact ? 5 : 7;
    for (int dy = -(rings - 1); dy <= rings - 1; ++dy)
        for (int dx = -(rings - 1); dx <= rings - 1; ++dx) at(dx, dy) = std::max(std::abs(dx), std::abs(dy)) % 2 == 0;
    const int r = rings;
    at(-r, -r) = at(-r + 1, -r) = at(-r, -r + 1) = 1;
    at(r, -r) = at(r, -r + 1) = 1;
    at(r, r - 1) = 1;
    at(r, r) = at(-r, r) = at(-r, r - 1) = at(-r + 1, r) = at(r - 1, -r) = at(r - 1, r) = 0;

    std::vector<int> data;
    if (compact) {
        data = {((layers - 1) << 2) | ((words - 1) >> 4), (words - 1) & 0xF};
    } else {
        const int value = ((layers - 1) << 11) | ((words - 1) & 0x7FF);
        data = {(value >> 12) & 0xF, (value >> 8) & 0xF, (value >> 4) & 0xF, value & 0xF};
    }
    const std::vector<int> message = encodeModeMessage(data, compact ? 5 : 6);
    std::vector<int> bits;
    for (int w : message)
        for (int j = 3; j >= 0; --j) bits.push_back((w >> j) & 1);
    if (in.byte() % 8 == 0) bits[in.byte() % bits.size()] ^= 1; // a correctable error now and then
    // Clockwise from the top-left: top, right, bottom, left; full symbols skip the middle module.
    std::vector<std::pair<int, int>> places;
    const int perSide = compact ? 7 : 10;
    for (int side = 0; side < 4; ++side) {
        for (int i = 0, k = 0; k < perSide; ++i) {
            const int offset = -(r - 2) + i;
            if (!compact && offset == 0) continue;
            int dx = 0, dy = 0;
            switch (side) {
            case 0: dx = offset, dy = -r; break;
            case 1: dx = r, dy = offset; break;
            case 2: dx = -offset, dy = r; break;
            default: dx = -r, dy = -offset; break;
            }
            places.emplace_back(dx, dy);
            ++k;
        }
    }
    for (size_t i = 0; i < places.size() && i < bits.size(); ++i)
        at(places[i].first, places[i].second) = static_cast<uint8_t>(bits[i]);

    const int quiet = in.byte() % 4; // none too: corner modules on the image border
    const int size = (dim + 2 * quiet) * scale;
    BitMatrix image(size, size);
    for (int y = 0; y < dim; ++y)
        for (int x = 0; x < dim; ++x)
            if (modules[static_cast<size_t>(y * dim + x)])
                for (int yy = 0; yy < scale; ++yy)
                    for (int xx = 0; xx < scale; ++xx) image.set((x + quiet) * scale + xx, (y + quiet) * scale + yy);
    AztecReaderResult result;
    ReaderFailure failure;
    if (AztecSymbolReader::decode(image, result, failure)) checkResult(result);
}

void characters(Input& in, size_t size) {
    std::vector<bool> bits(size * 8 > 8 ? size * 8 - 8 : 0);
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = in.bit();
    AztecDecoderResult result;
    AztecDecoder::decodeBits(bits, result);
    checkResult(result);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Input in(data, size);
    switch (in.byte() % 5) {
    case 0: decoderAlone(in); break;
    case 1: readerOnMatrix(in); break;
    case 2: readerOnGrey(in); break;
    case 3: readerOnDrawnSymbol(in); break;
    default: characters(in, size); break;
    }
    return 0;
}
