/*
 * Records each walked point in order; reserve clears points_, so only the latest walk remains.
 */
#include "core-utils/MVToolset/LinePointCollector.h"

namespace scandor {

void LinePointCollector::visit(int x, int y) {
    points_.emplace_back(x, y);
}

void LinePointCollector::reserve(int n) {
    points_.clear();
    points_.reserve(reservation(n));
}

} // namespace scandor
