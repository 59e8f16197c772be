/*
 * Reads typed field texts into numbers and words the refusals for those that cannot be used.
 * parseToolInputs sorts the fields into a ToolInputs, which the other helpers look up, adjust or
 * turn into Danish HTML sentences. Two steps change it afterwards: askFractionPerCents takes
 * doubtful per cents out of the values, and readPerCents scales efficiencies typed as per cents.
 * refuseTyped judges whatever stands there when it is called, so both adjustments count only if
 * they run before it.
 */
#include "tools/solvers/tool_inputs.h"

#include "core/format.h"
#include "core/html.h"
#include "core/symbols.h"
#include "core/strings.h"
#include "core/value_input.h"
#include "engine/eval_input.h"
#include "engine/reading_question.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fl {

// Walks the map in key order, which is what puts empty and unreadable in ascending byte order
// without a sort. The four maps of a usable value are filled together and must keep the same ids;
// code that removes an id has to remove it from all of them.
ToolInputs parseToolInputs(const std::map<std::string, std::string>& fields, const FieldUnits& units,
                           const std::vector<std::string>& riseFactors)
{
    ToolInputs in;
    for (const auto& [id, text] : fields) {
        const bool rise = std::find(riseFactors.begin(), riseFactors.end(), id) != riseFactors.end();
        const app::QuantityReading r =
            readField(text, units, id, rise ? app::PercentAs::Rise : app::PercentAs::Fraction);
        if (r.empty) {
            in.empty.push_back(id);
        } else if (r.ok() && r.readsTwoWays()) {
            // The grey reading beside the field is one of two: nothing is computed with it.
            in.unreadable.push_back(id);
            // The reading is kept beside the question so that the refusal helpers can look up
            // every unreadable id in the same way.
            in.unreadReadings[id] = r;
            in.questions[id] = app::readingProblem(r, app::htmlValueSpan(id), "");
        } else if (r.ok()) {
            in.values[id] = r.value;
            in.texts[id] = r.typed;
            in.halfUnits[id] = r.halfUnit;
            in.readings[id] = r;
        } else {
            in.unreadable.push_back(id);
            in.unreadReadings[id] = r;
        }
    }
    return in;
}

// An id without a unit is read with an empty unit, as a plain number; only then does the choice
// between fraction and rise matter.
app::QuantityReading readField(const std::string& text, const FieldUnits& units, const std::string& id,
                               app::PercentAs percent)
{
    const auto unit = units.find(id);
    return app::readQuantity(text, unit == units.end() ? std::string() : unit->second, percent);
}

// *blank is overwritten on every call, but *otherUnit only when the text names another unit, so a
// caller reusing the string must clear it between fields.
double readTyped(const std::string& text, const FieldUnits& units, const std::string& id, bool* blank,
                 std::string* otherUnit)
{
    const app::QuantityReading r = readField(text, units, id);
    if (blank) *blank = r.empty;
    if (otherUnit && !r.otherUnit.empty()) *otherUnit = r.otherUnit;
    return r.readsTwoWays() ? std::numeric_limits<double>::quiet_NaN() : r.value;
}

namespace {

// What the reader made of an unreadable id's text; an empty reading for an id it has none of.
const app::QuantityReading& unreadReadingOf(const ToolInputs& inputs, const std::string& id)
{
    // Static because a reference is returned: a local empty reading would be gone before the
    // caller could use it.
    static const app::QuantityReading none;
    const auto it = inputs.unreadReadings.find(id);
    return it == inputs.unreadReadings.end() ? none : it->second;
}

}  // namespace

std::string wrongUnitText(const ToolInputs& inputs)
{
    std::vector<std::string> sentences;
    for (const std::string& id : inputs.unreadable) {
        const app::QuantityReading& reading = unreadReadingOf(inputs, id);
        if (reading.otherUnit.empty()) continue;
        // A fresh reading carries just the unit to write in, escaped because the sentence becomes
        // HTML. The typed text is escaped in the call itself. "230 V" in a field in mA gives "U
        // skal skrives i mA (du skrev 230 V).".
        app::QuantityReading refused;
        refused.otherUnit = "?";
        refused.writeIn = app::htmlEscape(reading.writeIn);
        sentences.push_back(app::readingRefusal(refused, app::htmlValueSpan(id), app::htmlAttrEscape(reading.typed)));
    }
    return app::joinStrings(sentences, " ");
}

