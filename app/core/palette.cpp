#include "core/palette.h"

#include "core/strings.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>
#include <vector>

namespace app {

namespace {

double g_textScale = 1.0;

size_t skipDigits(const std::string& s, size_t i)
{
    while (i < s.size() && isDigit(s[i])) ++i;
    return i;
}

// "pt" at i, not followed by a word character.
bool ptAt(const std::string& s, size_t i)
{
    return s.compare(i, 2, "pt") == 0 && (i + 2 >= s.size() || !isNameChar(s[i + 2]));
}

// End of the number of a "<digits>[.<digits>]pt" size starting at i, or npos when none starts there.
size_t pointSizeNumberEnd(const std::string& s, size_t i)
{
    if (i >= s.size() || !isDigit(s[i])) return std::string::npos;
    const size_t intEnd = skipDigits(s, i);
    if (intEnd + 1 < s.size() && s[intEnd] == '.' && isDigit(s[intEnd + 1])) {
        const size_t fracEnd = skipDigits(s, intEnd + 1);
        if (ptAt(s, fracEnd)) return fracEnd;
    }
    return ptAt(s, intEnd) ? intEnd : std::string::npos;
}

std::string scaledNumber(const std::string& number, double scale)
{
    double value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value * scale, std::chars_format::fixed, 1);
    return std::string(buf, res.ptr);
}

// Every "<number>pt" (a whole word at its end) times the scale, written with one decimal.
std::string scalePointSizes(const std::string& css, double scale)
{
    std::string out;
    out.reserve(css.size() + css.size() / 8);
    size_t i = 0;
    while (i < css.size()) {
        const size_t end = pointSizeNumberEnd(css, i);
        if (end == std::string::npos) {
            out += css[i++];
            continue;
        }
        out += scaledNumber(css.substr(i, end - i), scale);
        out += "pt";
        i = end + 2;
    }
    return out;
}

}  // namespace

const std::vector<ColourRow>& colourTable()
{
    // Text colours (text, muted, accent, ok, bad, amber) keep 4.5:1 or more on every background
    // (bg, panel, input, chip, soft, stripe) of their theme, and onAccent on the accent.
    static const std::vector<ColourRow> rows{
        {&Palette::bg, "@BG", "#f3f5f8", "#121417"},
        {&Palette::panel, "@PANEL", "#ffffff", "#1b1e23"},
        {&Palette::text, "@TEXT", "#1b1f24", "#e6e8eb"},
        {&Palette::muted, "@MUTED", "#5d6672", "#9aa3ad"},
        {&Palette::line, "@LINE", "#d3d9e1", "#2d323a"},
        {&Palette::accent, "@ACCENT", "#2457d6", "#7ea5ff"},
        {&Palette::soft, "@SOFT", "#e7edfc", "#1f2a45"},
        {&Palette::ok, "@OK", "#197a35", "#4cc26b"},
        {&Palette::bad, "@BAD", "#c62828", "#ff6b6b"},
        {&Palette::input, "@INPUT", "#ffffff", "#14171b"},
        {&Palette::chip, "@CHIP", "#eef1f5", "#252a31"},
        {&Palette::teal, nullptr, "#0b7a75", "#3cc6be"},
        {&Palette::orange, nullptr, "#d9480f", "#ff8a4c"},
        {&Palette::violet, nullptr, "#7048e8", "#a48bff"},
        {&Palette::green, nullptr, "#2b8a3e", "#5fd47a"},
        {&Palette::amber, "@AMBER", "#8c5c00", "#e0a030"},
        {&Palette::onAccent, nullptr, "#ffffff", "#0d1220"},
        {&Palette::stripe, nullptr, "#f4f6f9", "#1f232a"},
        {&Palette::faceLight, nullptr, "#f6f7f9", "#4a515b"},
        {&Palette::faceMid, nullptr, "#e9ecf1", "#3a4048"},
        {&Palette::faceDeep, nullptr, "#d4d9e1", "#2a2f36"},
        {&Palette::confettiBlue, nullptr, "#2b63e6", "#2b63e6"},
        {&Palette::confettiYellow, nullptr, "#ffcc33", "#ffcc33"},
        {&Palette::confettiOrange, nullptr, "#ff9f43", "#ff9f43"},
    };
    return rows;
}

