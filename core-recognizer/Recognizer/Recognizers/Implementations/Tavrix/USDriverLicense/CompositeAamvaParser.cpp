/*
 * Owns child parsers and tries each in turn, stopping at the first whose parse returns true; with
 * no children, parse returns false and leaves status unset.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/CompositeAamvaParser.h"

#include <utility>

namespace scandor {

void CompositeAamvaParser::addParser(std::unique_ptr<AamvaParser> parser) {
    if (parser) children_.push_back(std::move(parser));
}

bool CompositeAamvaParser::parse(const BarcodeResult& barcode, AamvaParseResult& result, int& status) {
    for (const std::unique_ptr<AamvaParser>& child : children_) {
        if (child->parse(barcode, result, status)) return true;
    }
    return false;
}

} // namespace scandor
