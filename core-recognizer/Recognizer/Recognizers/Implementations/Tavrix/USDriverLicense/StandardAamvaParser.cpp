#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/StandardAamvaParser.h"

#include <algorithm>
#include <climits>
#include <cstddef>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParseResult.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaSubfile.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaVersionTables.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/DigitsToInt.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/CoreUtils/StringUtils.h"

namespace scandor {

namespace {

constexpr size_t NOT_FOUND = std::string_view::npos;
constexpr size_t DESIGNATOR_LENGTH = 10;

// Up to count characters from position (the rest without count); empty past
// the end. Every read of the text goes through it, so none can throw.
std::string_view slice(std::string_view text, size_t position, size_t count = NOT_FOUND) {
    if (position >= text.size()) return {};
    return std::string_view(text.data() + position, std::min(count, text.size() - position));
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The id of an element line: its first three characters; none on a shorter line.
std::string_view elementIdOf(std::string_view line) { return line.size() < 3 ? std::string_view() : slice(line, 0, 3); }

int clampToInt(size_t value) { return value > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(value); }

struct Header {
    std::string iin;
    std::string_view version;
    std::string_view jurisdictionVersion;
    std::string_view entries;
    size_t designators = 0;  // where the first designator starts
};

bool readHeader(std::string_view text, Header& header) {
    if (text.size() < 8) return false;

    // "@", or the digits 117, in the first three characters.
    if (slice(text, 0, 3).find('@') == NOT_FOUND && slice(text, 0, 5).find("117") == NOT_FOUND) return false;

    // "ANSI" (with one following space) or, only where "ANSI" is nowhere, "AAMVA".
    size_t iinStart = 0;
    const size_t ansi = text.find("ANSI");
    if (ansi != NOT_FOUND) {
        if (ansi < 3 || ansi > 6) return false;
        iinStart = ansi + 4;
        if (iinStart < text.size() && text[iinStart] == ' ') ++iinStart;
    } else {
        const size_t aamva = text.find("AAMVA");
        if (aamva == NOT_FOUND || aamva < 3 || aamva > 6) return false;
        iinStart = aamva + 5;
    }

    if (iinStart + 6 > text.size()) return false;
    header.iin = std::string(slice(text, iinStart, 6));
    // A lost leading 6 shifts the number by one digit; take the repaired one
    // only when it names a jurisdiction.
    if (header.iin[0] != '6') {
        const std::string repaired = std::string("6").append(slice(header.iin, 0, 5));
        if (AamvaParser::isKnownIssuer(repaired)) header.iin = repaired;
    }

    size_t run = 0;
    while (iinStart + run < text.size() && isDigit(text[iinStart + run])) ++run;
    const std::string_view digits = slice(text, iinStart, run);
    switch (run) {
    case 8:
        header.version = slice(digits, 6, 2);
        header.jurisdictionVersion = {};
        header.entries = "1";
        break;
    case 9:
        header.version = slice(digits, 6, 1);
        header.jurisdictionVersion = {};
        header.entries = slice(digits, 7, 2);
        break;
    case 10:
        header.version = slice(digits, 6, 2);
        header.jurisdictionVersion = {};
        header.entries = slice(digits, 8, 2);
        break;
    case 12:
        header.version = slice(digits, 6, 2);
        header.jurisdictionVersion = slice(digits, 8, 2);
        header.entries = slice(digits, 10, 2);
        break;
    default:
        return false;
    }
    // Versions above the newest table are read with it: new versions mostly
    // keep the ids, and unknown ids fall back to the best-matching version.
    if (digitsToInt(header.version) < 1) return false;
    header.designators = iinStart + run;
    return true;
}

// Lines separated by CR LF, LF or CR; adjacent separators give empty lines,
// a trailing separator no further line.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            ++i;
            continue;
        }
        lines.push_back(slice(text, start, i - start));
        i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    if (start < text.size()) lines.push_back(slice(text, start));
    return lines;
}

// A subfile written without separators: a line starts at every known id
// beginning with D or P, also inside values. The piece after the last such id
// comes first, the others follow in text order; text before the first is lost.
std::vector<std::string_view> splitAtKnownIds(std::string_view text) {
    std::vector<size_t> starts;
    for (size_t p = 0; p + 3 <= text.size(); ++p) {
        if ((text[p] == 'D' || text[p] == 'P') && isKnownAamvaElementId(slice(text, p, 3))) starts.push_back(p);
    }
    std::vector<std::string_view> lines;
    if (starts.empty()) return lines;
    lines.push_back(slice(text, starts.back()));
    for (size_t k = 0; k + 1 < starts.size(); ++k) lines.push_back(slice(text, starts[k], starts[k + 1] - starts[k]));
    return lines;
}

std::string doubled(std::string_view type) {
    std::string text(type);
    text.append(type.data(), type.size());
    return text;
}

// Where a subfile ends when the next one is found by its type written twice
// (a 'Z' subfile starts with its type and then its first id, "ZCZCA"). Not
// found, or found before the subfile's start: NOT_FOUND.
size_t nextSubfileStart(std::string_view text, size_t designators, size_t start, std::string_view nextType) {
    if (nextType.size() != 2) return NOT_FOUND;
    const size_t found = text.find(doubled(nextType), designators);
    return found != NOT_FOUND && found > start ? found : NOT_FOUND;
}

} // namespace

