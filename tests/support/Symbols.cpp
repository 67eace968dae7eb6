/*
 * Builds synthetic barcode images for tests. zint runs as a child process and draws a symbol into
 * a fresh temporary directory. The PNG it writes is read back and thresholded to pure black and
 * white modules. Further helpers scale and pad the modules, place them rotated on a canvas, warp
 * them and degrade them with blur, noise, contrast, uneven light, JPEG, occlusion or colour
 * conversion. All temporary directories live under one root that is made on first use and removed
 * at program exit. runProgram captures the child's standard output so that failures can report it.
 */
#include "support/Symbols.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

// posix_spawnp is handed this so the child inherits the test's environment.
extern char** environ;

namespace scandor::test {

namespace {

// mkdtemp rewrites the XXXXXX in place, so the pattern must sit in a writable, null-terminated
// buffer; an empty string is returned on failure.
std::string makeTempRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "scandor-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* dir = mkdtemp(buffer.data());
    return dir ? std::string(dir) : std::string();
}

std::string& tempRoot() {
    // The lambda runs once per process. The static Cleanup's destructor removes the whole root
    // tree at exit, and it does nothing when mkdtemp failed.
    static std::string root = [] {
        std::string dir = makeTempRoot();
        static struct Cleanup {
            std::string dir;
            ~Cleanup() {
                std::error_code ignored;
                if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
            }
        } cleanup{dir};
        return dir;
    }();
    return root;
}

} // namespace

std::string tempDirectory() {
    // The atomic counter gives each call its own numbered subdirectory (root/0, root/1, ...), even
    // across threads.
    static std::atomic<int> counter{0};
    std::string dir = tempRoot() + "/" + std::to_string(counter++);
    std::filesystem::create_directories(dir);
    return dir;
}

int runProgram(const std::vector<std::string>& argv, std::string* output) {
    std::vector<char*> args;
    // exec-style argv takes char*; the strings in argv outlive the spawn, so their buffers stay
    // valid.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int pipeFds[2];
    // Close-on-exec, so that no other child started meanwhile keeps the write end open.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, stdout goes to the pipe's write end and the read end is closed; stderr is not
    // captured.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its write end before reading, or read would never see end of file.
    close(pipeFds[1]);
    std::string out;
    if (rc == 0) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    // A failed spawn has no child to wait for, so it returns -1 straight away.
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (output) *output = out;
    // A child killed by a signal also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

cv::Mat drawModules(int zintType, const std::string& data, const std::vector<std::string>& args) {
    std::string dir = tempDirectory();
    std::string input = dir + "/data.bin";
    std::string png = dir + "/symbol.png";
    {
        // The scope closes and flushes the file before zint reads it.
        std::ofstream file(input, std::ios::binary);
        file.write(data.data(), static_cast<std::streamsize>(data.size()));
    }
    // --notext leaves out the human-readable line. scaleModules treats the resulting PNG as one
    // pixel per module.
    std::vector<std::string> argv = {SCANDOR_ZINT, "-b", std::to_string(zintType), "--scale=0.5", "--notext",
                                      "-i", input, "-o", png};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string out;
    int rc = runProgram(argv, &out);
    // The PNG is read only after a zero exit, and the directory is removed on either path.
    cv::Mat image = rc == 0 ? cv::imread(png, cv::IMREAD_GRAYSCALE) : cv::Mat();
    std::filesystem::remove_all(dir);
    if (image.empty()) {
        // ADD_FAILURE marks the test failed but lets it go on; the caller gets an empty Mat.
        ADD_FAILURE() << "zint -b " << zintType << " refused the data (exit " << rc << ") " << out;
        return cv::Mat();
    }
    // Thresholding at 127 turns any grey edge pixels into pure 0 or 255 modules.
    cv::threshold(image, image, 127, 255, cv::THRESH_BINARY);
    return image;
}

// Backslashes are doubled and control bytes and DEL become \xHH; for example, a line feed becomes
// "\x0A". Bytes of 0x80 and above pass through unchanged.
std::string zintEscape(const std::string& bytes) {
    std::string out;
    for (char ch : bytes) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        } else {
            out += ch;
        }
    }
    return out;
}

