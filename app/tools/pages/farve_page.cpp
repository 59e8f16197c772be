/*
 * Converts resistor colour rings to a value and a typed value back to rings, on one card with two
 * independent halves. The upper half keeps its state in rings, picks and tolPick. A click on a
 * swatch or a new ring count changes that state and calls drawPick, which brings it in order,
 * rebuilds the swatch rows, renews the value view and stores the state. The lower half keeps no
 * state of its own: rev reads the value field and the tolerance box afresh at each change and
 * stores nothing.
 */
#include "tools/pages/farve_page.h"

#include "core/format.h"
#include "core/json.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "core/strings.h"
#include "core/html.h"
#include "engine/eval_input.h"
#include "engine/reading_question.h"
#include "tools/solvers/colour_code.h"
#include "tools/solvers/resistor_drawing.h"
#include "widgets/card.h"
#include "widgets/flow_layout.h"
#include "widgets/controls.h"
#include "widgets/page_utils.h"
#include "widgets/route_heading.h"
#include "widgets/sheet_view.h"
#include "widgets/value_field.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace app {

namespace {

const char* const kColourCodeKey = "farve";
const ReadStoreKeys colourCodeKeys([] { return StoreKeys{{kColourCodeKey, readsObject}}; });

// Picks hold the digits first and the multiplier last, without the tolerance. With 4 rings
// fitted() keeps 1, 0, 2, so 2 is the multiplier; with 5 rings all four stay, 2 is the third digit
// and 6 the multiplier.
const std::vector<int> defaultPicks{1, 0, 2, 6};

// A stored number as a whole number, when it is one the page could use; large and
// non-finite values never reach an int.
std::optional<int> storedInt(const Json& value, int lo, int hi)
{
    if (!value.isNumber() || !std::isfinite(value.number)) return std::nullopt;
    // The fraction is cut before the range test, so with the range 4 to 5 a stored 5.9 passes as
    // 5, while 6 is refused.
    const double whole = std::trunc(value.number);
    if (whole < lo || whole > hi) return std::nullopt;
    return static_cast<int>(whole);
}

bool validDigit(int d)
{
    return d >= 0 && d <= 9;
}

// picks brought to count entries: missing ones added as 0, surplus dropped from the end.
std::vector<int> fitted(std::vector<int> picks, int count)
{
    picks.resize(static_cast<std::size_t>(count), 0);
    return picks;
}

}  // namespace

FarvePage::FarvePage(PageHost* host_) : Page(nullptr), host(host_)
{
    // Must come before the widgets are made: the ring box below takes its first choice from rings.
    readStored(dataStore().get(kColourCodeKey, Json()));

    Card* card = addCard();
    addRouteHeading(card, "farve");
    card->addHint(
        QStringLiteral("4 ringe: 2 cifre, multiplikator og tolerance. 5 ringe: 3 cifre, multiplikator og "
                       "tolerance. Læs fra den ende, hvor ringene sidder tættest."));
    card->addSection(QStringLiteral("Farver → værdi"));
    ringsBox = card->addChoice(QStringLiteral("Antal ringe"), makeChoices({{"4", "4 ringe"}, {"5", "5 ringe"}}),
                               QString::number(rings));

    // This panel stays for the life of the card and only its rows are replaced, so the swatches
    // keep their place between the ring box and the value.
    pickerPanel = new QWidget(card);
    pickerLayout = new QVBoxLayout(pickerPanel);
    pickerLayout->setContentsMargins(0, 0, 0, 0);
    card->layout->addWidget(pickerPanel);
    valueView = new SheetView(card);
    card->layout->addWidget(valueView);

    card->addSection(QStringLiteral("Værdi → farver"));
    valueField = card->addField(QStringLiteral("Rv"), "Modstandens værdi (fx 4,7k eller 220)", "Ω", QString());
    ChoiceList tolerances;
    // Each choice carries its index in toleranceColours as its data, which rev turns back into a
    // number. The preselected 6 is such an index, the same one tolPick falls back to.
    for (std::size_t i = 0; i < fl::toleranceColours.size(); ++i) {
        const fl::ColourCode& row = fl::toleranceColours[i];
        tolerances.emplace_back(QString::number(i), toQ("± " + formatNumber(row.value, 5) + " % (" + row.name + ")"));
    }
    toleranceBox = card->addChoice(QStringLiteral("Tolerance"), tolerances, QStringLiteral("6"));
    bandsView = new SheetView(card);
    bandsView->setMinimumHeight(60);
    card->layout->addWidget(bandsView, 1);
    // Tests find the parts by these names.
    nameParts({{ringsBox, "ringsBox"},
               {pickerPanel, "pickerPanel"},
               {pickerLayout, "pickerLayout"},
               {valueView, "valueView"},
               {valueField, "valueField"},
               {toleranceBox, "toleranceBox"},
               {bandsView, "bandsView"}});

    connect(ringsBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        rings = ringsBox->currentData().toString() == QStringLiteral("5") ? 5 : 4;
        drawPick();
    });
    connect(valueField, &ValueField::changed, this, &FarvePage::rev);
    connect(toleranceBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &FarvePage::rev);
    // The signals are connected only now and nothing has fired yet, so the first rows and the
    // first value need this direct call.
    drawPick();
}

