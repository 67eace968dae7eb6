#pragma once
// Intrusive reference counting shared by the library's counted objects.
//
// The count is a plain int: a counted object is used by one thread at a time.
// A new object starts at 0 and its first holder takes it to 1; the release
// that reaches 0 deletes. Objects that must start at 1 are adopted by their
// first holder with Ref<T>(p, false).

#include <cstdint>

#include <boost/intrusive_ptr.hpp>

namespace scandor {

template <class T>
using Ref = boost::intrusive_ptr<T>;

template <class Derived>
class RefCounted {
public:
    void retain() const { ++refCount_; }

    // Deletes through Derived, so a polymorphic Derived needs a virtual destructor.
    void release() const {
        if (--refCount_ == 0) destroy();
    }

    int32_t refCount() const { return refCount_; }

protected:
    RefCounted() = default;
    explicit RefCounted(int32_t initialCount) : refCount_(initialCount) {}
    // A copy starts with a count of its own; assignment never copies a count.
    RefCounted(const RefCounted&) : refCount_(0) {}
    RefCounted& operator=(const RefCounted&) { return *this; }
    ~RefCounted() = default;

private:
    // Out of line: inlined, GCC 12 reports a use after free on paths where
    // the count cannot have reached 0.
    __attribute__((noinline)) void destroy() const { delete static_cast<const Derived*>(this); }

    mutable int32_t refCount_ = 0;
};

template <class Derived>
inline void intrusive_ptr_add_ref(const RefCounted<Derived>* object) {
    object->retain();
}

template <class Derived>
inline void intrusive_ptr_release(const RefCounted<Derived>* object) {
    object->release();
}

} // namespace scandor