Palette::Palette()
{
    for (const ColourRow& row : colourTable()) this->*row.member = row.light;
}

const std::string& Palette::colour(int index) const
{
    const auto& rows = colourTable();
    return index >= 0 && index < static_cast<int>(rows.size()) ? this->*rows[static_cast<std::size_t>(index)].member
                                                               : text;
}

const std::string& Palette::figureColour(int index) const
{
    const std::string* figure[] = {&teal, &orange, &violet, &green};
    return index >= 0 && index < 4 ? *figure[index] : text;
}

Palette lightPalette()
{
    return Palette{};
}

Palette darkPalette()
{
    Palette p;
    for (const ColourRow& row : colourTable()) p.*row.member = row.dark;
    p.dark = true;
    return p;
}

Palette& currentPalette()
{
    static Palette palette;
    return palette;
}

const Palette& inkPalette()
{
    static const Palette ink = lightPalette();
    return ink;
}

std::string themedColours(const std::string& text, const Palette& palette)
{
    const Palette& ink = inkPalette();
    if (palette.dark == ink.dark && paletteKey(palette) == paletteKey(ink)) return text;
    // The six digits of an ink colour and the row it stands for; panel comes before input and
    // onAccent, so white finds the panel.
    struct Role {
        const char* digits;
        int index;
    };
    static const std::vector<Role> roles = [] {
        std::vector<Role> out;
        const auto& rows = colourTable();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const char* digits = rows[i].light + 1;
            const bool taken = std::any_of(out.begin(), out.end(),
                                           [digits](const Role& r) { return std::strcmp(digits, r.digits) == 0; });
            if (!taken) out.push_back({digits, static_cast<int>(i)});
        }
        return out;
    }();
    std::string out;
    out.reserve(text.size());
    std::size_t done = 0;
    for (std::size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at + 1)) {
        if (at + 7 > text.size()) break;
        const bool endsThere = at + 7 == text.size() || !isNameChar(text[at + 7]);
        if (!endsThere) continue;
        const std::string* to = nullptr;
        for (const Role& role : roles)
            if (text.compare(at + 1, 6, role.digits) == 0) {
                to = &palette.colour(role.index);
                break;
            }
        if (!to) continue;
        out.append(text, done, at - done);
        out += *to;
        done = at + 7;
    }
    if (done == 0) return text;
    out.append(text, done, std::string::npos);
    return out;
}

std::string paletteKey(const Palette& palette)
{
    std::string key;
    const auto& rows = colourTable();
    key.reserve(rows.size() * 6 + 1);
    for (const ColourRow& row : rows) key.append(palette.*row.member, 1, std::string::npos);
    key += palette.dark ? 'd' : 'l';
    return key;
}

void setTextScale(double factor)
{
    g_textScale = offeredTextScale(factor);
}

double textScale()
{
    return g_textScale;
}

bool themeIsDark(ThemeMode mode, bool systemDark)
{
    return mode == ThemeMode::dark || (mode == ThemeMode::automatic && systemDark);
}

std::string fillThemePlaceholders(const std::string& templ, const Palette& palette, double scale)
{
    std::string out = templ;
    for (const ColourRow& row : colourTable())
        if (row.placeholder) out = replaceAll(out, row.placeholder, palette.*row.member);
    if (scale == 1.0) return out;
    return scalePointSizes(out, scale);
}

std::string fillThemePlaceholders(const std::string& templ, const Palette& palette)
{
    return fillThemePlaceholders(templ, palette, g_textScale);
}

std::string sheetCss()
{
    return fillThemePlaceholders(sheetCssTemplate(), currentPalette());
}

std::string printCss()
{
    std::string css = fillThemePlaceholders(sheetCssTemplate(), lightPalette());
    css = replaceAll(css, "\"Cambria Math\"", "\"Cambria\"");
    // Printed only: a heading that opens a part of its own (a worksheet's key) starts a new page.
    css += ".pdf-break{page-break-before:always;}";
    return css;
}

}  // namespace app
