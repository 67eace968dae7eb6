#include "core-recognizer/BarDecoder/Pdf417/Decoder/Pdf417ErrorCorrection.h"

#include <algorithm>
#include <exception>

#include "core-recognizer/BarDecoder/Pdf417/Decoder/ModulusGF.h"
#include "core-recognizer/BarDecoder/Pdf417/Decoder/ModulusPoly.h"

namespace scandor {

namespace {

// A symbol holds at most 928 codewords; past that two positions share one
// field element and an error could not be placed.
constexpr size_t kMaxCodewords = 928;

// s[numEC - k] = R(3^k), k = 1..numEC. True when every syndrome is 0.
// Horner's rule for all k side by side: one pass over the codewords, and the
// evaluations do not wait on each other.
bool computeSyndromes(const ModulusGF& field, const std::vector<int32_t>& codewords, int numEC,
                      std::vector<int32_t>& syndromes) {
    syndromes.assign(static_cast<size_t>(numEC), 0);
    int32_t* s = syndromes.data();
    for (int32_t c : codewords) {
        for (int i = 0; i < numEC; ++i) s[i] = field.add(field.multiply(s[i], field.exp(numEC - i)), c);
    }
    return std::all_of(syndromes.begin(), syndromes.end(), [](int32_t v) { return v == 0; });
}

class Corrector {
public:
    explicit Corrector(const ModulusGF& field) : field_(field) {}

    bool run(std::vector<int32_t>& codewords, int numEC) {
        for (int32_t c : codewords) {
            if (c < 0 || c >= field_.modulus()) return fail("Codeword out of range!");
        }
        if (codewords.empty()) return fail("no coefficients!");
        if (codewords.size() > kMaxCodewords) return fail("Too many codewords!");
        if (numEC < 1 || numEC >= field_.modulus()) return fail("Bad number of error correction codewords!");

        std::vector<int32_t> syndromes;
        if (computeSyndromes(field_, codewords, numEC, syndromes)) return true;

        ModulusPolyPtr syndrome = ModulusPoly::create(field_, syndromes);
        ModulusPolyPtr sigma, omega;
        if (!euclid(field_.monomial(numEC, 1), syndrome, numEC / 2, sigma, omega)) return false;

        std::vector<int32_t> locations;
        if (!findLocations(*sigma, locations)) return false;
        // A syndrome polynomial of low degree skips the Euclidean loop and
        // leaves sigma = 1: the word is wrong but no error can be placed.
        if (locations.empty()) return fail("No error located!");
        std::vector<int32_t> magnitudes;
        if (!findMagnitudes(*omega, *sigma, locations, magnitudes)) return false;

        int n = static_cast<int>(codewords.size());
        for (size_t i = 0; i < locations.size(); ++i) {
            auto log = field_.log(locations[i]);
            if (!log) return fail("log of zero!");
            int position = n - 1 - *log;
            if (position < 0) return fail("Bad error location!");
            codewords[position] = field_.subtract(codewords[position], magnitudes[i]);
        }

        // Too many errors can yield a locator whose roots and magnitudes fit
        // but do not make a codeword; only a clean recheck proves success.
        if (!computeSyndromes(field_, codewords, numEC, syndromes)) return fail("Syndromes remain after correction!");
        return true;
    }

    const char* failure() const { return failure_; }

private:
    bool fail(const char* text) {
        failure_ = text;
        return false;
    }

