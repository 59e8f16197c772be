#include "tools/pages/enheder_page.h"

#include "core/qt_convert.h"
#include "core/store.h"
#include "engine/eval_input.h"
#include "tools/solvers/calc_tables.h"
#include "tools/solvers/units_calc.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/flow_layout.h"
#include "widgets/page_utils.h"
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

bool isCategory(const std::string& title)
{
    for (const fl::UnitCategory& c : fl::unitCategories)
        if (c.title == title) return true;
    return false;
}

double fieldValue(const ValueField* field)
{
    return field ? evalInputIn(toStd(field->text()), field->unit(), nullptr, nullptr)
                 : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

EnhederPage::EnhederPage(PageHost* mainWindow_) : Page(nullptr), host(mainWindow_)
{
    // A title from an edited data file that names no category gives the first tab.
    category = stateString("enh_cat", "Præfikser");
    if (!isCategory(category)) category = "Præfikser";

    Card* card = addCard();
    card->addCrumb(QStringLiteral("Småværktøj"));
    card->addTitle(QStringLiteral("Enhedsomregner"));

    auto* tabRow = new QWidget(card);
    auto* flow = new FlowLayout(tabRow, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const fl::UnitCategory& c : fl::unitCategories) {
        QPushButton* tab = makeButton(toQ(c.title), tabRow);
        setLook(tab, Look::tab);
        tabs.push_back(tab);
        flow->addWidget(tab);
        const std::string title = c.title;
        connect(tab, &QPushButton::clicked, this, [this, title] {
            category = title;
            dataStore().put("enh_cat", Json(title));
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

    buildForm();
}

void EnhederPage::buildForm()
{
    for (QPushButton* tab : tabs)
        setLookState(tab, LookState::chosen, toStd(tab->text()) == category);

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
    calc();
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
    auto* row = new QWidget(formHost);
    unitEdit = new QLineEdit(toQ(stateString("enh_u", "A")), row);
    markWordInput(unitEdit);
    auto* examples = new QLabel(QStringLiteral("Fx A, V, W, Ω, F, H"), row);
    setLook(examples, Look::desc);
    layOutLikeAField(row, new QLabel(QStringLiteral("Enhed"), row), unitEdit, examples);
    connect(unitEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        dataStore().put("enh_u", Json(toStd(text)));
        calc();
    });
    formLayout->addWidget(row);
}

void EnhederPage::addFromRow(const std::vector<std::string>& units)
{
    auto* row = new QWidget(formHost);
    fromBox = new QComboBox(row);
    fromBox->setCursor(Qt::PointingHandCursor);
    for (std::size_t i = 0; i < units.size(); ++i) fromBox->addItem(toQ(units[i]), QString::number(i));
    layOutLikeAField(row, new QLabel(QStringLiteral("Fra"), row), fromBox, nullptr);
    connect(fromBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &EnhederPage::calc);
    formLayout->addWidget(row);
}

void EnhederPage::calc()
{
    const double v = fieldValue(valueField);
    const double d = fieldValue(diameterField);
    const double q = fieldValue(sectionField);
    const std::string unit = unitEdit ? toStd(unitEdit->text()) : std::string();
    bool ok = false;
    const int index = fromBox ? fromBox->currentData().toString().toInt(&ok) : 0;
    const int from = ok ? index : 0;
    const std::string title = category;
    const auto typedIn = [](const ValueField* field) { return field ? toStd(field->text()) : std::string(); };
    const fl::UnitsTyped typed{typedIn(valueField), typedIn(diameterField), typedIn(sectionField)};
    resultView->setBuilder(
        [title, v, unit, from, d, q, typed] { return fl::unitsCalc(title, v, unit, from, d, q, typed); });
}

}  // namespace app
