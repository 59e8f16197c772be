/*
 * Runs flash-card practice: the learner picks a deck and a direction, then sees, turns and grades
 * cards round by round. The constructor builds the widgets and wires the combo boxes, buttons,
 * shortcuts and face links to small handlers. These change deck, mode or round, and draw() then
 * rebuilds the box overview, the face and the buttons from that state. Progress per card lives in
 * the shared fl::cardSchedule(), which outlasts a round, while deck and mode are kept in the data
 * store. Coming back to the page rereads the stored deck, so another page can choose one by
 * writing it first.
 */
#include "practice/pages/formelkort_page.h"

#include "core/json.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "core/strings.h"
#include "formulas/lookups.h"
#include "practice/engine/card_faces.h"
#include "practice/engine/categories.h"
#include "practice/engine/practice_stats.h"
#include "widgets/flow_layout.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/page_host.h"
#include "widgets/page_utils.h"
#include "widgets/sheet.h"
#include "widgets/sheet_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace app {

// The value is an object with the strings "deck" and "mode", such as
// {"deck":"Matematik","mode":"nf"}.
const char* const kCardOptionsKey = "fc_opt";

namespace {

const ReadStoreKeys cardOptionKeys([] { return StoreKeys{{kCardOptionsKey, readsObject}}; });

const char* const kHint =
    "Lær formlerne udenad. Se på kortet, sig eller skriv svaret, og vend kortet (mellemrum). Svar ærligt: kort du "
    "ikke kan, kommer igen om lidt – kort du kan, kommer først igen om nogle dage. Tasterne 1, 2 og 3 virker også.";

// The first part follows "inst:" in the deck key, so {"ip", "IP-koder"} becomes an entry with the
// data "inst:ip". The size is written out: with fewer than 7 pairs the rest would hold null
// pointers, which the std::string built from them in the constructor cannot take.
const std::array<std::pair<const char*, const char*>, 7> kInstallSections = {{
    {"farve", "Ledningsfarver"},
    {"ip", "IP-koder"},
    {"sym", "El-symboler"},
    {"plan", "Plantegning"},
    {"sikring", "Sikringer"},
    {"maal", "Måling"},
    {"test", "Test af installation"},
}};

// Falls back when options is no object or the entry is no string, so a damaged store still gives a
// usable choice. One branch is a fresh Json(), so the conditional yields a temporary; binding it
// to value keeps it alive until the return.
std::string optionString(const Json& options, const char* name, const char* fallback)
{
    const Json& value = options.isObject() ? options.get(name) : Json();
    return value.isString() ? value.str() : fallback;
}

}  // namespace

