package com.vorzent.geometry;

/** Four corners clockwise from the upper left: x and y of each, as native code hands them over. */
public final class Quadrilateral {
    private final float[] corners;

    public Quadrilateral(float[] corners) {
        this.corners = corners.clone();
    }

    /** x, y of upper left, upper right, lower right, lower left. */
    public float[] getCorners() {
        return corners.clone();
    }
}
