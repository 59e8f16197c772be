#include "widgets/sheet_markup.h"

#include <algorithm>
#include <iterator>
#include <cctype>
#include <charconv>
#include <cmath>
#include <set>
#include <string_view>

#include "core/html.h"
#include "core/palette.h"
#include "core/strings.h"

namespace app {

namespace {

const std::string kClassAttr = "class=\"";

std::string attr(const std::string& name, const std::string& value)
{
    return " " + name + "=\"" + value + "\"";
}

const std::string kBoxClose = "</td></tr></table>";

// A card's table up to its cell's content, in the given colours.
std::string cardOpening(const std::string& line, const std::string& paper)
{
    const CardLook look;
    return "<table" + attr("width", "100%") + attr("cellspacing", "0") +
           attr("cellpadding", std::to_string(look.padding)) + attr("border", std::to_string(look.border)) +
           attr("bordercolor", line) +
           attr("style", "border-collapse:collapse;margin-top:" + std::to_string(look.topMargin) +
                             "px;margin-bottom:" + std::to_string(look.bottomMargin) + "px") +
           "><tr><td" + attr("bgcolor", paper) + attr("align", "left") +
           attr("style", "text-align:left;border:" + std::to_string(look.border) + "px solid " + line) + ">";
}

// The card opening at pos, whatever its colours: the length of its markup with the colours it
// names, or nothing when there is none there.
std::optional<std::size_t> cardOpeningAt(const std::string& html, std::size_t pos, CardLook& look)
{
    const std::size_t cell = html.find("<td", pos);
    if (cell == std::string::npos) return std::nullopt;
    look.line = attrValueOf(html.substr(pos, html.find('>', pos) - pos), "bordercolor").value_or("");
    look.paper = attrValueOf(html.substr(cell, html.find('>', cell) - cell), "bgcolor").value_or("");
    const std::string opening = cardOpening(look.line, look.paper);
    if (html.compare(pos, opening.size(), opening) != 0) return std::nullopt;
    return opening.size();
}

// The width of a step's number column, and its body cell as a step's table opens it.
const std::string kStepBadgeWidth = "34";
const std::string kStepBodyOpen = "<td" + attr("class", "stbody") + attr("valign", "top") + ">";

// A step table holding the rest of a long step's body: no line above, no number, and no room at its
// top, so that it stands as the step's body went on. Each part but the last has no room below.
std::string stepContinuationOpening(bool last)
{
    return "<table" + attr("class", "stept") + attr("width", "100%") + attr("cellspacing", "0") +
           attr("cellpadding", "0") + "><tr><td" + attr("class", "stbadge") + attr("width", kStepBadgeWidth) +
           attr("valign", "top") + attr("style", "padding-top:0") + "></td><td" + attr("class", "stbody") +
           attr("valign", "top") + attr("style", last ? "padding-top:0" : "padding-top:0;padding-bottom:0") + ">";
}

// Where the tables at the level of the text from begin stand, up to the first closing of a table
// it does not hold (end, or npos when there is none).
std::vector<std::size_t> tablesAtLevel(const std::string& html, std::size_t begin, std::size_t& end)
{
    static const std::string tableOpen = "<table", tableClose = "</table>";
    std::vector<std::size_t> tables;
    int depth = 0;
    for (std::size_t at = html.find('<', begin); at != std::string::npos; at = html.find('<', at + 1)) {
        if (html.compare(at, tableClose.size(), tableClose) == 0) {
            if (depth-- > 0) continue;
            end = at;
            return tables;
        }
        if (html.compare(at, tableOpen.size(), tableOpen) != 0) continue;
        if (depth == 0) tables.push_back(at);
        ++depth;
    }
    end = std::string::npos;
    return tables;
}

// Where the text's blocks at its own level begin, from its second: each paragraph or heading not
// inside a div, table or list the text opens. None after a closing of one it did not open.
std::vector<std::size_t> blocksAtLevel(const std::string& html)
{
    static const char* const nesting[] = {"div", "table", "ul", "ol"};
    const auto tagAt = [&html](std::size_t at, const char* name) {
        const std::size_t length = std::char_traits<char>::length(name);
        if (html.compare(at, length, name) != 0 || at + length >= html.size()) return false;
        const char next = html[at + length];
        return next == ' ' || next == '>';
    };
    std::vector<std::size_t> blocks;
    int depth = 0;
    for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        const bool closing = at + 1 < html.size() && html[at + 1] == '/';
        const std::size_t name = at + (closing ? 2 : 1);
        if (std::any_of(std::begin(nesting), std::end(nesting), [&](const char* tag) { return tagAt(name, tag); })) {
            if (closing && --depth < 0) break;
            if (!closing) ++depth;
            continue;
        }
        if (closing || depth > 0) continue;
        static const char* const starts[] = {"p", "h1", "h2", "h3", "h4", "h5", "h6"};
        if (at > 0 &&
            std::any_of(std::begin(starts), std::end(starts), [&](const char* tag) { return tagAt(name, tag); }))
            blocks.push_back(at);
    }
    return blocks;
}

// A piece of text longer than mostChars that holds no table at its level (a sheet of paragraphs and
// headings), cut before its blocks into parts as long as mostChars allows, each at least one block:
// Qt laid the whole collection of formulas out as one piece for 100 ms. A step's piece allows four
// times as much: the formulas of paragraphs are drawn as they are laid out, and the first screenful
// of a sheet came to twice what was seen.
void appendBlockPieces(const std::string& piece, std::size_t mostChars, std::vector<std::string>& pieces)
{
    std::size_t from = 0, last = 0;  // the part's start and the latest block start that fits it
    for (const std::size_t block : blocksAtLevel(piece)) {
        if (block - from > mostChars && last > from) {
            pieces.push_back(piece.substr(from, last - from));
            from = last;
        }
        last = block;
    }
    if (piece.size() - from > mostChars && last > from) {
        pieces.push_back(piece.substr(from, last - from));
        from = last;
    }
    pieces.push_back(piece.substr(from));
}

// A piece that is a step longer than mostChars, cut before the tables of its body into the step
// with the first of them and continuations of it with the next, each as many as fit in mostChars
// and at least one. Qt lays a table out whole with all it holds: a step of a hundred equations
// held the window's thread for as long as a whole slice.
void appendStepPieces(std::string piece, std::size_t mostChars, std::vector<std::string>& pieces)
{
    static const std::string stepOpen = "<table" + attr("class", "stept"), rowClose = "</td></tr>";
    const std::size_t body = piece.find(kStepBodyOpen);
    std::size_t close = std::string::npos;
    std::vector<std::size_t> tables;
    if (piece.size() > mostChars / 4 && piece.compare(0, 6, "<table") != 0) {
        appendBlockPieces(piece, mostChars / 4, pieces);
        return;
    }
    if (piece.size() > mostChars && piece.compare(0, stepOpen.size(), stepOpen) == 0 && body != std::string::npos)
        tables = tablesAtLevel(piece, body + kStepBodyOpen.size(), close);
    if (tables.size() < 2 || close == std::string::npos ||
        piece.compare(close - rowClose.size(), rowClose.size(), rowClose) != 0) {
        pieces.push_back(std::move(piece));
        return;
    }
    const std::size_t bodyEnd = close - rowClose.size();
    const std::size_t after = close + std::string("</table>").size();  // what follows the step
    // The step itself has no room below its body but in its last part.
    std::string head = piece.substr(0, body) + "<td" + attr("class", "stbody") + attr("valign", "top") +
                       attr("style", "padding-bottom:0") + ">";
    std::size_t from = body + kStepBodyOpen.size();
    std::size_t held = 0;  // the first table at or after from
    const auto length = [&](std::size_t end) { return head.size() + (end - from) + kBoxClose.size(); };
    while (length(bodyEnd) + (piece.size() - after) > mostChars && held + 1 < tables.size()) {
        std::size_t cut = held + 1;
        while (cut + 1 < tables.size() && length(tables[cut + 1]) <= mostChars) ++cut;
        pieces.push_back(head + piece.substr(from, tables[cut] - from) + kBoxClose);
        from = tables[cut];
        held = cut;
        head = stepContinuationOpening(false);
    }
    if (held == 0) {
        pieces.push_back(std::move(piece));
        return;
    }
    pieces.push_back(stepContinuationOpening(true) + piece.substr(from, bodyEnd - from) + kBoxClose +
                     piece.substr(after));
}

}  // namespace

