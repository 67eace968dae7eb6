/*
 * Gives Sample's JSON methods a failing default that leaves the writer and the value untouched, so
 * a subclass that serialises must override both.
 */
#include "core-utils/MVToolset/Sample.h"

#include "core-utils/CoreUtils/Log.h"

namespace scandor {

void Sample::toJson(JsonWriter&, ErrorStatus& status) const {
    logMessage(LOG_ERROR, 0, "Sample.cpp", 28, "Default implementation called");
    status = ERROR_STATUS_FAIL;
}

void Sample::fromJson(const JsonValue&, ErrorStatus& status) {
    logMessage(LOG_ERROR, 0, "Sample.cpp", 34, "Default implementation called");
    status = ERROR_STATUS_FAIL;
}

} // namespace scandor
