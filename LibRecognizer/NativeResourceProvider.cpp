/*
 * Serves the engine's resources from the Android asset manager that Java hands over. The
 * constructor pins the Java object with a global reference, and loadResource opens the named asset
 * in buffer mode and keeps it open. releaseJavaResources closes every asset and drops the
 * reference. Java owns the provider through the handle from nativeConstruct and frees it through
 * nativeDestruct, which supplies the JNIEnv.
 */
#include "LibRecognizer/NativeResourceProvider.h"

#include <string>

#include "LibCameraUtils/JniUtils/JniArguments.h"
#include "com_vorzent_recognition_ResourceProvider.h"
#include "core-utils/CoreUtils/Log.h"

namespace scandor {

NativeResourceProvider::NativeResourceProvider(JNIEnv* env, jobject assetManager) {
    // Without an asset manager both pointers stay null, and every load fails with
    // ERROR_STATUS_FILE_NOT_FOUND.
    if (assetManager) assetManagerRef_ = env->NewGlobalRef(assetManager);
    // The native manager is usable only while the Java object lives, and the global reference
    // ensures that.
    if (assetManagerRef_) assetManager_ = AAssetManager_fromJava(env, assetManagerRef_);
}

ResourceBuffer NativeResourceProvider::loadResource(std::string_view name, ErrorStatus& status) {
    std::string path = "vorzent/";
    path.append(name);
    path.append(".zzip");
    // A zero byte would end the path early and open another asset.
    AAsset* asset = nullptr;
    if (assetManager_ && name.find('\0') == std::string_view::npos) {
        // Buffer mode lets AAsset_getBuffer hand out the whole content in place.
        asset = AAssetManager_open(assetManager_, path.c_str(), AASSET_MODE_BUFFER);
    }
    if (!asset) {
        logMessage(LOG_ERROR, 0, "NativeResourceProvider.cpp", 50,
                   "Failed to load required asset '%s'. Program will now crash!", path.c_str());
        status = ERROR_STATUS_FILE_NOT_FOUND;
        return {};
    }
    // The asset is kept open so the returned bytes stay valid. A name loaded twice is opened twice
    // and listed twice.
    openAssets_.push_back(asset);
    return {static_cast<const uint8_t*>(AAsset_getBuffer(asset)), static_cast<size_t>(AAsset_getLength(asset))};
}

void NativeResourceProvider::releaseJavaResources(JNIEnv* env) {
    for (AAsset* asset : openAssets_) AAsset_close(asset);
    openAssets_.clear();
    if (assetManagerRef_) env->DeleteGlobalRef(assetManagerRef_);
    table_.clear();
    assetManagerRef_ = nullptr;
    assetManager_ = nullptr;
}

} // namespace scandor

using scandor::NativeResourceProvider;

extern "C" JNIEXPORT jlong JNICALL Java_com_vorzent_recognition_ResourceProvider_nativeConstruct(JNIEnv* env, jobject,
                                                                                               jobject assets) {
    return scandor::toHandle(new NativeResourceProvider(env, assets));
}

extern "C" JNIEXPORT void JNICALL Java_com_vorzent_recognition_ResourceProvider_nativeDestruct(JNIEnv* env, jobject,
                                                                                             jlong handle) {
    NativeResourceProvider* provider = scandor::fromHandle<NativeResourceProvider>(handle);
    if (!provider) return;
    // The destructor is the default one and releases nothing, so the assets and the global
    // reference go here first.
    provider->releaseJavaResources(env);
    delete provider;
}
