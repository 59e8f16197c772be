#pragma once
// Parser of the formula language: ASCII, decimal point, + - * / ** ( ), PI and ten functions.
// Failures throw std::runtime_error with a short Danish message.

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "engine/node.h"

namespace fl {

struct Parser {
    std::vector<std::string> tokens;
    unsigned pos = 0;
    std::string text;    // the whole input, for messages
    unsigned depth = 0;  // current nesting, bounded so hostile input cannot exhaust the stack
};

// Input refused for its size gets a short message of its own, never the whole text back.
extern const char* const tooLongMessage;  // "Udtrykket er for langt."
extern const char* const tooDeepMessage;  // "Udtrykket har for mange parenteser i hinanden."

// The ten function names of the language: sqrt sin cos tan asin acos atan abs log ln.
extern const std::set<std::string>& functionNames;

NodePtr parseExpr(const std::string& text);

void tokenize(Parser& p, const std::string& text);
NodePtr parseSum(Parser& p);
NodePtr parseProduct(Parser& p);
NodePtr parsePower(Parser& p);
NodePtr parsePrimary(Parser& p);
std::string peekToken(const Parser& p);
void expectToken(Parser& p, const std::string& expected);

}  // namespace fl
