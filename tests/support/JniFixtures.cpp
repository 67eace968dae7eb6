// Natives of com.vorzent.testing.Fixtures, the JUnit tests' window on the
// library: recognitions of camera frames and pictures Java draws, and a
// licence result of the AAMVA parser, turned into Java objects by the binding. Built as a library of
// its own (JavaBinding.cmake); it shares libScandor.so with the JVM.

#include <jni.h>

#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "LibCameraUtils/CameraFrame/AndroidFrame.h"
#include "LibCameraUtils/JniUtils/JavaConversion.h"
#include "LibRecognizer/Detection/JNIDetectorResultBuilder.h"
#include "LibRecognizer/Recognition/JavaRecognitionResult.h"
#include "LibRecognizer/Settings/SettingsList.h"
#include "core-recognizer/Recognizer/MasterRecognizer.h"
#include "core-recognizer/Recognizer/Recognizers/Callback/RecognitionCallback.h"
#include "core-utils/CoreUtils/DeviceInfo.h"
#include "core-utils/MVToolset/ImageFrameBase.h"
#include "support/QuietCallback.h"
#include "core-recognizer/BarDecoder/Pdf417/Pdf417Reader.h"
#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParseResult.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/LicenceKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/StandardAamvaParser.h"
#include "support/LicenceCards.h"

namespace {

using namespace scandor;

// Keeps a copy of every detection the recognizers report.
class DetectionKeeper : public RecognitionCallback {
public:
    // Each detection is cloned so it can be converted after master.recognize has returned, without
    // depending on the passed reference living that long. The base implementation's answer is
    // returned, so detection carries on as it would without the keeper.
    bool onDetectionFinished(const DetectorResult& result) override {
        detections.push_back(result.clone());
        return RecognitionCallback::onDetectionFinished(result);
    }
    std::vector<DetectorResultPtr> detections;
};

// A grey picture handed to the recognizers as it is: what a camera frame's
// grey image should look like.
class PictureFrame : public ImageFrameBase {
public:
    // The base gets null for both constructor arguments. The BGR and BGRA copies are made once
    // here so the getters can return references to members.
    explicit PictureFrame(const cv::Mat& grey) : ImageFrameBase(nullptr, nullptr), grey_(grey) {
        cv::cvtColor(grey_, bgr_, cv::COLOR_GRAY2BGR);
        cv::cvtColor(grey_, bgra_, cv::COLOR_GRAY2BGRA);
    }
    cv::Size getSize() const override { return grey_.size(); }
    // The picture is never scaled, so the original size is the same as the size.
    cv::Size getOriginalSize() const override { return grey_.size(); }
    const cv::Mat& getBgrImage() const override { return bgr_; }
    const cv::Mat& getBgraImage() const override { return bgra_; }
    const cv::Mat& getColorImage() const override { return bgra_; }
    const cv::Mat& getGrayscaleImage() const override { return grey_; }
    // Reported as a live, focused, not-focusing frame with orientation 0, the same state
    // FrameOptions gives camera frames by default.
    bool isStillImage() const override { return false; }
    bool hasNativeGrayscale() const override { return true; }
    bool isFocused() const override { return true; }
    bool isCameraFocused() const override { return true; }
    bool isCameraFocusing() const override { return false; }
    int getOrientation() const override { return 0; }

private:
    cv::Mat grey_;
    cv::Mat bgr_;
    cv::Mat bgra_;
};

// Takes ownership of the given local references: each one is deleted right after it is stored, so
// afterwards the array holds the only reference. recognize relies on this to free its two inner
// arrays when they are stored in the outer one.
jobjectArray objectArray(JNIEnv* env, const char* elementClass, const std::vector<jobject>& objects) {
    jclass cls = env->FindClass(elementClass);
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(objects.size()), cls, nullptr);
    for (size_t i = 0; i < objects.size(); ++i) {
        env->SetObjectArrayElement(array, static_cast<jsize>(i), objects[i]);
        env->DeleteLocalRef(objects[i]);
    }
    env->DeleteLocalRef(cls);
    return array;
}

