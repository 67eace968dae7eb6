// Natives of com.vorzent.testing.Fixtures, the JUnit tests' window on the
// library: results, detections and reads made by the engine from pictures
// Java draws, turned into Java objects by the binding. Built as a library of
// its own (JavaBinding.cmake); it shares libScandor.so with the JVM.

#include <jni.h>

#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "LibCameraUtils/CameraFrame/AndroidFrame.h"
#include "LibCameraUtils/JniUtils/JavaConversion.h"
#include "LibRecognizer/Detection/JNIDetectorResultBuilder.h"
#include "LibRecognizer/Recognition/JavaRecognitionResult.h"
#include "core-recognizer/BarDecoder/Pdf417/Pdf417Reader.h"
#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Detection/PointsDetectorResult.h"
#include "core-recognizer/Recognizer/Recognizers/Detection/QuadDetectorResult.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParseResult.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/LicenceKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/StandardAamvaParser.h"

namespace {

using namespace scandor;

// Hears where the reader locates symbols.
class DetectionRecorder : public DecoderCallback {
public:
    void onDetectionStarted() override {}
    bool onDetection(const std::vector<cv::Point>& points, const cv::Size& size, bool) override {
        detections.push_back({points, size});
        return true;
    }
    void onModuleSize(float) override {}
    void onRecognitionStarted() override {}
    void onBarcodeDecoded(const BarcodeResult&) override {}
    cv::Mat* getDebugImage() override { return nullptr; }
    void onDebugImageReady() override {}

    std::vector<std::pair<std::vector<cv::Point>, cv::Size>> detections;
};

cv::Mat greyPicture(JNIEnv* env, jbyteArray grey, jint width, jint height) {
    cv::Mat picture(height, width, CV_8UC1);
    if (env->GetArrayLength(grey) != static_cast<jsize>(picture.total())) return cv::Mat();
    env->GetByteArrayRegion(grey, 0, static_cast<jsize>(picture.total()), reinterpret_cast<jbyte*>(picture.data));
    return picture;
}

// The reader's location as the PDF417 recognizer stores it.
Quadrangle pdf417Location(const std::vector<cv::Point>& points) {
    Quadrangle location;
    location.upperLeft = points[0];
    location.upperRight = points[1];
    location.lowerLeft = points[3];
    location.lowerRight = points[2];
    return location;
}

BarcodeResult readPdf417(const cv::Mat& image, int& status, DecoderCallback& callback) {
    Pdf417Reader reader(30);
    BarcodeResult result;
    status = 0;
    reader.recognize(image, result, status, callback, true);
    return result;
}

BarcodeResult readPdf417(const cv::Mat& image, int& status) {
    DetectionRecorder callback;
    return readPdf417(image, status, callback);
}

// The keys the PDF417 recognizer writes after a read.
void fillPdf417Values(const BarcodeResult& barcode, RecognitionData& data) {
    data.value(KEY_BARCODE_DATA).setString(barcode.text);
    data.value(KEY_UNCERTAIN).setBool(barcode.uncertain);
    if (barcode.data) data.value(KEY_RAW_BARCODE_DATA).setBarcodeData(*barcode.data);
    if (barcode.location.size() == 4) data.value(KEY_BARCODE_LOCATION).setQuadrangle(pdf417Location(barcode.location));
    data.valid_ = true;
    data.empty_ = false;
}

} // namespace

extern "C" JNIEXPORT jobject JNICALL Java_com_vorzent_testing_Fixtures_readPdf417Result(JNIEnv* env, jclass,
                                                                                      jbyteArray grey, jint width,
                                                                                      jint height) {
    int status = 0;
    const BarcodeResult barcode = readPdf417(greyPicture(env, grey, width, height), status);
    RecognitionData data(DATA_TYPE_PDF417, "PDF417");
    if (status == 0 && !barcode.text.empty()) fillPdf417Values(barcode, data);
    return createJavaRecognitionResult(env, data);
}

