/*
 * Tests how a native RecognitionData becomes a Java result object, and how Java reads values back
 * through JNI holder functions. createJavaRecognitionResult chooses a Java class from the data
 * type and gives it a handle to a deep copy made by copyRecognitionDataForJava. The
 * NativeResultHolder readers look values up by key text and return defaults on a missing or
 * wrong-typed value. Barcode values come back as BarcodeDetailedData objects, whose elements are
 * reached through their own handles and stay valid after the result handle is destroyed. A zero
 * handle, which is what Java holds after close, reads as an empty result.
 */
#include "LibRecognizer/Recognition/JavaRecognitionResult.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LibCameraUtils/JniUtils/JniArguments.h"
#include "com_vorzent_recognizers_NativeResultHolder.h"
#include "com_vorzent_results_barcode_BarcodeDetailedData.h"
#include "com_vorzent_results_barcode_BarcodeElement.h"
#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Detection/PointsDetectorResult.h"
#include "core-recognizer/Recognizer/Recognizers/Detection/QuadDetectorResult.h"
#include "support/Jvm.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

using test::callJava;
using test::javaBytes;
using test::javaClassName;
using test::javaFloats;
using test::javaText;

// Builds one text element and one byte element. The byte element holds 0x00, 0xFF and 0x80 to
// check that byte values pass through unchanged.
BarcodeDataPtr twoElements() {
    BarcodeDataPtr data(new BarcodeData());
    data->appendElement(TEXT_ELEMENT, ByteArrayPtr(new ByteArray({'A', 'B', 'C'})));
    data->appendElement(BYTE_ELEMENT, ByteArrayPtr(new ByteArray({0x00, 0xFF, 0x80})));
    return data;
}

// The parameters are in the order upper-left, upper-right, lower-left, lower-right. The Java
// corner array reorders them, as ObjectsByValueType checks.
Quadrangle corners(cv::Point upperLeft, cv::Point upperRight, cv::Point lowerLeft, cv::Point lowerRight) {
    Quadrangle quadrangle;
    quadrangle.upperLeft = upperLeft;
    quadrangle.upperRight = upperRight;
    quadrangle.lowerLeft = lowerLeft;
    quadrangle.lowerRight = lowerRight;
    return quadrangle;
}

// Fills the struct tm fields in their own conventions: a zero-based month and years since 1900.
// For example, (7, 3, 2016) stores tm_mon 2 and tm_year 116. The date is marked parsed and keeps
// the given source text.
Date parsedDate(int day, int month, int year, const std::string& text) {
    struct tm time {};
    time.tm_mday = day;
    time.tm_mon = month - 1;
    time.tm_year = year - 1900;
    Date date(time);
    date.parsed_ = true;
    date.sourceText_ = text;
    return date;
}

class JavaRecognitionResultTest : public test::JniTest {
protected:
    // The handle inside a Java result object.
    jlong handleOf(jobject result) {
        // Reads the holder through its Java getter, then reads its long field nativeContext. The
        // class local reference is deleted so that repeated calls inside test loops do not pile up
        // local references.
        jobject holder = callJava(env_, result, "getResultHolder", "()Lcom/vorzent/recognizers/NativeResultHolder;").l;
        jclass cls = env_->GetObjectClass(holder);
        const jlong handle = env_->GetLongField(holder, env_->GetFieldID(cls, "nativeContext", "J"));
        env_->DeleteLocalRef(cls);
        return handle;
    }

    // A native result copy, as createJavaRecognitionResult hands it to Java.
    jlong copyOf(const RecognitionData& data) { return toHandle(copyRecognitionDataForJava(data)); }

    void destruct(jlong handle) {
        Java_com_vorzent_recognizers_NativeResultHolder_nativeDestruct(env_, nullptr, handle);
    }

    // Wraps the JNI string reader and converts the returned jstring to std::string.
    std::string getString(jlong handle, const char* key) {
        return javaText(env_, Java_com_vorzent_recognizers_NativeResultHolder_nativeGetString(env_, nullptr, handle,
                                                                                              env_->NewStringUTF(key)));
    }

    jint getInt(jlong handle, const char* key, jint fallback) {
        return Java_com_vorzent_recognizers_NativeResultHolder_nativeGetInt(env_, nullptr, handle,
                                                                            env_->NewStringUTF(key), fallback);
    }

