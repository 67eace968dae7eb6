package android.graphics;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;

/**
 * Stand-in for Android's bitmap off Android: pixels in a direct buffer, rows
 * {@code rowBytes} apart. The native bitmap functions read the fields and keep
 * {@code lockCount}.
 */
public final class Bitmap {
    /** Pixel formats with the native format numbers and bytes per pixel. */
    public enum Config {
        ALPHA_8(8, 1),
        RGB_565(4, 2),
        ARGB_4444(7, 2),
        ARGB_8888(1, 4);

        final int nativeFormat;
        final int bytesPerPixel;

        Config(int nativeFormat, int bytesPerPixel) {
            this.nativeFormat = nativeFormat;
            this.bytesPerPixel = bytesPerPixel;
        }
    }

    private final int width;
    private final int height;
    private final int rowBytes;
    private final int format;
    private final Config config;
    private ByteBuffer pixels;
    private int lockCount;

    private Bitmap(int width, int height, Config config) {
        if (width <= 0 || height <= 0) {
            throw new IllegalArgumentException("width and height must be > 0");
        }
        // Sizes whose bytes overflow an int would wrap rowBytes or the buffer
        // round to values that do not hold the rows.
        if ((long) width * config.bytesPerPixel * height > Integer.MAX_VALUE) {
            throw new IllegalArgumentException("a " + width + "x" + height + " " + config + " bitmap is too large");
        }
        this.width = width;
        this.height = height;
        this.config = config;
        this.format = config.nativeFormat;
        this.rowBytes = width * config.bytesPerPixel;
        this.pixels = ByteBuffer.allocateDirect(rowBytes * height).order(ByteOrder.nativeOrder());
    }

    public static Bitmap createBitmap(int width, int height, Config config) {
        return new Bitmap(width, height, config);
    }

    public int getWidth() {
        return width;
    }

    public int getHeight() {
        return height;
    }

    public int getRowBytes() {
        return rowBytes;
    }

    public Config getConfig() {
        return config;
    }

    /** Frees the pixels; locking fails afterwards. */
    public void recycle() {
        pixels = null;
    }

    public boolean isRecycled() {
        return pixels == null;
    }

    /** How many native locks are held (stand-in only). */
    public int getLockCount() {
        return lockCount;
    }

    /** Copies the pixels, row after row, into dst from its position on. */
    public void copyPixelsToBuffer(ByteBuffer dst) {
        ByteBuffer src = pixels.duplicate();
        src.clear();
        dst.put(src);
    }

    /** Fills the pixels, row after row, from src from its position on. */
    public void copyPixelsFromBuffer(ByteBuffer src) {
        ByteBuffer dst = pixels.duplicate();
        dst.clear();
        ByteBuffer from = src.duplicate();
        from.limit(Math.min(from.limit(), from.position() + dst.capacity()));
        dst.put(from);
    }
}