FormelkortPage::FormelkortPage(PageHost* pageHost) : Page(nullptr), host(pageHost)
{
    // Read first, as the combo boxes are set from deck and mode further down. With nothing stored
    // the page starts on all formulas, name to formula.
    const Json options = dataStore().get(kCardOptionsKey);
    deck = optionString(options, "deck", "alle");
    mode = optionString(options, "mode", "nf");

    Card* header = addCard();
    header->addCrumb(QStringLiteral("Øv dig"));
    header->addTitle(QStringLiteral("Formelkort"));
    header->addHint(QString::fromUtf8(kHint));

    // The choices wrap onto further rows in a narrow window.
    auto* rowHolder = new QWidget(header);
    auto* row = new FlowLayout(rowHolder, 8, 6);
    row->setContentsMargins(0, 0, 0, 0);
    // Each label stays with its combo box when the row wraps.
    deckCombo = new QComboBox(header);
    deckCombo->setCursor(Qt::PointingHandCursor);
    // The width is reckoned from 16 characters, not from the longest entry, so a long deck name
    // does not widen the page.
    deckCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    deckCombo->setMinimumContentsLength(16);
    row->addWidget(labelledControl(new QLabel(QStringLiteral("Kort")), deckCombo, rowHolder));
    modeLabel = new QLabel(QStringLiteral("Retning"));
    modeCombo = new QComboBox(header);
    modeCombo->setCursor(Qt::PointingHandCursor);
    modeChoice = labelledControl(modeLabel, modeCombo, rowHolder);
    row->addWidget(modeChoice);
    QPushButton* reset = makeButton(QStringLiteral("Nulstil kortene"), header);
    row->addWidget(reset);
    header->layout->addWidget(rowHolder);

    boxView = new SheetView(header);
    boxView->setMaximumHeight(110);
    header->layout->addWidget(boxView);

    cardCard = addCard();
    faceView = new SheetView(cardCard);
    faceView->setMinimumHeight(220);
    cardCard->layout->addWidget(faceView);
    buttonBar = new QWidget(cardCard);
    // The grades wrap onto further rows in a narrow window rather than widen the page.
    buttonLayout = new FlowLayout(buttonBar, 8, 6);
    buttonLayout->setContentsMargins(0, 6, 0, 0);
    buttonLayout->setRowAlignment(Qt::AlignCenter);
    cardCard->layout->addWidget(buttonBar);

    // Tests find the parts by these names.
    nameParts({{deckCombo, "deckCombo"},
               {modeLabel, "modeLabel"},
               {modeChoice, "modeChoice"},
               {modeCombo, "modeCombo"},
               {boxView, "boxView"},
               {faceView, "faceView"},
               {buttonBar, "buttonBar"},
               {buttonLayout, "buttonLayout"}});

    // The key travels as the entry's data. The handlers and showEntry() go by it alone, so a label
    // can be indented or reworded without touching stored choices.
    auto addDeck = [this](const QString& text, const std::string& key) { deckCombo->addItem(text, toQ(key)); };
    addDeck(QStringLiteral("Alle formler"), "alle");
    addDeck(QStringLiteral("El-lære"), "El-lære");
    if (fl::isCategoryAvailable("tf")) addDeck(QStringLiteral("Trefaset"), "Trefaset");
    addDeck(QStringLiteral("Matematik"), "Matematik");
    // rfind with position 0 can match only at the very start, which makes it a prefix test: just
    // the keys beginning with "sub:" become indented entries.
    for (const std::string& key : fl::exerciseCategories())
        if (key.rfind("sub:", 0) == 0) addDeck(toQ("   " + fl::categoryDisplayName(key, true)), key);
    if (fl::isPageOpen("ordliste")) addDeck(QStringLiteral("Ordlisten"), "gl");
    if (fl::isPageOpen("install")) {
        addDeck(QStringLiteral("Alt om installation"), "inst");
        for (const auto& [key, label] : kInstallSections)
            addDeck(toQ(std::string("   ") + label), std::string("inst:") + key);
    }
    modeCombo->addItem(QStringLiteral("Navn → formel"), QStringLiteral("nf"));
    modeCombo->addItem(QStringLiteral("Formel → navn"), QStringLiteral("fn"));
    // A stored key without an entry leaves the combo box as it is, while deck keeps the key.
    showEntry(deckCombo, deck);
    showEntry(modeCombo, mode);
    showModeChoice();

    // Connected only now, after filling and selecting: the first entry added to an empty combo box
    // already changes its index, and the handler would then overwrite the stored options.
    connect(deckCombo, &QComboBox::currentIndexChanged, this, [this] {
        deck = toStd(deckCombo->currentData().toString());
        saveOptions();
        showModeChoice();
        round.active = false;
        draw();
    });
    // Unlike a change of deck, this leaves the round running: the direction only alters how the
    // same card is drawn.
    connect(modeCombo, &QComboBox::currentIndexChanged, this, [this] {
        mode = toStd(modeCombo->currentData().toString());
        saveOptions();
        draw();
    });
    connect(reset, &QPushButton::clicked, this, [this] { resetDeck(); });
    connect(faceView, &SheetView::action, this, &FormelkortPage::followFaceLink);
    // Mouse events of a scroll area arrive at its viewport, so the filter has to sit there to see
    // clicks on the face.
    faceView->viewport()->installEventFilter(this);
    addKeys();
}

