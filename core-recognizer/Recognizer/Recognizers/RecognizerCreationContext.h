#pragma once

namespace scandor {

class DeviceInfo;
class ResourceCache;
class ResourceContext;

// What a recognizer may use while it is made; built for each chain update.
// Nothing is owned.
struct RecognizerCreationContext {
    DeviceInfo* device = nullptr;
    ResourceContext* resourceContext = nullptr;
    ResourceCache* resourceCache = nullptr;
};

} // namespace scandor
