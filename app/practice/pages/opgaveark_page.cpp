#include "practice/pages/opgaveark_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <exception>
#include <memory>
#include <vector>

#include "core/html.h"
#include "core/json.h"
#include "core/qt_convert.h"
#include "core/registries.h"
#include "core/sheet_card.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "core/strings.h"
#include "practice/engine/exercise_dispatch.h"
#include "practice/pages/ovelser_page.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/flow_layout.h"
#include "widgets/page_host.h"
#include "widgets/page_utils.h"
#include "widgets/result_area.h"
#include "widgets/sheet_view.h"

namespace app {

namespace {

const char* const kStoreKey = "ws_opt";
const ReadStoreKeys worksheetKeys([] { return StoreKeys{{kStoreKey, readsObject}}; });
const char* const kNoTasks = "Kunne ikke lave opgaver i det emne – prøv igen eller vælg et andet.";
const int kCounts[] = {5, 10, 15, 20};

bool isOfferedCount(int n)
{
    return std::find(std::begin(kCounts), std::end(kCounts), n) != std::end(kCounts);
}

// The count as atoi reads it: blanks, a sign and the leading digits; 0 when none.
int leadingInt(const std::string& text)
{
    std::size_t at = 0;
    while (at < text.size() && isSpace(text[at])) ++at;
    if (at < text.size() && text[at] == '+') ++at;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    (void)end;
    return error == std::errc() ? value : 0;
}

}  // namespace

fl::WorksheetOptions loadWorksheetOptions()
{
    fl::WorksheetOptions options;
    const Json stored = dataStore().get(kStoreKey, Json::object());
    const Json& cat = stored.get("cat");
    if (cat.isString()) options.cat = cat.str();
    const Json& n = stored.get("n");
    const int count = n.isString() ? leadingInt(n.str()) : 10;
    // A count the box does not offer would leave it without a choice and make nothing.
    options.n = isOfferedCount(count) ? count : 10;
    const Json& facit = stored.get("facit");
    if (facit.isString()) options.facit = facit.str();
    options.space = stored.get("space").boolOr(true);
    return options;
}

OpgavearkPage::OpgavearkPage(PageHost* pageHost)
    : host(pageHost),
      options(loadWorksheetOptions()),
      makeTask([](const std::string& key) { return fl::makeExercise(key); })
{
    Card* card = addCard();
    card->addCrumb(QStringLiteral("Øv dig"));
    card->addTitle(QStringLiteral("Opgaveark"));
    card->addHint(
        QStringLiteral("Lav et ark med tilfældige opgaver, som du kan printe og regne på papir – fx som "
                       "lektier eller op til en prøve. Facit kommer på en side for sig bagerst, så du kan "
                       "rette dig selv bagefter."));

    auto* row = new QWidget(card);
    auto* flow = new FlowLayout(row, 8, 6);
    flow->setContentsMargins(0, 0, 0, 0);

    topicBox = new QComboBox(row);
    topicBox->setCursor(Qt::PointingHandCursor);
    OvelserPage::topicList(topicBox, options.cat);
    flow->addWidget(labelledControl(new QLabel(QStringLiteral("Emne")), topicBox, row));

    countBox = new QComboBox(row);
    countBox->setCursor(Qt::PointingHandCursor);
    for (int n : kCounts) countBox->addItem(QString::number(n), n);
    countBox->setCurrentIndex(countBox->findData(options.n));
    flow->addWidget(labelledControl(new QLabel(QStringLiteral("Antal")), countBox, row));

    keyBox = new QComboBox(row);
    keyBox->setCursor(Qt::PointingHandCursor);
    keyBox->addItem(QStringLiteral("Kun facit"), QStringLiteral("svar"));
    keyBox->addItem(QStringLiteral("Facit og hele løsningen"), QStringLiteral("losning"));
    keyBox->addItem(QStringLiteral("Uden facit"), QStringLiteral("ingen"));
    keyBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);  // "Facit og hele løsningen" whole
    keyBox->setCurrentIndex(keyBox->findData(toQ(options.facit)));
    flow->addWidget(labelledControl(new QLabel(QStringLiteral("Facit")), keyBox, row));

