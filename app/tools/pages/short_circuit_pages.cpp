/*
 * Builds two short-circuit forms in which a cable choice fills in the resistance, and for the
 * largest current also the reactance, that the solver later reads from the fields. The values
 * therefore pass through ordinary fields, where the user may type over them. Each page creates its
 * picks while adding fields, binds them once the target fields exist, and applies them again after
 * a clear.
 */
#include "tools/pages/short_circuit_pages.h"

#include <utility>

#include <QComboBox>
#include <QLabel>

#include "core/json.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "engine/eval_input.h"
#include "tools/pages/cable_pick.h"
#include "tools/solvers/short_circuit.h"
#include "widgets/card.h"
#include "widgets/page_utils.h"
#include "widgets/value_field.h"

namespace app {

namespace {

// The picks build their store keys from these prefixes, for example "ikmax_q" for the section, so
// changing one loses the choices already stored.
const char* const kIkmaxPick = "ikmax";
const char* const kIkminServicePick = "ikmin_stik";
const char* const kIkminGroupPick = "ikmin_grp";
const char* const kIkminCharKey = "ikmin_char";

const ReadStoreKeys shortCircuitKeys([] {
    // The flag must match the one given to the pick's constructor: true for the service cable of
    // the Ik max page, false for both cables of the Ik min page.
    StoreKeys keys = CablePick::storeKeys(kIkmaxPick, true);
    for (const char* prefix : {kIkminServicePick, kIkminGroupPick})
        for (StoreKey& key : CablePick::storeKeys(prefix, false)) keys.push_back(std::move(key));
    keys.push_back({kIkminCharKey, readsText});
    return keys;
});

}  // namespace

IkmaxPage::IkmaxPage(PageHost* host)
    : ToolPage(host, "ikmax",
               QStringLiteral("Den største kortslutningsstrøm i gruppetavlen ud fra Ik max ved kabelskabet (oplyst i "
                              "FR) og stikledningen: I<sub>k,max</sub> = U<sub>N</sub> / (√3 · √(ΣR² + ΣX²)). Brug den "
                              "til at vælge sikringer med en stor nok brydeevne."))
{
    // The service cable's choice stands between its length and the values it fills in.
    for (const fl::ToolField& row : fl::ikmaxFields) {
        addToolField(card(), row);
        // The pick is made when the row "l" passes, which puts it right below that field. The
        // table must hold that id, since stikPick is used without a check after the loop.
        if (row.id == "l")
            stikPick = new CablePick(card(), kIkmaxPick, QStringLiteral("Stikledning"), true, "10", "pvik3");
    }
    nameParts({{stikPick, "stikPick"},
               {stikPick->conductorBox, "stikPickConductorBox"},
               {stikPick->sectionBox, "stikPickSectionBox"},
               {stikPick->typeBox, "stikPickTypeBox"}});
    addButtons(QStringLiteral("Beregn"), true);
    // Must wait for the loop: R_l and X_l are added after the pick itself.
    stikPick->bind(card()->field(QStringLiteral("R_l")), card()->field(QStringLiteral("X_l")));
}

ToolPage::Solve IkmaxPage::readInputs()
{
    return [values = fieldValues(card())] { return fl::ikmaxSolve(values); };
}

void IkmaxPage::afterClear()
{
    // Puts the chosen cable's values back in the fields. With 16 chosen, X_l returns to 0,086 even
    // if 0,08 had been typed.
    stikPick->apply();
}

IkminPage::IkminPage(PageHost* host)
    : ToolPage(host, "ikmin",
               QStringLiteral("Den mindste kortslutningsstrøm i gruppetavlen og ved brugsgenstanden. Ik min ved "
                              "kabelskabet er 5 · I<sub>N</sub> (FR). Der regnes kun med modstanden – fase og nul "
                              "(· 2) – og ledningerne er varme efter kortslutningen (· 1,5)."))
{
    // Each cable's choice stands between its length and the resistance it fills in.
    for (const fl::ToolField& row : fl::ikminFields) {
        addToolField(card(), row);
        // Both ids must occur in ikminFields, or a pick stays null and the calls after the loop
        // fail.
        if (row.id == "l_stik")
            stikPick = new CablePick(card(), kIkminServicePick, QStringLiteral("Stikledning"), false, "10", "");
        else if (row.id == "l_grp")
            grpPick = new CablePick(card(), kIkminGroupPick, QStringLiteral("Gruppeledning"), false, "1.5", "");
    }
    // The data strings serve twice, as the stored choice and as the factor that readInputs turns
    // into a number, so they must stay numeric.
    charBox = card()->addChoice(QStringLiteral("Karakteristik"),
                                makeChoices({{"5", "B – slår fra ved 5 × mærkestrømmen"},
                                             {"10", "C – slår fra ved 10 × mærkestrømmen"},
                                             {"20", "D – slår fra ved 20 × mærkestrømmen"}}),
                                toQ(stateString(kIkminCharKey, "5")));
    // The width hint follows the 18 characters set below instead of the longest text, so the long
    // descriptions do not force the card wide.
    charBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    charBox->setMinimumContentsLength(18);
    connect(charBox, &QComboBox::currentIndexChanged, this,
            [this] { dataStore().put(kIkminCharKey, Json(toStd(charBox->currentData().toString()))); });
    // One column for every choice of the card: the boxes start at one x.
    stikPick->takeCaptionsOf(*grpPick);
    // The caption is found as a label under the box's parent, which is where addChoice places it.
    stikPick->addCaption(charBox->parentWidget()->findChild<QLabel*>());
    nameParts({{stikPick, "stikPick"},
               {grpPick, "grpPick"},
               {stikPick->conductorBox, "stikPickConductorBox"},
               {stikPick->sectionBox, "stikPickSectionBox"},
               {grpPick->conductorBox, "grpPickConductorBox"},
               {grpPick->sectionBox, "grpPickSectionBox"},
               {charBox, "charBox"}});
    addButtons(QStringLiteral("Beregn"), true);
    // No reactance field is bound, as this page calculates with resistance alone.
    stikPick->bind(card()->field(QStringLiteral("R_lstik")), nullptr);
    grpPick->bind(card()->field(QStringLiteral("R_lgrp")), nullptr);
}

ToolPage::Solve IkminPage::readInputs()
{
    // The factor multiplies the breaker's rated current: B gives 5, so a 16 A breaker needs 80 A
    // to trip.
    return [values = fieldValues(card()), k_a = charBox->currentData().toString().toDouble()] {
        return fl::ikminSolve(values, k_a);
    };
}

void IkminPage::afterClear()
{
    stikPick->apply();
    // Both picks are applied, since a clear affects R_lstik and R_lgrp alike.
    grpPick->apply();
}

}  // namespace app