std::vector<cv::Mat> drawModulesBatch(int zintType, const std::vector<std::string>& data,
                                      const std::vector<std::string>& args) {
    std::vector<cv::Mat> images(data.size());
    if (data.empty()) return images;
    // zint 2.11's batch mode carries a symbol's height over to the next one,
    // which changes stacked and matrix symbols: those go one run each.
    static const int kLinear[] = {ZINT_ITF, ZINT_CODE39, ZINT_EAN, ZINT_CODE128, ZINT_UPCA, ZINT_UPCE};
    // A single item or a non-linear type goes one zint run per item. --esc is added only once so
    // the escaped text is decoded back to its bytes.
    if (data.size() == 1 || std::find(std::begin(kLinear), std::end(kLinear), zintType) == std::end(kLinear)) {
        std::vector<std::string> escaped = args;
        if (std::find(escaped.begin(), escaped.end(), "--esc") == escaped.end()) escaped.push_back("--esc");
        for (size_t i = 0; i < data.size(); ++i) images[i] = drawModules(zintType, zintEscape(data[i]), escaped);
        return images;
    }
    std::string dir = tempDirectory();
    std::string input = dir + "/data.txt";
    {
        // One item per line: line breaks and other control bytes go in as escapes.
        std::ofstream file(input, std::ios::binary);
        for (const std::string& item : data) {
            // Escaping keeps line breaks inside an item from splitting it into two batch lines.
            file << zintEscape(item);
            file << '\n';
        }
    }
    std::vector<std::string> argv = {SCANDOR_ZINT, "-b", std::to_string(zintType), "--scale=0.5", "--notext",
                                      "--esc", "--batch", "-i", input, "-o", dir + "/~~~~~.png"};
    for (const std::string& a : args)
        if (a != "--esc") argv.push_back(a);
    std::string out;
    int rc = runProgram(argv, &out);
    for (size_t i = 0; i < data.size(); ++i) {
        char name[32];
        // Batch numbering starts at 1, hence i + 1.
        std::snprintf(name, sizeof name, "/%05zu.png", i + 1);
        cv::Mat image = cv::imread(dir + name, cv::IMREAD_GRAYSCALE);
        if (image.empty()) {
            ADD_FAILURE() << "zint -b " << zintType << " --batch refused item " << i << " (exit " << rc << ") " << out;
            // A missing file marks that item failed and leaves its slot empty; the other items are
            // still read.
            continue;
        }
        cv::threshold(image, image, 127, 255, cv::THRESH_BINARY);
        images[i] = image;
    }
    std::filesystem::remove_all(dir);
    return images;
}

// The quiet zone is counted in modules and padded white before scaling. For example, 20 modules
// with quietZone 2 and moduleSize 3 gives 24 * 3 = 72 pixels.
cv::Mat scaleModules(const cv::Mat& modules, double moduleSize, int quietZone) {
    if (modules.empty()) return cv::Mat();
    cv::Mat padded;
    cv::copyMakeBorder(modules, padded, quietZone, quietZone, quietZone, quietZone, cv::BORDER_CONSTANT, 255);
    cv::Size size(std::max(1, static_cast<int>(std::lround(padded.cols * moduleSize))),
                  std::max(1, static_cast<int>(std::lround(padded.rows * moduleSize))));
    cv::Mat scaled;
    double rounded = std::round(moduleSize);
    bool integral = std::abs(moduleSize - rounded) < 1e-9;
    // Whole sizes use nearest neighbour for sharp module edges. A fractional size such as 2.5 uses
    // area averaging, which leaves grey pixels where module edges fall between pixels.
    cv::resize(padded, scaled, size, 0, 0, integral ? cv::INTER_NEAREST : cv::INTER_AREA);
    return scaled;
}

cv::Mat drawSymbol(int zintType, const std::string& data, const std::vector<std::string>& args, double moduleSize,
                   int quietZone) {
    return scaleModules(drawModules(zintType, data, args), moduleSize, quietZone);
}

cv::Mat placeOnCanvas(const cv::Mat& symbol, cv::Size canvas, double angleDegrees, cv::Point2f centre,
                      uint8_t background) {
    // A negative centre coordinate means the middle of the canvas.
    if (centre.x < 0 || centre.y < 0) centre = cv::Point2f(canvas.width / 2.0f, canvas.height / 2.0f);
    cv::Point2f symbolCentre((symbol.cols - 1) / 2.0f, (symbol.rows - 1) / 2.0f);
    cv::Mat transform = cv::getRotationMatrix2D(symbolCentre, angleDegrees, 1.0);
    // The rotation is about the symbol's own centre; adding the offset moves that centre onto
    // `centre`. The rest of the canvas is filled with background.
    transform.at<double>(0, 2) += centre.x - symbolCentre.x;
    transform.at<double>(1, 2) += centre.y - symbolCentre.y;
    cv::Mat out;
    cv::warpAffine(symbol, out, transform, canvas, cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(background));
    return out;
}