    spaceCheck = new QCheckBox(QStringLiteral("Plads til udregning"), row);
    spaceCheck->setCursor(Qt::PointingHandCursor);
    spaceCheck->setChecked(options.space);
    flow->addWidget(spaceCheck);

    makeButton = makePrimaryButton(QStringLiteral("Lav nyt opgaveark"), row);
    flow->addWidget(makeButton);
    card->layout->addWidget(row);

    auto* keyRow = new QHBoxLayout;
    keyButton = app::makeButton(QStringLiteral("Vis facit"), card);
    keyButton->hide();
    keyRow->addWidget(keyButton);
    keyRow->addStretch(1);
    card->layout->addLayout(keyRow);

    result = new ResultArea(host, QStringLiteral("Opgaveark"), this);
    result->forcePdf = true;
    addWidget(result, 1);

    // Tests find the parts by these names.
    nameParts({{topicBox, "topicBox"},
               {countBox, "countBox"},
               {keyBox, "keyBox"},
               {spaceCheck, "spaceCheck"},
               {makeButton, "makeButton"},
               {keyButton, "keyButton"},
               {result, "result"}});

    connect(makeButton, &QPushButton::clicked, this, &OpgavearkPage::makeClicked);
    connect(keyButton, &QPushButton::clicked, this, &OpgavearkPage::keyClicked);
    for (QComboBox* box : {topicBox, countBox, keyBox})
        connect(box, &QComboBox::currentIndexChanged, this, &OpgavearkPage::saveOptions);
    connect(spaceCheck, &QCheckBox::toggled, this, &OpgavearkPage::saveOptions);
    connect(keyBox, &QComboBox::currentIndexChanged, this, &OpgavearkPage::keyChoiceChanged);
}

// The sheet on the screen says what the printed one holds: a changed Facit choice shows at once
// in the instruction and in whether a key can be shown.
void OpgavearkPage::keyChoiceChanged()
{
    if (making_) return;  // the make's end shows the choice
    showKeyButton();
    draw();
}

void OpgavearkPage::showKeyButton()
{
    // A key to show needs tasks: never offered over the failure box.
    keyButton->setVisible(options.facit != "ingen" && !tasks.empty());
}

void OpgavearkPage::makeClicked()
{
    if (making_) return;
    making_ = true;
    // Disabled, the button leaves the keyboard focus with the page, which gives it back.
    makeButton->setEnabled(false);
    keyButton->setEnabled(false);
    makeButton->setText(QStringLiteral("Laver opgaver…"));
    try {
        startMaking();
    } catch (...) {
        makeFinished();
        return;
    }
    QTimer::singleShot(0, this, &OpgavearkPage::makeNextStep);
}

// One attempt per turn of the event loop: the window keeps painting and the button counts the
// tasks made so far.
void OpgavearkPage::makeNextStep()
{
    try {
        if (makeAttempt()) {
            makeButton->setText(QStringLiteral("Laver opgaver… %1 af %2").arg(tasks.size()).arg(made_.n));
            QTimer::singleShot(0, this, &OpgavearkPage::makeNextStep);
            return;
        }
        finishMaking();
        makeFinished();
    } catch (const std::exception& e) {
        result->setHtml(htmlFailureBox(e.what()));
        makeFinished();
    } catch (...) {
        result->setHtml(htmlMessageBox(failureLead, true));
        makeFinished();
    }
}

void OpgavearkPage::makeFinished()
{
    making_ = false;
    makeButton->setEnabled(true);
    keyButton->setEnabled(true);
    makeButton->setText(QStringLiteral("Lav nyt opgaveark"));
    // The new sheet is read from its top, under the button that made it.
    scrollIntoView(makeButton);
}

