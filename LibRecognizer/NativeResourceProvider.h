#pragma once

#include <jni.h>

#include <vector>

#include "LibCameraUtils/JniUtils/JavaResourceHolder.h"
#include "core-utils/CoreUtils/ResourceProvider.h"
#include "platform/AssetManager.h"

namespace scandor {

// Resources from the application's assets: the resource "name" is the asset
// "vorzent/name.zzip", handed out in place. Owned by a Java ResourceProvider;
// its handle is a NativeResourceProvider*.
class NativeResourceProvider final : public ResourceProvider, public JavaResourceHolder {
public:
    // Holds a global reference to the Java AssetManager until releaseJavaResources.
    NativeResourceProvider(JNIEnv* env, jobject assetManager);
    ~NativeResourceProvider() override = default;

    // Every call opens the asset anew; the bytes stay valid until
    // releaseJavaResources.
    ResourceBuffer loadResource(std::string_view name, ErrorStatus& status) override;
    // Closes the assets and drops the Java reference; a second call does nothing.
    void releaseJavaResources(JNIEnv* env) override;

    size_t openAssetCount() const { return openAssets_.size(); }

private:
    jobject assetManagerRef_ = nullptr;
    AAssetManager* assetManager_ = nullptr;
    std::vector<AAsset*> openAssets_; // in opening order
};

} // namespace scandor
