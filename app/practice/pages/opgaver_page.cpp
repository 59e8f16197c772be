/*
 * Shows the tasks stored for the class as cards and lets a student open an attached circuit and
 * hand in an answer or a question. The store sits in the middle: fetching writes the task list and
 * its time stamp there, and rendering builds the cards from it, so the page works without a
 * connection. Network calls run in the background and report through a shared outcome that the
 * finishing callback turns into text. Cards are made and deleted in short slices between
 * event-loop turns, and their long texts use a label that postpones its layout until it is seen.
 */
#include "practice/pages/opgaver_page.h"

#include "circuit/model/circuit.h"
#include "circuit/model/circuit_json.h"
#include "circuit/solver/work_sheets.h"
#include "core/calendar_date.h"
#include "core/json.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "core/strings.h"
#include "formulas/lookups.h"
#include "school/api_client.h"
#include "school/background_call.h"
#include "school/sync_run.h"
#include "widgets/flow_layout.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/page_host.h"
#include "widgets/page_utils.h"
#include "widgets/sheet_view.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace app {

namespace {

const char* const kStudentNameKey = "student_name";
const char* const kTaskAnswersKey = "task_answers";
// The shapes match how the page reads the keys back: the name as text, the answers as an object
// with one record per task id.
const ReadStoreKeys taskPageKeys([] {
    return StoreKeys{{kStudentNameKey, readsText}, {kTaskAnswersKey, readsObject}};
});

const char* const kNothingFetched =
    "Ingen opgaver endnu. Opgaverne hentes, når programmet starter med internet – eller tryk "
    "\"Hent opgaver igen\".";

std::string memberString(const Json& object, const std::string& key)
{
    return object.isObject() ? object.get(key).str() : std::string();
}

// A missing or non-numeric stamp reads as 0.0, the same value fetchTasks stores for a list without
// a numeric stamp, so the comparison in onShown sees no change between the two.
double storedUpdated()
{
    const Json value = dataStore().get(kTasksUpdatedKey);
    return value.isNumber() ? value.number : 0.0;
}

// Any stored value that is not an object becomes an empty one, so callers can look up members
// without checking first.
Json storedObject(const std::string& key)
{
    Json value = dataStore().get(key);
    return value.isObject() ? value : Json::object();
}

// A due date as the server writes it, "2025-03-14", as "14.03.2025"; nothing for a text that is
// not exactly a date of the calendar in that form.
std::optional<std::string> dueText(const std::string& due)
{
    // The check has to come before the cutting: substr throws when its start lies beyond the end
    // of the text, and the fixed positions 8, 5 and 0 fit only the full ten-character form.
    if (!readIsoDate(due)) return std::nullopt;
    return due.substr(8, 2) + "." + due.substr(5, 2) + "." + due.substr(0, 4);
}

// Plain text from outside, escaped, its line breaks kept.
QString multilineHtml(const std::string& text)
{
    // Escaping comes first; the other way round the inserted break tags would be escaped too and
    // show up as text.
    return toQ(replaceAll(htmlEscape(text), "\n", "<br>"));
}

// Whether a circuit holds anything the student made: more than the one empty resistor of a new
// circuit, a typed value or a given source value.
bool holdsOwnWork(const fl::Circuit& circuit)
{
    // A frequency of "50" does not count as the student's own, but any other non-empty source
    // value settles the question before the components are looked at.
    for (const auto& [key, value] : circuit.src)
        if (!value.empty() && !(key == "f" && value == "50")) return true;
    int components = 0;
    bool typed = false;
    // Groups are passed over, so only real components are counted: one untouched resistor gives 1
    // and no typed value, which is not own work, while two untouched ones already are.
    fl::forEachNode(circuit.root, [&](const fl::CNodePtr& node) {
        if (node->isGroup) return;
        ++components;
        typed = typed || !node->value.empty() || !node->knownU.empty() || !node->knownI.empty() ||
                !node->knownP.empty() || !node->ownR.empty();
    });
    // A circuit without a root is not the single resistor of a new circuit either, so it counts as
    // the student's own and is not replaced without a question.
    return components > 1 || typed || !circuit.root;
}

// Both a circuit that cannot be read and an exception while drawing end as a short paragraph, so
// the sheet view has something to show in each case.
std::string drawingHtml(const Json& circuitJson)
{
    fl::Circuit circuit;
    if (!fl::circuitFromJson(circuitJson, circuit)) return "<p>Kredsløbet kunne ikke læses.</p>";
    try {
        return fl::exerciseSheet(circuit);
    } catch (const std::exception&) {
        return "<p>Tegningen kunne ikke laves.</p>";
    }
}

QString nowText(const char* format)
{
    return QDateTime::currentDateTime().toString(QString::fromLatin1(format));
}

// The cards made in the turn that renders the list, and the time the later turns spend making
// more: a full list of long texts takes far longer than a turn to make.
constexpr int kCardsAtOnce = 6;
constexpr qint64 kBuildSliceMs = 15;

// A word-wrapped rich-text label for the long texts of a task card. QLabel lays its whole text
// out twice for every width a layout asks, which over a full task list holds the window for
// seconds at each resize. This one lays out its text only while it is on screen, in a document
// of its own whose heights it keeps for the last widths; a label off screen gives a height
// estimated from its text's length and corrects it when it is painted. What it shows, and the
// selecting and copying, stay QLabel's.
class TaskTextLabel : public QLabel {
public:
    TaskTextLabel(const QString& html, Look look, QWidget* parent) : QLabel(parent)
    {
        setWordWrap(true);
        setTextFormat(Qt::RichText);
        setOpenExternalLinks(false);
        setLook(this, look);
        setText(html);
        // The split relies on the exact break tag that multilineHtml inserts. Lengths and words
        // are taken from the escaped text once, here, and the layout document later copies the
        // same text, so the label counts on its text staying as it was constructed.
        for (const QString& line : html.split(QStringLiteral("<br>"))) {
            lineLengths_.push_back(line.size());
            keepLongestWords(line);
        }
    }

