#pragma once
// The text a student reads in a piece of HTML: tags dropped, the few entities decoded.

#include <string>

namespace app {

inline std::string readableText(const std::string& html) {
    std::string out;
    bool inTag = false;
    for (char c : html) {
        if (c == '<') inTag = true;
        else if (inTag) inTag = c != '>';
        else out += c;
    }
    for (const auto& [entity, plain] : {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"},
                                        {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}}) {
        for (std::size_t at = out.find(entity); at != std::string::npos; at = out.find(entity, at + plain.size()))
            out.replace(at, entity.size(), plain);
    }
    return out;
}

}  // namespace app