// The licence result: the PDF417 keys and every element the AAMVA parser
// reads, under its licence key (or its own id), with the header fields.
extern "C" JNIEXPORT jobject JNICALL Java_com_vorzent_testing_Fixtures_readLicenceResult(JNIEnv* env, jclass,
                                                                                       jbyteArray grey, jint width,
                                                                                       jint height) {
    int status = 0;
    const BarcodeResult barcode = readPdf417(greyPicture(env, grey, width, height), status);
    RecognitionData data(DATA_TYPE_USDL, "US Driver's License");
    AamvaParseResult parsed;
    int parseStatus = 0;
    StandardAamvaParser parser;
    if (status != 0 || !parser.parse(barcode, parsed, parseStatus)) return createJavaRecognitionResult(env, data);

    data.value(KEY_PDF417).setString(barcode.text);
    data.value(KEY_UNCERTAIN).setBool(barcode.uncertain);
    data.value(USDL_KEY_DOCUMENT_TYPE).setString(parsed.documentType);
    data.value(USDL_KEY_ISSUER_IDENTIFICATION_NUMBER).setString(parsed.issuerIdentificationNumber);
    data.value(USDL_KEY_ISSUING_JURISDICTION_NAME).setString(parsed.jurisdictionName);
    data.value(USDL_KEY_STANDARD_VERSION_NUMBER).setString(std::to_string(parsed.standardVersion));
    data.value(USDL_KEY_JURISDICTION_VERSION_NUMBER).setString(std::to_string(parsed.jurisdictionVersion));
    for (const AamvaSubfile& subfile : parsed.subfiles) {
        for (const AamvaElement& element : subfile.elements) {
            RecognitionValue& value = element.outputKey.empty() ? data.valueForOwnedKey(element.elementId)
                                                                : data.value(element.outputKey);
            value.setString(element.value);
        }
    }
    data.valid_ = true;
    data.empty_ = false;
    return createJavaRecognitionResult(env, data);
}

// Every detection of one read, first as points, then as a quadrangle.
extern "C" JNIEXPORT jobjectArray JNICALL Java_com_vorzent_testing_Fixtures_pdf417Detections(JNIEnv* env, jclass,
                                                                                           jbyteArray grey,
                                                                                           jint width, jint height) {
    const cv::Mat picture = greyPicture(env, grey, width, height);
    int status = 0;
    DetectionRecorder callback;
    readPdf417(picture, status, callback);
    std::vector<DetectorResultPtr> results;
    for (const auto& [points, size] : callback.detections) {
        results.push_back(new PointsDetectorResult(DETECTION_CODE_FOUND, DETECTION_STATUS_FOUND, size.width,
                                                   size.height, points));
        if (points.size() == 4) {
            results.push_back(new QuadDetectorResult(DETECTION_CODE_FOUND, DETECTION_STATUS_FOUND, size.width,
                                                     size.height, pdf417Location(points)));
        }
    }
    jclass objectClass = env->FindClass("java/lang/Object");
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(results.size()), objectClass, nullptr);
    const JNIDetectorResultBuilder builder(env);
    for (size_t i = 0; i < results.size(); ++i) {
        jobject object = builder.createJavaDetectorResult(*results[i]);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), object);
        env->DeleteLocalRef(object);
    }
    return array;
}

// What the PDF417 reader reads from a frame's grey or colour image, or null.
extern "C" JNIEXPORT jstring JNICALL Java_com_vorzent_testing_Fixtures_readFrame(JNIEnv* env, jclass, jlong handle,
                                                                               jboolean colour) {
    const AndroidFrame* frame = frameFromHandle(handle);
    if (!frame) return nullptr;
    int status = 0;
    const BarcodeResult barcode = readPdf417(colour ? frame->getColorImage() : frame->getGrayscaleImage(), status);
    return status == 0 ? toJavaString(env, barcode.text) : nullptr;
}

// The frame's region of interest: x, y, width, height.
extern "C" JNIEXPORT jintArray JNICALL Java_com_vorzent_testing_Fixtures_frameRoi(JNIEnv* env, jclass, jlong handle) {
    const cv::Rect roi = frameFromHandle(handle)->getRoi();
    const jint values[4] = {roi.x, roi.y, roi.width, roi.height};
    jintArray array = env->NewIntArray(4);
    env->SetIntArrayRegion(array, 0, 4, values);
    return array;
}

// What the PDF417 reader reads from a region of a grey picture, or null.
extern "C" JNIEXPORT jstring JNICALL Java_com_vorzent_testing_Fixtures_readPicture(JNIEnv* env, jclass,
                                                                                 jbyteArray grey, jint width,
                                                                                 jint height, jint x, jint y, jint w,
                                                                                 jint h) {
    int status = 0;
    const BarcodeResult barcode = readPdf417(greyPicture(env, grey, width, height)(cv::Rect(x, y, w, h)), status);
    return status == 0 ? toJavaString(env, barcode.text) : nullptr;
}