    // The preferred width is forty average characters. The height goes through heightForWidth, so
    // for a label off screen it may be an estimate.
    QSize sizeHint() const override
    {
        const int width = 40 * fontMetrics().averageCharWidth();
        return {width, heightForWidth(width)};
    }
    // As narrow as the widest word: words are wrapped between, never inside.
    QSize minimumSizeHint() const override
    {
        // A negative value means not measured yet. Only the kept candidates are measured, and the
        // result holds until forget() resets it on a change of font or style.
        if (widestWord_ < 0) {
            widestWord_ = 0;
            for (const QString& word : longestWords_)
                widestWord_ = std::max(widestWord_, fontMetrics().horizontalAdvance(word));
        }
        const QMargins m = contentsMargins();
        return {widestWord_ + m.left() + m.right() + 2 * margin(), fontMetrics().lineSpacing()};
    }

    // Tries the cheapest answer first: a height already laid out for this width, then a real
    // layout if part of the label is on screen, and otherwise an estimate. The caches hold text
    // sizes without margins, so margins are taken off the width and added back to the height: with
    // 10 pixels on each side, a width of 320 is looked up as 300.
    int heightForWidth(int width) const override
    {
        const QMargins m = contentsMargins();
        const int textWidth = std::max(1, width - m.left() - m.right() - 2 * margin());
        const int extra = m.top() + m.bottom() + 2 * margin();
        if (const std::optional<int> known = knownHeight(textWidth)) return *known + extra;
        if (isVisible() && !visibleRegion().isEmpty()) return exactHeight(textWidth) + extra;
        // Remembers that a layout may be resting on a guess, so that the next paint checks it.
        guessed_ = true;
        return estimatedHeight(textWidth) + extra;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        // Painted means seen: a height that was only estimated is laid out and corrected.
        if (guessed_) {
            // Cleared before the check, so one guess causes at most one correction. exactHeight
            // leaves its result in the cache, and the layout pass that updateGeometry asks for
            // then finds the true height for this width instead of guessing again. A guess that
            // happened to be right costs no new layout.
            guessed_ = false;
            const QMargins m = contentsMargins();
            if (exactHeight(textWidthNow()) + m.top() + m.bottom() + 2 * margin() != height()) updateGeometry();
        }
        QLabel::paintEvent(event);
    }
    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::Polish:
            // Every kept measurement belongs to the old font. The document itself survives with
            // its text and only takes the new font, which saves parsing the text again.
            forget();
            if (document_) document_->setDefaultFont(font());
            break;
        default:
            break;
        }
        return QLabel::event(event);
    }