// The ring count and the tolerance each fall back on their own, but the rings are taken as a whole
// or not at all. picks gets its defaults before the list is looked at, so each early return leaves
// a usable set.
void FarvePage::readStored(const Json& stored)
{
    rings = storedInt(stored.get("n"), 4, 5).value_or(4);
    tolPick = storedInt(stored.get("t"), 0, static_cast<int>(fl::toleranceColours.size()) - 1).value_or(6);
    picks = fitted(defaultPicks, rings - 1);
    const Json& b = stored.get("b");
    if (!b.isArray()) return;
    std::vector<int> read;
    for (const Json& item : b.items) {
        // An entry that is no number counts as 0, but a number out of range rejects the list: with
        // 4 rings [4, "x", 2] gives 4, 0, 2, while [4, 12, 2] gives the default 1, 0, 2.
        if (!item.isNumber()) {
            read.push_back(0);
            continue;
        }
        const std::optional<int> value = storedInt(item, -2, 9);
        if (!value) return;  // a number no button carries: the default rings
        read.push_back(*value);
    }
    // Fitted to the ring count first, so that the last entry is the multiplier in the checks
    // below. With 4 rings a stored [4, 7] becomes 4, 7, 0.
    read = fitted(read, rings - 1);
    // -1 and -2 got through the range above because a multiplier may be negative; in a digit's
    // place they reject the list.
    for (int i = 0; i + 1 < static_cast<int>(read.size()); ++i)
        if (!validDigit(read[static_cast<std::size_t>(i)])) return;
    if (!fl::colourByMultiplier(read.back())) return;
    picks = read;
}

void FarvePage::drawPick()
{
    // picks has one entry fewer than there are rings, since the tolerance is in tolPick. Going
    // from 4 to 5 rings turns 4, 7, -1 into 4, 7, -1, 0 and the clamp then makes it 4, 7, 0, 0.
    // Going back drops the last entry, and the third digit becomes the multiplier.
    picks = fitted(picks, rings - 1);
    // From 4 to 5 rings the old multiplier becomes the third digit; gold and silver have no digit.
    for (int i = 0; i + 1 < static_cast<int>(picks.size()); ++i)
        picks[static_cast<std::size_t>(i)] = std::clamp(picks[static_cast<std::size_t>(i)], 0, 9);

    clearLayout(pickerLayout);
    // Captions count from 1 and picks from 0. With 5 rings the digits are entries 0 to 2 and the
    // multiplier is entry 3; the tolerance row's index 0 is not used.
    for (int r = 1; r <= rings - 2; ++r)
        addRingPicker(QStringLiteral("Ring %1 (%1. ciffer)").arg(r), fl::digitColours, false, r - 1,
                      picks[static_cast<std::size_t>(r - 1)]);
    addRingPicker(QStringLiteral("Ring %1 (multiplikator)").arg(rings - 1), fl::multiplierColours, false, rings - 2,
                  picks[static_cast<std::size_t>(rings - 2)]);
    addRingPicker(QStringLiteral("Ring %1 (tolerance)").arg(rings), fl::toleranceColours, true, 0, tolPick);

    // The builder captures copies, not the page's members, so running it again gives the value of
    // the rings as drawn here.
    const int count = rings;
    const std::vector<int> chosen = picks;
    const int tolerance = tolPick;
    valueView->setBuilder([count, chosen, tolerance] { return fl::colourValue(count, chosen, tolerance); });

    Json state = Json::object();
    Json b;
    b.type = Json::Array;
    for (int pick : picks) b.items.emplace_back(pick);
    state["b"] = b;
    state["n"] = rings;
    state["t"] = tolPick;
    dataStore().put(kColourCodeKey, state);
}

