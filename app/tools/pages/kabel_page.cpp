/*
 * Builds the form for sizing a cable by voltage drop and turns its contents into a calculation
 * that can be run later. The constructor restores system, conductor and drop limit from the store,
 * and the handlers it connects write the two choices back when they change. The drop limit is
 * written only when readInputs() runs. The system choice also steers the voltage field through
 * syncVoltage().
 */
#include "tools/pages/kabel_page.h"

#include <QComboBox>

#include <charconv>
#include <string>

#include "core/json.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "tools/pages/usual_voltage.h"
#include "tools/solvers/cable_sizing.h"
#include "widgets/card.h"
#include "widgets/page_utils.h"
#include "widgets/value_field.h"

namespace app {

namespace {

const char* const kCableSystemKey = "kabel_sys";
const char* const kCableDropKey = "kabel_dU";
const char* const kCableMaterialKey = "kabel_mat";
// All three are put in the store as strings, the drop limit and the resistivity included, so each
// is declared as text.
const ReadStoreKeys cableKeys([] {
    return StoreKeys{{kCableSystemKey, readsText}, {kCableDropKey, readsText}, {kCableMaterialKey, readsText}};
});

// The resistivity of the choice's data, 0 when it does not read.
double resistivityOf(const QString& data)
{
    const std::string text = toStd(data);
    double rho = 0;
    // from_chars ignores the locale and wants a decimal point, which is why the choice's data says
    // 0.0175 while its label has a comma. Requiring the end of the text refuses something like
    // "0.0175x" instead of taking its first part.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rho);
    return error == std::errc() && end == text.data() + text.size() ? rho : 0;
}

}  // namespace

KabelPage::KabelPage(PageHost* host)
    : ToolPage(host, "kabel",
               QStringLiteral("Finder det mindste standardtværsnit, hvor spændingsfaldet holder sig under grænsen. "
                              "Skriv den største tilladte grænse for jeres installationstype. Giv strømmen I – eller "
                              "effekten P og cos φ."))
{
    systemChoice =
        card()->addChoice(QStringLiteral("System"),
                          makeChoices({{"1", "1-faset (frem og tilbage)"}, {"3", "3-faset, symmetrisk belastning"}}),
                          toQ(stateString(kCableSystemKey, "1")));
    // The drop limit comes back as last typed.
    for (const fl::ToolField& row : fl::cableFields)
        if (row.id == "dUpmax")
            addToolField(card(), row, toQ(stateString(kCableDropKey, row.initial)));
        else
            addToolField(card(), row);
    // The fields exist only after the loop has added them, so they are looked up by id here,
    // before they are named and used by syncVoltage().
    voltageField = card()->field(QStringLiteral("U"));
    dropLimitField = card()->field(QStringLiteral("dUpmax"));
    conductorChoice = card()->addChoice(
        QStringLiteral("Leder"), makeChoices({{"0.0175", "Kobber (ρ = 0,0175)"}, {"0.0287", "Aluminium (ρ = 0,0287)"}}),
        toQ(stateString(kCableMaterialKey, "0.0175")));
    nameParts({{systemChoice, "systemChoice"},
               {conductorChoice, "conductorChoice"},
               {voltageField, "voltageField"},
               {dropLimitField, "dropLimitField"}});
    // Connected after the stored choices are set, so restoring them does not write to the store.
    connect(systemChoice, &QComboBox::currentIndexChanged, this, [this] {
        dataStore().put(kCableSystemKey, Json(toStd(systemChoice->currentData().toString())));
        syncVoltage();
    });
    connect(conductorChoice, &QComboBox::currentIndexChanged, this,
            [this] { dataStore().put(kCableMaterialKey, Json(toStd(conductorChoice->currentData().toString()))); });
    // A restored three-phase system has triggered no handler, so the voltage must be matched to it
    // here.
    syncVoltage();
    addButtons(QStringLiteral("Find kablet"), false);
}

void KabelPage::syncVoltage()
{
    syncUsualVoltage(voltageField, systemChoice->currentData().toString() == QLatin1String("1"));
}

ToolPage::Solve KabelPage::readInputs()
{
    // Kept even when the run then fails, so the limit comes back as typed.
    dataStore().put(kCableDropKey, Json(toStd(dropLimitField->text())));
    const double rho = resistivityOf(conductorChoice->currentData().toString());
    const bool threePhase = systemChoice->currentData().toString() == QLatin1String("3");
    // Everything is captured by value and the page itself is not, so the calculation gives the
    // result for the inputs as they were read, however often it runs and whatever is typed
    // afterwards.
    return [values = fieldValues(card()), threePhase, rho] {
        fl::ToolOut out;
        fl::cableSolve(out, values, threePhase, rho);
        return out;
    };
}

}  // namespace app
