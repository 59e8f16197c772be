#include "tools/pages/tri_page.h"

#include "tools/solvers/triangle.h"
#include "widgets/card.h"

namespace app {

TriPage::TriPage(PageHost* host)
    : ToolPage(host, "tri",
               QStringLiteral("C er den rette vinkel (90°). Siden a ligger over for vinkel A, og b over for B. "
                              "Udfyld præcis <b>2</b> værdier, og mindst én af dem skal være en side."))
{
    card->addField(QStringLiteral("a"), "Side a – modstående katete til A", "");
    card->addField(QStringLiteral("b"), "Side b – hosliggende katete til A", "");
    card->addField(QStringLiteral("c"), "Hypotenusen", "");
    card->addField(QStringLiteral("A"), "Vinkel A", "°");
    card->addField(QStringLiteral("B"), "Vinkel B", "°");
    addButtons(QStringLiteral("Løs"), true);
}

TriPage::~TriPage() = default;

fl::ToolOut TriPage::compute()
{
    return fl::triangleSolve(fieldValues(card), fieldUnits(card));
}

}  // namespace app