std::string cardsToTables(std::string html)
{
    const Palette& p = inkPalette();
    const std::string opening = cardOpening(p.line, p.panel);
    return wrapDivs(
        std::move(html), holdingClassWord("card"), [&](const std::string&) { return opening; }, kBoxClose);
}

namespace {

// The card's opening, what precedes it and its look, without pieces; where its content starts.
std::optional<std::size_t> cardOpeningOf(const std::string& richText, CardPieces& cut)
{
    static const std::string tableOpen = "<table";
    std::size_t start = richText.find(tableOpen);
    std::optional<std::size_t> opening;
    for (; start != std::string::npos; start = richText.find(tableOpen, start + 1))
        if ((opening = cardOpeningAt(richText, start, cut.look))) break;
    if (!opening) return std::nullopt;
    cut.before = richText.substr(0, start);
    cut.opening = richText.substr(start, *opening);
    cut.closing = kBoxClose;
    return start + *opening;
}

}  // namespace

namespace {

// Where the content of the card whose opening ends at content closes (just after it, its closing
// markup); nothing when it does not close so.
std::optional<std::size_t> cardContentEnd(const std::string& html, std::size_t content,
                                          std::vector<std::size_t>& tables)
{
    std::size_t close = 0;
    tables = tablesAtLevel(html, content, close);
    if (close == std::string::npos) return std::nullopt;
    const std::size_t end = close + std::string("</table>").size() - kBoxClose.size();
    if (end < content || html.compare(end, kBoxClose.size(), kBoxClose) != 0) return std::nullopt;
    return end;
}

void appendContentPieces(const std::string& html, std::size_t begin, std::size_t end,
                         const std::vector<std::size_t>& tables, std::size_t stepChars,
                         std::vector<std::string>& pieces);

// The piece from begin to end: a card longer than stepChars comes as its opening, its content's
// pieces and its closing, each a piece, then what follows it; a step as appendStepPieces cuts it.
// Qt lays a table out whole with all it holds: an exercise's solution, a card around the circuit's
// card, held the window's thread for 200–400 ms as one piece.
void appendPiece(const std::string& html, std::size_t begin, std::size_t end, std::size_t stepChars,
                 std::vector<std::string>& pieces)
{
    CardLook look;
    std::vector<std::size_t> tables;
    const std::optional<std::size_t> opening =
        end - begin > stepChars ? cardOpeningAt(html, begin, look) : std::nullopt;
    const std::optional<std::size_t> contentEnd =
        opening ? cardContentEnd(html, begin + *opening, tables) : std::optional<std::size_t>();
    if (!contentEnd || *contentEnd + kBoxClose.size() > end) {
        appendStepPieces(html.substr(begin, end - begin), stepChars, pieces);
        return;
    }
    pieces.push_back(html.substr(begin, *opening));
    appendContentPieces(html, begin + *opening, *contentEnd, tables, stepChars, pieces);
    pieces.push_back(kBoxClose);
    if (*contentEnd + kBoxClose.size() < end)
        pieces.push_back(html.substr(*contentEnd + kBoxClose.size(), end - *contentEnd - kBoxClose.size()));
}

// The content from begin to end, cut before each of its tables at its level (at tables): the steps,
// and the equations of the checks after them.
void appendContentPieces(const std::string& html, std::size_t begin, std::size_t end,
                         const std::vector<std::size_t>& tables, std::size_t stepChars,
                         std::vector<std::string>& pieces)
{
    std::size_t from = begin;
    for (std::size_t k = 0; k <= tables.size(); ++k) {
        const std::size_t to = k < tables.size() ? tables[k] : end;
        if (to > from) appendPiece(html, from, to, stepChars, pieces);
        from = to;
    }
}

}  // namespace

