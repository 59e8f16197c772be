#include "widgets/page_utils.h"

#include "core/html.h"
#include "core/qt_convert.h"
#include "widgets/controls.h"
#include "widgets/page.h"

#include <QApplication>
#include <QDateTime>
#include <QInputDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <algorithm>
#include <exception>

namespace app {

namespace {

// Puts the button, the cursor and the keyboard focus back however the command ends; the
// button may even be deleted by the command. Disabling a focused button hands its focus to the
// next widget, so without the last step a second Space would press that one.
class BusyScope {
public:
    explicit BusyScope(QPushButton* button) : button_(button), focus_(QApplication::focusWidget())
    {
        if (button_) {
            text_ = button_->text();
            wasEnabled_ = button_->isEnabled();
            button_->setEnabled(false);
            button_->setText(busyButtonText());
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyScope()
    {
        QApplication::restoreOverrideCursor();
        if (button_) {
            button_->setText(text_);
            button_->setEnabled(wasEnabled_);
        }
        QWidget* back = focus_ ? focus_.data() : static_cast<QWidget*>(button_.data());
        if (back && back->isEnabled() && back->isVisible()) back->setFocus(Qt::OtherFocusReason);
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    QPointer<QPushButton> button_;
    QPointer<QWidget> focus_;  // the widget that had focus before, usually the button itself
    QString text_;
    bool wasEnabled_ = true;
};

void reportFailure(QPushButton* button, const std::function<void(const std::string&)>& showError,
                   const std::string& why)
{
    try {
        if (showError) {
            showError(why);
            return;
        }
        QMessageBox::warning(button ? button->window() : nullptr, QStringLiteral("Tivalo Varev"),
                             toQ(std::string(failureLead) + "\n" + why));
    } catch (...) {
        // Nothing more can be done from here; the button is already usable again.
    }
}

}  // namespace

QString busyButtonText()
{
    return QStringLiteral("Regner…");
}

void runBusy(QPushButton* button, const std::function<void()>& command,
             const std::function<void(const std::string&)>& showError)
{
    QPointer<QPushButton> guard(button);
    std::string failure;
    bool failed = false;
    try {
        BusyScope busy(button);
        // Only the button painted: a pass of the event loop here laid the whole page out, which
        // the result laid out again after the command, 8–14 ms of a circuit's "Beregn".
        if (button && button->isVisible()) button->repaint();
        command();
    } catch (const std::exception& e) {
        failed = true;
        failure = e.what();
    } catch (...) {
        failed = true;
        failure = "ukendt fejl";
    }
    // Reported after the scope has restored the button, so a modal warning sees it usable.
    if (failed) reportFailure(guard, showError, failure);
}

bool askYesNo(QWidget* parent, const QString& title, const QString& text, const QString& yesText)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent,
                    Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    QPushButton* yes = box.addButton(yesText, QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Nej"), QMessageBox::NoRole);
    for (QPushButton* button : {yes, no}) button->setCursor(Qt::PointingHandCursor);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

QString askText(QWidget* parent, const QString& title, const QString& label, const QString& text, bool* ok)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(text);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Annuller"));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (ok) *ok = accepted;
    return accepted ? dialog.textValue() : QString();
}

QString pdfFileName(const QString& title)
{
    return pdfFileName(title, QDateTime::currentDateTime());
}

QString pdfFileName(const QString& title, const QDateTime& at)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString name = title;
    for (QChar& c : name)
        if (forbidden.contains(c) || c.unicode() < 0x20) c = QLatin1Char('-');
    return name + QLatin1Char(' ') + at.toString(QStringLiteral("yyyy-MM-dd HH.mm")) + QStringLiteral(".pdf");
}

Page* pageHolding(QWidget* widget)
{
    for (QWidget* up = widget; up; up = up->parentWidget())
        if (auto* page = qobject_cast<Page*>(up)) return page;
    return nullptr;
}

namespace {

void takeItems(QLayout* layout, QWidget* keeper, Page* page)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hiding the focused widget would hand the focus on through the window's tab chain.
            QWidget* focus = widget->window()->focusWidget();
            if (focus && (focus == widget || widget->isAncestorOf(focus))) {
                if (keeper)
                    keeper->setFocus(Qt::OtherFocusReason);
                else if (page)
                    page->holdFocus(focus);
            }
            widget->hide();
            widget->setObjectName(QString());
            for (QObject* part : widget->findChildren<QObject*>()) part->setObjectName(QString());
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            takeItems(inner, keeper, page);
        }
        delete item;
    }
}

}  // namespace

