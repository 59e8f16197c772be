#include "widgets/table_fit.h"

#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>

#include "core/qt_convert.h"
#include "widgets/sheet_table_blocks.h"

namespace app {

namespace {

// Every table of the frame and of the frames within it.
void collectTables(QTextFrame* frame, std::vector<QTextTable*>& tables)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) tables.push_back(table);
        collectTables(child, tables);
    }
}

bool blockSplitsAWord(const QTextBlock& block)
{
    const QTextLayout* layout = block.layout();
    const QString text = block.text();
    for (int i = 0; layout && i + 1 < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        if (!lineMayEndAt(text, line.textStart() + line.textLength())) return true;
    }
    return false;
}

bool splitsAWord(const QTextTable& table)
{
    for (int r = 0; r < table.rows(); ++r)
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            if (cell.row() != r || cell.column() != c) continue;  // spanned from another cell
            for (auto it = cell.begin(); !it.atEnd(); ++it)
                if (it.currentBlock().isValid() && blockSplitsAWord(it.currentBlock())) return true;
        }
    return false;
}

// A table a sheet view inserted a block of rows at a time is its blocks' tables. Their column widths
// are those the whole had at the width it was read at: a document laid out narrower than its
// content lets them stick out, where the whole would have squeezed its columns.
bool tableSplitsAWord(const std::vector<QTextTable*>& blocks, bool sticksOut)
{
    if (blocks.size() > 1 && sticksOut) return true;
    return std::any_of(blocks.begin(), blocks.end(), [](const QTextTable* table) { return splitsAWord(*table); });
}

// Where each data table of the laid-out tables of numbers stands among the sheet's data tables:
// the k-th of them is the k-th that is not an equation table. None when the skeleton holds
// equation tables too, or not every other table.
std::optional<std::vector<int>> numberTablesAmongAll(const DataTablePlaces& numbers, const DataTablePlaces& all)
{
    if (!numbers.equations.empty() || numbers.data.size() + all.equations.size() != all.data.size())
        return std::nullopt;
    std::vector<int> out;
    for (int k = 0; k < static_cast<int>(all.data.size()); ++k)
        if (std::find(all.equations.begin(), all.equations.end(), k) == all.equations.end()) out.push_back(k);
    return out;
}

}  // namespace

bool lineMayEndAt(const QString& text, int end)
{
    if (end <= 0 || end >= text.size()) return true;
    const QChar before = text.at(end - 1), after = text.at(end);
    // A no-break space holds a number to its unit: a line ending there parts them.
    const auto blank = [](QChar c) { return c.isSpace() && !QStringLiteral("\u00A0\u2007\u202F").contains(c); };
    return blank(before) || blank(after) || QStringLiteral("\u00AD\u200B-–—/").contains(before) ||
           before == QChar::ObjectReplacementCharacter || after == QChar::ObjectReplacementCharacter;
}

std::vector<int> tablesSplittingWords(const QTextDocument& document, const DataTablePlaces& places)
{
    if (places.data.empty()) return {};
    std::vector<QTextTable*> all;
    collectTables(document.rootFrame(), all);
    std::sort(all.begin(), all.end(),
              [](const QTextTable* a, const QTextTable* b) { return a->firstPosition() < b->firstPosition(); });
    std::vector<std::vector<QTextTable*>> tables;
    for (QTextTable* table : all) {
        if (tables.empty() || !continuesTable(*table)) tables.emplace_back();
        tables.back().push_back(table);
    }
    if (tables.size() != static_cast<std::size_t>(places.tables)) return {};
    const bool sticksOut = document.size().width() > document.textWidth() + 0.5;
    std::vector<int> splitting;
    for (std::size_t k = 0; k < places.data.size(); ++k)
        if (tableSplitsAWord(tables[static_cast<std::size_t>(places.data[k])], sticksOut))
            splitting.push_back(static_cast<int>(k));
    return splitting;
}

std::optional<std::vector<int>> tablesAloneSplittingWords(const std::string& richText, SkeletonTables which,
                                                          const QTextDocument& document,
                                                          const std::function<void(const QString&)>& layOut)
{
    const std::optional<std::string> skeleton = dataTableSkeleton(richText, which);
    if (!skeleton) return std::nullopt;
    const DataTablePlaces places = dataTablePlaces(*skeleton);
    std::optional<std::vector<int>> among;
    if (which == SkeletonTables::WithoutEquations) {
        among = numberTablesAmongAll(places, dataTablePlaces(richText));
        if (!among) return std::nullopt;
    }
    if (places.data.empty()) return std::vector<int>();
    layOut(toQ(*skeleton));
    std::vector<int> splitting = tablesSplittingWords(document, places);
    if (among)
        for (int& k : splitting) k = (*among)[static_cast<std::size_t>(k)];
    return splitting;
}

}  // namespace app