std::optional<CardPieces> cardPiecesOf(const std::string& richText, std::size_t stepChars)
{
    CardPieces cut;
    const std::optional<std::size_t> content = cardOpeningOf(richText, cut);
    if (!content) return std::nullopt;
    std::vector<std::size_t> tables;
    const std::optional<std::size_t> end = cardContentEnd(richText, *content, tables);
    // The card's closing ends the text.
    if (!end || richText.find_first_not_of(" \n", *end + kBoxClose.size()) != std::string::npos) return std::nullopt;
    appendContentPieces(richText, *content, *end, tables, stepChars, cut.pieces);
    return cut;
}

std::optional<CardPieces> openCardPiecesOf(const std::string& head)
{
    CardPieces cut;
    const std::optional<std::size_t> content = cardOpeningOf(head, cut);
    if (!content) return std::nullopt;
    // Into the cards the head ends inside, as the slices put them.
    std::size_t from = *content;
    for (;;) {
        std::size_t close = 0;
        const std::vector<std::size_t> tables = tablesAtLevel(head, from, close);
        if (close != std::string::npos) return std::nullopt;
        CardLook look;
        const std::optional<std::size_t> inner =
            tables.empty() ? std::nullopt : cardOpeningAt(head, tables.back(), look);
        std::size_t innerClose = 0;
        if (!inner || (tablesAtLevel(head, tables.back() + *inner, innerClose), innerClose != std::string::npos)) {
            cut.pieces.push_back(head.substr(from));
            return cut;
        }
        if (tables.back() > from) cut.pieces.push_back(head.substr(from, tables.back() - from));
        cut.pieces.push_back(head.substr(tables.back(), *inner));
        from = tables.back() + *inner;
    }
}

std::optional<CardLook> cardOpeningPiece(const std::string& piece)
{
    // An opening is a few hundred characters; most pieces are longer or begin otherwise.
    if (piece.size() > 1000 || piece.compare(0, 6, "<table") != 0) return std::nullopt;
    CardLook look;
    const std::optional<std::size_t> opening = cardOpeningAt(piece, 0, look);
    if (!opening || *opening != piece.size()) return std::nullopt;
    return look;
}

bool cardClosingPiece(const std::string& piece)
{
    return piece == kBoxClose;
}

std::string piecesRichText(const CardPieces& cut)
{
    std::string out = cut.before + cut.opening;
    for (const std::string& piece : cut.pieces) out += piece;
    return out + cut.closing;
}

std::string widenDataTables(const std::string& html)
{
    const std::string opening = "<table class=\"dataTable\"" + attr("width", "100%") + attr("cellspacing", "0") +
                                attr("cellpadding", "6") + attr("border", "1") +
                                attr("bordercolor", inkPalette().line) + attr("style", "border-style:solid") + ">";
    return replaceAll(html, "<table class=\"dataTable\">", opening);
}

namespace {

// Where the run of digits from at ends.
std::size_t digitsEnd(const std::string& text, std::size_t at)
{
    while (at < text.size() && isDigit(text[at])) ++at;
    return at;
}

}  // namespace

