/*
 * Turns a PDF417 symbol's codewords into text and typed byte segments. decode reads the length
 * descriptor and cuts the data at the first unread codeword. It then dispatches on each latch
 * codeword to decodeText, decodeBytes or decodeNumeric, each of which appends characters to the
 * shared text and the current segment and returns where it stopped. A new segment starts whenever
 * the run switches between the byte latches (901, 924) and any other mode, so each segment holds
 * output of one kind. Numeric groups are converted from base 900 to base 10 through BigInteger
 * powers that are built once.
 */
#include "core-recognizer/BarDecoder/Pdf417/Decoder/DecodedBitStreamParser.h"

#include <array>
#include <exception>
#include <utility>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/BigInteger.h"
#include "core-utils/CoreUtils/ErrorStatus.h"

namespace scandor {

namespace {

constexpr int32_t TEXT_COMPACTION_MODE_LATCH = 900;
constexpr int32_t BYTE_COMPACTION_MODE_LATCH = 901;
constexpr int32_t NUMERIC_COMPACTION_MODE_LATCH = 902;
constexpr int32_t MODE_SHIFT_TO_BYTE_COMPACTION_MODE = 913;
constexpr int32_t MACRO_PDF417_TERMINATOR = 922;
constexpr int32_t BEGIN_MACRO_PDF417_OPTIONAL_FIELD = 923;
constexpr int32_t BYTE_COMPACTION_MODE_LATCH_6 = 924;
constexpr int32_t BEGIN_MACRO_PDF417_CONTROL_BLOCK = 928;

// Numeric Compaction packs at most 15 codewords per group, so powersOf900 needs one power per
// place, 900^0 through 900^15.
constexpr size_t kMaxNumericGroup = 15;

const char kMixedChars[25] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '&', '\r', '\t',
                              ',', ':', '#', '-', '.', '$', '/', '+', '%', '*', '=', '^'};

const char kPunctuationChars[29] = {';', '<', '>', '@', '[', '\\', ']', '_', '`', '~', '!', '\r', '\t', ',', ':',
                                    '\n', '-', '.', '$', '/', '"', '|', '*', '(', ')', '?', '{', '}', '\''};

// Codewords that end a Byte Compaction run are every mode latch and macro codeword, but not the
// 913 shift, which a byte run skips.
bool isByteTerminator(int32_t c) {
    return c == TEXT_COMPACTION_MODE_LATCH || c == BYTE_COMPACTION_MODE_LATCH || c == NUMERIC_COMPACTION_MODE_LATCH ||
           c == BYTE_COMPACTION_MODE_LATCH_6 || c == MACRO_PDF417_TERMINATOR ||
           c == BEGIN_MACRO_PDF417_OPTIONAL_FIELD || c == BEGIN_MACRO_PDF417_CONTROL_BLOCK;
}

// Unlike isByteTerminator, 902 is not listed, because inside Numeric Compaction a 902 closes the
// current group and the run goes on.
bool isNumericTerminator(int32_t c) {
    return c == TEXT_COMPACTION_MODE_LATCH || c == BYTE_COMPACTION_MODE_LATCH || c == BYTE_COMPACTION_MODE_LATCH_6 ||
           c == MACRO_PDF417_TERMINATOR || c == BEGIN_MACRO_PDF417_OPTIONAL_FIELD ||
           c == BEGIN_MACRO_PDF417_CONTROL_BLOCK;
}

// Every decoded character goes to both outputs, so the text and the segments stay equal byte for
// byte.
void append(char c, std::string& text, ByteSegment& segment) {
    text.push_back(c);
    segment.push_back(static_cast<uint8_t>(c));
}

// 900^0 .. 900^15, built once by whichever thread needs them first.
const std::array<BigInteger, kMaxNumericGroup + 1>& powersOf900() {
    static const std::array<BigInteger, kMaxNumericGroup + 1> powers = [] {
        std::array<BigInteger, kMaxNumericGroup + 1> p;
        p[0] = BigInteger(1);
        const BigInteger nineHundred(900);
        // Each entry is the previous one times 900, which reaches far beyond 64-bit integers by
        // 900^15.
        for (size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * nineHundred;
        return p;
    }();
    return powers;
}

// ALPHA_SHIFT and PUNCTUATION_SHIFT cover only the next value, after which decoding returns to the
// submode saved in previous.
enum class SubMode { ALPHA, LOWER, MIXED, PUNCTUATION, ALPHA_SHIFT, PUNCTUATION_SHIFT };

// A Text Compaction value 0..29, or 913 with the byte that follows it.
struct TextValue {
    int32_t value;
    uint8_t byte;
};

} // namespace

void DecodedBitStreamParser::decode(const std::vector<int32_t>& codewords, BarcodeResult& result, int& status) {
    try {
        // Without a length descriptor there is nothing to trust.
        if (codewords.empty()) {
            status = ERROR_STATUS_PDF417_INVALID;
            return;
        }
        std::string text;
        ByteSegments segments;
        const int64_t length = codewords[0];
        // A descriptor below 3, or data cut below index 3 by an unread codeword, leaves the text
        // empty and still reports success.
        if (length >= 3) {
            // The descriptor must point inside the vector, so a length of 10 needs at least 11
            // codewords.
            if (static_cast<uint64_t>(length) >= codewords.size()) {
                // "PDF417:DecodedBitStreamParser:decode: codeword overflow"
                status = ERROR_STATUS_PDF417_INVALID;
                return;
            }
            // end becomes the first unread index; for example, length 8 with codewords[5] == -1
            // gives end 5, so the data is 1..4.
            size_t end = static_cast<size_t>(length);
            for (size_t i = 1; i < end; ++i) {
                if (codewords[i] < 0) {
                    end = i;
                    break;
                }
            }
            if (end >= 3) {
                const Codewords data{codewords, end};
                bool byteMode = false;
                ByteSegment segment{TEXT_ELEMENT};
                // The first data codeword selects the mode, and index points at the codeword after
                // it, which is where each decoder starts.
                int32_t code = codewords[1];
                size_t index = 2;
                while (index < end) {
                    // A 913 shift does not count as byte mode, so its single byte lands in the
                    // current text segment.
                    bool newByteMode = code == BYTE_COMPACTION_MODE_LATCH || code == BYTE_COMPACTION_MODE_LATCH_6;
                    if (newByteMode != byteMode) {
                        // A segment's first byte is its type tag, so a size above 1 means it holds
                        // decoded data.
                        if (segment.size() > 1) segments.push_back(std::move(segment));
                        byteMode = newByteMode;
                        segment = ByteSegment{static_cast<uint8_t>(byteMode ? BYTE_ELEMENT : TEXT_ELEMENT)};
                    }
                    switch (code) {
                    case TEXT_COMPACTION_MODE_LATCH:
                        index = decodeText(data, index, text, segment);
                        break;
                    case BYTE_COMPACTION_MODE_LATCH:
                    case BYTE_COMPACTION_MODE_LATCH_6:
                    case MODE_SHIFT_TO_BYTE_COMPACTION_MODE:
                        index = decodeBytes(code, data, index, text, segment);
                        break;
                    case NUMERIC_COMPACTION_MODE_LATCH:
                        if (!decodeNumeric(data, index, text, segment)) {
                            status = ERROR_STATUS_PDF417_INVALID;
                            return;
                        }
                        break;
                    default:
                        // A data codeword without a latch starts Text Compaction;
                        // codewords this decoder does not interpret are skipped there.
                        index = decodeText(data, index - 1, text, segment);
                        break;
                    }
                    if (index >= codewords.size()) {
                        status = ERROR_STATUS_PDF417_INVALID; // codeword overflow
                        return;
                    }
                    code = codewords[index];
                    // Decoders stop on a latch without consuming it; it becomes the next code, and
                    // index moves past it.
                    ++index;
                }
                if (segment.size() > 1) segments.push_back(std::move(segment));
            }
        }
        // Elements are filled only when the result carries data, while the text is always
        // replaced.
        if (result.data) result.setFromByteSegments(segments);
        result.text.swap(text);
        status = STATUS_SUCCESS;
    } catch (const std::exception&) {
        // Any exception thrown while decoding becomes an invalid status, and since the text swap
        // comes last, the result keeps its earlier text.
        status = ERROR_STATUS_PDF417_INVALID;
    }
}

size_t DecodedBitStreamParser::decodeText(const Codewords& codewords, size_t index, std::string& text,
                                          ByteSegment& segment) {
    std::vector<TextValue> values;
    // Each codeword below 900 gives two base-30 values, so two slots are reserved per codeword.
    values.reserve(2 * (codewords.end - index));
    while (index < codewords.end) {
        int32_t c = codewords.values[index++];
        if (c < TEXT_COMPACTION_MODE_LATCH) {
            // The high value comes first; for example, 31 gives 1 then 1, and 899 gives 29 then
            // 29, so values stay within 0..29.
            values.push_back({c / 30, 0});
            values.push_back({c % 30, 0});
        } else if (c == TEXT_COMPACTION_MODE_LATCH || c == BYTE_COMPACTION_MODE_LATCH ||
                   c == NUMERIC_COMPACTION_MODE_LATCH || c == BYTE_COMPACTION_MODE_LATCH_6) {
            // The latch is not consumed, so decode reads it as the next mode.
            --index;
            break;
        } else if (c == MODE_SHIFT_TO_BYTE_COMPACTION_MODE) {
            // A shift whose byte lies past the data ends the data: the next
            // codeword is error correction (or unread), not a byte.
            if (index >= codewords.end) break;
            // The shift is paired with its byte, and the cast keeps only the codeword's low 8
            // bits.
            values.push_back({MODE_SHIFT_TO_BYTE_COMPACTION_MODE, static_cast<uint8_t>(codewords.values[index++])});
        }
        // Every other codeword from 900 up carries nothing here.
    }

    // Each call starts in Alpha, so no submode carries over from one Text run to the next.
    SubMode mode = SubMode::ALPHA;
    SubMode previous = SubMode::ALPHA;
    for (const TextValue& v : values) {
        if (v.value == MODE_SHIFT_TO_BYTE_COMPACTION_MODE) {
            // Under an Alpha shift, a 913 only ends the shift and its byte is not output.
            if (mode == SubMode::ALPHA_SHIFT) {
                mode = previous;
                continue;
            }
            append(static_cast<char>(v.byte), text, segment);
            // The shifted byte takes the place of the shifted punctuation character, and decoding
            // returns to the saved submode.
            if (mode == SubMode::PUNCTUATION_SHIFT) mode = previous;
            continue;
        }
        int32_t value = v.value; // 0..29
        switch (mode) {
        case SubMode::ALPHA:
        case SubMode::LOWER:
            // In Alpha or Lower, 0..25 are letters and 26 is a space; 27 latches Alpha to Lower
            // but shifts Lower to Alpha for one value; 28 latches Mixed; 29 shifts to Punctuation
            // for one value.
            if (value < 26) {
                append(static_cast<char>((mode == SubMode::ALPHA ? 'A' : 'a') + value), text, segment);
            } else if (value == 26) {
                append(' ', text, segment);
            } else if (value == 27) {
                if (mode == SubMode::ALPHA) {
                    mode = SubMode::LOWER;
                } else {
                    previous = SubMode::LOWER;
                    mode = SubMode::ALPHA_SHIFT;
                }
            } else if (value == 28) {
                mode = SubMode::MIXED;
            } else {
                previous = mode;
                mode = SubMode::PUNCTUATION_SHIFT;
            }
            break;
        case SubMode::MIXED:
            // In Mixed, 0..24 index kMixedChars, 25 latches Punctuation, 26 is a space, 27 latches
            // Lower, 28 latches Alpha and 29 shifts to Punctuation.
            if (value < 25) {
                append(kMixedChars[value], text, segment);
            } else if (value == 25) {
                mode = SubMode::PUNCTUATION;
            } else if (value == 26) {
                append(' ', text, segment);
            } else if (value == 27) {
                mode = SubMode::LOWER;
            } else if (value == 28) {
                mode = SubMode::ALPHA;
            } else {
                previous = SubMode::MIXED;
                mode = SubMode::PUNCTUATION_SHIFT;
            }
            break;
        case SubMode::PUNCTUATION:
            if (value < 29) {
                append(kPunctuationChars[value], text, segment);
            } else {
                // Value 29 in Punctuation is the only way back, and it always leads to Alpha.
                mode = SubMode::ALPHA;
            }
            break;
        case SubMode::ALPHA_SHIFT:
            // The mode is restored before output, so the shift covers exactly one value, and
            // values 27..29 under it output nothing.
            mode = previous;
            if (value < 26) {
                append(static_cast<char>('A' + value), text, segment);
            } else if (value == 26) {
                append(' ', text, segment);
            }
            break;
        case SubMode::PUNCTUATION_SHIFT:
            if (value < 29) {
                append(kPunctuationChars[value], text, segment);
                mode = previous;
            } else {
                // Value 29 during a Punctuation shift latches Alpha instead of returning to the
                // saved submode.
                mode = SubMode::ALPHA;
            }
            break;
        }
    }
    return index;
}

size_t DecodedBitStreamParser::decodeBytes(int32_t mode, const Codewords& codewords, size_t index, std::string& text,
                                           ByteSegment& segment) {
    if (mode == MODE_SHIFT_TO_BYTE_COMPACTION_MODE) {
        // A 913 shift takes exactly one codeword and keeps its low 8 bits.
        append(static_cast<char>(codewords.values[index] & 0xFF), text, segment);
        return index + 1;
    }

    // Five codewords hold six bytes (base 900 to base 256). Under 901 a group
    // that ends the run is one byte per codeword instead.
    //
    // Bits above the six bytes carry into the next group. Valid groups are
    // below 2^48 and carry nothing; invalid ones make the carry grow, so the
    // value wraps (unsigned) rather than overflow.
    uint64_t value = 0;
    // Five codewords c0..c4 give c0*900^4 + ... + c4, and the bytes are taken from bits 47..0,
    // most significant first; for example, 0,0,0,0,255 gives bytes 0,0,0,0,0,255.
    int count = 0;
    // Under 901, pending holds the current group's codewords so that an unfinished or final group
    // can be output one byte per codeword.
    std::vector<int32_t> pending;
    while (index < codewords.end) {
        int32_t c = codewords.values[index];
        if (isByteTerminator(c)) break;
        ++index;
        // Non-terminating codewords from 900 up, such as 913, are skipped without counting toward
        // a group.
        if (c >= TEXT_COMPACTION_MODE_LATCH) continue;
        value = value * 900 + static_cast<uint64_t>(c);
        ++count;
        if (mode == BYTE_COMPACTION_MODE_LATCH) pending.push_back(c);
        if (count == 5) {
            // Under 901, a full group of five that ends the run stays in pending and is output
            // after the loop as five single bytes.
            if (mode == BYTE_COMPACTION_MODE_LATCH &&
                (index >= codewords.end || isByteTerminator(codewords.values[index]))) {
                break;
            }
            for (int k = 0; k < 6; ++k) append(static_cast<char>((value >> (8 * (5 - k))) & 0xFF), text, segment);
            // Bits above 48 are kept as carry for the next group.
            value >>= 48;
            count = 0;
            pending.clear();
        }
    }
    // Under 924 an incomplete last group is dropped.
    for (int32_t c : pending) append(static_cast<char>(c & 0xFF), text, segment);
    return index;
}

bool DecodedBitStreamParser::decodeNumeric(const Codewords& codewords, size_t& index, std::string& text,
                                           ByteSegment& segment) {
    std::vector<int32_t> group;
    group.reserve(kMaxNumericGroup);
    bool end = false;
    while (!end && index < codewords.end) {
        int32_t c = codewords.values[index++];
        // end is also set when the last data codeword is consumed, so the final group is flushed.
        end = index == codewords.end;
        if (c < TEXT_COMPACTION_MODE_LATCH) {
            group.push_back(c);
        } else if (isNumericTerminator(c)) {
            // The terminator is not consumed, so decode reads it as the next mode.
            --index;
            end = true;
        }
        // Any other codeword from 900 up is consumed without output; a 902
        // closes the group.
        if (group.size() == kMaxNumericGroup || c == NUMERIC_COMPACTION_MODE_LATCH || end) {
            if (!group.empty()) {
                std::string digits;
                // One invalid group fails the whole decode.
                if (!decodeBase900toBase10(group, digits)) return false;
                for (char d : digits) append(d, text, segment);
                group.clear();
            }
        }
    }
    return true;
}

bool DecodedBitStreamParser::decodeBase900toBase10(const std::vector<int32_t>& group, std::string& digits) {
    const auto& powers = powersOf900();
    BigInteger value;
    size_t count = group.size();
    // group[0] is the most significant place: value = sum of group[i] * 900^(count-1-i).
    for (size_t i = 0; i < count; ++i) value = value + BigInteger(group[i]) * powers[count - 1 - i];
    std::string decimal = value.toDecimalString();
    // "DecodedBitStreamParser::decodeBase900toBase10: String does not begin with 1"
    if (decimal.empty() || decimal[0] != '1') return false;
    // The leading 1 lets leading zeros survive; for example, the group {1, 100} is 1000, which
    // gives the digits "000".
    digits.assign(decimal, 1, std::string::npos);
    return true;
}

} // namespace scandor
