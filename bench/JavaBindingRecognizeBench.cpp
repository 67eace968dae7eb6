// What the Java binding adds to recognition, inside an embedded JVM (Debian's
// JDK 17, without -Xcheck:jni). Per frame type and size, each iteration runs
// the same licence card frame twice through one engine (the recognizers reset
// before each run, so both decode it in full):
//   direct: MasterRecognizer::recognize on a native frame made beforehand;
//   java:   the app's round trip, timed from Java's side of the calls: the
//           frame object made from Java data, NativeRecognizerWrapper.recognize,
//           every result read by key and closed, the frame closed.
// Counters (medians over the iterations): direct_ms, java_ms, overhead_ms
// (java - direct) and overhead_pct, and the parts of the Java round trip:
// frame_ms (making and closing the Java frame), recognize_ms (the call of
// recognize alone, its result objects included) and read_ms (reading every
// value by key in Java and closing the results). The delegate benchmark runs a
// Camera1 frame through Java with a callback asking for everything
// (detections, timing, images) and one asking for nothing. Each image Java
// gets is a fresh block of several MB, which glibc hands back to the kernel
// when it is freed; on a virtual machine the page faults of the next one can
// cost more than the images' own work (compare a run with
// MALLOC_MMAP_THRESHOLD_=67108864 MALLOC_TRIM_THRESHOLD_=1073741824).
//
//   JavaBindingRecognizeBench [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <jni.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "LibCameraUtils/CameraFrame/AndroidFrame.h"
#include "LibRecognizer/Delegate/NativeRecognizerDelegate.h"
#include "LibRecognizer/NativeRecognizer/NativeRecognizerContext.h"
#include "platform/LogSink.h"
#include "support/CameraPlanes.h"
#include "support/EmbeddedJvm.h"
#include "support/JniCameraFrames.h"
#include "support/Jvm.h"
#include "support/LicenceCards.h"

using namespace scandor;
using test::callJava;
using test::newJavaObject;

namespace {

// Set by main before any benchmark runs. It is used only on the thread that started the JVM.
JNIEnv* theEnv = nullptr;

JNIEnv* startJvm() {
    // The library path is passed to Java as a system property, and loadLibraryFromJava then loads
    // it from the Java side. The heap is capped at 1 GB.
    JNIEnv* env = bench::startEmbeddedJvm({std::string("-Djava.class.path=") + SCANDOR_JAVA_CLASS_PATH,
                                           std::string("-Dscandor.library=") + SCANDOR_LIBRARY_PATH, "-Xmx1g"});
    bench::loadLibraryFromJava(env);
    return env;
}

double milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The vector is taken by value and sorted. For an even count the upper of the two middle values is
// returned: with 40 values it returns index 20. An empty vector gives 0.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A Java recognition session: settings of the five recognizers, device,
// resources and the wrapper, and callbacks asking for nothing or everything.
struct Session {
    // The steps run in a required order: the settings array, device and resources come first, then
    // wrapper.initialize, then the native context, the two callbacks and the cached method ids.
    // Objects used across benchmarks are held as global references.
    explicit Session(JNIEnv* env) : env(env) {
        jobject zxing = newJavaObject(env, "com/vorzent/recognizers/tavrix/zxing/ZXingRecognizerSettings", "()V");
        // QR scanning is turned on before this settings object goes into the array that initialize
        // receives.
        callJava(env, zxing, "setScanQRCode", "(Z)V", true);
        jclass settingsClass = env->FindClass("com/vorzent/recognizers/settings/RecognizerSettings");
        // The array is held as a global reference so it stays valid after the local frames pushed
        // by the benchmarks are popped.
        settings = static_cast<jobjectArray>(env->NewGlobalRef(env->NewObjectArray(5, settingsClass, nullptr)));
        const jobject all[5] = {
            newJavaObject(env, "com/vorzent/recognizers/tavrix/usdl/USDLRecognizerSettings", "()V"),
            newJavaObject(env, "com/vorzent/recognizers/tavrix/pdf417/Pdf417RecognizerSettings", "()V"), zxing,
            newJavaObject(env, "com/vorzent/recognizers/tavrix/bardecoder/BarDecoderRecognizerSettings", "()V"),
            newJavaObject(env, "com/vorzent/recognizers/tavrix/simnumber/SimNumberRecognizerSettings", "()V")};
        // The five slots hold USDL, PDF417, ZXing, BarDecoder and SimNumber, in that order.
        for (jsize i = 0; i < 5; ++i) env->SetObjectArrayElement(settings, i, all[i]);
        jobject device = newJavaObject(env, "com/vorzent/hardware/NativeDeviceManager",
                                       "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;IIZZ)V",
                                       env->NewStringUTF("13"), env->NewStringUTF("bench"), env->NewStringUTF("bench"),
                                       env->NewStringUTF("bench"), 4, 2000, false, false);
        jobject assets = newJavaObject(env, "android/content/res/AssetManager", "(Ljava/lang/String;)V",
                                       env->NewStringUTF("/nonexistent"));
        jobject resources = newJavaObject(env, "com/vorzent/recognition/ResourceProvider",
                                          "(Landroid/content/res/AssetManager;)V", assets);
        // The wrapper is a global reference because every benchmark calls reset and recognize on
        // it.
        wrapper = env->NewGlobalRef(newJavaObject(env, "com/vorzent/recognition/NativeRecognizerWrapper", "()V"));
        jobject info = callJava(env, wrapper, "initialize",
                                "([Lcom/vorzent/recognizers/settings/RecognizerSettings;ZLcom/vorzent/recognition/"
                                "ResourceProvider;Lcom/vorzent/hardware/NativeDeviceManager;)Lcom/vorzent/settings/"
                                "NativeLibraryInfo;",
                                settings, false, resources, device)
                           .l;
        // A failed initialisation ends the process before any benchmark can run.
        if (!callJava(env, info, "isLibrarySuccessfullyInitialized", "()Z").z) {
            std::fprintf(stderr, "the recognizers did not start\n");
            std::exit(1);
        }
        // This gives roundTrip direct access to masterRecognizer_ on the same engine that the Java
        // calls use.
        context = contextFromHandle(callJava(env, wrapper, "getNativeContext", "()J").j);
        quiet = callback(false);
        everything = callback(true);
        // The method id is looked up once here so recognizeFromJava does no lookup inside the
        // timed span.
        recognizeMethod = env->GetMethodID(env->GetObjectClass(wrapper), "recognize",
                                           "(JLcom/vorzent/recognition/callback/RecognitionProcessCallback;)"
                                           "[Lcom/vorzent/recognizers/BaseRecognitionResult;");
        // The class is held as a global reference so it stays valid for every later static call.
        readingClass = static_cast<jclass>(env->NewGlobalRef(env->FindClass("com/vorzent/testing/ResultReading")));
        readAndCloseMethod = env->GetStaticMethodID(readingClass, "readAndClose",
                                                    "([Lcom/vorzent/recognizers/BaseRecognitionResult;)I");
        // Ends the process if any lookup since the last check left a Java exception pending.
        bench::exitOnJavaException(env, "finding ResultReading");
    }