    jboolean getBool(jlong handle, const char* key, jboolean fallback) {
        return Java_com_vorzent_recognizers_NativeResultHolder_nativeGetBool(env_, nullptr, handle,
                                                                             env_->NewStringUTF(key), fallback);
    }

    jobject getObject(jlong handle, const char* key) {
        return Java_com_vorzent_recognizers_NativeResultHolder_nativeGetObject(env_, nullptr, handle,
                                                                               env_->NewStringUTF(key));
    }

    std::vector<std::string> keys(jlong handle) {
        // Names are pushed in array order, so tests compare the order the native side produced.
        jobjectArray array = Java_com_vorzent_recognizers_NativeResultHolder_nativeGetAllKeys(env_, nullptr, handle);
        std::vector<std::string> names;
        for (jsize i = 0; i < env_->GetArrayLength(array); ++i) {
            names.push_back(javaText(env_, static_cast<jstring>(env_->GetObjectArrayElement(array, i))));
        }
        return names;
    }

    // The BarcodeDetailedData's handle, and its elements as (type, bytes).
    std::vector<std::pair<int, std::vector<uint8_t>>> elementsOf(jobject detailedData) {
        jclass cls = env_->GetObjectClass(detailedData);
        const jlong handle = env_->GetLongField(detailedData, env_->GetFieldID(cls, "nativeContext", "J"));
        // The element count sizes the long array that nativeGetElements fills with one handle per
        // element. Each handle is then read for its type and bytes.
        const jint count =
            Java_com_vorzent_results_barcode_BarcodeDetailedData_nativeGetNumElements(env_, nullptr, handle);
        jlongArray handles = env_->NewLongArray(count);
        Java_com_vorzent_results_barcode_BarcodeDetailedData_nativeGetElements(env_, nullptr, handle, handles);
        std::vector<jlong> elementHandles(static_cast<size_t>(count));
        env_->GetLongArrayRegion(handles, 0, count, elementHandles.data());
        std::vector<std::pair<int, std::vector<uint8_t>>> elements;
        for (jlong element : elementHandles) {
            elements.emplace_back(
                Java_com_vorzent_results_barcode_BarcodeElement_nativeGetElementType(env_, nullptr, element),
                javaBytes(env_, Java_com_vorzent_results_barcode_BarcodeElement_nativeGetElementBytes(env_, nullptr,
                                                                                                      element)));
        }
        return elements;
    }

    void close(jobject closeable) { callJava(env_, closeable, "close", "()V"); }
};

TEST_F(JavaRecognitionResultTest, TheTypeIdChoosesTheJavaClass) {
    // Six listed ids map to specific Java classes. Every other id, including 70 and -1, which no
    // recognizer makes, falls back to the base result class.
    const struct {
        int32_t type;
        const char* javaClass;
    } cases[] = {
        {6, "com.vorzent.recognizers.tavrix.bardecoder.BarDecoderScanResult"},
        {40, "com.vorzent.recognizers.tavrix.pdf417.Pdf417ScanResult"},
        {65, "com.vorzent.recognizers.tavrix.usdl.USDLScanResult"},
        {66, "com.vorzent.recognizers.tavrix.zxing.ZXingScanResult"},
        {68, "com.vorzent.recognizers.tavrix.simnumber.SimNumberScanResult"},
        {69, "com.vorzent.recognizers.LibraryInfoResult"},
        {0, "com.vorzent.recognizers.BaseRecognitionResult"},
        {1, "com.vorzent.recognizers.BaseRecognitionResult"},
        {2, "com.vorzent.recognizers.BaseRecognitionResult"},
        {67, "com.vorzent.recognizers.BaseRecognitionResult"},
        // No recognizer makes these; Java still gets a result it can read.
        {70, "com.vorzent.recognizers.BaseRecognitionResult"},
        {-1, "com.vorzent.recognizers.BaseRecognitionResult"},
    };
    for (const auto& c : cases) {
        RecognitionData data(static_cast<RecognitionDataType>(c.type), "name");
        jobject result = createJavaRecognitionResult(env_, data);
        EXPECT_EQ(javaClassName(env_, result), c.javaClass) << c.type;
        // Every class exposes the same holder, and the name given to RecognitionData is readable
        // under the key "PaymentDataType".
        EXPECT_EQ(getString(handleOf(result), "PaymentDataType"), "name") << c.type;
        close(result);
    }
}