StandardAamvaParser::StandardAamvaParser() {
    versionTables_.reserve(AAMVA_TABLE_VERSIONS + 1);
    versionTables_.emplace_back();
    versionTables_.push_back(makeAamvaV01Table());
    versionTables_.push_back(makeAamvaV02Table());
    versionTables_.push_back(makeAamvaV03Table());
    versionTables_.push_back(makeAamvaV04Table());
    versionTables_.push_back(makeAamvaV05Table());
    versionTables_.push_back(makeAamvaV06Table());
    versionTables_.push_back(makeAamvaV07Table());
    versionTables_.push_back(makeAamvaV08Table());
}

std::string StandardAamvaParser::lineValue(std::string_view line) {
    if (line.size() < 4) return std::string();
    std::string value(slice(line, 3));
    trimLeft(trimRight(value));
    return value;
}

void StandardAamvaParser::parseElementLines(const AamvaVersionTable& table, const std::vector<std::string_view>& lines,
                                            AamvaSubfile& subfile, int& status) {
    bool missing = false;
    for (std::string_view line : lines) {
        const std::string value = lineValue(line);
        if (value.empty()) continue;
        const std::string_view id = elementIdOf(line);
        if (subfile.elementIds.count(id) != 0) continue;
        int found = STATUS_SUCCESS;
        const AamvaVersionTable::Entry entry = table.find(id, found);
        if (found != STATUS_SUCCESS) {
            missing = true;
            continue;
        }
        subfile.elements.emplace_back(entry.elementId, entry.outputKey, entry.title,
                                      normalizeValue(entry.outputKey, value));
        subfile.elementIds.emplace(entry.elementId);
    }
    status = missing ? ERROR_STATUS_FAIL : STATUS_SUCCESS;
}

