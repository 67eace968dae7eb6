// Reads driver's licence barcodes and prints the licence result the library
// makes of each, one JSON line per file:
//
//   parse_licence [FILE...]
//
// Each file's bytes are the barcode's content exactly as decoded, in any of
// the three licence encodings: the AAMVA text (examples/data/licence-standard.txt),
// the compact encoding (examples/data/licence-compact.bin) or the
// magnetic-stripe tracks (examples/data/licence-magstripe.txt). Without a file
// the bytes come from standard input. A line holds the file name ("file"),
// the parse status ("status", 0 is success), whether the bytes were read as a
// licence ("valid") and every value of the result by key ("values"): the
// licence fields ('Z' elements under their own ids), the derived fields
// (full name, address, height and weight in both units, expiry date) and the
// barcode keys. Texts that are not valid UTF-8 show their other bytes as
// Latin-1 characters. Exit status 1 when a file could not be read.

#include <cstdio>
#include <vector>
#include <string>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/USDLScanResult.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "examples/DisplayText.h"

namespace {

using namespace scandor;

bool readAll(std::FILE* file, std::string& bytes) {
    char buffer[65536];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, count);
    return std::ferror(file) == 0;
}

bool readFile(const std::string& path, std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    const bool read = readAll(file, bytes);
    std::fclose(file);
    return read;
}

void writeString(rapidjson::Writer<rapidjson::StringBuffer>& json, const std::string& text) {
    const std::string shown = example::displayText(text);
    json.String(shown.c_str(), static_cast<rapidjson::SizeType>(shown.size()));
}

void writeValue(rapidjson::Writer<rapidjson::StringBuffer>& json, const RecognitionValue& value) {
    if (const std::string* text = value.asString()) {
        writeString(json, *text);
    } else if (const bool* flag = value.asBool()) {
        json.Bool(*flag);
    } else if (const BarcodeElements* elements = value.asBarcodeElements()) {
        json.StartArray();
        for (const BarcodeElementPtr& element : *elements) {
            const std::vector<uint8_t>& bytes = element->bytes()->bytes;
            json.StartObject();
            json.Key("type");
            json.String(element->type() == BYTE_ELEMENT ? "byte" : "text");
            json.Key("bytes");
            writeString(json, std::string(bytes.begin(), bytes.end()));
            json.EndObject();
        }
        json.EndArray();
    } else {
        writeString(json, value.toString());
    }
}

void printLine(const std::string& file, const std::string& bytes, USDLScanResult& result) {
    // The barcode as a PDF417 reader returns it: the text and its bytes.
    BarcodeResult barcode;
    barcode.text = bytes;
    barcode.addTextElement(bytes);
    result.reset(true);
    result.parseBarcode(barcode);
    // The licence parsers report success or ERROR_STATUS_FAIL only, and the
    // result keeps whether the parse succeeded.
    const int status = result.parsedOk() ? STATUS_SUCCESS : ERROR_STATUS_FAIL;

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> json(buffer);
    json.StartObject();
    json.Key("file");
    writeString(json, file);
    json.Key("status");
    json.Int(status);
    json.Key("valid");
    json.Bool(result.parsedOk());
    json.Key("values");
    json.StartObject();
    for (const auto& [key, value] : result.values()) {
        writeString(json, key.str());
        writeValue(json, value);
    }
    json.EndObject();
    json.EndObject();
    std::printf("%s\n", buffer.GetString());
}

} // namespace

int main(int argc, char** argv) {
    USDLScanResult result;
    int exitStatus = 0;
    if (argc < 2) {
        std::string bytes;
        if (!readAll(stdin, bytes)) {
            std::fprintf(stderr, "parse_licence: cannot read standard input\n");
            return 1;
        }
        printLine("-", bytes, result);
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        std::string bytes;
        if (!readFile(argv[i], bytes)) {
            std::fprintf(stderr, "parse_licence: cannot read %s\n", argv[i]);
            exitStatus = 1;
            continue;
        }
        printLine(argv[i], bytes, result);
    }
    return exitStatus;
}
