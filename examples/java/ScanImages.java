import android.content.res.AssetManager;
import android.graphics.Bitmap;
import com.vorzent.detectors.DetectorResult;
import com.vorzent.geometry.Quadrilateral;
import com.vorzent.hardware.NativeDeviceManager;
import com.vorzent.hardware.camera.camera1.frame.Camera1PreviewFrame;
import com.vorzent.hardware.camera.memory.BitmapCameraFrame;
import com.vorzent.recognition.NativeRecognizerWrapper;
import com.vorzent.recognition.ResourceProvider;
import com.vorzent.recognition.callback.MetadataListener;
import com.vorzent.recognition.callback.RecognitionProcessCallback;
import com.vorzent.recognizers.BaseRecognitionResult;
import com.vorzent.recognizers.NativeResultHolder;
import com.vorzent.recognizers.settings.RecognizerSettings;
import com.vorzent.recognizers.tavrix.bardecoder.BarDecoderRecognizerSettings;
import com.vorzent.recognizers.tavrix.pdf417.Pdf417RecognizerSettings;
import com.vorzent.recognizers.tavrix.simnumber.SimNumberRecognizerSettings;
import com.vorzent.recognizers.tavrix.usdl.USDLRecognizerSettings;
import com.vorzent.recognizers.tavrix.zxing.ZXingRecognizerSettings;
import com.vorzent.results.barcode.BarcodeDetailedData;
import com.vorzent.results.date.DateResult;
import com.vorzent.settings.NativeLibraryInfo;
import java.awt.color.ColorSpace;
import java.awt.image.BufferedImage;
import java.awt.image.ColorModel;
import java.awt.image.IndexColorModel;
import java.awt.image.Raster;
import java.io.File;
import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import javax.imageio.ImageIO;

/**
 * Scans image files with libScandor the way an Android app does: the
 * recognizers (driver's licence, PDF417, ZXing, 1D, SIM number) set up from
 * settings objects, each image handed over as a frame, every result printed
 * with its keys and values.
 *
 * <pre>
 * scan-images [--camera1] IMAGE...
 * </pre>
 *
 * Each image is a still picture (a bitmap frame) of its own. With --camera1
 * the images are NV21 preview frames of one camera session instead, in the
 * order given: what the recognizers learn from one frame (the PDF417 codeword
 * votes, a result once read) carries over to the next.
 */
public final class ScanImages {
    private ScanImages() {
    }

    public static void main(String[] args) throws IOException {
        boolean camera1 = false;
        List<File> files = new ArrayList<>();
        for (String arg : args) {
            if (arg.equals("--camera1")) {
                camera1 = true;
            } else if (arg.startsWith("--")) {
                usage("unknown option " + arg);
            } else {
                files.add(new File(arg));
            }
        }
        if (files.isEmpty()) {
            usage("no image given");
        }
        System.loadLibrary("Scandor");
        System.exit(scan(files, camera1) ? 0 : 1);
    }

    private static void usage(String problem) {
        System.err.println("scan-images: " + problem);
        System.err.println("usage: scan-images [--camera1] IMAGE...");
        System.exit(2);
    }

    private static RecognizerSettings[] recognizerSettings() {
        ZXingRecognizerSettings zxing = new ZXingRecognizerSettings();
        zxing.setScanQRCode(true);
        zxing.setScanAztecCode(true);
        zxing.setScanDataMatrixCode(true);
        zxing.setScanEAN13Code(true);
        zxing.setScanUPCACode(true);
        return new RecognizerSettings[] {new USDLRecognizerSettings(), new Pdf417RecognizerSettings(), zxing,
            new BarDecoderRecognizerSettings(), new SimNumberRecognizerSettings()};
    }

