#pragma once
// Numbers as a person types them, for the seeded tests of the typed-value reader and of every
// place a value is typed.

#include <cmath>
#include <random>
#include <string>

namespace app::test {

struct TypedNumber {
    std::string text;
    double value;
};

// Digits, a decimal comma or point somewhere, over twelve decades; now and then negative, with
// "-" or the program's own "−".
inline TypedNumber randomTypedNumber(std::mt19937& rng)
{
    std::uniform_int_distribution<int> digitCount(1, 4), digit(0, 9), firstDigit(1, 9), exponent(-6, 5), coin(0, 1);
    const int n = digitCount(rng);
    std::string digits(1, char('0' + firstDigit(rng)));
    long long mantissa = digits[0] - '0';
    for (int i = 1; i < n; ++i) {
        const int d = digit(rng);
        digits += char('0' + d);
        mantissa = mantissa * 10 + d;
    }
    // value = mantissa · 10^e, written without an exponent.
    const int e = exponent(rng);
    std::string text;
    if (e >= 0) {
        text = digits + std::string(std::size_t(e), '0');
    } else {
        const int point = int(digits.size()) + e;  // digits before the separator
        const std::string sep = coin(rng) ? "," : ".";
        if (point > 0)
            text = digits.substr(0, std::size_t(point)) + sep + digits.substr(std::size_t(point));
        else
            text = "0" + sep + std::string(std::size_t(-point), '0') + digits;
    }
    const bool negative = coin(rng) && coin(rng);
    const double value = double(mantissa) * std::pow(10.0, e);
    return {(negative ? (coin(rng) ? "\u2212" : "-") : "") + text, negative ? -value : value};
}

}  // namespace app::test
