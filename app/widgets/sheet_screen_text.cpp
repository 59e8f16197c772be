#include "widgets/sheet_screen_text.h"

#include <utility>

#include "core/palette.h"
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

}  // namespace

std::string sheetDocumentCss()
{
    return cssWithInstalledFonts(sheetCss()) + kFormulaImageCss;
}

std::string screenTextAtOwnSizes(const fl::SheetText& text, const RichTextState& state, const Palette& palette)
{
    return themedColours(sheetRichTextAtOwnSizes(text, state), palette);
}

std::string withScreenFigures(const std::string& text, int viewportWidth, const std::vector<fl::FigureUse>& uses,
                              const Palette& palette)
{
    return withThemeTag(withFigureSizes(text, uses, figureColumnWidth(viewportWidth)), palette);
}

std::string screenRichText(const fl::SheetText& text, const RichTextState& state, const Palette& palette)
{
    return withScreenFigures(screenTextAtOwnSizes(text, state, palette), state.viewportWidth, text.figureUses(),
                             palette);
}

RenderedText renderedTextOf(std::string richText, ShownFigures figures, const std::string& documentCss, bool cut)
{
    RenderedText out;
    if (cut) out.cut = cardPiecesOf(richText);
    // A long step's continuations are tables of their own in the document the pieces make.
    out.places = dataTablePlaces(out.cut ? piecesRichText(*out.cut) : richText);
    // Only the rules the sheet can use: each element is matched against fewer of them.
    out.css = cssUsedBy(documentCss, richText);
    out.richText = std::move(richText);
    out.figures = std::move(figures);
    return out;
}

RenderedText screenRendering(const fl::SheetText& text, const RichTextState& state,
                             const std::vector<double>& ownWidths, double textScale, const Palette& palette,
                             const std::string& documentCss, bool cut)
{
    return renderedTextOf(screenRichText(text, state, palette),
                          ShownFigures(text.figureUses(), ownWidths, figureColumnWidth(state.viewportWidth), textScale),
                          documentCss, cut);
}

}  // namespace app
