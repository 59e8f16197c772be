/*
 * Builds the star and delta page, where a choice of connection and a table of fields feed both the
 * live drawing and the solver. A change in either redraws the preview at once, while the result
 * waits for the next run. Only the connection goes to the store; the typed numbers last as long as
 * the page.
 */
#include "tools/pages/trefase_page.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include "core/json.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "tools/solvers/calc_tables.h"
#include "tools/solvers/solver_helpers.h"
#include "tools/solvers/star_delta_figure.h"
#include "tools/solvers/three_phase.h"
#include "tools/solvers/tool_inputs.h"
#include "widgets/card.h"
#include "widgets/page_utils.h"
#include "widgets/sheet_view.h"
#include "widgets/value_field.h"

namespace app {

namespace {

// Used for registering, reading and writing, so the three cannot come to differ.
const char* const kConnectionKey = "tf_conn";
const ReadStoreKeys threePhaseKeys([] { return StoreKeys{{kConnectionKey, readsText}}; });

}  // namespace

TrefasePage::TrefasePage(PageHost* host)
    : ToolPage(host, "trefase",
               QStringLiteral("Vælg stjerne eller trekant, og udfyld det, du kender. Programmet finder resten med "
                              "formlerne fra YΔ-arket – og viser også, hvad der sker, hvis de samme modstande kobles "
                              "om, eller hvis der kommer en fejl."))
{
    // Starts from the stored connection, or "Y" when there is none. A stored text that fits
    // neither item leaves star chosen.
    connBox = card()->addChoice(QStringLiteral("Kobling"), makeChoices({{"Y", "Stjerne (Y)"}, {"D", "Trekant (Δ)"}}),
                                toQ(stateString(kConnectionKey, "Y")));
    // The fields start a grid of their own below the preview: a section without a heading.
    card()->addSection(QString())->hide();

    previewView = new SheetView(card());
    previewView->setMaximumHeight(320);
    stylePreview(previewView);
    card()->layout->addWidget(previewView);
    nameParts({{connBox, "connBox"}, {previewView, "previewView"}});

    for (const fl::ToolField& f : fl::threePhaseFields) {
        ValueField* field = addToolField(card(), f);
        connect(field, &ValueField::changed, this, [this] { live(); });
    }
    // Connected after the starting choice is made, so opening the page does not write to the
    // store.
    connect(connBox, &QComboBox::currentIndexChanged, this, [this] { onConnectionChanged(); });
    // Comes after the fields so that Enter in them starts a run; false leaves out the clear
    // button.
    addButtons(QStringLiteral("Beregn"), false);
    live();
}

std::string TrefasePage::connection() const
{
    // Takes the item's data, "Y" or "D", and not its visible label, since this is what is stored
    // and what the solver gets.
    return toStd(connBox->currentData().toString());
}

ToolPage::Solve TrefasePage::readInputs()
{
    // The connection is copied along with the texts, so a rebuild after a switch to delta still
    // gives the star result until the next run.
    return [values = fieldValues(card()), conn = connection()] { return fl::threePhaseSolve(values, conn); };
}

void TrefasePage::onConnectionChanged()
{
    dataStore().put(kConnectionKey, Json(connection()));
    live();
}

void TrefasePage::live()
{
    stylePreview(previewView);
    const auto fields = fieldValues(card());
    const std::string conn = connection();
    // Draws from copies of the texts and the connection, so the builder does not reach back into
    // the widgets when the view calls it.
    previewView->setBuilder([fields, conn] {
        return fl::starDeltaFigure(conn, fl::readFields(fields, fl::threePhaseFields).values, fl::noK(), "");
    });
}

}  // namespace app