    // Every boolean flag takes the same value except the third and fourth, which are always false.
    // The last int is 0. The scanning region covers 0 to 1 on both axes and the callback is not
    // paused. The result is a global reference, so it can be used in every benchmark.
    jobject callback(bool all) {
        jobject listener = newJavaObject(env, "com/vorzent/testing/DiscardingListener", "()V");
        const jboolean b = all ? JNI_TRUE : JNI_FALSE;
        jobject made = newJavaObject(env, "com/vorzent/recognition/callback/RecognitionProcessCallback",
                                     "(Lcom/vorzent/recognition/callback/MetadataListener;ZZZZZZZZZZZI)V", listener, b,
                                     b, false, false, b, b, b, b, b, b, b, 0);
        callJava(env, made, "setScanningRegion", "(FFFF)V", 0.0f, 0.0f, 1.0f, 1.0f);
        callJava(env, made, "setPaused", "(Z)V", false);
        return env->NewGlobalRef(made);
    }

    // The native delegate behind a callback, obtained through its getNativeContext handle.
    NativeRecognizerDelegate* delegateOf(jobject callback) const {
        return delegateFromHandle(callJava(env, callback, "getNativeContext", "()J").j);
    }

    // reset is called with true before each recognition in both benchmarks.
    void reset() { callJava(env, wrapper, "reset", "(Z)V", true); }

    // The call goes through the cached method id. A pending exception is not checked here;
    // readAndClose checks for one right after.
    jobjectArray recognizeFromJava(jlong frame, jobject callback) {
        return static_cast<jobjectArray>(env->CallObjectMethod(wrapper, recognizeMethod, frame, callback));
    }

    // Read in Java as an app reads them: every value by key, every result
    // closed; the number of valid ones.
    int readAndClose(jobjectArray results) {
        // A null result array is still passed to Java, but its local reference is deleted only
        // when it is not null.
        const int valid = env->CallStaticIntMethod(readingClass, readAndCloseMethod, results);
        bench::exitOnJavaException(env, "reading the results");
        if (results) env->DeleteLocalRef(results);
        return valid;
    }

