/*
 * Translates between a resistance and the coloured rings of a resistor, in both directions, and
 * returns finished HTML. Both directions rest on the same reading: the digit rings form a whole
 * number, scaled by a power of ten, followed by a tolerance ring. Input is checked before any
 * table is indexed, and a bad value or choice ends in a message. The colours collected along the
 * way go to the drawing, the names to the text beside it.
 */
#include "tools/solvers/colour_code.h"

#include <cmath>
#include <cstddef>

#include "core/format.h"
#include "core/html.h"
#include "core/registries.h"
#include "core/strings.h"
#include "formulas/examples.h"
#include "tools/solvers/calc_tables.h"
#include "tools/solvers/resistor_drawing.h"

namespace fl {

namespace {

const char* const dash = " – ";

bool inTable(int index, const std::vector<ColourCode>& table)
{
    return index >= 0 && static_cast<std::size_t>(index) < table.size();
}

std::string resistorImg(const std::vector<std::string>& colours)
{
    return figureImg(resistorSvg(colours), 240, 80, 240);
}

}  // namespace

std::string ohmsText(double resistance)
{
    // The largest prefix is tested first, since a value in megaohms would pass the kilo test too.
    if (std::abs(resistance) >= 1000000) return app::formatNumber(resistance / 1000000, 5) + " MΩ";
    if (std::abs(resistance) >= 1000) return app::formatNumber(resistance / 1000, 5) + " kΩ";
    return app::formatNumber(resistance, 5) + " Ω";
}

double nearestE12(double resistance)
{
    // The power of ten at or below the value, 1000 for 4700. The logarithm is why the resistance
    // must be positive.
    const double decade = std::pow(10.0, std::floor(std::log10(resistance)));
    // 9,1 Ω lies as far from 8,2 as from 10; the products carry rounding noise, so "strictly
    // closer" means closer by more than that noise.
    const double noise = resistance * 1e-9;
    double best = 0;
    bool first = true;
    for (double base : e12Base) {
        // The second candidate reaches the next decade, so values near the top can go up: for 9600
        // the decade is 1000, and 10000 is nearer than 8200.
        for (double candidate : {base / 10 * decade, base * decade}) {
            if (first || std::abs(candidate - resistance) < std::abs(best - resistance) - noise) best = candidate;
            first = false;
        }
    }
    return best;
}

std::string colourTableHtml(double resistance, int toleranceIndex, int digitRings)
{
    // Two rings come on top of the digits: multiplier and tolerance.
    const std::string ringsText = app::intToString(digitRings + 2);
    // Written as !(resistance > 0) so that NaN is refused too; resistance <= 0 would let it
    // through.
    if (!(resistance > 0) || !std::isfinite(resistance) || !inTable(toleranceIndex, toleranceColours) ||
        digitRings < 1 || digitRings > 3)
        return "<p class=\"hint0\">Kan ikke vises med " + ringsText + " ringe.</p>";

    // Finite and positive, so the exponents stay within a few hundred.
    int m = static_cast<int>(std::floor(std::log10(resistance) + 1e-9)) - digitRings + 1;
    // m leaves digitRings digits before the decimal point: 4700 with two gives m = 2 and d = 47.
    // The small addition to the logarithm keeps an exact power of ten from falling one exponent
    // short.
    double d = std::round(resistance / std::pow(10.0, m));
    const double limit = std::pow(10.0, digitRings);
    // Rounding can carry into one digit too many: 99,7 with two rings gives 100, which becomes d =
    // 10 and m = 1.
    if (d >= limit) {
        d = std::round(d / 10);
        ++m;
    }
    // Looked up only now, because the carry may have changed m. For 0,5 Ω two digits need m = −2,
    // which is silver, but three need −3, which no ring shows.
    const ColourCode* multiplier = colourByMultiplier(m);
    if (m < -2 || m > 9 || !multiplier || d < 0 || d >= limit)
        return "<p class=\"hint0\">Kan ikke vises med " + ringsText + " ringe.</p>";

    std::string digits = app::intToString(static_cast<int>(d));
    while (static_cast<int>(digits.size()) < digitRings) digits.insert(digits.begin(), '0');
    std::vector<std::string> colours, names;
    for (char c : digits) {
        const ColourCode& row = digitColours[static_cast<std::size_t>(c - '0')];
        colours.push_back(row.colour);
        names.push_back(row.name);
    }
    const ColourCode& tolerance = toleranceColours[static_cast<std::size_t>(toleranceIndex)];
    colours.push_back(multiplier->colour);
    colours.push_back(tolerance.colour);

    const double shown = std::pow(10.0, m) * d;
    std::string note;
    // The margin hides the rounding of pow. With two digits 4750 becomes 4800 and gets the note;
    // with three it is shown exactly and gets none.
    if (std::abs(shown - resistance) > resistance * 1e-9)
        note = "<div class=\"crumb\">" + ohmsText(resistance) + " kan ikke vises præcist – nærmeste er " +
               ohmsText(shown) + "</div>";
    return "<table class=\"fcout\"><tr><td>" + resistorImg(colours) + "</td><td><b>" + ringsText + " ringe:</b> " +
           app::joinStrings(names, dash) + dash + multiplier->name + dash + tolerance.name + note +
           "</td></tr></table>";
}

std::string colourBands(double resistance, int toleranceIndex)
{
    // Also protects nearestE12 below, which takes the logarithm of the value.
    if (!(resistance > 0) || !std::isfinite(resistance)) return app::htmlMessageBox("Skriv en positiv værdi.", true);
    if (!inTable(toleranceIndex, toleranceColours)) return app::htmlMessageBox("Vælg en tolerance.", true);
    // Two statements, because C++ does not fix which operand of + is evaluated first, and the
    // figures would then register in either order.
    std::string html = colourTableHtml(resistance, toleranceIndex, 2);  // registers its figure first
    html += colourTableHtml(resistance, toleranceIndex, 3);
    return html + "<p class=\"crumb\">Nærmeste standardværdi i E12-rækken: " + ohmsText(nearestE12(resistance)) +
           "</p>";
}

std::string colourValue(int ringCount, const std::vector<int>& rings, int toleranceIndex)
{
    const int digitCount = ringCount - 2;
    // The ring count is tested first, so digitCount is 2 or 3, and then the size, so the
    // multiplier's entry exists before it is read.
    const ColourCode* multiplier = (ringCount == 4 || ringCount == 5) && static_cast<int>(rings.size()) > digitCount
                                       ? colourByMultiplier(rings[static_cast<std::size_t>(digitCount)])
                                       : nullptr;
    bool valid = multiplier && inTable(toleranceIndex, toleranceColours);
    // Stops at the first digit outside the table, so the loop further down can index without
    // checking.
    for (int i = 0; valid && i < digitCount; ++i) valid = inTable(rings[static_cast<std::size_t>(i)], digitColours);
    if (!valid) return app::htmlMessageBox("Vælg en farve for hver ring.", true);

    double digits = 0;
    std::vector<std::string> colours, names;
    for (int i = 0; i < digitCount; ++i) {
        const ColourCode& row = digitColours[static_cast<std::size_t>(rings[static_cast<std::size_t>(i)])];
        // Each ring shifts the earlier digits one place: 4 then 7 gives 4 · 10 + 7 = 47.
        digits = digits * 10 + row.value;
        colours.push_back(row.colour);
        names.push_back(row.name);
    }
    const ColourCode& tolerance = toleranceColours[static_cast<std::size_t>(toleranceIndex)];
    colours.push_back(multiplier->colour);
    colours.push_back(tolerance.colour);

    // 47 with multiplier 2 is 4700 Ω; at 5 % the range printed below runs from 4465 to 4935 Ω.
    const double resistance = digits * std::pow(10.0, multiplier->value);
    const double p = tolerance.value;
    const double high = (p / 100 + 1) * resistance;
    const double low = (1 - p / 100) * resistance;
    return "<table class=\"fcout\"><tr><td>" + resistorImg(colours) + "</td><td><div class=\"big\">" +
           ohmsText(resistance) + " ± " + app::formatNumber(p, 5) + " %</div><div class=\"crumb\">" +
           app::joinStrings(names, dash) + dash + multiplier->name + dash + tolerance.name +
           "</div><div class=\"crumb\">Kan ligge mellem " + ohmsText(low) + " og " + ohmsText(high) +
           "</div></td></tr></table>";
}

}  // namespace fl
