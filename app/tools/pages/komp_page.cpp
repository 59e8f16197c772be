/*
 * Lets the user pick a network and type the load's data, then hands copies of both to compSolve
 * when a result is asked for. The network choice is stored on each change and also steers the
 * voltage in U. The form is built from compensationFields, so the id "U" looked up here must exist
 * in that table.
 */
#include "tools/pages/komp_page.h"

#include <QComboBox>

#include "core/json.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "tools/pages/usual_voltage.h"
#include "tools/solvers/compensation.h"
#include "widgets/card.h"
#include "widgets/page_utils.h"
#include "widgets/value_field.h"

namespace app {

namespace {

const char* const kCompensationNetKey = "komp_net";
const ReadStoreKeys compensationKeys([] { return StoreKeys{{kCompensationNetKey, readsText}}; });

}  // namespace

KompPage::KompPage(PageHost* host)
    : ToolPage(host, "komp",
               QStringLiteral("En induktiv belastning (fx en motor eller lysstofrør) har lav cos φ. Kondensatorer "
                              "leverer reaktiv effekt, så nettet slipper for den, og strømmen bliver mindre. Udfyld P "
                              "(eller strømmen I), den nuværende og den ønskede cos φ."))
{
    netChoice = card()->addChoice(QStringLiteral("Net"),
                                  makeChoices({{"1", "1-faset"},
                                               {"D", "3-faset – kondensatorer i trekant (Δ)"},
                                               {"Y", "3-faset – kondensatorer i stjerne (Y)"}}),
                                  toQ(stateString(kCompensationNetKey, "1")));
    for (const fl::ToolField& row : fl::compensationFields) addToolField(card(), row);
    voltageField = card()->field(QStringLiteral("U"));
    nameParts({{netChoice, "netChoice"}, {voltageField, "voltageField"}});
    // Connected after the stored choice is in the box, so building the page does not write the
    // store through this path.
    connect(netChoice, &QComboBox::currentIndexChanged, this, [this] {
        dataStore().put(kCompensationNetKey, Json(toStd(netChoice->currentData().toString())));
        syncVoltage();
    });
    // The connection above answers later changes, so the first voltage is set here: a stored "D"
    // opens with 400, "1" with 230.
    syncVoltage();
    addButtons(QStringLiteral("Beregn"), false);
}

void KompPage::syncVoltage()
{
    syncUsualVoltage(voltageField, netChoice->currentData().toString() == QLatin1String("1"));
}

ToolPage::Solve KompPage::readInputs()
{
    // Both inputs are captured by value, so the function can run again later without reading the
    // widgets.
    return [values = fieldValues(card()), net = toStd(netChoice->currentData().toString())] {
        fl::ToolOut out;
        fl::compSolve(out, values, net);
        return out;
    };
}

}  // namespace app
