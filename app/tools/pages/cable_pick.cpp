/*
 * Adds two or three choice rows to a card and turns their selection into table values for a
 * resistance field and a reactance field. A changed box runs apply, which stores the choices under
 * the prefix's keys and overwrites the fields; until bind has named the fields, apply does
 * nothing. The class also keeps the captions equally wide and the type box tall enough for its
 * wrapped text, and repeats both through queued calls when a watched widget changes font or style.
 */
#include "tools/pages/cable_pick.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <cmath>

#include "core/config.h"
#include "core/format.h"
#include "core/json.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "tools/solvers/cable_tables.h"
#include "widgets/card.h"
#include "widgets/value_field.h"

namespace app {

namespace {

// After the pick's prefix: its conductor, cross-section and cable type.
const char* const kMaterialKey = "_mat";
const char* const kSectionKey = "_q";
const char* const kTypeKey = "_type";

// The data behind the shown text, such as "cu" for "Kobber (Cu)". This is what is stored and
// looked up, so the wording of a label can change freely.
QString comboValue(const QComboBox* box)
{
    return box->currentData().toString();
}

// Text, interpretation line and placeholder of a field from a table value.
void fillFromTable(ValueField* field, double value, const char* missingHint)
{
    // A value that is not finite means the table has no entry: the field goes empty and its
    // placeholder asks for a typed value. A found value also clears a hint left by an earlier
    // choice.
    const bool found = std::isfinite(value);
    field->setText(found ? tableValueText(value) : QString());
    field->updateInterpretation();
    field->edit->setPlaceholderText(found ? QString() : QString::fromUtf8(missingHint));
}

}  // namespace

StoreKeys CablePick::storeKeys(const std::string& prefix, bool withType)
{
    // With prefix "sf1" these are sf1_mat, sf1_q and sf1_type. They must stay the same keys that
    // the constructor reads and apply writes.
    StoreKeys keys{{prefix + kMaterialKey, readsText}, {prefix + kSectionKey, readsText}};
    if (withType) keys.push_back({prefix + kTypeKey, readsText});
    return keys;
}

QString tableValueText(double value)
{
    return toQ(formatPlain(value, roundTripDigits(value)));
}

// The card is the QObject parent, so the pick is deleted with it. The boxes get their stored
// choices before the signals are connected.
CablePick::CablePick(Card* card, const std::string& prefix_, const QString& label, bool withType,
                     const std::string& defaultSection, const std::string& defaultType)
    : QObject(card), prefix(prefix_)
{
    conductorBox = card->addChoice(label + QStringLiteral(": leder"),
                                   makeChoices({{"cu", "Kobber (Cu)"}, {"al", "Aluminium (Al)"}}),
                                   toQ(stateString(prefix + kMaterialKey, "cu")));
    ChoiceList sections;
    // The data is plain number text such as "1.5", which apply parses again, while the label
    // follows the display settings, such as "1,5 mm²".
    for (double q : fl::cableSections())
        sections.emplace_back(toQ(roundSignificant(q, 6)), toQ(formatNumber(q, 5) + " mm²"));
    sectionBox = card->addChoice(label + QStringLiteral(": tværsnit"), sections,
                                 toQ(stateString(prefix + kSectionKey, defaultSection)));
    if (withType) {
        ChoiceList types;
        for (const auto& t : fl::cableTypes()) types.emplace_back(toQ(t.id), toQ(t.label));
        typeBox = card->addChoice(label + QStringLiteral(": kabeltype"), types,
                                  toQ(stateString(prefix + kTypeKey, defaultType)));
        // The long type names take the row's room and as many lines as they need there, never
        // more width than the page has.
        typeBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        typeBox->setMinimumContentsLength(22);
        typeBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* row = static_cast<QBoxLayout*>(typeBox->parentWidget()->layout());
        // takeAt hands the item over to the caller, hence the delete. This relies on the row being
        // a box layout whose last item is the stretch.
        delete row->takeAt(row->count() - 1);  // the trailing stretch
        typeBox->installEventFilter(this);
        connect(typeBox, &QComboBox::currentIndexChanged, this, [this] {
            // The new name may wrap to another number of lines.
            fitTypeBox();
            apply();
        });
    }
    connect(conductorBox, &QComboBox::currentIndexChanged, this, [this] { apply(); });
    connect(sectionBox, &QComboBox::currentIndexChanged, this, [this] { apply(); });
    for (QComboBox* box : {conductorBox, sectionBox, typeBox}) {
        if (!box) continue;
        // Takes the first label found in the box's row as its caption.
        auto* caption = box->parentWidget()->findChild<QLabel*>();
        captions.push_back(caption);
        caption->installEventFilter(this);
    }
    alignCaptions();
}

void CablePick::alignCaptions()
{
    int widest = 0;
    for (const QLabel* caption : captions) widest = std::max(widest, caption->sizeHint().width());
    for (QLabel* caption : captions) caption->setMinimumWidth(widest);
}

void CablePick::addCaption(QLabel* caption)
{
    captions.push_back(caption);
    caption->installEventFilter(this);
    alignCaptions();
}

void CablePick::takeCaptionsOf(CablePick& other)
{
    // The list is emptied first, so an alignment still queued in the other pick finds no labels.
    // Each label also leaves the other's event filter, or both picks would react to its events.
    std::vector<QLabel*> taken;
    taken.swap(other.captions);
    for (QLabel* caption : taken) {
        caption->removeEventFilter(&other);
        addCaption(caption);
    }
}

void CablePick::fitTypeBox()
{
    // The text's room: the box's edit field, as the style lays it out at the box's width.
    QStyleOptionComboBox option;
    option.initFrom(typeBox);
    option.editable = false;
    option.currentText = typeBox->currentText();
    const QRect field =
        typeBox->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, typeBox);
    // The height of the text when wrapped at the field's width, with no limit downwards.
    const int lines =
        typeBox->fontMetrics()
            .boundingRect(QRect(0, 0, field.width(), QWIDGETSIZE_MAX), Qt::TextWordWrap, option.currentText)
            .height();
    // Adds what the style puts around the edit field: a box of 30 with a field of 22 and a text of
    // 34 needs 34 + 30 - 22 = 42. The size hint is the lower limit.
    const int height = std::max(typeBox->sizeHint().height(), lines + typeBox->height() - field.height());
    // A new height resizes the box, and that queues this method again; the comparison ends the
    // chain once the height repeats.
    if (typeBox->minimumHeight() != height) typeBox->setMinimumHeight(height);
}

