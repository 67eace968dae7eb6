#pragma once

#include <memory>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParser.h"

namespace scandor {

// Offers a barcode to its child parsers in the order they were added; the
// first that accepts it wins. Status and result pass from one child to the
// next as they are, so callers judge the outcome by the status.
class CompositeAamvaParser : public AamvaParser {
public:
    CompositeAamvaParser() = default;
    ~CompositeAamvaParser() override = default;

    // Takes ownership; a null parser is ignored.
    void addParser(std::unique_ptr<AamvaParser> parser);

    bool parse(const BarcodeResult& barcode, AamvaParseResult& result, int& status) override;

    size_t parserCount() const { return children_.size(); }

private:
    std::vector<std::unique_ptr<AamvaParser>> children_;
};

} // namespace scandor
