/*
 * Finds divs in HTML text by plain string searches, without building a tree, and rewrites or cuts
 * them out. findDiv yields the next opening tag whose class value a matcher accepts, divEnd counts
 * nested tags to see where that div stops, and rewriteDivs joins the two, handing each outermost
 * hit's content to a callback. Wrapping, removing and unwrapping differ only in that callback.
 * tableRows stands apart and reads rows and cells in one forward pass. Nothing is kept between
 * calls.
 */
#include "core/markup_scan.h"

#include "core/strings.h"

namespace app {

namespace {

const std::string kDivOpen = "<div";
const std::string kDivClose = "</div>";

// Just after the closing "</div>" of the div opened at start; closed tells whether there is one.
// The next opening is looked for again only once passed: a long stretch without one is read once.
std::size_t divEnd(const std::string& html, std::size_t start, bool& closed)
{
    int depth = 0;
    std::size_t pos = start;
    std::size_t open = html.find(kDivOpen, pos);
    closed = false;
    while (true) {
        const std::size_t close = html.find(kDivClose, pos);
        // Here closed is still false, which tells rewriteDivs that there is no closing tag to cut
        // off the content.
        if (close == std::string::npos) return html.size();
        // Whichever tag comes first moves the depth: in "<div><div>a</div></div>" it goes 1, 2, 1,
        // 0 and the result is 23.
        if (open != std::string::npos && open < close) {
            ++depth;
            pos = open + kDivOpen.size();
            open = html.find(kDivOpen, pos);
            continue;
        }
        pos = close + kDivClose.size();
        if (--depth <= 0) {
            closed = true;
            return pos;
        }
    }
}

}  // namespace

std::optional<std::string> attrValueOf(const std::string& tag, const std::string& name)
{
    const std::string lead = name + "=\"";
    // In the tag <div class="card sheet" the lead is found at 5, the value starts at 12 and its
    // closing quote is at 22.
    const std::size_t a = tag.find(lead);
    if (a == std::string::npos) return std::nullopt;
    const std::size_t from = a + lead.size();
    const std::size_t b = tag.find('"', from);
    if (b == std::string::npos) return std::nullopt;
    return tag.substr(from, b - from);
}

bool hasClassWord(const std::string& classValue, const std::string& word)
{
    for (const std::string& w : splitString(classValue, ' '))
        if (w == word) return true;
    return false;
}

ClassMatch holdingClassWord(std::string word)
{
    return [word = std::move(word)](const std::string& classValue) { return hasClassWord(classValue, word); };
}

std::optional<DivHit> findDiv(const std::string& html, std::size_t from, const ClassMatch& matches)
{
    std::size_t pos = from;
    while (pos < html.size()) {
        const std::size_t start = html.find(kDivOpen, pos);
        if (start == std::string::npos) return std::nullopt;
        const std::size_t gt = html.find('>', start);
        if (gt == std::string::npos) return std::nullopt;
        // The tag text stops before the ">", so a value cut short by a ">" inside its quotes has
        // no closing quote and counts as no value.
        const auto value = attrValueOf(html.substr(start, gt - start), "class");
        if (value && matches(*value)) return DivHit{start, gt + 1, *value};
        pos = gt;
    }
    return std::nullopt;
}

std::optional<DivHit> findDivWithClass(const std::string& html, std::size_t from, const std::string& word)
{
    return findDiv(html, from, holdingClassWord(word));
}

std::size_t matchingDivEnd(const std::string& html, std::size_t start)
{
    bool closed = false;
    return divEnd(html, start, closed);
}

// The text between the divs is copied once, so that a sheet of hundreds of steps is not copied
// whole for each.
std::string rewriteDivs(std::string html, const ClassMatch& matches,
                        const std::function<std::string(const std::string& classValue, std::string content)>& rewrite)
{
    std::string out;
    std::size_t done = 0;
    while (const auto hit = findDiv(html, done, matches)) {
        bool closed = false;
        const std::size_t end = divEnd(html, hit->start, closed);
        const std::size_t contentEnd = closed ? end - kDivClose.size() : end;
        out.append(html, done, hit->start - done);
        out += rewrite(hit->classValue, html.substr(hit->afterTag, contentEnd - hit->afterTag));
        // The search goes on behind the whole div, so matches nested in it are left to the
        // callback, and what the callback returns is not scanned again.
        done = end;
    }
    // A hit ends past position 0, so zero means nothing matched and the text goes back as it came.
    if (done == 0) return html;
    out.append(html, done, std::string::npos);
    return out;
}

std::string wrapDivs(std::string html, const ClassMatch& matches,
                     const std::function<std::string(const std::string& classValue)>& opening,
                     const std::string& closing)
{
    return rewriteDivs(std::move(html), matches, [&](const std::string& classValue, std::string content) {
        // The content comes without its own div tags, so each level of the recursion gets a
        // shorter text and ends. An unclosed div gets the closing too.
        return opening(classValue) + wrapDivs(std::move(content), matches, opening, closing) + closing;
    });
}

std::string removeDivs(std::string html, const std::string& word)
{
    return rewriteDivs(std::move(html), holdingClassWord(word),
                       [](const std::string&, const std::string&) { return std::string(); });
}

std::string unwrapDivs(std::string html, const std::string& word)
{
    return rewriteDivs(std::move(html), holdingClassWord(word),
                       [&](const std::string&, std::string content) { return unwrapDivs(std::move(content), word); });
}

std::optional<std::vector<TableRow>> tableRows(const std::string& inner)
{
    if (inner.find("<table") != std::string::npos) return std::nullopt;
    std::vector<TableRow> rows;
    for (std::size_t tr = inner.find("<tr"); tr != std::string::npos; tr = inner.find("<tr", tr)) {
        const std::size_t trEnd = inner.find('>', tr);
        // A missing ">" is passed on as npos, so the one check below covers both an unfinished tag
        // and an unclosed row.
        const std::size_t rowEnd = trEnd == std::string::npos ? trEnd : inner.find("</tr>", trEnd);
        if (rowEnd == std::string::npos) return std::nullopt;
        TableRow row{inner.substr(tr + 3, trEnd - tr - 3), {}};
        for (std::size_t at = inner.find("<t", trEnd); at < rowEnd; at = inner.find("<t", at + 1)) {
            // Reading two and three bytes on stays inside the text, as the row's "</tr>" still
            // follows. The second byte keeps "<thead" from passing for a "<th".
            const char kind = inner[at + 2];
            const char after = inner[at + 3];
            if ((kind != 'h' && kind != 'd') || (after != '>' && after != ' ')) continue;
            const std::size_t tagEnd = inner.find('>', at);
            const std::size_t close = inner.find(std::string("</t") + kind + ">", tagEnd);
            if (close == std::string::npos || close > rowEnd) return std::nullopt;
            row.cells.push_back(
                {inner.substr(at + 3, tagEnd - at - 3), inner.substr(tagEnd + 1, close - tagEnd - 1), kind == 'h'});
            // Going on from the closing tag skips any "<t" inside the cell's content.
            at = close;
        }
        if (!row.cells.empty()) rows.push_back(std::move(row));
        tr = rowEnd;
    }
    return rows;
}

}  // namespace app
