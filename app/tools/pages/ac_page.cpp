#include "tools/pages/ac_page.h"

#include "tools/solvers/ac_solver.h"
#include "widgets/card.h"

namespace app {

AcPage::AcPage(PageHost* mainWindow)
    : ToolPage(mainWindow, QStringLiteral("Formelsamling s. 10–20"),
               QStringLiteral("Vekselstrømskreds: R, L og C i serie"),
               QStringLiteral("Udfyld det, kredsen indeholder. Lad L (eller X<sub>L</sub>) stå tom, hvis der ikke er "
                              "en spole, og C (eller X<sub>C</sub>), hvis der ikke er en kondensator. Skriv 9m for "
                              "9 mH og 50µ eller 50u for 50 µF."),
               QStringLiteral("Vekselstrømskreds"))
{
    card->addField(QStringLiteral("U"), "Forsyningsspænding", "V");
    card->addField(QStringLiteral("f"), "Frekvens", "Hz", QStringLiteral("50"));
    card->addField(QStringLiteral("R"), "Ohmsk modstand (tom = 0)", "Ω");
    card->addField(QStringLiteral("L"), "Spolens induktans", "H");
    card->addField(QStringLiteral("XL"), "…eller spolens reaktans direkte", "Ω");
    card->addField(QStringLiteral("RL"), "Spolens egen ohmske modstand (tab i kobbertråden) – tom = ideel spole", "Ω");
    card->addField(QStringLiteral("C"), "Kondensatorens kapacitet", "F");
    card->addField(QStringLiteral("XC"), "…eller kondensatorens reaktans direkte", "Ω");
    addButtons(QStringLiteral("Beregn"), false);
}

fl::ToolOut AcPage::compute() { return fl::acSolve(fieldValues(card)); }

}  // namespace app
