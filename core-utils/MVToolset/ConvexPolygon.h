#pragma once

#include <cstdint>
#include <vector>

namespace scandor {

// A convex polygon as per-edge line equations A*x + B*y + C = 0 (edge i runs
// from vertex i to vertex (i + 1) mod n), for blanking a polygonal area. Its
// users fill and read the fields.
class ConvexPolygon {
public:
    ConvexPolygon() = default;
    virtual ~ConvexPolygon();

    int32_t vertexCount_ = 0;
    std::vector<float> edgeA_;           // y_i - y_(i+1)
    std::vector<float> edgeB_;           // x_(i+1) - x_i
    std::vector<float> edgeC_;           // x_i * y_(i+1) - x_(i+1) * y_i
    std::vector<bool> interiorPositive_; // A*x + B*y + C > 0 at vertex (i + 2) mod n
    std::vector<bool> edgeBPositive_;    // B > 0
    float minY_ = 0.0f;
    float maxY_ = 0.0f;
    float minX_ = 0.0f;
    float maxX_ = 0.0f;
};

} // namespace scandor
