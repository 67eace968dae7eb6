/*
 * Collects the images of one folder in file-name order and pairs each with its expected content
 * from a same-named .txt or .bin file, trying .txt first. With sharedByPrefix it also tries the
 * files named after the part of the stem before its first dash. Images that fail to load are
 * dropped, and a folder that cannot be listed gives an empty list rather than an exception.
 */
#include "support/CorpusImages.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <opencv2/imgcodecs.hpp>

namespace scandor {
namespace bench {

std::vector<CorpusImage> corpusImages(const std::string& dir, bool sharedByPrefix) {
    namespace fs = std::filesystem;
    std::vector<CorpusImage> images;
    std::error_code error;
    if (!fs::is_directory(dir, error)) return images;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, error)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        const std::string ext = path.extension().string();
        if (ext != ".png" && ext != ".jpg" && ext != ".jpeg" && ext != ".webp" && ext != ".gif") continue;
        CorpusImage image;
        image.name = path.filename().string();
        const std::string stem = path.stem().string();
        std::vector<std::string> stems = {stem};
        // For example, card-2.png tries card-2.txt and card-2.bin first, then card.txt and
        // card.bin.
        if (sharedByPrefix && stem.find('-') != std::string::npos) stems.push_back(stem.substr(0, stem.find('-')));
        for (const std::string& name : stems) {
            for (const char* suffix : {".txt", ".bin"}) {
                // The first expected file found wins, and later candidates are not opened.
                if (image.hasExpected) break;
                std::ifstream in(path.parent_path() / (name + suffix), std::ios::binary);
                if (!in) continue;
                image.expected.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                image.binary = std::string(suffix) == ".bin";
                image.hasExpected = true;
            }
        }
        try {
            image.grey = cv::imread(path.string(), cv::IMREAD_GRAYSCALE);
        } catch (...) {
            continue;
        }
        // An empty Mat means the file could not be decoded, so the image is left out.
        if (!image.grey.empty()) images.push_back(std::move(image));
    }
    return images;
}

} // namespace bench
} // namespace scandor