private:
    struct Height {
        // The callers clamp text widths to at least 1, so an unused slot can never match a lookup,
        // and the test for a positive width in estimatedHeight tells whether anything was laid
        // out.
        int width = std::numeric_limits<int>::min();  // none laid out
        int height = 0;
    };

    int textWidthNow() const
    {
        const QMargins m = contentsMargins();
        return std::max(1, width() - m.left() - m.right() - 2 * margin());
    }
    std::optional<int> knownHeight(int textWidth) const
    {
        for (const Height& known : heights_)
            if (known.width == textWidth) return known.height;
        return std::nullopt;
    }
    // Lays the text out at the given width and keeps the height. The document is created at the
    // first call, so a label that is never seen never pays for one.
    int exactHeight(int textWidth) const
    {
        if (const std::optional<int> known = knownHeight(textWidth)) return *known;
        if (!document_) {
            document_ = std::make_unique<QTextDocument>();
            document_->setUndoRedoEnabled(false);
            document_->setDocumentMargin(0);
            document_->setDefaultFont(font());
            QTextOption option = document_->defaultTextOption();
            option.setWrapMode(QTextOption::WordWrap);  // as QLabel wraps
            document_->setDefaultTextOption(option);
            document_->setHtml(text());
        }
        document_->setTextWidth(textWidth);
        // Rounded up, since a fraction cut off would clip the bottom of the last line.
        const int height = static_cast<int>(std::ceil(document_->size().height()));
        // The four slots are overwritten in turn, oldest first. A layout that asks for a few
        // widths alternately, as during a resize, is then answered from the cache.
        heights_[next_] = Height{textWidth, height};
        next_ = (next_ + 1) % heights_.size();
        // next_ has already moved on, so the slot just written is one step back; adding the size
        // first keeps the unsigned sum from wrapping below zero. With next_ now 1 the index is (1
        // + 3) % 4 = 0.
        last_ = heights_[(next_ + heights_.size() - 1) % heights_.size()];
        return height;
    }
    // From a width laid out before, the same area; else from the length of each line.
    int estimatedHeight(int textWidth) const
    {
        const int lineHeight = fontMetrics().lineSpacing();
        // Text keeps roughly its area when it is wrapped anew: 100 high at width 400 gives 200 at
        // width 200. The result is never less than one line.
        if (last_.width > 0)
            return std::max(lineHeight, static_cast<int>(std::lround(double(last_.height) * last_.width / textWidth)));
        // Without an earlier layout, lines are counted by characters. At 300 pixels and 7 per
        // character, 42 fit on a line, so a text line of 100 characters takes (100 + 41) / 42 = 3
        // lines. An empty line still takes one. Both divisors are held at 1 or more.
        const int perLine = std::max(1, textWidth / std::max(1, fontMetrics().averageCharWidth()));
        int lines = 0;
        for (const int length : lineLengths_) lines += std::max(1, (length + perLine - 1) / perLine);
        return lines * lineHeight;
    }
    // The few longest words by their characters, those whose width is measured.
    void keepLongestWords(const QString& line)
    {
        qsizetype start = 0;
        // The index runs one past the end on purpose, so the end of the line closes the last word
        // just as a space does.
        for (qsizetype i = 0; i <= line.size(); ++i) {
            if (i < line.size() && !line.at(i).isSpace()) continue;
            if (i > start) {
                longestWords_.push_back(line.mid(start, i - start));
                std::sort(longestWords_.begin(), longestWords_.end(),
                          [](const QString& a, const QString& b) { return a.size() > b.size(); });
                // Sorted with the longest first, so the one dropped is the shortest of four.
                // Keeping three rather than one allows for a word with fewer characters that is
                // wider in pixels.
                if (longestWords_.size() > 3) longestWords_.pop_back();
            }
            start = i + 1;
        }
    }
    // Drops the measurements only. The line lengths, the candidate words and the document depend
    // on the text, not on the font, and stay.
    void forget() const
    {
        widestWord_ = -1;
        heights_.fill(Height{});
        last_ = Height{};
        next_ = 0;
    }

    std::vector<int> lineLengths_;
    std::vector<QString> longestWords_;
    mutable int widestWord_ = -1;
    // The measuring happens inside const functions that Qt's layouts call, so whatever they fill
    // in has to be mutable.
    mutable std::unique_ptr<QTextDocument> document_;
    mutable std::array<Height, 4> heights_{};
    mutable Height last_;
    mutable std::size_t next_ = 0;
    mutable bool guessed_ = false;
};

}  // namespace

