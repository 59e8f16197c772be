/*
 * Carries a calculator page from its button row to a shown sheet. run() asks the subclass for a
 * solve bound to the inputs just read, showSolverResult wraps it in a producer that the result
 * area can call again, and the returned record decides between sheet and message. An exception
 * from the solve becomes a failed record there, while one thrown during reading reaches the
 * button's or the key's handler. A subclass adds its fields first and calls addButtons last, since
 * that call makes the message view and connects Enter for the fields that exist by then.
 */
#include "tools/pages/tool_page.h"

#include "core/html.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/strings.h"
#include "tools/solvers/calc_tables.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/page_host.h"
#include "widgets/page_utils.h"
#include "widgets/result_area.h"
#include "widgets/route_heading.h"
#include "widgets/sheet.h"
#include "widgets/sheet_view.h"
#include "widgets/value_field.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <memory>
#include <utility>

namespace app {

ToolPage::ToolPage(PageHost* host_, const std::string& route, const QString& hint) : Page(nullptr), host(host_)
{
    card_ = addCard();
    addRouteHeading(card_, route);
    if (!hint.isEmpty()) card_->addHint(hint);
    resultArea = new ResultArea(host, routePdfTitle(route), this);
    resultArea->hide();
    connect(resultArea->view(), &SheetView::textShown, this, [this] {
        // Taking the flag resets it, so a run scrolls at most once and text shown later by a
        // rebuild leaves the user's scroll position alone.
        if (std::exchange(scrollWhenShown_, false)) scrollToWidget(resultArea);
    });
}

QHBoxLayout* ToolPage::addButtons(const QString& primary, bool withClear, const QString& extra)
{
    QHBoxLayout* row = card_->addButtonRow();
    primaryButton = addButton(card_, row, primary, Look::primary);
    connect(primaryButton, &QPushButton::clicked, this, [this] {
        runBusy(
            primaryButton, [this] { run(); }, [this](const std::string& why) { showMessage(htmlFailureBox(why)); });
    });
    if (withClear) {
        clearButton = addButton(card_, row, QStringLiteral("Ryd"));
        connect(clearButton, &QPushButton::clicked, this, &ToolPage::clearAll);
    }
    if (!extra.isEmpty()) {
        extraButton = addButton(card_, row, extra);
        connect(extraButton, &QPushButton::clicked, this, [this] {
            // Qt does not support exceptions leaving a slot, so a failure of the page's extra
            // action has to be caught here and shown as the message.
            try {
                extraAction();
            } catch (const std::exception& e) {
                showMessage(htmlFailureBox(e.what()));
            }
        });
    }
    messageView = new SheetView(card_);
    messageView->setMaximumHeight(200);
    messageView->hide();
    card_->layout->addWidget(messageView);
    addWidget(resultArea, 1);
    // ResultArea has a show of its own that takes a producer, so the plain widget call is named by
    // its class. It undoes the hide from the constructor, now that the area has its place in the
    // page.
    resultArea->QWidget::show();
    nameParts({{primaryButton, "primaryButton"},
               {clearButton, "clearButton"},
               {extraButton, "extraButton"},
               {messageView, "messageView"},
               {resultArea, "resultArea"}});
    for (ValueField* field : card_->fields()) connect(field, &ValueField::enterPressed, this, &ToolPage::runFromKey);
    return row;
}

void ToolPage::runFromKey()
{
    try {
        run();
    } catch (const std::exception& e) {
        showMessage(htmlFailureBox(e.what()));
    }
}

void ToolPage::run()
{
    if (messageView) messageView->hide();
    // Written on the background work, the last sheet goes at once, so that no old figure stands
    // meanwhile.
    scrollWhenShown_ = false;
    if (inBackground_) resultArea->clear();
    // readInputs() runs before the area is touched by this call, and only the solve it returns is
    // kept. The catch in showSolverResult does not cover the reading itself.
    const fl::ToolOut record = showSolverResult(resultArea, readInputs(), htmlFailureBox, inBackground_);
    if (!record.ok) {
        // A failed record may have no message; then the page is left with neither sheet nor
        // message.
        if (!record.message.empty()) showMessage(record.message);
        return;
    }
    if (host)
        for (const fl::ToolValue& value : record.values) host->addResult(value.name, value.value, value.unit);
    // With the text already in, the page can scroll at once. Otherwise the size to scroll to is
    // not there yet, and the flag leaves the scroll to textShown.
    if (resultArea->view()->textPending())
        scrollWhenShown_ = true;
    else
        scrollToWidget(resultArea);
}

fl::ToolOut showSolverResult(ResultArea* area, std::function<fl::ToolOut()> solve,
                             std::function<std::string(const std::string&)> failure, bool keepingStart)
{
    // Shared with the producer, which the area keeps for rebuilds after this function has
    // returned. Each rebuild writes to it, and the caller gets a copy from the first run.
    auto record = std::make_shared<fl::ToolOut>();
    // The producer runs now and again on every rebuild; an exception from a solver ends that run
    // as a failed one instead of leaving the view.
    SheetProducer producer = [solve = std::move(solve), failure = std::move(failure), record]() -> fl::SheetText {
        try {
            *record = solve();
        } catch (const std::exception& e) {
            *record = fl::ToolOut();
            // A throwing solve leaves the record of the run before in place, so it is replaced
            // whole; otherwise its old ok and sheet would pass for the outcome of this run.
            record->message = failure(e.what());
        }
        return record->ok ? record->sheet : fl::SheetText();
    };
    if (keepingStart)
        area->showKeepingStart(std::move(producer));
    else
        area->show(std::move(producer));
    // Reached only for the first run. A rebuild that fails later just yields an empty sheet text.
    if (!record->ok) area->clear();
    return *record;
}

void ToolPage::showMessage(const std::string& html)
{
    if (!messageView) return;
    const Sheet sheet = buildSheet([html] { return html; });
    messageView->setSheet(sheet);
    messageView->show();
    scrollIntoView(messageView);
}

void ToolPage::clearAll()
{
    fillFields(card_, true);
    resultArea->clear();
    if (messageView) messageView->hide();
    afterClear();
}

void ToolPage::onShown()
{
    // The card's own rows (a table's cells, a form rebuilt with a choice) count as its fields.
    focusFirstEmptyField(card_);
}

void ToolPage::onSettingsChanged()
{
    resultArea->view()->rebuild();
}

ValueField* addToolField(Card* card, const fl::ToolField& row)
{
    return addToolField(card, row, toQ(row.initial));
}

ValueField* addToolField(Card* card, const fl::ToolField& row, const QString& start)
{
    ValueField* field = card->addField(toQ(row.id), row.label, row.unit, start);
    field->percentAs = row.percent;
    field->quantity = row.quantity;
    // Comes last because addField has already put in the start text, before the per cent setting
    // and the quantity were known; the reading of that text has to be made again with both.
    field->updateInterpretation();
    return field;
}

void stylePreview(SheetView* view)
{
    setLook(view, Look::preview);
    view->document()->setDocumentMargin(10);
}

}  // namespace app
