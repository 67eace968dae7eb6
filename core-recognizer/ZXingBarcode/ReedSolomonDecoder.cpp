#include "core-recognizer/ZXingBarcode/ReedSolomonDecoder.h"

#include <cstddef>

namespace scandor {

namespace {

// Polynomials here are lowest power first.
using Poly = std::vector<int>;

int evaluate(const GaloisField& field, const Poly& p, int x) {
    int result = 0;
    for (size_t i = p.size(); i-- > 0;) result = GaloisField::add(field.multiply(result, x), p[i]);
    return result;
}

// Syndromes S_j = r(2^(j + b)); true when all are 0.
bool syndromes(const GaloisField& field, const std::vector<int>& codewords, int ecCount, std::vector<int>& out) {
    out.assign(static_cast<size_t>(ecCount), 0);
    bool clean = true;
    for (int j = 0; j < ecCount; ++j) {
        const int x = field.exp(j + field.generatorBase());
        int value = 0;
        for (int c : codewords) value = GaloisField::add(field.multiply(value, x), c);
        out[static_cast<size_t>(j)] = value;
        if (value != 0) clean = false;
    }
    return clean;
}

// Berlekamp-Massey: the error locator Lambda(x) = prod (1 - X_k x).
Poly errorLocator(const GaloisField& field, const std::vector<int>& s) {
    Poly c{1};
    Poly b{1};
    int length = 0;
    int shift = 1;
    int lastDiscrepancy = 1;
    for (size_t n = 0; n < s.size(); ++n) {
        int d = s[n];
        for (int i = 1; i <= length && static_cast<size_t>(i) < c.size(); ++i)
            d = GaloisField::add(d, field.multiply(c[static_cast<size_t>(i)], s[n - static_cast<size_t>(i)]));
        if (d == 0) {
            ++shift;
            continue;
        }
        const int scale = field.multiply(d, field.inverse(lastDiscrepancy));
        Poly next = c;
        if (next.size() < b.size() + static_cast<size_t>(shift)) next.resize(b.size() + static_cast<size_t>(shift), 0);
        for (size_t i = 0; i < b.size(); ++i)
            next[i + static_cast<size_t>(shift)] =
                GaloisField::add(next[i + static_cast<size_t>(shift)], field.multiply(scale, b[i]));
        if (2 * length <= static_cast<int>(n)) {
            b = c;
            length = static_cast<int>(n) + 1 - length;
            lastDiscrepancy = d;
            shift = 1;
        } else {
            ++shift;
        }
        c = std::move(next);
    }
    c.resize(static_cast<size_t>(length) + 1, 0);
    return c;
}

} // namespace

ReedSolomonDecoder::Outcome ReedSolomonDecoder::decode(const GaloisField& field, std::vector<int>& codewords,
                                                       int ecCount) {
    if (ecCount <= 0) return NO_EC_CODEWORDS;
    const int n = static_cast<int>(codewords.size());
    // Positions are told apart by powers of 2, so a code word holds at most size - 1 symbols.
    if (ecCount >= n || n > field.size() - 1) return FAILED;
    for (int c : codewords)
        if (c < 0 || c >= field.size()) return FAILED;

    std::vector<int> s;
    if (syndromes(field, codewords, ecCount, s)) return CORRECTED;

    const Poly lambda = errorLocator(field, s);
    const int errorCount = static_cast<int>(lambda.size()) - 1;
    if (errorCount <= 0 || 2 * errorCount > ecCount || lambda.back() == 0) return FAILED;

    // Omega(x) = S(x) Lambda(x) mod x^ecCount.
    Poly omega(static_cast<size_t>(ecCount), 0);
    for (size_t i = 0; i < omega.size(); ++i)
        for (size_t j = 0; j <= i && j < lambda.size(); ++j)
            omega[i] = GaloisField::add(omega[i], field.multiply(lambda[j], s[i - j]));
    // Formal derivative: only odd powers survive in characteristic 2.
    Poly derivative(lambda.size() > 1 ? lambda.size() - 1 : 1, 0);
    for (size_t i = 1; i < lambda.size(); i += 2) derivative[i - 1] = lambda[i];

    // Chien search over the positions and Forney's formula for the values.
    std::vector<int> fixedWords = codewords;
    int found = 0;
    for (int position = 0; position < n; ++position) {
        const int power = n - 1 - position; // codeword 0 carries the highest power
        const int x = field.exp(power);
        const int xInverse = field.inverse(x);
        if (evaluate(field, lambda, xInverse) != 0) continue;
        const int denominator = evaluate(field, derivative, xInverse);
        if (denominator == 0) return FAILED;
        int magnitude = field.multiply(evaluate(field, omega, xInverse), field.inverse(denominator));
        // X^(1 - b) for generator base b.
        const int base = field.generatorBase();
        if (base == 0) {
            magnitude = field.multiply(magnitude, x);
        } else {
            for (int k = 1; k < base; ++k) magnitude = field.multiply(magnitude, xInverse);
        }
        fixedWords[static_cast<size_t>(position)] = GaloisField::add(fixedWords[static_cast<size_t>(position)], magnitude);
        ++found;
    }
    // Roots outside the code word mean more errors than the code can tell.
    if (found != errorCount) return FAILED;
    if (!syndromes(field, fixedWords, ecCount, s)) return FAILED;
    codewords = std::move(fixedWords);
    return CORRECTED;
}

} // namespace scandor