// Read by hand: a regular expression was slow on a long sheet.
std::optional<FigureSource> nextFigureSource(const std::string& html, std::size_t from)
{
    static const std::string lead = "src=\"f:", img = "<img ";
    const std::size_t at = html.find(lead, from);
    if (at == std::string::npos) return std::nullopt;
    FigureSource source;
    source.at = at;
    const std::size_t digits = at + lead.size();
    source.indexEnd = digitsEnd(html, digits);
    std::size_t index = 0;
    const char* last = html.data() + source.indexEnd;
    const auto [ptr, error] = std::from_chars(html.data() + digits, last, index);
    if (source.indexEnd > digits && error == std::errc() && ptr == last) source.index = index;
    source.sourceEnd = html.find('"', digits);
    source.inImg = at >= img.size() && html.compare(at - img.size(), img.size(), img) == 0;
    return source;
}

int figureColumnWidth(int viewportWidth)
{
    return std::max(viewportWidth, 200) - 30;
}

fl::FigureUse shownSize(const fl::FigureUse& use, int maxWidth)
{
    if (maxWidth <= 0 || use.width <= maxWidth) return use;
    return {maxWidth, static_cast<int>(std::lround(static_cast<double>(maxWidth) * use.height / use.width))};
}

std::string withFigureSizes(const std::string& html, const std::vector<fl::FigureUse>& uses, int maxWidth)
{
    if (uses.empty()) return html;
    std::string out;
    out.reserve(html.size());
    std::size_t copied = 0;
    for (auto tag = nextFigureSource(html, 0); tag; tag = nextFigureSource(html, tag->at + 1)) {
        if (!tag->inImg || !tag->index || *tag->index >= uses.size() || tag->sourceEnd == std::string::npos ||
            tag->sourceEnd < copied)
            continue;
        const std::size_t tagEnd = html.find('>', tag->sourceEnd);
        const fl::FigureUse& use = uses[*tag->index];
        if (tagEnd == std::string::npos || use.width < 1) continue;
        const fl::FigureUse shown = shownSize(use, maxWidth);
        out.append(html, copied, tag->sourceEnd - copied);
        out += "\" width=\"" + intToString(shown.width) + "\" height=\"" + intToString(shown.height) + "\">";
        copied = tagEnd + 1;
    }
    out.append(html, copied, std::string::npos);
    return out;
}

namespace {

// The rows of one data table's block: stripes on every second data row, the first cell of each
// row aligned left.
std::string stripeRows(const std::string& block, const std::string& stripe)
{
    std::string out;
    std::size_t pos = 0;
    int dataRows = 0;
    while (true) {
        const std::size_t tr = block.find("<tr", pos);
        if (tr == std::string::npos) break;
        const std::size_t trEnd = block.find('>', tr);
        if (trEnd == std::string::npos) break;
        const std::size_t cell = block.find("<t", trEnd);
        const char kind = cell != std::string::npos && cell + 2 < block.size() ? block[cell + 2] : '\0';
        if (kind != 'd' && kind != 'h') {
            out.append(block, pos, trEnd + 1 - pos);
            pos = trEnd + 1;
            continue;
        }
        std::string trTag = block.substr(tr, trEnd - tr);
        if (kind == 'd' && dataRows++ % 2 == 1 && !contains(trTag, "bgcolor")) trTag += attr("bgcolor", stripe);
        out.append(block, pos, tr - pos);
        out += trTag;
        out.append(block, trEnd, cell + 3 - trEnd);
        out += attr("align", "left");
        pos = cell + 3;
    }
    out.append(block, pos, std::string::npos);
    return out;
}

}  // namespace

std::string stripeDataTables(std::string html)
{
    static const std::string opener = "<div class=\"tbl\"><table";
    // In the ink, as every colour here; themedColours gives the dark theme its own stripe.
    const std::string& stripe = inkPalette().stripe;
    std::size_t pos = 0;
    while (true) {
        const std::size_t div = html.find(opener, pos);
        if (div == std::string::npos) return html;
        // The table's opening tag gets the class word data.
        const std::size_t table = div + opener.size() - 6;
        const std::size_t tagEnd = html.find('>', table);
        if (tagEnd == std::string::npos) return html;
        std::string tag = html.substr(table, tagEnd - table);
        if (contains(tag, kClassAttr))
            tag = replaceAll(tag, kClassAttr, kClassAttr + "data ");
        else
            tag += attr("class", "data");
        html.replace(table, tagEnd - table, tag);
        // Then its rows, up to the first "</table>".
        const std::size_t tableEnd = html.find("</table>", div);
        if (tableEnd == std::string::npos) return html;
        const std::string rows = stripeRows(html.substr(div, tableEnd - div), stripe);
        html.replace(div, tableEnd - div, rows);
        pos = div + rows.size();
    }
}

