import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import android.graphics.Bitmap;
import java.awt.Transparency;
import java.awt.color.ColorSpace;
import java.awt.image.BufferedImage;
import java.awt.image.ComponentColorModel;
import java.awt.image.DataBuffer;
import java.awt.image.IndexColorModel;
import java.awt.image.WritableRaster;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.function.IntFunction;
import javax.imageio.ImageIO;
import org.junit.jupiter.api.Test;

/**
 * The Java example reads image files as an app developer would copy it: the
 * pixels reach the library as the file holds them, and a licence card reads
 * as the C++ recognizer chain reads it.
 */
class ScanImagesTest {
    /** Grey values that a colour space conversion would change (128 becomes 188, 64 becomes 137). */
    private static final int[] GREYS = {0, 1, 64, 100, 128, 200, 254, 255};
    private static final int WIDTH = GREYS.length;
    private static final int HEIGHT = 2;

    /** One kind of PNG: the image to write, and the R, G, B, A the bitmap must hold at pixel i. */
    private static final class Kind {
        final String name;
        final BufferedImage image;
        final IntFunction<int[]> expected;

        Kind(String name, BufferedImage image, IntFunction<int[]> expected) {
            this.name = name;
            this.image = image;
            this.expected = expected;
        }
    }

    private static int grey(int pixel) {
        return GREYS[pixel % WIDTH];
    }

