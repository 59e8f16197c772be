#pragma once
// The text a student reads in a piece of HTML: tags dropped, the few entities decoded; the
// numbered steps' titles of a sheet; the steps a sheet writes as markup outside its record.

#include <string>
#include <vector>

#include "core/sheet_text.h"

namespace app {

inline std::string readableText(const std::string& html)
{
    std::string out;
    bool inTag = false;
    for (char c : html) {
        if (c == '<')
            inTag = true;
        else if (inTag)
            inTag = c != '>';
        else
            out += c;
    }
    for (const auto& [entity, plain] : {std::pair<std::string, std::string>{"&lt;", "<"},
                                        {"&gt;", ">"},
                                        {"&quot;", "\""},
                                        {"&#39;", "'"},
                                        {"&amp;", "&"}}) {
        for (std::size_t at = out.find(entity); at != std::string::npos; at = out.find(entity, at + plain.size()))
            out.replace(at, entity.size(), plain);
    }
    return out;
}

// The step titles of a sheet, in order: what follows each step number up to its paragraph's end.
inline std::vector<std::string> stepTitles(const std::string& html)
{
    std::vector<std::string> titles;
    const std::string open = "<span class=\"stnum\">";
    for (auto at = html.find(open); at != std::string::npos; at = html.find(open, at + 1)) {
        const auto start = html.find("</span> ", at) + 8;
        titles.push_back(html.substr(start, html.find("</p>", start) - start));
    }
    return titles;
}

// How many step numbers the sheet's text shows beside its record of steps: a step written as
// markup by hand, which nothing that shows the sheet counts, cuts or writes in its own form.
inline int stepsWrittenByHand(const fl::SheetText& sheet)
{
    const std::string outside = sheet.htmlWithSteps(0, fl::stepDiv);
    int count = 0;
    for (auto at = outside.find("class=\"stnum\""); at != std::string::npos;
         at = outside.find("class=\"stnum\"", at + 1))
        ++count;
    return count;
}

}  // namespace app
