#pragma once

#include <jni.h>

#include <string>

namespace scandor {

// The folder Java names for the library's logs (com.vorzent.util.Log),
// kept process-wide in a buffer of 256 bytes by every initialisation.

// Asks Java and keeps the answer (at most 255 bytes). A null answer, a
// missing class or method or an exception keeps an empty folder; an
// exception is logged and cleared.
void storeLogFolder(JNIEnv* env);

std::string logFolder();

} // namespace scandor
