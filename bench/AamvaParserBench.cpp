// The standard licence text parser: a full licence of versions 1, 4 and 8
// (a "DL" subfile and a jurisdiction subfile each), the refusal of texts that
// are not licences (most PDF417 symbols a licence scanner meets), and the
// construction of a parser with its eight version tables.
//
// No peer library parses AAMVA text, so there is no side-by-side run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/AamvaParseResult.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/StandardAamvaParser.h"
#include "core-recognizer/ZXingBarcode/BarcodeResult.h"

using namespace scandor;

namespace {

// Header digits, then "DL" and one 'Z' subfile with true offsets and lengths.
std::string licence(const std::string& digits, const std::vector<std::string>& elements, const std::string& zType,
                    const std::vector<std::string>& zElements) {
    // The header before the digits is 9 characters, so for version 1's 10 digits it is 19 long.
    const std::string header = "@\n\x1e\rANSI " + digits;
    std::string dl = "DL";
    // Elements are joined by line feeds with none before the first, so the subfile reads "DL" then
    // "DAA…". A carriage return ends each subfile.
    for (size_t i = 0; i < elements.size(); ++i) dl += (i == 0 ? "" : "\n") + elements[i];
    dl += "\r";
    std::string z = zType;
    for (size_t i = 0; i < zElements.size(); ++i) z += (i == 0 ? "" : "\n") + zElements[i];
    z += "\r";
    // There is room for the 20 designator characters and the terminator, as long as zType has two
    // letters and every offset and length fits in four digits.
    char designators[32];
    // Two designators of 10 characters each (type, 4-digit offset, 4-digit length) sit between
    // header and DL. For version 1, DL therefore starts at 19 + 20 = 39.
    const size_t start = header.size() + 20;
    std::snprintf(designators, sizeof designators, "DL%04zu%04zu%s%04zu%04zu", start, dl.size(), zType.c_str(),
                  start + dl.size(), z.size());
    return header + designators + dl + z;
}

// A function-local static, so the text is assembled once and never inside the timed loop.
const std::string& version1() {
    static const std::string text = licence(
        "6360000102",
        {"DAAMORGAN,ALEX,J", "DAG1024 ELM STREET", "DAIRICHMOND", "DAJVA", "DAK23219      ", "DAQT12345678",
         "DARD", "DASNONE", "DATNONE", "DAU509", "DAW170", "DAYBRO", "DAZBRO", "DBA20081231", "DBB19700115", "DBCM",
         "DBD20030105", "DBHN", "DBKNONE"},
        "ZV", {"ZVA01", "ZVBNONE"});
    return text;
}

const std::string& version4() {
    static const std::string text = licence(
        "636015040102",
        {"DCAC", "DCBNONE", "DCDNONE", "DBA01152017", "DCSMORGAN", "DACALEX", "DADJAMES", "DBD01152009",
         "DBB01151970", "DBC1", "DAYBRO", "DAU069 in", "DAG1024 ELM STREET", "DAIAUSTIN", "DAJTX", "DAK787010000  ",
         "DAQ12345678", "DCF0123456789012345678", "DCGUSA", "DDEN", "DDFN", "DDGN", "DAZBRO", "DCK12345678901234",
         "DDAF", "DDB04012009"},
        "ZT", {"ZTAN", "ZTB1", "ZTC00"});
    return text;
}

const std::string& version8() {
    static const std::string text = licence(
        "636014080102",
        {"DCAC", "DCBNONE", "DCDNONE", "DBA06032024", "DCSMORGAN", "DACALEX", "DADJAMES", "DBD10262016",
         "DBB06031969", "DBC1", "DAYBLU", "DAU077 IN", "DAG3490 MAIN WAY", "DAISACRAMENTO", "DAJCA",
         "DAK958180000  ", "DAQY1234567", "DCF2764N9339128", "DCGUSA", "DDEN", "DDFN", "DDGN", "DAZWHI", "DDAF",
         "DDB05012018", "DDJ06031990", "DDK1", "DDL0", "DCK16282Y12345678901"},
        "ZC", {"ZCA78", "ZCB370614", "ZCCBRN"});
    return text;
}

// Parser and barcode are made once outside the loop, so only parse is timed. A fresh result each
// iteration keeps one run's output out of the next.
void parse(benchmark::State& state, const std::string& text, bool accepted) {
    StandardAamvaParser parser;
    BarcodeResult barcode;
    barcode.text = text;
    for (auto _ : state) {
        AamvaParseResult result;
        int status = 0;
        const bool read = parser.parse(barcode, result, status);
        benchmark::DoNotOptimize(result);
        // A wrong outcome stops the benchmark with an error rather than timing a different path
        // through the parser.
        if (read != accepted) {
            state.SkipWithError("unexpected parse outcome");
            return;
        }
    }
    // Throughput is counted as iterations times text length, so texts of different sizes compare
    // per byte.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ParseLicenceVersion1(benchmark::State& state) { parse(state, version1(), true); }
void BM_ParseLicenceVersion4(benchmark::State& state) { parse(state, version4(), true); }
void BM_ParseLicenceVersion8(benchmark::State& state) { parse(state, version8(), true); }

// A boarding pass (IATA BCBP) and a parcel label, as other PDF417s carry them.
void BM_RefuseBoardingPass(benchmark::State& state) {
    // This expects parse to return false. An accepted text would end the run with an error.
    parse(state, "M1MORGAN/ALEX         EABC123 SFOLAXUA 0123 208Y012A0001 147>5181WW8207BUA              2901623456789012 UA UA 123456789             *30600000K09         ", false);
}
void BM_RefuseParcelLabel(benchmark::State& state) {
    // The literal is split so that a hex escape cannot swallow the digits after it: "\x1d02" would
    // be read as one escape.
    std::string label = "[)>\x1e" "01\x1d" "02958180000\x1d" "840\x1d" "001\x1d" "1Z12345E0205271688\x1d" "UPSN\x1d" "12345E\x1d" "089\x1d\x1d" "1/1\x1d" "10.1\x1d" "Y\x1d" "3490 MAIN WAY\x1d" "SACRAMENTO\x1d" "CA\x1e\x04";
    parse(state, label, false);
}

// This times construction alone, with no parsing.
void BM_ConstructParser(benchmark::State& state) {
    for (auto _ : state) {
        StandardAamvaParser parser;
        benchmark::DoNotOptimize(&parser);
    }
}

} // namespace

BENCHMARK(BM_ParseLicenceVersion1);
BENCHMARK(BM_ParseLicenceVersion4);
BENCHMARK(BM_ParseLicenceVersion8);
BENCHMARK(BM_RefuseBoardingPass);
BENCHMARK(BM_RefuseParcelLabel);
BENCHMARK(BM_ConstructParser);

// Supplies main, which parses the benchmark flags and runs every registration above.
BENCHMARK_MAIN();
