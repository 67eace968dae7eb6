/*
 * Turns a native result into a Java result object that owns a private copy.
 * copyRecognitionDataForJava deep-copies the shared parts. createJavaRecognitionResult hands the
 * copy's handle to the Java constructor and frees the copy if construction fails.
 */
#include "LibRecognizer/Recognition/JavaRecognitionResult.h"

#include <vector>

#include "LibCameraUtils/JniUtils/JNICache.h"
#include "LibCameraUtils/JniUtils/JavaExceptions.h"
#include "LibCameraUtils/JniUtils/JniArguments.h"
#include "LibRecognizer/Recognition/BarcodeDetailedDataHolder.h"
#include "LibRecognizer/Recognition/RecognitionResultClasses.h"

namespace scandor {

RecognitionData* copyRecognitionDataForJava(const RecognitionData& source) {
    auto* copy = new RecognitionData(source);
    // The copy shares element lists and detection results with the source
    // through plain counts; give it its own.
    std::vector<ResultKey> sharedKeys;
    // Keys are gathered first and the values are replaced in a second pass, so values() is not
    // walked while entries change.
    for (const auto& [key, value] : copy->values()) {
        if (value.type() == VALUE_BARCODE_DATA || value.type() == VALUE_OBJECT) sharedKeys.push_back(key);
    }
    for (ResultKey key : sharedKeys) {
        RecognitionValue& value = copy->value(key);
        if (const BarcodeElements* elements = value.asBarcodeElements()) {
            // Element lists become a fresh deep copy, and detection results become a clone.
            value.setBarcodeData(*copyBarcodeData(*elements));
        } else if (const DetectorResult* object = value.asObject()) {
            value.setObject(object->clone());
        }
    }
    return copy;
}

jobject createJavaRecognitionResult(JNIEnv* env, const RecognitionData& result) {
    const char* className = recognitionResultClassName(result.type_);
    CachedJavaClass* resultClass = JNICache::getInstance().findClass(env, className);
    if (!resultClass) return nullptr;
    jmethodID constructor = resultClass->getMethodID(env, "<init>", "(JZZ)V", false);
    if (!constructor) return nullptr;

    RecognitionData* copy = copyRecognitionDataForJava(result);
    // The constructor takes the copy's handle, then the empty flag and the valid flag, as the
    // signature (JZZ)V says.
    jobject object = env->NewObject(resultClass->classRef(), constructor, toHandle(copy), toJniBoolean(result.empty_),
                                    toJniBoolean(result.valid_));
    if (clearJavaException(env, className) || !object) {
        delete copy; // Java holds no handle
        return nullptr;
    }
    return object;
}

} // namespace scandor
