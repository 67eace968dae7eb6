#pragma once

#include <string>
#include <vector>

#include <opencv2/core.hpp>

namespace scandor {
namespace bench {

// One evaluation image, read as grey, with what it holds.
struct CorpusImage {
    std::string name; // file name
    cv::Mat grey;
    std::string expected; // text, or bytes when `binary`
    bool binary = false;
    bool hasExpected = false;
};

// Every readable image of `dir` (png, jpg, jpeg, webp, gif), sorted by name.
// The expected content comes from NAME.txt or NAME.bin beside it; with
// `sharedByPrefix`, also from the file named after NAME up to its first '-'
// (several photographs of one symbol). A folder that does not exist gives none.
std::vector<CorpusImage> corpusImages(const std::string& dir, bool sharedByPrefix = false);

} // namespace bench
} // namespace scandor
