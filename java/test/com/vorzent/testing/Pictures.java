package com.vorzent.testing;

import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;
import javax.imageio.ImageIO;

/** Grey pictures of symbols drawn by zint (-Dscandor.zint), and camera buffers made of them. */
public final class Pictures {
    /** zint symbology numbers. */
    public static final int PDF417 = 55;
    public static final int QR = 58;

    public final int width;
    public final int height;
    /** One byte per pixel, rows after each other. */
    public final byte[] grey;

    private Pictures(int width, int height, byte[] grey) {
        this.width = width;
        this.height = height;
        this.grey = grey;
    }

    /** A grey picture of the given size, one byte per pixel. */
    public static Pictures of(int width, int height, byte[] grey) {
        if (grey.length != width * height) {
            throw new IllegalArgumentException("a " + width + "x" + height + " picture needs " + width * height
                    + " bytes, not " + grey.length);
        }
        return new Pictures(width, height, grey);
    }

    /** The symbol at `scale` (zint's) with its top-left corner at (x, y) on a light canvas. */
    public static Pictures symbol(int symbology, String data, List<String> options, double scale, int canvasWidth,
                                  int canvasHeight, int x, int y) throws IOException, InterruptedException {
        BufferedImage drawn = draw(symbology, data, options, scale);
        if (x < 0 || y < 0 || x + drawn.getWidth() > canvasWidth || y + drawn.getHeight() > canvasHeight) {
            throw new IllegalArgumentException("a " + drawn.getWidth() + "x" + drawn.getHeight() + " symbol at (" + x
                    + ", " + y + ") does not fit a " + canvasWidth + "x" + canvasHeight + " canvas");
        }
        byte[] grey = new byte[canvasWidth * canvasHeight];
        java.util.Arrays.fill(grey, (byte) 230);
        for (int r = 0; r < drawn.getHeight(); ++r) {
            for (int c = 0; c < drawn.getWidth(); ++c) {
                int rgb = drawn.getRGB(c, r);
                grey[(y + r) * canvasWidth + x + c] = (byte) ((rgb & 0xFF) < 128 ? 30 : 230);
            }
        }
        return new Pictures(canvasWidth, canvasHeight, grey);
    }

    private static BufferedImage draw(int symbology, String data, List<String> options, double scale)
            throws IOException, InterruptedException {
        String zint = System.getProperty("scandor.zint", "zint");
        File input = File.createTempFile("symbol", ".txt");
        File output = File.createTempFile("symbol", ".png");
        try {
            Files.write(input.toPath(), data.getBytes(StandardCharsets.UTF_8));
            List<String> command = new ArrayList<>(List.of(zint, "-b", Integer.toString(symbology),
                    "--scale=" + scale, "--notext", "-i", input.getPath(), "-o", output.getPath()));
            command.addAll(options);
            Process process = new ProcessBuilder(command).redirectErrorStream(true).start();
            String messages = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
            if (process.waitFor() != 0) {
                throw new IOException("zint refused: " + messages);
            }
            return ImageIO.read(output);
        } finally {
            input.delete();
            output.delete();
        }
    }

    /** The region (x, y, w, h) of the picture. */
    public Pictures crop(int x, int y, int w, int h) {
        byte[] cut = new byte[w * h];
        for (int r = 0; r < h; ++r) {
            System.arraycopy(grey, (y + r) * width + x, cut, r * w, w);
        }
        return new Pictures(w, h, cut);
    }

    /** The picture as RGBA pixels, as an ARGB_8888 bitmap holds them. */
    public byte[] rgba() {
        byte[] rgba = new byte[width * height * 4];
        for (int i = 0; i < grey.length; ++i) {
            rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = grey[i];
            rgba[4 * i + 3] = (byte) 255;
        }
        return rgba;
    }

    /** NV21 of the picture: its grey values as Y, chroma in a pattern that tells V from U. */
    public byte[] nv21() {
        byte[] nv21 = new byte[width * height * 3 / 2];
        System.arraycopy(grey, 0, nv21, 0, grey.length);
        for (int j = 0; j < height / 2; ++j) {
            for (int k = 0; k < width / 2; ++k) {
                nv21[width * height + j * width + 2 * k] = (byte) (100 + (j * 7 + k * 3) % 50);
                nv21[width * height + j * width + 2 * k + 1] = (byte) (150 + (j * 5 + k * 11) % 50);
            }
        }
        return nv21;
    }

    /** Y, U and V planes (direct buffers) with their row and pixel strides, as a Camera2 image hands them over. */
    public static final class Planes {
        public final ByteBuffer[] buffers = new ByteBuffer[3];
        public final int[] rowStrides = new int[3];
        public final int[] pixelStrides = new int[3];
    }

    /** The NV21 planes in one block, so that they can be used in place. */
    public Planes nv21InPlace() {
        ByteBuffer block = ByteBuffer.allocateDirect(width * height * 3 / 2);
        block.put(nv21());
        Planes planes = new Planes();
        int lumaBytes = width * height;
        int chromaBytes = lumaBytes / 2 - 1;
        planes.buffers[0] = block.duplicate().position(0).limit(lumaBytes).slice();
        planes.buffers[2] = block.duplicate().position(lumaBytes).limit(lumaBytes + chromaBytes).slice();
        planes.buffers[1] = block.duplicate().position(lumaBytes + 1).limit(lumaBytes + 1 + chromaBytes).slice();
        planes.rowStrides[0] = width;
        planes.rowStrides[1] = planes.rowStrides[2] = width;
        planes.pixelStrides[0] = 1;
        planes.pixelStrides[1] = planes.pixelStrides[2] = 2;
        return planes;
    }

    /** NV21 order, but luma and chroma in buffers of their own: copied in two blocks. */
    public Planes nv21Apart() {
        Planes planes = nv21InPlace();
        planes.buffers[0] = copyOf(planes.buffers[0]);
        return planes;
    }

    /** Three planes, chroma not interleaved (I420): copied pixel by pixel. */
    public Planes planar() {
        byte[] nv21 = nv21();
        int chromaWidth = width / 2;
        int chromaHeight = height / 2;
        ByteBuffer u = ByteBuffer.allocateDirect(chromaWidth * chromaHeight);
        ByteBuffer v = ByteBuffer.allocateDirect(chromaWidth * chromaHeight);
        for (int j = 0; j < chromaHeight; ++j) {
            for (int k = 0; k < chromaWidth; ++k) {
                v.put(nv21[width * height + j * width + 2 * k]);
                u.put(nv21[width * height + j * width + 2 * k + 1]);
            }
        }
        Planes planes = new Planes();
        planes.buffers[0] = ByteBuffer.allocateDirect(width * height).put(grey).flip();
        planes.buffers[1] = u.flip();
        planes.buffers[2] = v.flip();
        planes.rowStrides[0] = width;
        planes.rowStrides[1] = planes.rowStrides[2] = chromaWidth;
        planes.pixelStrides[0] = planes.pixelStrides[1] = planes.pixelStrides[2] = 1;
        return planes;
    }

    private static ByteBuffer copyOf(ByteBuffer source) {
        ByteBuffer copy = ByteBuffer.allocateDirect(source.capacity());
        copy.put(source.duplicate().clear());
        return copy.flip();
    }
}