    JNIEnv* env;
    jobjectArray settings = nullptr;
    jobject wrapper = nullptr;
    NativeRecognizerContext* context = nullptr;
    jobject quiet = nullptr;
    jobject everything = nullptr;
    jmethodID recognizeMethod = nullptr;
    jclass readingClass = nullptr;
    jmethodID readAndCloseMethod = nullptr;
};

Session* theSession = nullptr;

enum class FrameKind { Camera1, Camera2, Bitmap, Buffer, Image };

// Gives the lower-case kind used in benchmark names. The trailing empty string is reached only for
// a value outside the enumerators.
const char* kindName(FrameKind kind) {
    switch (kind) {
    case FrameKind::Camera1: return "camera1";
    case FrameKind::Camera2: return "camera2";
    case FrameKind::Bitmap: return "bitmap";
    case FrameKind::Buffer: return "buffer";
    case FrameKind::Image: return "image";
    }
    return "";
}

// The Java data of one picture for every frame kind, made once.
class JavaPicture {
public:
    // All the Java-side data for every frame kind is built once here: a global NV21 array, direct
    // buffers over in-place NV21 planes, a separate NV21 copy for the Buffer kind, and an RGBA
    // bitmap. planes_ and nv21Copy_ are members and must not be resized while their direct buffers
    // exist.
    JavaPicture(JNIEnv* env, const cv::Mat& grey) : env_(env), width_(grey.cols), height_(grey.rows) {
        const cv::Mat nv21 = test::nv21FromGrey(grey);
        nv21Array_ = static_cast<jbyteArray>(env->NewGlobalRef(test::newJavaBytes(env, nv21.data, nv21.total())));
        planes_ = test::makeCameraPlanes(nv21, test::PlaneLayout::Nv21InPlace);
        for (int i = 0; i < 3; ++i) {
            planeBuffers_[i] = env->NewGlobalRef(
                env->NewDirectByteBuffer(planes_.data(i), static_cast<jlong>(planes_.capacity[i])));
        }
        // The Buffer kind wraps its own copy, so it shares no memory with the Camera2 plane
        // buffers.
        nv21Copy_.assign(nv21.data, nv21.data + nv21.total());
        decoderBuffer_ = env->NewGlobalRef(env->NewDirectByteBuffer(nv21Copy_.data(), static_cast<jlong>(nv21Copy_.size())));
        cv::Mat bgr;
        cv::cvtColor(grey, bgr, cv::COLOR_GRAY2BGR);
        bitmap_ = env->NewGlobalRef(test::newRgbaBitmap(env, bgr));
    }

    // The Java frame object of the kind; its handle in handle. Closed by closeFrame.
    jobject makeFrame(FrameKind kind, jlong& handle) {
        jobject frame = nullptr;
        // Cleared first, so closeFrame closes an Image only when this call made one.
        image_ = nullptr;
        switch (kind) {
        case FrameKind::Camera1:
            frame = newJavaObject(env_, "com/vorzent/hardware/camera/camera1/frame/Camera1PreviewFrame",
                                  "(JII[BZZIFFFF)V", jlong(0), width_, height_, nv21Array_, true, false, 1, 0.0f, 0.0f,
                                  1.0f, 1.0f);
            break;
        case FrameKind::Camera2: {
            using test::PLANE_U, test::PLANE_V, test::PLANE_Y;
            frame = newJavaObject(env_, "com/vorzent/hardware/camera/camera2/frame/Camera2Frame",
                                  "(JIIZZIFFFFLjava/nio/ByteBuffer;IILjava/nio/ByteBuffer;IILjava/nio/ByteBuffer;II)V",
                                  jlong(0), width_, height_, true, false, 1, 0.0f, 0.0f, 1.0f, 1.0f,
                                  planeBuffers_[PLANE_Y], planes_.rowStride[PLANE_Y], planes_.pixelStride[PLANE_Y],
                                  planeBuffers_[PLANE_U], planes_.rowStride[PLANE_U], planes_.pixelStride[PLANE_U],
                                  planeBuffers_[PLANE_V], planes_.rowStride[PLANE_V], planes_.pixelStride[PLANE_V]);
            break;
        }
        case FrameKind::Bitmap:
            frame = newJavaObject(env_, "com/vorzent/hardware/camera/memory/BitmapCameraFrame",
                                  "(JLandroid/graphics/Bitmap;IFFFF)V", jlong(0), bitmap_, 1, 0.0f, 0.0f, 1.0f, 1.0f);
            break;
        case FrameKind::Buffer:
            frame = newJavaObject(env_, "com/vorzent/hardware/camera/memory/BufferCameraFrame",
                                  "(JLjava/nio/ByteBuffer;IIIIIIIIIIFFFF)V", jlong(0), decoderBuffer_, 21, 0, width_,
                                  height_, width_, 0, 0, width_, height_, 1, 0.0f, 0.0f, 1.0f, 1.0f);
            break;
        case FrameKind::Image: {
            // The Image kind first builds an Image from the NV21 array through ImageBuilder, then
            // wraps it in an ImageFrame.
            jclass builder = env_->FindClass("com/vorzent/image/ImageBuilder");
            image_ = env_->CallStaticObjectMethod(
                builder, env_->GetStaticMethodID(builder, "buildImageFromCamera1NV21Frame", "(II[BIFFFF)Lcom/vorzent/image/Image;"),
                width_, height_, nv21Array_, 1, 0.0f, 0.0f, 1.0f, 1.0f);
            env_->DeleteLocalRef(builder);
            frame = newJavaObject(env_, "com/vorzent/image/ImageFrame", "(JLcom/vorzent/image/Image;)V", jlong(0), image_);
            break;
        }
        }
        // The native handle is read back from the Java object for the direct path and for
        // recognize.
        handle = callJava(env_, frame, "getNativeContext", "()J").j;
        return frame;
    }

