/*
 * Builds a calculator page from the fl::acFields table: one input row for each entry, with its
 * text kept in the store under a key made from the entry's id. The constructor puts the stored
 * texts back and connects the saving, and readInputs packs the current texts into a callable that
 * runs fl::acSolve.
 */
#include "tools/pages/ac_page.h"

#include "core/json.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "tools/solvers/ac_solver.h"
#include "widgets/card.h"
#include "widgets/value_field.h"

namespace app {

namespace {

std::string acStoreKey(const std::string& id)
{
    return "ac_" + id;
}

// What was typed in each field.
const ReadStoreKeys acKeys([] {
    StoreKeys keys;
    for (const fl::ToolField& field : fl::acFields) keys.push_back({acStoreKey(field.id), readsText});
    return keys;
});

}  // namespace

AcPage::AcPage(PageHost* host)
    : ToolPage(host, "ac",
               QStringLiteral("Udfyld det, kredsen indeholder. Lad L (eller X<sub>L</sub>) stå tom, hvis der ikke er "
                              "en spole, og C (eller X<sub>C</sub>), hvis der ikke er en kondensator. Skriv 9m for "
                              "9 mH og 50µ eller 50u for 50 µF."))
{
    // What was typed is kept in the store, like the other calculators keep theirs.
    for (const fl::ToolField& spec : fl::acFields) {
        const std::string key = acStoreKey(spec.id);
        ValueField* field = addToolField(card(), spec, toQ(stateString(key, spec.initial)));
        // The lambda holds its own copy of key, because the loop's string is gone when the field
        // changes.
        connect(field, &ValueField::changed, this, [key, field] { dataStore().put(key, Json(toStd(field->text()))); });
    }
    addButtons(QStringLiteral("Beregn"), false);
}

ToolPage::Solve AcPage::readInputs()
{
    // The texts are copied into the callable, so it touches neither page nor widgets when it runs.
    return [values = fieldValues(card())] { return fl::acSolve(values); };
}

}  // namespace app
