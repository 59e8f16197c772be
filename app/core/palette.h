#pragma once
// The colours of the light and dark themes and the CSS texts filled from them.
// Qt-free: figures and HTML builders read the palette; core/theme.h applies it to the toolkit.

#include "core/settings.h"

#include <string>
#include <vector>

namespace app {

// The colours of a theme ("#" and six lower-case hex digits) and the dark flag. Each colour is
// a row of the colour table (colourTable), which holds both themes' values side by side;
// default-constructed a palette holds the light ones.
struct Palette {
    std::string bg;                            // window background
    std::string panel;                         // cards, header, sheets
    std::string text;                          // normal text
    std::string muted;                         // secondary text, hints
    std::string line;                          // borders, rules
    std::string accent;                        // links, focus, highlights
    std::string soft;                          // soft accent backgrounds
    std::string ok;                            // right, passed
    std::string bad;                           // wrong, errors
    std::string input;                         // input fields
    std::string chip;                          // chips, message boxes, hover
    std::string teal;                          // figure colours, not in the house style
    std::string orange;                        //
    std::string violet;                        //
    std::string green;                         //
    std::string amber;                         // half right: a card known "~ Næsten", a topic half learnt
    std::string onAccent;                      // text on the accent (a primary button, a chosen row)
    std::string stripe;                        // every second row of a sheet's table
    std::string faceLight, faceMid, faceDeep;  // the grey faces of a drawn object, lightest first
    std::string confettiBlue, confettiYellow, confettiOrange;  // confetti, beside accent, ok and bad
    bool dark = false;

    Palette();
    // Colour by its row in the colour table; an index out of range gives the text colour.
    const std::string& colour(int index) const;
    // The four figure colours, 0..3: teal, orange, violet, green.
    const std::string& figureColour(int index) const;
};

// One colour: the member it fills, its placeholder in the sheets' CSS ("@BG", or null when the
// CSS never names it), its light and its dark value.
struct ColourRow {
    std::string Palette::*member;
    const char* placeholder;
    const char* light;
    const char* dark;
};
// Every colour of the program, in index order.
const std::vector<ColourRow>& colourTable();

Palette lightPalette();
Palette darkPalette();

// The palette of the theme in use; light until the theme is first applied. What is drawn on
// the screen reads it when it is drawn.
Palette& currentPalette();

// The colours sheets and figures are written in, whatever the theme: the light ones. Paper
// prints them as they are; the screen maps them to the theme in use when it draws
// (themedColours), so a sheet or figure made earlier always shows in the current theme.
const Palette& inkPalette();
// The text with every ink colour written as inkPalette has it ("#" and six lower-case hex
// digits) replaced by the palette's colour of the same role. White, both panel and input in
// the ink, becomes the panel colour. Other colours stay.
std::string themedColours(const std::string& text, const Palette& palette);
// A short text naming the palette's colours, equal for equal palettes: a key for what is drawn
// in them.
std::string paletteKey(const Palette& palette);

// Factor for every font size: the widgets' and the sheets' "pt" sizes; a factor the text-size
// setting does not offer is taken as 1.0.
void setTextScale(double factor);
double textScale();

// Whether the theme mode with the given system scheme means dark.
bool themeIsDark(ThemeMode mode, bool systemDark);

// Placeholder filling: the colour placeholders of the colour table ("@BG" ...), then every "<number>pt"
// multiplied by the text scale (one decimal) unless the scale is exactly 1.0.
std::string fillThemePlaceholders(const std::string& templ, const Palette& palette);
// The same with an explicit scale, for callers and tests that must not read the global one.
std::string fillThemePlaceholders(const std::string& templ, const Palette& palette, double scale);

// The padding, in pixels, the house style gives every text field and text view, left and right,
// top and bottom. A view that lays out a sheet as a text view would takes it from here.
constexpr int fieldPaddingX = 8;
constexpr int fieldPaddingY = 5;

const std::string& sheetCssTemplate();

// CSS of the HTML views, from the current palette and text scale (fetch anew at every render).
std::string sheetCss();
// CSS of PDF export: the light palette whatever the theme, "Cambria" in place of "Cambria Math".
std::string printCss();

}  // namespace app
