#pragma once

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParser.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/CompactFieldTitles.h"

namespace scandor {

// Reads the compact licence encoding from the barcode's raw bytes (all
// elements of its data, not its text): an identifier, a version byte, a
// length, then groups of fields cut at a group and a field separator. Field
// values are stored as they are, not trimmed or normalised. Keeps no state
// between calls; never reads past the data.
class CompactAamvaParser : public AamvaParser {
public:
    CompactAamvaParser() = default;
    ~CompactAamvaParser() override = default;

    bool parse(const BarcodeResult& barcode, AamvaParseResult& result, int& status) override;

    const CompactFieldTitles& fieldTitles() const { return fieldTitles_; }

private:
    CompactFieldTitles fieldTitles_;
};

} // namespace scandor
