/*
 * Lets the user set an AC circuit with five sliders and a coupling choice, and shows the computed
 * sheet and phasor diagrams beside them. The constructor restores the last state from the data
 * store, builds one grid row for each table entry and connects the controls. From then on every
 * change goes through upd(), which copies the controls into the fields, saves them and gives both
 * views new builders. The controls are the source of truth: a field set directly is overwritten at
 * the next upd().
 */
#include "tools/pages/ac_demo_page.h"

#include "core/format.h"
#include "core/json.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "tools/solvers/ac_demo.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/page_utils.h"
#include "widgets/route_heading.h"
#include "widgets/sheet_view.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

const char* const kAcDemoKey = "acdemo";
const ReadStoreKeys acDemoKeys([] { return StoreKeys{{kAcDemoKey, readsObject}}; });

// The member pointer lets one loop fill all the fields. The name is both the label on the page and
// the key read from the stored object, so it must match the key that upd() writes.
struct SliderSpec {
    const char* name;
    double AcDemoPage::*value;
    int min, max, step;
    const char* unit;
    double fallback;
};

// The order here is the order of the rows and of the bindings. The step only governs the arrow
// keys: L moves by 5 with them, but a stored 152 stays 152.
const SliderSpec sliderSpecs[] = {
    {"U", &AcDemoPage::U, 10, 400, 1, "V", 230}, {"f", &AcDemoPage::f, 1, 200, 1, "Hz", 50},
    {"R", &AcDemoPage::R, 0, 300, 1, "Ω", 50},   {"L", &AcDemoPage::L, 0, 1000, 5, "mH", 150},
    {"C", &AcDemoPage::C, 0, 200, 1, "µF", 40},
};

// A stored number inside the slider's range, whole, before it ever becomes an int; anything
// that is not a finite number gives the default.
int sliderStart(const Json& stored, const SliderSpec& spec)
{
    double v = stored.numberOr(spec.fallback);
    // NaN would pass through the clamp and make the cast undefined; an infinity would end at a
    // limit instead of the default.
    if (!std::isfinite(v)) v = spec.fallback;
    // For f, 49.7 becomes 49; for R, -20 becomes 0; for C, 1e300 becomes 200.
    return static_cast<int>(std::trunc(std::clamp(v, double(spec.min), double(spec.max))));
}

}  // namespace

AcDemoPage::AcDemoPage(PageHost* host_) : Page(nullptr), host(host_)
{
    const Json stored = dataStore().get(kAcDemoKey, Json());
    const Json& k = stored.get("k");
    // Any string is accepted here. One that names no choice does not last, because upd() reads the
    // coupling back from the combo box: "X" ends as "S".
    coupling = k.isString() ? k.text : "S";

    Card* card = addCard();
    addRouteHeading(card, "acdemo");
    card->addHint(
        QStringLiteral("Træk i skyderne og se, hvad der sker med strømmen, faseforskydningen og effekten. "
                       "Sæt en komponent til 0 for at fjerne den. Prøv at finde resonansen, hvor "
                       "X<sub>L</sub> = X<sub>C</sub>!"));
    couplingChoice =
        card->addChoice(QStringLiteral("Kobling"), makeChoices({{"S", "Serie"}, {"P", "Parallel"}}), toQ(coupling));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setColumnStretch(1, 1);
    card->layout->addLayout(grid);
    int row = 0;
    for (const SliderSpec& spec : sliderSpecs) {
        auto* name = new QLabel(toQ(spec.name), card);
        setLook(name, Look::symbol);
        name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        name->setMinimumWidth(40);
        auto* slider = new QSlider(Qt::Horizontal, card);
        slider->setRange(spec.min, spec.max);
        slider->setSingleStep(spec.step);
        // The range has to be set first: a new slider runs from 0 to 99 and would cut 230 down to
        // 99.
        slider->setValue(sliderStart(stored.get(spec.name), spec));
        auto* value = new QLabel(card);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(60);
        auto* unit = new QLabel(toQ(spec.unit), card);
        setLook(unit, Look::crumb);
        grid->addWidget(name, row, 0);
        grid->addWidget(slider, row, 1);
        grid->addWidget(value, row, 2);
        grid->addWidget(unit, row, 3);
        ++row;
        this->*spec.value = slider->value();
        nameParts({{value, "valueLabel"}, {slider, "slider"}});
        // The binding points into this page's own field, so it is valid just as long as the page
        // is.
        bindings.push_back({&(this->*spec.value), value, slider});
        // Connected only after the value is set. Otherwise restoring a slider would run upd()
        // while the views are still null and later rows are unread, saving a half-restored state.
        connect(slider, &QSlider::valueChanged, this, &AcDemoPage::upd);
    }
    connect(couplingChoice, qOverload<int>(&QComboBox::currentIndexChanged), this, &AcDemoPage::upd);

    demoView = new SheetView(inner);
    addWidget(demoView, 0);
    phasorView = new SheetView(inner);
    addWidget(phasorView, 1);
    // Tests find the parts by these names.
    nameParts({{couplingChoice, "couplingChoice"}, {demoView, "demoView"}, {phasorView, "phasorView"}});
    // Fills the value labels, still empty until now, and writes the cleaned-up values back to the
    // store.
    upd();
}

// The values go over in the sliders' units, with L in mH and C in µF; nothing is converted here.
fl::AcDemoParams AcDemoPage::currentParams() const
{
    fl::AcDemoParams params;
    params.mode = coupling;
    params.U = U;
    params.f = f;
    params.R = R;
    params.L = L;
    params.C = C;
    return params;
}

void AcDemoPage::upd()
{
    // Rereads every slider whichever one moved, so the signal's argument is not needed.
    for (const Binding& b : bindings) {
        *b.value = b.slider->value();
        b.label->setText(toQ(formatNumber(*b.value, 5)));
    }
    coupling = toStd(couplingChoice->currentData().toString());

    Json state = Json::object();
    state["k"] = coupling;
    state["U"] = U;
    state["f"] = f;
    state["R"] = R;
    state["L"] = L;
    state["C"] = C;
    dataStore().put(kAcDemoKey, state);

    const fl::AcDemoParams params = currentParams();
    // The builder holds its own copy of the values, so a later run does not depend on the fields
    // or on the page.
    demoView->setBuilder([params] { return fl::acDemo(params, false); });
    drawPhasor();
}

void AcDemoPage::drawPhasor()
{
    const fl::AcDemoParams params = currentParams();
    phasorView->setBuilder([params] {
        const std::string html = fl::acPhasors(params, 0);
        // With no diagrams the result stays empty instead of becoming an empty wrapper.
        return html.empty() ? html : "<div class=\"figs\">" + html + "</div>";
    });
}

}  // namespace app
