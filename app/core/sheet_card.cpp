#include "core/sheet_card.h"

#include <ctime>

#include "core/html.h"
#include "core/strings.h"
#include "core/time_fields.h"

namespace app {

namespace {

const char* const kStepsHead = "<h3 class=\"sh\">Udregning trin for trin</h3><div class=\"steps\">";

// A step's title with its formula-collection reference after it, when it has one.
std::string titleWithSource(const std::string& title, const std::string& source)
{
    if (source.empty()) return title;
    return title + " <span class=\"crumb\">(" + sourceRef(source, "formelsamlingen") + ")</span>";
}

std::string section(const std::string& heading, const std::string& html)
{
    if (html.empty()) return "";
    return "<h3 class=\"sh\">" + heading + "</h3>" + html;
}

}  // namespace

fl::SheetText htmlSteps(const std::vector<PlainStep>& steps)
{
    fl::SheetText out = kStepsHead;
    for (std::size_t i = 0; i < steps.size(); ++i)
        out.addStep(steps[i].kind, uintToString(i + 1), steps[i].title, steps[i].body);
    return out += "</div>";
}

fl::SheetText htmlStepsWithSource(const std::vector<fl::SheetStep>& steps, bool showReferences)
{
    fl::SheetText out = kStepsHead;
    for (std::size_t i = 0; i < steps.size(); ++i)
        out.addStep(fl::StepKind::worked, uintToString(i + 1),
                    titleWithSource(steps[i].title, showReferences ? steps[i].ref : std::string()), steps[i].body);
    return out += "</div>";
}

fl::SheetText htmlSheetCard(const std::string& id, const fl::CalcSheet& sheet)
{
    fl::SheetText out = "<div class=\"card sheet\" id=\"" + htmlAttrEscape(id) +
                        "\"><div class=\"sheet-head\"><div class=\"crumb\">" + sheet.kind + " · " + todayText() +
                        "</div><h2>" + sheet.heading + "</h2></div>";
    if (!sheet.facit.empty())
        out += "<div class=\"spoiler\"><div class=\"facit\"><span class=\"k\">FACIT</span> &nbsp; " + sheet.facit +
               "</div></div>";
    if (!sheet.spoiler.empty()) out += "<div class=\"spoiler\">" + sheet.spoiler + "</div>";
    if (!sheet.spoilerAlt.empty()) out += "<div class=\"spoiler-alt\">" + sheet.spoilerAlt + "</div>";
    out += sheet.intro;
    if (!sheet.givens.empty())
        out += "<h3 class=\"sh\">Givet</h3><div class=\"known\">" + joinStrings(sheet.givens, "") + "</div>";
    out += htmlStepsWithSource(sheet.steps);
    out += "<div class=\"spoiler\">" + section("Resultater", sheet.results) + section("Kontrol", sheet.check) +
           section("Grafik", sheet.figure) + sheet.tail + "</div>";
    return out + "</div>";
}

std::string dateText(int year, int month, int day)
{
    return intToString(day) + "." + intToString(month) + "." + intToString(year);
}

std::string todayText()
{
    const std::tm local = localTimeOf(std::time(nullptr));
    return dateText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace app
