// The Java binding's per-frame work inside an embedded JVM (Debian's JDK 17,
// as the tests use it): camera frame initialise + terminate per frame type
// and size, the JVM's own copy of a Camera1 preview array (HotSpot copies on
// GetByteArrayElements and copies back on release) on its own,
// wrapCamera2Planes throughput per path, and a licence result of 60 fields
// turned into a Java result and read back by key.

#include <benchmark/benchmark.h>

#include <jni.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "LibCameraUtils/CameraFrame/Camera2Planes.h"
#include "LibRecognizer/Recognition/JavaRecognitionResult.h"
#include "com_vorzent_hardware_camera_camera1_frame_Camera1PreviewFrame.h"
#include "com_vorzent_hardware_camera_camera2_frame_Camera2Frame.h"
#include "com_vorzent_recognizers_NativeResultHolder.h"
#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/LicenceKeys.h"
#include "platform/LogSink.h"
#include "support/CameraPlanes.h"
#include "support/EmbeddedJvm.h"

using namespace scandor;

namespace {

// Set once by main before any benchmark runs. Every benchmark uses it from the thread that started
// the JVM, because a JNIEnv is valid only on its own thread.
JNIEnv* theEnv = nullptr;

// The JVM with the binding's classes; exports are called directly, so the
// library only has to be in the process.
JNIEnv* startJvm() {
    // The binding's classes come from the class path fixed at build time, and the heap is capped
    // at 512 MB.
    return bench::startEmbeddedJvm({std::string("-Djava.class.path=") + SCANDOR_JAVA_CLASS_PATH, "-Xmx512m"});
}

struct Size {
    int width;
    int height;
};
// Each size is registered for several benchmarks in main. wrapPlanes uses only index 1, 1280x720.
const Size kSizes[] = {{640, 480}, {1280, 720}, {1920, 1080}};

// The picture is random grey turned into NV21. The byte counter below assumes width*height*3/2
// bytes, for example 460,800 for 640x480.
cv::Mat picture(const Size& size) {
    cv::Mat grey(size.height, size.width, CV_8UC1);
    cv::randu(grey, 0, 256);
    return test::nv21FromGrey(grey);
}

void setFrameCounters(benchmark::State& state, const Size& size) {
    // One NV21 frame is a full-size luma plane plus half that again for chroma: 1920x1080 gives
    // 2,073,600 + 1,036,800 = 3,110,400 bytes.
    const int64_t bytes = static_cast<int64_t>(size.width) * size.height * 3 / 2;
    // SetBytesProcessed is reported as bytes per second. The fps counter divides iterations by
    // elapsed seconds because kIsRate is set.
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void camera1Frame(benchmark::State& state, Size size) {
    JNIEnv* env = theEnv;
    const cv::Mat nv21 = picture(size);
    // The Java array is made and filled once outside the loop, so only initialise and terminate
    // are timed.
    jbyteArray array = env->NewByteArray(static_cast<jsize>(nv21.total()));
    env->SetByteArrayRegion(array, 0, static_cast<jsize>(nv21.total()), reinterpret_cast<const jbyte*>(nv21.data));
    for (auto _ : state) {
        // The export is called directly with a null class argument, as a Java caller would reach
        // it once the library is loaded.
        const jlong frame =
            Java_com_vorzent_hardware_camera_camera1_frame_Camera1PreviewFrame_initializeNativeCamera1Frame(
                env, nullptr, 0, size.width, size.height, array, JNI_TRUE, JNI_FALSE, 0, 0, 0, 1, 1);
        Java_com_vorzent_hardware_camera_camera1_frame_Camera1PreviewFrame_terminateNativeCamera1Frame(env, nullptr,
                                                                                                       frame);
        // Keeps the returned handle live so the pair of calls is not dropped.
        benchmark::DoNotOptimize(frame);
    }
    setFrameCounters(state, size);
    env->DeleteLocalRef(array);
}

// What HotSpot spends on the preview array alone: it copies the elements out
// and, with release mode 0, back in.
void hotSpotArrayCopy(benchmark::State& state, Size size) {
    JNIEnv* env = theEnv;
    const cv::Mat nv21 = picture(size);
    // The array is left zero-filled because only the cost of copying its elements is measured
    // here, not their content.
    jbyteArray array = env->NewByteArray(static_cast<jsize>(nv21.total()));
    for (auto _ : state) {
        jboolean copied = JNI_FALSE;
        // copied reports whether the JVM handed out a copy rather than the array itself.
        jbyte* elements = env->GetByteArrayElements(array, &copied);
        // Release mode 0 copies the elements back into the array and frees the buffer, so each
        // pass pays for both directions.
        env->ReleaseByteArrayElements(array, elements, 0);
        benchmark::DoNotOptimize(elements);
        // The counter is overwritten on every pass, so it reports the value from the last call: 1
        // means the JVM copied.
        state.counters["copied"] = copied;
    }
    setFrameCounters(state, size);
    env->DeleteLocalRef(array);
}

void camera2Frame(benchmark::State& state, Size size, test::PlaneLayout layout) {
    JNIEnv* env = theEnv;
    // The direct buffers below point into the memory of planes without copying, so planes must
    // outlive them. Both are scoped to this function, so it does.
    test::CameraPlanes planes = test::makeCameraPlanes(picture(size), layout);
    jobject buffers[3];
    for (int i = 0; i < 3; ++i) {
        buffers[i] = env->NewDirectByteBuffer(planes.data(i), static_cast<jlong>(planes.capacity[i]));
    }
    using test::PLANE_U, test::PLANE_V, test::PLANE_Y;
    // Each pass builds and tears down a native Camera2 frame from the same three buffers, with
    // strides taken from the chosen layout.
    for (auto _ : state) {
        const jlong frame = Java_com_vorzent_hardware_camera_camera2_frame_Camera2Frame_initializeNativeCamera2Frame(
            env, nullptr, 0, size.width, size.height, JNI_TRUE, JNI_FALSE, 0, 0, 0, 1, 1, buffers[PLANE_Y],
            planes.rowStride[PLANE_Y], planes.pixelStride[PLANE_Y], buffers[PLANE_U], planes.rowStride[PLANE_U],
            planes.pixelStride[PLANE_U], buffers[PLANE_V], planes.rowStride[PLANE_V], planes.pixelStride[PLANE_V]);
        Java_com_vorzent_hardware_camera_camera2_frame_Camera2Frame_terminateNativeCamera2Frame(env, nullptr, frame);
        benchmark::DoNotOptimize(frame);
    }
    setFrameCounters(state, size);
    for (jobject buffer : buffers) env->DeleteLocalRef(buffer);
}

void wrapPlanes(benchmark::State& state, Size size, test::PlaneLayout layout) {
    JNIEnv* env = theEnv;
    test::CameraPlanes planes = test::makeCameraPlanes(picture(size), layout);
    // Each entry pairs a direct buffer with that plane's row and pixel stride, in the order used
    // by test::CameraPlanes.
    Camera2Plane plane[3];
    for (int i = 0; i < 3; ++i) {
        plane[i] = {env->NewDirectByteBuffer(planes.data(i), static_cast<jlong>(planes.capacity[i])),
                    planes.rowStride[i], planes.pixelStride[i]};
    }
    // The region 0, 0, 1, 1 has the same values the frame benchmarks pass as their last four
    // numbers.
    const float region[4] = {0, 0, 1, 1};
    for (auto _ : state) {
        cv::Mat image;
        cv::Rect roi;
        Camera2PlaneRefs refs;
        // image, roi and refs are output parameters, made fresh on each pass.
        wrapCamera2Planes(env, size.width, size.height, plane, region, image, roi, refs);
        // Releasing refs on every pass keeps the references taken by wrapCamera2Planes from piling
        // up over the loop.
        refs.release(env);
        benchmark::DoNotOptimize(image.data);
    }
    setFrameCounters(state, size);
    // The local references to the direct buffers are deleted only after the loop, since every pass
    // reuses them.
    for (const Camera2Plane& p : plane) env->DeleteLocalRef(p.buffer);
}

// A licence result as the driver's licence recognizer fills it: 60 text
// fields, a few of them under the jurisdiction's own element ids.
RecognitionData licenceResult() {
    RecognitionData data(DATA_TYPE_USDL, "US Driver's License");
    // This sets 55 keys from the key table, 3 owned keys below, the PDF417 text and the
    // uncertainty flag, which makes 60 values.
    for (size_t i = 0; i < 55; ++i) data.value(USDL_RESULT_KEYS[i]).setString("value " + std::to_string(i));
    for (const char* id : {"ZCA", "ZCB", "ZCC"}) data.valueForOwnedKey(id).setString(std::string("own ") + id);
    // A 600-character string gives the result one large field.
    data.value(KEY_PDF417).setString(std::string(600, 'x'));
    data.value(KEY_UNCERTAIN).setBool(false);
    // The flags are set directly on the object rather than through any method.
    data.valid_ = true;
    data.empty_ = false;
    return data;
}

// Follows result.resultHolder.nativeContext to the native handle. The three local references it
// makes are deleted, so calling it inside a loop does not grow the local reference table.
jlong handleOf(JNIEnv* env, jobject result) {
    jclass cls = env->GetObjectClass(result);
    jobject holder = env->GetObjectField(
        result, env->GetFieldID(cls, "resultHolder", "Lcom/vorzent/recognizers/NativeResultHolder;"));
    jclass holderClass = env->GetObjectClass(holder);
    const jlong handle = env->GetLongField(holder, env->GetFieldID(holderClass, "nativeContext", "J"));
    env->DeleteLocalRef(holderClass);
    env->DeleteLocalRef(holder);
    env->DeleteLocalRef(cls);
    return handle;
}

void BM_LicenceResultToJava(benchmark::State& state) {
    JNIEnv* env = theEnv;
    const RecognitionData data = licenceResult();
    for (auto _ : state) {
        // The frame bounds the local references made by createJavaRecognitionResult, and popping
        // it frees them all. nativeDestruct frees the native side on every pass.
        env->PushLocalFrame(16);
        jobject result = createJavaRecognitionResult(env, data);
        Java_com_vorzent_recognizers_NativeResultHolder_nativeDestruct(env, nullptr, handleOf(env, result));
        env->PopLocalFrame(nullptr);
    }
    // This reports how many values the result holds, which is 60 for licenceResult as built above.
    state.counters["fields"] = static_cast<double>(data.values().size());
}

void BM_LicenceResultReadAllKeys(benchmark::State& state) {
    JNIEnv* env = theEnv;
    const RecognitionData data = licenceResult();
    // The Java result is built once outside the loop. Only its long handle is kept after the local
    // frame is popped, and the handle is destructed after the loop.
    env->PushLocalFrame(16);
    const jlong handle = handleOf(env, createJavaRecognitionResult(env, data));
    env->PopLocalFrame(nullptr);
    for (auto _ : state) {
        // A capacity of 256 holds the keys array. Each key and value reference is deleted inside
        // the loop, so the frame does not grow with the key count.
        env->PushLocalFrame(256);
        jobjectArray keys = Java_com_vorzent_recognizers_NativeResultHolder_nativeGetAllKeys(env, nullptr, handle);
        // GetArrayLength is a JNI call and runs on every step of this loop, so it is part of the
        // timed work.
        for (jsize i = 0; i < env->GetArrayLength(keys); ++i) {
            jstring key = static_cast<jstring>(env->GetObjectArrayElement(keys, i));
            jstring value = Java_com_vorzent_recognizers_NativeResultHolder_nativeGetString(env, nullptr, handle, key);
            env->DeleteLocalRef(value);
            env->DeleteLocalRef(key);
        }
        env->PopLocalFrame(nullptr);
    }
    Java_com_vorzent_recognizers_NativeResultHolder_nativeDestruct(env, nullptr, handle);
}

std::string sizeName(const Size& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

} // namespace

int main(int argc, char** argv) {
    static platform::NullLogSink quiet;
    platform::setLogSink(&quiet);
    // The JVM has to exist before System.load is called and before any benchmark reads theEnv.
    theEnv = startJvm();
    jclass system = theEnv->FindClass("java/lang/System");
    jstring path = theEnv->NewStringUTF(SCANDOR_LIBRARY_PATH);
    // System.load loads the library by its absolute path. A Java exception, such as a missing
    // file, is printed and the program exits with status 1.
    theEnv->CallStaticVoidMethod(system, theEnv->GetStaticMethodID(system, "load", "(Ljava/lang/String;)V"), path);
    if (theEnv->ExceptionCheck()) {
        theEnv->ExceptionDescribe();
        return 1;
    }

    // Each label names one plane layout and becomes part of the benchmark names.
    const std::pair<const char*, test::PlaneLayout> camera2Layouts[] = {
        {"in_place", test::PlaneLayout::Nv21InPlace},    {"fast_copy", test::PlaneLayout::Nv21Apart},
        {"row_copy", test::PlaneLayout::Nv21RowPadding}, {"pixel_copy_planar", test::PlaneLayout::Planar},
        {"pixel_copy_nv12", test::PlaneLayout::Nv12},
    };
    // Each of the three sizes registers Camera1, the HotSpot copy and five Camera2 layouts: 21
    // benchmarks in all.
    for (const Size& size : kSizes) {
        const std::string name = sizeName(size);
        // RegisterBenchmark copies the name, so the temporary string may go away after this line.
        benchmark::RegisterBenchmark(("BM_Camera1Frame/" + name).c_str(), camera1Frame, size);
        benchmark::RegisterBenchmark(("BM_HotSpotPreviewArrayCopy/" + name).c_str(), hotSpotArrayCopy, size);
        for (const auto& [layoutName, layout] : camera2Layouts) {
            benchmark::RegisterBenchmark(("BM_Camera2Frame/" + std::string(layoutName) + "/" + name).c_str(),
                                         camera2Frame, size, layout);
        }
    }
    // wrapPlanes runs only at 1280x720, once for each of the five layouts.
    for (const auto& [layoutName, layout] : camera2Layouts) {
        benchmark::RegisterBenchmark(("BM_WrapCamera2Planes/" + std::string(layoutName) + "/1280x720").c_str(),
                                     wrapPlanes, kSizes[1], layout);
    }
    benchmark::RegisterBenchmark("BM_LicenceResultToJava", BM_LicenceResultToJava);
    benchmark::RegisterBenchmark("BM_LicenceResultReadAllKeys", BM_LicenceResultReadAllKeys);

    // Registration happens before Initialize, so the command-line filter sees every benchmark
    // registered above.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