// One frame through a MasterRecognizer made from Java's settings: {results
// as Java result objects, detections as Java detection results}.
jobjectArray recognize(JNIEnv* env, const ImageFrameBase& frame, jlongArray settings) {
    // Settings are rebuilt from the handles Java passes in the long array.
    std::vector<RecognizerSettingsPtr> list = buildSettingsList(env, settings);
    ErrorStatus status = STATUS_SUCCESS;
    MasterRecognizer master(nullptr, DeviceInfo(), list, true, status);
    DetectionKeeper callback;
    std::vector<jobject> results;
    // Recognition runs to completion before the detections are read, so by the time
    // callback.detections is walked it holds everything reported during this call.
    for (const RecognitionDataPtr& result : master.recognize(frame, &callback)) {
        results.push_back(createJavaRecognitionResult(env, *result));
    }
    std::vector<jobject> detections;
    const JNIDetectorResultBuilder builder(env);
    for (const DetectorResultPtr& detection : callback.detections) {
        // A detection the builder returns null for is dropped, not stored as a null, so the
        // detection array can be shorter than callback.detections.
        if (jobject object = builder.createJavaDetectorResult(*detection)) detections.push_back(object);
    }
    // Index 0 holds the BaseRecognitionResult array and index 1 a plain Object array of
    // detections; the outer objectArray call frees both inner arrays' local references.
    return objectArray(env, "java/lang/Object",
                       {objectArray(env, "com/vorzent/recognizers/BaseRecognitionResult", results),
                        objectArray(env, "java/lang/Object", detections)});
}

cv::Mat greyPicture(JNIEnv* env, jbyteArray grey, jint width, jint height) {
    cv::Mat picture(height, width, CV_8UC1);
    // A length other than width * height gives an empty Mat instead of a read past the array; a
    // 640x480 picture needs exactly 307200 bytes.
    if (env->GetArrayLength(grey) != static_cast<jsize>(picture.total())) return cv::Mat();
    // The bytes go into the Mat's own continuous storage, so the picture does not depend on the
    // Java array afterwards.
    env->GetByteArrayRegion(grey, 0, static_cast<jsize>(picture.total()), reinterpret_cast<jbyte*>(picture.data));
    return picture;
}

// The engine's own PDF417 read of a picture.
BarcodeResult readPdf417(const cv::Mat& image, int& status) {
    Pdf417Reader reader(30);
    BarcodeResult result;
    // Reset first so any nonzero value afterwards comes only from reader.recognize.
    status = 0;
    test::QuietCallback callback;
    reader.recognize(image, result, status, callback, true);
    return result;
}

} // namespace

// The licence result: the PDF417 keys and every element the AAMVA parser
// reads, under its licence key (or its own id), with the header fields.
extern "C" JNIEXPORT jobject JNICALL Java_com_vorzent_testing_Fixtures_readLicenceResult(JNIEnv* env, jclass,
                                                                                         jbyteArray grey, jint width,
                                                                                         jint height) {
    int status = 0;
    // An empty Mat from a length mismatch is passed to the reader as it is.
    const BarcodeResult barcode = readPdf417(greyPicture(env, grey, width, height), status);
    // data starts as an empty USDL result and is returned unchanged when reading or parsing fails,
    // so Java always gets a result object, only without the values and flags set below.
    RecognitionData data(DATA_TYPE_USDL, "US Driver's License");
    AamvaParseResult parsed;
    int parseStatus = 0;
    StandardAamvaParser parser;
    if (status != 0 || !parser.parse(barcode, parsed, parseStatus)) return createJavaRecognitionResult(env, data);

    // The raw barcode text and its uncertainty flag are stored alongside the parsed header fields.
    data.value(KEY_PDF417).setString(barcode.text);
    data.value(KEY_UNCERTAIN).setBool(barcode.uncertain);
    data.value(USDL_KEY_DOCUMENT_TYPE).setString(parsed.documentType);
    data.value(USDL_KEY_ISSUER_IDENTIFICATION_NUMBER).setString(parsed.issuerIdentificationNumber);
    data.value(USDL_KEY_ISSUING_JURISDICTION_NAME).setString(parsed.jurisdictionName);
    // Version numbers are stored as decimal text: a standard version of 8 becomes "8".
    data.value(USDL_KEY_STANDARD_VERSION_NUMBER).setString(std::to_string(parsed.standardVersion));
    data.value(USDL_KEY_JURISDICTION_VERSION_NUMBER).setString(std::to_string(parsed.jurisdictionVersion));
    // Every element of every subfile is copied. An element with an output key goes under that key,
    // and one without goes under its element id as a key the data owns.
    for (const AamvaSubfile& subfile : parsed.subfiles) {
        for (const AamvaElement& element : subfile.elements) {
            RecognitionValue& value =
                element.outputKey.empty() ? data.valueForOwnedKey(element.elementId) : data.value(element.outputKey);
            value.setString(element.value);
        }
    }
    // Set only on this path, once parsing has succeeded and the values are in place.
    data.valid_ = true;
    data.empty_ = false;
    return createJavaRecognitionResult(env, data);
}

