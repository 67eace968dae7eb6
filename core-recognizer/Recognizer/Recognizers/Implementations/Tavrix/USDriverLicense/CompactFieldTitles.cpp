/*
 * Holds the field titles and licence keys of the compact encoding as a table indexed by group,
 * then by column. The constructor fills it once and lookup only reads it. A field's column is its
 * position in its group's list, so reordering a list changes the key each parsed value is stored
 * under.
 */
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/CompactFieldTitles.h"

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/LicenceKeys.h"
#include "core-utils/CoreUtils/ErrorStatus.h"

namespace scandor {

// Twelve groups make index 11 valid; groups 0 and 4 to 10 stay empty, so any lookup in them fails.
// The list lengths 9, 7, 4 and 17 are the most fields CompactAamvaParser accepts for groups 1, 2,
// 3 and 11.
CompactFieldTitles::CompactFieldTitles() : AamvaVersionDescriptor("2009-2013", "04-08"), rows_(12) {
    rows_[1] = {
        {USDL_KEY_CUSTOMER_FAMILY_NAME, "Family name", {}},
        {USDL_KEY_CUSTOMER_FIRST_NAME, "Given names", {}},
        {USDL_KEY_DATE_OF_BIRTH, "Date of birth", {}},
        {USDL_KEY_DOCUMENT_ISSUE_DATE, "Date of Issue", {}},
        {USDL_KEY_DOCUMENT_EXPIRATION_DATE, "Date of expiry", {}},
        {USDL_KEY_COUNTRY_IDENTIFICATION, "Issuing country", {}},
        {USDL_KEY_ISSUING_JURISDICTION, "Issuing authority", {}},
        {USDL_KEY_CUSTOMER_ID_NUMBER, "Customer identifier", {}},
        {USDL_KEY_STANDARD_VEHICLE_CLASSIFICATION, "Categories of vehicles/restrictions/conditions", {}},
    };
    rows_[2] = {
        {USDL_KEY_SEX, "Cardholder sex", {}},
        {USDL_KEY_HEIGHT_CM, "Height", {}},
        {USDL_KEY_WEIGHT_KILOGRAMS, "Weight", {}},
        {USDL_KEY_EYE_COLOR, "Eye color", {}},
        {USDL_KEY_HAIR_COLOR, "Hair color", {}},
        {USDL_KEY_PLACE_OF_BIRTH, "Place of birth", {}},
        {USDL_KEY_FULL_ADDRESS, "Cardholder address", {}},
    };
    rows_[3] = {
        {USDL_KEY_AUDIT_INFORMATION, "Audit information", {}},
        {USDL_KEY_DOCUMENT_DISCRIMINATOR, "Document discriminator", {}},
        {USDL_KEY_DATA_DISCRIMINATOR, "Data discriminator", {}},
        {USDL_KEY_ISSUER_IDENTIFICATION_NUMBER, "Issuer Identification Number", {}},
    };
    // Three fields carry a default-constructed ResultKey instead of a licence key.
    rows_[11] = {
        {USDL_KEY_FAMILY_NAME_TRUNCATION, "Family name truncation", {}},
        {USDL_KEY_FIRST_NAME_TRUNCATION, "Given names truncation", {}},
        {USDL_KEY_NAME_SUFFIX, "Name suffix", {}},
        {USDL_KEY_AKA_FAMILY_NAME, "Alias / AKA Family Name", {}},
        {USDL_KEY_AKA_GIVEN_NAME, "Alias / AKA Given Name", {}},
        {USDL_KEY_AKA_SUFFIX_NAME, "Alias / AKA Suffix Name", {}},
        {USDL_KEY_RACE_ETHNICITY, "Race / ethnicity", {}},
        {USDL_KEY_JURISDICTION_VEHICLE_CLASSIFICATION_DESCRIPTION,
         "Jurisdiction-specific vehicle classification description", {}},
        {USDL_KEY_JURISDICTION_ENDORSEMENT_CODE_DESCRIPTION, "Jurisdiction-specific endorsement code description", {}},
        {USDL_KEY_JURISDICTION_RESTRICTION_CODE_DESCRIPTION, "Jurisdiction-specific restriction code description", {}},
        {ResultKey(), "Date of first issue per category", {}},
        {ResultKey(), "Separate expiry dates for vehicle classifications", {}},
        {ResultKey(), "Inventory control number", {}},
        {USDL_KEY_COMPLIANCE_TYPE, "Compliance Type", {}},
        {USDL_KEY_CARD_REVISION_DATE, "Card Revision Date", {}},
        {USDL_KEY_HAZMAT_ENDORSEMENT_EXPIRATION_DATE, "HAZMAT Endorsement Expiration Date", {}},
        {USDL_KEY_LIMITED_DURATION_DOCUMENT_INDICATOR, "Limited Duration Documen Indicator", {}},
    };
}

CompactFieldTitles::Entry CompactFieldTitles::lookup(int group, int column, int& status) const {
    // Rejects negative indices and any past the group count or the group's list. Example:
    // lookup(11, 13) gives Compliance Type, while lookup(4, 0) and lookup(12, 0) fail.
    if (group < 0 || group >= static_cast<int>(rows_.size()) || column < 0 ||
        column >= static_cast<int>(rows_[static_cast<size_t>(group)].size())) {
        status = ERROR_STATUS_FAIL;
        // The value-initialised Entry has empty views and a default ResultKey.
        return {};
    }
    status = STATUS_SUCCESS;
    return rows_[static_cast<size_t>(group)][static_cast<size_t>(column)];
}

} // namespace scandor
