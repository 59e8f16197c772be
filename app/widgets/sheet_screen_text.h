#pragma once
// A sheet's rich text as a sheet view shows it: the markup rewritten for the screen (its colours
// in the palette, its figures sized from the sheet's record, their sources tagged with the theme),
// the style sheet it is read with, and what a render sets the document from: the text and how it
// shows each figure. Any thread.

#include <optional>
#include <string>
#include <vector>

#include "widgets/sheet_figures.h"
#include "widgets/sheet_markup.h"

namespace app {

struct Palette;

// The style sheet of SheetView::documentCss, as the sheet's own text is kept.
std::string sheetDocumentCss();

// The sheet's rich text for the screen.
std::string screenRichText(const fl::SheetText& text, const RichTextState& state, const Palette& palette);
// Its two parts: the text with each figure at its own size, the costly part and the same at every
// width, then its figures no wider than the view's width allows and their sources tagged.
std::string screenTextAtOwnSizes(const fl::SheetText& text, const RichTextState& state, const Palette& palette);
std::string withScreenFigures(const std::string& text, int viewportWidth, const std::vector<fl::FigureUse>& uses,
                              const Palette& palette);

// What a render sets the document from, worked out from the rich text.
struct RenderedText {
    std::string richText;
    DataTablePlaces places;
    std::string css;  // the rules the sheet can use
    std::optional<CardPieces> cut;
    ShownFigures figures;  // how the text shows each figure
};

// The rich text with its data tables' places (with cut, in the document its card's pieces make),
// the rules of documentCss it uses and, with cut, its card's pieces; figures says how it shows
// each figure.
RenderedText renderedTextOf(std::string richText, ShownFigures figures, const std::string& documentCss, bool cut);
// The sheet's rich text for the screen, rendered so: its figures shown at state's width with the
// text scale, ownWidths holding each one's view-box width (figureOwnWidths).
RenderedText screenRendering(const fl::SheetText& text, const RichTextState& state,
                             const std::vector<double>& ownWidths, double textScale, const Palette& palette,
                             const std::string& documentCss, bool cut);

}  // namespace app