TEST_F(JavaRecognitionResultTest, TheConstructorGetsEmptyThenValid) {
    const struct {
        bool valid;
        bool empty;
    } cases[] = {{true, false}, {false, true}, {true, true}, {false, false}};
    for (const auto& c : cases) {
        RecognitionData data(DATA_TYPE_PDF417, "PDF417");
        data.valid_ = c.valid;
        data.empty_ = c.empty;
        jobject result = createJavaRecognitionResult(env_, data);
        EXPECT_EQ(callJava(env_, result, "isValid", "()Z").z, toJniBoolean(c.valid));
        EXPECT_EQ(callJava(env_, result, "isEmpty", "()Z").z, toJniBoolean(c.empty));
        close(result);
    }
}

// The engine keeps using its results while Java reads and frees the copy,
// possibly on another thread: the copy shares no counted object with them.
TEST_F(JavaRecognitionResultTest, TheCopySharesNoCountedObjectWithTheResult) {
    // The raw pointer is used for setup and reset while keep owns the object until keep.reset
    // below.
    auto* data = new RecognitionData(DATA_TYPE_PDF417, "PDF417");
    RecognitionDataPtr keep(data);
    BarcodeDataPtr elements = twoElements();
    data->value(KEY_RAW_BARCODE_DATA).setBarcodeData(*elements);
    DetectorResultPtr detection(new QuadDetectorResult(2, 1, 100, 80, corners({1, 2}, {3, 4}, {5, 6}, {7, 8})));
    data->value(KEY_DETECTION_RESULT).setObject(detection);
    // Reference counts are taken before copying. Equal counts afterwards show that the copy took
    // no reference to the element or the detector result.
    const int32_t elementCount = elements->elements()[0]->refCount();
    const int32_t detectionCount = detection->refCount();

    RecognitionData* copy = copyRecognitionDataForJava(*data);
    EXPECT_EQ(elements->elements()[0]->refCount(), elementCount);
    EXPECT_EQ(detection->refCount(), detectionCount);
    const BarcodeElements& copied = *copy->find(KEY_RAW_BARCODE_DATA)->asBarcodeElements();
    ASSERT_EQ(copied.size(), 2u);
    // The copied element and its byte buffer are distinct objects from the source's, while their
    // contents are equal.
    EXPECT_NE(copied[0].get(), elements->elements()[0].get());
    EXPECT_NE(copied[0]->bytes().get(), elements->elements()[0]->bytes().get());
    EXPECT_EQ(copied[1]->bytes()->bytes, elements->elements()[1]->bytes()->bytes);
    const DetectorResult* copiedDetection = copy->find(KEY_DETECTION_RESULT)->asObject();
    ASSERT_NE(copiedDetection, nullptr);
    EXPECT_NE(copiedDetection, detection.get());
    EXPECT_EQ(copiedDetection->type_, DETECTOR_RESULT_QUAD);

    // The engine resets its result; Java's copy keeps its values.
    data->reset(true);
    keep.reset();
    // Resetting and freeing the source drops exactly the one reference its value held on the
    // element. The copy never held one.
    EXPECT_EQ(elements->elements()[0]->refCount(), elementCount - 1);
    const jlong handle = toHandle(copy);
    // The copy is read through Java only after the source is gone, so the values must live in the
    // copy itself.
    jobject javaElements = getObject(handle, "RawBarcodeData");
    EXPECT_EQ(elementsOf(javaElements).size(), 2u);
    close(javaElements);
    destruct(handle);
}

// Keys made with valueForOwnedKey carry their own text. The copy must carry that text too, along
// with the type and both flags.
TEST_F(JavaRecognitionResultTest, OwnedKeysAndFlagsAreCopied) {
    RecognitionData data(DATA_TYPE_USDL, "US Driver's License");
    data.valueForOwnedKey("ZVA").setString("jurisdiction value");
    data.valid_ = true;
    data.empty_ = false;
    RecognitionData* copy = copyRecognitionDataForJava(data);
    EXPECT_EQ(copy->type_, DATA_TYPE_USDL);
    EXPECT_TRUE(copy->valid_);
    EXPECT_FALSE(copy->empty_);
    ASSERT_EQ(copy->ownedKeyTexts().count("ZVA"), 1u);
    // The copy's key points into its own text, not into the source's.
    for (const auto& entry : copy->values()) {
        // The copied key's text pointer must equal the copy's own stored string, so the key stays
        // valid after the source is destroyed.
        if (entry.first.view() == "ZVA") {
            EXPECT_EQ(entry.first.text(), copy->ownedKeyTexts().find("ZVA")->data());
        }
    }
    const jlong handle = toHandle(copy);
    EXPECT_EQ(getString(handle, "ZVA"), "jurisdiction value");
    destruct(handle);
}

