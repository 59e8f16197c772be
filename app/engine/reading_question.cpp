#include "engine/reading_question.h"

#include "core/config.h"
#include "core/format.h"
#include "core/html.h"
#include "core/strings.h"

namespace app {

namespace {

// The number that reads two ways ("1.500") and the two numbers it may stand for: "1,5" and
// "1500"; "12.000" gives "12" and "12000". With the decimal point chosen the number is "1,500",
// and its decimal reading is written "1.5", with the sign that then reads one way. Built from the
// digits alone, so nothing else typed comes along.
struct TwoReadings {
    std::string typed, decimal, thousands;
};

TwoReadings twoReadings(const std::string& number)
{
    const bool commaChosen = appConfig().decimalComma;
    const std::string separator = commaChosen ? "." : ",", decimalSign = commaChosen ? "," : ".";
    const std::size_t point = number.find(separator);
    std::string whole, part;
    for (std::size_t i = 0; i < number.size(); ++i)
        if (isDigit(number[i])) (i < point ? whole : part) += number[i];
    part = part.substr(0, 3);
    const bool negative = number.rfind("-", 0) == 0;
    const std::string sign = negative ? "−" : "";
    std::string decimal = part;
    while (!decimal.empty() && decimal.back() == '0') decimal.pop_back();
    return {sign + whole + separator + part, sign + whole + (decimal.empty() ? "" : decimalSign + decimal),
            sign + whole + part};
}

// A rating plate's voltage with what it is: "400 V (mellem faserne)", "230 V (til nul)".
std::string plateVoltage(const QuantityReading& reading, double volts)
{
    const double other = volts == reading.plateFirst ? reading.plateSecond : reading.plateFirst;
    return formatNumber10(volts) + " " + reading.unit + (volts > other ? " (mellem faserne)" : " (til nul)");
}

// "400 V (mellem faserne) eller 230 V (til nul)", in the order typed.
std::string plateChoice(const QuantityReading& reading)
{
    return plateVoltage(reading, reading.plateFirst) + " eller " + plateVoltage(reading, reading.plateSecond);
}

std::string question(const QuantityReading& reading, const std::string& in)
{
    if (reading.ratingPlate()) {
        // Built from the numbers read, so nothing else typed comes along.
        const std::string first = formatNumber10(reading.plateFirst), second = formatNumber10(reading.plateSecond);
        return first + "/" + second + in + " kan betyde " + plateChoice(reading) + " – skriv " + first + " eller " +
               second + ".";
    }
    const TwoReadings r = twoReadings(reading.pointNumber);
    return r.typed + in + " kan betyde " + r.decimal + " eller " + r.thousands + " – skriv " + r.thousands + " eller " +
           r.decimal + ".";
}

}  // namespace

std::string twoReadingsQuestion(const QuantityReading& reading)
{
    if (!reading.ok() || !reading.readsTwoWays()) return "";
    return question(reading, "");
}

std::string calculationQuestion(const std::string& text)
{
    const QuantityReading reading = readQuantity(text, "");
    if (reading.ok() || reading.empty || reading.tooLong) return twoReadingsQuestion(reading);
    QuantityReading inside;
    inside.pointNumber = twoWayNumberInside(text);
    return inside.pointNumber.empty() ? "" : question(inside, "");
}

std::string twoReadingsChoice(const QuantityReading& reading)
{
    if (!reading.ok() || !reading.readsTwoWays()) return "";
    if (reading.ratingPlate()) return plateChoice(reading);
    const TwoReadings r = twoReadings(reading.pointNumber);
    return r.decimal + " eller " + r.thousands;
}

std::string fractionPerCentMeant(const QuantityReading& reading)
{
    if (!reading.ok() || !reading.perCent || !(reading.value > 0) || reading.value > 0.01) return "";
    return "mener du " + formatNumber10(reading.value * 10000) + " %?";
}

std::string fractionPerCentQuestion(const QuantityReading& reading)
{
    const std::string meant = fractionPerCentMeant(reading);
    return meant.empty() ? "" : htmlAttrEscape(reading.typed) + " – " + meant;
}

std::string readingProblem(const QuantityReading& reading, const std::string& name, const std::string& typed)
{
    const std::string refusal = readingRefusal(reading, name, typed);
    if (!refusal.empty() || !reading.ok() || !reading.readsTwoWays()) return refusal;
    return question(reading, " i " + name);
}

}  // namespace app
