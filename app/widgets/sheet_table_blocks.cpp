#include "widgets/sheet_table_blocks.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <optional>
#include <vector>

namespace app {

namespace {

// Rows of a block at the most: each inserted in 10–15 ms on a 200-part circuit's result table. A
// table of more is cut into blocks of about even rows: a 75-part AC circuit's result table of 103
// rows went in whole in one turn of 24–30 ms.
constexpr int kBlockRows = 64;
const auto kContinues = static_cast<QTextFormat::Property>(QTextFormat::UserProperty + 1);

QTextDocumentFragment selection(QTextDocument& document, int from, int to)
{
    if (from >= to) return QTextDocumentFragment();
    QTextCursor cursor(&document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return QTextDocumentFragment(cursor);
}

// Rows first to end (not included) as a fragment holding a table of them alone; Qt leaves the
// column widths out of it.
QTextDocumentFragment rowsOf(QTextTable& table, int first, int end)
{
    QTextCursor cursor = table.cellAt(first, 0).firstCursorPosition();
    cursor.setPosition(table.cellAt(end - 1, table.columns() - 1).lastCursorPosition().position(),
                       QTextCursor::KeepAnchor);
    return QTextDocumentFragment(cursor);
}

// The document's table that starts first after position from.
QTextTable* tableAfter(QTextDocument& document, int from)
{
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame); table && table->firstPosition() > from) return table;
    return nullptr;
}

// What is laid out alone, for a look at Qt's layout.
struct Probe {
    explicit Probe(const QFont& font)
    {
        document.setUndoRedoEnabled(false);
        document.setDefaultFont(font);
        document.setDocumentMargin(0);
    }
    // A table of the rows at these widths after what is there, without margins.
    QTextTable* add(const QTextDocumentFragment& rows, const QList<QTextLength>& widths)
    {
        QTextCursor end(&document);
        end.movePosition(QTextCursor::End);
        const int at = end.position();
        end.insertFragment(rows);
        QTextTable* table = tableAfter(document, at - 1);
        QTextTableFormat format = table->format();
        format.setColumnWidthConstraints(widths);
        format.setTopMargin(0);
        format.setBottomMargin(0);
        table->setFormat(format);
        return table;
    }
    QTextDocument document;
};

std::optional<qreal> firstLineWidth(const QTextTableCell& cell)
{
    const QTextLayout* layout = cell.firstCursorPosition().block().layout();
    if (!layout || layout->lineCount() == 0) return std::nullopt;
    return layout->lineAt(0).width();
}

qreal top(const QTextDocument& document, const QTextTableCell& cell)
{
    return document.documentLayout()->blockBoundingRect(cell.firstCursorPosition().block()).top();
}

// A table cut into blocks of rows: the first row of each, the column widths the layout gave the
// whole, and how much higher than alone a block stands after the one before.
struct Cut {
    QTextTable* table = nullptr;
    std::vector<int> starts;
    QList<QTextLength> widths;
    qreal overlap = 0;
};

// Long, its width its content's (a width of its own follows the view's), no table inside, and its
// first two rows cells of one row and column each: they tell its widths and spacing.
bool mayBeCut(const QTextTable& table)
{
    const QTextTableFormat format = table.format();
    if (table.rows() <= kBlockRows || table.columns() < 2 || format.borderCollapse() ||
        format.width().type() != QTextLength::VariableLength || !table.childFrames().isEmpty())
        return false;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < table.columns(); ++c)
            if (table.cellAt(r, c).rowSpan() != 1 || table.cellAt(r, c).columnSpan() != 1) return false;
    return true;
}

// Laid out at its content's own widths, not squeezed into less: no line of a cell wraps. A squeezed
// table's blocks would each be squeezed their own way.
bool atItsOwnWidths(const QTextTable& table)
{
    for (int r = 0; r < table.rows(); ++r)
        for (int c = 0; c < table.columns(); ++c)
            for (auto it = table.cellAt(r, c).begin(); !it.atEnd(); ++it)
                if (const QTextLayout* layout = it.currentBlock().layout(); layout && layout->lineCount() > 1)
                    return false;
    return true;
}

// Blocks of about even rows, each starting where no cell spans from the row before.
std::vector<int> blockStarts(const QTextTable& table)
{
    const int rows = table.rows(), blocks = (rows + kBlockRows - 1) / kBlockRows;
    std::vector<int> starts{0};
    for (int b = 1; b < blocks; ++b) {
        int row = std::max(rows * b / blocks, starts.back() + 1);
        const auto spannedInto = [&](int r) {
            for (int c = 0; c < table.columns(); ++c)
                if (table.cellAt(r, c).row() != r) return true;
            return false;
        };
        while (row < rows && spannedInto(row)) ++row;
        if (row < rows) starts.push_back(row);
    }
    return starts;
}

