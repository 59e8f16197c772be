/*
 * Assembles the widgets the guide pages have in common and routes their links and state. A page
 * adds the header card, puts a chip row into it and then adds the sheet view; ownership follows
 * the Qt parents, so the returned pointers are only borrowed. A link clicked in the view is tried
 * against the page's own prefixes and otherwise handed to the host, with failures turned into a
 * message in the view. State and flash-card options go through the shared data store.
 */
#include "reference/pages/guide_frame.h"

#include "core/html.h"
#include "core/json.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "practice/pages/formelkort_page.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/flow_layout.h"
#include "widgets/page.h"
#include "widgets/page_host.h"
#include "widgets/sheet.h"
#include "widgets/sheet_view.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace app {

namespace {

constexpr int chipSpacing = 6;

// The button is also the context object, so the connection ends with it. An empty onClick makes
// the click do nothing, where calling it would throw.
void connectClick(QPushButton* button, std::function<void()> onClick)
{
    QObject::connect(button, &QPushButton::clicked, button, [onClick = std::move(onClick)] {
        if (onClick) onClick();
    });
}

}  // namespace

Card* addGuideHeader(Page* page, const QString& crumb, const QString& title, const QString& hint)
{
    Card* card = page->addCard();
    card->addCrumb(crumb);
    card->addTitle(title);
    card->addHint(hint);
    return card;
}

SheetView* addGuideSheet(Page* page)
{
    auto* view = new SheetView(page);
    page->addWidget(view, 1);
    return view;
}

ChipRow addChipRow(Card* card)
{
    ChipRow row;
    row.holder = new QWidget(card);
    row.layout = new FlowLayout(row.holder, chipSpacing, chipSpacing);
    card->layout->addWidget(row.holder);
    return row;
}

// Sets the mark once, at creation. The click handler added here only runs onClick, so a page that
// moves the choice calls markChip itself.
QPushButton* addRowChip(const ChipRow& row, const QString& text, bool selected, std::function<void()> onClick)
{
    QPushButton* chip = makeChip(text, row.holder);
    markChip(chip, selected);
    connectClick(chip, std::move(onClick));
    row.layout->addWidget(chip);
    return chip;
}

QPushButton* addRowButton(const ChipRow& row, const QString& text, std::function<void()> onClick)
{
    QPushButton* button = makeButton(text, row.holder);
    connectClick(button, std::move(onClick));
    row.layout->addWidget(button);
    return button;
}

void markChip(QPushButton* chip, bool selected)
{
    setLookState(chip, LookState::chosen, selected);
}

QPushButton* makeTabButton(const QString& text, QWidget* parent)
{
    QPushButton* tab = makeButton(text, parent);
    setLook(tab, Look::tab);
    return tab;
}

void markTab(QPushButton* tab, bool on)
{
    setLookState(tab, LookState::chosen, on);
}

// The order of the list matters when one prefix begins another: the longer must come first. For
// "fm:dc/ohm" and the prefix "fm:", the handler gets "dc/ohm". It is called unchecked, so it must
// not be empty.
bool handleOwnLink(const QString& href, const std::vector<LinkPrefix>& prefixes)
{
    for (const LinkPrefix& own : prefixes) {
        if (href.startsWith(own.prefix, Qt::CaseSensitive)) {
            own.handle(toStd(href.mid(own.prefix.size())));
            return true;
        }
    }
    return false;
}

// The handlers run inside a Qt signal, which exceptions must not leave, so both catches turn them
// into a message; host->handleLink is covered too. A null host drops links that no prefix takes.
// The host is held as a plain pointer and must outlive the handler.
std::function<void(const QString&)> guideLinkHandler(PageHost* host, std::vector<LinkPrefix> prefixes,
                                                     std::function<void(const std::string&)> showMessage)
{
    return [host, prefixes = std::move(prefixes), showMessage = std::move(showMessage)](const QString& href) {
        try {
            if (!handleOwnLink(href, prefixes) && host) host->handleLink(href);
        } catch (const std::exception& e) {
            showMessage(htmlFailureBox(e.what()));
        } catch (...) {
            showMessage(htmlFailureBox(std::string()));
        }
    };
}

void connectGuideLinks(SheetView* view, PageHost* host, std::vector<LinkPrefix> prefixes)
{
    // The view is the context object, so the lambda that holds it cannot run after the view is
    // gone.
    QObject::connect(view, &SheetView::action, view,
                     guideLinkHandler(host, std::move(prefixes), [view](const std::string& message) {
                         view->setSheet(Sheet{message, {}, {}});
                     }));
}

void storeGuideState(const std::string& key, const std::string& value)
{
    dataStore().put(key, Json(value));
}

}  // namespace app

namespace app {

// Works on a copy and keeps the other stored options, including a mode already chosen. Section
// "ac" gives the deck "inst:ac".
Json flashCardOptionsForDeck(const Json& stored, const std::string& section)
{
    Json options = stored.isObject() ? stored : Json::object();
    options["deck"] = Json("inst:" + section);
    if (!options.has("mode")) options["mode"] = Json("nf");
    return options;
}

// The options are stored before navigating, so the new deck is in place when the page opens.
// Unlike in guideLinkHandler, host must not be null here.
void openInstallDeck(PageHost* host, const std::string& section)
{
    dataStore().put(kCardOptionsKey, flashCardOptionsForDeck(dataStore().get(kCardOptionsKey), section));
    host->navigate(QStringLiteral("formelkort"));
}

}  // namespace app
