// Natives of com.vorzent.recognizers.NativeResultHolder: Java reads a result
// copy (copyRecognitionDataForJava) by key. A handle of 0 (a closed holder)
// reads as a result without values.

#include <string>

#include "LibCameraUtils/JniUtils/JNICache.h"
#include "LibCameraUtils/JniUtils/JavaExceptions.h"
#include "LibCameraUtils/JniUtils/JavaConversion.h"
#include "LibCameraUtils/JniUtils/JniArguments.h"
#include "LibRecognizer/Detection/JNIDetectorResultBuilder.h"
#include "LibRecognizer/Recognition/BarcodeDetailedDataHolder.h"
#include "LibRecognizer/Recognition/JavaByteArray.h"
#include "com_vorzent_recognizers_NativeResultHolder.h"
#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionData.h"
#include "core-utils/CoreUtils/Log.h"

namespace scandor {

namespace {

// Boxes the value through Boolean.valueOf. A missing class or method gives null, and so does an
// exception, which is cleared.
jobject boxedBool(JNIEnv* env, bool value) {
    CachedJavaClass* cls = JNICache::getInstance().findClass(env, "java/lang/Boolean");
    if (!cls) return nullptr;
    jmethodID valueOf = cls->getMethodID(env, "valueOf", "(Z)Ljava/lang/Boolean;", true);
    jobject boxed = valueOf ? env->CallStaticObjectMethod(cls->classRef(), valueOf, toJniBoolean(value)) : nullptr;
    return clearJavaException(env, "a Boolean") ? nullptr : boxed;
}

// Follows the same pattern as boxedBool, through Integer.valueOf.
jobject boxedInt(JNIEnv* env, int32_t value) {
    CachedJavaClass* cls = JNICache::getInstance().findClass(env, "java/lang/Integer");
    if (!cls) return nullptr;
    jmethodID valueOf = cls->getMethodID(env, "valueOf", "(I)Ljava/lang/Integer;", true);
    jobject boxed = valueOf ? env->CallStaticObjectMethod(cls->classRef(), valueOf, static_cast<jint>(value)) : nullptr;
    return clearJavaException(env, "an Integer") ? nullptr : boxed;
}

jobject barcodeDetailedData(JNIEnv* env, const BarcodeElements& elements) {
    CachedJavaClass* cls = JNICache::getInstance().findClass(env, "com/vorzent/results/barcode/BarcodeDetailedData");
    if (!cls) return nullptr;
    jmethodID constructor = cls->getMethodID(env, "<init>", "(J)V", false);
    if (!constructor) return nullptr;
    // The holder deep-copies the elements, so the Java object stays readable after this result
    // holder is destroyed. Java's BarcodeDetailedData frees the holder through its nativeDestruct.
    auto* holder = new BarcodeDetailedDataHolder(elements);
    jobject object = env->NewObject(cls->classRef(), constructor, toHandle(holder));
    if (clearJavaException(env, "a BarcodeDetailedData") || !object) {
        delete holder; // Java holds no handle
        return nullptr;
    }
    return object;
}

jobject quadrilateral(JNIEnv* env, const Quadrangle& quadrangle) {
    CachedJavaClass* cls = JNICache::getInstance().findClass(env, "com/vorzent/geometry/Quadrilateral");
    if (!cls) return nullptr;
    jmethodID constructor = cls->getMethodID(env, "<init>", "([F)V", false);
    if (!constructor) return nullptr;
    // The corners go as one float array, and a failed conversion gives null.
    jfloatArray corners = toJavaFloatArray(env, quadrangle);
    if (!corners) return nullptr;
    jobject object = env->NewObject(cls->classRef(), constructor, corners);
    if (clearJavaException(env, "a Quadrilateral")) object = nullptr;
    // Once made, the local array is dropped whether or not the object was built.
    env->DeleteLocalRef(corners);
    return object;
}

jobject dateResult(JNIEnv* env, const Date& date) {
    CachedJavaClass* cls = JNICache::getInstance().findClass(env, "com/vorzent/results/date/DateResult");
    if (!cls) return nullptr;
    // Both branches pass the source text, so a failed conversion ends the call with null before
    // either branch is tried.
    jstring text = toJavaString(env, date.sourceText_);
    if (!text) return nullptr;
    jobject object = nullptr;
    if (date.parsed_) {
        jmethodID create = cls->getMethodID(env, "createFromDMY",
                                            "(IIILjava/lang/String;)Lcom/vorzent/results/date/DateResult;", true);
        if (create) {
            // struct tm counts months from 0 and years from 1900, so tm_mon 0 is passed as month
            // 1, and tm_year is passed plus 1900.
            object = env->CallStaticObjectMethod(cls->classRef(), create, static_cast<jint>(date.tm_.tm_mday),
                                                 static_cast<jint>(date.tm_.tm_mon + 1),
                                                 static_cast<jint>(date.tm_.tm_year + 1900), text);
        }
    } else {
        jmethodID create =
            cls->getMethodID(env, "createFromDMY", "(Ljava/lang/String;)Lcom/vorzent/results/date/DateResult;", true);
        // An unparsed date is built from its source text alone, through the one-argument overload.
        if (create) object = env->CallStaticObjectMethod(cls->classRef(), create, text);
    }
    // One check covers both branches. A thrown exception or a missing method leaves object null.
    if (clearJavaException(env, "a DateResult")) object = nullptr;
    env->DeleteLocalRef(text);
    return object;
}

jobject toJavaObject(JNIEnv* env, const RecognitionValue& value) {
    // Each value type maps to one Java type. VALUE_NULL and OCR results give null, and so does any
    // failure inside the helpers.
    switch (value.type()) {
        case VALUE_NULL:
        case VALUE_OCR_RESULT: return nullptr;
        // asBool and asInt are dereferenced because the type tag already matches.
        case VALUE_BOOL: return boxedBool(env, *value.asBool());
        case VALUE_INT: return boxedInt(env, *value.asInt());
        case VALUE_STRING: return toJavaString(env, *value.asString());
        case VALUE_BARCODE_DATA: return barcodeDetailedData(env, *value.asBarcodeElements());
        case VALUE_QUADRANGLE: return quadrilateral(env, *value.asQuadrangle());
        // Detection results are converted by a fresh JNIDetectorResultBuilder for this env.
        case VALUE_OBJECT: return JNIDetectorResultBuilder(env).createJavaDetectorResult(*value.asObject());
        case VALUE_DATE: return dateResult(env, *value.asDate());
        case VALUE_BYTE_ARRAY: return toJavaByteArray(env, *value.asByteArray());
    }
    // Reached only for a type outside the listed cases. FatalError ends the process and does not
    // return.
    logMessage(LOG_FATAL, 0, "NativeResultHolder.cpp", 183, "FIXME: Switch failed to return data of type %d",
               static_cast<int>(value.type()));
    env->FatalError("Switch failed to return data!");
    return nullptr;
}

} // namespace

} // namespace scandor

