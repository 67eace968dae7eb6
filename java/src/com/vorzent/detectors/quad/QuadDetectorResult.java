package com.vorzent.detectors.quad;

import com.vorzent.detectors.DetectorResult;
import com.vorzent.geometry.Quadrilateral;

/** A detection located by a quadrangle. */
public final class QuadDetectorResult extends DetectorResult {
    private final Quadrilateral location;
    private final Quadrilateral secondLocation;

    QuadDetectorResult(int detectionCode, int detectionStatus, float[] transform, float[] location,
                       float[] secondLocation) {
        super(detectionCode, detectionStatus, transform);
        this.location = new Quadrilateral(location);
        this.secondLocation = new Quadrilateral(secondLocation);
    }

    public Quadrilateral getLocation() {
        return location;
    }

    public Quadrilateral getSecondLocation() {
        return secondLocation;
    }
}
