/*
 * Builds one input field for each entry of the triangle table and lets the triangle solver work
 * out the rest from what was typed.
 */
#include "tools/pages/tri_page.h"

#include "tools/solvers/triangle.h"
#include "widgets/card.h"

namespace app {

TriPage::TriPage(PageHost* host)
    : ToolPage(host, "tri",
               QStringLiteral("C er den rette vinkel (90°). Siden a ligger over for vinkel A, og b over for B. "
                              "Udfyld præcis <b>2</b> værdier, og mindst én af dem skal være en side."))
{
    for (const fl::ToolField& row : fl::triangleFields) addToolField(card(), row);
    addButtons(QStringLiteral("Løs"), true);
}

TriPage::~TriPage() = default;

ToolPage::Solve TriPage::readInputs()
{
    // The values are read before the closure is returned, so running it later touches no widget.
    return [values = fieldValues(card())] { return fl::triangleSolve(values); };
}

}  // namespace app
