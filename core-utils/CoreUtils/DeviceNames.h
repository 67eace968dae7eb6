/*
 * Enumerations of device models, device kinds and operating systems, numbered from 0 in
 * declaration order, with the name arrays they index declared below. The last entry of each enum
 * counts the ones before it and sizes its array, so the name of entry k is element k.
 */
#pragma once
// Constant names of devices and operating systems, built when the library is loaded.

#include <array>
#include <string>

namespace scandor {

enum DeviceModel {
    DEVICE_MODEL_DEFAULT,
    DEVICE_MODEL_IPHONE_3GS,
    DEVICE_MODEL_IPHONE_4,
    DEVICE_MODEL_IPHONE_4S,
    DEVICE_MODEL_IPHONE_5,
    DEVICE_MODEL_IPHONE_5S,
    DEVICE_MODEL_IPHONE_OTHER,
    DEVICE_MODEL_IPOD_TOUCH_OLD,
    DEVICE_MODEL_IPOD_TOUCH_OTHER,
    DEVICE_MODEL_IPAD,
    DEVICE_MODEL_IPAD_2,
    DEVICE_MODEL_IPAD_3,
    DEVICE_MODEL_IPAD_4,
    DEVICE_MODEL_IPAD_AIR_MINI_RETINA,
    DEVICE_MODEL_IPAD_OTHER,
    DEVICE_MODEL_GALAXY_NEXUS,
    // Must stay last. A model added before it grows deviceModelNames, whose initializer needs the
    // new name at the same position.
    DEVICE_MODEL_COUNT,
};

enum DeviceKind {
    DEVICE_KIND_DEFAULT,
    DEVICE_KIND_IPHONE,
    DEVICE_KIND_IPOD_TOUCH,
    DEVICE_KIND_IPAD,
    DEVICE_KIND_PC,
    DEVICE_KIND_COUNT,
};

enum OperatingSystem {
    OS_ANDROID,
    OS_IOS,
    OS_WINDOWS,
    OS_LINUX,
    OS_MACOSX,
    OS_WINDOWS_PHONE,
    OS_UNIVERSAL_WINDOWS_PLATFORM,
    OS_COUNT,
};

extern const std::array<const std::string, DEVICE_MODEL_COUNT> deviceModelNames;
extern const std::array<const std::string, DEVICE_KIND_COUNT> deviceKindNames;
extern const std::array<const std::string, OS_COUNT> operatingSystemNames;
extern const std::string debugName;

} // namespace scandor
