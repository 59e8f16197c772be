#pragma once
// Reading worked-step HTML back in tests: the rows of equation tables and the step titles.

#include <string>
#include <vector>

namespace fl::testing {

struct Row {
    std::string left, mid, right, note;
};

// The text between open and the next close, starting at pos; pos moves past close.
inline std::string between(const std::string& html, const std::string& open, const std::string& close, std::size_t& pos)
{
    const std::size_t a = html.find(open, pos);
    if (a == std::string::npos) {
        pos = std::string::npos;
        return "";
    }
    const std::size_t b = html.find(close, a + open.size());
    pos = b == std::string::npos ? b : b + close.size();
    return html.substr(a + open.size(), b - a - open.size());
}

// Every row of every equation table in the HTML, in order.
inline std::vector<Row> equationRows(const std::string& html)
{
    std::vector<Row> rows;
    std::size_t pos = 0;
    while (true) {
        const std::string tr = between(html, "<tr><td class=\"l\">", "</tr>", pos);
        if (pos == std::string::npos) break;
        std::size_t p = 0;
        Row row;
        row.left = tr.substr(0, tr.find("</td>"));
        row.mid = between(tr, "<td class=\"m\">", "</td>", p);
        row.right = between(tr, "<td class=\"r\">", "</td>", p);
        row.note = between(tr, "<td class=\"n\">", "</td>", p);
        rows.push_back(row);
    }
    return rows;
}

struct Step {
    std::string title, body;
};

// The numbered steps of a sheet whose step list closes the HTML (as in a worked solution).
inline std::vector<Step> sheetSteps(const std::string& html)
{
    // A step's div opens with its number.
    const std::string lead = "\"><p class=\"h4\"><span class=\"stnum\">";
    const auto stepAt = [&](std::size_t from) {
        for (std::size_t at = html.find("<div class=\"step", from); at != std::string::npos;
             at = html.find("<div class=\"step", at + 1)) {
            const std::size_t quote = html.find('"', at + 12);
            if (quote != std::string::npos && html.compare(quote, lead.size(), lead) == 0) return at;
        }
        return std::string::npos;
    };
    const std::string tail = "</div></div></div>";  // the last step, the list, the sheet
    std::vector<Step> steps;
    std::size_t at = stepAt(0);
    while (at != std::string::npos) {
        const std::size_t titleStart = html.find("</span> ", at) + 8;
        const std::size_t titleEnd = html.find("</p>", titleStart);
        const std::size_t next = stepAt(titleEnd);
        const std::size_t bodyEnd = next == std::string::npos ? html.size() - tail.size() : next - 6;  // "</div>"
        steps.push_back(
            {html.substr(titleStart, titleEnd - titleStart), html.substr(titleEnd + 4, bodyEnd - titleEnd - 4)});
        at = next;
    }
    return steps;
}

}  // namespace fl::testing
