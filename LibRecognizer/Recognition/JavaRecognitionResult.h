#pragma once

#include <jni.h>

#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionData.h"

namespace scandor {

// A new base-class RecognitionData (count 0) holding the source's values,
// key set, owned key texts, flags and type, with nothing shared: element
// lists and detection results are copied deeply. Java reads and destroys it
// on any thread while the engine keeps using the source.
RecognitionData* copyRecognitionDataForJava(const RecognitionData& source);

// A new local reference to the Java result object of the class the result's
// type picks, around a handle to copyRecognitionDataForJava of it; null when
// the object cannot be made (the copy is then freed).
jobject createJavaRecognitionResult(JNIEnv* env, const RecognitionData& result);

} // namespace scandor