// Keys are inserted in one order and read back in another. The result is byte-wise sorted:
// uppercase before lowercase, and "Reference" before "ReferenceModel" as its prefix.
// "PaymentDataType" is always present, and a key with a null value is still listed.
TEST_F(JavaRecognitionResultTest, KeysComeInKeyOrder) {
    RecognitionData data(DATA_TYPE_PDF417, "PDF417");
    data.value(KEY_SIM_NUMBER).setString("x");
    data.value(KEY_RAW_BARCODE_DATA).setNull();
    data.value(ResultKey("ReferenceModel")).setInt(1);
    data.value(ResultKey("Reference")).setInt(2);
    const jlong handle = copyOf(data);
    EXPECT_EQ(keys(handle), (std::vector<std::string>{"PaymentDataType", "RawBarcodeData", "Reference",
                                                      "ReferenceModel", "simNumber"}));
    destruct(handle);
}

TEST_F(JavaRecognitionResultTest, StringsAreNeverNull) {
    RecognitionData data(DATA_TYPE_PDF417, "PDF417");
    data.value(KEY_BARCODE_DATA).setString("caf\xC3\xA9");
    data.value(KEY_AMOUNT).setInt(5);
    data.value(KEY_CURRENCY).setNull();
    const jlong handle = copyOf(data);
    // A missing key, a null value and a non-string value all give "" and never a null jstring.
    // Only the non-string case logs. The two-byte UTF-8 sequence must arrive as the same text.
    const struct {
        const char* key;
        const char* text;
        bool logged;
    } cases[] = {
        {"BarcodeData", "caf\xC3\xA9", false},
        {"missing", "", false},
        {"Currency", "", false},
        {"Amount", "", true},
    };
    for (const auto& c : cases) {
        test::LogCapture log;
        jstring text = Java_com_vorzent_recognizers_NativeResultHolder_nativeGetString(env_, nullptr, handle,
                                                                                       env_->NewStringUTF(c.key));
        ASSERT_NE(text, nullptr) << c.key;
        EXPECT_EQ(javaText(env_, text), c.text) << c.key;
        EXPECT_EQ(log.contains("Recognition value is not string!"), c.logged) << c.key;
    }
    destruct(handle);
}

TEST_F(JavaRecognitionResultTest, IntAndBoolReadersFallBackToTheDefault) {
    RecognitionData data(DATA_TYPE_PDF417, "PDF417");
    data.value(KEY_AMOUNT).setInt(-7);
    data.value(KEY_UNCERTAIN).setBool(true);
    data.value(KEY_CURRENCY).setNull();
    const jlong handle = copyOf(data);
    // Each reader returns a value only for its own type. A null or missing value falls back
    // silently. A value of the other type falls back and logs exactly one message, and
    // "PaymentDataType" is a string, so both readers log for it.
    const struct {
        const char* key;
        jint intValue;
        jboolean boolValue;
        const char* intLog;
        const char* boolLog;
    } cases[] = {
        {"Amount", -7, JNI_FALSE, nullptr, "Recognition value is not bool!"},
        {"uncertain", 42, JNI_TRUE, "Recognition value is not int!", nullptr},
        {"Currency", 42, JNI_FALSE, nullptr, nullptr},
        {"missing", 42, JNI_FALSE, nullptr, nullptr},
        {"PaymentDataType", 42, JNI_FALSE, "Recognition value is not int!", "Recognition value is not bool!"},
    };
    for (const auto& c : cases) {
        test::LogCapture log;
        EXPECT_EQ(getInt(handle, c.key, 42), c.intValue) << c.key;
        EXPECT_EQ(log.messages(), c.intLog ? std::vector<std::string>{c.intLog} : std::vector<std::string>{}) << c.key;
        log.clear();
        EXPECT_EQ(getBool(handle, c.key, JNI_FALSE), c.boolValue) << c.key;
        EXPECT_EQ(log.messages(), c.boolLog ? std::vector<std::string>{c.boolLog} : std::vector<std::string>{})
            << c.key;
    }
    // Java booleans reach Java as 0 or 1, whatever the default was.
    EXPECT_EQ(getBool(handle, "missing", 2), JNI_TRUE);
    destruct(handle);
}