    private static boolean scan(List<File> files, boolean camera1) throws IOException {
        RecognizerSettings[] settings = recognizerSettings();
        File assets = Files.createTempDirectory("scandor-assets").toFile();
        boolean allRead = true;
        try (NativeDeviceManager device = new NativeDeviceManager(System.getProperty("os.version"), "example",
                     System.getProperty("os.arch"), "scan-images", Runtime.getRuntime().availableProcessors(), 2000,
                     false, false);
             ResourceProvider resources = new ResourceProvider(new AssetManager(assets.getPath()));
             NativeRecognizerWrapper wrapper = new NativeRecognizerWrapper()) {
            try (NativeLibraryInfo info = wrapper.initialize(settings, true, resources, device)) {
                if (!info.isLibrarySuccessfullyInitialized()) {
                    System.err.println("scan-images: the recognizers did not start:" + info.getErrorList());
                    return false;
                }
            }
            // Only the results matter here; an app would show detections and images.
            MetadataListener ignore = (code, metadata) -> {
            };
            try (RecognitionProcessCallback callback = new RecognitionProcessCallback(ignore, false, false, false,
                    false, false, false, false, false, false, false, false, 0)) {
                callback.setScanningRegion(0, 0, 1, 1);
                callback.setPaused(false);
                for (File file : files) {
                    BufferedImage image = read(file);
                    if (image == null) {
                        allRead = false;
                        continue;
                    }
                    BaseRecognitionResult[] results = camera1 ? recognizeCamera1(wrapper, callback, image)
                            : recognizeStill(wrapper, callback, image);
                    allRead &= print(file, results);
                    if (!camera1) {
                        wrapper.reset(true); // every still image stands alone
                    }
                }
            }
            wrapper.terminate();
        } finally {
            for (RecognizerSettings s : settings) {
                s.close();
            }
            assets.delete();
        }
        return allRead;
    }

    private static BufferedImage read(File file) {
        try {
            BufferedImage image = ImageIO.read(file);
            if (image == null) {
                System.out.println(file + ": not an image");
            }
            return image;
        } catch (IOException e) {
            System.out.println(file + ": cannot be read (" + e.getMessage() + ")");
            return null;
        }
    }

    /** The image as an ARGB_8888 bitmap, recognised as a still frame. */
    private static BaseRecognitionResult[] recognizeStill(NativeRecognizerWrapper wrapper,
                                                          RecognitionProcessCallback callback, BufferedImage image) {
        Bitmap bitmap = bitmap(image);
        try (BitmapCameraFrame frame = new BitmapCameraFrame(0, bitmap, 1, 0, 0, 1, 1)) {
            bitmap.recycle(); // the frame holds its own copy
            return frame.getNativeContext() == 0 ? null : wrapper.recognize(frame.getNativeContext(), callback);
        }
    }

    /** The image's pixels in an ARGB_8888 bitmap (R, G, B, A bytes in memory). */
    static Bitmap bitmap(BufferedImage image) {
        Bitmap bitmap = Bitmap.createBitmap(image.getWidth(), image.getHeight(), Bitmap.Config.ARGB_8888);
        bitmap.copyPixelsFromBuffer(ByteBuffer.wrap(rgba(image)));
        return bitmap;
    }

