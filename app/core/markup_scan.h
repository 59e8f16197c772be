#pragma once
// Byte-wise scanning of the HTML the producers write: its divs found and rewritten, a table's
// rows read. A div is recognised by an exact word of its class value, written as class="..."
// with a double quote, words separated by single blanks; its opening tag ends at the first ">".

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct DivHit {
    std::size_t start = 0;     // the "<" of "<div"
    std::size_t afterTag = 0;  // just after the opening tag's ">"
    std::string classValue;
};

// Whether a div's class value is one looked for.
using ClassMatch = std::function<bool(const std::string& classValue)>;

// The value of the tag text's attribute written name="value"; nothing without one.
std::optional<std::string> attrValueOf(const std::string& tag, const std::string& name);
bool hasClassWord(const std::string& classValue, const std::string& word);
// Matches a class value that holds the word.
ClassMatch holdingClassWord(std::string word);

// The first div at or after from whose class value matches.
std::optional<DivHit> findDiv(const std::string& html, std::size_t from, const ClassMatch& matches);
// The first div at or after from whose class value holds word.
std::optional<DivHit> findDivWithClass(const std::string& html, std::size_t from, const std::string& word);
// Just after the "</div>" closing the div opened at start, or html.size() when it is never closed.
std::size_t matchingDivEnd(const std::string& html, std::size_t start);

// Each outermost div whose class value matches replaced by what rewrite makes of its class value
// and its content.
std::string rewriteDivs(std::string html, const ClassMatch& matches,
                        const std::function<std::string(const std::string& classValue, std::string content)>& rewrite);
// Every matching div, nested ones too, as the opening made of its class value, its content and
// closing.
std::string wrapDivs(std::string html, const ClassMatch& matches,
                     const std::function<std::string(const std::string& classValue)>& opening,
                     const std::string& closing);
// Deletes every div with the class word, content included.
std::string removeDivs(std::string html, const std::string& word);
// Deletes the opening and closing tags of every div with the class word, keeping the content.
std::string unwrapDivs(std::string html, const std::string& word);

// A table cell and a table row as written.
struct TableCell {
    std::string attrs;  // the opening tag's attributes, with their leading blank
    std::string content;
    bool header = false;
};

struct TableRow {
    std::string attrs;
    std::vector<TableCell> cells;
};

// The rows of a table's inner markup; none when a row or a cell is not closed, or a table is
// nested in it.
std::optional<std::vector<TableRow>> tableRows(const std::string& inner);

}  // namespace app