// Space or Enter turns the card, 1 to 3 grade it, while the focus is on the page; a focused
// choice box keeps its own keys, a focused button its Space and Enter, and a text field takes its
// typing before any shortcut.
void FormelkortPage::addKeys()
{
    auto add = [this](const QKeySequence& sequence, std::function<void()> act) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, this, [this, act = std::move(act)] {
            // Before a round, and after its last card, the keys do nothing.
            if (hasCurrentCard()) act();
        });
        return shortcut;
    };
    std::vector<QShortcut*> turnKeys, gradeKeys;
    // Return and the keypad's Enter are separate key codes and both count as Enter; only Space
    // passes false.
    for (const int key : {int(Qt::Key_Space), int(Qt::Key_Return), int(Qt::Key_Enter)})
        turnKeys.push_back(add(QKeySequence(key), [this, key] { turnKey(key != Qt::Key_Space); }));
    // Grade 0 is key 1 and grade 2 is key 3. Each digit is registered twice, since one typed on
    // the keypad carries KeypadModifier and would not match the plain sequence.
    for (int grade = 0; grade < 3; ++grade)
        for (const int pad : {0, int(Qt::KeypadModifier)})
            gradeKeys.push_back(add(QKeySequence(pad | (Qt::Key_1 + grade)), [this, grade] {
                // Only a turned card can be graded; a 3 pressed on the front is ignored.
                if (round.flipped) this->grade(grade);
            }));
    // An enabled shortcut takes its key before the focused widget sees it, hence the switching by
    // focus. With the page as context the connection ends with it, so the copied shortcut pointers
    // are not used after their parent is gone.
    connect(qApp, &QApplication::focusChanged, this, [turnKeys, gradeKeys](QWidget*, QWidget* now) {
        const bool choice = qobject_cast<QComboBox*>(now) != nullptr;
        const bool button = qobject_cast<QAbstractButton*>(now) != nullptr;
        for (QShortcut* shortcut : turnKeys) shortcut->setEnabled(!choice && !button);
        for (QShortcut* shortcut : gradeKeys) shortcut->setEnabled(!choice);
    });
}

void FormelkortPage::turnKey(bool enter)
{
    if (enter && faceView->hasFocus()) {
        const QString link = faceView->focusedLink();
        if (!link.isEmpty()) {
            followFaceLink(link);
            return;
        }
    }
    // A card already turned stays turned; these keys do not turn it back.
    if (!round.flipped) flip();
}

// Reached both by a click on the face and by Enter through turnKey(). "go:ohm" navigates to "ohm";
// the hint redraws the front with hintShown set and does not count as turning the card.
void FormelkortPage::followFaceLink(const QString& href)
{
    if (href.startsWith(QStringLiteral("go:"))) {
        host->navigate(href.mid(3));
    } else if (href == QStringLiteral("fc:hint") && hasCurrentCard()) {
        round.hintShown = true;
        draw();
    }
}

bool FormelkortPage::showEntry(QComboBox* combo, const std::string& key)
{
    const int index = combo->findData(toQ(key));
    if (index < 0) return false;
    // In onShown() the handlers are already connected; without the block, selecting the entry
    // would run the deck handler and save the options again.
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(index);
    return true;
}

void FormelkortPage::showModeChoice()
{
    // The deck's own cards decide, so a glossary deck that falls back to the formulas keeps it.
    const std::vector<std::string> cards = fl::deckCards(deck);
    // The first card speaks for the whole deck: "gl:Strøm" hides the direction, "ohm" shows it,
    // and so does an empty deck.
    const bool formulaCards =
        cards.empty() || (cards.front().rfind("gl:", 0) != 0 && cards.front().rfind("in:", 0) != 0);
    modeChoice->setVisible(formulaCards);
}

// A finished round stays active with pos equal to the number of cards. draw() relies on that
// difference to show the summary instead of a card.
bool FormelkortPage::hasCurrentCard() const
{
    return round.active && round.pos < round.cards.size();
}

void FormelkortPage::saveOptions()
{
    Json options = Json::object();
    options["deck"] = deck;
    options["mode"] = mode;
    dataStore().put(kCardOptionsKey, options);
}

void FormelkortPage::skipCard()
{
    // The check for a current card must come first: it ensures pos is below the size, so the
    // unsigned subtraction cannot wrap. The last card has nothing to go behind and stays.
    if (!hasCurrentCard() || round.cards.size() - round.pos < 2) return;
    // Copied before the erase, which would leave a reference dangling. pos stays put and the next
    // card slides into its place: at pos 0, A B C becomes B C A.
    const std::string id = round.cards[round.pos];
    round.cards.erase(round.cards.begin() + static_cast<std::ptrdiff_t>(round.pos));
    round.cards.push_back(id);
}

