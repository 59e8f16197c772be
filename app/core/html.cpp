#include "core/html.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/agreement.h"
#include "core/format.h"
#include "core/si_prefixes.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "core/value_input.h"

namespace app {

std::string htmlMessageBox(const std::string& text, bool bad)
{
    return std::string("<div class=\"msg") + (bad ? " bad" : "") + "\">" + text + "</div>";
}

std::string htmlFailureBox(const std::string& what)
{
    return htmlMessageBox(std::string(failureLead) + " <span class=\"crumb\">" + htmlEscape(what) + "</span>", true);
}

std::string htmlValueSpan(const std::string& symbol)
{
    return "<span class=\"v\">" + symbolHtml(symbol) + "</span>";
}

std::string htmlEquationTable(const std::vector<fl::EqStep>& rows)
{
    std::string out = "<table class=\"eqs\">";
    for (const auto& row : rows) {
        out += std::string(row.worked ? "<tr class=\"w\">" : "<tr>") + "<td class=\"l\">" + row.left +
               "</td><td class=\"m\">" + (row.noEquals ? "" : "=") + "</td><td class=\"r\">" + row.right +
               "</td><td class=\"n\">" + row.note + "</td></tr>";
    }
    return out + "</table>";
}

std::string htmlHintParagraph(const std::string& text)
{
    return "<p class=\"hint0\">" + text + "</p>";
}

std::string withoutTags(const std::string& html)
{
    std::string text;
    std::size_t pos = 0;
    while (pos < html.size()) {
        const std::size_t open = html.find('<', pos);
        const std::size_t close = open == std::string::npos ? open : html.find('>', open + 1);
        if (close == std::string::npos) {
            text.append(html, pos, std::string::npos);
            break;
        }
        // "<>" holds no tag and stays.
        text.append(html, pos, (close == open + 1 ? close + 1 : open) - pos);
        pos = close + 1;
    }
    return text;
}

namespace {

std::string unitSuffix(const std::string& unit)
{
    if (unit.empty()) return "";
    if (unit == "°") return unit;
    return " " + unit;
}

// The significant digits a number's text shows ("3,366": 4, "1,00": 3, "0,0050": 2, "12000": 2,
// "12·10⁶": 2), read up to the first character that is no digit or decimal mark.
int shownDigits(const std::string& text)
{
    int digits = 0, zerosAtEnd = 0;
    bool any = false, started = false, mark = false;
    for (const char c : text) {
        if (c == ',' || c == '.') {
            mark = true;
            continue;
        }
        if (c < '0' || c > '9') {
            if (any) break;
            continue;  // a sign before the number
        }
        any = true;
        started = started || c != '0';
        if (!started) continue;
        ++digits;
        zerosAtEnd = c == '0' && !mark ? zerosAtEnd + 1 : 0;
    }
    return digits - zerosAtEnd;
}

// The number of a reading as typed ("3,36598", "−4,70", the "67,54745576156" of "67,54745576156µ"),
// in the display's decimal mark and minus, when its digits say more than shown formatted does
// (more significant digits, or zeros at the end), or when shown formatted takes a power of ten the
// typed number does without ("0,0002403", not "240,3·10⁻⁶"): typed values stand in the one form
// they were typed in. "" for anything but an ordinary decimal number.
std::string typedDigits(const QuantityReading& typed, double shown)
{
    std::string digits;
    if (!removeBlanks(typed.asRead.value.of(typed.typed), digits) || digits.empty()) return "";
    std::replace(digits.begin(), digits.end(), ',', '.');
    const bool negative = digits.front() == '-' || digits.compare(0, std::strlen("−"), "−") == 0;
    if (negative || digits.front() == '+')
        digits.erase(0, digits.front() == '-' || digits.front() == '+' ? 1 : std::strlen("−"));
    if (digits.find_first_not_of("0123456789.") != std::string::npos) return "";
    const std::string formatted = formatNumber(shown, 5);
    if (shownDigits(digits) <= shownDigits(formatted) && formatted.find("·10") == std::string::npos) return "";
    return (negative ? "−" : "") + displayDecimal(digits);
}

}  // namespace

std::string typedWhereItSaysMore(const QuantityReading& typed, double value, const std::string& unit)
{
    const bool prefixed = !typed.prefix.empty() && (typed.unit == unit || typed.asRead.barePrefix);
    const bool plain = typed.plain || (typed.plainBeforeUnit && typed.unit == unit);
    if (typed.typed.empty() || !(prefixed || plain)) return "";
    const std::string digits = typedDigits(typed, prefixed ? typed.number : value);
    if (digits.empty()) return "";
    return prefixed ? digits + " " + writtenPrefix(typed.prefix) + unit : digits + unitSuffix(unit);
}

std::string htmlEquationLine(const std::string& symbol, const QuantityReading& typed, double value,
                             const std::string& unit)
{
    const std::string head = htmlValueSpan(symbol) + " = ";
    const std::string shown = formatQuantity(value, unit);
    if (typed.typed.empty()) return head + shown;
    const AsRead& read = typed.asRead;
    // The digits typed where they say more than the value formatted ("3,36598", "1,00").
    const std::string digits = typedWhereItSaysMore(typed, value, unit);
    // A prefix alone ("4,7k") restates with the line's unit; one on a unit only in the unit read in.
    if (!typed.prefix.empty() && (typed.unit == unit || read.barePrefix))
        return head +
               (digits.empty() ? formatNumber(typed.number, 5) + " " + writtenPrefix(typed.prefix) + unit : digits) +
               " = " + shown;
    // A plain number, alone or before the unit it was read in ("25 m"), needs no restating.
    if (typed.plain || (typed.plainBeforeUnit && typed.unit == unit)) return head + (digits.empty() ? shown : digits);
    // Typed in another unit or spelling, or a calculation with a prefix alone after it ("5500 W" in
    // kW, "5,5 KW", "9 KΩ", "2*7µ"): as typed, then as read.
    const std::string unitTyped = read.unit.of(typed.typed);
    if (!unitTyped.empty() && unitTyped != unit) return head + htmlEscape(typed.typed) + " = " + shown;
    // Typed with the line's unit or none ("400/√3", "5,5 kW" on a kW line): the value as typed, in the unit.
    return head + htmlEscape(read.value.of(typed.typed)) + unitSuffix(unit) + " = " + shown;
}

std::string htmlCrumbBlock(const std::string& symbol, const QuantityReading& typed, double value,
                           const std::string& unit, const std::string& comment)
{
    std::string out = "<div>" + htmlEquationLine(symbol, typed, value, unit);
    if (!comment.empty()) out += " <span class=\"crumb\">– " + comment + "</span>";
    return out + "</div>";
}

namespace {

std::string kvCell(const fl::ResultRow& row)
{
    const std::string hl = row.highlight ? " hl" : "";
    const std::string key = row.name.find('<') != std::string::npos ? row.name : htmlValueSpan(row.name);
    return "<td class=\"kv" + hl + "\"><span class=\"k\">" + key + "</span><br><span class=\"val" + hl + "\">" +
           figureQuantity(row.value, row.unit) + "</span></td>";
}

}  // namespace

std::string htmlKvGrid(const std::vector<fl::ResultRow>& rows, std::size_t columns)
{
    columns = std::max<std::size_t>(columns, 1);
    std::string out = "<table class=\"kvgrid\">";
    for (std::size_t i = 0; i < rows.size(); i += columns) {
        out += "<tr>";
        for (std::size_t j = i; j < i + columns; ++j)
            out += j < rows.size() ? kvCell(rows[j]) : "<td class=\"kvempty\"></td>";
        out += "</tr>";
    }
    return out + "</table>";
}

double relativeDifference(double a, double b)
{
    if (a == b && std::isfinite(a)) return 0;
    return std::fabs(a - b) / std::max(std::fabs(a), std::fabs(b));
}

std::string htmlAgreementVerdict(bool agrees, double a, double b)
{
    if (!agrees) return "<p class=\"bad\">✗ Passer ikke</p>";
    const double d = relativeDifference(a, b);
    if (fl::equalToLastDigits(a, b)) return "<p class=\"ok\">✓ Passer</p>";
    if (d <= 0.01) return "<p class=\"ok\">✓ Passer – den lille forskel skyldes afrunding af de opgivne tal</p>";
    return "<p class=\"ok\">✓ Passer – forskellen skyldes afrundingen af de opgivne tal</p>";
}

std::string htmlAgreementMark(bool agrees, double a, double b)
{
    if (!agrees) return " <span class=\"bad\">✗</span>";
    if (fl::samePrinted(a, b, "")) return " <span class=\"ok\">✓</span>";
    return " <span class=\"ok\">≈ ✓ (afrunding)</span>";
}

std::string sourceRef(const std::string& source, const std::string& book)
{
    if (!source.empty() && source[0] >= '0' && source[0] <= '9') return book + " s. " + source;
    // "– standardformel" names no page; its dash would read as an empty place in "(… )".
    const std::string dash = "– ";
    if (startsWith(source, dash)) return source.substr(dash.size());
    return source;
}

namespace {

std::string withListedBreaks(const std::string& html);

// Where the long words of the program's narrow cells may break, each written as it is found in
// the text; a word starting with a capital is found both ways.
const char* const wordBreaks[] = {
    "Access|point",
    "Beskyttelses|jord",
    "Beskyttelses|leder",
    "Beskyttelses|ledernes",
    "Elektrolyt|kondensator",
    "Fejl|strøms|afbryder",
    "Isolations|modstand",
    "Jordsløjfe|impedans",
    "Jævnstrøms|kreds",
    "Kabel|dimen|sionering",
    "Bespa|relse",
    "Fase|for|skyd|nings|vinkel",
    "Fase|for|skyd|nings|vinklen",
    "Form|faktor",
    "For|modstand",
    "Instal|lation",
    "Kompen|sering",
    "Konden|sator",
    "Måle|instru|menter",
    "Pytha|goras",
    "Trans|former",
    "Trans|forme|rens",
    "trans|former|størrelse",
    "Trekan|tens",
    "stør|relser",
    "forbin|delser",
    "hypote|nuse",
    "inter|aktiv",
    "kapa|citive",
    "kompo|santer",
    "om|sætnings|forhold",
    "trigo|nometri",
    "Konden|satoren",
    "Konden|satorer",
    "Parallelo|gram",
    "verifika|tionen",
    "Korre|spon|dance|afbryder",
    "Overgangs|modstand",
    "Mod|stande",
    "Polaritets|prøve",
    "Spæn|dings|fald",
    "Spændings|løs",
    "Veksel|spændings|kilde",
    "Veksel|strøms|kreds",
    "Video|konference",
    "beskyttelses|lederen",
    "belys|ning",
    "hjælpe|elektroder",
    "instru|mentet",
    "instrument|grænse",
    "jævn|spændings|kilde",
    "jævn|spænding",
    "kompo|nenten",
    "kort|slutnings|strøm",
    "lede|retningen",
    "rotations|retning",
    "stik|kontakten",
    "svejse|maskiner",
    "ud|lignin|gens",
    "veksel|spænding",
    "lavspændings|forsyning",
    "virknings|grad",
    "Tilsyne|ladende",
    "omdrej|nings|tal",
    "rotor|frekvens",
};

struct WordBreak {
    std::string word;
    std::string broken;
};

std::vector<WordBreak> makeWordBreaks()
{
    std::vector<WordBreak> out;
    for (const char* entry : wordBreaks) {
        const std::string marked = entry;
        WordBreak b{replaceAll(marked, "|", ""), replaceAll(marked, "|", "\xC2\xAD")};
        out.push_back(b);
        if (b.word[0] >= 'A' && b.word[0] <= 'Z') {
            b.word[0] = static_cast<char>(b.word[0] - 'A' + 'a');
            b.broken[0] = b.word[0];
            out.push_back(b);
        }
    }
    // The longest first, so that a word within another does not break the longer one first.
    std::sort(out.begin(), out.end(),
              [](const WordBreak& a, const WordBreak& b) { return a.word.size() > b.word.size(); });
    return out;
}

// The first parts of compounds, in lower case, with their joining "s" or "e": a word long enough to
// outgrow a narrow tile that no entry above breaks breaks after each one it starts with, one after
// another ("veksel|spændings|kilde"), as long as a part of three letters or more follows.
const char* const compoundJoints[] = {
    "access",     "ampere",       "automat",      "batteri",  "beskyttelses",  "betalings",     "brugs",
    "cirkel",     "effekt",       "effektfaktor", "elektro",  "enheds",        "erstatnings",   "fase",
    "fejl",       "formel",       "fremgangs",    "grund",    "gruppe",        "installations", "isolations",
    "jordsløjfe", "jævn",         "kabel",        "klemme",   "kompenserings", "komponent",     "kondensator",
    "kort",       "lavspændings", "lednings",     "lomme",    "maksimal",      "middel",        "mod",
    "mærke",      "måle",         "net",          "netværks", "omregnings",    "opgave",        "overgangs",
    "parallel",   "periode",      "polaritets",   "reaktans", "resonans",      "ret",           "rotations",
    "rotor",      "serie",        "shunt",        "sikrings", "sinus",         "slutnings",     "sløjfe",
    "spændings",  "start",        "strøm",        "strøms",   "symbol",        "tekst",         "tilbage",
    "tværsnits",  "udløse",       "udregnings",   "veksel",   "vinkel",        "virknings",     "øjebliks",
};

// The length in bytes of the UTF-8 letter at s[at] (a Latin letter, ASCII or from U+00C0 to U+024F
// but × and ÷), or of a soft hyphen; 0 for anything else.
std::size_t letterAt(const std::string& s, std::size_t at)
{
    const auto c = static_cast<unsigned char>(s[at]);
    if (c < 0x80) return isLetter(s[at]) ? 1 : 0;
    if (c < 0xC3 || c > 0xC9 || at + 1 >= s.size())
        return c == 0xC2 && at + 1 < s.size() && s[at + 1] == '\xAD' ? 2 : 0;
    const auto next = static_cast<unsigned char>(s[at + 1]);
    if ((next & 0xC0) != 0x80 || (c == 0xC3 && (next == 0x97 || next == 0xB7))) return 0;
    return 2;
}

// The word with its first letter in lower case (A–Z, Æ, Ø, Å, É).
std::string withLowerFirst(std::string word)
{
    if (!word.empty() && word[0] >= 'A' && word[0] <= 'Z') word[0] = static_cast<char>(word[0] - 'A' + 'a');
    if (word.size() > 1 && word[0] == '\xC3') {
        const auto next = static_cast<unsigned char>(word[1]);
        if (next == 0x86 || next == 0x98 || next == 0x85 || next == 0x89) word[1] = static_cast<char>(next + 0x20);
    }
    return word;
}

std::size_t lettersIn(const std::string& word, std::size_t from)
{
    std::size_t n = 0;
    for (std::size_t i = from; i < word.size(); ++i) n += (static_cast<unsigned char>(word[i]) & 0xC0) != 0x80;
    return n;
}

// The word broken after each compound joint it starts with, when it is long and has no break yet.
std::string compoundBroken(const std::string& word)
{
    constexpr std::size_t longWord = 10, shortestPart = 3;
    if (lettersIn(word, 0) < longWord || word.find("\xC2\xAD") != std::string::npos) return word;
    const std::string lower = withLowerFirst(word);
    std::string out;
    std::size_t at = 0;
    for (;;) {
        std::size_t best = 0;
        for (const char* joint : compoundJoints) {
            const std::size_t n = std::char_traits<char>::length(joint);
            if (n > best && lower.compare(at, n, joint) == 0 && lettersIn(lower, at + n) >= shortestPart) best = n;
        }
        if (best == 0) break;
        out.append(word, at, best);
        out += "\xC2\xAD";
        at += best;
    }
    return out + word.substr(at);
}

// Every long word of the text outside tags and entities given its compound breaks.
std::string withCompoundBreaks(const std::string& html)
{
    std::string out;
    out.reserve(html.size() + html.size() / 16);
    std::size_t i = 0;
    while (i < html.size()) {
        if (html[i] == '<' || html[i] == '&') {
            const std::size_t end = html.find(html[i] == '<' ? '>' : ';', i);
            const std::size_t stop = end == std::string::npos ? html.size() : end + 1;
            out.append(html, i, stop - i);
            i = stop;
            continue;
        }
        std::size_t end = i;
        for (std::size_t n = letterAt(html, end); n > 0 && end < html.size();
             n = end < html.size() ? letterAt(html, end) : 0)
            end += n;
        if (end == i) {
            out += html[i++];
            continue;
        }
        out += compoundBroken(html.substr(i, end - i));
        i = end;
    }
    return out;
}

}  // namespace

std::string withWordBreaks(const std::string& html)
{
    return withCompoundBreaks(withListedBreaks(html));
}

namespace {

std::string withListedBreaks(const std::string& html)
{
    // The words of the list by their first byte, each list the longest first: most places start
    // none of them, and the rest are tried only against the few that start as they do.
    static const std::vector<std::vector<WordBreak>> byFirstByte = [] {
        std::vector<std::vector<WordBreak>> out(256);
        for (const WordBreak& b : makeWordBreaks()) out[static_cast<unsigned char>(b.word[0])].push_back(b);
        return out;
    }();
    const auto startsNothing = [&](char c) { return c != '<' && byFirstByte[static_cast<unsigned char>(c)].empty(); };
    std::string out;
    out.reserve(html.size() + html.size() / 8);
    std::size_t i = 0;
    while (i < html.size()) {
        const std::size_t plain = i;
        while (i < html.size() && startsNothing(html[i])) ++i;
        out.append(html, plain, i - plain);
        if (i == html.size()) break;
        if (html[i] == '<') {
            const std::size_t end = html.find('>', i);
            const std::size_t stop = end == std::string::npos ? html.size() : end + 1;
            out.append(html, i, stop - i);
            i = stop;
            continue;
        }
        bool matched = false;
        for (const WordBreak& b : byFirstByte[static_cast<unsigned char>(html[i])])
            if (html.compare(i, b.word.size(), b.word) == 0) {
                out += b.broken;
                i += b.word.size();
                matched = true;
                break;
            }
        if (!matched) out += html[i++];
    }
    return out;
}

// Whether a unit starts at html[at]: a short run without digits up to a blank, a tag or a
// punctuation mark, that starts with a letter, "°" or "%" (UTF-8: Ω, µ and ° lead with 0xC2-0xCF).
bool unitAt(const std::string& html, std::size_t at)
{
    if (at >= html.size()) return false;
    const auto lead = static_cast<unsigned char>(html[at]);
    if (!isLetter(html[at]) && lead != '%' && (lead < 0xC2 || lead > 0xCF)) return false;
    int characters = 0;
    for (std::size_t i = at; i < html.size(); ++i) {
        const char c = html[i];
        if (c == ' ' || c == '<' || c == '\n' || c == ',' || c == '.' || c == ')' || c == ';' || c == ':') break;
        if (isDigit(c)) return false;
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++characters > 6) return false;  // a first byte
    }
    return true;
}

// Whether a number ends just before html[end]: a digit, or the exponent of a power of ten
// ("12,346·10⁻⁶").
bool numberEndsBefore(const std::string& html, std::size_t end)
{
    if (end > 0 && isDigit(html[end - 1])) return true;
    static const char* const superscripts[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹", "⁻"};
    std::size_t at = end;
    for (bool found = true; found;) {
        found = false;
        for (const char* s : superscripts) {
            const std::size_t n = std::char_traits<char>::length(s);
            if (at >= n && html.compare(at - n, n, s) == 0) {
                at -= n;
                found = true;
                break;
            }
        }
    }
    static const std::string tenTo = "·10";
    return at < end && at >= tenTo.size() && html.compare(at - tenTo.size(), tenTo.size(), tenTo) == 0;
}

}  // namespace

std::string withUnitsKept(const std::string& html)
{
    std::string out;
    out.reserve(html.size() + html.size() / 16);
    bool inTag = false;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (c == '<') inTag = true;
        if (c == '>') inTag = false;
        if (!inTag && c == ' ' && numberEndsBefore(html, i) && unitAt(html, i + 1))
            out += "\xC2\xA0";
        else
            out += c;
    }
    return out;
}

}  // namespace app
