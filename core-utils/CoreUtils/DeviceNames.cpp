/*
 * Name tables indexed by the enum values of DeviceNames.h, matched by position only. An
 * initializer list shorter than its enum's count still compiles and leaves the tail as empty
 * strings.
 */
#include "core-utils/CoreUtils/DeviceNames.h"

namespace scandor {

const std::array<const std::string, DEVICE_MODEL_COUNT> deviceModelNames = {
    "Default",    "iPhone 3GS", "iPhone 4", "iPhone 4S",           "iPhone 5",   "iPhone 5S",
    "iPhone Other", "iPod Touch Old", "iPod Touch Other", "iPad", "iPad 2",     "iPad 3",
    "iPad 4",     "iPad Air/Mini retina", "iPad Other", "Galaxy Nexus",
};

const std::array<const std::string, DEVICE_KIND_COUNT> deviceKindNames = {
    "Default", "iPhone", "iPod Touch", "iPad", "PC",
};

const std::array<const std::string, OS_COUNT> operatingSystemNames = {
    "Android", "iOS", "Windows", "Linux", "MacOSX", "WindowsPhone", "UniversalWindowsPlatform",
};

const std::string debugName = "Debug";

} // namespace scandor
