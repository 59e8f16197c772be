#include "widgets/controls.h"

#include "core/format.h"
#include "core/qt_convert.h"
#include "core/setting_changes.h"
#include "core/strings.h"
#include "core/symbols.h"
#include "widgets/wrapped_label.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace app {

QString resultChipText(const fl::ToolValue& result)
{
    const std::string symbol = replaceAll(replaceAll(symbolHtml(result.name), "<sub>", ""), "</sub>", "");
    return toQ(symbol + " = " + formatQuantity(result.value, result.unit));
}

namespace {

// A chip that shows a symbol as the pages do, its subscript lowered ("X" and a small "C"); its text
// stays the plain one ("XC = 3300 Ω"), which sizes the chip and names it.
class ResultChip : public QPushButton {
public:
    ResultChip(const QString& plain, const QString& html, QWidget* parent) : QPushButton(plain, parent)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* label = new QLabel(html, this);
        label->setTextFormat(Qt::RichText);
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setForegroundRole(QPalette::ButtonText);
        layout->addWidget(label);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();  // the label draws it
        painter.drawControl(QStyle::CE_PushButton, option);
    }
};

}  // namespace

QPushButton* makeResultChip(const fl::ToolValue& result, QWidget* parent)
{
    const QString html = toQ(symbolHtml(result.name) + " = " + htmlEscape(formatQuantity(result.value, result.unit)));
    auto* chip = new ResultChip(resultChipText(result), html, parent);
    chip->setCursor(Qt::PointingHandCursor);
    setLook(chip, Look::chip);
    return chip;
}

QPushButton* makeButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QPushButton* makePrimaryButton(const QString& text, QWidget* parent)
{
    QPushButton* button = makeButton(text, parent);
    setLook(button, Look::primary);
    return button;
}

QPushButton* makeChip(const QString& text, QWidget* parent)
{
    QPushButton* button = makeButton(text, parent);
    setLook(button, Look::chip);
    return button;
}

QPushButton* addButton(QWidget* parent, QBoxLayout* row, const QString& text, Look look)
{
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    setLook(button, look);
    // A negative index appends, which covers a row without its stretch.
    row->insertWidget(row->count() - 1, button);
    return button;
}

QLabel* makeRichLabel(const QString& text, QWidget* parent)
{
    auto* label = new WrappedLabel(text, parent);
    label->setTextFormat(Qt::RichText);
    return label;
}

namespace {
const char* const wordInputProperty = "wordInput";
const char* const resultsClosedProperty = "recentResultsClosed";
}  // namespace

void markWordInput(QLineEdit* edit)
{
    edit->setProperty(wordInputProperty, true);
}

void setRecentResultsClosed(QWidget* widget, bool closed)
{
    widget->setProperty(resultsClosedProperty, closed);
}

bool takesValue(const QLineEdit* edit)
{
    if (!edit || edit->property(wordInputProperty).toBool()) return false;
    for (const QWidget* up = edit->parentWidget(); up; up = up->parentWidget())
        if (up->property(resultsClosedProperty).toBool()) return false;
    return true;
}

bool holdsValueInput(const QWidget* widget)
{
    const QList<QLineEdit*> edits = widget->findChildren<QLineEdit*>();
    return std::any_of(edits.begin(), edits.end(), [](const QLineEdit* edit) { return takesValue(edit); });
}

QCheckBox* makeSettingBox(const QString& text, SettingId id, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setCursor(Qt::PointingHandCursor);
    box->setChecked(runningSetting(id).boolean);
    QObject::connect(box, &QCheckBox::toggled, box, [id](bool on) { storeSetting(id, Json(on)); });
    QObject::connect(&settingNotifier(id), &SettingNotifier::changed, box, [box, id] {
        const QSignalBlocker quiet(box);  // shows the change, writes nothing
        box->setChecked(runningSetting(id).boolean);
    });
    return box;
}

}  // namespace app