int FormelkortPage::boxes()
{
    const std::vector<std::string> ids = fl::deckCards(deck);
    const double now = fl::nowMs();
    std::array<int, 6> counts{};
    int ready = 0;
    const fl::CardSchedule& schedule = fl::cardSchedule();
    for (const std::string& id : ids) {
        auto found = schedule.find(id);
        // Column 0 is for cards without a schedule entry. The clamp keeps the index inside the six
        // counters, so a stored box of 7 would count in column 5.
        const int column = found == schedule.end() ? 0 : std::clamp<int>(found->second.box, 0, 5);
        ++counts[static_cast<std::size_t>(column)];
        // New cards are ready at once, the others when their due time has come.
        if (found == schedule.end() || now >= found->second.due) ++ready;
    }
    std::string html = "<table class=\"kvgrid\" width=\"100%\"><tr>";
    for (std::size_t i = 0; i < counts.size(); ++i)
        html += "<td class=\"kv\" align=\"center\"><span class=\"val\">" + intToString(counts[i]) +
                "</span><br><span class=\"k\">" +
                (i == 0 ? std::string("Nye") : "Kasse " + intToString(static_cast<int>(i))) + "</span></td>";
    html += "</tr></table><p class=\"crumb\">" + intToString(static_cast<int>(ids.size())) + " kort i alt · " +
            intToString(ready) + " klar nu. Kasse 1 = kan ikke endnu … kasse 5 = sidder fast.</p>";
    // The builder holds its own copy of the text and so does not depend on this call's local
    // string.
    boxView->setBuilder([html] { return html; });
    return ready;
}

