#pragma once

#include <vector>

#include <opencv2/core/types.hpp>

#include "core-utils/MVToolset/LineVisitor.h"

namespace scandor {

// Keeps the points of the last walk, in walk order.
class LinePointCollector : public LineVisitor {
public:
    LinePointCollector() = default;
    ~LinePointCollector() override = default;

    void visit(int x, int y) override;
    void reserve(int n) override;

    std::vector<cv::Point> points_;
};

} // namespace scandor
