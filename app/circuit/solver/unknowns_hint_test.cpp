/*
 * Compares whole hints as exact strings, so wording, order of sentences, spaces and markup are all
 * fixed. The constants hold the sentences that several cases share.
 */
#include "circuit/solver/unknowns_hint.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fl;

namespace {

const std::string kUnknownRs =
    "Disse værdier kendes ikke: <b><span class=\"v\">R<sub>1</sub></span>, <span class=\"v\">R<sub>2</sub></span>"
    "</b>. Skriv dem, hvis opgaven giver dem.";
const std::string kNoSource =
    "Der mangler en spænding eller strøm: skriv kildespændingen <span class=\"v\">U</span> eller den samlede strøm "
    "<span class=\"v\">I</span>.";
// The closing sentence is split around its examples, the part that differs between direct and
// alternating current.
const std::string kInsteadHead = "Er en værdi ukendt med vilje, skal opgaven give en anden størrelse i stedet – fx ";
const std::string kInsteadTail =
    ", eller en kendt spænding eller strøm ved en komponent (kolonnerne \"Kendt U\" og \"Kendt I\"). Der skal være "
    "lige så mange kendte værdier som ukendte.";

TEST(UnknownsHint, Cases)
{
    // Nothing is known here, so all three sentences appear, in this order.
    EXPECT_EQ(unknownsHint({"R1", "R2"}, {}, false),
              kUnknownRs + " " + kNoSource + " " + kInsteadHead +
                  "<span class=\"v\">I</span> eller <span class=\"v\">P<sub>tot</sub></span>" + kInsteadTail);
    // A known U of 230 drops the sentence on the missing source.
    EXPECT_EQ(unknownsHint({"L1"}, {{"U", 230}}, true),
              "Disse værdier kendes ikke: <b><span class=\"v\">L<sub>1</sub></span></b>. Skriv dem, hvis opgaven "
              "giver dem. " +
                  kInsteadHead +
                  "<span class=\"v\">I</span>, <span class=\"v\">Z</span>, <span class=\"v\">P</span> eller <span "
                  "class=\"v\">cos φ</span>" +
                  kInsteadTail);
    EXPECT_EQ(unknownsHint({}, {}, false), kNoSource);
    // NaN and infinity must read as missing, just as an empty map does.
    EXPECT_EQ(unknownsHint({}, {{"U", NAN}, {"I", INFINITY}}, true), kNoSource);
    // A current alone is enough, so nothing is left to say.
    EXPECT_EQ(unknownsHint({}, {{"I", 2}}, true), "");
}

}  // namespace