namespace {

// The narrow form of one table's rows; the first row holds the column headers when all its
// cells are headers.
std::string narrowTable(const std::vector<TableRow>& rows)
{
    std::vector<std::string> headers;
    std::size_t first = 0;
    if (!rows.empty() &&
        std::all_of(rows[0].cells.begin(), rows[0].cells.end(), [](const TableCell& c) { return c.header; })) {
        for (const TableCell& c : rows[0].cells) headers.push_back(c.content);
        first = 1;
    }
    std::string out;
    for (std::size_t r = first; r < rows.size(); ++r) {
        const TableRow& row = rows[r];
        out += "<div class=\"tbl\"><table" + attr("width", "100%") + attr("style", "margin-bottom:8px") + "><tr" +
               row.attrs + "><th" + attr("colspan", "2") + ">" + row.cells[0].content + "</th></tr>";
        for (std::size_t c = 1; c < row.cells.size(); ++c) {
            const TableCell& cell = row.cells[c];
            const std::string header = c < headers.size() ? trim(headers[c]) : std::string();
            out += "<tr" + row.attrs + ">" +
                   (header.empty() ? "" : "<td" + attr("width", "50%") + ">" + header + "</td>") + "<td" +
                   (header.empty() ? attr("colspan", "2") : "") + cell.attrs + ">" + cell.content + "</td></tr>";
        }
        out += "</table></div>";
    }
    return out;
}

// The narrow form of a grid of results: one result to a row, the empty fillers left out.
std::string narrowGrid(const std::vector<TableRow>& rows)
{
    std::string out = "<table class=\"kvgrid\">";
    for (const TableRow& row : rows)
        for (const TableCell& cell : row.cells)
            if (!hasClassWord(attrValueOf("<td" + cell.attrs + ">", "class").value_or(""), "kvempty"))
                out += "<tr><td" + cell.attrs + ">" + cell.content + "</td></tr>";
    return out + "</table>";
}

// The narrow form of a worked equation's rows: each row's note under it, across the row, so that a
// calculation wider than the sheet leaves its notes the sheet's width rather than a few letters.
std::string narrowEquations(const std::vector<TableRow>& rows)
{
    std::string out = "<table class=\"eqs\">";
    for (const TableRow& row : rows) {
        if (row.cells.empty()) continue;
        const TableCell& note = row.cells.back();
        const std::size_t kept = row.cells.size() - (row.cells.size() > 1 ? 1 : 0);
        out += "<tr" + row.attrs + ">";
        for (std::size_t c = 0; c < kept; ++c) out += "<td" + row.cells[c].attrs + ">" + row.cells[c].content + "</td>";
        out += "</tr>";
        if (kept < row.cells.size() && !trim(note.content).empty())
            out += "<tr" + row.attrs + "><td" + attr("colspan", uintToString(kept)) + note.attrs + ">" + note.content +
                   "</td></tr>";
    }
    return out + "</table>";
}

}  // namespace

std::string narrowDataTables(const std::string& html, const std::vector<int>& which)
{
    static const std::string opener = "<div class=\"tbl\"><table", closer = "</table></div>";
    static const std::string gridOpener = "<table class=\"kvgrid\">", gridCloser = "</table>";
    static const std::string eqsOpener = "<table class=\"eqs\">";
    if (which.empty()) return html;
    std::string out;
    std::size_t done = 0;
    int index = 0;
    // Where each kind comes next, each looked for again only once passed: looking for all three
    // from each table went through the rest of the sheet once a table.
    std::size_t nextPlain = html.find(opener), nextGrid = html.find(gridOpener), nextEqs = html.find(eqsOpener);
    const auto next = [&](std::size_t from) {
        const auto find = [&](std::size_t& at, const std::string& what) {
            if (at != std::string::npos && at < from) at = html.find(what, from);
            return at;
        };
        return std::min({find(nextPlain, opener), find(nextGrid, gridOpener), find(nextEqs, eqsOpener)});
    };
    for (std::size_t at = next(0); at != std::string::npos; at = next(at + 1), ++index) {
        if (std::find(which.begin(), which.end(), index) == which.end()) continue;
        const bool grid = html.compare(at, gridOpener.size(), gridOpener) == 0;
        const bool eqs = html.compare(at, eqsOpener.size(), eqsOpener) == 0;
        const bool bare = grid || eqs;  // no div around it
        const std::size_t tagEnd = html.find('>', at + (grid  ? gridOpener.size() - 1
                                                        : eqs ? eqsOpener.size() - 1
                                                              : opener.size()));
        const std::size_t end = tagEnd == std::string::npos ? tagEnd : html.find(bare ? gridCloser : closer, tagEnd);
        if (end == std::string::npos) break;
        const auto rows = tableRows(html.substr(tagEnd + 1, end - tagEnd - 1));
        if (!rows || rows->empty()) continue;
        out.append(html, done, at - done);
        out += grid ? narrowGrid(*rows) : eqs ? narrowEquations(*rows) : narrowTable(*rows);
        done = end + (bare ? gridCloser : closer).size();
    }
    out.append(html, done, std::string::npos);
    return out;
}