using scandor::fromHandle;
using scandor::RecognitionData;
using scandor::ResultKey;

extern "C" JNIEXPORT void JNICALL Java_com_vorzent_recognizers_NativeResultHolder_nativeDestruct(JNIEnv*, jobject,
                                                                                                 jlong handle) {
    // Frees the copy made by copyRecognitionDataForJava. Handle 0 deletes nothing.
    delete fromHandle<RecognitionData>(handle);
}

extern "C" JNIEXPORT jobjectArray JNICALL
Java_com_vorzent_recognizers_NativeResultHolder_nativeGetAllKeys(JNIEnv* env, jobject, jlong handle) {
    const RecognitionData* data = fromHandle<RecognitionData>(handle);
    // The String class is looked up first, so even handle 0 gives null when that class cannot be
    // found.
    scandor::CachedJavaClass* stringClass = scandor::JNICache::getInstance().findClass(env, "java/lang/String");
    if (!stringClass) return nullptr;
    // Handle 0 gives an empty String[] rather than null.
    const jsize count = data ? static_cast<jsize>(data->values().size()) : 0;
    jobjectArray keys = env->NewObjectArray(count, stringClass->classRef(), nullptr);
    // On handle 0 the empty array is returned at once, and a failed allocation returns null.
    if (!keys || !data) return keys;
    jsize index = 0;
    // Keys fill the array in the map's iteration order. Each local reference is dropped after it
    // is stored.
    for (const auto& entry : data->values()) {
        // The key's text is converted with its length, not up to a terminator.
        jstring key = scandor::toJavaString(env, entry.first.text(), static_cast<size_t>(entry.first.length()));
        if (!key) return nullptr; // out of memory; the exception is pending
        env->SetObjectArrayElement(keys, index++, key);
        env->DeleteLocalRef(key);
    }
    return keys;
}

extern "C" JNIEXPORT jstring JNICALL Java_com_vorzent_recognizers_NativeResultHolder_nativeGetString(JNIEnv* env,
                                                                                                     jobject,
                                                                                                     jlong handle,
                                                                                                     jstring key) {
    const RecognitionData* data = fromHandle<RecognitionData>(handle);
    // Handle 0 gives an empty Java string rather than null.
    if (!data) return scandor::toJavaString(env, std::string());
    // The Java key is turned into a native string and wrapped as a ResultKey for the lookup.
    const std::string keyText = scandor::fromJavaString(env, key);
    return scandor::toJavaString(env, data->getString(ResultKey(keyText)));
}

extern "C" JNIEXPORT jint JNICALL Java_com_vorzent_recognizers_NativeResultHolder_nativeGetInt(JNIEnv* env, jobject,
                                                                                               jlong handle,
                                                                                               jstring key,
                                                                                               jint defaultValue) {
    const RecognitionData* data = fromHandle<RecognitionData>(handle);
    // Handle 0 gives the caller's default. Otherwise the default is passed on to getInt.
    if (!data) return defaultValue;
    const std::string keyText = scandor::fromJavaString(env, key);
    return data->getInt(ResultKey(keyText), defaultValue);
}

extern "C" JNIEXPORT jboolean JNICALL Java_com_vorzent_recognizers_NativeResultHolder_nativeGetBool(
    JNIEnv* env, jobject, jlong handle, jstring key, jboolean defaultValue) {
    const RecognitionData* data = fromHandle<RecognitionData>(handle);
    // Any non-zero jboolean counts as true.
    const bool fallback = defaultValue != JNI_FALSE;
    if (!data) return scandor::toJniBoolean(fallback);
    const std::string keyText = scandor::fromJavaString(env, key);
    return scandor::toJniBoolean(data->getBool(ResultKey(keyText), fallback));
}

extern "C" JNIEXPORT jobject JNICALL Java_com_vorzent_recognizers_NativeResultHolder_nativeGetObject(JNIEnv* env,
                                                                                                     jobject,
                                                                                                     jlong handle,
                                                                                                     jstring key) {
    const RecognitionData* data = fromHandle<RecognitionData>(handle);
    // Handle 0 and an unknown key both give null, and so do the value types that toJavaObject maps
    // to null.
    if (!data) return nullptr;
    const std::string keyText = scandor::fromJavaString(env, key);
    const scandor::RecognitionValue* value = data->find(ResultKey(keyText));
    return value ? scandor::toJavaObject(env, *value) : nullptr;
}
