/*
 * Out-of-line virtual destructor for the field-only ConvexPolygon.
 */
#include "core-utils/MVToolset/ConvexPolygon.h"

namespace scandor {

ConvexPolygon::~ConvexPolygon() = default;

} // namespace scandor