void OpgavearkPage::keyClicked()
{
    keyShown = !keyShown;
    keyButton->setText(keyShown ? QStringLiteral("Skjul facit") : QStringLiteral("Vis facit"));
    // The key stands at the back: the sheet begins as the one shown.
    draw(true);
}

void OpgavearkPage::saveOptions()
{
    options.cat = toStd(topicBox->currentData().toString());
    options.n = countBox->currentIndex() < 0 ? 0 : countBox->currentData().toInt();
    options.facit = toStd(keyBox->currentData().toString());
    options.space = spaceCheck->isChecked();
    Json stored = Json::object();
    stored["cat"] = options.cat;
    stored["n"] = intToString(options.n);
    stored["facit"] = options.facit;
    stored["space"] = options.space;
    dataStore().put(kStoreKey, stored);
}

void OpgavearkPage::make()
{
    startMaking();
    while (makeAttempt()) {
    }
    finishMaking();
}

void OpgavearkPage::startMaking()
{
    saveOptions();
    tasks.clear();
    sheets.clear();
    // What the controls said at the start holds for the whole make and for the sheet made: its
    // topic, count and room for working, whatever the controls say later.
    made_ = options;
    attempts_ = 0;
}

bool OpgavearkPage::makeAttempt()
{
    const int n = made_.n;
    if (attempts_ >= 4 * n || static_cast<int>(tasks.size()) >= n) return false;
    ++attempts_;
    fl::Exercise task;
    Sheet sheet;
    try {
        sheet = buildSheet([&] {
            task = makeTask(made_.cat);
            return task.ok ? task.questionHtml + task.solution : fl::SheetText();
        });
    } catch (const std::exception&) {
        return true;  // a generator that fails uses up its attempt like one that makes nothing
    }
    const bool repeated =
        std::any_of(tasks.begin(), tasks.end(), [&](const fl::Exercise& kept) { return fl::sameTask(kept, task); });
    if (!task.ok || repeated) return true;
    tasks.push_back(std::move(task));
    sheets.push_back(std::move(sheet));
    return true;
}

void OpgavearkPage::finishMaking()
{
    madeOn = todayText();
    keyShown = false;
    keyButton->setText(QStringLiteral("Vis facit"));
    showKeyButton();
    if (tasks.empty()) {
        result->setPrintProducer({});
        result->setHtml(htmlMessageBox(kNoTasks, true));
    } else {
        draw();
    }
}

void OpgavearkPage::draw(bool keepingStart)
{
    if (tasks.empty()) return;
    // Held once by the shown sheet's producer and the print's, not copied into each of them: the
    // copies of twenty tasks' sheets were a tenth of Vis facit's turn.
    const auto kept = std::make_shared<const std::vector<fl::Exercise>>(tasks);
    const auto captured = std::make_shared<const std::vector<Sheet>>(sheets);
    // The sheet as made, in the Facit choice as it stands: a new choice shows at once.
    fl::WorksheetOptions chosen = made_;
    chosen.facit = options.facit;
    const auto producer = [kept, date = madeOn, captured, chosen](bool key) {
        std::vector<fl::Exercise> shown = *kept;
        for (std::size_t i = 0; i < shown.size() && i < captured->size(); ++i) {
            const Sheet& s = (*captured)[i];
            shown[i].questionHtml = reregisterFigures(shown[i].questionHtml, s).html();
            shown[i].solution = reregisterFigures(shown[i].solution, s);
        }
        return fl::worksheetHtml(shown, chosen, date, key);
    };
    // The printed sheet has its key at the back whenever the Facit choice has one, shown on the
    // screen or not, as the sheet's instruction promises.
    result->setPrintProducer([producer, key = chosen.facit != "ingen"] { return producer(key); });
    const auto shown = [producer, key = keyShown] { return producer(key); };
    if (keepingStart)
        result->showKeepingStart(shown);
    else
        result->show(shown);
}

void OpgavearkPage::onSettingsChanged()
{
    result->view()->rebuild();
}

}  // namespace app
