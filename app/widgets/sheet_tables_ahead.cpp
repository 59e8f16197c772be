/*
 * Lays out a sheet's tables alone in a scratch document to find those that split words, then has
 * the sheet written again with them narrow. tablesAhead gets the verdict from tablesVerdict, hands
 * a list that is not empty to the caller's narrowed function, and compares the new card pieces
 * with the shown ones. An empty optional means undecided, while a verdict with an empty list means
 * that no table needs narrowing.
 */
#include "widgets/sheet_tables_ahead.h"

#include <QTextDocument>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <utility>

#include "core/qt_convert.h"
#include "widgets/sheet_figures.h"
#include "widgets/sheet_images.h"
#include "widgets/table_fit.h"

namespace app {

namespace {

// A document laid out as the view's: its formulas are blanks of their size, and a figure it asks
// for is noted, not drawn.
class TablesDocument : public QTextDocument {
public:
    explicit TablesDocument(const ViewLayout& layout) : layout_(layout)
    {
        setUndoRedoEnabled(false);
        setDefaultFont(layout.font);
        setDefaultTextOption(layout.option);
        setDocumentMargin(layout.margin);
        setDefaultStyleSheet(layout.css);
    }

    bool askedForFigure() const { return askedForFigure_; }

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type != QTextDocument::ImageResource) return QVariant();
        const QString key = name.toString();
        const int index = imageIndexOf(key);
        // An m: key whose index falls outside maths is noted as a figure too, which makes
        // tablesVerdict give no verdict.
        if (key.startsWith(QLatin1String("m:")) && index >= 0 && static_cast<std::size_t>(index) < layout_.maths.size())
            return formulaBlank(layout_.maths[static_cast<std::size_t>(index)], layout_.ratio);
        askedForFigure_ = true;
        return QVariant();
    }

private:
    // Held by reference, so the layout must outlive the document.
    const ViewLayout& layout_;
    bool askedForFigure_ = false;
};

// maths and ratio count because the formula blanks are made from them, and their size can change
// column widths.
bool sameLayout(const ViewLayout& a, const ViewLayout& b)
{
    return a.font == b.font && a.css == b.css && a.option.wrapMode() == b.option.wrapMode() &&
           a.option.alignment() == b.option.alignment() && a.margin == b.margin && a.width == b.width &&
           a.maths == b.maths && a.ratio == b.ratio;
}

}  // namespace

std::optional<TablesVerdict> tablesVerdict(const std::string& richText, const ViewLayout& layout,
                                           const std::shared_ptr<const TablesVerdict>& known)
{
    TablesDocument document(layout);
    TablesVerdict out{QString(), layout, {}};
    bool same = false;
    std::optional<std::vector<int>> narrow =
        tablesAloneSplittingWords(richText, SkeletonTables::AllData, document, [&](const QString& html) {
            out.skeleton = html;
            // The same tables laid out the same way split the same words: a figure drawn narrower
            // leaves them as they are.
            same = known && known->skeleton == html && sameLayout(known->layout, layout);
            // The document stays empty here, so no figure is asked for, and the list found from it
            // gives way to that of known below.
            if (same) return;
            document.setHtml(html);
            document.setTextWidth(layout.width);
            // Asking for the size makes Qt lay the document out now, so that images are requested
            // before askedForFigure is read.
            document.size();
        });
    if (!narrow || document.askedForFigure()) return std::nullopt;
    out.narrow = same ? known->narrow : std::move(*narrow);
    return out;
}

std::optional<TablesAhead> tablesAhead(const RenderedText& shown, const ViewLayout& layout,
                                       const std::shared_ptr<const TablesVerdict>& known,
                                       const std::function<RenderedText(const std::vector<int>&)>& narrowed)
{
    std::optional<TablesVerdict> verdict = tablesVerdict(shown.richText, layout, known);
    if (!verdict) return std::nullopt;
    TablesAhead out;
    out.verdict = std::make_shared<const TablesVerdict>(std::move(*verdict));
    if (out.verdict->narrow.empty()) return out;
    out.narrowed = narrowed(out.verdict->narrow);
    // Unless both texts have a cut, pieces stays empty and samePieces 0.
    if (out.narrowed->cut && shown.cut) {
        out.samePieces = samePiecesOf(*shown.cut, *out.narrowed->cut);
        out.pieces.reserve(out.narrowed->cut->pieces.size());
        for (const std::string& piece : out.narrowed->cut->pieces) out.pieces.push_back(toQ(piece));
    }
    return out;
}

std::size_t samePiecesOf(const CardPieces& a, const CardPieces& b)
{
    if (a.before != b.before || a.opening != b.opening || a.closing != b.closing) return 0;
    // The comparison stops at the shorter list: A, B, C against A, X gives 1, and A, B against A,
    // B, C gives 2.
    const auto differs = std::mismatch(a.pieces.begin(), a.pieces.end(), b.pieces.begin(), b.pieces.end()).first;
    return static_cast<std::size_t>(differs - a.pieces.begin());
}

}  // namespace app