std::string unreadNames(const ToolInputs& inputs, const std::vector<std::string>& ids)
{
    std::string out;
    for (const std::string& id : ids) {
        if (!out.empty()) out += ", ";
        out += app::htmlValueSpan(id);
        const app::QuantityReading& reading = unreadReadingOf(inputs, id);
        // A text too long to read is not quoted.
        if (!reading.tooLong && !reading.typed.empty())
            out += " (du skrev " + app::htmlAttrEscape(reading.typed) + app::unreadNote(reading) + ")";
    }
    return out;
}

std::string twoReadingsText(const ToolInputs& inputs)
{
    std::vector<std::string> questions;
    // Goes by the unreadable list and not by the questions, so an id without a question is passed
    // over.
    for (const std::string& id : inputs.unreadable) {
        const auto question = inputs.questions.find(id);
        if (question != inputs.questions.end()) questions.push_back(question->second);
    }
    return app::joinStrings(questions, " ");
}

// Leaves out the ids that get a sentence of their own, so that unreadableText does not name a
// field twice.
std::vector<std::string> unreadOnly(const ToolInputs& inputs)
{
    std::vector<std::string> unread;
    for (const std::string& id : inputs.unreadable)
        if (unreadReadingOf(inputs, id).otherUnit.empty() && !inputs.questions.count(id)) unread.push_back(id);
    return unread;
}

std::string unreadableText(const ToolInputs& inputs)
{
    std::vector<std::string> parts;
    const std::vector<std::string> unread = unreadOnly(inputs);
    if (!unread.empty()) parts.push_back("Jeg kan ikke læse " + unreadNames(inputs, unread) + ".");
    // Empty parts are skipped, since joining them would leave stray blanks in the message.
    for (const std::string& part : {wrongUnitText(inputs), twoReadingsText(inputs)})
        if (!part.empty()) parts.push_back(part);
    return app::joinStrings(parts, " ");
}

double inputOr(const ToolInputs& inputs, const std::string& id)
{
    // NaN keeps a missing value apart from a typed 0 and carries through arithmetic, so callers
    // must test with isnan: a comparison such as x <= 0 is false for it.
    const auto found = inputs.values.find(id);
    return found == inputs.values.end() ? std::numeric_limits<double>::quiet_NaN() : found->second;
}

// The reference points into inputs and dies with its entry, for instance when askFractionPerCents
// erases the id.
const app::QuantityReading& readingOf(const ToolInputs& inputs, const std::string& id)
{
    static const app::QuantityReading nothingTyped;
    const auto it = inputs.readings.find(id);
    return it == inputs.readings.end() ? nothingTyped : it->second;
}

double halfUnitOf(const ToolInputs& inputs, const std::string& id)
{
    const auto it = inputs.halfUnits.find(id);
    return it == inputs.halfUnits.end() ? 0.0 : it->second;
}

std::string refuseTyped(const ToolInputs& inputs, const std::vector<FieldQuantity>& ranges)
{
    // Unreadable fields are reported alone; the ranges are checked only once every typed text has
    // given a number.
    if (!inputs.unreadable.empty()) return app::htmlMessageBox(unreadableText(inputs), true);
    const std::string refusals = rangeRefusals(inputs.values, inputs.texts, ranges);
    return refusals.empty() ? std::string() : app::htmlMessageBox(refusals, true);
}

