/*
 * Converts values between native code and Java. toJavaString first checks the whole text as UTF-8.
 * Text the JVM reads whole goes through NewStringUTF; other valid text is re-encoded to UTF-16
 * here; invalid text is widened byte by byte. fromJavaString copies the JVM's characters before
 * releasing them, and the two float-array builders fill a fixed local array and copy it into a new
 * Java array.
 */
#include "LibCameraUtils/JniUtils/JavaConversion.h"

#include <cstdint>
#include <vector>

namespace scandor {

namespace {

// Length of the well-formed UTF-8 sequence at text[i] (RFC 3629), 0 when it is
// malformed; codePoint receives its value.
size_t utf8Sequence(const unsigned char* text, size_t length, size_t i, uint32_t& codePoint) {
    // Callers keep i below length.
    const unsigned char lead = text[i];
    size_t size;
    uint32_t minimum;
    // Lead bytes 0xxxxxxx, 110xxxxx, 1110xxxx and 11110xxx start sequences of 1 to 4 bytes;
    // continuation bytes and any other lead fall to the malformed case.
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        size = 2;
        minimum = 0x80;
        codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        size = 3;
        minimum = 0x800;
        codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        size = 4;
        minimum = 0x10000;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed; length - i cannot underflow since i
    // < length.
    if (length - i < size) return 0;
    for (size_t k = 1; k < size; ++k) {
        const unsigned char next = text[i + k];
        if ((next & 0xC0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Refuses overlong forms (C0 80 decodes to 0, below the 0x80 minimum of two-byte forms),
    // values beyond U+10FFFF and surrogate code points.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
    return size;
}

} // namespace

jstring toJavaString(JNIEnv* env, const char* text, size_t length) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    bool valid = true;
    bool plain = true; // what NewStringUTF reads whole: no zero byte, no 4-byte form
    // One pass sets both flags and stops at the first malformed sequence.
    for (size_t i = 0; i < length;) {
        uint32_t codePoint;
        const size_t size = utf8Sequence(bytes, length, i, codePoint);
        if (size == 0) {
            valid = false;
            break;
        }
        // A zero byte or any 4-byte form sends the text to the manual path below.
        plain = plain && size < 4 && codePoint != 0;
        i += size;
    }

    // Modified UTF-8 differs from UTF-8 only in zero bytes (the JVM stops at
    // the first) and in characters above U+FFFF.
    if (valid && plain) return env->NewStringUTF(text);

    std::vector<jchar> units;
    // No sequence yields more UTF-16 units than it has bytes, so length units always suffice.
    units.reserve(length);
    if (valid) {
        // UTF-16, with surrogate pairs, of the whole text.
        for (size_t i = 0; i < length;) {
            uint32_t codePoint = 0;
            // Every sequence was found well-formed above, so size is never 0 here and the loop
            // always advances.
            i += utf8Sequence(bytes, length, i, codePoint);
            if (codePoint >= 0x10000) {
                // e.g. U+1F600: 0x1F600 - 0x10000 = 0xF600, high unit 0xD800 + 0x3D = 0xD83D, low
                // unit 0xDC00 + 0x200 = 0xDE00.
                codePoint -= 0x10000;
                units.push_back(static_cast<jchar>(0xD800 + (codePoint >> 10)));
                units.push_back(static_cast<jchar>(0xDC00 + (codePoint & 0x3FF)));
            } else {
                units.push_back(static_cast<jchar>(codePoint));
            }
        }
    } else {
        // Each byte becomes the code unit of the same value, which is how ISO-8859-1 maps.
        for (size_t i = 0; i < length; ++i) units.push_back(bytes[i]);
    }
    static const jchar none = 0;
    return env->NewString(units.empty() ? &none : units.data(), static_cast<jsize>(units.size()));
}

std::string fromJavaString(JNIEnv* env, jstring text) {
    // A null string and a failed GetStringUTFChars both give an empty result, the same as an empty
    // Java string.
    if (!text) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) return {};
    // Copied before the release, after which chars may no longer be read.
    std::string result(chars);
    env->ReleaseStringUTFChars(text, chars);
    return result;
}

jfloatArray toJavaFloatArray(JNIEnv* env, const Quadrangle& quadrangle) {
    const jfloat values[8] = {
        static_cast<jfloat>(quadrangle.upperLeft.x),  static_cast<jfloat>(quadrangle.upperLeft.y),
        static_cast<jfloat>(quadrangle.upperRight.x), static_cast<jfloat>(quadrangle.upperRight.y),
        static_cast<jfloat>(quadrangle.lowerRight.x), static_cast<jfloat>(quadrangle.lowerRight.y),
        static_cast<jfloat>(quadrangle.lowerLeft.x),  static_cast<jfloat>(quadrangle.lowerLeft.y),
    };
    // If NewFloatArray fails, null is returned with the JVM's exception pending.
    jfloatArray array = env->NewFloatArray(8);
    if (array) env->SetFloatArrayRegion(array, 0, 8, values);
    return array;
}

jfloatArray toJavaFloatArray(JNIEnv* env, const cv::Mat& matrix) {
    jfloat values[9] = {};
    // Any other matrix gives nine zeros; 3 x 3, 1 x 9 and 9 x 1 all fill in row-major order, and a
    // larger matrix stops after nine elements.
    if (matrix.depth() == CV_64F && matrix.channels() == 1 && matrix.dims == 2) {
        int i = 0;
        for (int r = 0; r < matrix.rows && i < 9; ++r) {
            const double* row = matrix.ptr<double>(r);
            for (int c = 0; c < matrix.cols && i < 9; ++c) values[i++] = static_cast<jfloat>(row[c]);
        }
    }
    jfloatArray array = env->NewFloatArray(9);
    if (array) env->SetFloatArrayRegion(array, 0, 9, values);
    return array;
}

} // namespace scandor
