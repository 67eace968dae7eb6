/*
 * Queries over the lines the capture's sink has recorded: their messages in order, and how many of
 * them hold a given text.
 */
#include "support/LogCapture.h"

namespace scandor::test {

std::vector<std::string> LogCapture::messages() const {
    std::vector<std::string> out;
    for (const auto& entry : sink_.entries()) out.push_back(entry.message);
    return out;
}

size_t LogCapture::count(const std::string& text) const {
    size_t n = 0;
    for (const auto& entry : sink_.entries()) {
        // A substring match, so one line counts once however often it holds the text.
        if (entry.message.find(text) != std::string::npos) ++n;
    }
    return n;
}

} // namespace scandor::test