DataTablePlaces dataTablePlaces(const std::string& richText)
{
    DataTablePlaces places;
    for (std::size_t at = richText.find("<table"); at != std::string::npos; at = richText.find("<table", at + 6)) {
        const char after = at + 6 < richText.size() ? richText[at + 6] : '\0';
        if (after != ' ' && after != '>') continue;
        const std::size_t end = richText.find('>', at);
        const auto value = attrValueOf(richText.substr(at, end == std::string::npos ? end : end - at), "class");
        if (value && *value == "eqs") places.equations.push_back(static_cast<int>(places.data.size()));
        if (value && (hasClassWord(*value, "data") || hasClassWord(*value, "kvgrid") || *value == "eqs"))
            places.data.push_back(places.tables);
        ++places.tables;
    }
    return places;
}

namespace {

// An element of the rich text: where its tags stand, and what it holds.
struct MarkupNode {
    std::string name;
    std::size_t start = 0;      // the "<" of its opening tag
    std::size_t afterOpen = 0;  // just after the opening tag
    std::size_t closeAt = 0;    // the "<" of its closing tag
    std::size_t end = 0;        // just after the closing tag
    bool dataTable = false;
    bool holdsDataTable = false;
    std::vector<std::size_t> children;
};

bool isVoidElement(const std::string& name)
{
    static const std::set<std::string> names = {"area", "base",  "br",   "col",  "hr",
                                                "img",  "input", "link", "meta", "wbr"};
    return names.count(name) > 0;
}

std::string lowerTagName(const std::string& text, std::size_t from)
{
    std::string name;
    while (from < text.size() && std::isalnum(static_cast<unsigned char>(text[from])))
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(text[from++])));
    return name;
}

// The elements of the text, the whole text as node 0, the tables which names marked as data
// tables; nothing when the tags do not nest.
std::optional<std::vector<MarkupNode>> markupTree(const std::string& text, SkeletonTables which,
                                                  const std::vector<int>& equationsToo)
{
    int dataTables = 0;  // counted as dataTablePlaces counts them
    std::vector<MarkupNode> nodes(1);
    nodes[0].end = nodes[0].closeAt = text.size();
    std::vector<std::size_t> open = {0};
    for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        if (text.compare(at, 4, "<!--") == 0) {
            at = text.find("-->", at);
            if (at == std::string::npos) return std::nullopt;
            continue;
        }
        const std::size_t tagEnd = text.find('>', at);
        if (tagEnd == std::string::npos) return std::nullopt;
        const bool closing = at + 1 < text.size() && text[at + 1] == '/';
        const std::string name = lowerTagName(text, at + (closing ? 2 : 1));
        if (name.empty()) continue;  // "<" in text or a declaration
        if (closing) {
            if (open.size() < 2 || nodes[open.back()].name != name) return std::nullopt;
            nodes[open.back()].closeAt = at;
            nodes[open.back()].end = tagEnd + 1;
            open.pop_back();
        } else if (isVoidElement(name) || text[tagEnd - 1] == '/') {
            continue;
        } else {
            MarkupNode node;
            node.name = name;
            node.start = at;
            node.afterOpen = tagEnd + 1;
            if (name == "table") {
                const auto value = attrValueOf(text.substr(at, tagEnd - at), "class");
                const bool equation = value && *value == "eqs";
                const bool numbers = value && (hasClassWord(*value, "data") || hasClassWord(*value, "kvgrid"));
                node.dataTable =
                    numbers || (equation && (which == SkeletonTables::AllData ||
                                             std::binary_search(equationsToo.begin(), equationsToo.end(), dataTables)));
                if (numbers || equation) ++dataTables;
            }
            nodes[open.back()].children.push_back(nodes.size());
            open.push_back(nodes.size());
            nodes.push_back(std::move(node));
        }
        at = tagEnd;
    }
    if (open.size() != 1) return std::nullopt;
    // Children come after their parents: marked from the last back.
    for (std::size_t i = nodes.size(); i-- > 0;)
        for (const std::size_t child : nodes[i].children)
            nodes[i].holdsDataTable = nodes[i].holdsDataTable || nodes[child].dataTable || nodes[child].holdsDataTable;
    return nodes;
}

void appendSkeleton(const std::string& text, const std::vector<MarkupNode>& nodes, std::size_t index, std::string& out)
{
    const MarkupNode& node = nodes[index];
    out.append(text, node.start, node.afterOpen - node.start);
    for (const std::size_t child : node.children) {
        const MarkupNode& c = nodes[child];
        if (c.dataTable || (node.name == "tr" && !c.holdsDataTable && (c.name == "td" || c.name == "th")))
            out.append(text, c.start, c.end - c.start);  // a cell beside the one that holds a table shares its row
        else if (c.holdsDataTable)
            appendSkeleton(text, nodes, child, out);
    }
    out.append(text, node.closeAt, node.end - node.closeAt);
}

}  // namespace

std::optional<std::string> dataTableSkeleton(const std::string& richText, SkeletonTables which,
                                             const std::vector<int>& equationsToo)
{
    std::vector<int> sorted = equationsToo;
    std::sort(sorted.begin(), sorted.end());
    const auto nodes = markupTree(richText, which, sorted);
    if (!nodes) return std::nullopt;
    std::string out;
    appendSkeleton(richText, *nodes, 0, out);
    return out;
}

