#pragma once
// The eight verification tests of a new installation, in the order they are done: what each
// tests, why, the limit, how to read the result, the steps on the instrument and a tip.
// Texts are HTML fragments (sub tags, typographic characters) inserted as they stand.

#include <string>
#include <vector>

namespace fl {

struct InstallTest {
    std::string id;  // anchor and link suffix
    std::string title;
    std::string clause;  // chapter of DS/HD 60364-6
    std::string state;   // of the installation while testing
    std::string where;
    std::string why;
    std::string requirement;
    std::string judgement;
    std::vector<std::string> steps;
    std::string tip;         // may be empty
    std::string shortLimit;  // for the overview table
};

// pe, iso, pol, rcd, re, zs, faser, fald; the same object on every call.
const std::vector<InstallTest>& verificationTests();

}  // namespace fl
