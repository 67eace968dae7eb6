#pragma once

namespace scandor {

// A plane projective mapping in float, built from four point pairs:
// x' = (a11 x + a21 y + a31) / (a13 x + a23 y + a33), likewise y' with a12, a22, a32.
class PerspectiveTransform {
public:
    // Maps the quadrilateral (x0, y0) ... (x3, y3) onto (x0p, y0p) ... (x3p, y3p).
    static PerspectiveTransform quadrilateralToQuadrilateral(float x0, float y0, float x1, float y1, float x2,
                                                             float y2, float x3, float y3, float x0p, float y0p,
                                                             float x1p, float y1p, float x2p, float y2p,
                                                             float x3p, float y3p);
    // The unit square (0,0), (1,0), (1,1), (0,1) onto the quadrilateral.
    static PerspectiveTransform squareToQuadrilateral(float x0, float y0, float x1, float y1, float x2, float y2,
                                                      float x3, float y3);
    static PerspectiveTransform quadrilateralToSquare(float x0, float y0, float x1, float y1, float x2, float y2,
                                                      float x3, float y3);

    void transform(float& x, float& y) const;

private:
    PerspectiveTransform(float a11, float a21, float a31, float a12, float a22, float a32, float a13, float a23,
                         float a33);
    PerspectiveTransform adjoint() const;
    PerspectiveTransform times(const PerspectiveTransform& other) const;

    float a11_, a12_, a13_, a21_, a22_, a23_, a31_, a32_, a33_;
};

} // namespace scandor
