#pragma once

#include <jni.h>

namespace scandor {

// A native object that holds Java references, pinned arrays or assets. The
// export that ends it calls releaseJavaResources first and deletes it
// afterwards; destructors never touch Java.
class JavaResourceHolder {
public:
    virtual ~JavaResourceHolder() = default;
    virtual void releaseJavaResources(JNIEnv* env) = 0;

protected:
    JavaResourceHolder() = default;
    JavaResourceHolder(const JavaResourceHolder&) = default;
    JavaResourceHolder& operator=(const JavaResourceHolder&) = default;
};

} // namespace scandor