extern "C" JNIEXPORT jobjectArray JNICALL Java_com_vorzent_testing_Fixtures_recognizeFrame(JNIEnv* env, jclass,
                                                                                           jlong handle,
                                                                                           jlongArray settings) {
    // frameFromHandle turns the handle back into the frame, so Java must pass a live handle from
    // one of the frame initialisers.
    return recognize(env, *frameFromHandle(handle), settings);
}

extern "C" JNIEXPORT jobjectArray JNICALL Java_com_vorzent_testing_Fixtures_recognizePicture(JNIEnv* env, jclass,
                                                                                             jbyteArray grey,
                                                                                             jint width, jint height,
                                                                                             jlongArray settings) {
    // The PictureFrame temporary lives until recognize returns, which covers the whole
    // recognition.
    return recognize(env, PictureFrame(greyPicture(env, grey, width, height)), settings);
}

// The frame's region of interest: x, y, width, height.
extern "C" JNIEXPORT jintArray JNICALL Java_com_vorzent_testing_Fixtures_frameRoi(JNIEnv* env, jclass, jlong handle) {
    const cv::Rect roi = frameFromHandle(handle)->getRoi();
    const jint values[4] = {roi.x, roi.y, roi.width, roi.height};
    // Always four values, which Java reads by position.
    jintArray array = env->NewIntArray(4);
    env->SetIntArrayRegion(array, 0, 4, values);
    return array;
}

// Grey frames of one generated licence card: with frames 0 a single easy
// card, else an occluded sequence of that many frames. Returns {int[] {width,
// height}, String[] {key, value, ...} of the values a licence result must
// hold, byte[] grey of each frame}.
extern "C" JNIEXPORT jobjectArray JNICALL Java_com_vorzent_testing_Fixtures_licenceCardFrames(JNIEnv* env, jclass,
                                                                                            jint seed, jint frames) {
    std::vector<test::LicenceCard> cards;
    // Any nonzero count, negative ones included, goes to licenceCardSequence.
    if (frames == 0) {
        test::LicenceCardOptions options;
        options.payload = test::CardPayload::Standard;
        options.barcodes = test::CardBarcodes::Pdf417Only;
        cards.push_back(test::makeLicenceCard(static_cast<uint32_t>(seed), options));
    } else {
        cards = test::licenceCardSequence(static_cast<uint32_t>(seed), frames);
    }
    jclass objectClass = env->FindClass("java/lang/Object");
    // Two header slots come first, then one slot per frame: three frames give an array of five.
    jobjectArray out = env->NewObjectArray(static_cast<jsize>(2 + cards.size()), objectClass, nullptr);
    // The size and the expected values come from the first card, and every frame is reported with
    // that size; cards.front() needs at least one card.
    const cv::Size size = cards.front().image.size();
    const jint dimensions[2] = {size.width, size.height};
    jintArray sizeArray = env->NewIntArray(2);
    env->SetIntArrayRegion(sizeArray, 0, 2, dimensions);
    env->SetObjectArrayElement(out, 0, sizeArray);

    const std::map<std::string, std::string>& values = cards.front().values;
    // Keys and values interleave in the map's sorted key order: {A: 1, B: 2} becomes [A, 1, B, 2].
    jobjectArray keyValues = env->NewObjectArray(static_cast<jsize>(2 * values.size()), env->FindClass("java/lang/String"),
                                                 nullptr);
    jsize index = 0;
    for (const auto& [key, value] : values) {
        // Each string's local reference is dropped once it is stored, so the number of live
        // references stays flat however many values there are.
        for (const std::string* text : {&key, &value}) {
            jstring string = toJavaString(env, *text);
            env->SetObjectArrayElement(keyValues, index++, string);
            env->DeleteLocalRef(string);
        }
    }
    env->SetObjectArrayElement(out, 1, keyValues);

    for (size_t i = 0; i < cards.size(); ++i) {
        cv::Mat grey;
        // Cards are BGR; each frame becomes one byte per pixel, so a 640x400 card gives a
        // 256000-byte array.
        cv::cvtColor(cards[i].image, grey, cv::COLOR_BGR2GRAY);
        jbyteArray bytes = env->NewByteArray(static_cast<jsize>(grey.total()));
        env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(grey.total()), reinterpret_cast<const jbyte*>(grey.data));
        env->SetObjectArrayElement(out, static_cast<jsize>(2 + i), bytes);
        env->DeleteLocalRef(bytes);
    }
    return out;
}
