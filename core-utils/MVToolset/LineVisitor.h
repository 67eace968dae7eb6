#pragma once

namespace scandor {

// What a line walk calls: reserve once when the walk begins (visitors empty
// their vectors there), then visit for every point in walk order.
class LineVisitor {
public:
    virtual ~LineVisitor() = default;
    virtual void visit(int x, int y) = 0;
    // A walk of about n points begins; n is a hint and may be 0 or negative.
    virtual void reserve(int n) = 0;

protected:
    LineVisitor() = default;
    LineVisitor(const LineVisitor&) = default;
    LineVisitor& operator=(const LineVisitor&) = default;

    // Walks are at most a few image sides long; a larger hint (only from
    // points far outside any image) is not worth allocating up front.
    static constexpr int kMaxReserve = 1 << 16;
    static size_t reservation(int n) { return n <= 0 ? 0 : static_cast<size_t>(n < kMaxReserve ? n : kMaxReserve); }
};

} // namespace scandor