TEST_F(JavaRecognitionResultTest, ObjectsByValueType) {
    RecognitionData data(DATA_TYPE_USDL, "US Driver's License");
    data.value(KEY_UNCERTAIN).setBool(true);
    data.value(KEY_AMOUNT).setInt(12);
    data.value(KEY_CURRENCY).setNull();
    data.value(KEY_BARCODE_LOCATION).setQuadrangle(corners({1, 2}, {3, 4}, {5, 6}, {7, 8}));
    data.value(KEY_DATE_OF_BIRTH).setDate(parsedDate(7, 3, 2016, "03072016"));
    Date unparsed = parsedDate(1, 1, 2000, "99/99/9999");
    unparsed.parsed_ = false;
    data.value(ResultKey("DateOfExpiry")).setDate(unparsed);
    data.value(KEY_IMAGE).setByteArray({1, 2, 0xFE});
    const jlong handle = copyOf(data);

    // A missing key and a null value both give a null object.
    EXPECT_EQ(getObject(handle, "missing"), nullptr);
    EXPECT_EQ(getObject(handle, "Currency"), nullptr);

    jobject flag = getObject(handle, "uncertain");
    EXPECT_EQ(javaClassName(env_, flag), "java.lang.Boolean");
    EXPECT_EQ(callJava(env_, flag, "booleanValue", "()Z").z, JNI_TRUE);
    jobject number = getObject(handle, "Amount");
    EXPECT_EQ(javaClassName(env_, number), "java.lang.Integer");
    EXPECT_EQ(callJava(env_, number, "intValue", "()I").i, 12);
    EXPECT_EQ(javaText(env_, static_cast<jstring>(getObject(handle, "PaymentDataType"))), "US Driver's License");

    jobject location = getObject(handle, "BarcodeLocation");
    EXPECT_EQ(javaClassName(env_, location), "com.vorzent.geometry.Quadrilateral");
    // Corners are flattened into x, y pairs in the order upper-left, upper-right, lower-right,
    // lower-left. The input (1,2),(3,4),(5,6),(7,8), given as UL, UR, LL, LR, becomes
    // 1,2,3,4,7,8,5,6.
    EXPECT_EQ(javaFloats(env_, static_cast<jfloatArray>(callJava(env_, location, "getCorners", "()[F").l)),
              (std::vector<float>{1, 2, 3, 4, 7, 8, 5, 6}));

    jobject date = getObject(handle, "DateOfBirth");
    EXPECT_EQ(callJava(env_, date, "getDay", "()I").i, 7);
    EXPECT_EQ(callJava(env_, date, "getMonth", "()I").i, 3);
    EXPECT_EQ(callJava(env_, date, "getYear", "()I").i, 2016);
    EXPECT_EQ(javaText(env_, static_cast<jstring>(callJava(env_, date, "getOriginalText", "()Ljava/lang/String;").l)),
              "03072016");
    // An unparsed date still gives a Java date object, with isParsed false and the original text
    // kept.
    jobject notParsed = getObject(handle, "DateOfExpiry");
    EXPECT_EQ(callJava(env_, notParsed, "isParsed", "()Z").z, JNI_FALSE);
    EXPECT_EQ(
        javaText(env_, static_cast<jstring>(callJava(env_, notParsed, "getOriginalText", "()Ljava/lang/String;").l)),
        "99/99/9999");

    EXPECT_EQ(javaBytes(env_, static_cast<jbyteArray>(getObject(handle, "Image"))), (std::vector<uint8_t>{1, 2, 0xFE}));
    destruct(handle);
}

