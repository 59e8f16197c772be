#pragma once
// The typed fields of a page read into numbers: what the calculators and the formula page
// solve with, and the ids of the fields that were left blank or could not be read.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/value_ranges.h"
#include "engine/eval_input.h"
#include "tools/solvers/records.h"

namespace fl {

struct ToolInputs {
    std::map<std::string, double> values;      // id -> number, finite values only
    std::map<std::string, std::string> texts;  // id -> typed text, trimmed; same ids as values
    std::map<std::string, double> halfUnits;   // id -> half a unit in its last typed digit; same ids
    // id -> what the reader made of the text, which a sheet restates; same ids
    std::map<std::string, app::QuantityReading> readings;
    std::vector<std::string> empty;  // blank fields, ids in ascending byte order
    // Neither blank nor a finite number, or one that reads two ways ("16.000": 16 or 16 000), same
    // order. A value that reads two ways is asked about, never computed with.
    std::vector<std::string> unreadable;
    // id -> what the reader made of each unreadable id's text, which its refusal quotes: typed in
    // another unit than its field's (otherUnit), with a part it names (unread), too long; same ids
    std::map<std::string, app::QuantityReading> unreadReadings;
    // The question of each unreadable id that reads two ways, naming the field ("16.000 i Ik_fr
    // kan betyde 16 eller 16000 – skriv 16000 eller 16."); such ids are unreadable too.
    std::map<std::string, std::string> questions;
};

// Every id of the field map ends in exactly one of values, empty and unreadable. Never throws.
// units (id -> unit) lets a field's value carry its own unit, as evalInputIn reads it.
// A per cent typed in a field without a unit is a fraction ("85 %" is 0,85), in the riseFactors a
// rise ("50 %" is 1,5).
ToolInputs parseToolInputs(const std::map<std::string, std::string>& fields, const FieldUnits& units = {},
                           const std::vector<std::string>& riseFactors = {});

// One typed field read as parseToolInputs reads it: in the unit units gives for id, or as a plain
// number (a per cent read as percent says) when units gives none.
app::QuantityReading readField(const std::string& text, const FieldUnits& units, const std::string& id,
                               app::PercentAs percent = app::PercentAs::Fraction);

// One typed value read as parseToolInputs reads it: with the unit units gives for id, if any; NaN
// for a text that reads two ways, as for one that cannot be read. *blank and *otherUnit (when
// given) as evalInputIn sets them.
double readTyped(const std::string& text, const FieldUnits& units, const std::string& id, bool* blank = nullptr,
                 std::string* otherUnit = nullptr);

// The values typed in another unit than their field's, one sentence each naming the field's
// unit and quoting the text ("P skal skrives i kW (du skrev 5500 W)."), joined by blanks.
std::string wrongUnitText(const ToolInputs& inputs);

// The unreadable ids, each a value span with what was typed and the part the reader names: "U (du
// skrev 5 1/2), I (du skrev 3x16 – skriv * for gange, ikke x)"; the text is escaped.
std::string unreadNames(const ToolInputs& inputs, const std::vector<std::string>& ids);

// The questions of the values that read two ways, joined by blanks; "" for none.
std::string twoReadingsText(const ToolInputs& inputs);

// The unreadable ids that are neither typed in another unit nor read two ways: what the reader
// could not read at all.
std::vector<std::string> unreadOnly(const ToolInputs& inputs);

// What cannot be read, as one text for a bad message box: "Jeg kan ikke læse " and the fields
// that cannot be read with what was typed in them, then each value typed in another unit named
// with the field's unit, then the question of each value that reads two ways.
std::string unreadableText(const ToolInputs& inputs);

// The number read for the id, or a quiet NaN when the field was blank, unreadable or absent.
double inputOr(const ToolInputs& inputs, const std::string& id);
// The reading of the id's value, for restating it on a sheet; an empty one (nothing typed) when the
// field was blank, unreadable or absent.
const app::QuantityReading& readingOf(const ToolInputs& inputs, const std::string& id);
// Half a unit in the last digit the id's value was typed with, 0 when it was not typed.
double halfUnitOf(const ToolInputs& inputs, const std::string& id);

// The first refusal of the typed fields as a bad message box, or "" when they can be worked
// with: "Jeg kan ikke læse …" for unreadable fields, else every value out of its range.
std::string refuseTyped(const ToolInputs& inputs, const std::vector<FieldQuantity>& ranges);

// Asks about each η or cos φ typed as a per cent of 1 % or less ("0,87 %"), a fraction written with
// the sign by habit: its id goes from values to unreadable, with the question ("η = 0,87 % – mener
// du 87 %?") among the questions, never computed with.
void askFractionPerCents(ToolInputs& inputs, const std::vector<FieldQuantity>& fields);

// What the per-cent reading of the fields made of them. An efficiency typed as a per cent without
// its sign ("87") is read as that per cent (0,87), the value, its reading and its half unit alike;
// one between 1 and 2 ("1,05") is neither a fraction nor a per cent anyone writes, and refused.
struct PerCentReading {
    std::string refusal;  // "η skal være under 1 – fx 0,87 eller 87 % (du skrev 1,05)."; "" for none
    std::string note;     // "η er skrevet i procent – der regnes med η = 0,87."; "" for none
};
PerCentReading readPerCents(ToolInputs& inputs, const std::vector<FieldQuantity>& fields);

// Each name as a value span, joined with ", "; "" for none.
std::string joinVarNames(const std::vector<std::string>& names);

// A quantity description as it reads inside a sentence: a closing " (…)" dropped, an ASCII
// first letter lowered ("Startstrøm (direkte start)" gives "startstrøm").
std::string cleanDescription(std::string text);

// A two-column table of (label, value) rows, the value bold and right-aligned. Both are
// inserted as HTML: callers escape any outside text in them.
std::string pairTable(const std::vector<std::pair<std::string, std::string>>& rows);

}  // namespace fl
