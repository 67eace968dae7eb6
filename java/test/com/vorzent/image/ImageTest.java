package com.vorzent.image;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import android.graphics.Bitmap;
import com.vorzent.testing.NativeLibrary;
import com.vorzent.testing.Pictures;
import java.nio.ByteBuffer;
import java.util.List;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

/** Images over camera buffers: read, cloned, cut and copied into bitmaps. */
class ImageTest {
    private static Pictures picture;

    @BeforeAll
    static void draw() throws Exception {
        NativeLibrary.load();
        picture = Pictures.symbol(Pictures.QR, "image test", List.of(), 3, 320, 240, 100, 60);
    }

    private static Image camera1(float x, float y, float w, float h) {
        return ImageBuilder.buildImageFromCamera1NV21Frame(picture.width, picture.height, picture.nv21(), 0, x, y, w, h);
    }

    private static Image camera2(Pictures.Planes planes) {
        return ImageBuilder.buildImageFromCamera2Planes(picture.width, picture.height, 1, 0, 0, 1, 1,
                planes.buffers[0], planes.rowStrides[0], planes.pixelStrides[0],
                planes.buffers[1], planes.rowStrides[1], planes.pixelStrides[1],
                planes.buffers[2], planes.rowStrides[2], planes.pixelStrides[2]);
    }

    private static byte[] bytes(ByteBuffer buffer) {
        byte[] bytes = new byte[buffer.capacity()];
        buffer.duplicate().clear().get(bytes);
        return bytes;
    }

    private static byte[] pixels(Bitmap bitmap) {
        ByteBuffer buffer = ByteBuffer.allocate(bitmap.getRowBytes() * bitmap.getHeight());
        bitmap.copyPixelsToBuffer(buffer);
        return buffer.array();
    }

    /** RGBA of the region (x, y, w, h) of a bitmap of width `width`. */
    private static byte[] region(byte[] rgba, int width, int x, int y, int w, int h) {
        byte[] cut = new byte[w * h * 4];
        for (int r = 0; r < h; ++r) {
            System.arraycopy(rgba, ((y + r) * width + x) * 4, cut, r * w * 4, w * 4);
        }
        return cut;
    }

    @Test
    void aCamera1ImageShowsThePreview() {
        try (Image image = camera1(0, 0, 1, 1)) {
            assertEquals(picture.width, image.getWidth());
            assertEquals(picture.height, image.getHeight());
            assertEquals(Image.IMAGE_FORMAT_YUV_NV21, image.getImageFormat());
            assertEquals(0, image.getImageType());
            assertEquals("", image.getImageName());
            assertEquals(picture.width, image.getRowStride());
            assertArrayEquals(picture.nv21(), bytes(image.getPixelBuffer()));
            assertArrayEquals(new int[] {0, 0, picture.width, picture.height}, image.getRoi());
        }
    }

    @Test
    void planesInEveryLayoutGiveTheSameImage() {
        for (Pictures.Planes planes : List.of(picture.nv21InPlace(), picture.nv21Apart(), picture.planar())) {
            try (Image image = camera2(planes)) {
                assertArrayEquals(picture.nv21(), bytes(image.getPixelBuffer()));
                assertEquals(1, image.getImageOrientation());
            }
        }
    }

    @Test
    void aCloneOutlivesItsSource() {
        Image clone;
        try (Image image = camera1(0.25f, 0.25f, 0.5f, 0.5f)) {
            clone = image.copy();
        }
        try (clone) {
            assertEquals(Image.IMAGE_FORMAT_YUV_NV21, clone.getImageFormat());
            assertArrayEquals(picture.nv21(), bytes(clone.getPixelBuffer()));
            assertArrayEquals(new int[] {80, 60, 240, 180}, clone.getRoi());
        }
    }

    @Test
    void theRegionIsWhatTheBitmapGets() {
        try (Image image = camera1(0, 0, 1, 1)) {
            Bitmap whole = Bitmap.createBitmap(picture.width, picture.height, Bitmap.Config.ARGB_8888);
            assertTrue(image.copyPixelsToBitmap(whole));
            byte[] all = pixels(whole);
            for (int i = 3; i < all.length; i += 4) {
                assertEquals((byte) 0xFF, all[i]);
            }

            image.setRoi(40, 20, 200, 140);
            assertArrayEquals(new int[] {40, 20, 200, 140}, image.getRoi());
            Bitmap part = Bitmap.createBitmap(160, 120, Bitmap.Config.ARGB_8888);
            assertTrue(image.copyPixelsToBitmap(part));
            assertArrayEquals(region(all, picture.width, 40, 20, 160, 120), pixels(part));

            // A clone keeps the region.
            try (Image cut = image.copy()) {
                Bitmap again = Bitmap.createBitmap(160, 120, Bitmap.Config.ARGB_8888);
                assertTrue(cut.copyPixelsToBitmap(again));
                assertArrayEquals(pixels(part), pixels(again));
            }

            Bitmap wrongSize = Bitmap.createBitmap(161, 120, Bitmap.Config.ARGB_8888);
            assertFalse(image.copyPixelsToBitmap(wrongSize));
            assertArrayEquals(new byte[161 * 120 * 4], pixels(wrongSize));
            assertEquals(0, wrongSize.getLockCount());
        }
    }

    @Test
    void aRegionOutsideTheImageIsIgnored() {
        try (Image image = camera1(0, 0, 1, 1)) {
            image.setRoi(0, 0, picture.width + 1, picture.height);
            image.setRoi(-5, 0, 10, 10);
            image.setRoi(10, 10, 10, 20);
            assertArrayEquals(new int[] {0, 0, picture.width, picture.height}, image.getRoi());
        }
    }

    @Test
    void buffersThatDoNotFitGiveNoImage() {
        byte[] nv21 = picture.nv21();
        assertNull(ImageBuilder.buildImageFromCamera1NV21Frame(321, 240, nv21, 0, 0, 0, 1, 1));
        assertNull(ImageBuilder.buildImageFromCamera1NV21Frame(320, 242, nv21, 0, 0, 0, 1, 1));
        assertNull(ImageBuilder.buildImageFromCamera1NV21Frame(320, 240, new byte[10], 0, 0, 0, 1, 1));
        assertNull(ImageBuilder.buildImageFromCamera1NV21Frame(320, 240, null, 0, 0, 0, 1, 1));
        assertNull(ImageBuilder.buildImageFromCamera1NV21Frame(320, 240, nv21, 0, Float.NaN, Float.NaN, Float.NaN,
                Float.NaN));
        Pictures.Planes planes = picture.planar();
        planes.rowStrides[1] = 1;
        assertNull(camera2(planes));
        try (Image image = camera2(picture.planar())) {
            assertNotNull(image);
        }
    }
}