TEST_F(JavaRecognitionResultTest, BarcodeDataOutlivesTheResult) {
    RecognitionData data(DATA_TYPE_PDF417, "PDF417");
    data.value(KEY_RAW_BARCODE_DATA).setBarcodeData(*twoElements());
    data.value(KEY_RAW_BARCODE_EXTENDED_DATA).setBarcodeData(BarcodeData());
    const jlong handle = copyOf(data);
    // Reading the same key twice gives two separate Java objects. The result handle is destroyed
    // before either object is read, which shows they do not depend on it.
    jobject first = getObject(handle, "RawBarcodeData");
    jobject second = getObject(handle, "RawBarcodeData");
    jobject empty = getObject(handle, "RawBarcodeExtendedData");
    destruct(handle);

    EXPECT_EQ(javaClassName(env_, first), "com.vorzent.results.barcode.BarcodeDetailedData");
    const std::vector<std::pair<int, std::vector<uint8_t>>> expected = {{TEXT_ELEMENT, {'A', 'B', 'C'}},
                                                                        {BYTE_ELEMENT, {0x00, 0xFF, 0x80}}};
    EXPECT_EQ(elementsOf(first), expected);
    // getAllData joins the element bytes in element order: ABC followed by 0x00 0xFF 0x80.
    EXPECT_EQ(javaBytes(env_, static_cast<jbyteArray>(callJava(env_, first, "getAllData", "()[B").l)),
              (std::vector<uint8_t>{'A', 'B', 'C', 0x00, 0xFF, 0x80}));
    // Each read is a copy of its own.
    close(first);
    EXPECT_EQ(elementsOf(second), expected);
    close(second);
    // Empty barcode data still gives an object, with no elements and an empty byte array.
    EXPECT_TRUE(elementsOf(empty).empty());
    EXPECT_TRUE(javaBytes(env_, static_cast<jbyteArray>(callJava(env_, empty, "getAllData", "()[B").l)).empty());
    close(empty);
}

TEST_F(JavaRecognitionResultTest, AShortHandleArrayGetsTheFirstElements) {
    RecognitionData data(DATA_TYPE_PDF417, "PDF417");
    data.value(KEY_RAW_BARCODE_DATA).setBarcodeData(*twoElements());
    const jlong handle = copyOf(data);
    jobject detailed = getObject(handle, "RawBarcodeData");
    jclass cls = env_->GetObjectClass(detailed);
    const jlong holder = env_->GetLongField(detailed, env_->GetFieldID(cls, "nativeContext", "J"));
    // A one-slot array for two elements is filled with just the first handle and raises no Java
    // exception. A null array is also accepted, at 510.
    jlongArray one = env_->NewLongArray(1);
    Java_com_vorzent_results_barcode_BarcodeDetailedData_nativeGetElements(env_, nullptr, holder, one);
    EXPECT_FALSE(env_->ExceptionCheck());
    jlong element = 0;
    env_->GetLongArrayRegion(one, 0, 1, &element);
    EXPECT_EQ(
        javaBytes(env_, Java_com_vorzent_results_barcode_BarcodeElement_nativeGetElementBytes(env_, nullptr, element)),
        (std::vector<uint8_t>{'A', 'B', 'C'}));
    Java_com_vorzent_results_barcode_BarcodeDetailedData_nativeGetElements(env_, nullptr, holder, nullptr);
    close(detailed);
    destruct(handle);
}

// Java holds 0 after close: reads give what a result without values gives.
TEST_F(JavaRecognitionResultTest, AClosedHolderReadsAsEmpty) {
    // Every holder reader given a zero handle returns its empty or default value instead of
    // failing.
    EXPECT_EQ(keys(0), std::vector<std::string>{});
    EXPECT_EQ(getString(0, "BarcodeData"), "");
    EXPECT_EQ(getInt(0, "Amount", 9), 9);
    EXPECT_EQ(getBool(0, "uncertain", JNI_TRUE), JNI_TRUE);
    EXPECT_EQ(getObject(0, "BarcodeData"), nullptr);
    destruct(0);
    // A zero BarcodeDetailedData handle reports no elements and empty data, and destructing it is
    // accepted.
    EXPECT_EQ(Java_com_vorzent_results_barcode_BarcodeDetailedData_nativeGetNumElements(env_, nullptr, 0), 0);
    EXPECT_TRUE(javaBytes(env_, Java_com_vorzent_results_barcode_BarcodeDetailedData_nativeGetAllData(env_, nullptr, 0))
                    .empty());
    Java_com_vorzent_results_barcode_BarcodeDetailedData_nativeDestruct(env_, nullptr, 0);
}

} // namespace
} // namespace scandor