bool StandardAamvaParser::parse(const BarcodeResult& barcode, AamvaParseResult& result, int& status) {
    status = STATUS_SUCCESS;
    const std::string_view text(barcode.text);
    Header header;
    if (!readHeader(text, header)) {
        status = ERROR_STATUS_FAIL;
        return false;
    }
    result.setHeader("AAMVA", header.iin, jurisdictionName(header.iin), header.version, header.jurisdictionVersion,
                     header.entries);
    const int version = std::min(digitsToInt(header.version), AAMVA_TABLE_VERSIONS);
    const AamvaVersionTable& declaredTable = *versionTables_[static_cast<size_t>(version)];

    const size_t entries = static_cast<size_t>(std::max(digitsToInt(header.entries), 0));
    const size_t d = header.designators;
    const size_t designatorsEnd = d + DESIGNATOR_LENGTH * entries;
    for (size_t i = 0; i < entries; ++i) {
        const size_t p = d + DESIGNATOR_LENGTH * i;
        if (text.size() < p + DESIGNATOR_LENGTH) {
            status = ERROR_STATUS_FAIL;
            return false;
        }
        const std::string_view type = slice(text, p, 2);
        const size_t declaredOffset = static_cast<size_t>(digitsToInt(slice(text, p + 2, 4)));
        const size_t declaredLength = static_cast<size_t>(digitsToInt(slice(text, p + 6, 4)));
        const bool jurisdictionSpecific = type[0] == 'Z';
        // With two entries every subfile looks for the second designator's
        // subfile; with more, each looks for the one after it and the last
        // runs to the end.
        const bool hasNext = entries == 2 || i + 1 < entries;
        const std::string_view nextType =
            hasNext ? slice(text, d + DESIGNATOR_LENGTH * (entries == 2 ? 1 : i + 1), 2) : std::string_view();

        size_t start = 0;
        size_t length = 0;
        if (type == "DL" || type == "ID") {
            // Searched after the designators, which hold the type themselves.
            const size_t found = text.find(type, designatorsEnd);
            const size_t slack = DESIGNATOR_LENGTH * entries + 5;
            start = found != NOT_FOUND && found <= d + slack ? found : p + DESIGNATOR_LENGTH * entries;
            if (entries >= 2 && hasNext) {
                const size_t end = nextSubfileStart(text, d, start, nextType);
                length = end != NOT_FOUND ? end - start : declaredLength;
            } else {
                length = text.size() > start ? text.size() - start : 0;
            }
        } else if (jurisdictionSpecific) {
            const size_t found = text.find(doubled(type), d);
            if (found != NOT_FOUND) {
                start = found;
                length = text.size() - start;
                if (entries > 2 && hasNext) {
                    const size_t end = nextSubfileStart(text, d, start, nextType);
                    if (end != NOT_FOUND) length = end - start;
                }
            } else {
                start = declaredOffset;
                length = declaredLength;
            }
        } else {
            break;  // an unknown subfile type ends the designators
        }

        AamvaSubfile subfile(std::string(type), clampToInt(start), clampToInt(length));
        if (text.size() <= start + 3) {
            status = ERROR_STATUS_FAIL;
            continue;
        }
        std::string_view subfileText = slice(text, start, length);

        // The subfile starts with its type; failing that, with a known id
        // within its first three characters.
        if (subfileText.size() >= 3 && startsWith(subfileText, type)) {
            subfileText.remove_prefix(2);
        } else {
            bool synchronised = false;
            for (size_t k = 0; k <= 2 && subfileText.size() >= k + 3; ++k) {
                if (isKnownAamvaElementId(slice(subfileText, k, 3))) {
                    subfileText.remove_prefix(k);
                    synchronised = true;
                    break;
                }
            }
            if (!synchronised) {
                status = ERROR_STATUS_FAIL;
                continue;
            }
        }

        if (!subfileText.empty() && subfileText.back() == '\r') subfileText.remove_suffix(1);
        std::vector<std::string_view> lines = splitLines(subfileText);
        if (!jurisdictionSpecific && lines.size() == 1) lines = splitAtKnownIds(lines.front());

        if (jurisdictionSpecific) {
            // Stored as read: own ids, repeats kept, no lookup, no normalisation.
            for (std::string_view line : lines) {
                std::string value = lineValue(line);
                const std::string_view id = elementIdOf(line);
                if (value.empty() || id.empty() || id[0] != 'Z') continue;
                subfile.elements.push_back(AamvaElement::withOwnedId(id, ResultKey(), std::string_view(), std::move(value)));
                subfile.elementIds.emplace(id);
            }
        } else {
            int lookup = STATUS_SUCCESS;
            parseElementLines(declaredTable, lines, subfile, lookup);
            if (lookup != STATUS_SUCCESS) {
                // Some id is not in the declared version: add what the version
                // knowing most of the lines has (ties to the older one).
                size_t best = 0;
                int bestCount = 0;
                for (size_t v = 1; v < versionTables_.size(); ++v) {
                    int count = 0;
                    for (std::string_view line : lines) {
                        const std::string_view id = elementIdOf(line);
                        if (!id.empty() && versionTables_[v]->contains(id)) ++count;
                    }
                    if (count > bestCount) {
                        best = v;
                        bestCount = count;
                    }
                }
                if (best != 0) parseElementLines(*versionTables_[best], lines, subfile, lookup);
            }
        }
        status = STATUS_SUCCESS;
        result.subfiles.push_back(std::move(subfile));
    }

    const bool anyElement = std::any_of(result.subfiles.begin(), result.subfiles.end(),
                                        [](const AamvaSubfile& subfile) { return !subfile.elements.empty(); });
    status = anyElement ? STATUS_SUCCESS : ERROR_STATUS_FAIL;
    return anyElement;
}

} // namespace scandor
