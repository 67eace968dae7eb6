/*
 * Maps a recognition data type id to the JNI name of the Java class that carries its result. A
 * table with one slot per type is filled with the base class, then six types get their own class.
 * The table is built once, on the first call.
 */
#include "LibRecognizer/Recognition/RecognitionResultClasses.h"

#include <array>
#include <cstddef>

#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionDataType.h"

namespace scandor {

namespace {

constexpr const char* kBaseResultClass = "com/vorzent/recognizers/BaseRecognitionResult";

using ClassTable = std::array<const char*, DATA_TYPE_COUNT>;

ClassTable makeClassTable() {
    ClassTable table;
    table.fill(kBaseResultClass);
    table[DATA_TYPE_BAR_DECODER] = "com/vorzent/recognizers/tavrix/bardecoder/BarDecoderScanResult";
    table[DATA_TYPE_PDF417] = "com/vorzent/recognizers/tavrix/pdf417/Pdf417ScanResult";
    table[DATA_TYPE_USDL] = "com/vorzent/recognizers/tavrix/usdl/USDLScanResult";
    table[DATA_TYPE_ZXING] = "com/vorzent/recognizers/tavrix/zxing/ZXingScanResult";
    table[DATA_TYPE_SIM_NUMBER] = "com/vorzent/recognizers/tavrix/simnumber/SimNumberScanResult";
    table[DATA_TYPE_LIBRARY_INFO] = "com/vorzent/recognizers/LibraryInfoResult";
    return table;
}

} // namespace

const char* recognitionResultClassName(int32_t type) {
    static const ClassTable table = makeClassTable();
    // The range check must come before indexing: an id of -1, or DATA_TYPE_COUNT itself, would
    // read outside the array.
    if (type < 0 || type >= DATA_TYPE_COUNT) return kBaseResultClass;
    return table[static_cast<size_t>(type)];
}

} // namespace scandor
