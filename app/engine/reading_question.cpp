#include "engine/reading_question.h"

#include "core/config.h"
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

std::string question(const QuantityReading& reading, const std::string& in)
{
    const TwoReadings r = twoReadings(reading.pointNumber);
    return r.typed + in + " kan betyde " + r.decimal + " eller " + r.thousands + " – skriv " + r.thousands + " eller " +
           r.decimal + ".";
}

}  // namespace

std::string twoReadingsQuestion(const QuantityReading& reading)
{
    if (!reading.ok() || !reading.pointWithThousands) return "";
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
    if (!reading.ok() || !reading.pointWithThousands) return "";
    const TwoReadings r = twoReadings(reading.pointNumber);
    return r.decimal + " eller " + r.thousands;
}

std::string readingProblem(const QuantityReading& reading, const std::string& name, const std::string& typed)
{
    const std::string refusal = readingRefusal(reading, name, typed);
    if (!refusal.empty() || !reading.ok() || !reading.pointWithThousands) return refusal;
    return question(reading, " i " + name);
}

}  // namespace app
