#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParser.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaVersionTable.h"
#include "core-utils/CoreUtils/RefCounted.h"

namespace scandor {

class AamvaSubfile;

// Reads the AAMVA text layout of a licence PDF417: header, subfile
// designators, and subfiles of element lines ("DAQ" followed by its value).
// Keeps no state between calls; every read of the text is bounded.
class StandardAamvaParser : public AamvaParser {
public:
    StandardAamvaParser();
    ~StandardAamvaParser() override = default;

    bool parse(const BarcodeResult& barcode, AamvaParseResult& result, int& status) override;

    // Stores the element lines of a "DL" or "ID" subfile, ids looked up in
    // table; the first value of an id wins. Status 1 when some line's id is
    // not in the table, else 0.
    void parseElementLines(const AamvaVersionTable& table, const std::vector<std::string_view>& lines,
                           AamvaSubfile& subfile, int& status);

    // The line from its fourth character on, trimmed; empty for a shorter line.
    static std::string lineValue(std::string_view line);

private:
    // Slot v holds the table of version v (1 to 8); slot 0 stays empty.
    std::vector<Ref<AamvaVersionTable>> versionTables_;
};

} // namespace scandor
