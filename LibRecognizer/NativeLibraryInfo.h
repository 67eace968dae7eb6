#pragma once

#include <jni.h>

#include <string>

namespace scandor {

// The outcome of an initialisation, owned by a Java NativeLibraryInfo.
class NativeLibraryInfo {
public:
    NativeLibraryInfo(std::string errorText, bool ok, bool failed)
        : errorText_(std::move(errorText)), ok_(ok), failed_(failed) {}
    virtual ~NativeLibraryInfo() = default;
    NativeLibraryInfo(const NativeLibraryInfo&) = delete;
    NativeLibraryInfo& operator=(const NativeLibraryInfo&) = delete;

    bool isInitialized() const { return !failed_ && ok_; }
    const std::string& errorText() const { return errorText_; }

private:
    const std::string errorText_; // empty after a successful initialisation
    const bool ok_;
    const bool failed_; // stands for an initialisation that did not take place
};

// A new NativeLibraryInfo as a Java handle.
jlong createNativeLibraryInfo(const std::string& errorText, bool ok, bool failed);

} // namespace scandor