    /** Every pixel's samples, in the raster's band order. */
    private static BufferedImage filled(BufferedImage image, IntFunction<int[]> samples) {
        WritableRaster raster = image.getRaster();
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                raster.setPixel(x, y, samples.apply(y * WIDTH + x));
            }
        }
        return image;
    }

    private static List<Kind> kinds() {
        ComponentColorModel greyAlpha = new ComponentColorModel(ColorSpace.getInstance(ColorSpace.CS_GRAY), true,
                false, Transparency.TRANSLUCENT, DataBuffer.TYPE_BYTE);
        byte[] red = {0, (byte) 200, 10};
        byte[] green = {0, 30, (byte) 220};
        byte[] blue = {0, 90, (byte) 140};
        IndexColorModel palette = new IndexColorModel(8, 3, red, green, blue);
        return List.of(
            new Kind("8-bit grey", filled(new BufferedImage(WIDTH, HEIGHT, BufferedImage.TYPE_BYTE_GRAY),
                    i -> new int[] {grey(i)}), i -> new int[] {grey(i), grey(i), grey(i), 255}),
            new Kind("16-bit grey", filled(new BufferedImage(WIDTH, HEIGHT, BufferedImage.TYPE_USHORT_GRAY),
                    i -> new int[] {grey(i) * 257}), i -> new int[] {grey(i), grey(i), grey(i), 255}),
            new Kind("grey and alpha", filled(new BufferedImage(greyAlpha,
                    greyAlpha.createCompatibleWritableRaster(WIDTH, HEIGHT), false, null),
                    i -> new int[] {grey(i), 255 - i}), i -> new int[] {grey(i), grey(i), grey(i), 255 - i}),
            new Kind("RGB", filled(new BufferedImage(WIDTH, HEIGHT, BufferedImage.TYPE_3BYTE_BGR),
                    i -> new int[] {grey(i), 255 - grey(i), i * 9}),
                    i -> new int[] {grey(i), 255 - grey(i), i * 9, 255}),
            new Kind("RGBA", filled(new BufferedImage(WIDTH, HEIGHT, BufferedImage.TYPE_4BYTE_ABGR),
                    i -> new int[] {grey(i), i * 9, 255 - grey(i), 255 - i}),
                    i -> new int[] {grey(i), i * 9, 255 - grey(i), 255 - i}),
            new Kind("palette", filled(new BufferedImage(WIDTH, HEIGHT, BufferedImage.TYPE_BYTE_INDEXED, palette),
                    i -> new int[] {i % 3}),
                    i -> new int[] {red[i % 3] & 0xFF, green[i % 3] & 0xFF, blue[i % 3] & 0xFF, 255}));
    }

    /** The image as ImageIO reads it back from a PNG file. */
    private static BufferedImage throughPng(BufferedImage image) throws IOException {
        ByteArrayOutputStream png = new ByteArrayOutputStream();
        assertTrue(ImageIO.write(image, "png", png), "no PNG writer for the image");
        return ImageIO.read(new ByteArrayInputStream(png.toByteArray()));
    }

    @Test
    void pngSamplesReachTheBitmapAsTheyAre() throws IOException {
        for (Kind kind : kinds()) {
            Bitmap bitmap = ScanImages.bitmap(throughPng(kind.image));
            ByteBuffer pixels = ByteBuffer.allocate(WIDTH * HEIGHT * 4);
            bitmap.copyPixelsToBuffer(pixels);
            for (int i = 0; i < WIDTH * HEIGHT; ++i) {
                int[] rgba = {pixels.get(4 * i) & 0xFF, pixels.get(4 * i + 1) & 0xFF, pixels.get(4 * i + 2) & 0xFF,
                    pixels.get(4 * i + 3) & 0xFF};
                assertArrayEquals(kind.expected.apply(i), rgba, kind.name + ", pixel " + i);
            }
        }
    }

    /** The --camera1 path: grey samples make the preview frame an RGB picture of the same values makes. */
    @Test
    void greySamplesReachThePreviewFrameAsTheyAre() throws IOException {
        BufferedImage grey = filled(new BufferedImage(WIDTH, HEIGHT, BufferedImage.TYPE_BYTE_GRAY),
                i -> new int[] {grey(i)});
        BufferedImage rgb = filled(new BufferedImage(WIDTH, HEIGHT, BufferedImage.TYPE_3BYTE_BGR),
                i -> new int[] {grey(i), grey(i), grey(i)});
        assertArrayEquals(ScanImages.nv21(throughPng(rgb), WIDTH, HEIGHT),
                ScanImages.nv21(throughPng(grey), WIDTH, HEIGHT));
    }

    /**
     * The README's card reads as scan_image --recognizers usdl reads it: grey
     * as it is, pale (its greys squeezed into 180..255, as an overexposed scan;
     * washed out further, it no longer reads), and with a colour cast.
     */
    @Test
    void theCardReadsAsTheRecognizerChainReadsIt() throws Exception {
        File card = new File(System.getProperty("scandor.card"));
        BufferedImage original = ImageIO.read(card);
        assertEquals(BufferedImage.TYPE_BYTE_GRAY, original.getType(), "the README's card is grey");
        BufferedImage pale = new BufferedImage(original.getWidth(), original.getHeight(),
                BufferedImage.TYPE_BYTE_GRAY);
        BufferedImage tinted = new BufferedImage(original.getWidth(), original.getHeight(),
                BufferedImage.TYPE_3BYTE_BGR);
        for (int y = 0; y < original.getHeight(); ++y) {
            for (int x = 0; x < original.getWidth(); ++x) {
                int v = original.getRaster().getSample(x, y, 0);
                pale.getRaster().setSample(x, y, 0, 180 + v * 75 / 255);
                tinted.getRaster().setPixel(x, y, new int[] {v, v * 7 / 8, v * 3 / 4});
            }
        }
        Path folder = Files.createTempDirectory("scan-images-test");
        List<File> copies = List.of(folder.resolve("pale.png").toFile(), folder.resolve("colour.png").toFile());
        try {
            assertTrue(ImageIO.write(pale, "png", copies.get(0)));
            assertTrue(ImageIO.write(tinted, "png", copies.get(1)));
            List<File> images = List.of(card, copies.get(0), copies.get(1));
            Map<String, Map<String, String>> expected = chainValues(images);
            Map<String, Map<String, String>> read = exampleValues(images);
            for (File image : images) {
                String name = image.getPath();
                assertTrue(expected.containsKey(name), "scan_image read no licence from " + name);
                assertEquals(expected.get(name), read.get(name), name);
            }
        } finally {
            for (File copy : copies) {
                Files.deleteIfExists(copy.toPath());
            }
            Files.deleteIfExists(folder);
        }
    }

    private static String run(String... command) throws IOException, InterruptedException {
        Process process = new ProcessBuilder(command).redirectError(ProcessBuilder.Redirect.DISCARD).start();
        String output = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        assertEquals(0, process.waitFor(), String.join(" ", command) + " failed:\n" + output);
        assertFalse(output.contains("WARNING in native method"), output);
        return output;
    }

    private static String[] command(String program, List<String> options, List<File> images) {
        List<String> command = new ArrayList<>();
        command.add(program);
        command.addAll(options);
        for (File image : images) {
            command.add(image.getPath());
        }
        return command.toArray(new String[0]);
    }

    /** By image: the driver's licence values scan-images prints, as it prints them. */
    private static Map<String, Map<String, String>> exampleValues(List<File> images)
            throws IOException, InterruptedException {
        String output = run(command(System.getProperty("scandor.scanImages"), List.of(), images));
        Map<String, Map<String, String>> read = new LinkedHashMap<>();
        String image = null;
        Map<String, String> values = null;
        for (String line : output.split("\n")) {
            if (!line.startsWith(" ")) {
                image = line.substring(0, line.lastIndexOf(": "));
                values = null;
            } else if (!line.startsWith("    ")) {
                values = line.equals("  USDLScanResult") ? new LinkedHashMap<>() : null;
                if (values != null) {
                    read.put(image, values);
                }
            } else if (values != null) {
                int colon = line.indexOf(": ");
                values.put(line.substring(4, colon), line.substring(colon + 2));
            }
        }
        return read;
    }

    /** By image: the values of the valid licences scan_image prints, written as scan-images writes them. */
    private static Map<String, Map<String, String>> chainValues(List<File> images)
            throws IOException, InterruptedException {
        String output = run(command(System.getProperty("scandor.scanImage"), List.of("--recognizers", "usdl"),
                images));
        Map<String, Map<String, String>> read = new LinkedHashMap<>();
        for (String line : output.split("\n")) {
            Map<?, ?> result = (Map<?, ?>) new Json(line).value();
            if (!Boolean.TRUE.equals(result.get("valid"))) {
                continue;
            }
            Map<String, String> values = new LinkedHashMap<>();
            for (Map.Entry<?, ?> entry : ((Map<?, ?>) result.get("values")).entrySet()) {
                values.put((String) entry.getKey(), asPrinted(entry.getValue()));
            }
            read.put((String) result.get("file"), values);
        }
        return read;
    }

    private static String asPrinted(Object value) {
        if (value instanceof String) {
            return ScanImages.visible((String) value);
        }
        if (value instanceof Map) {
            Map<?, ?> data = (Map<?, ?>) value;
            return data.get("bytes") + " (" + ((List<?>) data.get("elements")).size() + " elements)";
        }
        return String.valueOf(value);
    }

    /** Enough JSON for scan_image's lines: objects, arrays, strings, numbers, true, false, null. */
    private static final class Json {
        private final String text;
        private int at;

        Json(String text) {
            this.text = text;
        }

        Object value() {
            skipSpace();
            char c = text.charAt(at);
            if (c == '{') {
                Map<String, Object> object = new LinkedHashMap<>();
                ++at;
                while (next() != '}') {
                    String key = (String) value();
                    expect(':');
                    object.put(key, value());
                    if (next() == ',') {
                        ++at;
                    }
                }
                ++at;
                return object;
            }
            if (c == '[') {
                List<Object> array = new ArrayList<>();
                ++at;
                while (next() != ']') {
                    array.add(value());
                    if (next() == ',') {
                        ++at;
                    }
                }
                ++at;
                return array;
            }
            if (c == '"') {
                return string();
            }
            int start = at;
            while (at < text.length() && ",}] ".indexOf(text.charAt(at)) < 0) {
                ++at;
            }
            String word = text.substring(start, at);
            if (word.equals("true") || word.equals("false")) {
                return Boolean.valueOf(word);
            }
            return word.equals("null") ? null : Double.valueOf(word);
        }

        private String string() {
            StringBuilder out = new StringBuilder();
            ++at;
            for (char c = text.charAt(at++); c != '"'; c = text.charAt(at++)) {
                if (c != '\\') {
                    out.append(c);
                    continue;
                }
                char e = text.charAt(at++);
                switch (e) {
                    case 'n': out.append('\n'); break;
                    case 'r': out.append('\r'); break;
                    case 't': out.append('\t'); break;
                    case 'b': out.append('\b'); break;
                    case 'f': out.append('\f'); break;
                    case 'u': out.append((char) Integer.parseInt(text.substring(at, at + 4), 16)); at += 4; break;
                    default: out.append(e); break;
                }
            }
            return out.toString();
        }

        private char next() {
            skipSpace();
            return text.charAt(at);
        }

        private void expect(char c) {
            assertEquals(c, next(), "JSON at " + at);
            ++at;
        }

        private void skipSpace() {
            while (at < text.length() && Character.isWhitespace(text.charAt(at))) {
                ++at;
            }
        }
    }
}
