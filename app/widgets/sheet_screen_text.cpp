#include "widgets/sheet_screen_text.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/palette.h"
#include "widgets/figure_fit.h"
#include "widgets/sheet_images.h"

namespace app {

namespace {

// Each "f:" and "m:" image source with the palette's tag as its fragment ("f:3#d"): the
// document keeps what it loaded by name, so an image drawn in one theme is never taken for the
// same image in the other.
std::string withThemeTag(const std::string& richText, const Palette& palette)
{
    const std::string tag = palette.dark ? "#d" : "#l";
    std::string out;
    out.reserve(richText.size() + 64);
    std::size_t done = 0;
    for (std::size_t at = richText.find("src=\""); at != std::string::npos; at = richText.find("src=\"", at + 5)) {
        const std::size_t start = at + 5;
        if (richText.compare(start, 2, "f:") != 0 && richText.compare(start, 2, "m:") != 0) continue;
        const std::size_t end = richText.find('"', start);
        if (end == std::string::npos) break;
        out.append(richText, done, end - done);
        out += tag;
        done = end;
    }
    out.append(richText, done, std::string::npos);
    return out;
}

// Each figure source shown narrower than its text size allows, with the enlargement its labels
// need ("f:3?k=162"): a label of size s in a figure of view-box width v shown w wide is s·w/v
// pixels, and it is never less than s times the text scale. One shown narrower than its own size
// also names that width ("f:3?k=162&w=460"), which it is drawn at.
std::string withLabelScales(const std::string& richText, const std::vector<std::string>& figures, double textScale)
{
    std::string out;
    out.reserve(richText.size() + 64);
    std::size_t done = 0;
    // The tag need not name its height.
    for (auto tag = nextFigureSource(richText, 0); tag; tag = nextFigureSource(richText, tag->at + 1)) {
        if (!tag->width || !tag->index || *tag->width > std::numeric_limits<int>::max()) continue;
        const std::size_t index = *tag->index, end = tag->indexEnd;
        const int shown = static_cast<int>(*tag->width);
        if (index >= figures.size() || shown < 1) continue;
        const double own = figureViewBox(figures[index]).width();
        const int percent = static_cast<int>(std::ceil(textScale * own / shown * 100.0 - 0.5));
        const bool narrower = own > shown, enlarged = own > 0 && percent > 100;
        if (!narrower && !enlarged) continue;
        out.append(richText, done, end - done);
        out += "?";
        if (enlarged) out += "k=" + std::to_string(percent) + (narrower ? "&" : "");
        if (narrower) out += "w=" + std::to_string(shown);
        done = end;
    }
    out.append(richText, done, std::string::npos);
    return out;
}

}  // namespace

std::string sheetDocumentCss()
{
    return cssWithInstalledFonts(sheetCss()) + "img.math{vertical-align:middle}";
}

std::string screenTextAtOwnSizes(const fl::SheetText& text, const RichTextState& state, const Palette& palette)
{
    return themedColours(sheetRichTextAtOwnSizes(text, state), palette);
}

std::string withScreenFigures(const std::string& text, int viewportWidth, const std::vector<std::string>& figures,
                              double textScale, const Palette& palette)
{
    const std::string limited = limitFigureWidths(text, figureColumnWidth(viewportWidth));
    return withThemeTag(withLabelScales(limited, figures, textScale), palette);
}

std::string screenRichText(const fl::SheetText& text, const RichTextState& state,
                           const std::vector<std::string>& figures, double textScale, const Palette& palette)
{
    return withScreenFigures(screenTextAtOwnSizes(text, state, palette), state.viewportWidth, figures, textScale,
                             palette);
}

RenderedText renderedTextOf(std::string richText, const std::string& documentCss, bool cut)
{
    RenderedText out;
    if (cut) out.cut = cardPiecesOf(richText);
    // A long step's continuations are tables of their own in the document the pieces make.
    out.places = dataTablePlaces(out.cut ? piecesRichText(*out.cut) : richText);
    // Only the rules the sheet can use: each element is matched against fewer of them.
    out.css = cssUsedBy(documentCss, richText);
    out.richText = std::move(richText);
    return out;
}

}  // namespace app
