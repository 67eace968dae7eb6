#pragma once
// The part of Android's asset-manager interface the library uses. On Android
// the system library provides it; elsewhere platform/AssetManager.cpp stands
// in for it over the files below the root folder held by the Java stand-in
// android.content.res.AssetManager.

#include <jni.h>
#include <sys/types.h>

#ifdef __ANDROID__
#include <android/asset_manager.h>
#include <android/asset_manager_jni.h>
#else

struct AAssetManager;
struct AAsset;

enum {
    AASSET_MODE_UNKNOWN = 0,
    AASSET_MODE_RANDOM = 1,
    AASSET_MODE_STREAMING = 2,
    AASSET_MODE_BUFFER = 3,
};

// The native asset manager of a Java AssetManager; null for a null object.
// It lives as long as the process.
extern "C" AAssetManager* AAssetManager_fromJava(JNIEnv* env, jobject assetManager);
// Null when the file is missing or the name is absolute or climbs out of the
// root ("..").
extern "C" AAsset* AAssetManager_open(AAssetManager* manager, const char* filename, int mode);
extern "C" const void* AAsset_getBuffer(AAsset* asset);
extern "C" off_t AAsset_getLength(AAsset* asset);
extern "C" void AAsset_close(AAsset* asset);

namespace scandor::platform {
// Assets opened and not yet closed, for tests.
int openAssetCount();
} // namespace scandor::platform

#endif