    // Extended Euclid on x^numEC and S(x) until the remainder's degree drops
    // below numEC / 2; gives the locator sigma and evaluator omega.
    bool euclid(ModulusPolyPtr a, ModulusPolyPtr b, int stopDegree, ModulusPolyPtr& sigma, ModulusPolyPtr& omega) {
        ModulusPolyPtr rLast = a;
        ModulusPolyPtr r = b;
        ModulusPolyPtr tLast = field_.zero();
        ModulusPolyPtr t = field_.one();

        while (r->degree() >= stopDegree) {
            ModulusPolyPtr rLastLast = rLast;
            ModulusPolyPtr tLastLast = tLast;
            rLast = r;
            tLast = t;
            if (rLast->isZero()) return fail("Euclidean algorithm already terminated?");

            r = rLastLast;
            ModulusPolyPtr q = field_.zero();
            auto dltInverse = field_.inverse(rLast->coefficient(rLast->degree()));
            if (!dltInverse) return fail("inverse of zero!");
            while (r->degree() >= rLast->degree() && !r->isZero()) {
                int32_t degreeDiff = r->degree() - rLast->degree();
                int32_t scale = field_.multiply(r->coefficient(r->degree()), *dltInverse);
                ModulusPolyPtr term = field_.monomial(degreeDiff, scale);
                ModulusPolyPtr shifted = rLast->timesMonomial(degreeDiff, scale);
                if (!term || !shifted) return fail("monomial: degree < 0!");
                q = q->add(*term);
                r = r->subtract(*shifted);
                if (!q || !r) return fail("ModulusPolys do not have same ModulusGF field");
            }
            ModulusPolyPtr product = q->multiply(*tLast);
            ModulusPolyPtr difference = product ? product->subtract(*tLastLast) : nullptr;
            t = difference ? difference->negated() : nullptr;
            if (!t) return fail("ModulusPolys do not have same ModulusGF field");
        }

        int32_t sigmaTildeAtZero = t->coefficient(0);
        if (sigmaTildeAtZero == 0) return fail("sigmaTilde = 0!");
        int32_t inverse = *field_.inverse(sigmaTildeAtZero);
        sigma = t->scaled(inverse);
        omega = r->scaled(inverse);
        return true;
    }

    // Chien search: the inverses of sigma's roots are the error locations.
    bool findLocations(const ModulusPoly& sigma, std::vector<int32_t>& locations) {
        const int32_t numErrors = sigma.degree();
        const int32_t modulus = field_.modulus();
        locations.clear();
        // Eight points at a time, so that their evaluations overlap; roots are
        // still taken in order and the search stops at the last expected one.
        constexpr int32_t kBatch = 8;
        for (int32_t a0 = 1; a0 < modulus && static_cast<int32_t>(locations.size()) < numErrors; a0 += kBatch) {
            const int32_t count = std::min(kBatch, modulus - a0);
            int32_t values[kBatch] = {};
            for (int32_t c : sigma.coefficients()) {
                for (int32_t j = 0; j < count; ++j) values[j] = field_.add(field_.multiply(values[j], a0 + j), c);
            }
            for (int32_t j = 0; j < count && static_cast<int32_t>(locations.size()) < numErrors; ++j) {
                if (values[j] == 0) locations.push_back(*field_.inverse(a0 + j));
            }
        }
        if (static_cast<int32_t>(locations.size()) != numErrors) return fail("Error number inconsistency!");
        return true;
    }

    // Forney: magnitude = -omega(1/X) / sigma'(1/X).
    bool findMagnitudes(const ModulusPoly& omega, const ModulusPoly& sigma, const std::vector<int32_t>& locations,
                        std::vector<int32_t>& magnitudes) {
        int32_t numErrors = sigma.degree();
        std::vector<int32_t> derivative(static_cast<size_t>(numErrors), 0);
        for (int32_t j = 1; j <= numErrors; ++j) {
            derivative[static_cast<size_t>(numErrors - j)] = field_.multiply(j % field_.modulus(), sigma.coefficient(j));
        }
        ModulusPolyPtr sigmaDerivative = ModulusPoly::create(field_, std::move(derivative));
        if (!sigmaDerivative) return fail("no coefficients!");

        magnitudes.clear();
        for (int32_t location : locations) {
            int32_t xiInverse = *field_.inverse(location);
            int32_t numerator = field_.subtract(0, omega.valueAt(xiInverse));
            auto denominator = field_.inverse(sigmaDerivative->valueAt(xiInverse));
            if (!denominator) return fail("inverse of zero!");
            magnitudes.push_back(field_.multiply(numerator, *denominator));
        }
        return true;
    }

    const ModulusGF& field_;
    const char* failure_ = nullptr;
};

} // namespace

bool Pdf417ErrorCorrection::correct(std::vector<int32_t>& codewords, int numEC, const std::vector<int32_t>& erasures,
                                    const char** failure) {
    (void)erasures; // only the caller's capacity test counts them
    Corrector corrector(pdf417Field());
    bool ok = false;
    try {
        ok = corrector.run(codewords, numEC);
    } catch (const std::exception&) {
        // Only allocation can throw here.
        if (failure) *failure = "Out of memory!";
        return false;
    }
    if (!ok && failure) *failure = corrector.failure();
    return ok;
}

} // namespace scandor
