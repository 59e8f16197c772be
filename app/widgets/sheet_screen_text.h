#pragma once
// A sheet's rich text as a sheet view shows it: the markup rewritten for the screen (its colours
// in the palette, figure sources tagged with the theme and with the size their labels and width
// need), the style sheet it is read with, and what a render sets the document from. Any thread.

#include <optional>
#include <string>
#include <vector>

#include "widgets/sheet_markup.h"

namespace app {

struct Palette;

// The style sheet of SheetView::documentCss, as the sheet's own text is kept.
std::string sheetDocumentCss();

// The sheet's rich text for the screen.
std::string screenRichText(const fl::SheetText& text, const RichTextState& state,
                           const std::vector<std::string>& figures, double textScale, const Palette& palette);
// Its two parts: the text with each figure at its own size, the costly part and the same at every
// width, then its figures no wider than the view's width allows and their sources tagged.
std::string screenTextAtOwnSizes(const fl::SheetText& text, const RichTextState& state, const Palette& palette);
std::string withScreenFigures(const std::string& text, int viewportWidth, const std::vector<std::string>& figures,
                              double textScale, const Palette& palette);

// What a render sets the document from, worked out from the rich text.
struct RenderedText {
    std::string richText;
    DataTablePlaces places;
    std::string css;  // the rules the sheet can use
    std::optional<CardPieces> cut;
};

// The rich text with its data tables' places (with cut, in the document its card's pieces make),
// the rules of documentCss it uses and, with cut, its card's pieces.
RenderedText renderedTextOf(std::string richText, const std::string& documentCss, bool cut);

}  // namespace app
