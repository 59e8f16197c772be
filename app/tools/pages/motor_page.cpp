/*
 * Keeps a motor form whose fields depend on the supply, and mirrors each text into the store so
 * that a rebuilt form can take it back. A change of field or start is stored and then redraws the
 * preview through live(); a change of supply rebuilds the whole form first. Solving works on a
 * copy of the texts taken by fieldMap(), so neither the solver nor the drawing reads the widgets.
 */
#include "tools/pages/motor_page.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include "core/json.h"
#include "core/qt_convert.h"
#include "core/registries.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "tools/solvers/motor.h"
#include "tools/solvers/solver_helpers.h"
#include "tools/solvers/tool_inputs.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/page_utils.h"
#include "widgets/sheet_view.h"
#include "widgets/value_field.h"

namespace app {

namespace {

std::string motorStoreKey(const std::string& id)
{
    return "motor_" + id;
}

std::string storeKey(const QString& id)
{
    return motorStoreKey(toStd(id));
}

const char* const kPhasesId = "ph";
const char* const kStartId = "start";
// Must equal the voltage field's id in motorForm: onPhaseChanged writes the store entry that
// buildForm then reads for that field.
const char* const kVoltageId = "U_N";

// The supply, the start and what was typed in each field of either supply's form.
const ReadStoreKeys motorKeys([] {
    StoreKeys keys{{motorStoreKey(kPhasesId), readsText}, {motorStoreKey(kStartId), readsText}};
    // Both forms are walked because the supply can change while the page is open. An id found in
    // both, such as U_N, is listed twice.
    for (const bool threePhase : {true, false})
        for (const fl::ToolFieldGroup& group : fl::motorForm(threePhase))
            for (const fl::ToolField& field : group.fields) keys.push_back({motorStoreKey(field.id), readsText});
    return keys;
});

}  // namespace

MotorPage::MotorPage(PageHost* host)
    : ToolPage(
          host, "motor",
          QStringLiteral("Skriv tallene fra motorens mærkeplade, og lad dem, du ikke kender, stå tomme. "
                         "Programmet finder strøm, optaget effekt, virkningsgrad, tab, slip, moment og "
                         "startstrøm. Husk: P₂ på mærkepladen er den <b>afgivne</b> (mekaniske) effekt på akslen."))
{
    phaseBox = card()->addChoice(QStringLiteral("Motor"), makeChoices({{"3", "Trefaset"}, {"1", "Enfaset"}}),
                                 toQ(stateString(motorStoreKey(kPhasesId), "3")));
    startBox = card()->addChoice(QStringLiteral("Start"),
                                 makeChoices({{"dol", "Direkte start"}, {"yd", "Stjerne-trekant-start"}}),
                                 toQ(stateString(motorStoreKey(kStartId), "dol")));
    previewView = new SheetView(card());
    previewView->setMaximumHeight(300);
    stylePreview(previewView);
    card()->layout->addWidget(previewView);
    formBox = new QWidget(card());
    formLayout = new QVBoxLayout(formBox);
    formLayout->setContentsMargins(0, 0, 0, 0);
    card()->layout->addWidget(formBox);
    nameParts({{phaseBox, "phaseBox"},
               {startBox, "startBox"},
               {previewView, "previewView"},
               {formBox, "formBox"},
               {formLayout, "formLayout"}});
    // Needs both choice boxes, the preview and formLayout in place: it asks threePhase(), fills
    // the layout and ends in live(). The boxes are connected after it, so the first build comes
    // from this call alone.
    buildForm();
    connect(phaseBox, &QComboBox::currentIndexChanged, this, [this] { onPhaseChanged(); });
    connect(startBox, &QComboBox::currentIndexChanged, this, [this] { onStartChanged(); });
    addButtons(QStringLiteral("Beregn"), true, QStringLiteral("Eksempel"));
}

bool MotorPage::threePhase() const
{
    return phaseBox->currentData().toString() == QLatin1String("3");
}

// A hidden start box keeps its choice, so "yd" may still be selected on a single-phase motor; the
// supply is therefore asked first.
bool MotorPage::starDelta() const
{
    return threePhase() && startBox->currentData().toString() == QLatin1String("yd");
}

std::map<std::string, std::string> MotorPage::fieldMap() const
{
    std::map<std::string, std::string> map;
    for (const ValueField* field : fields) map[toStd(field->id())] = toStd(field->text());
    return map;
}

// Treats the map as the whole form: a field whose id is missing from it is emptied, and an id
// without a field is ignored. Through the changed connection made in buildForm the new texts reach
// the store as well.
void MotorPage::setFields(const std::map<std::string, std::string>& texts)
{
    for (ValueField* field : fields) {
        const auto it = texts.find(toStd(field->id()));
        field->setText(it == texts.end() ? QString() : toQ(it->second));
        field->updateInterpretation();
    }
}

ToolPage::Solve MotorPage::readInputs()
{
    // The choices and texts are read now and captured by value, so a later edit does not alter a
    // run already made.
    return [map = fieldMap(), three = threePhase(), yd = starDelta()] { return fl::motorSolve(map, three, yd); };
}

void MotorPage::afterClear()
{
    // The two named fields get their start values back and the rest are emptied. The supply and
    // start choices stay as they are.
    setFields({{"U_N", threePhase() ? "400" : "230"}, {"f", "50"}});
}

void MotorPage::extraAction()
{
    // The examples hold together as real name plates. Three-phase: √3 · 400 · 11 · 0,83 ≈ 6,33 kW
    // in for 5,5 kW out, an efficiency near 0,87. Single-phase: 230 · 5,2 · 0,85 ≈ 1,02 kW in for
    // 750 W out, near 0,74.
    if (threePhase())
        setFields({{"U_N", "400"},
                   {"f", "50"},
                   {"P_2", "5,5k"},
                   {"I_N", "11"},
                   {"cosphi", "0,83"},
                   {"nr", "1445"},
                   {"k_st", "7"}});
    else
        setFields({{"U_N", "230"},
                   {"f", "50"},
                   {"P_2", "750"},
                   {"I_N", "5,2"},
                   {"cosphi", "0,85"},
                   {"nr", "2820"},
                   {"k_st", "5"}});
    run();
}

void MotorPage::buildForm()
{
    clearLayout(formLayout);
    // The list holds plain pointers to widgets that clearLayout has just given up, so it must be
    // emptied before fieldMap() walks it again in live().
    fields.clear();
    for (const auto& group : fl::motorForm(threePhase())) {
        auto* heading = new QLabel(toQ(group.title), formBox);
        setLook(heading, Look::subhead);
        formLayout->addWidget(heading);
        for (const auto& f : group.fields) {
            const QString id = toQ(f.id);
            const Json stored = dataStore().get(storeKey(id), Json());
            // An emptied field is stored as an empty string and stays empty after a rebuild; the
            // initial text is used when the store holds no string for the field.
            const QString text = stored.isString() ? toQ(stored.text) : toQ(f.initial);
            auto* field = new ValueField(id, f.label, f.unit, text, formBox);
            field->setObjectName(QStringLiteral("formField"));
            field->readsUnit = true;
            field->percentAs = f.percent;
            field->quantity = f.quantity;
            field->updateInterpretation();
            formLayout->addWidget(field);
            fields.push_back(field);
            // Connected after the text is set, so filling the form does not write initial texts to
            // the store.
            connect(field, &ValueField::changed, this, [this, id, field] { storeField(id, field); });
            connect(field, &ValueField::enterPressed, this, [this] { run(); });
        }
    }
    // The parent is hidden rather than the box, so that the caption beside it goes too.
    startBox->parentWidget()->setVisible(threePhase());
    live();
}

void MotorPage::storeField(const QString& id, ValueField* field)
{
    dataStore().put(storeKey(id), Json(toStd(field->text())));
    live();
}

void MotorPage::onStartChanged()
{
    dataStore().put(motorStoreKey(kStartId), Json(toStd(startBox->currentData().toString())));
    live();
}

// A voltage still at a supply's default follows the supply; a typed one stays.
void MotorPage::onPhaseChanged()
{
    // The box already shows the new supply when this runs. The voltage must be stored before
    // buildForm reads it: going to single-phase turns "400" into "230", while "690" is left alone.
    const Json stored = dataStore().get(motorStoreKey(kVoltageId), Json());
    if (!stored.isString() || stored.text == "400" || stored.text == "230")
        dataStore().put(motorStoreKey(kVoltageId), Json(std::string(threePhase() ? "400" : "230")));
    dataStore().put(motorStoreKey(kPhasesId), Json(toStd(phaseBox->currentData().toString())));
    buildForm();
}

void MotorPage::live()
{
    stylePreview(previewView);
    const auto map = fieldMap();
    const bool three = threePhase();
    const bool yd = starDelta();
    // The builder owns copies of the texts and choices, so it can draw again later even if the
    // form has been rebuilt meanwhile.
    previewView->setBuilder([map, three, yd] {
        const fl::ToolInputs in = fl::motorInputs(map, three);
        return fl::figureImg(fl::motorSvg(in.values, fl::noK(), three, yd), 660, 276, 640);
    });
}

}  // namespace app
