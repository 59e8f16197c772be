#include "tools/pages/short_circuit_pages.h"

#include <QComboBox>
#include <QLabel>

#include "core/json.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "engine/eval_input.h"
#include "tools/pages/cable_pick.h"
#include "tools/solvers/short_circuit.h"
#include "widgets/card.h"
#include "widgets/value_field.h"

namespace app {

IkmaxPage::IkmaxPage(PageHost* host)
    : ToolPage(host, "ikmax",
               QStringLiteral("Den største kortslutningsstrøm i gruppetavlen ud fra Ik max ved kabelskabet (oplyst i "
                              "FR) og stikledningen: I<sub>k,max</sub> = U<sub>N</sub> / (√3 · √(ΣR² + ΣX²)). Brug den "
                              "til at vælge sikringer med en stor nok brydeevne."))
{
    card->addField(QStringLiteral("U_N"), "Netspænding", "V", QStringLiteral("400"));
    card->addField(QStringLiteral("Ik_fr"), "Ik max ved kabelskabet (FR) – 16 kA skrives 16k", "A",
                   QStringLiteral("16k"));
    card->addField(QStringLiteral("cosphi_k"), "cos φ ved kortslutning (FR)", "", QStringLiteral("0,3"));
    card->addField(QStringLiteral("l"), "Stikledningens længde", "m");
    stikPick = new CablePick(card, "ikmax", QStringLiteral("Stikledning"), true, "10", "pvik3");
    auto* r = card->addField(QStringLiteral("R_l"), "Stikledningens modstand pr. km (tabel 13)", "Ω/km");
    auto* x = card->addField(QStringLiteral("X_l"), "Stikledningens reaktans pr. km (tabel 16/17)", "Ω/km");
    addButtons(QStringLiteral("Beregn"), true);
    stikPick->bind(r, x);
}

fl::ToolOut IkmaxPage::compute()
{
    return fl::ikmaxSolve(fieldValues(card), fieldUnits(card));
}

void IkmaxPage::afterClear()
{
    stikPick->apply();
}

IkminPage::IkminPage(PageHost* host)
    : ToolPage(host, "ikmin",
               QStringLiteral("Den mindste kortslutningsstrøm i gruppetavlen og ved brugsgenstanden. Ik min ved "
                              "kabelskabet er 5 · I<sub>N</sub> (FR). Der regnes kun med modstanden – fase og nul "
                              "(· 2) – og ledningerne er varme efter kortslutningen (· 1,5)."))
{
    card->addField(QStringLiteral("U_F"), "Fasespænding", "V", QStringLiteral("230"));
    card->addField(QStringLiteral("I_Nks"), "Sikringen i kabelskabet (I<sub>N</sub>)", "A");
    card->addField(QStringLiteral("k_fr"), "Faktor for Ik min ved kabelskabet (FR: 5 · I<sub>N</sub>)", "",
                   QStringLiteral("5"));
    card->addField(QStringLiteral("k_v"), "Varmeudviklingsfaktor (50 % = 1,5)", "", QStringLiteral("1,5"))->percentAs =
        PercentAs::Rise;
    card->addField(QStringLiteral("l_stik"), "Stikledningens længde", "m");
    stikPick = new CablePick(card, "ikmin_stik", QStringLiteral("Stikledning"), false, "10", "");
    auto* rStik = card->addField(QStringLiteral("R_lstik"), "Stikledningens modstand pr. km (tabel 13)", "Ω/km");
    card->addField(QStringLiteral("l_grp"), "Gruppeledningens længde", "m");
    grpPick = new CablePick(card, "ikmin_grp", QStringLiteral("Gruppeledning"), false, "1.5", "");
    auto* rGrp = card->addField(QStringLiteral("R_lgrp"), "Gruppeledningens modstand pr. km (tabel 13)", "Ω/km");
    card->addField(QStringLiteral("I_Ngrp"), "Gruppeafbryderens mærkestrøm – til kontrollen (kan stå tom)", "A");
    charBox = card->addChoice(QStringLiteral("Karakteristik"),
                              makeChoices({{"5", "B – slår fra ved 5 × mærkestrømmen"},
                                           {"10", "C – slår fra ved 10 × mærkestrømmen"},
                                           {"20", "D – slår fra ved 20 × mærkestrømmen"}}),
                              toQ(stateString("ikmin_char", "5")));
    charBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    charBox->setMinimumContentsLength(18);
    connect(charBox, &QComboBox::currentIndexChanged, this,
            [this] { dataStore().put("ikmin_char", Json(toStd(charBox->currentData().toString()))); });
    // One column for every choice of the card: the boxes start at one x.
    stikPick->takeCaptionsOf(*grpPick);
    stikPick->addCaption(charBox->parentWidget()->findChild<QLabel*>());
    addButtons(QStringLiteral("Beregn"), true);
    stikPick->bind(rStik, nullptr);
    grpPick->bind(rGrp, nullptr);
}

fl::ToolOut IkminPage::compute()
{
    return fl::ikminSolve(fieldValues(card), charBox->currentData().toString().toDouble(), fieldUnits(card));
}

void IkminPage::afterClear()
{
    stikPick->apply();
    grpPick->apply();
}

}  // namespace app
