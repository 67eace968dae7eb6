// The natives of the Java NativeDeviceManager: the device description that
// initialisation copies. The handle is a DeviceInfo*, owned by Java, not counted.

#include "LibCameraUtils/JniUtils/JavaConversion.h"
#include "LibCameraUtils/JniUtils/JniArguments.h"
#include "com_vorzent_hardware_NativeDeviceManager.h"
#include "core-utils/CoreUtils/DeviceInfo.h"

using scandor::DeviceInfo;
using scandor::fromJavaString;
using scandor::isJniTrue;

extern "C" JNIEXPORT jlong JNICALL Java_com_vorzent_hardware_NativeDeviceManager_nativeConstruct(
    JNIEnv* env, jobject, jstring osVersion, jstring manufacturer, jstring model, jstring deviceName,
    jint processorCount, jint maxCpuFrequency, jboolean hardwareBufferAllowed, jboolean eglPbufferUnsupported) {
    auto* info = new DeviceInfo();
    // The platform name is fixed; the other strings come from Java through fromJavaString.
    info->operatingSystem = "Android";
    info->osVersion = fromJavaString(env, osVersion);
    info->manufacturer = fromJavaString(env, manufacturer);
    info->model = fromJavaString(env, model);
    info->deviceName = fromJavaString(env, deviceName);
    // hq and the processor figures are stored as given, without checks.
    info->hq = true;
    info->numberOfProcessors = processorCount;
    info->maxCPUFrequency = maxCpuFrequency;
    info->data = new scandor::StringMap();
    // The Android flags are kept in the data map as the strings "true" and "false".
    info->data->map_["android.hwbuffer.allowed"] = isJniTrue(hardwareBufferAllowed) ? "true" : "false";
    info->data->map_["android.eglpbuffer.unsupported"] = isJniTrue(eglPbufferUnsupported) ? "true" : "false";
    // The description is printed once, after every field is set.
    info->print();
    // Java holds the handle and frees it only through nativeDestruct.
    return scandor::toHandle(info);
}

extern "C" JNIEXPORT void JNICALL Java_com_vorzent_hardware_NativeDeviceManager_nativeDestruct(JNIEnv*, jobject,
                                                                                             jlong handle) {
    // A handle of 0 deletes a null pointer, which does nothing.
    delete scandor::fromHandle<DeviceInfo>(handle);
}
