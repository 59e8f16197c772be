#pragma once
// A compact structural text of a tree, so tests can state a whole tree in one string:
// sum(+a,-b), prod(*a,/b), pow(a,b), sin(a), PI, x, 2.5 (shortest round-trip digits).

#include <charconv>
#include <string>

#include "engine/node.h"

namespace fl {

inline std::string treeText(const NodePtr& n)
{
    if (!n) return "null";
    switch (n->kind) {
    case Num: {
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, n->value);
        return std::string(buf, r.ptr);
    }
    case Pi:
        return "PI";
    case Var:
        return n->name;
    case Sum: {
        std::string s = "sum(";
        for (std::size_t i = 0; i < n->terms.size(); ++i)
            s += (i ? "," : "") + std::string(n->terms[i].sign < 0 ? "-" : "+") + treeText(n->terms[i].node);
        return s + ")";
    }
    case Product: {
        std::string s = "prod(";
        for (std::size_t i = 0; i < n->factors.size(); ++i)
            s += (i ? "," : "") + std::string(1, n->factors[i].op) + treeText(n->factors[i].node);
        return s + ")";
    }
    case Pow:
        return "pow(" + treeText(n->base) + "," + treeText(n->exponent) + ")";
    case Func:
        return n->name + "(" + treeText(n->argument) + ")";
    default:
        return "kind" + std::to_string(n->kind);
    }
}

}  // namespace fl
