#pragma once
// The room a sheet's first figure has, found before the sheet is laid out: a figure is no wider
// than the view's column, but the card or step it stands in takes padding and lines off that.

#include <QString>
#include <optional>
#include <string>

class QFont;
class QTextDocument;

namespace app {

class ShownFigures;

// How many pixels the rich text up to and with its first figure sticks out at the right of a view
// viewWidth wide (never laid out narrower than 200), laid out alone in font and css as like lays
// its text out (margin, text option, the device its images are sized for): what the whole sheet
// would stick out by for that figure. Nothing when the rendering does not size the first figure
// (shown), or the figure comes further down than a screenful of markup.
std::optional<int> firstFigureOverhang(const std::string& richText, const ShownFigures& shown, const QString& css,
                                       const QFont& font, const QTextDocument& like, int viewWidth);

}  // namespace app
