// The Java binding over a long run: a Java app's scanning session drives
// 10,000 frames (or the count given) through the library
// (com.vorzent.testing.StabilityDriver: every frame kind, results read and
// closed, images sent and closed, resets and updates). Every 500 frames it
// settles (a full Java collection, freed native memory given back) and
// prints the process's resident memory, the bytes malloc has handed out and
// not got back, and the JNI global references the library holds (made minus
// deleted, counted on the scanning thread). The run passes when resident
// memory and global references are flat from frame 1,000 to the end: global
// references exactly, resident memory within 8 MB.
//
//   java_binding_stability [FRAMES]
//
// The Java heap is fixed and touched at start, so that its growth does not
// hide the library's.

#include <jni.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <malloc.h>
#include <unistd.h>

#include "platform/LogSink.h"
#include "support/EmbeddedJvm.h"
#include "support/JniCallCounter.h"

namespace {

constexpr long kResidentToleranceKb = 8 * 1024;

long residentKb() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Bytes handed out by malloc and not yet freed (the library's and the JVM's).
long mallocInUseKb() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

// Before a sample: a full Java collection, so that the direct buffers of
// closed Java frames are freed (their cleaners run shortly after), and freed
// native memory given back, so that the figures show what is still held.
void settle(JNIEnv* env, jclass systemClass, jmethodID gc) {
    env->CallStaticVoidMethod(systemClass, gc);
    scandor::bench::exitOnJavaException(env, "System.gc");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    malloc_trim(0);
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (frames < 1000) {
        std::fprintf(stderr, "usage: java_binding_stability [FRAMES >= 1000]\n");
        return 2;
    }
    static scandor::platform::NullLogSink quiet;
    scandor::platform::setLogSink(&quiet);

    JNIEnv* env = scandor::bench::startEmbeddedJvm({
        std::string("-Djava.class.path=") + SCANDOR_JAVA_CLASS_PATH,
        std::string("-Dscandor.library=") + SCANDOR_LIBRARY_PATH,
        std::string("-Dscandor.fixtures=") + SCANDOR_FIXTURES_PATH,
        std::string("-Dscandor.zint=") + SCANDOR_ZINT,
        "-Xms256m",
        "-Xmx256m",
        "-XX:+AlwaysPreTouch",
    });
    scandor::bench::loadLibraryFromJava(env);

    scandor::test::JniCallCounter counter(env);
    jclass driverClass = env->FindClass("com/vorzent/testing/StabilityDriver");
    scandor::bench::exitOnJavaException(env, "finding StabilityDriver");
    jobject driver = env->NewObject(driverClass, env->GetMethodID(driverClass, "<init>", "()V"));
    scandor::bench::exitOnJavaException(env, "starting the session");
    jmethodID run = env->GetMethodID(driverClass, "run", "(I)J");
    jmethodID listenerCalls = env->GetMethodID(driverClass, "listenerCalls", "()J");

    jclass systemClass = env->FindClass("java/lang/System");
    jmethodID gc = env->GetStaticMethodID(systemClass, "gc", "()V");

    std::printf("%8s %12s %10s %12s %8s %14s\n", "frame", "resident MB", "malloc MB", "global refs", "reads",
                "listener calls");
    long residentAt1000 = 0;
    int referencesAt1000 = 0;
    long resident = 0;
    int references = 0;
    for (int done = 0; done < frames;) {
        const int step = std::min(500, frames - done);
        const jlong reads = env->CallLongMethod(driver, run, step);
        scandor::bench::exitOnJavaException(env, "the frames");
        done += step;
        settle(env, systemClass, gc);
        resident = residentKb();
        references = counter.newGlobalRef - counter.deleteGlobalRef;
        std::printf("%8d %12.1f %10.1f %12d %8lld %14lld\n", done, resident / 1024.0, mallocInUseKb() / 1024.0,
                    references, static_cast<long long>(reads),
                    static_cast<long long>(env->CallLongMethod(driver, listenerCalls)));
        std::fflush(stdout);
        if (done == 1000) {
            residentAt1000 = resident;
            referencesAt1000 = references;
        }
    }
    env->CallVoidMethod(driver, env->GetMethodID(driverClass, "close", "()V"));
    scandor::bench::exitOnJavaException(env, "closing the session");

    const bool flat = references == referencesAt1000 && resident - residentAt1000 <= kResidentToleranceKb;
    std::printf("from frame 1000 to %d: resident memory %+.1f MB, global references %+d: %s\n", frames,
                (resident - residentAt1000) / 1024.0, references - referencesAt1000, flat ? "flat" : "GROWING");
    return flat ? 0 : 1;
}