// Call it before refuseTyped, which finds the moved ids through the unreadable list. Fields that
// are not fractions of one are passed over.
void askFractionPerCents(ToolInputs& inputs, const std::vector<FieldQuantity>& fields)
{
    for (const FieldQuantity& field : fields) {
        if (!fractionOfOne(field.quantity)) continue;
        const std::string question = app::fractionPerCentQuestion(readingOf(inputs, field.id));
        if (question.empty()) continue;
        // Copied before the erasures below, because the refusal still needs what was typed.
        inputs.unreadReadings[field.id] = inputs.readings.at(field.id);
        inputs.questions[field.id] = app::htmlValueSpan(field.id) + " = " + question;
        inputs.unreadable.push_back(field.id);
        // The id must leave all four maps, or a later lookup would still find the doubtful number.
        for (auto* byId : {&inputs.values, &inputs.halfUnits}) byId->erase(field.id);
        inputs.texts.erase(field.id);
        inputs.readings.erase(field.id);
    }
    // The new ids were added at the end, in the order of fields. Sorting restores the byte order:
    // an unreadable eta followed by an added cosphi becomes cosphi, eta.
    std::sort(inputs.unreadable.begin(), inputs.unreadable.end());
}

// Only values above 1 and up to 100 are touched: 1,05 is refused, 2 becomes 0,02 and 87 becomes
// 0,87. Exactly 1 and anything above 100 stay as typed. A second call changes nothing more, since
// a scaled value is at most 1, but it also returns no note.
PerCentReading readPerCents(ToolInputs& inputs, const std::vector<FieldQuantity>& fields)
{
    std::vector<std::string> refusals, notes;
    for (const FieldQuantity& field : fields) {
        if (field.quantity != Quantity::Efficiency) continue;
        const auto value = inputs.values.find(field.id);
        // A per cent with its sign ("87 %") is a fraction already.
        if (value == inputs.values.end() || readingOf(inputs, field.id).perCent) continue;
        // A reference into the map, so the division below changes the stored value itself.
        double& v = value->second;
        if (v > 1 && v < 2) {
            refusals.push_back(app::htmlValueSpan(field.id) + " skal være under 1 – fx 0,87 eller 87 % (du skrev " +
                               app::htmlAttrEscape(inputs.texts.at(field.id)) + ").");
        } else if (v > 1 && v <= 100) {
            v /= 100;
            // Value and half unit must shrink together, in the maps and in the reading: 87 with
            // half unit 0.5 becomes 0.87 with 0.005. The typed text stays "87", so a later refusal
            // quotes what was written.
            inputs.halfUnits[field.id] /= 100;
            app::QuantityReading& reading = inputs.readings[field.id];
            reading.value /= 100;
            reading.halfUnit /= 100;
            notes.push_back(app::symbolHtml(field.id) + " er skrevet i procent – der regnes med " +
                            app::symbolHtml(field.id) + " = " + app::formatNumber(v, 5) + ".");
        }
    }
    // Refusals come first, then notes. Both are strings, so swapping them would still compile.
    return {app::joinStrings(refusals, " "), app::joinStrings(notes, " ")};
}

std::string joinVarNames(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& name : names) {
        if (!out.empty()) out += ", ";
        out += app::htmlValueSpan(name);
    }
    return out;
}

// The text must end in ")" for anything to be cut, but the cut is made at the first " (", so
// "Strøm (a) (b)" becomes "strøm". A bracket in the middle of a longer description is left alone.
std::string cleanDescription(std::string text)
{
    if (text.size() >= 2 && text.back() == ')') {
        const std::size_t open = text.find(" (");
        if (open != std::string::npos) text.erase(open);
    }
    // Only ASCII capitals change; a leading Æ, Ø or Å is two bytes and stays.
    if (!text.empty() && text.front() >= 'A' && text.front() <= 'Z')
        text.front() = static_cast<char>(text.front() + ('a' - 'A'));
    return text;
}

// No rows still give an empty table, so a caller that wants nothing shown must check before
// calling.
std::string pairTable(const std::vector<std::pair<std::string, std::string>>& rows)
{
    std::string out = "<div class=\"tbl\"><table>";
    for (const auto& [label, value] : rows)
        out += "<tr><td>" + label + "</td><td class=\"right\"><b>" + value + "</b></td></tr>";
    return out + "</table></div>";
}

}  // namespace fl