// Adds one captioned row of swatches. For a digit or multiplier, chosen and the number a click
// stores are the table's value; for the tolerance they are the row's index in the table.
void FarvePage::addRingPicker(const QString& caption, const std::vector<fl::ColourCode>& table, bool tolerance,
                              int index, int chosen)
{
    auto* row = new QWidget(pickerPanel);
    auto* rowLayout = new QVBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(2);
    auto* label = new QLabel(caption, row);
    setLook(label, Look::crumb);
    rowLayout->addWidget(label);

    // The swatches wrap onto a second row in a narrow window.
    auto* strip = new QWidget(row);
    auto* stripLayout = new FlowLayout(strip, 6, 6);
    for (std::size_t j = 0; j < table.size(); ++j) {
        const fl::ColourCode& colour = table[j];
        const bool none = colour.colour == "none";
        // Table values are whole numbers from -2 to 20: safe as ints.
        const int k = tolerance ? static_cast<int>(j) : static_cast<int>(colour.value);
        auto* button = new QPushButton(none ? QStringLiteral("–") : QString(), strip);
        button->setCursor(Qt::PointingHandCursor);
        setLook(button, Look::swatch);
        button->setToolTip(toQ(colour.name));
        button->setCursor(Qt::PointingHandCursor);
        // The band's own colour, whatever the theme; the style draws it and rings the chosen one.
        if (!none) button->setProperty("band", QColor(toQ(colour.colour)));
        setLookState(button, LookState::chosen, k == chosen);
        // The handler only changes the state; drawPick then moves the mark, renews the value and
        // stores the choice.
        connect(button, &QPushButton::clicked, this, [this, tolerance, index, k] {
            if (tolerance)
                tolPick = k;
            else if (index < static_cast<int>(picks.size()))
                picks[static_cast<std::size_t>(index)] = k;
            drawPick();
        });
        stripLayout->addWidget(button);
    }
    rowLayout->addWidget(strip);
    pickerLayout->addWidget(row);
}

// The order of the checks matters: an empty field clears the view without a message, a number with
// two readings gets its question before the general refusal, and value is used only once all three
// checks are passed.
void FarvePage::rev()
{
    const QuantityReading read = readQuantity(toStd(valueField->text()), valueField->unit());
    const double value = read.value;
    const int tolerance = toleranceBox->currentData().toString().toInt();
    if (read.empty) {
        bandsView->clear();
        return;
    }
    // "4.700" may be 4,7 Ω or 4 700 Ω: asked, never coloured as either.
    if (const std::string question = twoReadingsQuestion(read); !question.empty()) {
        bandsView->setBuilder([question] { return htmlMessageBox(question, true); });
        return;
    }
    // What cannot be read is refused as every field refuses it ("4k7", "4,7 kV").
    if (!read.ok()) {
        // The typed text is quoted inside HTML, so it is escaped first.
        const std::string refusal = readingRefusal(read, htmlValueSpan("Rv"), htmlAttrEscape(read.typed));
        bandsView->setBuilder([refusal] { return htmlMessageBox(refusal, true); });
        return;
    }
    bandsView->setBuilder([value, tolerance] { return fl::colourBands(value, tolerance); });
}

void FarvePage::onShown()
{
    focusFirstEmptyField(widget());
}

void FarvePage::onSettingsChanged()
{
    // Both halves show formatted numbers, so both get new builders; rev starts again from the text
    // in the field.
    drawPick();
    rev();
}

}  // namespace app
