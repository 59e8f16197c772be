/*
 * Builds the voltage-drop calculator for one or three phases, with a CablePick among the input
 * rows that fills the resistance and reactance fields. The phase choice decides the route id, the
 * rows, the formula in the hint and the prefix of the stored keys. Clearing the page ends with the
 * pick writing its values in again.
 */
#include "tools/pages/drop_page.h"

#include <utility>

#include <QComboBox>

#include "core/store_keys.h"
#include "tools/pages/cable_pick.h"
#include "tools/solvers/drop_solver.h"
#include "widgets/card.h"
#include "widgets/page_utils.h"

namespace app {

namespace {

// The cable pick's prefix: the route's id.
const char* pickPrefix(bool threePhase)
{
    return threePhase ? "sf3" : "sf1";
}

const ReadStoreKeys dropKeys([] {
    StoreKeys keys;
    // Three keys for each variant, six in all, from sf1_mat to sf3_type.
    for (const bool threePhase : {false, true})
        for (StoreKey& key : CablePick::storeKeys(pickPrefix(threePhase), true)) keys.push_back(std::move(key));
    return keys;
});

QString dropHint(bool threePhase)
{
    const QString formula =
        threePhase
            ? QStringLiteral("Spændingsfaldet mellem to faser ved symmetrisk belastning: ΔU = √3 · I<sub>B,dim</sub>")
            : QStringLiteral("Spændingsfaldet frem i fasen og tilbage i nul: ΔU = 2 · I<sub>B,dim</sub>");
    return formula + QStringLiteral(
                         " · L · (R<sub>l</sub> · cos φ + X<sub>l</sub> · sin φ). Vælg kablet, så kommer R "
                         "og X fra tabellerne – eller skriv dem selv.");
}

}  // namespace

DropPage::DropPage(PageHost* host, bool threePhase_)
    : ToolPage(host, threePhase_ ? "sf3" : "sf1", dropHint(threePhase_)), threePhase(threePhase_)
{
    // The cable's choice stands between the length and the values it fills in.
    for (const fl::ToolField& row : fl::dropFields(threePhase)) {
        addToolField(card(), row);
        if (row.id == "l")
            pick = new CablePick(card(), pickPrefix(threePhase), QStringLiteral("Kabel"), true, "1.5",
                                 threePhase ? "pvik5" : "pvik3");
    }
    nameParts({{pick, "pick"},
               {pick->conductorBox, "pickConductorBox"},
               {pick->sectionBox, "pickSectionBox"},
               {pick->typeBox, "pickTypeBox"}});
    addButtons(QStringLiteral("Beregn"), true);
    // Must come after the loop, since both fields have to exist before they can be looked up.
    pick->bind(card()->field(QStringLiteral("R_l")), card()->field(QStringLiteral("X_l")));
}

ToolPage::Solve DropPage::readInputs()
{
    // Texts and phase choice are copied, so the callable does not need the page.
    return [values = fieldValues(card()), three = threePhase] { return fl::dropSolve(values, three); };
}

void DropPage::afterClear()
{
    // The clear leaves the boxes as they were, so the fields get the values of the cable still
    // chosen.
    pick->apply();
}

}  // namespace app
