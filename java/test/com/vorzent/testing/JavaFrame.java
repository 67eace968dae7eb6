package com.vorzent.testing;

import android.graphics.Bitmap;
import com.vorzent.hardware.camera.camera1.frame.Camera1PreviewFrame;
import com.vorzent.hardware.camera.camera2.frame.Camera2Frame;
import com.vorzent.hardware.camera.memory.BitmapCameraFrame;
import com.vorzent.hardware.camera.memory.BufferCameraFrame;
import com.vorzent.image.Image;
import com.vorzent.image.ImageBuilder;
import com.vorzent.image.ImageFrame;
import java.nio.ByteBuffer;
import java.util.List;

/** A picture as one of the frames an app hands to the recognizers, with what it needs kept alive. */
public final class JavaFrame implements AutoCloseable {
    /** The frame classes of the binding. */
    public enum Kind { CAMERA1, CAMERA2, BITMAP, BUFFER, IMAGE }

    public final long context;
    private final List<AutoCloseable> parts;
    @SuppressWarnings("unused")
    private final Object keepAlive; // planes used in place stay reachable until the frame is closed

    private JavaFrame(long context, Object keepAlive, AutoCloseable... parts) {
        if (context == 0) {
            throw new IllegalStateException("the frame was refused");
        }
        this.context = context;
        this.keepAlive = keepAlive;
        this.parts = List.of(parts);
    }

    /** A focused camera frame (orientation 1, the whole picture) or a still one of the picture. */
    public static JavaFrame of(Kind kind, Pictures picture) {
        int w = picture.width;
        int h = picture.height;
        switch (kind) {
            case CAMERA1: {
                Camera1PreviewFrame frame = new Camera1PreviewFrame(0, w, h, picture.nv21(), true, false, 1, 0, 0, 1,
                        1);
                return new JavaFrame(frame.getNativeContext(), null, frame);
            }
            case CAMERA2: {
                Pictures.Planes p = picture.nv21InPlace();
                Camera2Frame frame = new Camera2Frame(0, w, h, true, false, 1, 0, 0, 1, 1, p.buffers[0],
                        p.rowStrides[0], p.pixelStrides[0], p.buffers[1], p.rowStrides[1], p.pixelStrides[1],
                        p.buffers[2], p.rowStrides[2], p.pixelStrides[2]);
                return new JavaFrame(frame.getNativeContext(), p, frame);
            }
            case BITMAP: {
                Bitmap bitmap = Bitmap.createBitmap(w, h, Bitmap.Config.ARGB_8888);
                bitmap.copyPixelsFromBuffer(ByteBuffer.wrap(picture.rgba()));
                BitmapCameraFrame frame = new BitmapCameraFrame(0, bitmap, 1, 0, 0, 1, 1);
                bitmap.recycle(); // the frame holds a copy
                return new JavaFrame(frame.getNativeContext(), null, frame);
            }
            case BUFFER: {
                byte[] nv21 = picture.nv21();
                ByteBuffer buffer = ByteBuffer.allocateDirect(nv21.length).put(nv21);
                BufferCameraFrame frame = new BufferCameraFrame(0, buffer, 21, 0, w, h, w, 0, 0, w, h, 1, 0, 0, 1, 1);
                return new JavaFrame(frame.getNativeContext(), null, frame);
            }
            case IMAGE: {
                Image image = ImageBuilder.buildImageFromCamera1NV21Frame(w, h, picture.nv21(), 1, 0, 0, 1, 1);
                ImageFrame frame = new ImageFrame(0, image);
                return new JavaFrame(frame.getNativeContext(), null, frame, image);
            }
            default:
                throw new IllegalArgumentException(kind.name());
        }
    }

    /** Closes the frame, then what it was made over. */
    @Override
    public void close() {
        try {
            for (AutoCloseable part : parts) {
                part.close();
            }
        } catch (Exception e) {
            throw new IllegalStateException(e);
        }
    }
}
