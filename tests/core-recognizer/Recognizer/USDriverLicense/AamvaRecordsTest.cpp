/*
 * Tests the USDL record types. The licence keys are checked for duplicates and for their overlap
 * with the general keys. An element's identifier view must stay valid through copies and moves
 * when the element owns the text. addElement builds elements with no identifier, and setHeader
 * parses the header numbers.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaElement.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParseResult.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaSubfile.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/LicenceKeys.h"

namespace scandor {
namespace {

// A set the same size as the list proves there are no duplicates; the first and last keys pin the
// list's ends.
TEST(LicenceKeys, AreDistinctAndShareOnlySexWithTheGeneralKeys) {
    std::set<ResultKey> licence(USDL_RESULT_KEYS.begin(), USDL_RESULT_KEYS.end());
    EXPECT_EQ(licence.size(), USDL_RESULT_KEYS.size());
    EXPECT_EQ(USDL_RESULT_KEYS.front(), ResultKey("Document Type"));
    EXPECT_EQ(USDL_RESULT_KEYS.back(), ResultKey("Veteran Indicator"));

    std::vector<std::string> shared;
    for (ResultKey key : GENERAL_RESULT_KEYS) {
        if (licence.count(key) != 0) shared.push_back(key.str());
    }
    EXPECT_EQ(shared, std::vector<std::string>{"Sex"});
}

// The identifier of an element that owns it must follow the element wherever
// it is copied or moved; a view left on the old string would dangle.
void expectOwnIdentifier(const AamvaElement& element, const std::string& id) {
    ASSERT_TRUE(element.ownsElementId);
    EXPECT_EQ(element.elementId, id);
    // The same data pointer shows the view points into this element's own string and not into the
    // one it was copied from.
    EXPECT_EQ(element.elementId.data(), element.ownedElementId.data());
}

TEST(AamvaElement, OwnedIdentifierFollowsCopiesAndMoves) {
    // withOwnedId copies the identifier into the element, so its source may go away.
    const AamvaElement original = AamvaElement::withOwnedId("ZCA", ResultKey(), "", "BLUE");
    expectOwnIdentifier(original, "ZCA");

    std::vector<AamvaElement> elements;
    for (int i = 0; i < 40; ++i) elements.push_back(original);  // reallocations move the earlier ones
    for (const AamvaElement& element : elements) expectOwnIdentifier(element, "ZCA");

    AamvaElement moved(std::move(elements.front()));
    expectOwnIdentifier(moved, "ZCA");
    EXPECT_EQ(moved.value, "BLUE");

    AamvaElement assigned("DAQ", USDL_KEY_CUSTOMER_ID_NUMBER, "Customer ID Number", "X1");
    // Copy assignment over an element that borrowed its identifier must switch it to an owned one.
    assigned = elements.back();
    expectOwnIdentifier(assigned, "ZCA");
    AamvaElement moveAssigned;
    // Move assignment into a default-built element.
    moveAssigned = std::move(assigned);
    expectOwnIdentifier(moveAssigned, "ZCA");
    // The cast selects copy assignment onto itself, which must leave the view pointing at the
    // element's own string.
    moveAssigned = static_cast<const AamvaElement&>(moveAssigned);
    expectOwnIdentifier(moveAssigned, "ZCA");
}

TEST(AamvaElement, BorrowedIdentifierKeepsPointingAtTheConstantText) {
    // Static, so the borrowed text outlives every element that points at it.
    static const char* const id = "DAQ";
    AamvaElement element(id, USDL_KEY_CUSTOMER_ID_NUMBER, "Customer ID Number", "D1234567");
    const AamvaElement copy = element;
    EXPECT_FALSE(copy.ownsElementId);
    // A copy of a borrowing element points at the caller's text itself, not at a copy.
    EXPECT_EQ(copy.elementId.data(), id);
    EXPECT_EQ(copy.outputKey, USDL_KEY_CUSTOMER_ID_NUMBER);
    EXPECT_EQ(copy.value, "D1234567");
}

TEST(AamvaSubfile, AddElementHasNoIdentifier) {
    // The two numbers are passed straight to the subfile constructor; their meaning is set by
    // AamvaSubfile.
    AamvaSubfile subfile("Compact", 9, 120);
    subfile.addElement(USDL_KEY_CUSTOMER_FAMILY_NAME, "Family name", "SMITH");
    ASSERT_EQ(subfile.elements.size(), 1u);
    const AamvaElement& element = subfile.elements[0];
    EXPECT_TRUE(element.elementId.empty());
    EXPECT_FALSE(element.ownsElementId);
    EXPECT_EQ(element.outputKey, USDL_KEY_CUSTOMER_FAMILY_NAME);
    EXPECT_EQ(element.title, "Family name");
    EXPECT_EQ(element.value, "SMITH");
    // Nothing is added to elementIds when the element has no identifier.
    EXPECT_TRUE(subfile.elementIds.empty());
}

TEST(AamvaParseResult, StartsEmptyAndTakesTheHeaderNumbersFromTheirDigits) {
    AamvaParseResult result;
    EXPECT_TRUE(result.documentType.empty());
    EXPECT_TRUE(result.issuerIdentificationNumber.empty());
    EXPECT_TRUE(result.jurisdictionName.empty());
    EXPECT_EQ(result.standardVersion, 0);
    EXPECT_EQ(result.jurisdictionVersion, 0);
    EXPECT_EQ(result.numberOfEntries, 0);
    EXPECT_TRUE(result.subfiles.empty());

    // The number fields take the digits of their text: "08" gives 8, "02" gives 2 and the empty
    // text gives 0.
    result.setHeader("AAMVA", "636014", "California", "08", "", "02");
    EXPECT_EQ(result.documentType, "AAMVA");
    EXPECT_EQ(result.issuerIdentificationNumber, "636014");
    EXPECT_EQ(result.jurisdictionName, "California");
    EXPECT_EQ(result.standardVersion, 8);
    EXPECT_EQ(result.jurisdictionVersion, 0);
    EXPECT_EQ(result.numberOfEntries, 2);
}

} // namespace
} // namespace scandor
