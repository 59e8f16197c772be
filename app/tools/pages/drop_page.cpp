#include "tools/pages/drop_page.h"

#include "tools/pages/cable_pick.h"
#include "tools/solvers/drop_solver.h"
#include "widgets/card.h"

namespace app {

namespace {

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
    if (threePhase)
        card->addField(QStringLiteral("U_N"), "Netspænding", "V", QStringLiteral("400"));
    else
        card->addField(QStringLiteral("U_F"), "Fasespænding", "V", QStringLiteral("230"));
    card->addField(QStringLiteral("I_B"),
                   "Belastningsstrøm – eller sikringens størrelse, hvis I dimensionerer efter den", "A");
    card->addField(QStringLiteral("sf"), "Samtidighedsfaktor (1, hvis den ikke bruges)", "", QStringLiteral("1"));
    card->addField(QStringLiteral("uf"), "Udvidelsesfaktor (1, hvis den ikke bruges)", "", QStringLiteral("1"));
    card->addField(QStringLiteral("cosphi"), "Effektfaktor cos φ", "",
                   threePhase ? QStringLiteral("0,9") : QStringLiteral("1"));
    card->addField(QStringLiteral("l"), "Kabellængde (enkelt vej)", "m");
    pick = new CablePick(card, threePhase ? "sf3" : "sf1", QStringLiteral("Kabel"), true, "1.5",
                         threePhase ? "pvik5" : "pvik3");
    auto* r = card->addField(QStringLiteral("R_l"),
                             "Modstand pr. km (tabel 13, 50 Hz) – fra tabellen, eller skriv selv", "Ω/km");
    auto* x = card->addField(QStringLiteral("X_l"),
                             "Reaktans pr. km (tabel 16/17, 50 Hz) – fra tabellen, eller skriv selv", "Ω/km");
    addButtons(QStringLiteral("Beregn"), true);
    pick->bind(r, x);
}

fl::ToolOut DropPage::compute()
{
    return fl::dropSolve(fieldValues(card), threePhase, fieldUnits(card));
}

void DropPage::afterClear()
{
    pick->apply();
}

}  // namespace app
