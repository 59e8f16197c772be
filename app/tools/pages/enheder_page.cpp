#include "tools/pages/enheder_page.h"

#include "core/html.h"
#include "core/qt_convert.h"
#include "core/strings.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "core/value_input.h"
#include "engine/eval_input.h"
#include "engine/reading_question.h"
#include "tools/solvers/calc_tables.h"
#include "tools/solvers/units_calc.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/flow_layout.h"
#include "widgets/page_utils.h"
#include "widgets/route_heading.h"
#include "widgets/sheet_view.h"
#include "widgets/value_field.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace app {

namespace {

const char* const kUnitsTopicKey = "enh_cat";
const char* const kUnitsTypedKey = "enh_u";
const ReadStoreKeys unitsKeys([] { return StoreKeys{{kUnitsTopicKey, readsText}, {kUnitsTypedKey, readsText}}; });

bool isCategory(const std::string& title)
{
    for (const fl::UnitCategory& c : fl::unitCategories)
        if (c.title == title) return true;
    return false;
}

QuantityReading fieldReading(const ValueField* field)
{
    if (field) return readQuantity(toStd(field->text()), field->readingUnit());
    QuantityReading none;
    none.empty = true;
    return none;
}

// The symbol a "Fra" entry is read in: "grader (°)" is "°", "hk (hestekraft)" is "hk".
std::string fromSymbol(const std::string& name)
{
    const std::size_t open = name.find(" (");
    if (open == std::string::npos) return name;
    const std::string inner = name.substr(open + 2, name.size() - open - 3);
    return typedBaseUnit("1 " + inner) == inner ? inner : name.substr(0, open);
}

// Why the typed value cannot be converted, "" when it can (or nothing was typed). A unit of the
// category is to be chosen under "Fra"; on the tab without "Fra" (categoryUnits empty) the value
// is read in the unit typed under "Enhed"; anything else is named as the reader names it.
std::string valueRefusal(const QuantityReading& r, const std::vector<std::string>& categoryUnits)
{
    if (r.empty || r.ok()) return "";
    const std::string typed = htmlAttrEscape(r.typed);
    // A bare prefix ("5,5 k" in kW) is no unit of its own.
    const bool barePrefix = prefixFactors.count(r.otherUnit) > 0;
    if (categoryUnits.empty() && !r.otherUnit.empty() && !r.writeIn.empty()) {
        // "4,7k" with "kg" under "Enhed": "kkg" is no unit.
        if (barePrefix)
            return "Værdien skal skrives i " + htmlEscape(r.writeIn) +
                   " uden præfiks – eller skriv enheden uden præfiks under Enhed, og præfikset i tallet (du skrev " +
                   typed + ").";
        // "5 g" with "kg" under "Enhed": the number goes without its unit, or that unit under "Enhed".
        return "Værdien skal skrives i " + htmlEscape(r.writeIn) + " – skriv tallet uden enhed, eller skriv " +
               htmlEscape(r.otherUnit) + " under Enhed (du skrev " + typed + ").";
    }
    if (!r.otherUnit.empty() && !barePrefix)
        for (const std::string& name : categoryUnits) {
            const std::string symbol = fromSymbol(name);
            if (readQuantity("1 " + r.otherUnit, symbol).ok())
                return "Vælg " + htmlEscape(symbol) + " under Fra, og skriv tallet uden enhed (du skrev " + typed +
                       ").";
        }
    // A unit that none under "Fra" reads: the number goes without it.
    if (!r.otherUnit.empty() && !r.writeIn.empty())
        return "Værdien skal skrives i " + htmlEscape(r.writeIn) + " – skriv tallet uden enhed (du skrev " + typed +
               ").";
    return readingRefusal(r, "værdien", typed);
}

}  // namespace

EnhederPage::EnhederPage(PageHost* host_) : Page(nullptr), host(host_)
{
    // A title from an edited data file that names no category gives the first tab.
    category = stateString(kUnitsTopicKey, "Præfikser");
    if (!isCategory(category)) category = "Præfikser";

    Card* card = addCard();
    addRouteHeading(card, "enheder");

    auto* tabRow = new QWidget(card);
    auto* flow = new FlowLayout(tabRow, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const fl::UnitCategory& c : fl::unitCategories) {
        QPushButton* tab = makeButton(toQ(c.title), tabRow);
        setLook(tab, Look::tab);
        tab->setObjectName(QStringLiteral("tab"));
        tabs.push_back(tab);
        flow->addWidget(tab);
        const std::string title = c.title;
        connect(tab, &QPushButton::clicked, this, [this, title] {
            category = title;
            dataStore().put(kUnitsTopicKey, Json(title));
            buildForm();
        });
    }
    card->layout->addWidget(tabRow);

    formHost = new QWidget(card);
    formLayout = new QVBoxLayout(formHost);
    formLayout->setContentsMargins(0, 6, 0, 0);
    card->layout->addWidget(formHost);
    resultView = new SheetView(card);
    card->layout->addWidget(resultView);
    // Tests find the parts by these names.
    nameParts({{formHost, "formHost"}, {formLayout, "formLayout"}, {resultView, "resultView"}});

    buildForm();
}

