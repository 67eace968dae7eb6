package com.vorzent.recognizers;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertInstanceOf;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.vorzent.detectors.quad.QuadDetectorResult;
import com.vorzent.geometry.Quadrilateral;
import com.vorzent.recognizers.tavrix.pdf417.Pdf417RecognizerSettings;
import com.vorzent.recognizers.tavrix.pdf417.Pdf417ScanResult;
import com.vorzent.recognizers.tavrix.usdl.USDLScanResult;
import com.vorzent.results.barcode.BarcodeDetailedData;
import com.vorzent.results.barcode.BarcodeElement;
import com.vorzent.testing.Fixtures;
import com.vorzent.testing.Pictures;
import java.io.ByteArrayOutputStream;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.HashSet;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

/** Results of real recognitions, handed over by the binding and read back by key. */
class RecognitionResultTest {
    private static final String TEXT = "Scandor result 0123456789 \u00e9t\u00e9";
    private static Pictures pdf417;

    @BeforeAll
    static void drawSymbols() throws Exception {
        pdf417 = Pictures.symbol(Pictures.PDF417, TEXT, List.of("--cols=5"), 1.5, 640, 320, 60, 80);
    }

    private static Fixtures.Recognition recognizePdf417(Pictures picture) {
        try (Pdf417RecognizerSettings settings = new Pdf417RecognizerSettings()) {
            return Fixtures.recognize(picture, settings);
        }
    }

    @Test
    void aPdf417ResultIsReadByKey() {
        Fixtures.Recognition recognition = recognizePdf417(pdf417);
        assertEquals(1, recognition.results.length);
        try (BaseRecognitionResult result = recognition.results[0]) {
            assertInstanceOf(Pdf417ScanResult.class, result);
            assertTrue(result.isValid());
            assertFalse(result.isEmpty());
            NativeResultHolder values = result.getResultHolder();
            assertArrayEquals(new String[] {"BarcodeData", "BarcodeLocation", "PaymentDataType", "RawBarcodeData",
                "uncertain"}, values.getAllKeys());
            assertEquals(TEXT, values.getString("BarcodeData"));
            assertEquals("PDF417", values.getString("PaymentDataType"));
            assertFalse(values.getBool("uncertain", true));
            assertEquals(Boolean.FALSE, values.getObject("uncertain"));
            assertEquals("", values.getString("missing"));
            assertEquals("", values.getString("uncertain"));
            assertEquals(-3, values.getInt("BarcodeData", -3));
            assertNull(values.getObject("missing"));

            float[] corners = ((Quadrilateral) values.getObject("BarcodeLocation")).getCorners();
            assertEquals(8, corners.length);
            // Clockwise from the upper left, inside the symbol's place on the canvas.
            assertTrue(corners[0] < corners[2] && corners[1] < corners[7], Arrays.toString(corners));
            for (int i = 0; i < 8; i += 2) {
                assertTrue(corners[i] >= 50 && corners[i] < pdf417.width, Arrays.toString(corners));
                assertTrue(corners[i + 1] >= 70 && corners[i + 1] < pdf417.height, Arrays.toString(corners));
            }
        }
    }

    @Test
    void elementsOutliveTheirResult() {
        BarcodeDetailedData data;
        try (BaseRecognitionResult result = recognizePdf417(pdf417).results[0]) {
            data = (BarcodeDetailedData) result.getResultHolder().getObject("RawBarcodeData");
        }
        try (data) {
            ByteArrayOutputStream joined = new ByteArrayOutputStream();
            for (BarcodeElement element : data.getElements()) {
                assertTrue(element.getElementType() == BarcodeElement.TEXT_ELEMENT
                        || element.getElementType() == BarcodeElement.BYTE_ELEMENT);
                joined.writeBytes(element.getElementBytes());
            }
            assertArrayEquals(data.getAllData(), joined.toByteArray());
            // PDF417 text is ISO-8859-1 unless the symbol says otherwise.
            assertEquals(TEXT, new String(data.getAllData(), StandardCharsets.ISO_8859_1));
        }
        assertEquals(0, data.getAllData().length); // closed: reads as no elements
    }

    @Test
    void aClosedResultReadsAsEmpty() {
        BaseRecognitionResult result = recognizePdf417(pdf417).results[0];
        NativeResultHolder values = result.getResultHolder();
        result.close();
        assertEquals("", values.getString("BarcodeData"));
        assertEquals(0, values.getAllKeys().length);
        assertNull(values.getObject("RawBarcodeData"));
        result.close();
    }

