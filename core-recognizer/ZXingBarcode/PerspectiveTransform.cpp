/*
 * Builds projective mappings as 3x3 matrices. squareToQuadrilateral maps the unit square onto four
 * points, and its adjoint gives the mapping back. quadrilateralToQuadrilateral chains
 * source-to-square with square-to-destination through times. transform applies the finished matrix
 * to a point, dividing by the third row.
 */
#include "core-recognizer/ZXingBarcode/PerspectiveTransform.h"

namespace scandor {

// Arguments come as x's numerator (a11, a21, a31), then y's numerator, then the denominator, which
// is not the order the fields are declared in; every call in this file passes them that way.
PerspectiveTransform::PerspectiveTransform(float a11, float a21, float a31, float a12, float a22, float a32,
                                           float a13, float a23, float a33)
    : a11_(a11), a12_(a12), a13_(a13), a21_(a21), a22_(a22), a23_(a23), a31_(a31), a32_(a32), a33_(a33) {}

PerspectiveTransform PerspectiveTransform::quadrilateralToQuadrilateral(float x0, float y0, float x1, float y1,
                                                                        float x2, float y2, float x3, float y3,
                                                                        float x0p, float y0p, float x1p, float y1p,
                                                                        float x2p, float y2p, float x3p,
                                                                        float y3p) {
    PerspectiveTransform toSquare = quadrilateralToSquare(x0, y0, x1, y1, x2, y2, x3, y3);
    PerspectiveTransform fromSquare = squareToQuadrilateral(x0p, y0p, x1p, y1p, x2p, y2p, x3p, y3p);
    // times is the matrix product with its argument applied first, so a point goes through
    // toSquare and then through fromSquare.
    return fromSquare.times(toSquare);
}

PerspectiveTransform PerspectiveTransform::squareToQuadrilateral(float x0, float y0, float x1, float y1, float x2,
                                                                 float y2, float x3, float y3) {
    const float dx3 = x0 - x1 + x2 - x3;
    const float dy3 = y0 - y1 + y2 - y3;
    // Equal sums x0 + x2 = x1 + x3, and likewise for y, mean the opposite sides are parallel and
    // no divide is needed; e.g. the unit square itself gives the identity.
    if (dx3 == 0.0f && dy3 == 0.0f) {
        // A parallelogram: affine.
        return PerspectiveTransform(x1 - x0, x2 - x1, x0, y1 - y0, y2 - y1, y0, 0.0f, 0.0f, 1.0f);
    }
    const float dx1 = x1 - x2;
    const float dx2 = x3 - x2;
    const float dy1 = y1 - y2;
    const float dy2 = y3 - y2;
    // The denominator is zero when corners 1, 2 and 3 lie on one line.
    const float denominator = dx1 * dy2 - dx2 * dy1;
    // A degenerate quadrilateral gives infinite or NaN coefficients; the grid
    // sampler rejects the points they produce.
    const float a13 = (dx3 * dy2 - dx2 * dy3) / denominator;
    const float a23 = (dx1 * dy3 - dx3 * dy1) / denominator;
    // a13 and a23 are folded into the numerators so that, after the divide, (1,0) lands exactly on
    // corner 1 and (0,1) on corner 3.
    return PerspectiveTransform(x1 - x0 + a13 * x1, x3 - x0 + a23 * x3, x0, y1 - y0 + a13 * y1, y3 - y0 + a23 * y3,
                                y0, a13, a23, 1.0f);
}

PerspectiveTransform PerspectiveTransform::quadrilateralToSquare(float x0, float y0, float x1, float y1, float x2,
                                                                 float y2, float x3, float y3) {
    // The adjoint is the inverse up to a scale, which the projection cancels.
    return squareToQuadrilateral(x0, y0, x1, y1, x2, y2, x3, y3).adjoint();
}

PerspectiveTransform PerspectiveTransform::adjoint() const {
    // The entries are the 2x2 cofactors, transposed, so this matrix times the original gives the
    // determinant times the identity.
    return PerspectiveTransform(a22_ * a33_ - a23_ * a32_, a23_ * a31_ - a21_ * a33_, a21_ * a32_ - a22_ * a31_,
                                a13_ * a32_ - a12_ * a33_, a11_ * a33_ - a13_ * a31_, a12_ * a31_ - a11_ * a32_,
                                a12_ * a23_ - a13_ * a22_, a13_ * a21_ - a11_ * a23_, a11_ * a22_ - a12_ * a21_);
}

PerspectiveTransform PerspectiveTransform::times(const PerspectiveTransform& o) const {
    return PerspectiveTransform(a11_ * o.a11_ + a21_ * o.a12_ + a31_ * o.a13_,
                                a11_ * o.a21_ + a21_ * o.a22_ + a31_ * o.a23_,
                                a11_ * o.a31_ + a21_ * o.a32_ + a31_ * o.a33_,
                                a12_ * o.a11_ + a22_ * o.a12_ + a32_ * o.a13_,
                                a12_ * o.a21_ + a22_ * o.a22_ + a32_ * o.a23_,
                                a12_ * o.a31_ + a22_ * o.a32_ + a32_ * o.a33_,
                                a13_ * o.a11_ + a23_ * o.a12_ + a33_ * o.a13_,
                                a13_ * o.a21_ + a23_ * o.a22_ + a33_ * o.a23_,
                                a13_ * o.a31_ + a23_ * o.a32_ + a33_ * o.a33_);
}

void PerspectiveTransform::transform(float& x, float& y) const {
    // A zero denominator, as for a point on the vanishing line, gives infinite or NaN coordinates.
    const float denominator = a13_ * x + a23_ * y + a33_;
    const float tx = (a11_ * x + a21_ * y + a31_) / denominator;
    const float ty = (a12_ * x + a22_ * y + a32_) / denominator;
    x = tx;
    y = ty;
}

} // namespace scandor
