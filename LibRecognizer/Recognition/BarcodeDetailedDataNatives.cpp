// Natives of com.vorzent.results.barcode.BarcodeDetailedData and
// BarcodeElement. A holder handle of 0 (a closed object) reads as no elements.

#include <algorithm>
#include <vector>

#include "LibCameraUtils/JniUtils/JniArguments.h"
#include "LibRecognizer/Recognition/BarcodeDetailedDataHolder.h"
#include "LibRecognizer/Recognition/JavaByteArray.h"
#include "com_vorzent_results_barcode_BarcodeDetailedData.h"
#include "com_vorzent_results_barcode_BarcodeElement.h"

using scandor::BarcodeDetailedDataHolder;
using scandor::BarcodeElement;
using scandor::fromHandle;

extern "C" JNIEXPORT void JNICALL Java_com_vorzent_results_barcode_BarcodeDetailedData_nativeDestruct(JNIEnv*, jobject,
                                                                                                      jlong handle) {
    // Deleting the null pointer from handle 0 does nothing. Element handles taken from this holder
    // are invalid afterwards.
    delete fromHandle<BarcodeDetailedDataHolder>(handle);
}

extern "C" JNIEXPORT jint JNICALL
Java_com_vorzent_results_barcode_BarcodeDetailedData_nativeGetNumElements(JNIEnv*, jobject, jlong handle) {
    const BarcodeDetailedDataHolder* holder = fromHandle<BarcodeDetailedDataHolder>(handle);
    // Handle 0 counts as no elements, which matches nativeGetElements, as it then writes nothing.
    return holder ? static_cast<jint>(holder->data().elementCount()) : 0;
}

// Writes as many element handles as the array takes: a short array gets the
// first ones rather than an exception.
extern "C" JNIEXPORT void JNICALL Java_com_vorzent_results_barcode_BarcodeDetailedData_nativeGetElements(
    JNIEnv* env, jobject, jlong handle, jlongArray elements) {
    const BarcodeDetailedDataHolder* holder = fromHandle<BarcodeDetailedDataHolder>(handle);
    // A null Java array is ignored rather than raising an exception.
    if (!holder || !elements) return;
    std::vector<jlong> handles;
    for (const scandor::BarcodeElementPtr& element : holder->data().elements()) {
        // Each handle points into the holder's own copy, so it stays valid only while the holder
        // lives.
        handles.push_back(scandor::toHandle<BarcodeElement>(element.get()));
    }
    // With 5 elements, an array of 2 gets the first two handles. An array of 8 gets all five, and
    // its other entries are left untouched.
    const jsize count = std::min(env->GetArrayLength(elements), static_cast<jsize>(handles.size()));
    if (count > 0) env->SetLongArrayRegion(elements, 0, count, handles.data());
}

extern "C" JNIEXPORT jbyteArray JNICALL
Java_com_vorzent_results_barcode_BarcodeDetailedData_nativeGetAllData(JNIEnv* env, jobject, jlong handle) {
    const BarcodeDetailedDataHolder* holder = fromHandle<BarcodeDetailedDataHolder>(handle);
    // Handle 0 gives an empty byte array, not null.
    if (!holder) return scandor::toJavaByteArray(env, {});
    return scandor::toJavaByteArray(env, holder->data().getAllData()->bytes);
}

extern "C" JNIEXPORT jint JNICALL Java_com_vorzent_results_barcode_BarcodeElement_nativeGetElementType(JNIEnv*, jobject,
                                                                                                       jlong handle) {
    const BarcodeElement* element = fromHandle<BarcodeElement>(handle);
    // Handle 0 reads as TEXT_ELEMENT.
    return element ? element->type() : scandor::TEXT_ELEMENT;
}

extern "C" JNIEXPORT jbyteArray JNICALL
Java_com_vorzent_results_barcode_BarcodeElement_nativeGetElementBytes(JNIEnv* env, jobject, jlong handle) {
    const BarcodeElement* element = fromHandle<BarcodeElement>(handle);
    // Handle 0 likewise gives an empty array. Otherwise the caller gets a new copy of the
    // element's bytes.
    if (!element) return scandor::toJavaByteArray(env, {});
    return scandor::toJavaByteArray(env, element->bytes()->bytes);
}
