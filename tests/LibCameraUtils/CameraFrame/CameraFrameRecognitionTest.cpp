// Camera frames of drawn symbols read exactly like the same picture handed
// to the readers directly: the frames' grey and colour images are the
// picture, cut to the region, whatever the camera's plane layout.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include "LibCameraUtils/CameraFrame/AndroidFrame.h"
#include "core-recognizer/BarDecoder/Pdf417/Pdf417Reader.h"
#include "core-recognizer/ZXingBarcode/ZXingBridge.h"
#include "support/CameraPlanes.h"
#include "support/JniCameraFrames.h"
#include "support/Jvm.h"
#include "support/QuietCallback.h"
#include "support/Symbols.h"

namespace scandor {
namespace {

// Outcome of one reading. The default status −1 stands for a reading that was not made, as for the
// colour image of a symbol whose reader takes only grey.
struct Read {
    int status = -1;
    std::string text;
    bool operator==(const Read& other) const { return status == other.status && text == other.text; }
};

// Lets gtest print both sides when two readings differ.
std::ostream& operator<<(std::ostream& out, const Read& read) {
    return out << "status " << read.status << " \"" << read.text << "\"";
}

// A fresh reader for each image, so no state carries over between the direct reading and a frame's
// reading; read.status is handed to recognize to receive its status.
Read readPdf417(const cv::Mat& image) {
    Pdf417Reader reader(30);
    BarcodeResult result;
    Read read;
    test::QuietCallback callback;
    reader.recognize(image, result, read.status, callback, true);
    read.text = result.text;
    return read;
}

Read readQr(const cv::Mat& grey) {
    ZXingHints hints(false, false, false, false, false, false, false, true, false, false, true);
    const BarcodeResult result = decodeWithZXing(hints, grey, nullptr);
    // Status 0 only when ZXing reports a QR code and 1 for anything else, so it compares like the
    // PDF417 status.
    return {result.type == QR_CODE ? 0 : 1, result.text};
}

struct Symbol {
    const char* name;
    std::function<Read(const cv::Mat&)> read;
    bool colour; // the reader also takes the colour image
    cv::Mat picture;
};

class CameraFrameRecognitionTest : public test::JniTest {
protected:
    static std::vector<Symbol> symbols() {
        // A camera picture: blurred and noisy, off-centre, slightly turned.
        auto camera = [](const cv::Mat& symbol, double angle) {
            // The 640x480 canvas matches the size given to every Camera2 frame below.
            cv::Mat picture = test::placeOnCanvas(symbol, {640, 480}, angle, {300, 260}, 235);
            return test::addNoise(test::blur(test::contrast(picture, 40, 235), 0.8), 4, 7);
        };
        return {
            {"PDF417", readPdf417, true,
             camera(test::drawSymbol(test::ZINT_PDF417, "PDF417 in a camera frame 0123456789", {"--cols=4"}, 3.0, 2),
                    4)},
            {"QR Code", readQr, false, camera(test::drawSymbol(test::ZINT_QR, "QR in a camera frame", {}, 5.0, 4), -6)},
        };
    }

    // Fractions of the frame in the order x, y, width, height. The first is the whole frame; the
    // second starts at 10 % and 15 % and spans 80 % and 75 %.
    const float kRegions[2][4] = {{0, 0, 1, 1}, {0.1f, 0.15f, 0.8f, 0.75f}};
};

TEST_F(CameraFrameRecognitionTest, FramesReadLikeThePictureItself) {
    for (const Symbol& symbol : symbols()) {
        // Every frame is built from this NV21 image, and the direct colour reading uses the same
        // NV21 converted to BGR, so both sides see identical pixels.
        const cv::Mat nv21 = test::nv21FromGrey(symbol.picture);
        cv::Mat bgr;
        cv::cvtColor(nv21, bgr, cv::COLOR_YUV2BGR_NV21);
        for (const float* region : kRegions) {
            test::FrameOptions options;
            std::copy(region, region + 4, options.region);

            std::vector<std::pair<std::string, jlong>> frames;
            frames.emplace_back("Camera1", test::newCamera1Frame(env_, nv21, options));
            // All plane sets are built before any frame and live until the frames are ended,
            // because the in-place layout reads the plane memory directly.
            std::vector<test::CameraPlanes> planes;
            const test::PlaneLayout layouts[] = {test::PlaneLayout::Nv21InPlace, test::PlaneLayout::Nv21Apart,
                                                 test::PlaneLayout::Planar};
            for (test::PlaneLayout layout : layouts) planes.push_back(test::makeCameraPlanes(nv21, layout));
            for (size_t i = 0; i < planes.size(); ++i) {
                frames.emplace_back(
                    "Camera2 " + test::layoutName(layouts[i]),
                    test::newCamera2Frame(env_, 640, 480, test::directBuffers(env_, planes[i]), planes[i], options));
            }

            // The Camera1 frame's roi is the reference, and every other frame must report the same
            // one.
            const cv::Rect roi = frameFromHandle(frames[0].second)->getRoi();
            const Read direct = symbol.read(symbol.picture(roi));
            const Read directColour = symbol.colour ? symbol.read(bgr(roi)) : Read();
            // Only the whole picture must read. For the smaller region the frames need only agree
            // with the direct reading, even if that reading fails.
            if (region == kRegions[0]) {
                ASSERT_EQ(direct.status, 0) << symbol.name << ": the whole picture reads";
                EXPECT_FALSE(direct.text.empty()) << symbol.name;
            }
            for (const auto& [name, handle] : frames) {
                ASSERT_NE(handle, 0) << name;
                const AndroidFrame* frame = frameFromHandle(handle);
                EXPECT_EQ(frame->getRoi(), roi) << name;
                EXPECT_EQ(symbol.read(frame->getGrayscaleImage()), direct) << symbol.name << " " << name;
                if (symbol.colour) {
                    EXPECT_EQ(symbol.read(frame->getColorImage()), directColour) << symbol.name << " " << name;
                }
                // Each handle is ended by the terminate function of the kind of frame that made
                // it.
                if (name == "Camera1") {
                    test::terminateCamera1Frame(env_, handle);
                } else {
                    test::terminateCamera2Frame(env_, handle);
                }
            }
        }
    }
}

} // namespace
} // namespace scandor