    // The frame is closed and its local reference deleted before the Image it wraps is closed.
    void closeFrame(jobject frame) {
        callJava(env_, frame, "close", "()V");
        env_->DeleteLocalRef(frame);
        if (image_) {
            callJava(env_, image_, "close", "()V");
            env_->DeleteLocalRef(image_);
            image_ = nullptr;
        }
    }

private:
    JNIEnv* env_;
    int width_;
    int height_;
    jbyteArray nv21Array_;
    test::CameraPlanes planes_;
    jobject planeBuffers_[3] = {};
    std::vector<uint8_t> nv21Copy_;
    jobject decoderBuffer_;
    jobject bitmap_;
    jobject image_ = nullptr;
};

// The card is rendered in colour and converted to grey, which is what JavaPicture expects. The
// first argument to makeLicenceCard is 3 for a 1280-wide frame and 8 for any other width.
cv::Mat licenceCardGrey(cv::Size size) {
    test::LicenceCardOptions options;
    options.frameSize = size;
    options.payload = test::CardPayload::Standard;
    options.barcodes = test::CardBarcodes::Pdf417Only;
    const test::LicenceCard card = test::makeLicenceCard(size.width == 1280 ? 3 : 8, options);
    cv::Mat grey;
    cv::cvtColor(card.image, grey, cv::COLOR_BGR2GRAY);
    return grey;
}

// The overhead is the median of the per-iteration differences, not the difference of the medians.
// For first {10, 12, 11} and second {15, 14, 18}, the differences {5, 2, 7} give 5 where the
// medians would give 4, and overhead_pct is 100 × 5 / 11 ≈ 45.5. A zero first median gives 0%.
void setCounters(benchmark::State& state, const std::vector<double>& first, const std::vector<double>& second,
                 const char* firstName, const char* secondName) {
    std::vector<double> difference(first.size());
    for (size_t i = 0; i < first.size(); ++i) difference[i] = second[i] - first[i];
    const double a = median(first);
    const double d = median(difference);
    state.counters[firstName] = a;
    state.counters[secondName] = median(second);
    state.counters["overhead_ms"] = d;
    state.counters["overhead_pct"] = a > 0 ? 100.0 * d / a : 0;
}

void roundTrip(benchmark::State& state, FrameKind kind, cv::Size size) {
    JNIEnv* env = theEnv;
    Session& session = *theSession;
    JavaPicture picture(env, licenceCardGrey(size));
    // The quiet callback's delegate drives the direct run, so both paths ask for the same output.
    NativeRecognizerDelegate* delegate = session.delegateOf(session.quiet);
    std::vector<double> direct, java, frameParts, recognizeParts, readParts;
    int read = 0;
    for (auto _ : state) {
        // The local frame bounds the references made during one iteration, including both Java
        // frames and the result array.
        env->PushLocalFrame(64);
        jlong handle = 0;
        jobject frame = picture.makeFrame(kind, handle);
        session.reset();
        // beginFrame and endFrame bracket the direct recognize, and only the recognize call
        // between t0 and t1 is timed.
        delegate->beginFrame(env, frameFromHandle(handle));
        auto t0 = std::chrono::steady_clock::now();
        const std::vector<RecognitionDataPtr> results =
            session.context->masterRecognizer_->recognize(*frameFromHandle(handle), delegate);
        auto t1 = std::chrono::steady_clock::now();
        delegate->endFrame();
        picture.closeFrame(frame);
        // This second reset makes the Java run start from the same clean state as the direct run.
        session.reset();

        // t2 to t6 cover the whole Java round trip: frame made (t2–t3), recognize (t3–t4), results
        // read and closed (t4–t5), frame closed (t5–t6).
        const auto t2 = std::chrono::steady_clock::now();
        frame = picture.makeFrame(kind, handle);
        const auto t3 = std::chrono::steady_clock::now();
        jobjectArray javaResults = session.recognizeFromJava(handle, session.quiet);
        const auto t4 = std::chrono::steady_clock::now();
        read += session.readAndClose(javaResults);
        const auto t5 = std::chrono::steady_clock::now();
        picture.closeFrame(frame);
        const auto t6 = std::chrono::steady_clock::now();
        env->PopLocalFrame(nullptr);

        direct.push_back(milliseconds(t1 - t0));
        java.push_back(milliseconds(t6 - t2));
        frameParts.push_back(milliseconds((t3 - t2) + (t6 - t5)));
        recognizeParts.push_back(milliseconds(t4 - t3));
        readParts.push_back(milliseconds(t5 - t4));
        // The reported benchmark time is the Java round trip only. The direct run shows up only in
        // the counters.
        state.SetIterationTime(std::chrono::duration<double>(t6 - t2).count());
    }
    setCounters(state, direct, java, "direct_ms", "java_ms");
    state.counters["frame_ms"] = median(frameParts);
    state.counters["recognize_ms"] = median(recognizeParts);
    state.counters["read_ms"] = median(readParts);
    // direct holds one entry per iteration, so this is the average number of valid results per
    // frame.
    state.counters["valid_per_frame"] = static_cast<double>(read) / static_cast<double>(direct.size());
}

// Each iteration runs the quiet callback and then the everything callback, each on a fresh Camera1
// frame after a reset. Only recognize and the reading of results are timed; making and closing the
// frame are not.
void delegateFlags(benchmark::State& state, cv::Size size) {
    JNIEnv* env = theEnv;
    Session& session = *theSession;
    JavaPicture picture(env, licenceCardGrey(size));
    std::vector<double> off, on;
    for (auto _ : state) {
        env->PushLocalFrame(64);
        for (jobject callback : {session.quiet, session.everything}) {
            session.reset();
            jlong handle = 0;
            jobject frame = picture.makeFrame(FrameKind::Camera1, handle);
            auto t0 = std::chrono::steady_clock::now();
            session.readAndClose(session.recognizeFromJava(handle, callback));
            auto t1 = std::chrono::steady_clock::now();
            picture.closeFrame(frame);
            (callback == session.quiet ? off : on).push_back(milliseconds(t1 - t0));
        }
        env->PopLocalFrame(nullptr);
        // The iteration time is the sum of both runs, converted from milliseconds to seconds.
        state.SetIterationTime((on.back() + off.back()) / 1000.0);
    }
    // The overhead counters here give the per-iteration median of everything minus nothing.
    setCounters(state, off, on, "flags_off_ms", "flags_on_ms");
}

} // namespace

