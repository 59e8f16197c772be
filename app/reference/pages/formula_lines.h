#pragma once
// The formula lines that the finder's cards and the formula sheet both show.

#include <string>

namespace fl {
struct Formula;
}

namespace app {

// "U = R · I" of the formula's main form; "" for a formula without forms. Registers formula
// images: call it from a producer.
std::string mainFormHtml(const fl::Formula& formula);
// The formula solved for each further quantity, joined by a spaced middle dot; "" when the
// formula has no form but its main one.
std::string otherFormsHtml(const fl::Formula& formula);

}  // namespace app
