/*
 * Defines the keys under which a scanned US driver's licence is reported, each a constexpr
 * ResultKey built from its display string. USDL_RESULT_KEYS lists them as an 86-entry array in
 * declaration order, and 86 is exactly the number of keys defined here. The sex key is the shared
 * KEY_SEX rather than a string of its own, so licence results and other results meet under one
 * key. The magnetic-stripe parser chooses among these keys field by field, for example filing
 * height and weight under imperial or metric keys. A new key has to be added to the array as well,
 * and the array's size raised to match.
 */
#pragma once
// The driver's licence result keys, in their fixed order. Every licence value
// is stored under one of them.

#include <array>

#include "core-recognizer/Recognizer/Recognizers/Data/ResultKey.h"
#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"

namespace scandor {

// The magnetic-stripe parser stores "Magnetic" under this key as the first element of every
// subfile it builds, before any track is read.
inline constexpr ResultKey USDL_KEY_DOCUMENT_TYPE{"Document Type"};
// Filled from the first six characters of track 2. When the first of them is not '6', a '6' is put
// in front of the first five instead, so "3600121..." gives "636001".
inline constexpr ResultKey USDL_KEY_ISSUER_IDENTIFICATION_NUMBER{"Issuer Identification Number"};
// Read from track 3's first character.
inline constexpr ResultKey USDL_KEY_STANDARD_VERSION_NUMBER{"Standard Version Number"};
// Gets track 3's second character only when its first character is not '0'. When the first is '0',
// that character goes to SECURITY_VERSION instead.
inline constexpr ResultKey USDL_KEY_JURISDICTION_VERSION_NUMBER{"Jurisdiction Version Number"};
inline constexpr ResultKey USDL_KEY_ISSUING_JURISDICTION{"Issuing jurisdiction"};
// Looked up with jurisdictionName from the issuer number, after any leading '6' has been put back.
inline constexpr ResultKey USDL_KEY_ISSUING_JURISDICTION_NAME{"Issuing jurisdiction name"};
inline constexpr ResultKey USDL_KEY_SOCIAL_SECURITY_NUMBER{"Social Security Number"};
inline constexpr ResultKey USDL_KEY_AKA_SOCIAL_SECURITY_NUMBER{"Alias / AKA Social Security Number"};
inline constexpr ResultKey USDL_KEY_PERMIT_EXPIRATION_DATE{"Driver Permit Expiration Date"};
inline constexpr ResultKey USDL_KEY_PERMIT_IDENTIFIER{"Permit Identifier"};
inline constexpr ResultKey USDL_KEY_PERMIT_ISSUE_DATE{"Driver Permit Issue Date"};
inline constexpr ResultKey USDL_KEY_RESIDENCE_STREET_ADDRESS{"Driver Residence Street Address"};
inline constexpr ResultKey USDL_KEY_RESIDENCE_STREET_ADDRESS_2{"Driver Residence Street Address 2"};
inline constexpr ResultKey USDL_KEY_RESIDENCE_CITY{"Driver Residence City"};
inline constexpr ResultKey USDL_KEY_RESIDENCE_JURISDICTION_CODE{"Driver Residence Jurisdiction Code"};
inline constexpr ResultKey USDL_KEY_RESIDENCE_POSTAL_CODE{"Driver Residence Postal Code"};
inline constexpr ResultKey USDL_KEY_ISSUE_TIMESTAMP{"Issue Timestamp"};
inline constexpr ResultKey USDL_KEY_NUMBER_OF_DUPLICATES{"Number of Duplicates"};
inline constexpr ResultKey USDL_KEY_MEDICAL_INDICATOR{"Medical Indicator/Codes"};
inline constexpr ResultKey USDL_KEY_NON_RESIDENT_INDICATOR{"Non-Resident Indicator"};
inline constexpr ResultKey USDL_KEY_UNIQUE_CUSTOMER_ID{"Unique Customer Identifier"};
inline constexpr ResultKey USDL_KEY_DATA_DISCRIMINATOR{"Data discriminator"};
inline constexpr ResultKey USDL_KEY_JURISDICTION_VEHICLE_CLASS{"Jurisdiction-specific vehicle class"};
inline constexpr ResultKey USDL_KEY_JURISDICTION_RESTRICTION_CODES{"Jurisdiction-specific restriction codes"};
inline constexpr ResultKey USDL_KEY_JURISDICTION_ENDORSEMENT_CODES{"Jurisdiction-specific endorsement codes"};
// Written as month, day, then four-digit year when track 2's month field is "88" or "99", e.g.
// "08012025".
inline constexpr ResultKey USDL_KEY_DOCUMENT_EXPIRATION_DATE{"Document Expiration Date"};
// The month digits followed by the two year digits as read, e.g. month "10" and year "25" give
// "1025". Used for every month field other than "77", "88" and "99".
inline constexpr ResultKey USDL_KEY_DOCUMENT_EXPIRATION_MONTH{"Document Expiration Month"};
// Holds "1" when track 2's month field is "77". No expiry date is stored in that case.
inline constexpr ResultKey USDL_KEY_DOCUMENT_NONEXPIRING{"Document Nonexpiring"};
inline constexpr ResultKey USDL_KEY_CUSTOMER_NAME{"Customer Name"};
inline constexpr ResultKey USDL_KEY_CUSTOMER_FAMILY_NAME{"Customer Family Name"};
inline constexpr ResultKey USDL_KEY_CUSTOMER_FIRST_NAME{"Customer First Name"};
inline constexpr ResultKey USDL_KEY_CUSTOMER_MIDDLE_NAME{"Customer Middle Name"};
inline constexpr ResultKey USDL_KEY_DOCUMENT_ISSUE_DATE{"Document Issue Date"};
// Taken from the eight characters starting five after track 2's '='. They pass through
// normalizeValue before being stored, and the expiry rules read their first characters.
inline constexpr ResultKey USDL_KEY_DATE_OF_BIRTH{"Date of Birth"};
inline constexpr ResultKey USDL_KEY_AKA_DATE_OF_BIRTH{"Alias / AKA Date of Birth"};
// One "Sex" key for licences and the other recognizers.
inline constexpr ResultKey USDL_KEY_SEX = KEY_SEX;
inline constexpr ResultKey USDL_KEY_EYE_COLOR{"Eye Color"};
// Track 3 height is not stored under this key. It goes to HEIGHT_IN or HEIGHT_CM, depending on its
// value.
inline constexpr ResultKey USDL_KEY_HEIGHT{"Height"};
// Chosen when track 3's three height characters read as 300 or more, e.g. "510". "175", or a blank
// field reading as 0, goes to HEIGHT_CM instead. The value is stored trimmed but not converted.
inline constexpr ResultKey USDL_KEY_HEIGHT_IN{"Height in"};
inline constexpr ResultKey USDL_KEY_HEIGHT_CM{"Height cm"};
inline constexpr ResultKey USDL_KEY_FULL_ADDRESS{"Full Address"};
// Track 1's '$'-separated address parts, with empty parts dropped, joined by newlines.
inline constexpr ResultKey USDL_KEY_ADDRESS_STREET{"Address - Street 1"};
// Up to 13 characters of track 1 after its two-character jurisdiction code, ending early at the
// first '^'.
inline constexpr ResultKey USDL_KEY_ADDRESS_CITY{"Address - City"};
// The first two characters of track 1, stored even when empty.
inline constexpr ResultKey USDL_KEY_ADDRESS_JURISDICTION_CODE{"Address - Jurisdiction Code"};
inline constexpr ResultKey USDL_KEY_ADDRESS_POSTAL_CODE{"Address - Postal Code"};
inline constexpr ResultKey USDL_KEY_CUSTOMER_ID_NUMBER{"Customer ID Number"};
// The magnetic stripe's licence number goes here: track 2 from its seventh character up to '=',
// plus any continuation after the birth date.
inline constexpr ResultKey USDL_KEY_DOCUMENT_DISCRIMINATOR{"Document Discriminator"};
inline constexpr ResultKey USDL_KEY_COUNTRY_IDENTIFICATION{"Country Identification"};
inline constexpr ResultKey USDL_KEY_FEDERAL_COMMERCIAL_VEHICLE_CODES{"Federal Commercial Vehicle Codes"};
// Gets track 3's second character when its first character is '0'.
inline constexpr ResultKey USDL_KEY_SECURITY_VERSION{"Security Version"};
inline constexpr ResultKey USDL_KEY_FAMILY_NAME_TRUNCATION{"Family name truncation"};
inline constexpr ResultKey USDL_KEY_FIRST_NAME_TRUNCATION{"First name truncation"};
inline constexpr ResultKey USDL_KEY_MIDDLE_NAME_TRUNCATION{"Middle name truncation"};
// Not filled from the magnetic stripe, which puts every street part into ADDRESS_STREET.
inline constexpr ResultKey USDL_KEY_ADDRESS_STREET_2{"Address - Street 2"};
// Track 3 characters 36 to 38, trimmed and skipped when blank. Eye colour follows at 39 to 41.
inline constexpr ResultKey USDL_KEY_HAIR_COLOR{"Hair color"};
inline constexpr ResultKey USDL_KEY_PLACE_OF_BIRTH{"Place of birth"};
inline constexpr ResultKey USDL_KEY_AUDIT_INFORMATION{"Audit information"};
inline constexpr ResultKey USDL_KEY_INVENTORY_CONTROL_NUMBER{"Inventory control number"};
inline constexpr ResultKey USDL_KEY_AKA_NAME{"Alias / AKA Name"};
inline constexpr ResultKey USDL_KEY_AKA_FAMILY_NAME{"Alias / AKA Family Name"};
inline constexpr ResultKey USDL_KEY_AKA_MIDDLE_NAME{"Alias / AKA Middle Name"};
inline constexpr ResultKey USDL_KEY_AKA_GIVEN_NAME{"Alias / AKA Given Name"};
inline constexpr ResultKey USDL_KEY_AKA_PREFIX_NAME{"Alias / AKA Prefix Name"};
inline constexpr ResultKey USDL_KEY_AKA_SUFFIX_NAME{"Alias / AKA Suffix Name"};
inline constexpr ResultKey USDL_KEY_NAME_PREFIX{"Name Prefix"};
// Track 1's fourth '$'-separated name part, after the family, first and middle names.
inline constexpr ResultKey USDL_KEY_NAME_SUFFIX{"Name Suffix"};
inline constexpr ResultKey USDL_KEY_WEIGHT_RANGE{"Weight Range"};
inline constexpr ResultKey USDL_KEY_RACE_ETHNICITY{"Race / ethnicity"};
inline constexpr ResultKey USDL_KEY_STANDARD_VEHICLE_CLASSIFICATION{"Standard vehicle classification"};
inline constexpr ResultKey USDL_KEY_STANDARD_ENDORSEMENT_CODE{"Standard endorsement code"};
inline constexpr ResultKey USDL_KEY_STANDARD_RESTRICTION_CODE{"Standard restriction code"};
inline constexpr ResultKey USDL_KEY_JURISDICTION_VEHICLE_CLASSIFICATION_DESCRIPTION{"Jurisdiction-specific vehicle classification description"};
inline constexpr ResultKey USDL_KEY_JURISDICTION_ENDORSEMENT_CODE_DESCRIPTION{"Jurisdiction-specific endorsment code description"};
inline constexpr ResultKey USDL_KEY_JURISDICTION_RESTRICTION_CODE_DESCRIPTION{"Jurisdiction-spacific restriction code description"};
inline constexpr ResultKey USDL_KEY_COMPLIANCE_TYPE{"Compliance Type"};
inline constexpr ResultKey USDL_KEY_CARD_REVISION_DATE{"Card Revision Date"};
inline constexpr ResultKey USDL_KEY_HAZMAT_ENDORSEMENT_EXPIRATION_DATE{"HAZMAT Endorsement Expiration Date"};
inline constexpr ResultKey USDL_KEY_LIMITED_DURATION_DOCUMENT_INDICATOR{"Limited Duration Document Indicator"};
// Pounds when the height went to HEIGHT_IN, kilograms otherwise, including when no height was read
// at all.
inline constexpr ResultKey USDL_KEY_WEIGHT_POUNDS{"Weight (pounds)"};
inline constexpr ResultKey USDL_KEY_WEIGHT_KILOGRAMS{"Weight (kilograms)"};
inline constexpr ResultKey USDL_KEY_RESIDENCE_FULL_ADDRESS{"Driver Residence Full Address"};
inline constexpr ResultKey USDL_KEY_UNDER_18_UNTIL{"Under 18 Until"};
inline constexpr ResultKey USDL_KEY_UNDER_19_UNTIL{"Under 19 Until"};
inline constexpr ResultKey USDL_KEY_UNDER_21_UNTIL{"Under 21 Until"};
inline constexpr ResultKey USDL_KEY_ORGAN_DONOR_INDICATOR{"Organ Donor Indicator"};
inline constexpr ResultKey USDL_KEY_VETERAN_INDICATOR{"Veteran Indicator"};

// All licence keys in table order.
inline constexpr std::array<ResultKey, 86> USDL_RESULT_KEYS{
    USDL_KEY_DOCUMENT_TYPE,
    USDL_KEY_ISSUER_IDENTIFICATION_NUMBER,
    USDL_KEY_STANDARD_VERSION_NUMBER,
    USDL_KEY_JURISDICTION_VERSION_NUMBER,
    USDL_KEY_ISSUING_JURISDICTION,
    USDL_KEY_ISSUING_JURISDICTION_NAME,
    USDL_KEY_SOCIAL_SECURITY_NUMBER,
    USDL_KEY_AKA_SOCIAL_SECURITY_NUMBER,
    USDL_KEY_PERMIT_EXPIRATION_DATE,
    USDL_KEY_PERMIT_IDENTIFIER,
    USDL_KEY_PERMIT_ISSUE_DATE,
    USDL_KEY_RESIDENCE_STREET_ADDRESS,
    USDL_KEY_RESIDENCE_STREET_ADDRESS_2,
    USDL_KEY_RESIDENCE_CITY,
    USDL_KEY_RESIDENCE_JURISDICTION_CODE,
    USDL_KEY_RESIDENCE_POSTAL_CODE,
    USDL_KEY_ISSUE_TIMESTAMP,
    USDL_KEY_NUMBER_OF_DUPLICATES,
    USDL_KEY_MEDICAL_INDICATOR,
    USDL_KEY_NON_RESIDENT_INDICATOR,
    USDL_KEY_UNIQUE_CUSTOMER_ID,
    USDL_KEY_DATA_DISCRIMINATOR,
    USDL_KEY_JURISDICTION_VEHICLE_CLASS,
    USDL_KEY_JURISDICTION_RESTRICTION_CODES,
    USDL_KEY_JURISDICTION_ENDORSEMENT_CODES,
    USDL_KEY_DOCUMENT_EXPIRATION_DATE,
    USDL_KEY_DOCUMENT_EXPIRATION_MONTH,
    USDL_KEY_DOCUMENT_NONEXPIRING,
    USDL_KEY_CUSTOMER_NAME,
    USDL_KEY_CUSTOMER_FAMILY_NAME,
    USDL_KEY_CUSTOMER_FIRST_NAME,
    USDL_KEY_CUSTOMER_MIDDLE_NAME,
    USDL_KEY_DOCUMENT_ISSUE_DATE,
    USDL_KEY_DATE_OF_BIRTH,
    USDL_KEY_AKA_DATE_OF_BIRTH,
    USDL_KEY_SEX,
    USDL_KEY_EYE_COLOR,
    USDL_KEY_HEIGHT,
    USDL_KEY_HEIGHT_IN,
    USDL_KEY_HEIGHT_CM,
    USDL_KEY_FULL_ADDRESS,
    USDL_KEY_ADDRESS_STREET,
    USDL_KEY_ADDRESS_CITY,
    USDL_KEY_ADDRESS_JURISDICTION_CODE,
    USDL_KEY_ADDRESS_POSTAL_CODE,
    USDL_KEY_CUSTOMER_ID_NUMBER,
    USDL_KEY_DOCUMENT_DISCRIMINATOR,
    USDL_KEY_COUNTRY_IDENTIFICATION,
    USDL_KEY_FEDERAL_COMMERCIAL_VEHICLE_CODES,
    USDL_KEY_SECURITY_VERSION,
    USDL_KEY_FAMILY_NAME_TRUNCATION,
    USDL_KEY_FIRST_NAME_TRUNCATION,
    USDL_KEY_MIDDLE_NAME_TRUNCATION,
    USDL_KEY_ADDRESS_STREET_2,
    USDL_KEY_HAIR_COLOR,
    USDL_KEY_PLACE_OF_BIRTH,
    USDL_KEY_AUDIT_INFORMATION,
    USDL_KEY_INVENTORY_CONTROL_NUMBER,
    USDL_KEY_AKA_NAME,
    USDL_KEY_AKA_FAMILY_NAME,
    USDL_KEY_AKA_MIDDLE_NAME,
    USDL_KEY_AKA_GIVEN_NAME,
    USDL_KEY_AKA_PREFIX_NAME,
    USDL_KEY_AKA_SUFFIX_NAME,
    USDL_KEY_NAME_PREFIX,
    USDL_KEY_NAME_SUFFIX,
    USDL_KEY_WEIGHT_RANGE,
    USDL_KEY_RACE_ETHNICITY,
    USDL_KEY_STANDARD_VEHICLE_CLASSIFICATION,
    USDL_KEY_STANDARD_ENDORSEMENT_CODE,
    USDL_KEY_STANDARD_RESTRICTION_CODE,
    USDL_KEY_JURISDICTION_VEHICLE_CLASSIFICATION_DESCRIPTION,
    USDL_KEY_JURISDICTION_ENDORSEMENT_CODE_DESCRIPTION,
    USDL_KEY_JURISDICTION_RESTRICTION_CODE_DESCRIPTION,
    USDL_KEY_COMPLIANCE_TYPE,
    USDL_KEY_CARD_REVISION_DATE,
    USDL_KEY_HAZMAT_ENDORSEMENT_EXPIRATION_DATE,
    USDL_KEY_LIMITED_DURATION_DOCUMENT_INDICATOR,
    USDL_KEY_WEIGHT_POUNDS,
    USDL_KEY_WEIGHT_KILOGRAMS,
    USDL_KEY_RESIDENCE_FULL_ADDRESS,
    USDL_KEY_UNDER_18_UNTIL,
    USDL_KEY_UNDER_19_UNTIL,
    USDL_KEY_UNDER_21_UNTIL,
    USDL_KEY_ORGAN_DONOR_INDICATOR,
    USDL_KEY_VETERAN_INDICATOR,
};

} // namespace scandor