bool CablePick::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == typeBox) {
        // The box's width is its row's, known once laid out; a new font takes a new height.
        const QEvent::Type type = event->type();
        if (type == QEvent::Resize || type == QEvent::FontChange || type == QEvent::StyleChange)
            QMetaObject::invokeMethod(
                this, [this] { fitTypeBox(); }, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
    // Queued: the label drops its old size hint only after this filter has run. Polish brings
    // the house style's font the first time.
    const QEvent::Type type = event->type();
    if (type == QEvent::FontChange || type == QEvent::StyleChange || type == QEvent::Polish)
        QMetaObject::invokeMethod(
            this, [this] { alignCaptions(); }, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void CablePick::bind(ValueField* resistance, ValueField* reactance)
{
    resistanceField = resistance;
    reactanceField = reactance;
    // Two filled fields are left alone, so values already there outlive the binding. Either
    // pointer may be null.
    if ((resistance && resistance->text().isEmpty()) || (reactance && reactance->text().isEmpty())) apply();
}

void CablePick::apply()
{
    if (!resistanceField) return;
    const std::string material = toStd(comboValue(conductorBox));
    const std::string section = toStd(comboValue(sectionBox));
    dataStore().put(prefix + kMaterialKey, Json(material));
    dataStore().put(prefix + kSectionKey, Json(section));
    double q = std::nan("");
    // A section text that cannot be read leaves q as NaN, whatever readDouble did to it.
    if (!readDouble(section, q)) q = std::nan("");
    fillFromTable(resistanceField, fl::conductorR(material == "al", q), "findes ikke i tabellen – skriv værdien");
    // Without a reactance field or a type box only the resistance is filled, and no type is
    // stored.
    if (!reactanceField || !typeBox) return;
    const std::string type = toStd(comboValue(typeBox));
    dataStore().put(prefix + kTypeKey, Json(type));
    fillFromTable(reactanceField, fl::cableX(type, q), "findes ikke for denne kabeltype – skriv værdien");
}

}  // namespace app
