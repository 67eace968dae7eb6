/*
 * Defines every general result key as a compile-time ResultKey over a string literal and gathers
 * them into GENERAL_RESULT_KEYS in the same order as they are declared. Each constant's text lives
 * in static storage, so a key copied out of this header cannot dangle the way a key built from a
 * std::string can. Keys are matched by exact, case-sensitive unsigned byte comparison, so the
 * spelling and casing written here are the whole identity of a key. A key's position in the array
 * is its index.
 */
#pragma once
// The general result keys, shared by the recognizers and Java, in their fixed order.

#include <array>

#include "core-recognizer/Recognizer/Recognizers/Data/ResultKey.h"

namespace scandor {

// The literal constructor takes its length from the array size minus the terminating NUL: "Amount"
// is a char[7], so the key has length 6 and the NUL is never compared.
inline constexpr ResultKey KEY_AMOUNT{"Amount"};
inline constexpr ResultKey KEY_CURRENCY{"Currency"};
inline constexpr ResultKey KEY_IBAN{"IBAN"};
inline constexpr ResultKey KEY_BIC{"BIC"};
inline constexpr ResultKey KEY_ACCOUNT{"Account"};
// A key that is a prefix of another sorts before it: compare("Reference", "ReferenceModel") walks
// the nine shared bytes without finding a difference, then returns -1 because 9 < 14.
inline constexpr ResultKey KEY_REFERENCE{"Reference"};
inline constexpr ResultKey KEY_REFERENCE_MODEL{"ReferenceModel"};
inline constexpr ResultKey KEY_REFERENCE_STATUS{"ReferenceStatus"};
inline constexpr ResultKey KEY_BANK_CODE{"BankCode"};
inline constexpr ResultKey KEY_RECIPIENT_NAME{"RecipientName"};
inline constexpr ResultKey KEY_RECIPIENT_ADDRESS{"RecipientAddress"};
inline constexpr ResultKey KEY_RECIPIENT_DETAILED_ADDRESS{"RecipientDetailedAddress"};
inline constexpr ResultKey KEY_RECIPIENT_PLACE{"RecipientPlace"};
inline constexpr ResultKey KEY_RECIPIENT_STREET{"RecipientStreet"};
inline constexpr ResultKey KEY_BANK_NAME{"BankName"};
inline constexpr ResultKey KEY_FORM_ID{"FormID"};
inline constexpr ResultKey KEY_FORM_TYPE{"FormType"};
inline constexpr ResultKey KEY_FORM_VERSION{"FormVersion"};
inline constexpr ResultKey KEY_FORM_FUNCTION{"FormFunction"};
inline constexpr ResultKey KEY_PAYMENT_DESCRIPTION{"PaymentDescription"};
// Payer keys are whole strings of their own: "PayerIBAN" and "IBAN" already differ at their first
// byte ('P' 0x50 against 'I' 0x49), so a lookup with one never yields the other.
inline constexpr ResultKey KEY_PAYER_IBAN{"PayerIBAN"};
inline constexpr ResultKey KEY_PAYER_ACCOUNT{"PayerAccount"};
inline constexpr ResultKey KEY_PAYER_BANK_CODE{"PayerBankCode"};
inline constexpr ResultKey KEY_PAYER_REFERENCE{"PayerReference"};
inline constexpr ResultKey KEY_PAYER_REFERENCE_MODEL{"PayerReferenceModel"};
inline constexpr ResultKey KEY_PAYER_REFERENCE_STATUS{"PayerReferenceStatus"};
inline constexpr ResultKey KEY_PAYER_ID{"PayerID"};
inline constexpr ResultKey KEY_PAYER_NAME{"PayerName"};
inline constexpr ResultKey KEY_PAYER_ADDRESS{"PayerAddress"};
inline constexpr ResultKey KEY_PAYER_DETAILED_ADDRESS{"PayerDetailedAddress"};
inline constexpr ResultKey KEY_PAYMENT_DATA_TYPE{"PaymentDataType"};
inline constexpr ResultKey KEY_DUE_DATE{"DueDate"};
inline constexpr ResultKey KEY_PAYMENT_DESCRIPTION_CODE{"PaymentDescriptionCode"};
inline constexpr ResultKey KEY_PAYER_PLACE{"PayerPlace"};
inline constexpr ResultKey KEY_PAYER_STREET{"PayerStreet"};
inline constexpr ResultKey KEY_DEPOSIT{"Deposit"};
inline constexpr ResultKey KEY_WITHDRAW{"Withdraw"};
inline constexpr ResultKey KEY_SLIP_ID{"SlipID"};
inline constexpr ResultKey KEY_PURPOSE_CODE{"PurposeCode"};
inline constexpr ResultKey KEY_TAX_NUMBER{"TaxNumber"};
inline constexpr ResultKey KEY_CUSTOMER_DATA{"CustomerData"};
// Casing is part of the key: a lookup text spelled "RawResult" would not find this key, since 'R'
// (0x52) and 'r' (0x72) differ at the first byte.
inline constexpr ResultKey KEY_RAW_RESULT{"rawResult"};
inline constexpr ResultKey KEY_PRUFZIFFER{"Prufziffer"};
inline constexpr ResultKey KEY_BELEGART{"Belegart"};
inline constexpr ResultKey KEY_VERTRAGSKONTO{"Vertragskonto"};
inline constexpr ResultKey KEY_SORTING_CODE{"SortingCode"};
inline constexpr ResultKey KEY_TRANSACTION_CODE{"TransactionCode"};
inline constexpr ResultKey KEY_DISPLAY_DATA{"DisplayData"};
inline constexpr ResultKey KEY_POSTINGKEY{"Postingkey"};
inline constexpr ResultKey KEY_LIB_INFO{"LibInfo"};
// Under compare, "code128" sorts before "code39" because their third bytes are '1' (0x31) and '3'
// (0x33), so ordering by key does not follow the numbers in the names.
inline constexpr ResultKey KEY_CODE39{"code39"};
inline constexpr ResultKey KEY_CODE128{"code128"};
inline constexpr ResultKey KEY_PDF417{"pdf417"};
inline constexpr ResultKey KEY_RAWCODE39{"Rawcode39"};
inline constexpr ResultKey KEY_RAWCODE128{"Rawcode128"};
inline constexpr ResultKey KEY_RAWPDF417{"Rawpdf417"};
// "BarcodeData" is not a prefix of "BarcodeExtendedData": the two part at the eighth byte ('D'
// against 'E'), so each is a separate lookup.
inline constexpr ResultKey KEY_BARCODE_DATA{"BarcodeData"};
inline constexpr ResultKey KEY_BARCODE_LOCATION{"BarcodeLocation"};
inline constexpr ResultKey KEY_RAW_BARCODE_DATA{"RawBarcodeData"};
inline constexpr ResultKey KEY_BARCODE_EXTENDED_DATA{"BarcodeExtendedData"};
inline constexpr ResultKey KEY_RAW_BARCODE_EXTENDED_DATA{"RawBarcodeExtendedData"};
inline constexpr ResultKey KEY_BILL_NUMBER{"BillNumber"};
inline constexpr ResultKey KEY_CUSTOMER_NUMBER{"CustomerNumber"};
inline constexpr ResultKey KEY_OCRRESULT{"OCRResult"};
inline constexpr ResultKey KEY_UTILITY_ID{"UtilityID"};
inline constexpr ResultKey KEY_SUBSCRIBER_NUMBER{"SubscriberNumber"};
inline constexpr ResultKey KEY_MRTDRAW{"MRTDRaw"};
inline constexpr ResultKey KEY_MRTD_DOCUMENT_TYPE{"MrtdDocumentType"};
inline constexpr ResultKey KEY_DOCUMENT_CODE{"DocumentCode"};
inline constexpr ResultKey KEY_ISSUER{"Issuer"};
inline constexpr ResultKey KEY_DOCUMENT_NUMBER{"DocumentNumber"};
// "Opt1" and "Opt2" have the same length and differ only in their last byte, so compare checks all
// four bytes before returning -1 for Opt1 against Opt2.
inline constexpr ResultKey KEY_OPT1{"Opt1"};
inline constexpr ResultKey KEY_DATE_OF_BIRTH{"DateOfBirth"};
inline constexpr ResultKey KEY_SEX{"Sex"};
inline constexpr ResultKey KEY_DATE_OF_EXPIRY{"DateOfExpiry"};
inline constexpr ResultKey KEY_NATIONALITY{"Nationality"};
inline constexpr ResultKey KEY_OPT2{"Opt2"};
inline constexpr ResultKey KEY_PRIMARY_ID{"PrimaryId"};
inline constexpr ResultKey KEY_SECONDARY_ID{"SecondaryId"};
inline constexpr ResultKey KEY_MRTD_PARSED{"MrtdParsed"};
inline constexpr ResultKey KEY_MRTD_VERIFIED{"MrtdVerified"};
inline constexpr ResultKey KEY_ALIEN_NUMBER{"AlienNumber"};
// Lookups use exact bytes, so any text built to find this key must copy this literal letter for
// letter.
inline constexpr ResultKey KEY_APPLICATION_RECIEPT_NUMBER{"ApplicationRecieptNumber"};
inline constexpr ResultKey KEY_IMMIGRANT_CASE_NUMBER{"ImmigrantCaseNumber"};
// From here on the keys begin in lower case. That makes no difference to lookup, but it does to
// order: every key that starts with an upper-case letter sorts before every key that starts with a
// lower-case one.
inline constexpr ResultKey KEY_UNCERTAIN{"uncertain"};
inline constexpr ResultKey KEY_AUTHORITY{"authority"};
inline constexpr ResultKey KEY_EXECUTION_DATE{"executionDate"};
inline constexpr ResultKey KEY_CREDITOR_ID{"creditorId"};
inline constexpr ResultKey KEY_MANDATE_ID{"mandateId"};
inline constexpr ResultKey KEY_DATE_OF_SIGNATURE{"dateOfSignature"};
inline constexpr ResultKey KEY_PERIODIC_TIME_UNIT{"periodicTimeUnit"};
inline constexpr ResultKey KEY_PERIODIC_TIME_UNIT_ROTATION{"periodicTimeUnitRotation"};
inline constexpr ResultKey KEY_PERIODIC_FIRST_EXECUTION_DATE{"periodicFirstExecutionDate"};
inline constexpr ResultKey KEY_PERIODIC_LAST_EXECUTION_DATE{"periodicLastExecutionDate"};
inline constexpr ResultKey KEY_OWNER_FIRST_NAME{"ownerFirstName"};
inline constexpr ResultKey KEY_OWNER_LAST_NAME{"ownerLastName"};
inline constexpr ResultKey KEY_OWNER_FULL_NAME{"ownerFullName"};
inline constexpr ResultKey KEY_OWNER_ADDRESS{"ownerAddress"};
inline constexpr ResultKey KEY_OWNER_ADDRESS_STREET{"ownerAddressStreet"};
inline constexpr ResultKey KEY_OWNER_ADDRESS_ZIP_CODE{"ownerAddressZipCode"};
inline constexpr ResultKey KEY_OWNER_ADDRESS_CITY{"ownerAddressCity"};
inline constexpr ResultKey KEY_OWNER_ADDRESS_STATE{"ownerAddressState"};
// This key and the next both have length 14 and differ only in their last byte ('a' against 'e'),
// so a single mistyped letter in a lookup text selects the other key without any error.
inline constexpr ResultKey KEY_OWNER_BIRTH_DATA{"ownerBirthData"};
inline constexpr ResultKey KEY_OWNER_BIRTH_DATE{"ownerBirthDate"};
inline constexpr ResultKey KEY_OWNER_SEX{"ownerSex"};
inline constexpr ResultKey KEY_OWNER_RELIGION{"ownerReligion"};
inline constexpr ResultKey KEY_DOCUMENT_ISSUE_DATE{"documentIssueDate"};
inline constexpr ResultKey KEY_DOCUMENT_EXPIRY_DATE{"documentExpiryDate"};
inline constexpr ResultKey KEY_DOCUMENT_ISSUING_AUTHORITY{"documentIssuingAuthority"};
inline constexpr ResultKey KEY_PERSONAL_NUMBER{"personalNumber"};
inline constexpr ResultKey KEY_DRIVER_NUMBER{"driverNumber"};
inline constexpr ResultKey KEY_NRIC_NUMBER{"nricNumber"};
inline constexpr ResultKey KEY_OPTIONAL_DATA{"optionalData"};
inline constexpr ResultKey KEY_OCR_LINE_RESULT{"ocrLineResult"};
inline constexpr ResultKey KEY_DETECTION_RESULT{"detectionResult"};
inline constexpr ResultKey KEY_COUNTRY_ID{"countryId"};
inline constexpr ResultKey KEY_INVOICE_ID{"invoiceId"};
inline constexpr ResultKey KEY_VARIABLE_SYMBOL{"variableSymbol"};
inline constexpr ResultKey KEY_CONSTANT_SYMBOL{"constantSymbol"};
inline constexpr ResultKey KEY_SPECIFIC_SYMBOL{"specificSymbol"};
inline constexpr ResultKey KEY_PAYMENT_TYPE{"paymentType"};
inline constexpr ResultKey KEY_DOCUMENT_CLASSIFICATION{"documentClassification"};
inline constexpr ResultKey KEY_DOCUMENT_BOTH_SIDES_MATCH{"documentBothSidesMatch"};
inline constexpr ResultKey KEY_ACCOUNT_PREFIX{"accountPrefix"};
inline constexpr ResultKey KEY_IMAGE{"Image"};
inline constexpr ResultKey KEY_LIVENESS_STATUS{"livenessStatus"};
inline constexpr ResultKey KEY_SIM_NUMBER{"simNumber"};
inline constexpr ResultKey KEY_PRODUCT_CODE{"productCode"};
inline constexpr ResultKey KEY_SERVICE_CODE{"serviceCode"};
inline constexpr ResultKey KEY_PROCESSING_CODE{"processingCode"};
inline constexpr ResultKey KEY_OPERATIONAL_CODE{"operationalCode"};
inline constexpr ResultKey KEY_ORIENTATION_NUMBER{"orientationNumber"};
inline constexpr ResultKey KEY_VERSION{"version"};

// The size is written out and must equal the number of entries. A surplus entry fails to compile,
// while a missing one leaves the last element a default-constructed, empty key. Positions count
// from 0, so KEY_AMOUNT is at index 0 and KEY_VERSION at index 132. Inserting a key anywhere but
// the end moves the index of every later key.
inline constexpr std::array<ResultKey, 133> GENERAL_RESULT_KEYS{
    KEY_AMOUNT,
    KEY_CURRENCY,
    KEY_IBAN,
    KEY_BIC,
    KEY_ACCOUNT,
    KEY_REFERENCE,
    KEY_REFERENCE_MODEL,
    KEY_REFERENCE_STATUS,
    KEY_BANK_CODE,
    KEY_RECIPIENT_NAME,
    KEY_RECIPIENT_ADDRESS,
    KEY_RECIPIENT_DETAILED_ADDRESS,
    KEY_RECIPIENT_PLACE,
    KEY_RECIPIENT_STREET,
    KEY_BANK_NAME,
    KEY_FORM_ID,
    KEY_FORM_TYPE,
    KEY_FORM_VERSION,
    KEY_FORM_FUNCTION,
    KEY_PAYMENT_DESCRIPTION,
    KEY_PAYER_IBAN,
    KEY_PAYER_ACCOUNT,
    KEY_PAYER_BANK_CODE,
    KEY_PAYER_REFERENCE,
    KEY_PAYER_REFERENCE_MODEL,
    KEY_PAYER_REFERENCE_STATUS,
    KEY_PAYER_ID,
    KEY_PAYER_NAME,
    KEY_PAYER_ADDRESS,
    KEY_PAYER_DETAILED_ADDRESS,
    KEY_PAYMENT_DATA_TYPE,
    KEY_DUE_DATE,
    KEY_PAYMENT_DESCRIPTION_CODE,
    KEY_PAYER_PLACE,
    KEY_PAYER_STREET,
    KEY_DEPOSIT,
    KEY_WITHDRAW,
    KEY_SLIP_ID,
    KEY_PURPOSE_CODE,
    KEY_TAX_NUMBER,
    KEY_CUSTOMER_DATA,
    KEY_RAW_RESULT,
    KEY_PRUFZIFFER,
    KEY_BELEGART,
    KEY_VERTRAGSKONTO,
    KEY_SORTING_CODE,
    KEY_TRANSACTION_CODE,
    KEY_DISPLAY_DATA,
    KEY_POSTINGKEY,
    KEY_LIB_INFO,
    KEY_CODE39,
    KEY_CODE128,
    KEY_PDF417,
    KEY_RAWCODE39,
    KEY_RAWCODE128,
    KEY_RAWPDF417,
    KEY_BARCODE_DATA,
    KEY_BARCODE_LOCATION,
    KEY_RAW_BARCODE_DATA,
    KEY_BARCODE_EXTENDED_DATA,
    KEY_RAW_BARCODE_EXTENDED_DATA,
    KEY_BILL_NUMBER,
    KEY_CUSTOMER_NUMBER,
    KEY_OCRRESULT,
    KEY_UTILITY_ID,
    KEY_SUBSCRIBER_NUMBER,
    KEY_MRTDRAW,
    KEY_MRTD_DOCUMENT_TYPE,
    KEY_DOCUMENT_CODE,
    KEY_ISSUER,
    KEY_DOCUMENT_NUMBER,
    KEY_OPT1,
    KEY_DATE_OF_BIRTH,
    KEY_SEX,
    KEY_DATE_OF_EXPIRY,
    KEY_NATIONALITY,
    KEY_OPT2,
    KEY_PRIMARY_ID,
    KEY_SECONDARY_ID,
    KEY_MRTD_PARSED,
    KEY_MRTD_VERIFIED,
    KEY_ALIEN_NUMBER,
    KEY_APPLICATION_RECIEPT_NUMBER,
    KEY_IMMIGRANT_CASE_NUMBER,
    KEY_UNCERTAIN,
    KEY_AUTHORITY,
    KEY_EXECUTION_DATE,
    KEY_CREDITOR_ID,
    KEY_MANDATE_ID,
    KEY_DATE_OF_SIGNATURE,
    KEY_PERIODIC_TIME_UNIT,
    KEY_PERIODIC_TIME_UNIT_ROTATION,
    KEY_PERIODIC_FIRST_EXECUTION_DATE,
    KEY_PERIODIC_LAST_EXECUTION_DATE,
    KEY_OWNER_FIRST_NAME,
    KEY_OWNER_LAST_NAME,
    KEY_OWNER_FULL_NAME,
    KEY_OWNER_ADDRESS,
    KEY_OWNER_ADDRESS_STREET,
    KEY_OWNER_ADDRESS_ZIP_CODE,
    KEY_OWNER_ADDRESS_CITY,
    KEY_OWNER_ADDRESS_STATE,
    KEY_OWNER_BIRTH_DATA,
    KEY_OWNER_BIRTH_DATE,
    KEY_OWNER_SEX,
    KEY_OWNER_RELIGION,
    KEY_DOCUMENT_ISSUE_DATE,
    KEY_DOCUMENT_EXPIRY_DATE,
    KEY_DOCUMENT_ISSUING_AUTHORITY,
    KEY_PERSONAL_NUMBER,
    KEY_DRIVER_NUMBER,
    KEY_NRIC_NUMBER,
    KEY_OPTIONAL_DATA,
    KEY_OCR_LINE_RESULT,
    KEY_DETECTION_RESULT,
    KEY_COUNTRY_ID,
    KEY_INVOICE_ID,
    KEY_VARIABLE_SYMBOL,
    KEY_CONSTANT_SYMBOL,
    KEY_SPECIFIC_SYMBOL,
    KEY_PAYMENT_TYPE,
    KEY_DOCUMENT_CLASSIFICATION,
    KEY_DOCUMENT_BOTH_SIDES_MATCH,
    KEY_ACCOUNT_PREFIX,
    KEY_IMAGE,
    KEY_LIVENESS_STATUS,
    KEY_SIM_NUMBER,
    KEY_PRODUCT_CODE,
    KEY_SERVICE_CODE,
    KEY_PROCESSING_CODE,
    KEY_OPERATIONAL_CODE,
    KEY_ORIENTATION_NUMBER,
    KEY_VERSION,
};

} // namespace scandor
