#pragma once

#include <array>

#include "core-utils/CoreUtils/RefCounted.h"
#include "core-utils/CoreUtils/ResourceCache.h"
#include "core-utils/CoreUtils/ResourceProvider.h"

namespace scandor {

// Where the recognizers get their resources from. Made with a count of 1
// (adopt it with Ref<ResourceContext>(new ResourceContext(p), false)); the
// last release drops the resources, last first.
class ResourceContext : public RefCounted<ResourceContext> {
public:
    // The provider is not owned and must outlive the context.
    explicit ResourceContext(ResourceProvider* provider) : RefCounted<ResourceContext>(1), provider_(provider) {}
    ResourceContext(const ResourceContext&) = delete;
    ResourceContext& operator=(const ResourceContext&) = delete;
    ~ResourceContext() = default;

    ResourceProvider* provider_;
    // Resources the context keeps alive for its users; nothing fills them yet.
    std::array<Ref<CachedResource>, 3> resources_;
};

using ResourceContextPtr = Ref<ResourceContext>;

} // namespace scandor
