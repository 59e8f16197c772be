/*
 * Offers one free-text list of resistor values and a series or parallel choice, and passes both to
 * resSolve. Nothing is connected to the choice, so changing it has no effect until the next run.
 */
#include "tools/pages/res_page.h"

#include "core/qt_convert.h"
#include "tools/solvers/res_solver.h"
#include "widgets/card.h"
#include "widgets/page_utils.h"
#include "widgets/value_field.h"

#include <QComboBox>
#include <QLineEdit>

namespace app {

ResPage::ResPage(PageHost* host)
    : ToolPage(host, "res",
               QStringLiteral("Skriv værdierne adskilt af mellemrum eller semikolon, fx <b>12 24 8</b> eller "
                              "<b>2,5; 4,7k</b>. Til blandede forbindelser er <b>Tegn et kredsløb</b> lettere."))
{
    typeChoice =
        card()->addChoice(QStringLiteral("Type"),
                          makeChoices({{"s", "Serieforbindelse"}, {"p", "Parallelforbindelse"}}), QStringLiteral("s"));
    for (const fl::ToolField& row : fl::resFields) addToolField(card(), row);
    valuesField = card()->field(QStringLiteral("R"));
    valuesField->freeText = true;  // a list, not one number
    valuesField->edit->setPlaceholderText(QStringLiteral("12 24 8"));
    // Done again after freeText is set, so that the field's interpretation follows the rule for
    // lists.
    valuesField->updateInterpretation();
    nameParts({{typeChoice, "typeChoice"}, {valuesField, "valuesField"}});
    addButtons(QStringLiteral("Beregn"), false);
}

ToolPage::Solve ResPage::readInputs()
{
    const bool series = typeChoice->currentData().toString() == QStringLiteral("s");
    // The type is captured as it stands at the run; showing that run again later keeps it even if
    // the box has moved.
    return [values = fieldValues(card()), series] { return fl::resSolve(values, series); };
}

}  // namespace app