    @Test
    void theRecognizerReportsWhereItFoundTheSymbol() {
        Fixtures.Recognition recognition = recognizePdf417(pdf417);
        try (BaseRecognitionResult result = recognition.results[0]) {
            float[] location = ((Quadrilateral) result.getResultHolder().getObject("BarcodeLocation")).getCorners();
            assertEquals(1, recognition.detections.length);
            QuadDetectorResult quad = assertInstanceOf(QuadDetectorResult.class, recognition.detections[0]);
            assertEquals(1, quad.getDetectionStatus());
            assertEquals(9, quad.getTransform().length);
            assertArrayEquals(location, quad.getLocation().getCorners());
            assertArrayEquals(location, quad.getSecondLocation().getCorners());
        }
    }

    /** An AAMVA version 8 licence of California with every element of its table and two of its own. */
    private static Map<String, String> licenceElements() {
        String[] ids = {"DCA", "DCB", "DCD", "DBA", "DCS", "DAC", "DAD", "DBD", "DBB", "DBC", "DAY", "DAU", "DAG",
            "DAH", "DAI", "DAJ", "DAK", "DAQ", "DCF", "DCG", "DDE", "DDF", "DDG", "DAW", "DAX", "DAZ", "DBG", "DBN",
            "DBS", "DCE", "DCI", "DCJ", "DCK", "DCL", "DCM", "DCN", "DCO", "DCP", "DCQ", "DCR", "DCU", "DDA", "DDB",
            "DDC", "DDD", "DDH", "DDI", "DDJ", "DDK", "DDL"};
        Map<String, String> values = new LinkedHashMap<>();
        for (int i = 0; i < ids.length; ++i) {
            values.put(ids[i], "VALUE" + (100 + i));
        }
        values.put("DBA", "08312030");
        values.put("DBB", "01311985");
        values.put("DBD", "09012022");
        values.put("DBC", "1");
        values.put("DCS", "SAMPLEFAMILY");
        values.put("DAC", "ALEXANDRA");
        values.put("DAQ", "D1234567");
        return values;
    }

    private static String licenceText(Map<String, String> elements, Map<String, String> own) {
        StringBuilder dl = new StringBuilder("DL");
        elements.forEach((id, value) -> dl.append(id).append(value).append('\n'));
        dl.setLength(dl.length() - 1);
        dl.append('\r');
        StringBuilder zc = new StringBuilder("ZC");
        own.forEach((id, value) -> zc.append(id).append(value).append('\n'));
        zc.setLength(zc.length() - 1);
        zc.append('\r');
        int dlOffset = 21 + 2 * 10;
        return String.format("@\n\u001e\rANSI 636014080002DL%04d%04dZC%04d%04d", dlOffset, dl.length(),
                dlOffset + dl.length(), zc.length()) + dl + zc;
    }

    @Test
    void aLicenceResultHoldsEveryField() throws Exception {
        Map<String, String> elements = licenceElements();
        Map<String, String> own = Map.of("ZCA", "OWNVALUEA", "ZCB", "OWNVALUEB");
        Pictures licence = Pictures.symbol(Pictures.PDF417, licenceText(elements, own), List.of("--cols=12"), 1.5,
                1000, 700, 50, 50);
        try (BaseRecognitionResult result = Fixtures.readLicenceResult(licence.grey, licence.width, licence.height)) {
            USDLScanResult usdl = assertInstanceOf(USDLScanResult.class, result);
            assertTrue(usdl.isValid());
            NativeResultHolder values = usdl.getResultHolder();
            String[] keys = values.getAllKeys();
            assertTrue(keys.length >= 60, keys.length + " keys: " + Arrays.toString(keys));
            String[] sorted = keys.clone();
            Arrays.sort(sorted, (a, b) -> Arrays.compareUnsigned(a.getBytes(StandardCharsets.UTF_8),
                    b.getBytes(StandardCharsets.UTF_8)));
            assertArrayEquals(sorted, keys);

            assertEquals("SAMPLEFAMILY", values.getString("Customer Family Name"));
            assertEquals("ALEXANDRA", values.getString("Customer First Name"));
            assertEquals("D1234567", values.getString("Customer ID Number"));
            assertEquals("01311985", values.getString("Date of Birth"));
            assertEquals("636014", values.getString("Issuer Identification Number"));
            assertEquals("8", values.getString("Standard Version Number"));
            assertEquals("OWNVALUEA", values.getString("ZCA"));
            assertEquals("OWNVALUEB", values.getString("ZCB"));

            // Every element's value is in the result, each under a key of its own.
            Set<String> read = new HashSet<>();
            for (String key : keys) {
                Object value = values.getObject(key);
                if (value instanceof String) {
                    read.add((String) value);
                }
            }
            for (String value : elements.values()) {
                assertTrue(read.contains(value), value);
            }
        }
    }
}