// The state of a list still being made. It holds its own copies of tasks and answers, so a store
// change between two turns cannot shift the list under the index. next is the first task without a
// card, and the object exists between turns only while such a task remains.
struct OpgaverPage::Building {
    Json tasks;
    Json answers;
    std::size_t next = 0;
};

OpgaverPage::OpgaverPage(PageHost* pageHost) : host(pageHost)
{
    // Kept as a replaceable function, so the question can be answered without a dialog.
    // openCircuit takes an empty function as a no.
    confirmReplace = [this](const QString& question) {
        return askYesNo(this, QStringLiteral("Åbn lærerens kredsløb"), question, QStringLiteral("Ja, erstat det"));
    };

    Card* card = addCard();
    card->addCrumb(QStringLiteral("Øv dig"));
    card->addTitle(QStringLiteral("Opgaver fra læreren"));
    card->addHint(
        QStringLiteral("Her ligger de opgaver, din lærer har sendt til klassen. Programmet henter dem ved start. "
                       "Åbn kredsløbet, regn opgaven, og aflever med dit navn og dit svar – så kan læreren se, "
                       "at du er færdig."));

    // The name's caption stands above its field, and the field's row wraps in a narrow window
    // rather than squeezing the name field.
    auto* nameLabel = new QLabel(QStringLiteral("Dit navn (som din lærer kender det)"), card);
    nameLabel->setWordWrap(true);
    card->layout->addWidget(nameLabel);
    auto* rowHolder = new QWidget(card);
    auto* row = new FlowLayout(rowHolder, 8, 6);
    row->setContentsMargins(0, 0, 0, 0);
    nameEdit = new QLineEdit(rowHolder);
    nameEdit->setMaximumWidth(260);
    nameEdit->setText(toQ(stateString(kStudentNameKey, "")));
    markWordInput(nameEdit);  // a name: no recent result is written into it
    nameLabel->setBuddy(nameEdit);
    fetchButton = makeButton(QStringLiteral("Hent opgaver igen"), rowHolder);
    row->addWidget(nameEdit);
    row->addWidget(fetchButton);
    nameEdit->setMinimumWidth(200);
    card->layout->addWidget(rowHolder);

    listWidget = new QWidget(inner);
    listLayout = new QVBoxLayout(listWidget);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(10);
    addWidget(listWidget);
    statusLabel = new QLabel(inner);
    setLook(statusLabel, Look::crumb);
    statusLabel->setTextFormat(Qt::RichText);
    statusLabel->setWordWrap(true);
    addWidget(statusLabel);

    // Tests find the parts by these names.
    nameParts({{nameEdit, "nameEdit"},
               {fetchButton, "fetchButton"},
               {listWidget, "listWidget"},
               {statusLabel, "statusLabel"}});

    connect(nameEdit, &QLineEdit::editingFinished, this,
            [this] { dataStore().put(kStudentNameKey, toStd(nameEdit->text().trimmed())); });
    connect(fetchButton, &QPushButton::clicked, this, [this] { fetchTasks(); });

    // Shows what the store already holds; nothing is fetched here. The tasks count as seen only
    // once onShown runs.
    render();
}

// The children go after this; a focused name field would then report its editing finished to a
// page that is already gone. What that report kept is kept here.
OpgaverPage::~OpgaverPage()
{
    // The field is still alive at this point, because Qt deletes child widgets only after this
    // destructor body has run.
    QObject::disconnect(nameEdit, nullptr, this, nullptr);
    if (nameEdit->hasFocus()) dataStore().put(kStudentNameKey, toStd(nameEdit->text().trimmed()));
}

