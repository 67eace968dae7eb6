#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/CompactAamvaParser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParseResult.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/CoreUtils/StringUtils.h"

namespace scandor {

namespace {

constexpr uint8_t IDENTIFIER[] = {0xA0, 0x00, 0x00, 0x02, 0x48, 0x01, 0x00, 0x01};
constexpr size_t VERSION_OFFSET = 8;
constexpr size_t LENGTH_FORM_OFFSET = 9;
constexpr size_t GROUP_11 = 11;

int hexDigit(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The hexadecimal number at the start of text after leading white space; no
// digit gives 0. Neither a sign nor a "0x" prefix is read: the digits end at
// them. The value saturates above `limit` so any count of digits is safe.
size_t readHexLength(std::string_view text, size_t limit) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    size_t value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hexDigit(static_cast<uint8_t>(text[i]));
        if (digit < 0) break;
        value = value > limit ? value : value * 16 + static_cast<size_t>(digit);
    }
    return value;
}

// Pieces of data cut at every separator byte: the bytes before the first
// separator, then the bytes between each separator and the next. The bytes
// after the last separator belong to no piece.
std::vector<std::string_view> cutPieces(std::string_view data, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i] != separator) continue;
        pieces.push_back(data.substr(start, i - start));
        start = i + 1;
    }
    return pieces;
}

struct FieldRange {
    size_t least;
    size_t most;
};

// Accepted field counts of groups 1, 2, 3 and 11; a group outside is skipped.
bool hasAcceptedFieldCount(size_t group, size_t fields) {
    FieldRange range{0, 0};
    switch (group) {
    case 1: range = {9, 9}; break;
    case 2: range = {4, 7}; break;
    case 3: range = {1, 4}; break;
    case GROUP_11: range = {2, 17}; break;
    default: return false;
    }
    return fields >= range.least && fields <= range.most;
}

} // namespace

bool CompactAamvaParser::parse(const BarcodeResult& barcode, AamvaParseResult& result, int& status) {
    status = STATUS_SUCCESS;
    auto fail = [&status] {
        status = ERROR_STATUS_FAIL;
        return false;
    };
    if (!barcode.data) return fail();
    const ByteArrayPtr all = barcode.data->getAllData();
    const std::vector<uint8_t>& bytes = all->bytes;
    const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());

    if (data.size() <= LENGTH_FORM_OFFSET ||
        !std::equal(std::begin(IDENTIFIER), std::end(IDENTIFIER), bytes.begin())) {
        return fail();
    }

    // A length form byte of 0x80 or more is the content length itself; below
    // that it counts the hexadecimal digits that follow.
    const uint8_t form = bytes[LENGTH_FORM_OFFSET];
    size_t contentLength = form;
    size_t lengthBytes = 1;
    if (form < 0x80) {
        if (data.size() < LENGTH_FORM_OFFSET + 1 + form) return fail();
        contentLength = readHexLength(data.substr(LENGTH_FORM_OFFSET + 1, form), data.size());
        lengthBytes = form + 1u;
    }
    const size_t contentOffset = LENGTH_FORM_OFFSET + lengthBytes;
    if (contentLength == 0 || data.size() != contentOffset + contentLength) return fail();

    const std::vector<std::string_view> pieces = cutPieces(data, data[contentOffset]);
    if (pieces.size() < 3 || pieces[2].size() < 2) return fail();

    const char version[1] = {static_cast<char>(bytes[VERSION_OFFSET])};
    result.setHeader("Compact", "", "", "01", std::string_view(version, 1), "01");

    AamvaSubfile subfile("Compact", static_cast<int>(contentOffset), static_cast<int>(contentLength));
    const char fieldSeparator = pieces[2][1];
    std::vector<std::string> fields;
    for (size_t i = 1; i < pieces.size(); ++i) {
        size_t group = i;
        if (i > 3) {
            if (i + 1 != pieces.size()) continue;  // only the last piece after group 3 is read
            group = GROUP_11;
        }
        splitString(boost::string_view(pieces[i].data(), pieces[i].size()), fieldSeparator, fields);
        if (!hasAcceptedFieldCount(group, fields.size())) continue;
        for (size_t column = 0; column < fields.size(); ++column) {
            int lookupStatus = STATUS_SUCCESS;
            const CompactFieldTitles::Entry entry =
                fieldTitles_.lookup(static_cast<int>(group), static_cast<int>(column), lookupStatus);
            subfile.addElement(entry.outputKey, entry.title, std::move(fields[column]));
        }
    }
    result.subfiles.push_back(std::move(subfile));
    status = STATUS_SUCCESS;
    return true;
}

} // namespace scandor