namespace {

// A step as screen and print draw it: a table of a line, then its number in a badge beside its title
// and body. headMark goes before the number and before the title.
std::string stepTable(const fl::WrittenStep& step, const std::string& headMark)
{
    return "<table" + attr("class", "stept") + attr("width", "100%") + attr("cellspacing", "0") +
           attr("cellpadding", "0") + attr("style", "margin-top:6px") + "><tr><td" + attr("class", "stline") +
           attr("colspan", "2") + attr("height", "1") + attr("bgcolor", inkPalette().line) + "></td></tr><tr><td" +
           attr("class", "stbadge") + attr("width", kStepBadgeWidth) + attr("valign", "top") + "><span" +
           attr("class", "stnum") + ">&nbsp;" + headMark + step.number + "&nbsp;</span></td>" + kStepBodyOpen +
           "<p class=\"h4\">" + headMark + " " + step.title + "</p>" + step.body + kBoxClose;
}

}  // namespace

std::string blocksToTables(std::string html)
{
    const Palette& p = inkPalette();
    // Each box on its paper; a div of two box words is drawn as the first of them.
    const std::pair<std::string, std::string> boxes[] = {
        {"msg", p.chip}, {"note", p.soft}, {"facit", p.soft}, {"txstory", p.chip}, {"wsbox", p.chip}};
    const auto boxOf = [&](const std::string& classValue) {
        return std::find_if(std::begin(boxes), std::end(boxes),
                            [&](const auto& box) { return hasClassWord(classValue, box.first); });
    };
    // A message box is in the colour its class names.
    const auto opening = [&](const std::string& classValue) {
        const auto box = boxOf(classValue);
        const bool msg = box->first == "msg", ok = msg && hasClassWord(classValue, "ok-box");
        const std::string colour = ok ? p.ok : msg && hasClassWord(classValue, "bad") ? p.bad : std::string();
        return "<table" + attr("width", "100%") + attr("cellspacing", "0") + attr("cellpadding", "8") +
               attr("style", "margin-top:6px;margin-bottom:6px") + "><tr><td" + attr("align", "left") +
               attr("bgcolor", ok ? p.soft : box->second) +
               attr("style", "text-align:left" + (colour.empty() ? "" : ";color:" + colour)) + ">";
    };
    const auto isBox = [&](const std::string& classValue) { return boxOf(classValue) != std::end(boxes); };
    return wrapDivs(stripeDataTables(std::move(html)), isBox, opening, kBoxClose);
}

namespace {

std::string withSpoilers(std::string html, bool reveal)
{
    if (reveal) {
        html = removeDivs(std::move(html), "spoiler-alt");
        return unwrapDivs(std::move(html), "spoiler");
    }
    html = removeDivs(std::move(html), "spoiler");
    return unwrapDivs(std::move(html), "spoiler-alt");
}

// The text of a chip with no break inside a word: its soft hyphens gone and a word joiner after
// each hyphen, dash and slash, where a line would break too; a short one with no-break spaces as
// well, so that it breaks nowhere.
std::string wholeChipText(const std::string& text)
{
    static const std::string softHyphen = "\xC2\xAD", joiner = "\xE2\x81\xA0";
    static const std::string dashes[] = {"-", "/", "\xE2\x80\x93", "\xE2\x80\x94"};  // -, /, en and em dash
    const bool whole = chipKeptWhole(text);
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '<' || text[i] == '&') {  // tags and entities as they stand
            const std::size_t end = text.find(text[i] == '<' ? '>' : ';', i);
            const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
            out.append(text, i, stop - i);
            i = stop;
            continue;
        }
        if (text.compare(i, softHyphen.size(), softHyphen) == 0) {
            i += softHyphen.size();
            continue;
        }
        if (text[i] == ' ' && whole) {
            out += "&nbsp;";
            ++i;
            continue;
        }
        const auto dash = std::find_if(std::begin(dashes), std::end(dashes),
                                       [&](const std::string& d) { return text.compare(i, d.size(), d) == 0; });
        const std::size_t n = dash == std::end(dashes) ? 1 : dash->size();
        out.append(text, i, n);
        if (dash != std::end(dashes)) out += joiner;
        i += n;
    }
    return out;
}

// Every link drawn as a chip ("chip", the home page's "hchip") written so that it breaks at no
// hyphen and, when short, nowhere.
std::string withChipsWhole(const std::string& html)
{
    std::string out;
    std::size_t at = 0;
    for (std::size_t open = html.find("<a ", at); open != std::string::npos; open = html.find("<a ", at)) {
        const std::size_t tagEnd = html.find('>', open);
        const std::size_t close = tagEnd == std::string::npos ? std::string::npos : html.find("</a>", tagEnd);
        if (close == std::string::npos) break;
        const std::optional<std::string> cls = attrValueOf(html.substr(open, tagEnd - open), "class");
        out.append(html, at, tagEnd + 1 - at);
        const std::string text = html.substr(tagEnd + 1, close - tagEnd - 1);
        out += cls && (hasClassWord(*cls, "chip") || hasClassWord(*cls, "hchip")) ? wholeChipText(text) : text;
        at = close;
    }
    return out + html.substr(at);
}