// Rebuilds the whole list from the store: the old cards are retired, the stamp of the shown list
// is noted, and then comes either one message or the first cards with the rest left to
// buildMoreCards. Text typed into an answer field but not sent is lost with its card, so callers
// render only when the list may have changed.
void OpgaverPage::render()
{
    // Ends an unfinished build first. Its timer may still fire, and buildMoreCards then finds
    // nothing to do or simply carries on with the new list.
    building_.reset();
    // The cards go a few per turn: deleting a full list at once holds the window as long as
    // making it.
    const bool deleting = !retired_.empty();
    while (QLayoutItem* item = listLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hiding the focused widget would hand the focus on through the window's tab chain.
            const QWidget* focus = widget->window()->focusWidget();
            if (focus && (focus == widget || widget->isAncestorOf(focus))) listWidget->setFocus(Qt::OtherFocusReason);
            widget->hide();
            retired_.emplace_back(widget);
        }
        // Deleting the layout item does not delete its widget; the retired card stays a hidden
        // child of listWidget until its turn comes.
        delete item;
    }
    if (!deleting && !retired_.empty()) QTimer::singleShot(0, this, &OpgaverPage::deleteRetiredCards);
    shownUpdated = storedUpdated();

    const Json classTasks = dataStore().get(kClassTasksKey);
    const Json answers = storedObject(kTaskAnswersKey);
    const Json tasks = classTasks.isObject() ? classTasks.get("tasks") : Json();
    // An empty list has two causes with different messages: a stored object without tasks means
    // the teacher has sent none, while no stored object means nothing was fetched.
    if (!tasks.isArray() || tasks.items.empty()) {
        auto* empty =
            new QLabel(classTasks.isObject() ? QStringLiteral("Din lærer har ikke sendt nogen opgaver lige nu.")
                                             : QString::fromUtf8(kNothingFetched),
                       listWidget);
        empty->setTextFormat(Qt::PlainText);
        empty->setWordWrap(true);
        listLayout->addWidget(empty);
        return;
    }
    building_ = std::make_unique<Building>();
    building_->tasks = tasks;
    building_->answers = answers;
    // With 20 tasks, 6 cards are made now and 14 are left for later turns. With 6 or fewer the
    // build ends here and no timer is started.
    for (int i = 0; i < kCardsAtOnce && building_->next < tasks.items.size(); ++i)
        addTaskCard(tasks.items[building_->next++], answers);
    if (building_->next < tasks.items.size())
        QTimer::singleShot(0, this, &OpgaverPage::buildMoreCards);
    else
        building_.reset();
}

void OpgaverPage::buildMoreCards()
{
    if (!building_) return;  // rendered anew meanwhile
    QElapsedTimer clock;
    clock.start();
    const std::vector<Json>& tasks = building_->tasks.items;
    // The body runs before the clock is read, so each turn makes at least one card even if that
    // card alone takes longer than the slice. Indexing without a check holds because building_ is
    // reset as soon as the last task has its card. That reset has to wait until after the loop, as
    // tasks refers into building_.
    do addTaskCard(tasks[building_->next++], building_->answers);
    while (building_->next < tasks.size() && clock.elapsed() < kBuildSliceMs);
    if (building_->next < tasks.size())
        QTimer::singleShot(0, this, &OpgaverPage::buildMoreCards);
    else
        building_.reset();
}

// Deletes from the back until the slice is used up and starts itself again while cards remain.
// Once the list is empty no timer is pending, which is what render relies on when it decides
// whether to start one.
void OpgaverPage::deleteRetiredCards()
{
    QElapsedTimer clock;
    clock.start();
    while (!retired_.empty() && clock.elapsed() < kBuildSliceMs) {
        delete retired_.back().data();
        retired_.pop_back();
    }
    if (!retired_.empty()) QTimer::singleShot(0, this, &OpgaverPage::deleteRetiredCards);
}

