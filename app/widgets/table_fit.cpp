#include "widgets/table_fit.h"

#include <QFontMetricsF>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "core/html.h"
#include "core/markup_scan.h"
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

// Where each data table of the laid-out tables of numbers and equations too stands among the
// sheet's data tables: the k-th of them is the k-th that is not an equation table or is among
// equationsToo. None when the skeleton does not hold just those.
std::optional<std::vector<int>> numberTablesAmongAll(const DataTablePlaces& numbers, const DataTablePlaces& all,
                                                     const std::vector<int>& equationsToo)
{
    std::vector<int> out;
    for (int k = 0; k < static_cast<int>(all.data.size()); ++k)
        if (std::find(all.equations.begin(), all.equations.end(), k) == all.equations.end() ||
            std::find(equationsToo.begin(), equationsToo.end(), k) != equationsToo.end())
            out.push_back(k);
    if (out.size() != numbers.data.size()) return std::nullopt;
    return out;
}

// The text of a cell's markup as it is read: tags left out, entities in their characters.
QString cellText(const std::string& html)
{
    const std::string text = withoutTags(html);
    QString out;
    std::size_t done = 0;
    for (std::size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1)) {
        const std::size_t end = text.find(';', at);
        if (end == std::string::npos || end - at > 10) continue;
        out += QString::fromUtf8(text.data() + done, static_cast<qsizetype>(at - done));
        const std::string name = text.substr(at + 1, end - at - 1);
        static const std::pair<const char*, char16_t> named[] = {{"nbsp", u'\u00A0'}, {"amp", u'&'},  {"lt", u'<'},
                                                                 {"gt", u'>'},        {"quot", u'"'}, {"#39", u'\''}};
        const auto known =
            std::find_if(std::begin(named), std::end(named), [&](const auto& n) { return name == n.first; });
        if (known != std::end(named)) {
            out += QChar(known->second);
        } else if (name.size() > 1 && name[0] == '#') {
            bool ok = false;
            const QString digits = QString::fromStdString(name.substr(name[1] == 'x' ? 2 : 1));
            const uint code = digits.toUInt(&ok, name[1] == 'x' ? 16 : 10);
            const char32_t character = ok ? code : U'x';
            out += QString::fromUcs4(&character, 1);
        } else {
            out += QLatin1Char('x');
        }
        done = end + 1;
    }
    return out + QString::fromUtf8(text.data() + done, static_cast<qsizetype>(text.size() - done));
}

// The widths of the images of a cell's markup, by their width attribute or else their source.
double imagesWidth(const std::string& html, const std::function<double(const std::string&)>& imageWidth)
{
    double width = 0;
    for (std::size_t at = html.find("<img"); at != std::string::npos; at = html.find("<img", at + 4)) {
        const std::size_t end = html.find('>', at);
        const std::string tag = html.substr(at, end == std::string::npos ? end : end - at);
        bool given = false;
        const double told = toQ(attrValueOf(tag, "width").value_or("")).toDouble(&given);
        if (given)
            width += told;
        else if (const auto source = attrValueOf(tag, "src"))
            width += imageWidth(*source);
    }
    return width;
}

// How an equation table's columns are set: each column's font and the room around its cells.
struct EquationLook {
    std::vector<QFontMetricsF> columns;
    std::vector<double> around;  // a cell's padding, left and right
    double table = 0;            // the table's spacing, borders and margins besides its cells'
};

// Read off an equation table of one row laid out with the style sheet.
EquationLook equationLook(const QString& css)
{
    QTextDocument probe;
    probe.setDefaultStyleSheet(css);
    probe.setHtml(
        QStringLiteral("<table class=\"eqs\"><tr><td class=\"l\">x</td><td class=\"m\">x</td>"
                       "<td class=\"r\">x</td><td class=\"n\">x</td></tr></table>"));
    std::vector<QTextTable*> tables;
    collectTables(probe.rootFrame(), tables);
    EquationLook look;
    if (tables.empty()) return look;
    const QTextTable& table = *tables.front();
    const QTextTableFormat format = table.format();
    for (int c = 0; c < table.columns(); ++c) {
        const QTextTableCell cell = table.cellAt(0, c);
        const QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
        look.columns.emplace_back(cell.begin().currentBlock().charFormat().font());
        look.around.push_back(cellFormat.leftPadding() + cellFormat.rightPadding() + 2 * format.cellPadding() +
                              format.cellSpacing() + 2 * format.border());
    }
    look.table =
        format.cellSpacing() + 2 * format.border() + format.leftMargin() + format.rightMargin() + format.padding() * 2;
    return look;
}

}  // namespace

std::vector<int> equationTablesNearWidth(const std::string& richText, const QString& css, double width,
                                         const std::function<double(const std::string&)>& imageWidth)
{
    if (dataTablePlaces(richText).equations.empty()) return {};
    const EquationLook look = equationLook(css);
    std::vector<int> out;
    int index = 0;  // among the data tables, counted as dataTablePlaces counts them
    for (std::size_t at = richText.find("<table"); at != std::string::npos; at = richText.find("<table", at + 6)) {
        const char after = at + 6 < richText.size() ? richText[at + 6] : '\0';
        if (after != ' ' && after != '>') continue;
        const std::size_t tagEnd = richText.find('>', at);
        const auto value =
            attrValueOf(richText.substr(at, tagEnd == std::string::npos ? tagEnd : tagEnd - at), "class");
        if (!value || (*value != "eqs" && !hasClassWord(*value, "data") && !hasClassWord(*value, "kvgrid"))) continue;
        if (*value != "eqs") {
            ++index;
            continue;
        }
        const std::size_t end = tagEnd == std::string::npos ? tagEnd : richText.find("</table>", tagEnd);
        // One that cannot be read, or set in a look not known, is looked at.
        const auto rows =
            end == std::string::npos ? std::nullopt : tableRows(richText.substr(tagEnd + 1, end - tagEnd - 1));
        double total = look.table;
        std::vector<double> widest;
        for (const TableRow& row : rows && !look.columns.empty() ? *rows : std::vector<TableRow>()) {
            if (row.cells.size() > widest.size()) widest.resize(row.cells.size());
            for (std::size_t c = 0; c < row.cells.size(); ++c) {
                const std::size_t k = std::min(c, look.columns.size() - 1);
                const std::string& content = row.cells[c].content;
                widest[c] = std::max(widest[c], look.columns[k].horizontalAdvance(cellText(content)) +
                                                    imagesWidth(content, imageWidth) + look.around[k]);
            }
        }
        for (const double w : widest) total += w;
        if (!rows || look.columns.empty() || total >= kNearWidth * width) out.push_back(index);
        ++index;
    }
    return out;
}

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
                                                          const std::function<void(const QString&)>& layOut,
                                                          const std::vector<int>& equationsToo)
{
    const std::optional<std::string> skeleton = dataTableSkeleton(richText, which, equationsToo);
    if (!skeleton) return std::nullopt;
    const DataTablePlaces places = dataTablePlaces(*skeleton);
    std::optional<std::vector<int>> among;
    if (which == SkeletonTables::WithoutEquations) {
        among = numberTablesAmongAll(places, dataTablePlaces(richText), equationsToo);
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