    /**
     * The image's samples as R, G, B, A bytes, row after row, as the file
     * holds them: a grey sample as R = G = B, colour samples in their order.
     * BufferedImage.getRGB would first take grey through a colour space
     * conversion (128 becomes 188), and the library would see washed-out
     * frames. Palette images, floating-point samples and colour spaces other
     * than grey and RGB go through getRGB.
     */
    static byte[] rgba(BufferedImage image) {
        int width = image.getWidth();
        int height = image.getHeight();
        byte[] rgba = new byte[width * height * 4];
        ColorModel model = image.getColorModel();
        int colours = model.getNumColorComponents();
        int spaceType = model.getColorSpace().getType();
        boolean grey = colours == 1 && spaceType == ColorSpace.TYPE_GRAY;
        boolean rgb = colours == 3 && spaceType == ColorSpace.TYPE_RGB;
        int[] bits = model.getComponentSize();
        boolean integers = Arrays.stream(bits).allMatch(b -> b <= 16);
        if (model instanceof IndexColorModel || !(grey || rgb) || !integers) {
            for (int y = 0, i = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x, i += 4) {
                    int argb = image.getRGB(x, y);
                    rgba[i] = (byte) (argb >> 16);
                    rgba[i + 1] = (byte) (argb >> 8);
                    rgba[i + 2] = (byte) argb;
                    rgba[i + 3] = (byte) (argb >>> 24);
                }
            }
            return rgba;
        }
        Raster raster = image.getRaster();
        int bands = raster.getNumBands();
        boolean alpha = model.hasAlpha();
        int[] row = new int[width * bands];
        for (int y = 0, i = 0; y < height; ++y) {
            raster.getPixels(0, y, width, 1, row);
            for (int x = 0; x < width; ++x, i += 4) {
                int p = x * bands;
                int r = eightBits(row[p], bits[0]);
                rgba[i] = (byte) r;
                rgba[i + 1] = (byte) (grey ? r : eightBits(row[p + 1], bits[1]));
                rgba[i + 2] = (byte) (grey ? r : eightBits(row[p + 2], bits[2]));
                rgba[i + 3] = (byte) (alpha ? eightBits(row[p + colours], bits[colours]) : 255);
            }
        }
        return rgba;
    }

    /** A sample of the given bit depth scaled to 0..255. */
    private static int eightBits(int sample, int bits) {
        if (bits == 8) {
            return sample;
        }
        int max = (1 << bits) - 1;
        return (sample * 255 + max / 2) / max;
    }

    /** The image as an NV21 camera preview frame (cut to even sizes), focused. */
    private static BaseRecognitionResult[] recognizeCamera1(NativeRecognizerWrapper wrapper,
                                                            RecognitionProcessCallback callback,
                                                            BufferedImage image) {
        int width = image.getWidth() & ~1;
        int height = image.getHeight() & ~1;
        try (Camera1PreviewFrame frame = new Camera1PreviewFrame(0, width, height, nv21(image, width, height), true,
                false, 1, 0, 0, 1, 1)) {
            return frame.getNativeContext() == 0 ? null : wrapper.recognize(frame.getNativeContext(), callback);
        }
    }

    /** BT.601 NV21 of the image's samples: the full-size Y plane, then V and U of each 2 x 2 block. */
    static byte[] nv21(BufferedImage image, int width, int height) {
        byte[] rgba = rgba(image);
        int stride = image.getWidth() * 4;
        byte[] nv21 = new byte[width * height * 3 / 2];
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int i = y * stride + x * 4;
                int r = rgba[i] & 0xFF;
                int g = rgba[i + 1] & 0xFF;
                int b = rgba[i + 2] & 0xFF;
                nv21[y * width + x] = (byte) clamp(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
                if ((x & 1) == 0 && (y & 1) == 0) {
                    int chroma = width * height + (y / 2) * width + x;
                    nv21[chroma] = (byte) clamp(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
                    nv21[chroma + 1] = (byte) clamp(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
                }
            }
        }
        return nv21;
    }

    private static int clamp(int value) {
        return Math.max(0, Math.min(255, value));
    }

    /** Prints every result with its keys and values; true when one of them is valid. */
    private static boolean print(File file, BaseRecognitionResult[] results) {
        boolean valid = false;
        int count = results == null ? 0 : results.length;
        System.out.println(file + ": " + count + (count == 1 ? " result" : " results"));
        for (int i = 0; i < count; ++i) {
            try (BaseRecognitionResult result = results[i]) {
                valid |= result.isValid();
                System.out.println("  " + result.getClass().getSimpleName() + (result.isValid() ? "" : " (not valid)"));
                NativeResultHolder values = result.getResultHolder();
                String[] keys = values.getAllKeys();
                Arrays.sort(keys);
                for (String key : keys) {
                    System.out.println("    " + key + ": " + text(values.getObject(key)));
                }
            }
        }
        return valid;
    }

    private static String text(Object value) {
        if (value == null) {
            return "(none)";
        }
        if (value instanceof BarcodeDetailedData) {
            try (BarcodeDetailedData data = (BarcodeDetailedData) value) {
                return hex(data.getAllData()) + " (" + data.getElements().length + " elements)";
            }
        }
        if (value instanceof byte[]) {
            return hex((byte[]) value);
        }
        if (value instanceof Quadrilateral) {
            return Arrays.toString(((Quadrilateral) value).getCorners());
        }
        if (value instanceof DateResult) {
            DateResult date = (DateResult) value;
            return date.isParsed() ? String.format("%04d-%02d-%02d", date.getYear(), date.getMonth(), date.getDay())
                    : date.getOriginalText() + " (not a date)";
        }
        if (value instanceof DetectorResult) {
            return value.getClass().getSimpleName();
        }
        if (value instanceof String) {
            return visible((String) value);
        }
        return value.toString();
    }

    /** Control characters (AAMVA texts hold line feeds and separators) as escapes. */
    static String visible(String text) {
        StringBuilder out = new StringBuilder();
        for (char c : text.toCharArray()) {
            if (c == '\n') {
                out.append("\\n");
            } else if (c == '\r') {
                out.append("\\r");
            } else if (c < 0x20 || c == 0x7F) {
                out.append(String.format("\\x%02x", (int) c));
            } else {
                out.append(c);
            }
        }
        return out.toString();
    }

    private static String hex(byte[] bytes) {
        StringBuilder out = new StringBuilder();
        for (byte b : bytes) {
            out.append(String.format("%02x", b & 0xFF));
        }
        return out.toString();
    }
}
