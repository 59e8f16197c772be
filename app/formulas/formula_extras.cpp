// The extras only some formulas have: texts pre-filled into input fields, the
// auxiliary equation of Heron's formula, and the second answer where a quantity has two: parallel R,
// L and C, and the angles found from a sine or a cosine.

#include <map>

#include "formulas/formula_tables.h"

namespace fl::tables {

namespace {

// Written as a user types them: decimal comma, SI prefix.
const std::map<std::string, std::map<std::string, std::string>>& presetTable()
{
    static const std::map<std::string, std::map<std::string, std::string>> table{
        {"wire", {{"rho", "0,0175"}}}, {"XL", {{"f", "50"}}},
        {"XC", {{"f", "50"}}},         {"kompC", {{"f", "50"}}},
        {"motNs", {{"f", "50"}}},      {"motFr", {{"f", "50"}}},
        {"motI3", {{"U_N", "400"}}},   {"motI1", {{"U", "230"}}},
        {"acVinkel", {{"f", "50"}}},   {"instRe", {{"U_L", "50"}, {"I_dn", "30m"}}},
        {"instIa", {{"k_a", "10"}}},   {"instZs", {{"U_0", "230"}}},
    };
    return table;
}

}  // namespace

void applyExtras(Formula& f)
{
    auto preset = presetTable().find(f.id);
    if (preset != presetTable().end()) f.presets = preset->second;

    if (f.id == "heron") {
        // The main form uses s, which is no quantity of the formula.
        f.aux = {{"s", "(a+b+c)/2", "den halve omkreds"}};
    } else if (f.id == "triS") {
        // sin C = sin(180° − C): the obtuse angle has the same area.
        f.altForms = {{"C", "180-asin(2*A/(a*b))"}};
        f.altCondition = "vinklen C kan også være stump (sin C = sin(180° − C))";
        f.altNote = "Den spidse vinkel passer ikke, så C må være <b>stump</b>:";
    } else if (f.id == "acInst") {
        // The sine takes each value twice a period: rising, and again falling after the top.
        f.altForms = {{"alpha", "180-asin(u_t/Umax)"}};
        f.altCondition = "kurven har den samme øjebliksværdi igen på vej ned (sin α = sin(180° − α))";
        f.altNote = "Den første vinkel ligger uden for kurven, så her bruges den anden:";
    } else if (f.id == "vecX") {
        // cos V = cos(−V): the vector may point up or down.
        f.altForms = {{"V", "-acos(x/v)"}};
        f.altCondition = "vektoren kan også pege nedad (cos V = cos(−V))";
        f.altNote = "Den første vinkel passer ikke, så vektoren må pege <b>nedad</b>:";
    } else if (f.id == "vecY") {
        // sin V = sin(180° − V): the vector may point right or left.
        f.altForms = {{"V", "180-asin(y/v)"}};
        f.altCondition = "vektoren kan også pege mod venstre (sin V = sin(180° − V))";
        f.altNote = "Den første vinkel passer ikke, så vektoren må pege mod <b>venstre</b>:";
    } else if (f.id == "pRLC") {
        // The stored forms take the inductive branch (I_L > I_C); these are the capacitive ones.
        f.altForms = {{"I_L", "I_C-sqrt(I**2-I_R**2)"}, {"I_C", "I_L+sqrt(I**2-I_R**2)"}};
        f.altCondition = "hvis kredsen i stedet er kapacitiv (I<sub>C</sub> > I<sub>L</sub>)";
        f.altNote =
            "Den induktive løsning giver et negativt tal, så kredsen må være "
            "<b>kapacitiv</b> (I<sub>C</sub> > I<sub>L</sub>). Så vender fortegnet:";
    }
}

}  // namespace fl::tables
