package com.vorzent.detectors;

/** Where a detector found something, with the transform to relative frame coordinates. */
public abstract class DetectorResult {
    private final int detectionCode;
    private final int detectionStatus;
    private final float[] transform;

    protected DetectorResult(int detectionCode, int detectionStatus, float[] transform) {
        this.detectionCode = detectionCode;
        this.detectionStatus = detectionStatus;
        this.transform = transform;
    }

    public int getDetectionCode() {
        return detectionCode;
    }

    public int getDetectionStatus() {
        return detectionStatus;
    }

    /** 3 x 3, row-major. */
    public float[] getTransform() {
        return transform;
    }
}
