/*
 * Turns integer error codes into fixed texts and logs them. The table is indexed directly by code,
 * so position is the only link between a code and its text. Codes the table does not cover,
 * including negative ones, get the shared "Unknown error" text.
 */
#include "core-utils/CoreUtils/ErrorStatus.h"

#include "core-utils/CoreUtils/Log.h"

namespace scandor {

namespace {

const char* const kUnknownError = "Unknown error";

// Entry k is the text for code k, and each known text begins with its code's name. Unused codes
// 30, 31 and 40 hold the unknown text so that every later code keeps its position. Removing a
// filler would shift every following message by one.
const char* const kMessages[] = {
    "STATUS_SUCCESS: Completed successfully",
    "ERROR_STATUS_FAIL: Generic error",
    "ERROR_STATUS_CORE_IMAGE_FAIL: Inconsistency in core image structure",
    "ERROR_STATUS_MALLOC_FAIL: malloc failed",
    "ERROR_STATUS_CALLOC_FAIL: calloc failed",
    "ERROR_STATUS_POINTER_IS_NULL: a pointer should be used but is null",
    "ERROR_STATUS_IMAGE_NOT_GRAYSCALE: image should be grayscale",
    "ERROR_STATUS_INVALID_IMAGE_FORMAT: image not in assumed format",
    "ERROR_STATUS_PDF417_NOT_PRESENT: pdf417 is not present in the image",
    "ERROR_STATUS_KERNEL_NOT_ODD_DIMENSION: kernel for image filter does not have odd dimensions (e.g. for median filtering)",
    "ERROR_STATUS_POINT_OUT_OF_IMAGE: sample point is not in image",
    "ERROR_STATUS_LINES_ARE_PARALLEL: lines intersection cannot be found",
    "ERROR_STATUS_GPU_CONTEXT_NOT_CREATED: gpu context was not created successfuly",
    "ERROR_STATUS_GPU_OUT_OF_MEMORY: there is not enough video memory to upload the texture",
    "ERROR_STATUS_GPU_GENERIC_ERROR: generic GPU error",
    "ERROR_STATUS_GPU_FRAMEBUFFER_BIND_FAILED: framebuffer bind has failed",
    "ERROR_STATUS_GPU_SHADER_COMPILE_FAILED: shader compilation failed",
    "ERROR_STATUS_POINT_NOT_COLLINEAR: point is not collinear to line",
    "ERROR_STATUS_GPUFILTER_INPUT_TEXTURE_NULL: input texture in gpu image filter is NULL",
    "ERROR_STATUS_OCR_LOAD_FAILED: failed to initialize OCR engine (corrupt model file)",
    "ERROR_STATUS_CANCELED: operation has been canceled",
    "ERROR_STATUS_WRONG_PASSWORD: provided password is wrong",
    "ERROR_STATUS_BAD_PDF: error reading PDF",
    "ERROR_STATUS_FILE_NOT_FOUND: file not found",
    "ERROR_STATUS_INDEX_OUT_OF_RANGE: index out of range",
    "ERROR_STATUS_PDF417_INVALID: invalid Pdf417",
    "ERROR_STATUS_PDF417_EC_FAILD: Error correction procedure failed",
    "ERROR_STATUS_XML_PARSE_FAILED: failed to parse XML",
    "ERROR_STATUS_INVALID_XML: unexpected element in XML structure",
    "ERROR_STATUS_QRCODE_NOT_PRESENT: could not locate QR code finder patterns on image",
    kUnknownError, // 30
    kUnknownError, // 31
    "ERROR_STATUS_INVALID_LENGTH: invalid buffer length",
    "ERROR_STATUS_NOT_IMPLEMENTED: requested feature is not implemented",
    "ERROR_STATUS_DESERIALIZATION_FAILED: deserialization has failed",
    "ERROR_STATUS_INCOMPLETE_BARCODE: only part of barcode is read",
    "ERROR_STATUS_NON_EXISTING_ELEMENT: requested element does not exist",
    "ERROR_STATUS_NOT_SUPPORTED: requested feature is not supported in this build",
    "ERROR_STATUS_TOO_BIG_ANGLE: too big angle of detection",
    "ERROR_STATUS_ABBYY_ERROR: Error occurred in ABBYY OCR Engine: ",
    kUnknownError, // 40
    "ERROR_STATUS_DUPLICATE_ENTRY: duplicate entry found where disallowed",
    "ERROR_STATUS_REGEX_SYNTAX_ERROR: syntax error when compiling regular expression. See error log for more information.",
    "ERROR_STATUS_REGEX_INVALID_ALPHABET: empty alphabet given to regular expression which requires non-empty alphabet",
    "ERROR_STATUS_JSON_PARSE_FAILED: failed to parse json",
    "ERROR_STATUS_INVALID_JSON: unexpected element in json structure",
    "ERROR_STATUS_INVALID_IMAGE_SIZE: frame size different from intial frame",
    "ERROR_STATUS_INVALID_MASK_SIZE: mask size different from frame",
};

// Derived from the array itself, so adding a text changes the count and the assertion fails until
// it is updated.
constexpr unsigned kMessageCount = sizeof kMessages / sizeof kMessages[0];
static_assert(kMessageCount == 48, "one text per code 0..47");

} // namespace

const char* errorStatusMessage(int code) {
    // Unsigned comparison: negative codes land above the table too.
    return static_cast<unsigned>(code) < kMessageCount ? kMessages[code] : kUnknownError;
}

void logErrorStatus(int code) {
    // The text goes in as the argument of "%s", so a '%' in any message is printed as it is and is
    // never read as a format.
    logMessage(LOG_ERROR, 0, "ErrorStatus.cpp", 121, "%s", errorStatusMessage(code));
}

} // namespace scandor