// Builds one card from top to bottom and appends it to the list. Members are read through
// memberString, so a task that is not an object gives a card with empty texts rather than an
// error. The id ties the card to its stored answer record and to what submit sends.
void OpgaverPage::addTaskCard(const Json& task, const Json& answers)
{
    const std::string id = memberString(task, "id");
    auto* card = new Card(listWidget);
    listLayout->addWidget(card);
    // The label reads its text as rich text, so the title is escaped like the task text below.
    auto* title = new TaskTextLabel(toQ(htmlEscape(memberString(task, "title"))), Look::title, card);
    card->layout->addWidget(title);

    const Json circuit = task.isObject() ? task.get("circuit") : Json();
    std::string info;
    // Either part may be missing. With both, the line reads "Afleveres 14.03.2025 · Kredsløb
    // vedhæftet (jævnstrøm)"; the separator appears only when a date came first.
    if (const auto due = dueText(memberString(task, "due"))) info = "Afleveres " + *due;
    if (circuit.isObject())
        info += std::string(info.empty() ? "" : " · ") + "Kredsløb vedhæftet (" +
                (fl::circuitModeFromJson(circuit) == fl::CircuitMode::ac ? "vekselstrøm" : "jævnstrøm") + ")";
    if (!info.empty()) card->addLabel(toQ(info), Look::crumb);

    if (const std::string text = memberString(task, "text"); !text.empty()) {
        auto* textLabel = new TaskTextLabel(multilineHtml(text), Look::plain, card);
        textLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        card->layout->addWidget(textLabel);
    }

    if (circuit.isObject())
        addCircuitControls(card, task);
    else
        card->addButtonRow();

    auto* answerEdit = new QLineEdit(card);
    answerEdit->setPlaceholderText(QStringLiteral("Dit svar, eller et spørgsmål til læreren"));
    answerEdit->setMaxLength(500);
    // An earlier hand-in fills the field and the status line again, so a rebuilt card shows the
    // same as the one that was sent from.
    const Json record = answers.get(id);
    if (record.isObject()) answerEdit->setText(toQ(record.get("answer").str()));
    card->layout->addWidget(answerEdit);

    QHBoxLayout* handIn = card->addButtonRow();
    QPushButton* done = addButton(card, handIn, QStringLiteral("Aflever som løst"), Look::primary);
    QPushButton* question = addButton(card, handIn, QStringLiteral("Send som spørgsmål"));
    QString state = QStringLiteral("Ikke afleveret");
    if (record.isObject())
        state = toQ((record.get("status").str() == "question" ? "Sendt som spørgsmål " : "Afleveret ") +
                    record.get("at").str());
    auto* cardStatus = new QLabel(state, card);
    cardStatus->setTextFormat(Qt::PlainText);
    setLook(cardStatus, Look::crumb);
    handIn->insertWidget(handIn->count() - 1, cardStatus);

    // The id is copied, since the task it came from does not outlive the build. The field and
    // status label belong to the same card as the button, and the answer is read at the click, not
    // now.
    connect(done, &QPushButton::clicked, this,
            [this, id, answerEdit, cardStatus] { submit(id, "done", answerEdit->text(), cardStatus); });
    connect(question, &QPushButton::clicked, this,
            [this, id, answerEdit, cardStatus] { submit(id, "question", answerEdit->text(), cardStatus); });
}

// Offers the ways into a circuit that both the task's mode and the open pages allow. "view" gives
// the drawing alone, "guide" leaves out the circuit page, "full" leaves out the guide, and any
// other value, or a mode that is not a string, allows both.
void OpgaverPage::addCircuitControls(Card* card, const Json& task)
{
    const Json circuit = task.get("circuit");
    const Json modeValue = task.get("mode");
    const std::string access = modeValue.isString() ? modeValue.text : "both";
    // Each mode has its own pages, told apart by the ending of the route: "kreds" for direct
    // current, "kredsac" for alternating.
    const std::string suffix = fl::circuitModeFromJson(circuit) == fl::CircuitMode::ac ? "ac" : "";
    const bool circuitOpen = fl::isPageOpen("kreds" + suffix);
    const bool guideOpen = fl::isPageOpen("kredsguide" + suffix);

    QHBoxLayout* row = card->addButtonRow();
    QPushButton* drawButton =
        addButton(card, row, QStringLiteral("Vis tegningen"), access == "view" ? Look::primary : Look::plain);

    const bool isView = access == "view", isGuide = access == "guide", isFull = access == "full";
    const bool offerCircuit = !isView && !isGuide && circuitOpen;
    const bool offerGuide = !isView && !isFull && guideOpen;
    if (offerCircuit) {
        QPushButton* open = addButton(card, row, QStringLiteral("Åbn i Tegn et kredsløb"), Look::primary);
        connect(open, &QPushButton::clicked, this, [this, circuit] { openCircuit(circuit, "kreds"); });
    }
    if (offerGuide) {
        QPushButton* open =
            addButton(card, row, QStringLiteral("Åbn fremgangsmåden"), isGuide ? Look::primary : Look::plain);
        connect(open, &QPushButton::clicked, this, [this, circuit] { openCircuit(circuit, "kredsguide"); });
    }
    // Explains the missing buttons when the task would allow more than the drawing but no page it
    // allows is open.
    if (!isView && !offerCircuit && !offerGuide)
        card->addLabel(QStringLiteral("Din lærer har slået ") + (suffix.empty() ? "jævnstrøm" : "vekselstrøm") +
                           QStringLiteral(" i Tegn et kredsløb fra lige nu, så kredsløbet kan kun vises som tegning."),
                       Look::crumb);

    auto* view = new SheetView(card);
    view->hide();
    card->layout->addWidget(view);
    // The drawing is set up at the click, so a list with many circuits does not draw them all in
    // advance. The circuit is captured by value because the task is gone by then.
    connect(drawButton, &QPushButton::clicked, this, [view, drawButton, circuit] {
        if (view->isVisible()) {
            view->hide();
            drawButton->setText(QStringLiteral("Vis tegningen"));
            return;
        }
        view->setBuilder([circuit] { return drawingHtml(circuit); });
        view->show();
        drawButton->setText(QStringLiteral("Skjul tegningen"));
    });
}

