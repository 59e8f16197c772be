/*
 * Builds the transformer page from the table fl::trafoGroups, which gives the sections, the fields
 * and the store keys alike. Each change in a field is written to the store and then redrawn by
 * live(), while the result waits for a run, where readInputs hands copied texts to the solver.
 * Stored texts are read back when the page is made. The preview must exist before live() is
 * called, and the fields before the buttons.
 */
#include "tools/pages/trafo_page.h"

#include <QVBoxLayout>

#include "core/json.h"
#include "core/qt_convert.h"
#include "core/registries.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "tools/solvers/calc_tables.h"
#include "tools/solvers/solver_helpers.h"
#include "tools/solvers/tool_inputs.h"
#include "tools/solvers/trafo.h"
#include "widgets/card.h"
#include "widgets/page_utils.h"
#include "widgets/sheet_view.h"
#include "widgets/value_field.h"

namespace app {

namespace {

// The one place where the key is formed, "U_P" giving "trafo_U_P", so that registering, reading
// and writing agree. Another prefix would leave texts already stored unread.
std::string trafoStoreKey(const std::string& id)
{
    return "trafo_" + id;
}

std::string storeKey(const QString& id)
{
    return trafoStoreKey(toStd(id));
}

// What was typed in each field.
const ReadStoreKeys trafoKeys([] {
    // Goes through the same table as the constructor, so a field added to the table gets its key
    // registered too.
    StoreKeys keys;
    for (const fl::ToolFieldGroup& group : fl::trafoGroups)
        for (const fl::ToolField& field : group.fields) keys.push_back({trafoStoreKey(field.id), readsText});
    return keys;
});

// A missing key and a value that is not a string both give an empty field.
QString storedText(const std::string& key)
{
    const Json stored = dataStore().get(key, Json(std::string()));
    return stored.isString() ? toQ(stored.text) : QString();
}

}  // namespace

TrafoPage::TrafoPage(PageHost* host)
    : ToolPage(host, "trafo",
               QStringLiteral("Skriv de værdier, du kender, og lad resten stå tomme. Programmet bruger formlerne fra "
                              "formelhjulet til at finde resten. Du skal kende mindst tre uafhængige størrelser – fx "
                              "U<sub>P</sub>, U<sub>S</sub> og S, eller U<sub>P</sub>, n og I<sub>S</sub>. Ideel "
                              "transformer: S er den samme på begge sider."))
{
    previewView = new SheetView(card());
    nameParts({{previewView, "previewView"}});
    previewView->setMaximumHeight(300);
    stylePreview(previewView);
    card()->layout->addWidget(previewView);

    for (const auto& group : fl::trafoGroups) {
        card()->addSection(toQ(group.title));
        for (const auto& f : group.fields) {
            const QString id = toQ(f.id);
            // The stored text is handed over before changed is connected, so restoring it does not
            // write it back or redraw once per field.
            ValueField* field = addToolField(card(), f, storedText(storeKey(id)));
            connect(field, &ValueField::changed, this, [this, id, field] {
                // Stores the text as typed, with no check, so a half-written number is kept as
                // well.
                dataStore().put(storeKey(id), Json(toStd(field->text())));
                live();
            });
        }
    }
    addButtons(QStringLiteral("Beregn"), true);
    live();
}

ToolPage::Solve TrafoPage::readInputs()
{
    // Holds copies and not the page, so a rebuild solves the texts of the last run even when the
    // fields have been edited since.
    return [values = fieldValues(card())] { return fl::trafoSolve(values); };
}

// "Ryd" empties the fields too, not only the store, so what the page shows is what is kept.
void TrafoPage::afterClear()
{
    for (ValueField* field : card()->fields()) {
        // Clearing puts back the text a field was made with, which for a restored field can be the
        // stored one: a kept 400 would come back as 400. Hence the empty text in both places.
        field->setText(QString());
        dataStore().put(storeKey(field->id()), Json(std::string()));
    }
    live();
}

void TrafoPage::live()
{
    stylePreview(previewView);
    const auto fields = fieldValues(card());
    // The builder owns its copy of the texts and reads the numbers itself, so it needs neither the
    // fields nor the page when the view calls it.
    previewView->setBuilder([fields] {
        const fl::ToolInputs in = fl::readFields(fields, fl::fieldsOf(fl::trafoGroups));
        return fl::figureImg(fl::trafoSvg(in.values, fl::noK()), 680, 285, 640);
    });
}

}  // namespace app