// The widths of the laid-out table's columns, each as a fixed width: the width of the first line
// of its cell in row 0 and what the cell takes beside it (padding, borders, the block's margins),
// which a layout of that row alone at known widths tells. Then how much of the space between the
// first two rows a table of the second after one of the first adds.
std::optional<Cut> cutOf(QTextTable& table, const QFont& font)
{
    Cut cut{&table, blockStarts(table), {}, 0};
    if (cut.starts.size() < 2 || !atItsOwnWidths(table)) return std::nullopt;
    constexpr qreal kWide = 1000;
    QList<qreal> lines;
    QList<QTextLength> wide;
    for (int c = 0; c < table.columns(); ++c) {
        const std::optional<qreal> line = firstLineWidth(table.cellAt(0, c));
        if (!line) return std::nullopt;
        lines.push_back(*line);
        wide.push_back(QTextLength(QTextLength::FixedLength, *line + kWide));
    }
    Probe alone(font);
    const QTextTable* row = alone.add(rowsOf(table, 0, 1), wide);
    alone.document.size();
    for (int c = 0; c < table.columns(); ++c) {
        const std::optional<qreal> line = firstLineWidth(row->cellAt(0, c));
        if (!line) return std::nullopt;
        cut.widths.push_back(QTextLength(QTextLength::FixedLength, lines[c] + (lines[c] + kWide - *line)));
    }
    Probe twoTables(font);
    const QTextTable* first = twoTables.add(rowsOf(table, 0, 1), cut.widths);
    const QTextTable* second = twoTables.add(rowsOf(table, 1, 2), cut.widths);
    twoTables.document.size();
    const QTextDocument& whole = *table.document();
    cut.overlap = (top(twoTables.document, second->cellAt(0, 0)) - top(twoTables.document, first->cellAt(0, 0))) -
                  (top(whole, table.cellAt(1, 0)) - top(whole, table.cellAt(0, 0)));
    return cut;
}

// The fragments as one, the table of rows given the format.
QTextDocumentFragment joined(const QTextDocumentFragment& before, const QTextDocumentFragment& rows,
                             const QTextTableFormat& format, const QTextDocumentFragment& after)
{
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.insertFragment(before);
    const int at = cursor.position();
    cursor.insertFragment(rows);
    tableAfter(document, at)->setFormat(format);
    cursor.movePosition(QTextCursor::End);
    cursor.insertFragment(after);
    return QTextDocumentFragment(&document);
}

}  // namespace

std::vector<QTextDocumentFragment> cellContentInBlocks(QTextDocument& document, const QTextTableCell& cell,
                                                       const ViewLayout& layout)
{
    const int contentStart = cell.firstPosition(), contentEnd = cell.lastPosition();
    std::vector<QTextTable*> longTables;
    if (QTextTable* card = cell.firstCursorPosition().currentTable(); card && layout.width > 0)
        for (QTextFrame* frame : card->childFrames())
            if (auto* table = qobject_cast<QTextTable*>(frame); table && mayBeCut(*table)) longTables.push_back(table);
    if (longTables.empty()) return {selection(document, contentStart, contentEnd)};
    document.setDocumentMargin(layout.margin);
    document.setDefaultTextOption(layout.option);
    document.setTextWidth(layout.width);
    document.size();  // laid out as the view would
    std::vector<Cut> cuts;
    for (QTextTable* table : longTables)
        if (std::optional<Cut> cut = cutOf(*table, document.defaultFont())) cuts.push_back(std::move(*cut));
    if (cuts.empty()) return {selection(document, contentStart, contentEnd)};

    std::vector<QTextDocumentFragment> out;
    int from = contentStart;
    for (const Cut& cut : cuts) {
        QTextTable& table = *cut.table;
        const QTextTableFormat whole = table.format();
        const QTextDocumentFragment before = selection(document, from, table.firstPosition() - 1);
        from = table.lastPosition() + 1;
        const bool lastCut = &cut == &cuts.back();
        for (std::size_t b = 0; b < cut.starts.size(); ++b) {
            const bool last = b + 1 == cut.starts.size();
            const int end = last ? table.rows() : cut.starts[b + 1];
            QTextTableFormat format = whole;
            format.setColumnWidthConstraints(cut.widths);
            if (b > 0) {
                format.setTopMargin(-cut.overlap);
                format.setProperty(kContinues, true);
            }
            if (!last) format.setBottomMargin(0);
            const QTextDocumentFragment after =
                last && lastCut ? selection(document, from, contentEnd) : QTextDocumentFragment();
            out.push_back(
                joined(b == 0 ? before : QTextDocumentFragment(), rowsOf(table, cut.starts[b], end), format, after));
        }
    }
    return out;
}

bool continuesTable(const QTextTable& table)
{
    return table.format().boolProperty(kContinues);
}

}  // namespace app
