#pragma once

#include <jni.h>

#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Settings/RecognizerSettings.h"

namespace scandor {

// The settings behind Java's array of settings handles, in array order,
// duplicates and disabled settings included; handles of 0 are passed over.
// A null array gives an empty list.
std::vector<RecognizerSettingsPtr> buildSettingsList(JNIEnv* env, jlongArray handles);

} // namespace scandor
