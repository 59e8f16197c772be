#pragma once
// The sheets of the installation page, one per tab. Call them while a sheet producer runs:
// their figures are registered in the running producer's figure list.

#include <string>

namespace fl {
struct IpDigit;
}

namespace app {

// The sheet of a tab key; "sym" and any unknown key give the symbol sheet.
std::string installSheetHtml(const std::string& tab, const std::string& ipText);
std::string ipSheetHtml(const std::string& ipText);
// One row of a digit table (which: 1 or 2); marked when its digit is the current one.
std::string ipDigitRowHtml(const std::string& first, const std::string& second, int which, const fl::IpDigit& row);
std::string colourSheetHtml();
std::string symbolSheetHtml();
std::string planSheetHtml();
std::string fuseSheetHtml();
std::string measureSheetHtml();

}  // namespace app
