#pragma once
// Rewriting sheet HTML into the rich-text subset a text browser draws: the browser paints no
// backgrounds, borders or padding on a div, so cards, boxes and steps become one-cell tables
// with explicit colours. Plain byte-wise text processing over the divs core/markup_scan.h finds;
// the colours are the ink's (core/palette.h), mapped to the theme in use where the sheet is shown.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/markup_scan.h"
#include "core/sheet_text.h"

namespace app {

// Cards become bordered tables on the panel colour; nested cards too.
std::string cardsToTables(std::string html);

// How a card is drawn: its border and background colours as the markup names them, and its
// border, padding and margins in pixels.
struct CardLook {
    std::string line;
    std::string paper;
    int border = 1;
    int padding = 14;
    int topMargin = 6;
    int bottomMargin = 14;
};
// A sheet whose last block is a card, taken apart: the markup before the card, the card's look,
// and the card's content cut before each table in it at its own level, as each step is (the first
// piece is what precedes the first). A step longer than stepChars is cut before the tables of its
// body too: the step with the first of them, then steps without line or number, each with the
// next as many as fit, drawn as the step whole is. A card in it longer than stepChars comes as its
// opening (cardOpeningPiece), its own content's pieces and its closing (cardClosingPiece).
struct CardPieces {
    std::string before;
    CardLook look;
    std::string opening;  // the card's markup up to its content, and after it
    std::string closing;
    std::vector<std::string> pieces;
};
// A part of a step this long is inserted in about 10 ms (7–12 ms on the bench's 200-part circuit).
constexpr std::size_t kStepPieceChars = 8000;
// The rich text (sheetRichText) taken apart at its card's tables; nothing when the text does not
// end with a card.
std::optional<CardPieces> cardPiecesOf(const std::string& richText, std::size_t stepChars = kStepPieceChars);
// The head of a rich text that ends inside its card's content, taken apart as cardPiecesOf takes the
// whole: what precedes the card, its markup, and all of the content there is as one piece; when the
// head ends inside a card of that content, what precedes that card and its opening, and so on into
// it. Nothing when the head holds no card or the card closes in it.
std::optional<CardPieces> openCardPiecesOf(const std::string& head);
// The look of the card a piece opens, when the piece is a card's opening alone.
std::optional<CardLook> cardOpeningPiece(const std::string& piece);
// Whether the piece is a card's closing alone.
bool cardClosingPiece(const std::string& piece);
// The rich text the pieces make together, in the card's markup.
std::string piecesRichText(const CardPieces& cut);
// Tables of class "dataTable" (a table to write in by hand) take the whole width and get
// ruled cells; the text browser reads a table's width only from its attribute.
std::string widenDataTables(const std::string& html);
// A figure's image source src="f:N…" in any tag, read from its "src": which figure it names.
// Producers write its tag with fl::figureTag; the view adds to a source after N ("f:3#d").
struct FigureSource {
    std::size_t at = 0;                         // the "s" of "src"
    std::size_t indexEnd = 0;                   // just after N's digits
    std::size_t sourceEnd = std::string::npos;  // the source's closing quote, npos without one
    std::optional<std::size_t> index;           // N, when it has digits and fits
    bool inImg = false;                         // written right after "<img "
};
// The first figure source at or after from.
std::optional<FigureSource> nextFigureSource(const std::string& html, std::size_t from);
// The size a figure written as use is shown at in a column maxWidth wide: narrowed to the column
// in its proportions when wider.
fl::FigureUse shownSize(const fl::FigureUse& use, int maxWidth);
// Each figure's image tag written anew from the sheet's record of how it is shown (uses, by its
// index), narrowed to maxWidth (shownSize); a figure the record does not size is left as it stands.
std::string withFigureSizes(const std::string& html, const std::vector<fl::FigureUse>& uses, int maxWidth);
// The widest a figure is shown in a sheet view of the viewport width.
int figureColumnWidth(int viewportWidth);

std::string stripeDataTables(std::string html);
// The data tables (a "tbl" div around a table) whose indexes, counted in order, are in which,
// written narrow: each body row its own two-column table, headed by the row's first cell, with
// a row per other cell beside its column's header. For a table wider than its column, whose
// numbers would otherwise split; a table whose rows it cannot read stays as it is. A grid of
// results (<table class="kvgrid">) counts among them, and is written one result to a row.
std::string narrowDataTables(const std::string& html, const std::vector<int>& which);
// The tables of rewritten rich text: how many, and for each data table (a table whose class
// holds the word "data" or "kvgrid"), in order, its index among them, the order a text document keeps them in.
struct DataTablePlaces {
    int tables = 0;
    std::vector<int> data;
    std::vector<int> equations;  // which of the data tables, counted as data holds them, are equation tables
};
DataTablePlaces dataTablePlaces(const std::string& richText);
// The rich text cut down to its data tables and what holds them: each table whole, each element
// around one with its opening and closing tags, and in a row holding one its other cells whole, so
// that each table gets the width and the inherited look it has in the whole text. Laid out, it
// tells which tables split their words at a width for a fraction of the whole layout. Nothing
// when a tag is left open or closed out of turn. WithoutEquations keeps the tables of numbers and
// the grids of results only, not the equation tables ("eqs"), but for those among equationsToo
// (counted among all data tables, as dataTablePlaces counts them).
enum class SkeletonTables { AllData, WithoutEquations };
std::optional<std::string> dataTableSkeleton(const std::string& richText,
                                             SkeletonTables which = SkeletonTables::AllData,
                                             const std::vector<int>& equationsToo = {});
// Data tables, then the boxes (a "msg" box also reads "bad" and "ok-box").
std::string blocksToTables(std::string html);

// A chip (a link of class "chip" or "hchip") never breaks inside a word; one of up to
// kWholeChipChars characters, which fits a line of the narrowest view at the largest text, never
// breaks at all, and a longer one breaks only at its blanks. Whether a chip's label (HTML) is
// that short.
constexpr std::size_t kWholeChipChars = 32;
bool chipKeptWhole(const std::string& labelHtml);

// The whole screen pipeline, long words given their soft hyphens (withWordBreaks) and values
// kept with their units (withUnitsKept). Each step is written from the sheet's record of it as a
// table of a line and its number in a badge beside its title and body. In step mode the sheet is
// written with its first shownSteps steps only; the spoilers open only once every step is shown.
// The data tables are counted for narrowTables as they stand once steps and spoilers are settled.
struct RichTextState {
    int viewportWidth = 0;
    bool stepMode = false;
    int shownSteps = 0;
    std::vector<int> narrowTables;  // the data tables written narrow (narrowDataTables)
};
std::string sheetRichText(const fl::SheetText& sheet, const RichTextState& state);
// The same with each figure at the size its tag gives: sheetRichText before withFigureSizes.
std::string sheetRichTextAtOwnSizes(const fl::SheetText& sheet, const RichTextState& state);

// The printed form: steps, long words and values as on screen, spoilers open, their alternatives and "no-print"
// blocks left out, figures no wider than maxFigureWidth, the data tables in narrowTables written narrow
// (narrowDataTables); stepHeadMark goes before each step's number and title.
std::string printSheetHtml(const fl::SheetText& sheet, int maxFigureWidth, const std::vector<int>& narrowTables = {},
                           const std::string& stepHeadMark = std::string());

// The style sheet without the rules that cannot match the html: those whose every selector
// names a class that appears nowhere in it as a word. The text browser matches each element
// against every rule, so a sheet lays out faster with fewer; what it shows is the same.
std::string cssUsedBy(const std::string& css, const std::string& html);

}  // namespace app
