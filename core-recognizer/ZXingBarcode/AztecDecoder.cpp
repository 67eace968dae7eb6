#include "core-recognizer/ZXingBarcode/AztecDecoder.h"

#include "core-recognizer/ZXingBarcode/GaloisField.h"
#include "core-recognizer/ZXingBarcode/ReedSolomonDecoder.h"

namespace scandor {

namespace {

enum Mode { UPPER, LOWER, MIXED, DIGIT, PUNCT };

// Mode changes are written "CTRL_" + target + L(atch) or S(hift).
const char* const UPPER_TABLE[32] = {"CTRL_PS", " ", "A", "B", "C", "D", "E", "F", "G", "H", "I",
                                     "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
                                     "U", "V", "W", "X", "Y", "Z", "CTRL_LL", "CTRL_ML", "CTRL_DL", "CTRL_BS"};
const char* const LOWER_TABLE[32] = {"CTRL_PS", " ", "a", "b", "c", "d", "e", "f", "g", "h", "i",
                                     "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t",
                                     "u", "v", "w", "x", "y", "z", "CTRL_US", "CTRL_ML", "CTRL_DL", "CTRL_BS"};
const char* const MIXED_TABLE[32] = {"CTRL_PS", " ",       "\x01",    "\x02",    "\x03", "\x04", "\x05", "\x06",
                                     "\x07",    "\x08",    "\x09",    "\x0a",    "\x0b", "\x0c", "\x0d", "\x1b",
                                     "\x1c",    "\x1d",    "\x1e",    "\x1f",    "@",    "\\",   "^",    "_",
                                     "`",       "|",       "~",       "\x7f",    "CTRL_LL", "CTRL_UL", "CTRL_PL",
                                     "CTRL_BS"};
// Code 0 is FLG(n) / ECI in the standard; read here as nothing.
const char* const PUNCT_TABLE[32] = {"",  "\r", "\r\n", ". ", ", ", ": ", "!", "\"", "#", "$", "%",
                                     "&", "'",  "(",    ")",  "*",  "+",  ",", "-",  ".", "/", ":",
                                     ";", "<",  "=",    ">",  "?",  "[",  "]", "{",  "}", "CTRL_UL"};
const char* const DIGIT_TABLE[16] = {"CTRL_PS", " ", "0", "1", "2", "3", "4", "5",
                                     "6",       "7", "8", "9", ",", ".", "CTRL_UL", "CTRL_US"};

const char* character(Mode mode, int code) {
    switch (mode) {
    case UPPER: return UPPER_TABLE[code];
    case LOWER: return LOWER_TABLE[code];
    case MIXED: return MIXED_TABLE[code];
    case PUNCT: return PUNCT_TABLE[code];
    case DIGIT: return DIGIT_TABLE[code];
    }
    return "";
}

Mode modeOf(char letter) {
    switch (letter) {
    case 'L': return LOWER;
    case 'M': return MIXED;
    case 'P': return PUNCT;
    case 'D': return DIGIT;
    default: return UPPER;
    }
}

const GaloisField& fieldFor(int size) {
    switch (size) {
    case 6: return GaloisField::aztecData6();
    case 8: return GaloisField::aztecData8();
    case 10: return GaloisField::aztecData10();
    default: return GaloisField::aztecData12();
    }
}

// One ISO-8859-1 character as UTF-8.
void appendLatin1(std::string& text, uint8_t byte) {
    if (byte == 0) return;
    if (byte < 0x80) {
        text.push_back(static_cast<char>(byte));
    } else {
        text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
        text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
}

class BitReader {
public:
    BitReader(const std::vector<bool>& bits) : bits_(bits) {}
    size_t left() const { return bits_.size() - position_; }
    int read(size_t count) {
        int value = 0;
        for (size_t i = 0; i < count; ++i) value = (value << 1) | (bits_[position_++] ? 1 : 0);
        return value;
    }

private:
    const std::vector<bool>& bits_;
    size_t position_ = 0;
};

} // namespace

int AztecDecoder::totalBits(bool compact, int layers) {
    return ((compact ? 88 : 112) + 16 * layers) * layers;
}

int AztecDecoder::codewordSize(int layers) {
    if (layers <= 2) return 6;
    if (layers <= 8) return 8;
    if (layers <= 22) return 10;
    return 12;
}

int AztecDecoder::totalCodewords(bool compact, int layers) {
    return totalBits(compact, layers) / codewordSize(layers);
}

BitMatrix AztecDecoder::removeReferenceGrid(const BitMatrix& matrix) {
    const int dim = matrix.width();
    if (dim <= 0 || matrix.height() != dim) return BitMatrix();
    const int lines = 2 * ((dim - 1) / 32) + 1;
    BitMatrix reduced(dim - lines, dim - lines);
    int nx = 0;
    for (int x = 0; x < dim; ++x) {
        if ((dim / 2 - x) % 16 == 0) continue;
        int ny = 0;
        for (int y = 0; y < dim; ++y) {
            if ((dim / 2 - y) % 16 == 0) continue;
            if (matrix.get(x, y)) reduced.set(nx, ny);
            ++ny;
        }
        ++nx;
    }
    return reduced;
}

bool AztecDecoder::extractBits(const BitMatrix& matrix, bool compact, int layers, std::vector<bool>& bits) {
    bits.clear();
    if (layers < 1 || layers > (compact ? 4 : 32)) return false;
    int size = (compact ? 11 : 14) + 4 * layers;
    if (matrix.width() != size || matrix.height() != size) return false;
    const size_t total = static_cast<size_t>(totalBits(compact, layers));
    bits.assign(total, false);

    bool outside = false;
    auto get = [&](int x, int y) {
        if (!matrix.contains(x, y)) {
            outside = true;
            return false;
        }
        return matrix.get(x, y);
    };
    size_t rawOffset = 0;
    int offset = 0;
    for (int layer = layers; layer > 0; --layer) {
        const size_t layerBits = static_cast<size_t>(8 * size - 16);
        if (size < 4 || rawOffset + layerBits > total) return false;
        const size_t side = static_cast<size_t>(2 * size - 4);
        // Left columns downwards, then the bottom rows rightwards.
        int flip = 0;
        for (int i = 0; i < 2 * size - 4; ++i) {
            bits[rawOffset + static_cast<size_t>(i)] = get(offset + flip, offset + i / 2);
            bits[rawOffset + side + static_cast<size_t>(i)] = get(offset + i / 2, offset + size - 1 - flip);
            flip ^= 1;
        }
        // Right columns upwards, then the top rows leftwards.
        flip = 0;
        for (int i = 2 * size + 1; i > 5; --i) {
            const size_t index = static_cast<size_t>(2 * size - i + 1);
            bits[rawOffset + 2 * side + index] = get(offset + size - 1 - flip, offset + i / 2 - 1);
            bits[rawOffset + 3 * side + index] = get(offset + i / 2 - 1, offset + flip);
            flip ^= 1;
        }
        offset += 2;
        rawOffset += layerBits;
        size -= 4;
    }
    return !outside && rawOffset == total;
}

bool AztecDecoder::correctBits(const std::vector<bool>& rawBits, bool compact, int layers, int dataCodewords,
                               std::vector<bool>& dataBits, ReaderFailure& failure) {
    dataBits.clear();
    const int size = codewordSize(layers);
    const int total = totalCodewords(compact, layers);
    if (dataCodewords < 1 || dataCodewords > total ||
        rawBits.size() != static_cast<size_t>(totalBits(compact, layers))) {
        failure.set(ReaderFailure::FORMAT, "data codeword count exceeds the symbol");
        return false;
    }
    // Leftover bits of the data region come first.
    const size_t offset = rawBits.size() - static_cast<size_t>(total) * static_cast<size_t>(size);
    std::vector<int> codewords(static_cast<size_t>(total), 0);
    for (size_t i = 0; i < codewords.size(); ++i)
        for (int j = 0; j < size; ++j)
            codewords[i] = (codewords[i] << 1) | (rawBits[offset + i * static_cast<size_t>(size) + static_cast<size_t>(j)] ? 1 : 0);

    // Without check codewords nothing can be corrected; the data is read as it is.
    if (ReedSolomonDecoder::decode(fieldFor(size), codewords, total - dataCodewords) == ReedSolomonDecoder::FAILED) {
        failure.set(ReaderFailure::FORMAT, "rs decoding failed");
        return false;
    }

    // After size - 1 equal bits a codeword carries one inverted stuffed bit.
    dataBits.reserve(static_cast<size_t>(dataCodewords) * static_cast<size_t>(size));
    for (int i = 0; i < dataCodewords; ++i) {
        const int word = codewords[static_cast<size_t>(i)];
        bool runValue = false;
        int runLength = 0;
        for (int j = size - 1; j >= 0; --j) {
            const bool bit = ((word >> j) & 1) != 0;
            if (runLength == size - 1) {
                if (bit == runValue) {
                    dataBits.clear();
                    failure.set(ReaderFailure::FORMAT, "bit was not inverted");
                    return false;
                }
                runValue = false;
                runLength = 0;
                continue;
            }
            if (bit == runValue) {
                ++runLength;
            } else {
                runLength = 1;
                runValue = bit;
            }
            dataBits.push_back(bit);
        }
    }
    return true;
}

void AztecDecoder::decodeBits(const std::vector<bool>& bits, AztecDecoderResult& result) {
    result = AztecDecoderResult();
    BitReader reader(bits);
    Mode mode = UPPER;
    Mode lastMode = UPPER;
    bool shift = false;
    bool binaryShift = false;
    ByteSegment segment{TEXT_ELEMENT};
    auto storeSegment = [&](uint8_t nextFlag) {
        if (segment.size() > 1) result.segments.push_back(segment);
        segment.assign(1, nextFlag);
    };

    bool end = false;
    while (!end) {
        if (binaryShift && segment[0] != BYTE_ELEMENT) storeSegment(BYTE_ELEMENT);
        else if (!binaryShift && segment[0] == BYTE_ELEMENT) storeSegment(TEXT_ELEMENT);

        const bool shifted = shift;
        if (!shifted) lastMode = mode;

        if (binaryShift) {
            binaryShift = false;
            if (reader.left() < 5) break;
            int length = reader.read(5);
            if (length == 0) {
                if (reader.left() < 11) break;
                length = reader.read(11) + 31;
            }
            for (int i = 0; i < length; ++i) {
                if (reader.left() < 8) {
                    end = true;
                    break;
                }
                const uint8_t byte = static_cast<uint8_t>(reader.read(8));
                segment.push_back(byte);
                result.rawBytes.push_back(byte);
                appendLatin1(result.text, byte);
            }
        } else {
            const size_t codeSize = mode == DIGIT ? 4 : 5;
            if (reader.left() < codeSize) break;
            const char* entry = character(mode, reader.read(codeSize));
            const std::string value(entry);
            if (value.compare(0, 5, "CTRL_") == 0) {
                mode = modeOf(value[5]);
                if (value[6] == 'S') {
                    shift = true;
                    if (value[5] == 'B') binaryShift = true;
                }
            } else {
                result.text += value;
                segment.insert(segment.end(), value.begin(), value.end());
                result.rawBytes.insert(result.rawBytes.end(), value.begin(), value.end());
            }
        }

        if (shifted) {
            mode = lastMode;
            shift = false;
        }
    }
    if (segment.size() > 1) result.segments.push_back(segment);
}

bool AztecDecoder::decode(const AztecDetectionResult& detection, AztecDecoderResult& result,
                          ReaderFailure& failure) {
    result = AztecDecoderResult();
    const bool compact = detection.compact;
    const int layers = detection.layers;
    if (layers < 1 || layers > (compact ? 4 : 32)) {
        failure.set(ReaderFailure::FORMAT, "invalid layer count");
        return false;
    }
    if (detection.dataCodewords > totalCodewords(compact, layers)) {
        failure.set(ReaderFailure::FORMAT, "data codeword count exceeds the symbol");
        return false;
    }
    const BitMatrix matrix = compact ? detection.bits : removeReferenceGrid(detection.bits);
    std::vector<bool> rawBits;
    if (!extractBits(matrix, compact, layers, rawBits)) {
        failure.set(ReaderFailure::FORMAT, "matrix does not match the layer count");
        return false;
    }
    std::vector<bool> dataBits;
    if (!correctBits(rawBits, compact, layers, detection.dataCodewords, dataBits, failure)) return false;
    decodeBits(dataBits, result);
    return true;
}

} // namespace scandor
