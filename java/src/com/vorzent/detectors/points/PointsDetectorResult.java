package com.vorzent.detectors.points;

import com.vorzent.detectors.DetectorResult;

/** A detection located by points. */
public final class PointsDetectorResult extends DetectorResult {
    private final float[] points;

    PointsDetectorResult(int detectionCode, int detectionStatus, float[] transform, float[] points) {
        super(detectionCode, detectionStatus, transform);
        this.points = points;
    }

    /** x, y of each point. */
    public float[] getPoints() {
        return points;
    }
}
