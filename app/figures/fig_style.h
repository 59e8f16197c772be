#pragma once
// Style classes of figures: a blank-separated class string becomes SVG presentation
// attributes in the current palette's colours (shapes), or a text element with its font,
// colour and halo (texts). Colours are read at each call, so a figure drawn after a theme
// change has the new colours.

#include "figures/fig.h"

#include <string>
#include <vector>

namespace fl {

// Whether one token equals name exactly.
bool hasToken(const std::vector<std::string>& tokens, const char* name);
// The non-empty pieces of a class string split at blanks.
std::vector<std::string> classTokens(const std::string& cls);

// fill, stroke, stroke-width and extra attributes of a shape, each beginning with a blank;
// "" when no token is known.
std::string figStrokeAttrs(const std::string& cls);

// One or two text elements at pixel (x, y), y being the middle of the line. With the halo on
// (most classes) a copy stroked in the panel colour goes first. The text is inserted as it
// is: it may hold tspan runs, so text from outside the program must be escaped by the caller
// (app::htmlAttrEscape) before it gets here.
std::string figText(double x, double y, const std::string& text, const std::string& anchor, const std::string& cls);
// A run inside such a text in the colour and weight of class cls (size and font stay the
// text's), so one line can mark some of its parts; text itself for "".
std::string figTextRun(const std::string& text, const std::string& cls);

Fig& figAddText(Fig& fig, double x, double y, const std::string& text, const std::string& anchor,
                const std::string& cls);
PixFig& pixAddText(PixFig& fig, double x, double y, const std::string& text, const std::string& anchor,
                   const std::string& cls);

}  // namespace fl