void EnhederPage::buildForm()
{
    for (QPushButton* tab : tabs) setLookState(tab, LookState::chosen, toStd(tab->text()) == category);

    clearLayout(formLayout);
    valueField = diameterField = sectionField = nullptr;
    unitEdit = nullptr;
    fromBox = nullptr;

    if (category == "Præfikser") {
        valueField = addValueField("ev", "Tal (du kan også skrive fx 4,7k eller 50µ)", "");
        addUnitRow();
    } else if (category == "Tværsnit og diameter") {
        diameterField = addValueField("ed", "Diameter", "mm");
        sectionField = addValueField("eq", "…eller tværsnit", "mm²");
    } else if (category == "Temperatur") {
        valueField = addValueField("ev", "Temperatur", "");
        addFromRow({"°C", "K", "°F"});
    } else {
        valueField = addValueField("ev", "Værdi", "");
        std::vector<std::string> units;
        for (const fl::UnitCategory& c : fl::unitCategories)
            if (c.title == category)
                for (const fl::UnitDef& u : c.units) units.push_back(u.name);
        addFromRow(units);
    }
    nameParts({{valueField, "valueField"},
               {diameterField, "diameterField"},
               {sectionField, "sectionField"},
               {unitEdit, "unitEdit"},
               {fromBox, "fromBox"}});
    calc();
}

void EnhederPage::onShown()
{
    if (ValueField* first = valueField ? valueField : diameterField) first->edit->setFocus(Qt::OtherFocusReason);
}

ValueField* EnhederPage::addValueField(const char* id, const char* desc, const char* unit)
{
    auto* field = new ValueField(QString::fromUtf8(id), desc, unit, QString(), formHost);
    field->readsUnit = true;
    connect(field, &ValueField::changed, this, &EnhederPage::calc);
    formLayout->addWidget(field);
    return field;
}

void EnhederPage::addUnitRow()
{
    auto* row = new FieldRow(formHost);
    unitEdit = new QLineEdit(toQ(stateString(kUnitsTypedKey, "A")), row);
    markWordInput(unitEdit);
    auto* examples = new QLabel(QStringLiteral("Fx A, V, W, Ω, F, H"), row);
    setLook(examples, Look::desc);
    layOutLikeAField(row, new QLabel(QStringLiteral("Enhed"), row), unitEdit, examples);
    connect(unitEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        dataStore().put(kUnitsTypedKey, Json(toStd(text)));
        calc();
    });
    formLayout->addWidget(row);
}

void EnhederPage::addFromRow(const std::vector<std::string>& units)
{
    auto* row = new FieldRow(formHost);
    fromBox = new QComboBox(row);
    fromBox->setCursor(Qt::PointingHandCursor);
    for (std::size_t i = 0; i < units.size(); ++i) fromBox->addItem(toQ(units[i]), QString::number(i));
    layOutLikeAField(row, new QLabel(QStringLiteral("Fra"), row), fromBox, nullptr);
    connect(fromBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &EnhederPage::calc);
    formLayout->addWidget(row);
}

void EnhederPage::calc()
{
    const std::string unit = unitEdit ? toStd(unitEdit->text()) : std::string();
    bool ok = false;
    const int index = fromBox ? fromBox->currentData().toString().toInt(&ok) : 0;
    const int from = ok ? index : 0;
    // The value is read in the unit chosen under "Fra" (or typed under "Enhed"): "25 m" in metres
    // is 25 m and "25 km" 25 000 m, never milli.
    std::vector<std::string> fromUnits;
    if (fromBox)
        for (int i = 0; i < fromBox->count(); ++i) fromUnits.push_back(toStd(fromBox->itemText(i)));
    if (valueField) {
        const std::string readIn = fromBox ? fromSymbol(toStd(fromBox->currentText())) : trim(unit);
        if (valueField->readingUnit() != readIn) valueField->setReadingUnit(readIn);
    }
    const QuantityReading valueRead = fieldReading(valueField);
    const QuantityReading diameterRead = fieldReading(diameterField), sectionRead = fieldReading(sectionField);
    std::string refusal = valueRefusal(valueRead, fromUnits);
    // A value that reads two ways ("2.500": 2,5 or 2 500) is asked about, never converted.
    for (const QuantityReading* read : {&valueRead, &diameterRead, &sectionRead})
        if (refusal.empty()) refusal = twoReadingsQuestion(*read);
    const double v = valueRead.value;
    const double d = diameterRead.value;
    const double q = sectionRead.value;
    const std::string title = category;
    const auto typedIn = [](const ValueField* field) { return field ? toStd(field->text()) : std::string(); };
    const fl::UnitsTyped typed{typedIn(valueField), typedIn(diameterField), typedIn(sectionField)};
    resultView->setBuilder([title, v, unit, from, d, q, typed, refusal] {
        return refusal.empty() ? fl::unitsCalc(title, v, unit, from, d, q, typed) : htmlMessageBox(refusal, true);
    });
}

}  // namespace app