// What screen and print share first: cards and tables to write in made tables, long words given
// the soft hyphens the screen breaks them at, values kept with their units, chips whole.
std::string withTablesAndBreaks(const std::string& html)
{
    return withChipsWhole(withUnitsKept(withWordBreaks(widenDataTables(cardsToTables(html)))));
}

}  // namespace

bool chipKeptWhole(const std::string& labelHtml)
{
    std::size_t shown = 0;
    for (std::size_t i = 0; i < labelHtml.size();) {
        if (labelHtml[i] == '<' || labelHtml[i] == '&') {
            const std::size_t end = labelHtml.find(labelHtml[i] == '<' ? '>' : ';', i);
            shown += labelHtml[i] == '&';
            i = end == std::string::npos ? labelHtml.size() : end + 1;
            continue;
        }
        shown += (static_cast<unsigned char>(labelHtml[i]) & 0xC0) != 0x80;
        ++i;
    }
    return shown <= kWholeChipChars;
}

std::string sheetRichTextAtOwnSizes(const fl::SheetText& sheet, const RichTextState& state)
{
    const int steps = static_cast<int>(sheet.steps().size());
    const bool cut = state.stepMode && steps >= 1;
    const int shown = std::max(state.shownSteps, 0);
    const auto step = [](const fl::WrittenStep& s) { return stepTable(s, std::string()); };
    const std::string html = sheet.htmlWithSteps(cut ? static_cast<std::size_t>(shown) : sheet.steps().size(), step);
    const bool reveal = !cut || shown >= steps;
    // The name an equation row works out stays on one line, however narrow the table.
    std::string text =
        replaceAll(withTablesAndBreaks(html), "<td class=\"l\">", "<td class=\"l\" style=\"white-space:nowrap\">");
    return blocksToTables(narrowDataTables(withSpoilers(std::move(text), reveal), state.narrowTables));
}

std::string sheetRichText(const fl::SheetText& sheet, const RichTextState& state)
{
    return withFigureSizes(sheetRichTextAtOwnSizes(sheet, state), sheet.figureUses(),
                           figureColumnWidth(state.viewportWidth));
}

std::string printSheetHtml(const fl::SheetText& sheet, int maxFigureWidth, const std::vector<int>& narrowTables,
                           const std::string& stepHeadMark)
{
    const auto step = [&stepHeadMark](const fl::WrittenStep& s) { return stepTable(s, stepHeadMark); };
    const std::string html = sheet.htmlWithSteps(sheet.steps().size(), step);
    const std::string text = removeDivs(withSpoilers(withTablesAndBreaks(html), true), "no-print");
    return withFigureSizes(blocksToTables(narrowDataTables(text, narrowTables)), sheet.figureUses(), maxFigureWidth);
}

namespace {

bool isCssNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Every run of name characters in the text.
std::set<std::string_view> nameWords(const std::string& text)
{
    std::set<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && !isCssNameChar(text[at])) ++at;
        const std::size_t start = at;
        while (at < text.size() && isCssNameChar(text[at])) ++at;
        if (at > start) words.emplace(text.data() + start, at - start);
    }
    return words;
}

// False when the selector names a class that is not among the words.
bool selectorMayMatch(std::string_view selector, const std::set<std::string_view>& words)
{
    for (std::size_t dot = selector.find('.'); dot != std::string_view::npos; dot = selector.find('.', dot + 1)) {
        std::size_t end = dot + 1;
        while (end < selector.size() && isCssNameChar(selector[end])) ++end;
        if (end > dot + 1 && words.count(selector.substr(dot + 1, end - dot - 1)) == 0) return false;
    }
    return true;
}

}  // namespace

std::string cssUsedBy(const std::string& css, const std::string& html)
{
    const std::set<std::string_view> words = nameWords(html);
    std::string out;
    out.reserve(css.size());
    std::size_t at = 0;
    while (at < css.size()) {
        const std::size_t open = css.find('{', at);
        const std::size_t close = open == std::string::npos ? std::string::npos : css.find('}', open);
        // Anything not a plain "selectors { declarations }" rule, and the rest after it, stays.
        if (close == std::string::npos || css.find('@', at) < open || css.find('{', open + 1) < close) {
            out.append(css, at, std::string::npos);
            break;
        }
        const std::string_view selectors(css.data() + at, open - at);
        bool keep = false;
        std::size_t from = 0;
        while (!keep && from <= selectors.size()) {
            std::size_t comma = selectors.find(',', from);
            if (comma == std::string_view::npos) comma = selectors.size();
            keep = selectorMayMatch(selectors.substr(from, comma - from), words);
            from = comma + 1;
        }
        if (keep) out.append(css, at, close + 1 - at);
        at = close + 1;
    }
    return out;
}

}  // namespace app