// Makes the teacher's circuit the current one and goes to the page. If that page is closed, the
// student's circuit is left alone and only the navigation happens.
void OpgaverPage::openCircuit(const Json& circuitJson, const std::string& baseRoute)
{
    fl::Circuit circuit;
    if (!fl::circuitFromJson(circuitJson, circuit)) {
        statusLabel->setText(QStringLiteral("Kredsløbet kunne ikke læses."));
        return;
    }
    const bool ac = circuit.mode == fl::CircuitMode::ac;
    const std::string route = baseRoute + (ac ? "ac" : "");
    if (fl::isPageOpen(route)) {
        // The mode is noted before it is switched, because the student's circuit has to be read in
        // the mode of the task, the one the question names. A refusal puts the earlier mode back.
        const std::optional<fl::CircuitMode> previousMode = fl::storeMode();
        fl::setCircuitMode(circuit.mode);
        const fl::Circuit& own = fl::currentCircuit();
        // Compared as written-out JSON, so opening the same unchanged circuit a second time asks
        // nothing.
        const bool differs = fl::circuitToJson(own).dump(0) != fl::circuitToJson(circuit).dump(0);
        if (differs && holdsOwnWork(own)) {
            const QString question = QStringLiteral("Lærerens kredsløb erstatter dit eget kredsløb med ") +
                                     (ac ? QStringLiteral("vekselstrøm") : QStringLiteral("jævnstrøm")) +
                                     QStringLiteral(
                                         " i Tegn et kredsløb. Gem det først under et navn, hvis du vil "
                                         "beholde det.\n\nVil du åbne lærerens kredsløb nu?");
            if (!confirmReplace || !confirmReplace(question)) {
                if (previousMode) fl::setCircuitMode(*previousMode);
                return;
            }
        }
        fl::setCurrentCircuit(circuit);
        fl::saveCurrentCircuit();
    }
    host->navigate(toQ(route));
}

void OpgaverPage::fetchTasks()
{
    // Shared by the two callbacks below: the background one fills it in and the finishing one
    // reads it. fetched without stored means that a reply came but held no usable task list. The
    // preset error is shown if the call fails without giving a text of its own.
    struct Outcome {
        bool fetched = false;
        bool stored = false;
        std::string error = "Kunne ikke sende forespørgslen.";
    };
    auto outcome = std::make_shared<Outcome>();
    fetchButton->setEnabled(false);
    fetchButton->setText(QStringLiteral("Henter…"));
    callInBackground(
        host->background(), this,
        [outcome](ApiClient& client) {
            // Touches only the client, the store and the outcome; widgets are left to the
            // finishing callback. A failed or unusable reply returns before the first put, so the
            // old list stays.
            std::string reply;
            outcome->fetched = client.fetchTasks(reply, outcome->error);
            Json kept;
            if (!outcome->fetched || !keptTaskList(reply, kept)) return;
            const Json updated = kept.get("updated");
            StoreBatch batch;
            dataStore().put(kClassTasksKey, kept);
            dataStore().put(kTasksUpdatedKey, updated.isNumber() ? updated.number : 0.0);
            outcome->stored = true;
        },
        [this, outcome] {
            fetchButton->setText(QStringLiteral("Hent opgaver igen"));
            fetchButton->setEnabled(true);
            if (!outcome->fetched) {
                // The status label shows rich text, so the error has to be escaped. In submit the
                // card's label is plain text and takes it as it is.
                statusLabel->setText(QStringLiteral("Kunne ikke hente opgaverne: ") + toQ(htmlEscape(outcome->error)));
                return;
            }
            if (!outcome->stored) {
                statusLabel->setText(QStringLiteral("Uventet svar fra serveren."));
                return;
            }
            // Rendered before the tasks are marked as seen, and the status text comes last, once
            // the new list stands.
            render();
            markTasksSeen();
            statusLabel->setText(QStringLiteral("Opgaverne er hentet ") + nowText("HH:mm") + QStringLiteral("."));
        });
}

