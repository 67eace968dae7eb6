// Reads the text of driver's licence barcodes and prints what the library
// makes of it, one JSON line per file:
//
//   parse_licence [FILE...]
//
// Each file's bytes are the barcode's text, exactly as decoded (for example
// examples/data/licence-standard.txt); without a file the text comes from
// standard input. A line holds the file name, the parse status (0 is
// success), whether the text was read as a licence, and the values under
// their licence keys ('Z' elements under their own ids). Texts that are not
// valid UTF-8 show their other bytes as Latin-1 characters. Exit status 1 when
// a file could not be read.

#include <cstdio>
#include <memory>
#include <string>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParseResult.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/CompositeAamvaParser.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/StandardAamvaParser.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "examples/DisplayText.h"
#include "tests/support/AamvaResultValues.h"  // the values as a scan result holds them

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

void printLine(const std::string& file, const std::string& text, AamvaParser& parser) {
    BarcodeResult barcode;
    barcode.text = text;
    barcode.addTextElement(text);
    AamvaParseResult result;
    int status = STATUS_SUCCESS;
    parser.parse(barcode, result, status);
    const bool valid = status == STATUS_SUCCESS;  // judged by the status, as the scan result does

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> json(buffer);
    json.StartObject();
    json.Key("file");
    writeString(json, file);
    json.Key("status");
    json.Int(status);
    json.Key("valid");
    json.Bool(valid);
    json.Key("values");
    json.StartObject();
    if (valid) {
        for (const auto& [key, value] : test::aamvaResultValues(result)) {
            writeString(json, key);
            writeString(json, value);
        }
    }
    json.EndObject();
    json.EndObject();
    std::printf("%s\n", buffer.GetString());
}

} // namespace

int main(int argc, char** argv) {
    CompositeAamvaParser parser;
    parser.addParser(std::make_unique<StandardAamvaParser>());

    int exitStatus = 0;
    if (argc < 2) {
        std::string text;
        if (!readAll(stdin, text)) {
            std::fprintf(stderr, "parse_licence: cannot read standard input\n");
            return 1;
        }
        printLine("-", text, parser);
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        std::string text;
        if (!readFile(argv[i], text)) {
            std::fprintf(stderr, "parse_licence: cannot read %s\n", argv[i]);
            exitStatus = 1;
            continue;
        }
        printLine(argv[i], text, parser);
    }
    return exitStatus;
}
