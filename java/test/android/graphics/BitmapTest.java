package android.graphics;

import static org.junit.jupiter.api.Assertions.assertThrows;

import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The stand-in makes only bitmaps whose pixels hold their rows. */
class BitmapTest {
    @ParameterizedTest(name = "{0}x{1} {2}")
    @CsvSource({
        "1073741824, 1, ARGB_8888", // a row of 2^32 bytes: rowBytes would wrap to 0
        "536870912, 2, ARGB_8888", // a row of 2^31 bytes: rowBytes would wrap negative
        "1048576, 4096, ARGB_8888", // 2^34 bytes: the buffer would wrap to 0
        "46341, 46341, ALPHA_8", // just past 2^31 - 1 bytes
    })
    void sizesWhoseBytesDoNotFitAnIntAreRefused(int width, int height, Bitmap.Config config) {
        assertThrows(IllegalArgumentException.class, () -> Bitmap.createBitmap(width, height, config));
    }
}