// Sends one answer or question and records it under the task's id. A name is required; without one
// nothing is sent and the focus goes to the name field.
void OpgaverPage::submit(const std::string& taskId, const std::string& status, const QString& answer,
                         QLabel* cardStatus)
{
    const QString name = nameEdit->text().trimmed();
    if (name.isEmpty()) {
        cardStatus->setText(QStringLiteral("Skriv dit navn øverst først."));
        nameEdit->setFocus();
        return;
    }
    dataStore().put(kStudentNameKey, toStd(name));
    // Made once and then reused, so every answer sent from this store carries the same id, even if
    // the student changes the name.
    std::string uid = stateString(kClassUidKey, "");
    if (uid.empty()) {
        uid = randomHexId();
        dataStore().put(kClassUidKey, uid);
    }

    const std::string answerText = toStd(answer.trimmed());
    Json body = Json::object();
    body["answer"] = answerText;
    body["id"] = taskId;
    body["name"] = toStd(name);
    body["status"] = status;
    body["uid"] = uid;

    // The card may be rebuilt before the answer comes; its widgets are then gone. Its buttons
    // stay off meanwhile, so one answer is sent once.
    const QPointer<QLabel> shown(cardStatus);
    QList<QPointer<QPushButton>> cardButtons;
    // The two buttons are found by their captions, which must therefore stay the same here and in
    // addTaskCard. The drawing and circuit buttons remain usable while the answer is on its way.
    if (QWidget* card = cardStatus->parentWidget())
        for (QPushButton* b : card->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
            if (b->text() == QStringLiteral("Aflever som løst") || b->text() == QStringLiteral("Send som spørgsmål")) {
                b->setEnabled(false);
                cardButtons << b;
            }
    cardStatus->setText(QStringLiteral("Sender…"));

    struct Outcome {
        bool sent = false;
        std::string error = "Kunne ikke sende forespørgslen.";
        std::string at;
    };
    auto outcome = std::make_shared<Outcome>();
    callInBackground(
        host->background(), this,
        [outcome, text = body.dump(0), taskId, status, answerText](ApiClient& client) {
            if (!client.submitAnswer(text, outcome->error)) return;
            // Kept at once: the server has the answer even if the page goes before the result.
            outcome->at = toStd(nowText("d.M.yyyy HH:mm"));
            Json record = Json::object();
            record["status"] = status;
            record["answer"] = answerText;
            record["at"] = outcome->at;
            // The record is merged into the answers as they are at this moment, so records of
            // other tasks survive. Sending again for the same task replaces its earlier record.
            dataStore().update(kTaskAnswersKey, [&](const Json& old) {
                Json answers = old.isObject() ? old : Json::object();
                answers[taskId] = record;
                return answers;
            });
            outcome->sent = true;
        },
        [outcome, shown, cardButtons, status] {
            // Switched on again after success as well as failure, so the student can try once more
            // or send a changed answer. The text set below matches what addTaskCard builds from
            // the stored record, so no new render is needed.
            for (const QPointer<QPushButton>& b : cardButtons)
                if (b) b->setEnabled(true);
            if (!shown) return;
            if (!outcome->sent)
                shown->setText(QStringLiteral("Kunne ikke sende: ") + toQ(outcome->error));
            else
                shown->setText(toQ((status == "question" ? "Sendt som spørgsmål " : "Afleveret ") + outcome->at));
        });
}

// Replaces the stored set with the ids of the current list, each mapped to true. Without a stored
// list it leaves the earlier set untouched.
void OpgaverPage::markTasksSeen()
{
    const Json classTasks = dataStore().get(kClassTasksKey);
    if (!classTasks.isObject()) return;
    // Only the tasks the server still has are kept: a task gone from it is never new again, so
    // the list stays as short as the kept task list instead of growing with every task shown.
    Json seen = Json::object();
    for (const Json& task : classTasks.get("tasks").items) seen[memberString(task, "id")] = true;
    dataStore().put(kTasksSeenKey, seen);
}

// Renders only if the stored stamp differs from that of the list on screen, for instance after a
// fetch made elsewhere. Otherwise the cards stay, along with any answer half typed in them.
void OpgaverPage::onShown()
{
    if (storedUpdated() != shownUpdated) render();
    markTasksSeen();
}

}  // namespace app
