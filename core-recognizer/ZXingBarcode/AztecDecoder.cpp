/*
 * Decodes an Aztec symbol that a detector has already sampled into a module matrix, with its
 * compact flag, layer count and announced data codeword count. decode checks those numbers and
 * strips the reference grid from full symbols; extractBits then reads the layers, outermost ring
 * first, into one bit string. correctBits cuts that string into codewords, lets Reed-Solomon
 * correct them and drops stuffed bits. decodeBits walks the character modes to build text, raw
 * bytes and typed segments, re-making text under ECI designators through cached iconv converters.
 * Any failure sets a FORMAT reason and leaves an empty result.
 */
#include "core-recognizer/ZXingBarcode/AztecDecoder.h"

#include <iconv.h>

#include <algorithm>
#include <map>

#include "core-recognizer/ZXingBarcode/GaloisField.h"
#include "core-recognizer/ZXingBarcode/ReedSolomonDecoder.h"
#include "core-utils/CoreUtils/StringUtils.h"

namespace scandor {

namespace {

// Each mode has its own table below; in the decoder, DIGIT codes are four bits wide and the others
// five.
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
// Code 0 is FLG(n), read by the decoder itself.
const char* const PUNCT_TABLE[32] = {"",  "\r", "\r\n", ". ", ", ", ": ", "!", "\"", "#", "$", "%",
                                     "&", "'",  "(",    ")",  "*",  "+",  ",", "-",  ".", "/", ":",
                                     ";", "<",  "=",    ">",  "?",  "[",  "]", "{",  "}", "CTRL_UL"};
// Digit mode has sixteen entries because its codes are read four bits wide.
const char* const DIGIT_TABLE[16] = {"CTRL_PS", " ", "0", "1", "2", "3", "4", "5",
                                     "6",       "7", "8", "9", ",", ".", "CTRL_UL", "CTRL_US"};

// code always fits the table, because it is read with the mode's own width: 0 to 31, or 0 to 15
// for DIGIT. The final return is reached only for values outside the enum.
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

// Maps the target letter of a CTRL_ entry to a mode. 'U' and the 'B' of binary shift both fall to
// UPPER; a binary shift is carried by its own flag in decodeBits.
Mode modeOf(char letter) {
    switch (letter) {
    case 'L': return LOWER;
    case 'M': return MIXED;
    case 'P': return PUNCT;
    case 'D': return DIGIT;
    default: return UPPER;
    }
}

// Reed-Solomon runs in the Galois field that matches the codeword width. codewordSize returns only
// 6, 8, 10 or 12, so the default serves 12.
const GaloisField& fieldFor(int size) {
    switch (size) {
    case 6: return GaloisField::aztecData6();
    case 8: return GaloisField::aztecData8();
    case 10: return GaloisField::aztecData10();
    default: return GaloisField::aztecData12();
    }
}

// The character set an ECI designator names, for iconv; nullptr for the
// ISO-8859-1 and ASCII designators (the text is already right) and for
// designators without a character set.
const char* eciCharset(int eci) {
    switch (eci) {
    case 0: case 2: return "CP437";
    case 4: return "ISO-8859-2";
    case 5: return "ISO-8859-3";
    case 6: return "ISO-8859-4";
    case 7: return "ISO-8859-5";
    case 8: return "ISO-8859-6";
    case 9: return "ISO-8859-7";
    case 10: return "ISO-8859-8";
    case 11: return "ISO-8859-9";
    case 12: return "ISO-8859-10";
    case 13: return "ISO-8859-11";
    case 15: return "ISO-8859-13";
    case 16: return "ISO-8859-14";
    case 17: return "ISO-8859-15";
    case 18: return "ISO-8859-16";
    case 20: return "SHIFT_JIS";
    case 21: return "CP1250";
    case 22: return "CP1251";
    case 23: return "CP1252";
    case 24: return "CP1256";
    case 25: return "UTF-16BE";
    case 26: return "UTF-8";
    case 28: return "BIG5";
    case 29: case 32: return "GB18030";
    case 30: return "EUC-KR";
    case 31: return "GBK";
    case 33: return "UTF-16LE";
    case 34: return "UTF-32BE";
    case 35: return "UTF-32LE";
    default: return nullptr;
    }
}

// Opening a converter costs far more than converting a few bytes, and a
// symbol may switch designators many times: each thread keeps the ones it used.
class Converters {
public:
    // Failed opens are stored as failed() so they are not retried; they must not be passed to
    // iconv_close.
    ~Converters() {
        for (const auto& entry : open_)
            if (entry.second != failed()) iconv_close(entry.second);
    }
    // A converter to UTF-8 in its initial state, or failed().
    iconv_t get(int eci, const char* charset) {
        auto found = open_.find(eci);
        // A designator is opened once per thread, and a failure is cached too, so a character set
        // iconv lacks costs one failed iconv_open rather than one per symbol.
        if (found == open_.end()) found = open_.emplace(eci, iconv_open("UTF-8", charset)).first;
        // Calling iconv with all null arguments resets the shift state, so a stateful converter
        // left mid-sequence by an earlier failed conversion starts clean.
        if (found->second != failed()) iconv(found->second, nullptr, nullptr, nullptr, nullptr);
        return found->second;
    }
    // iconv_open reports failure as (iconv_t)-1.
    static iconv_t failed() { return reinterpret_cast<iconv_t>(-1); }

private:
    std::map<int, iconv_t> open_;
};

// Bytes in the character set of an ECI as UTF-8 without NUL characters (a
// zero byte adds nothing to the text). False when the designator names no
// other character set or the bytes are not valid in it: the text stays as
// ISO-8859-1.
bool eciText(int eci, const uint8_t* bytes, size_t count, std::string& text) {
    const char* charset = eciCharset(eci);
    // An empty run is left alone too, for example a designator at the very end or one followed
    // directly by another.
    if (!charset || count == 0) return false;
    // One cache per thread, so converters, which carry conversion state, are never shared between
    // threads; each thread's cache is closed when that thread exits.
    thread_local Converters converters;
    const iconv_t converter = converters.get(eci, charset);
    if (converter == Converters::failed()) return false;
    std::string input(reinterpret_cast<const char*>(bytes), count);
    // Every character uses at least one input byte and at most four UTF-8 bytes, hence 4 * count,
    // plus slack.
    std::string output(4 * count + 16, '\0');
    char* in = input.data();
    size_t inLeft = input.size();
    char* out = output.data();
    size_t outLeft = output.size();
    const size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
    // The call with null input writes any pending shift sequence and returns the converter to its
    // initial state.
    const size_t flushed = iconv(converter, nullptr, nullptr, &out, &outLeft);
    // Invalid sequences make a call return (size_t)-1, and an incomplete tail leaves input
    // unconsumed; either way the caller keeps the ISO-8859-1 text.
    if (converted == static_cast<size_t>(-1) || flushed == static_cast<size_t>(-1) || inLeft != 0) return false;
    // outLeft counts the bytes not written, so this trims the buffer to the converted length.
    output.resize(output.size() - outLeft);
    // Zero characters in the input come out as NUL bytes; dropping them matches the binary-shift
    // path, which leaves zero bytes out of the text.
    output.erase(std::remove(output.begin(), output.end(), '\0'), output.end());
    text = std::move(output);
    return true;
}

// Reads bits most significant first and keeps only a reference to the vector, which must outlive
// the reader. read does no bounds check: every caller tests left() before it.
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

// Each further layer adds 16 more bits per layer: compact with 1 layer gives (88 + 16) * 1 = 104
// bits, full with 32 layers gives (112 + 512) * 32 = 19968.
int AztecDecoder::totalBits(bool compact, int layers) {
    return ((compact ? 88 : 112) + 16 * layers) * layers;
}

int AztecDecoder::codewordSize(int layers) {
    if (layers <= 2) return 6;
    if (layers <= 8) return 8;
    if (layers <= 22) return 10;
    return 12;
}

// The division drops the leftover bits: compact with 1 layer gives 104 / 6 = 17 codewords with 2
// bits to spare, full with 32 layers gives 19968 / 12 = 1664.
int AztecDecoder::totalCodewords(bool compact, int layers) {
    return totalBits(compact, layers) / codewordSize(layers);
}

int AztecDecoder::announcedDataCodewords(bool compact, int layers, int dataCodewords) {
    // Reader initialisation symbols (compact of one layer, full of up to 22
    // layers: sizes whose count never needs the top bit) set the top bit of
    // the count field. With that bit the count exceeds any such symbol.
    const int topBit = compact ? 1 << 5 : 1 << 10;
    const bool canFlag = compact ? layers == 1 : layers <= 22;
    // Example: a compact one-layer symbol announcing 33 has 33 > 17 and bit 5 set in 32, so 33 -
    // 32 = 1 data codeword is used. An announced 17 is taken as it is.
    if (canFlag && dataCodewords > totalCodewords(compact, layers) && ((dataCodewords - 1) & topBit) != 0)
        return dataCodewords - topBit;
    return dataCodewords;
}

// Full symbols carry reference grid lines every 16 modules out from the centre; they are removed
// so that extractBits sees only data layers. An empty or non-square matrix gives an empty one,
// which extractBits then rejects.
BitMatrix AztecDecoder::removeReferenceGrid(const BitMatrix& matrix) {
    const int dim = matrix.width();
    if (dim <= 0 || matrix.height() != dim) return BitMatrix();
    // One centre line plus a pair for each further 32 modules: dim 37 gives 2 * (36 / 32) + 1 = 3
    // lines, skipped at 2, 18 and 34. That leaves 34 = 14 + 4 * 5, the size of five layers.
    const int lines = 2 * ((dim - 1) / 32) + 1;
    BitMatrix reduced(dim - lines, dim - lines);
    int nx = 0;
    for (int x = 0; x < dim; ++x) {
        // C++ keeps the sign of a remainder, but the zero test finds lines on both sides of the
        // centre.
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

// Reads each ring, two modules wide, as four sides of 2 * size - 4 bits each; the outermost layer
// comes first in the string. offset is the ring's top-left corner, and flip alternates between the
// ring's two columns or two rows.
bool AztecDecoder::extractBits(const BitMatrix& matrix, bool compact, int layers, std::vector<bool>& bits) {
    bits.clear();
    if (layers < 1 || layers > (compact ? 4 : 32)) return false;
    // size is the side of the data region, for example 15 for compact with 1 layer; each inner
    // ring is 4 modules smaller.
    int size = (compact ? 11 : 14) + 4 * layers;
    if (matrix.width() != size || matrix.height() != size) return false;
    const size_t total = static_cast<size_t>(totalBits(compact, layers));
    bits.assign(total, false);

    // A read outside the matrix returns false and is only remembered, so the walk finishes and the
    // single check at the end decides.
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
        // For size 15 the four sides give 8 * 15 - 16 = 104 bits, the whole compact one-layer
        // total.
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
            // As i falls, index runs from 0 to 2 * size - 5, so on the right side y climbs from
            // the bottom and on the top side x moves leftwards.
            const size_t index = static_cast<size_t>(2 * size - i + 1);
            bits[rawOffset + 2 * side + index] = get(offset + size - 1 - flip, offset + i / 2 - 1);
            bits[rawOffset + 3 * side + index] = get(offset + i / 2 - 1, offset + flip);
            flip ^= 1;
        }
        offset += 2;
        rawOffset += layerBits;
        size -= 4;
    }
    // The rings must add up to totalBits exactly: compact with 2 layers has rings of size 19 and
    // 15, giving 136 + 104 = 240 = (88 + 32) * 2.
    return !outside && rawOffset == total;
}

// Packs the raw bits into codewords, most significant bit first, and corrects them in place. Only
// the first dataCodewords codewords are unstuffed; the rest are check codewords.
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
        // For 6-bit codewords, 000001 yields five zeros and drops its last bit, and 111110 yields
        // five ones; 000000 or 111111 fails. The run restarts in each codeword, so only a last bit
        // can be a stuffed bit.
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

// Reads the corrected bits as mode-coded characters until fewer bits remain than the next read
// needs; running out is a normal end, not a failure. Text and rawBytes receive the same
// characters, and segments split the bytes into runs whose first byte is TEXT_ELEMENT or
// BYTE_ELEMENT.
bool AztecDecoder::decodeBits(const std::vector<bool>& bits, AztecDecoderResult& result, ReaderFailure* failure) {
    result = AztecDecoderResult();
    BitReader reader(bits);
    Mode mode = UPPER;
    // shift makes only the next code be read in the new mode; lastMode holds the latched mode that
    // decoding returns to.
    Mode lastMode = UPPER;
    bool shift = false;
    bool binaryShift = false;
    ByteSegment segment{TEXT_ELEMENT};
    // A segment holding only its flag byte is discarded, so a binary shift of zero bytes leaves no
    // segment.
    auto storeSegment = [&](uint8_t nextFlag) {
        if (segment.size() > 1) result.segments.push_back(segment);
        segment.assign(1, nextFlag);
    };
    auto append = [&](const std::string& value) {
        result.text += value;
        segment.insert(segment.end(), value.begin(), value.end());
        result.rawBytes.insert(result.rawBytes.end(), value.begin(), value.end());
    };
    // Text is made as ISO-8859-1; the bytes read under an ECI designator are
    // made again in its character set when they are valid there.
    int eci = -1;
    // eciBytes and eciTextStart mark where the current designator's run begins in rawBytes and in
    // text.
    size_t eciBytes = 0;
    size_t eciTextStart = 0;
    // Converting up to the end is right because a run always reaches the end of what has been
    // decoded: this is called only when a new designator starts and once after the loop.
    auto endEciRun = [&]() {
        std::string text;
        if (eci >= 0 && eciText(eci, result.rawBytes.data() + eciBytes, result.rawBytes.size() - eciBytes, text))
            result.text.replace(eciTextStart, std::string::npos, text);
    };
    // The partial segment is still stored, but decode clears the whole result after any failure.
    auto fail = [&](const char* message) {
        if (failure) failure->set(ReaderFailure::FORMAT, message);
        if (segment.size() > 1) result.segments.push_back(segment);
        return false;
    };

    bool end = false;
    while (!end) {
        // A binary shift opens a byte segment before its bytes are read, and the step after the
        // bytes switches back to a text segment.
        if (binaryShift && segment[0] != BYTE_ELEMENT) storeSegment(BYTE_ELEMENT);
        else if (!binaryShift && segment[0] == BYTE_ELEMENT) storeSegment(TEXT_ELEMENT);

        const bool shifted = shift;
        // A step that follows a shift does not save its mode, so after the shifted code, mode
        // returns to the latched one.
        if (!shifted) lastMode = mode;

        if (binaryShift) {
            binaryShift = false;
            if (reader.left() < 5) break;
            // Lengths 1 to 31 fit in five bits. Zero announces an 11-bit length plus 31, so 0
            // followed by 10 gives 41 bytes.
            int length = reader.read(5);
            if (length == 0) {
                if (reader.left() < 11) break;
                length = reader.read(11) + 31;
            }
            for (int i = 0; i < length; ++i) {
                // Too few bits for a whole byte ends decoding with the bytes already read, and the
                // decode does not fail.
                if (reader.left() < 8) {
                    end = true;
                    break;
                }
                const uint8_t byte = static_cast<uint8_t>(reader.read(8));
                segment.push_back(byte);
                result.rawBytes.push_back(byte);
                // A zero byte stays in the bytes but adds nothing to the text.
                if (byte != 0) appendLatin1(result.text, byte);
            }
        } else {
            const size_t codeSize = mode == DIGIT ? 4 : 5;
            if (reader.left() < codeSize) break;
            const int code = reader.read(codeSize);
            const std::string value(character(mode, code));
            if (mode == PUNCT && code == 0) {
                // FLG(n).
                if (reader.left() < 3) break;
                const int n = reader.read(3);
                if (n == 7) return fail("reserved flag FLG(7)");
                if (n == 0) {
                    // FLG(0) adds byte 0x1d, except at the very start of the data, where it is
                    // dropped.
                    if (!result.rawBytes.empty()) append("\x1d");
                } else {
                    int designator = 0;
                    for (int i = 0; i < n && !end; ++i) {
                        if (reader.left() < 4) {
                            end = true;
                            break;
                        }
                        const int digit = reader.read(4);
                        if (digit < 2 || digit > 11) return fail("ECI designator digit out of range");
                        // Each digit is coded as its value plus 2: digits 4 then 8 give (4 - 2) *
                        // 10 + (8 - 2) = 26, which eciCharset maps to UTF-8.
                        designator = designator * 10 + digit - 2;
                    }
                    // A designator cut short by the end of the bits is not applied.
                    if (!end) {
                        // The bytes read so far belong to the previous designator, so they are
                        // converted before the new run begins.
                        endEciRun();
                        eci = designator;
                        eciBytes = result.rawBytes.size();
                        eciTextStart = result.text.size();
                    }
                }
            } else if (value.compare(0, 5, "CTRL_") == 0) {
                // A binary shift read in a shifted step ends, after its bytes,
                // in the mode it was read in: after U/S B/S decoding goes on
                // in Upper, as ISO/IEC 24778 has it.
                if (shifted && value[5] == 'B') lastMode = mode;
                // After a latch the new mode stays; after a shift it holds for one step only. A
                // binary shift sets UPPER here, but its bytes are read without any mode.
                mode = modeOf(value[5]);
                if (value[6] == 'S') {
                    shift = true;
                    if (value[5] == 'B') binaryShift = true;
                }
            } else {
                append(value);
            }
        }

        if (shifted) {
            mode = lastMode;
            shift = false;
        }
    }
    // Converts the run of the last designator, if there is one.
    endEciRun();
    if (segment.size() > 1) result.segments.push_back(segment);
    return true;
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
    // Removes any reader-initialisation flag first, so the count can be compared with the symbol's
    // capacity.
    const int dataCodewords = announcedDataCodewords(compact, layers, detection.dataCodewords);
    if (dataCodewords > totalCodewords(compact, layers)) {
        failure.set(ReaderFailure::FORMAT, "data codeword count exceeds the symbol");
        return false;
    }
    // Compact symbols have no reference grid, so their matrix is used as detected.
    const BitMatrix matrix = compact ? detection.bits : removeReferenceGrid(detection.bits);
    std::vector<bool> rawBits;
    if (!extractBits(matrix, compact, layers, rawBits)) {
        failure.set(ReaderFailure::FORMAT, "matrix does not match the layer count");
        return false;
    }
    std::vector<bool> dataBits;
    if (!correctBits(rawBits, compact, layers, dataCodewords, dataBits, failure)) return false;
    if (decodeBits(dataBits, result, &failure)) return true;
    // decodeBits may have stored partial text and segments before it failed; they are dropped
    // here.
    result = AztecDecoderResult();
    return false;
}

} // namespace scandor
