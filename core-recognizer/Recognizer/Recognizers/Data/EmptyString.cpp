/*
 * Defines the single empty text that lookups return by reference when there is none.
 */
#include "core-recognizer/Recognizer/Recognizers/Data/EmptyString.h"

namespace scandor {

const std::string EMPTY_STRING;

} // namespace scandor