cv::Mat perspective(const cv::Mat& image, const std::vector<cv::Point2f>& cornerOffsets, uint8_t background) {
    float w = static_cast<float>(image.cols - 1), h = static_cast<float>(image.rows - 1);
    // Corners run top-left, top-right, bottom-right, bottom-left. Offsets past four are ignored,
    // and corners without an offset stay where they are.
    std::vector<cv::Point2f> from = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    std::vector<cv::Point2f> to = from;
    for (size_t i = 0; i < 4 && i < cornerOffsets.size(); ++i) to[i] += cornerOffsets[i];
    cv::Mat transform = cv::getPerspectiveTransform(from, to);
    cv::Mat out;
    cv::warpPerspective(image, out, transform, image.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                        cv::Scalar::all(background));
    return out;
}

cv::Mat blur(const cv::Mat& image, double sigma) {
    // A sigma of zero or less leaves the image unchanged but still returns a copy; cv::Size() lets
    // OpenCV derive the kernel size from sigma.
    if (sigma <= 0) return image.clone();
    cv::Mat out;
    cv::GaussianBlur(image, out, cv::Size(), sigma);
    return out;
}

cv::Mat addNoise(const cv::Mat& image, double sigma, uint64_t seed) {
    // Noise is per channel and seeded, so the same seed gives the same image; converting back
    // saturates values to the image's type.
    cv::Mat noise(image.size(), CV_32FC(image.channels()));
    cv::RNG rng(seed);
    rng.fill(noise, cv::RNG::NORMAL, 0, sigma);
    cv::Mat out;
    image.convertTo(out, CV_32F);
    out += noise;
    out.convertTo(out, image.type());
    return out;
}

cv::Mat contrast(const cv::Mat& image, int dark, int light) {
    cv::Mat out;
    // Maps 0 to dark and 255 to light linearly: with dark 50 and light 200, a value of 255 becomes
    // 255 * 150 / 255 + 50 = 200.
    image.convertTo(out, -1, (light - dark) / 255.0, dark);
    return out;
}

cv::Mat unevenLight(const cv::Mat& image, double rightFactor) {
    cv::Mat out = image.clone();
    for (int y = 0; y < out.rows; ++y) {
        uint8_t* row = out.ptr<uint8_t>(y);
        for (int x = 0; x < out.cols; ++x) {
            // The factor ramps from 1 at the left column to rightFactor at the right one. With
            // rightFactor 0.5 and 101 columns, x = 50 gives 0.75. max(1, ...) avoids dividing by
            // zero for one-column images.
            double f = 1.0 + (rightFactor - 1.0) * x / std::max(1, out.cols - 1);
            for (int c = 0; c < out.channels(); ++c) {
                uint8_t& v = row[x * out.channels() + c];
                v = cv::saturate_cast<uint8_t>(v * f);
            }
        }
    }
    return out;
}

cv::Mat jpeg(const cv::Mat& image, int quality) {
    std::vector<uint8_t> buffer;
    // Encoding and decoding adds JPEG artefacts. Single-channel input comes back grey and any
    // other input comes back as three-channel BGR.
    cv::imencode(".jpg", image, buffer, {cv::IMWRITE_JPEG_QUALITY, quality});
    return cv::imdecode(buffer, image.channels() == 1 ? cv::IMREAD_GRAYSCALE : cv::IMREAD_COLOR);
}

cv::Mat occlude(const cv::Mat& image, cv::Rect area, uint8_t value) {
    cv::Mat out = image.clone();
    // The rectangle is clipped to the image first, so an area partly outside only fills the part
    // that overlaps.
    cv::rectangle(out, area & cv::Rect(0, 0, out.cols, out.rows), cv::Scalar::all(value), cv::FILLED);
    return out;
}

cv::Mat toBgr(const cv::Mat& grey) {
    cv::Mat out;
    cv::cvtColor(grey, out, cv::COLOR_GRAY2BGR);
    return out;
}

cv::Mat toBgra(const cv::Mat& grey) {
    cv::Mat out;
    cv::cvtColor(grey, out, cv::COLOR_GRAY2BGRA);
    return out;
}

} // namespace scandor::test