void nameParts(std::initializer_list<std::pair<QObject*, const char*>> parts)
{
    for (const auto& [part, name] : parts)
        if (part) part->setObjectName(QLatin1String(name));
}

void clearLayout(QLayout* layout, QWidget* keeper)
{
    if (!layout) return;
    // On a page, the page holds a focus its rebuild takes away and hands it to the widget made in
    // its place (Page::holdFocus).
    Page* page = keeper ? nullptr : pageHolding(layout->parentWidget());
    if (!keeper && !page) keeper = layout->parentWidget();
    takeItems(layout, keeper, page);
}

void returnFocus(QWidget* keeper, QWidget* target)
{
    if (!keeper || !target) return;
    if (keeper->window()->focusWidget() == keeper) target->setFocus(Qt::OtherFocusReason);
}

QScrollArea* outerScrollAreaHolding(const QWidget* widget, const QWidget* root)
{
    QScrollArea* outer = nullptr;
    for (QWidget* up = widget->parentWidget(); up && up != root; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up);
            area && area->widget() && (area->widget() == widget || area->widget()->isAncestorOf(widget)))
            outer = area;
    return outer;
}

std::vector<QWidget*> tabStopsAsShown(QWidget* root)
{
    // A scroll area inside root stands as one block where it is; what it holds follows in the
    // order of its own content, wherever that is scrolled to.
    struct Stop {
        QWidget* widget;
        QRect rect;  // in root's coordinates
        QScrollArea* area;
    };
    std::vector<Stop> stops;
    const auto isStop = [root](const QWidget* w) {
        return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(root) && !w->focusProxy();
    };
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (outerScrollAreaHolding(w, root)) continue;
        auto* area = qobject_cast<QScrollArea*>(w);
        if (area && !(area->widget() && area->widget()->isVisibleTo(root))) area = nullptr;
        if (area || isStop(w)) stops.push_back({w, QRect(w->mapTo(root, QPoint(0, 0)), w->size()), area});
    }
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Stop& a, const Stop& b) { return a.rect.top() < b.rect.top(); });
    std::vector<QWidget*> out;
    for (std::size_t first = 0; first < stops.size();) {
        std::size_t end = first + 1;
        while (end < stops.size() && stops[end].rect.top() < stops[first].rect.center().y()) ++end;
        std::stable_sort(stops.begin() + static_cast<std::ptrdiff_t>(first),
                         stops.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const Stop& a, const Stop& b) { return a.rect.left() < b.rect.left(); });
        for (std::size_t i = first; i < end; ++i) {
            if (isStop(stops[i].widget)) out.push_back(stops[i].widget);
            if (stops[i].area) {
                QWidget* content = stops[i].area->widget();
                if (isStop(content)) out.push_back(content);
                const std::vector<QWidget*> inside = tabStopsAsShown(content);
                out.insert(out.end(), inside.begin(), inside.end());
            }
        }
        first = end;
    }
    return out;
}

void orderTabsAsShown(QWidget* root)
{
    const std::vector<QWidget*> stops = tabStopsAsShown(root);
    for (std::size_t i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);
}

bool focusFirstEmptyField(QWidget* root)
{
    QLineEdit* first = nullptr;
    for (QWidget* stop : tabStopsAsShown(root)) {
        auto* edit = qobject_cast<QLineEdit*>(stop);
        if (!edit || edit->isReadOnly() || !takesValue(edit)) continue;
        if (edit->text().isEmpty()) {
            edit->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (!first) first = edit;
    }
    if (first) first->setFocus(Qt::OtherFocusReason);
    return first != nullptr;
}

}  // namespace app
