/*
 * Turns symbols and quantities into HTML and SVG label text. symbolHtml looks a symbol up in the
 * display table and then tries general rules in a fixed order; svgSymbol passes that HTML on to
 * htmlToSvgText, and svgQuantityLabel adds a value from figureQuantity. The prefixed forms share
 * prefixExponent, so a drawing and a restatement choose the same prefix. subscriptMarkup stands
 * apart: it scans running text and uses neither the table nor the symbol rules. The tables are
 * filled at first use and then only read; the one changing state is the per-thread cache in
 * htmlToSvgText.
 */
#include "core/symbols.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "core/format.h"
#include "core/si_prefixes.h"
#include "core/strings.h"
#include "core/text_pattern.h"

namespace app {

namespace {

std::string subscripted(const std::string& head, const std::string& sub)
{
    return head + "<sub>" + sub + "</sub>";
}

// Fills the map group by group with operator[], so a key listed in two groups would silently take
// the text of the later one.
std::map<std::string, std::string> buildSymbolDisplayNames()
{
    std::map<std::string, std::string> names;
    // The first character, then the rest as a subscript.
    for (const char* s : {"UR",   "UL", "UC", "XL", "XC", "UB", "RI", "Ry", "Uy", "UI",   "Ik",  "Ueff",
                          "Umax", "RV", "UV", "RF", "UF", "IA", "UA", "RL", "QC", "qmin", "Uss", "Umid"}) {
        // "Ueff" gives "U" with the subscript "eff". The cut is made after one byte, so names in
        // this list must start with an ASCII character.
        const std::string key = s;
        names[key] = subscripted(key.substr(0, 1), key.substr(1));
    }
    // The part before the underscore, then the rest as a subscript.
    for (const char* s : {"R_l", "X_l", "l_stik", "l_grp", "R_tavle", "E_J", "k_el", "P_ud", "P_ind", "n_s",
                          "P_1", "P_2", "P_tab",  "f_r",   "R_e",     "U_L", "I_a",  "I_n",  "Z_s",   "U_0"}) {
        const std::string key = s;
        // Names in this list must hold an underscore: without one, cut + 1 would wrap to 0 and the
        // whole name would be repeated as its own subscript.
        const auto cut = key.find('_');
        names[key] = subscripted(key.substr(0, cut), key.substr(cut + 1));
    }
    // Shown as themselves.
    for (const char* s : {"hyp", "Pris", "B", "h", "M", "T"}) names[s] = s;
    // Everything else, spelt out.
    static const std::pair<const char*, const char*> spelt[] = {
        {"phi", "φ"},
        {"cosphi", "cos φ"},
        {"rho", "ρ"},
        {"dU", "ΔU"},
        {"dUp", "ΔU%"},
        {"Rsh", "R<sub>shunt</sub>"},
        {"Ish", "I<sub>shunt</sub>"},
        {"mod", "mod.kat"},
        {"hos", "hos.kat"},
        {"Vs", "V<sub>sum</sub>"},
        {"Rt", "R<sub>total</sub>"},
        {"It", "I<sub>total</sub>"},
        {"Pt", "P<sub>total</sub>"},
        {"xs", "x<sub>sum</sub>"},
        {"ys", "y<sub>sum</sub>"},
        {"Iw", "I<sub>v</sub>"},
        {"Ib", "I<sub>r</sub>"},
        {"NV", "N/V"},
        {"QC1", "Q<sub>C</sub> pr. kondensator"},
        {"cosphi1", "cos φ<sub>1</sub>"},
        {"cosphi2", "cos φ<sub>2</sub>"},
        {"phi1", "φ<sub>1</sub>"},
        {"phi2", "φ<sub>2</sub>"},
        {"P_D", "P<sub>Δ</sub>"},
        {"I_ND", "I<sub>NΔ</sub>"},
        {"P_fejlF", "P<sub>fejl, fase</sub>"},
        {"P_fejlK", "P<sub>fejl, komponent</sub>"},
        {"Lk", "L<sub>kabel</sub>"},
        {"dUmax", "ΔU<sub>max</sub>"},
        {"I_Bdim", "I<sub>B,dim</sub>"},
        {"sinphi", "sin φ"},
        {"sinphi_k", "sin φ"},
        {"cosphi_k", "cos φ"},
        {"dU_f", "ΔU<sub>fase</sub>"},
        {"dU_ft", "ΔU<sub>fase,tot</sub>"},
        {"dU_n", "ΔU<sub>net</sub>"},
        {"Ik_fr", "I<sub>k,FR</sub>"},
        {"Ik_max", "I<sub>k,max</sub>"},
        {"R_sum", "ΣR"},
        {"X_sum", "ΣX"},
        {"R_kab", "R<sub>kabel</sub>"},
        {"X_kab", "X<sub>kabel</sub>"},
        {"Ik_net", "I<sub>k,min,net</sub>"},
        {"R_netmin", "R<sub>net</sub>"},
        {"I_Nks", "I<sub>N,kabelskab</sub>"},
        {"k_fr", "k"},
        {"k_v", "k<sub>varme</sub>"},
        {"R_lstik", "R<sub>l,stik</sub>"},
        {"R_lgrp", "R<sub>l,grp</sub>"},
        {"Ik_gt", "I<sub>k,min,tavle</sub>"},
        {"Ik_bg", "I<sub>k,min,brugsg.</sub>"},
        {"I_Ngrp", "I<sub>N,grp</sub>"},
        {"k_a", "k"},
        {"dUpmax", "ΔU%<sub>max</sub>"},
        {"RLmax", "R<sub>L,max</sub>"},
        {"T_tb", "T<sub>tilbage</sub>"},
        {"Inv", "Investering"},
        {"eta", "η"},
        {"d_dage", "d"},
        {"E_kWh", "E"},
        {"P_kW", "P"},
        {"t_s", "t"},
        {"B_aar", "B"},
        {"P1w", "P<sub>før</sub>"},
        {"P2w", "P<sub>efter</sub>"},
        {"tt", "t"},
        {"Rv", "R"},
        {"ev", "Værdi"},
        {"ed", "d"},
        {"eq", "q"},
        {"nr", "n"},
        {"k_st", "k"},
        {"I_st", "I<sub>start</sub>"},
        {"I_stY", "I<sub>start,Y</sub>"},
        {"I_stD", "I<sub>start,Δ</sub>"},
        {"omega", "ω"},
        {"u_t", "u"},
        {"alpha", "α"},
        {"I_dn", "I<sub>Δn</sub>"},
        {"U0", "U<sub>0</sub>"},
    };
    for (const auto& [key, display] : spelt) names[key] = display;
    return names;
}

// "R12" -> "R", "12": one or more letters then one or more digits, nothing else.
bool splitLettersDigits(const std::string& s, std::string& letters, std::string& digits)
{
    std::size_t i = 0;
    while (i < s.size() && isLetter(s[i])) ++i;
    // Refuses a text without leading letters ("12", "") and one of letters alone ("U"). letters
    // and digits are written only on success.
    if (i == 0 || i == s.size()) return false;
    for (std::size_t j = i; j < s.size(); ++j)
        if (!isDigit(s[j])) return false;
    letters = s.substr(0, i);
    digits = s.substr(i);
    return true;
}

// The tables live in function-local statics so that code running during static
// initialisation elsewhere already finds them filled.
const std::map<std::string, std::string>& displayNameTable()
{
    static const std::map<std::string, std::string> table = buildSymbolDisplayNames();
    return table;
}

const std::vector<std::string>& prefixableUnitList()
{
    static const std::vector<std::string> units = {"V", "A", "Ω", "W", "F", "H", "VA", "VAr", "Hz"};
    return units;
}

const std::map<int, std::string>& prefixTable()
{
    static const std::map<int, std::string> prefixes = [] {
        // emplace keeps the first symbol if two written prefixes share an exponent.
        std::map<int, std::string> written;
        for (const SiPrefix& p : siPrefixes())
            if (p.written) written.emplace(p.exponent, p.symbol);
        return written;
    }();
    return prefixes;
}

bool isPrefixable(const std::string& unit)
{
    const auto& units = prefixableUnitList();
    // Compares the whole unit, so "Ω·m" is not prefixable although "Ω" is.
    return std::find(units.begin(), units.end(), unit) != units.end();
}

}  // namespace

// These references are themselves bound during static initialisation, so the functions in this
// file call the table functions instead of reading them.
const std::map<std::string, std::string>& symbolDisplayNames = displayNameTable();
const std::vector<std::string>& prefixableUnits = prefixableUnitList();
const std::map<int, std::string>& prefixByExponent = prefixTable();

// The first match wins. The table comes first because some entries contradict the rules:
// "cosphi_k" shows as a plain "cos φ", where the next rule would add the subscript "k".
std::string symbolHtml(const std::string& s)
{
    const auto& table = displayNameTable();
    const auto known = table.find(s);
    if (known != table.end()) return known->second;
    // The two prefix rules must stand before the general underscore rule, which would leave
    // "cosphi" and "phi" spelt out. 7 and 4 are the lengths of the prefixes; with nothing after
    // them the subscript is empty.
    if (startsWith(s, "cosphi_")) return subscripted("cos φ", s.substr(7));
    if (startsWith(s, "phi_")) return subscripted("φ", s.substr(4));
    // "Ib_L2" becomes "I" with the subscript "r,L2". Four bytes are the minimum so that something
    // follows the underscore; "Iw_" falls through and is shown unchanged.
    if (s.size() >= 4 && s[0] == 'I' && s[2] == '_' && (s[1] == 'w' || s[1] == 'b' || s[1] == 'h')) {
        const char* letter = s[1] == 'w' ? "v" : s[1] == 'b' ? "r" : "h";
        return subscripted("I", std::string(letter) + "," + s.substr(3));
    }
    const auto underscore = s.find('_');
    // Splits at the first underscore only, so "I_k_max" gets the subscript "k_max". "_x" and "R_"
    // are left alone because one side would be empty.
    if (underscore != std::string::npos && underscore != 0 && underscore != s.size() - 1)
        return subscripted(s.substr(0, underscore), s.substr(underscore + 1));
    std::string letters, digits;
    if (splitLettersDigits(s, letters, digits)) return subscripted(letters, digits);
    return s;
}

std::string htmlToSvgText(const std::string& html)
{
    // A circuit's drawing writes the same few symbols into its labels again and again, and the
    // patterns took a tenth of drawing it: each text is turned once per thread.
    thread_local std::unordered_map<std::string, std::string> turned;
    // The result depends on html alone, so an entry cannot go stale, and a map per thread needs no
    // lock.
    if (const auto it = turned.find(html); it != turned.end()) return it->second;
    static const TextPattern sub("<sub>(.*?)</sub>");
    static const TextPattern sup("<sup>(.*?)</sup>");
    // dy moves all text that follows, so each run is closed by an empty tspan with the opposite
    // shift: 4 down, then 4 up. The lazy match ends at the nearest closing tag, which keeps two
    // subscripts in one label apart.
    std::string out = sub.replace(html, "<tspan dy=\"4\" font-size=\"11\">$1</tspan><tspan dy=\"-4\"></tspan>");
    out = sup.replace(out, "<tspan dy=\"-6\" font-size=\"11\">$1</tspan><tspan dy=\"6\"></tspan>");
    // Brings shift-back runs that hold a space, as ready-made input may, to the same empty form.
    out = replaceAll(out, "<tspan dy=\"-4\"> </tspan>", "<tspan dy=\"-4\"></tspan>");
    out = replaceAll(out, "<tspan dy=\"6\"> </tspan>", "<tspan dy=\"6\"></tspan>");
    // Cleared before the insertion, so the map holds at most 1024 texts.
    if (turned.size() >= 1024) turned.clear();  // labels with values in them are many
    turned.emplace(html, out);
    return out;
}

std::string svgSymbol(const std::string& symbol)
{
    return htmlToSvgText(symbolHtml(symbol));
}

std::string svgQuantityLabel(const std::string& symbol, double value, const std::string& unit)
{
    std::string label = svgSymbol(symbol);
    // The value is added after the conversion, so changing values do not fill the cache with new
    // keys.
    if (std::isfinite(value)) label += " = " + figureQuantity(value, unit);
    return label;
}

namespace {

// The power of ten (a multiple of 3, held to 10⁻¹² … 10⁹) whose prefix writes value, chosen by
// the value as it is written: 0,99999999995 mA shows as 1 mA, not 1000 µA. None where the number
// before the prefix would need a power of ten of its own ("491,17·10⁻⁶ pW").
std::optional<int> prefixExponent(double value)
{
    // Zero and non-finite values must leave first: their logarithm has no finite value to convert
    // to int.
    if (value == 0 || !std::isfinite(value)) return std::nullopt;
    // floor keeps the number before the prefix at 1 or more: 0.0047 has the logarithm -2.33, a
    // third of it is -0.78, and floor gives -1, so e = -3 and the number is 4.7.
    int e = 3 * static_cast<int>(std::floor(std::log10(std::fabs(value)) / 3));
    if (std::fabs(shownNumber(value / std::pow(10.0, e), 5)) >= 1000) e += 3;
    // Held to the range after the carry, so 2.5e13 drops from e = 12 to 9 and is written as 25000
    // with the prefix for 10⁹.
    e = std::clamp(e, -12, 9);
    if (!prefixTable().count(e) || formatNumber(value / std::pow(10.0, e), 5).find("·10") != std::string::npos)
        return std::nullopt;
    return e;
}

}  // namespace

std::string prefixedQuantity(double value, const std::string& unit)
{
    // The unit is not checked here; figureQuantity and htmlCrumbEquals test it before they call.
    // at() below cannot throw, because prefixExponent returns only exponents that are in the
    // table.
    const std::optional<int> e = prefixExponent(value);
    if (!e) return formatQuantity(value, unit);
    return formatNumber(value / std::pow(10.0, *e), 5) + " " + prefixTable().at(*e) + unit;
}

std::string figureQuantity(double value, const std::string& unit)
{
    const std::string plain = formatQuantity(value, unit);
    // The formatted text decides, not the size of the value: 0.0123 A is written without a power
    // of ten and stays, while 5e-4 A becomes "500 µA".
    if (!isPrefixable(unit) || plain.find("·10") == std::string::npos) return plain;
    return prefixedQuantity(value, unit);
}

std::string htmlCrumbEquals(double value, const std::string& unit)
{
    const double magnitude = std::fabs(value);
    // From 0.1 up to but not including 10000 a value reads well as it is: 9999.9 W gets no
    // restatement, 10000 W gets "10 kW". Zero and non-finite values drop out through
    // prefixExponent.
    if (!isPrefixable(unit) || !prefixExponent(value) || (magnitude >= 0.1 && magnitude < 10000)) return "";
    return " <span class=\"crumb\">(= " + prefixedQuantity(value, unit) + ")</span>";
}

namespace {

// The length of the subscript character at i: an ASCII letter or digit, a Greek letter or one of
// æ, ø, å (either case); 0 for anything else.
std::size_t subscriptCharLength(const std::string& text, std::size_t i)
{
    // Reads 0 past the end, so a lead byte that ends the text matches no pair below.
    const auto byte = [&text](std::size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned char c = byte(i);
    if (isLetter(text[i]) || isDigit(text[i])) return 1;
    const unsigned char next = byte(i + 1);
    // Greek capitals and small letters, U+0391 to U+03C9.
    if ((c == 0xCE && next >= 0x91) || (c == 0xCF && next >= 0x80 && next <= 0x89)) return 2;
    if (c == 0xC3 && (next == 0xA6 || next == 0xB8 || next == 0xA5 || next == 0x86 || next == 0x98 || next == 0x85))
        return 2;
    return 0;
}

// The end of the subscript run that starts at i; a comma belongs to it when more follows ("start,Y").
std::size_t subscriptRunEnd(const std::string& text, std::size_t i)
{
    while (i < text.size()) {
        if (const std::size_t n = subscriptCharLength(text, i)) {
            // Steps over whole characters, so a run never ends inside a two-byte letter.
            i += n;
        } else if (text[i] == ',' && i + 1 < text.size() && subscriptCharLength(text, i + 1) > 0) {
            ++i;
        } else {
            break;
        }
    }
    return i;
}

}  // namespace

// Copies text through unescaped and replaces only underscores that start a run. A run stops at the
// next underscore, so "a_b_c" gives two subscripts in a row, unlike symbolHtml, which keeps "b_c"
// together.
std::string subscriptMarkup(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t underscore = text.find('_', i);
        if (underscore == std::string::npos) break;
        // A real run ends at least two bytes after the underscore's position, so end == underscore
        // + 1 can serve as the mark of a lone "_".
        const std::size_t end = underscore + 1 < text.size() && subscriptCharLength(text, underscore + 1) > 0
                                    ? subscriptRunEnd(text, underscore + 1)
                                    : underscore + 1;
        out.append(text, i, underscore - i);
        if (end == underscore + 1)
            out += '_';
        else
            out += "<sub>" + text.substr(underscore + 1, end - underscore - 1) + "</sub>";
        // end lies beyond the underscore in both cases, so each pass moves forward and the loop
        // ends.
        i = end;
    }
    out.append(text, i, std::string::npos);
    return out;
}

}  // namespace app
