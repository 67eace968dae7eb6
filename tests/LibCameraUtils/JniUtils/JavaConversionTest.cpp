/*
 * Tests conversions from native data to Java values and back: UTF-8 byte strings to Java strings
 * and back, a quadrangle to eight floats, and a 3x3 transform to nine floats. In the text cases,
 * valid one- to three-byte sequences decode normally and four-byte sequences become surrogate
 * pairs. Zero bytes are kept wherever they sit. A text that isn't valid UTF-8 arrives with each
 * byte as one char of the same value. Each helper deletes the local references it is handed, so
 * long case loops don't pile them up.
 */
#include "LibCameraUtils/JniUtils/JavaConversion.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Jvm.h"

namespace scandor {
namespace {

using test::javaUnits;

class JavaConversionTest : public test::JniTest {
protected:
    // Converts the bytes, reads back the raw UTF-16 units and frees the string, so the units can
    // be compared exactly, zero chars included.
    std::u16string roundTrip(const std::string& bytes) {
        jstring text = toJavaString(env_, bytes);
        EXPECT_NE(text, nullptr);
        std::u16string units = javaUnits(env_, text);
        env_->DeleteLocalRef(text);
        return units;
    }

    // Copies the whole Java float array out and deletes it; the length comes from the array, so a
    // wrong length also fails the comparison.
    std::vector<float> floats(jfloatArray array) {
        std::vector<float> values(static_cast<size_t>(env_->GetArrayLength(array)));
        env_->GetFloatArrayRegion(array, 0, static_cast<jsize>(values.size()), values.data());
        env_->DeleteLocalRef(array);
        return values;
    }
};

struct TextCase {
    const char* name;
    std::string bytes;
    std::u16string units;
};

TEST_F(JavaConversionTest, TextToJava) {
    // Cases with zero bytes build the strings with an explicit length, because a plain literal
    // would end at the first zero.
    const TextCase cases[] = {
        {"empty", "", u""},
        {"ascii", "abc", u"abc"},
        {"two-byte", "\xC3\xA9", u"\u00E9"},
        {"three-byte", "\xE2\x82\xAC", u"\u20AC"},
        {"zero byte inside", std::string("U\0SA", 4), std::u16string(u"U\0SA", 4)},
        {"zero bytes only", std::string("\0\0", 2), std::u16string(2, u'\0')},
        {"zero byte last", std::string("ab\0", 3), std::u16string(u"ab\0", 3)},
        // Invalid texts arrive byte for byte.
        {"lone lead byte", "\xE9", u"\u00E9"},
        {"surrogate", "\xED\xA0\x80", u"\u00ED\u00A0\u0080"},
        {"overlong", "\xC0\xAF", u"\u00C0\u00AF"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\u00F4\u0090\u0080\u0080"},
        {"cut off", "\xE2\x82", u"\u00E2\u0082"},
        {"invalid keeps zero bytes", std::string("\xE9\0a", 3), std::u16string(u"\u00E9\0a", 3)},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", u"\u00F8\u0088\u0080\u0080\u0080"},
        // Four-byte characters arrive as surrogate pairs, not as modified UTF-8 bytes.
        {"emoji", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"emoji in text", "a\xF0\x9F\x98\x80" "b\xC3\xA9", u"a\U0001F600b\u00E9"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"lowest four-byte", "\xF0\x90\x80\x80", u"\U00010000"},
        {"four-byte and a zero byte", std::string("\xF0\x9F\x98\x80\0x", 6), std::u16string(u"\U0001F600\0x", 4)},
        {"zero byte before a four-byte", std::string("\0\xF0\x9F\x98\x80", 5), std::u16string(u"\0\U0001F600", 3)},
        {"overlong four-byte", "\xF0\x8F\xBF\xBF", u"\u00F0\u008F\u00BF\u00BF"},
        {"bad continuation in four-byte", "\xF0\x9F\x28\x80", u"\u00F0\u009F(\u0080"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(roundTrip(c.bytes), c.units) << c.name;
}

TEST_F(JavaConversionTest, AnEmojiArrivesAsOneCodePoint) {
    // Java's own code point methods are used here to check that the surrogate pair counts as one
    // code point, not two.
    jstring text = toJavaString(env_, std::string("\xF0\x9F\x98\x80"));
    jclass stringClass = env_->GetObjectClass(text);
    jmethodID codePointCount = env_->GetMethodID(stringClass, "codePointCount", "(II)I");
    jmethodID codePointAt = env_->GetMethodID(stringClass, "codePointAt", "(I)I");
    const jint count = env_->CallIntMethod(text, codePointCount, 0, env_->GetStringLength(text));
    ASSERT_FALSE(env_->ExceptionCheck());
    const jint first = env_->CallIntMethod(text, codePointAt, 0);
    ASSERT_FALSE(env_->ExceptionCheck());
    EXPECT_EQ(count, 1);
    EXPECT_EQ(first, 0x1F600);
}

TEST_F(JavaConversionTest, TextFromJava) {
    jstring text = env_->NewString(reinterpret_cast<const jchar*>(u"h\u00E9llo"), 5);
    // A two-char UTF-16 input such as U+00E9 comes back as its two-byte UTF-8 form.
    EXPECT_EQ(fromJavaString(env_, text), "h\xC3\xA9llo");
    EXPECT_EQ(fromJavaString(env_, env_->NewStringUTF("")), "");
    // A null jstring gives an empty string rather than failing.
    EXPECT_EQ(fromJavaString(env_, nullptr), "");
}

TEST_F(JavaConversionTest, QuadrangleGoesClockwise) {
    Quadrangle q;
    q.upperLeft = {1, 2};
    q.upperRight = {3, 4};
    q.lowerLeft = {5, 6};
    q.lowerRight = {7, 8};
    // The corners go out in clockwise order (upper left, upper right, lower right, lower left), so
    // the last two pairs are swapped relative to the order of the fields: lower right (7, 8) comes
    // before lower left (5, 6).
    EXPECT_EQ(floats(toJavaFloatArray(env_, q)), (std::vector<float>{1, 2, 3, 4, 7, 8, 5, 6}));
}

TEST_F(JavaConversionTest, TransformInRowMajorOrderWhateverItsLayout) {
    const std::vector<float> expected{1, 2, 3, 4, 5, 6, 7, 8.5f, -9};
    cv::Mat m = (cv::Mat_<double>(3, 3) << 1, 2, 3, 4, 5, 6, 7, 8.5, -9);
    cv::Mat wide = cv::Mat::zeros(5, 6, CV_64F);
    m.copyTo(wide(cv::Rect(2, 1, 3, 3)));
    // The same values in four layouts: continuous, a 3x3 view inside a 5x6 matrix whose rows are
    // six doubles apart, one row of nine, and one column of nine.
    const cv::Mat layouts[] = {m, wide(cv::Rect(2, 1, 3, 3)), m.reshape(1, 1), m.reshape(1, 9)};
    // Without this check the view could be continuous, and the test would no longer cover stepping
    // over row gaps.
    ASSERT_FALSE(layouts[1].isContinuous());
    for (const cv::Mat& layout : layouts) {
        EXPECT_EQ(floats(toJavaFloatArray(env_, layout)), expected) << layout.rows << "x" << layout.cols;
    }
}

TEST_F(JavaConversionTest, TransformOfTheWrongTypeGivesZeros) {
    // A single-precision matrix and an empty one both yield nine zeros, so Java always gets an
    // array of nine.
    EXPECT_EQ(floats(toJavaFloatArray(env_, cv::Mat::eye(3, 3, CV_32F))), std::vector<float>(9, 0.0f));
    EXPECT_EQ(floats(toJavaFloatArray(env_, cv::Mat())), std::vector<float>(9, 0.0f));
}

} // namespace
} // namespace scandor