void FormelkortPage::draw()
{
    // Counted afresh on each draw, since a grade or a reset changes it; without a current card the
    // number decides which button is offered.
    const int ready = boxes();
    // The buttons are made anew: a focus held by one of them goes to the card, not on to the
    // next widget in the window.
    const bool focusInBar = buttonBar->isAncestorOf(QApplication::focusWidget());
    // draw() often runs inside the click of one of these buttons, so they are hidden at once but
    // deleted later; deleting one here would destroy it in the middle of its own signal. The
    // layout item taken out belongs to the caller and is deleted separately.
    while (QLayoutItem* item = buttonLayout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    // A round belongs to the deck it was built from, so a mismatch ends it.
    if (round.active && round.deck != deck) round.active = false;

    auto addButton = [this](QPushButton* button, std::function<void()> onClick) {
        buttonLayout->addWidget(button);
        connect(button, &QPushButton::clicked, this, [onClick = std::move(onClick)] { onClick(); });
    };
    auto sheetOf = [](const std::string& html) { return Sheet{html, {}, {}}; };

    // The order of the branches matters: a current card, then a round with none left, then no
    // round with cards ready, and last no round and nothing ready.
    if (hasCurrentCard()) {
        const std::string id = round.cards[round.pos];
        const auto found = fl::cardSchedule().find(id);
        const std::string label =
            found != fl::cardSchedule().end() ? "kasse " + intToString(found->second.box) : std::string("nyt kort");
        const std::string head = "<p class=\"crumb\">Kort " + intToString(static_cast<int>(round.pos + 1)) + " af " +
                                 intToString(static_cast<int>(round.cards.size())) + " &nbsp;·&nbsp; " + label + "</p>";
        // Copied so that the builder shows the card as it stood at this draw, not whatever the
        // members hold when it runs.
        const std::string cardMode = mode;
        const bool flipped = round.flipped;
        const bool hint = round.hintShown;
        faceView->setBuilder(
            [head, id, cardMode, flipped, hint] { return head + fl::cardFaceHtml(id, cardMode, flipped, hint); });
        if (!round.flipped) {
            addButton(makePrimaryButton(QStringLiteral("Vend kortet  [mellemrum]"), buttonBar), [this] { flip(); });
            addButton(makeButton(QStringLiteral("Spring over"), buttonBar), [this] {
                skipCard();
                draw();
            });
        } else {
            QPushButton* no = makeButton(QStringLiteral("✗ Kunne ikke  [1]"), buttonBar);
            setTone(no, Tone::bad);
            addButton(no, [this] { grade(0); });
            QPushButton* almost = makeButton(QStringLiteral("~ Næsten  [2]"), buttonBar);
            setTone(almost, Tone::amber);
            addButton(almost, [this] { grade(1); });
            addButton(makePrimaryButton(QStringLiteral("✓ Kunne den  [3]"), buttonBar), [this] { grade(2); });
        }
    } else if (round.active) {
        // gradeCounts is indexed by the value given to grade(): 0 for "Kunne ikke", 1 for
        // "Næsten", 2 for "Kunne den".
        faceView->setSheet(sheetOf(
            "<h3 class=\"sh center\">Runden er færdig</h3><p class=\"center hint0\">✓ Kunne: <b>" +
            intToString(round.gradeCounts[2]) + "</b> &nbsp;·&nbsp; ~ Næsten: <b>" + intToString(round.gradeCounts[1]) +
            "</b> &nbsp;·&nbsp; ✗ Kunne ikke: <b>" + intToString(round.gradeCounts[0]) + "</b></p>"));
        if (ready > 0)
            addButton(makePrimaryButton(QStringLiteral("Næste runde"), buttonBar), [this] { startRound(false); });
        else
            addButton(makePrimaryButton(QStringLiteral("Øv alligevel"), buttonBar), [this] { startRound(true); });
    } else if (ready > 0) {
        // Say how many the round takes, beside the box overview's count of all that are ready.
        const std::string inRound = intToString(std::min(ready, 20));
        // With 35 ready this says 20 cards out of the 35, with 12 just 12. The 20 has to agree
        // with the largest round fl::buildCardRound() makes.
        faceView->setSheet(
            sheetOf("<p class=\"center hint0\">Runden har " + inRound + " kort" +
                    (ready > 20 ? " – af de " + intToString(ready) + ", der er klar nu" : std::string()) + ".</p>"));
        addButton(makePrimaryButton(QStringLiteral("Start"), buttonBar), [this] { startRound(false); });
    } else {
        faceView->setSheet(
            sheetOf("<p class=\"center hint0\">Alle kort i bunken er lært for nu – kom tilbage i morgen.</p>"));
        addButton(makeButton(QStringLiteral("Øv alligevel"), buttonBar), [this] { startRound(true); });
    }
    // Done last, when the new face and buttons are in place; whether the bar had the focus had to
    // be noted before its buttons were hidden.
    if (focusInBar) faceView->setFocus(Qt::OtherFocusReason);
}

void FormelkortPage::grade(int value)
{
    if (!hasCurrentCard()) return;
    // Moves the round on and updates the schedule. After a 0 on the first of n new cards, pos is
    // 1, the round holds n + 1 cards and the card is in box 1.
    fl::gradeCard(round, value);
    draw();
}

void FormelkortPage::flip()
{
    if (!hasCurrentCard()) return;
    round.flipped = true;
    draw();
}

void FormelkortPage::startRound(bool anyway)
{
    // With anyway set, a round is asked for though nothing is ready. A deck without cards gives an
    // active round of none, and draw() goes straight to the summary with zeros.
    fl::buildCardRound(round, deck, anyway);
    draw();
    faceView->setFocus(Qt::OtherFocusReason);  // the round is on the card, also after a key or a link
}

void FormelkortPage::resetDeck()
{
    if (!askYesNo(this, QStringLiteral("Nulstil"),
                  QStringLiteral("Vil du nulstille kortene i denne bunke? Så starter de alle som nye.")))
        return;
    // Only this deck's entries go; progress on cards outside it stays. The schedule is keyed by
    // card, so a card that is also in another deck starts as new there too. Erasing a card without
    // an entry does nothing.
    for (const std::string& id : fl::deckCards(deck)) fl::cardSchedule().erase(id);
    fl::saveCardSchedule();
    round.active = false;
    draw();
}

bool FormelkortPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == faceView->viewport()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A click on a link is left to the view, which reports it through its action signal;
        // otherwise asking for the hint would also turn the card. Clicks on a turned card pass
        // through as well.
        if (hasCurrentCard() && !round.flipped && faceView->anchorAt(mouse->position().toPoint()).isEmpty()) {
            flip();
            return true;
        }
    }
    return Page::eventFilter(watched, event);
}

void FormelkortPage::onShown()
{
    const Json options = dataStore().get(kCardOptionsKey);
    const Json& stored = options.isObject() ? options.get("deck") : Json();
    // An unchanged deck keeps its round, so a learner who follows a "go:" link and returns finds
    // the same card.
    if (stored.isString() && stored.str() != deck) {
        deck = stored.str();
        showEntry(deckCombo, deck);
        round.active = false;
    }
    draw();
}

void FormelkortPage::onSettingsChanged()
{
    draw();
}

}  // namespace app
