/*
 * Tests RecognitionContext and its helpers. clear() drops the results and shared data but keeps
 * the frame, callback and stop flag. SharedDataValue holds either an object or a string, and
 * setting one releases the other. appendLine puts a line feed before every line, including the
 * first.
 */
#include <string>

#include <gtest/gtest.h>

#include "core-recognizer/Recognizer/RecognitionContext.h"
#include "support/TestFrame.h"

namespace scandor {
namespace {

TEST(RecognitionContext, ClearReleasesResultsAndSharedDataOnly) {
    RecognitionContext context;
    RecognitionCallback callback;
    test::TestFrame frame(cv::Mat(4, 4, CV_8UC1, cv::Scalar(0)));
    context.frame_ = &frame;
    context.callback_ = &callback;
    context.stopOnFirstValid_ = false;
    Ref<RecognitionData> result(new RecognitionData(DATA_TYPE_PDF417, "PDF417"));
    context.results_ = {result, nullptr, result};
    BarcodeResultPtr barcode(new BarcodeResult);
    context.sharedData_[SHARED_DATA_PDF417_BARCODE].setObject(barcode);
    context.sharedData_[SHARED_DATA_BARCODE_TEXT].setString("text");
    // Three references: the local Ref plus the two non-null entries of results_; the null entry
    // holds none.
    EXPECT_EQ(result->refCount(), 3);
    // Two references: the local pointer and the shared-data slot.
    EXPECT_EQ(barcode->refCount(), 2);

    context.clear();
    EXPECT_TRUE(context.results_.empty());
    EXPECT_TRUE(context.sharedData_.empty());
    EXPECT_EQ(result->refCount(), 1);
    EXPECT_EQ(barcode->refCount(), 1);
    EXPECT_EQ(context.frame_, &frame);
    EXPECT_EQ(context.callback_, &callback);
    EXPECT_FALSE(context.stopOnFirstValid_);
}

TEST(RecognitionContext, SharedDataValueHoldsOneThing) {
    SharedDataValue value;
    EXPECT_TRUE(value.empty());
    EXPECT_EQ(value.object(), nullptr);
    EXPECT_EQ(value.string(), nullptr);

    BarcodeResultPtr first(new BarcodeResult);
    BarcodeResultPtr second(new BarcodeResult);
    value.setObject(first);
    EXPECT_EQ(value.object(), first);
    value.setObject(second);
    EXPECT_EQ(first->refCount(), 1);
    EXPECT_EQ(value.object(), second);
    value.setString("text");
    EXPECT_EQ(second->refCount(), 1);
    EXPECT_EQ(value.object(), nullptr);
    ASSERT_NE(value.string(), nullptr);
    EXPECT_EQ(*value.string(), "text");
    // Setting a null object leaves the value holding nothing, so it counts as empty again.
    value.setObject(nullptr);
    EXPECT_TRUE(value.empty());
}

TEST(RecognitionContext, AppendLineStartsWithALineFeed) {
    std::string text;
    appendLine(text, "first");
    // An empty line still adds its line feed, which gives the doubled line feed in the expected
    // text.
    appendLine(text, "");
    appendLine(text, "third");
    EXPECT_EQ(text, "\nfirst\n\nthird");
}

} // namespace
} // namespace scandor