int main(int argc, char** argv) {
    static platform::NullLogSink quiet;
    platform::setLogSink(&quiet);
    theEnv = startJvm();
    // session lives on main's stack until RunSpecifiedBenchmarks has returned, so theSession stays
    // valid for every benchmark.
    Session session(theEnv);
    theSession = &session;

    // Each of the two sizes registers five round-trip kinds and one delegate benchmark: 12
    // benchmarks, each held to 40 iterations of manually reported time.
    const cv::Size sizes[] = {{1280, 720}, {1920, 1080}};
    for (const cv::Size& size : sizes) {
        const std::string sizeName = std::to_string(size.width) + "x" + std::to_string(size.height);
        for (FrameKind kind : {FrameKind::Camera1, FrameKind::Camera2, FrameKind::Bitmap, FrameKind::Buffer,
                               FrameKind::Image}) {
            benchmark::RegisterBenchmark(("BM_RoundTrip/" + std::string(kindName(kind)) + "/" + sizeName).c_str(),
                                         roundTrip, kind, size)
                ->UseManualTime()
                ->Iterations(40)
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark(("BM_DelegateAllFlagsVersusNone/camera1/" + sizeName).c_str(), delegateFlags,
                                     size)
            ->UseManualTime()
            ->Iterations(40)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
