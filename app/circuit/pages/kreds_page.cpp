#include "circuit/pages/kreds_page.h"

#include <QComboBox>
#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "circuit/model/circuit.h"
#include "circuit/model/circuit_edit.h"
#include "circuit/model/circuit_json.h"
#include "circuit/pages/circuit_editor.h"
#include "circuit/solver/solve.h"
#include "circuit/solver/value_checks.h"
#include "circuit/solver/work_sheets.h"
#include "core/background_work.h"
#include "core/config.h"
#include "core/html.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/strings.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/flow_layout.h"
#include "widgets/page_host.h"
#include "widgets/page_utils.h"
#include "widgets/result_area.h"
#include "widgets/sheet.h"
#include "widgets/sheet_links.h"
#include "widgets/sheet_view.h"

namespace app {

namespace {

const char* const kStuck = "Udregningen gik i stå – tjek værdierne.";

QString titleOf(bool guide, bool ac)
{
    return QString::fromUtf8(guide ? "Kredsløb – fremgangsmåde" : "Tegn et kredsløb") +
           QString::fromUtf8(ac ? ", vekselstrøm" : ", jævnstrøm");
}

QString hintOf(bool guide)
{
    return QString::fromUtf8(
        guide ? "Tegn kredsløbet og skriv de værdier, du kender, præcis som i \"Tegn et kredsløb\". Tryk "
                "<b>Vis fremgangsmåden</b>, så får du ikke tallene, men de formler, du skal bruge, i den "
                "rigtige rækkefølge – med forklaring af hvorfor og hvordan. Så kan du regne opgaven selv."
              : "Klik på en komponent for at vælge den, og byg videre med knapperne under tegningen. Udfyld de "
                "værdier, du kender, og lad resten stå tomme. Tryk <b>Beregn</b>, så finder programmet selv de "
                "formler, der skal bruges, og laver et regneark med alle udregninger og tegninger.");
}

// A row of buttons that wraps on a narrow page.
FlowLayout* addFlowRow(Card* card)
{
    auto* row = new QWidget(card);
    auto* flow = new FlowLayout(row, 8, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    card->layout->addWidget(row);
    return flow;
}

QPushButton* addFlowButton(FlowLayout* flow, const QString& text, Look look = Look::plain)
{
    QPushButton* button = makeButton(text, flow->parentWidget());
    setLook(button, look);
    flow->addWidget(button);
    return button;
}

}  // namespace

KredsPage::KredsPage(PageHost* host_, KredsKind kind)
    : Page(nullptr),
      host(host_),
      guideMode(kind == KredsKind::dcGuide || kind == KredsKind::acGuide),
      acMode(kind == KredsKind::ac || kind == KredsKind::acGuide)
{
    fl::setCircuitMode(ownMode());
    rebuiltScale_ = textScale();
    buildCard();
    resultArea = new ResultArea(host, QString::fromUtf8(guideMode ? "Fremgangsmåde" : "Kredsløb"), this);
    // A big circuit's sheet runs to thousands of pixels: its start shows at once, the rest follows.
    resultArea->view()->setGrowsInSlices(true);
    innerLayout->insertWidget(innerLayout->count() - 1, resultArea, 1);
    resultArea->hide();
    // Tests find the parts by these names.
    nameParts({{circuitEditor, "circuitEditor"},   {emptyHint, "emptyHint"},           {editBar, "editBar"},
               {editLayout, "editLayout"},         {sourceBox, "sourceBox"},           {sourceLayout, "sourceLayout"},
               {componentTable, "componentTable"}, {tableHint, "tableHint"},           {noticeView, "noticeView"},
               {resultArea, "resultArea"},         {savedList, "savedList"},           {savedPreview, "savedPreview"},
               {primaryButton, "primaryButton"},   {exerciseButton, "exerciseButton"}, {copyButton, "copyButton"},
               {pasteButton, "pasteButton"},       {wholeButton, "wholeButton"},       {resetButton, "resetButton"},
               {openButton, "openButton"},         {saveAsButton, "saveAsButton"},     {renameButton, "renameButton"},
               {deleteButton, "deleteButton"},     {chooseHint, "chooseHint"}});
    connectSignals();
    render();
    // Built before it stands in the window, in another font: the first show builds it again.
    shownCircuit_.clear();
}

KredsPage::~KredsPage()
{
    if (run_) endBusy(*run_);
}

KredsKind KredsPage::kind() const
{
    if (acMode) return guideMode ? KredsKind::acGuide : KredsKind::ac;
    return guideMode ? KredsKind::dcGuide : KredsKind::dc;
}

void KredsPage::buildCard()
{
    Card* card = addCard();
    card->addCrumb(QString::fromUtf8(acMode ? "Kredsløb – vekselstrøm" : "Kredsløb – jævnstrøm"));
    card->addTitle(titleOf(guideMode, acMode));
    card->addHint(hintOf(guideMode));

    FlowLayout* top = addFlowRow(card);
    wholeButton = addFlowButton(top, QString::fromUtf8("Vælg hele kredsen"));
    resetButton = addFlowButton(top, QStringLiteral("Start forfra"));

    FlowLayout* savedRow = addFlowRow(card);
    auto* holder = new QWidget(savedRow->parentWidget());
    auto* holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->setSpacing(6);
    holderLayout->addWidget(new QLabel(QString::fromUtf8("Gemte kredsløb"), holder));
    savedList = new QComboBox(holder);
    savedList->setCursor(Qt::PointingHandCursor);
    savedList->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    savedList->setMinimumContentsLength(14);
    holderLayout->addWidget(savedList);
    savedRow->addWidget(holder);
    openButton = addFlowButton(savedRow, QString::fromUtf8("Åbn"));
    saveAsButton = addFlowButton(savedRow, QString::fromUtf8("Gem som…"));
    renameButton = addFlowButton(savedRow, QString::fromUtf8("Omdøb"));
    deleteButton = addFlowButton(savedRow, QStringLiteral("Slet"), Look::danger);

    savedPreview = new SheetView(card);
    savedPreview->setMaximumHeight(300);
    savedPreview->hide();
    card->layout->addWidget(savedPreview);
    refreshSavedList();

    circuitEditor = new CircuitEditor(card);
    card->layout->addWidget(circuitEditor);
    emptyHint = card->addHint(QString::fromUtf8("Kredsen er tom. Tryk \"Vælg hele kredsen\" og tilføj en komponent."));
    emptyHint->hide();

    chooseHint = card->addLabel(QString::fromUtf8("Klik på en komponent i tegningen for at vælge den."));
    editBar = new QWidget(card);
    editLayout = new FlowLayout(editBar, 6, 6);
    card->layout->addWidget(editBar);

    card->addSection(QStringLiteral("Kilden og hele kredsen"));
    sourceBox = new QWidget(card);
    sourceLayout = new QVBoxLayout(sourceBox);
    sourceLayout->setContentsMargins(0, 0, 0, 0);
    sourceLayout->setSpacing(8);
    card->layout->addWidget(sourceBox);

    card->addSection(QStringLiteral("Komponenter og grupper"));
    card->addHint(QString::fromUtf8(acMode ? "Værdien er modstanden (Ω), induktansen (H) eller kapaciteten (F)."
                                           : "Værdien er modstanden (Ω).") +
                  QString::fromUtf8(" U, I og P er kun til, hvis opgaven fortæller dig dem. Lad felter stå tomme, "
                                    "hvis du ikke kender dem. Er to komponenter ens (fx \"R₁ = R₂\"), så skriv "
                                    "<b>=R1</b> i feltet for R₂. Programmet skal have lige så mange kendte "
                                    "værdier, som der er ukendte."));

    componentTable = new QTableWidget(card);
    componentTable->setAlternatingRowColors(true);
    componentTable->verticalHeader()->hide();
    componentTable->setSelectionMode(QAbstractItemView::NoSelection);
    componentTable->setFocusPolicy(Qt::NoFocus);
    componentTable->setTabKeyNavigation(false);  // Tab goes from cell editor to cell editor
    componentTable->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    componentTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    componentTable->viewport()->installEventFilter(this);
    card->layout->addWidget(componentTable);
    tableHint = card->addLabel(QString(), Look::crumb);

    // The buttons wrap onto a second row in a narrow window.
    FlowLayout* buttons = addFlowRow(card);
    buttons->setContentsMargins(0, 8, 0, 0);
    primaryButton =
        addFlowButton(buttons, QString::fromUtf8(guideMode ? "Vis fremgangsmåden" : "Beregn"), Look::primary);
    exerciseButton = addFlowButton(buttons, QStringLiteral("Opgaveark"));
    exerciseButton->setToolTip(QString::fromUtf8(
        "Tegningen og de opgivne værdier som opgave uden udregning – hent som PDF, og giv den til en kammerat"));
    copyButton = addFlowButton(buttons, QString::fromUtf8("Kopiér kredsløb"));
    copyButton->setToolTip(QString::fromUtf8(
        "Kopierer kredsløbet som tekst – til lærersiden (Opgaver til klassen) eller til en kammerat, der sætter "
        "det ind med \"Indsæt kredsløb\""));
    pasteButton = addFlowButton(buttons, QString::fromUtf8("Indsæt kredsløb"));
    pasteButton->setToolTip(
        QString::fromUtf8("Sætter et kredsløb ind, som er kopieret med \"Kopiér kredsløb\" – erstatter tegningen"));

    noticeView = new SheetView(card);
    noticeView->setMaximumHeight(220);
    noticeView->hide();
    card->layout->addWidget(noticeView);
    connectSheetLinks(noticeView, host);
    connect(noticeView, &SheetView::action, this, &KredsPage::followLink);
}

void KredsPage::connectSignals()
{
    connect(resultArea->view(), &SheetView::action, this, &KredsPage::followLink);
    // The area shows only while its view holds a sheet.
    connect(resultArea->view(), &SheetView::contentChanged, this,
            [this] { resultArea->setVisible(!resultArea->view()->html().empty()); });
    connect(savedList, &QComboBox::currentIndexChanged, this, [this] { drawSavedPreview(); });
    connect(saveAsButton, &QPushButton::clicked, this, &KredsPage::saveAs);
    connect(openButton, &QPushButton::clicked, this, &KredsPage::openSaved);
    connect(renameButton, &QPushButton::clicked, this, &KredsPage::renameSaved);
    connect(deleteButton, &QPushButton::clicked, this, &KredsPage::deleteSaved);
    connect(copyButton, &QPushButton::clicked, this, &KredsPage::copyToClipboard);
    connect(pasteButton, &QPushButton::clicked, this, &KredsPage::pasteFromClipboard);
    connect(exerciseButton, &QPushButton::clicked, this, &KredsPage::showExerciseSheet);
    connect(wholeButton, &QPushButton::clicked, this, [this] { selectNode("root"); });
    connect(resetButton, &QPushButton::clicked, this, &KredsPage::reset);
    connect(circuitEditor, &CircuitEditor::selected, this, [this](const QString& id) { selectNode(toStd(id)); });
    connect(primaryButton, &QPushButton::clicked, this, [this] {
        try {
            compute();
        } catch (const std::exception&) {
            showNotice(htmlMessageBox(kStuck, true));
        }
    });
    connect(resultArea->view(), &SheetView::textShown, this, &KredsPage::sheetTextShown);
}

// Built again only for what changed while the page was away: rebuilt at every return, a page change
// at 800 × 600 took 6,5 times as long as a plain stack's, and a cell lost its text cursor.
void KredsPage::onShown()
{
    fl::setCircuitMode(ownMode());
    if (savedListChanged()) refreshSavedList();
    if (fl::circuitToJson(fl::currentCircuit()).dump(0) != shownCircuit_) render();
    std::string setAside;
    for (const std::string& notice : fl::takeCircuitLoadNotices(ownMode())) setAside += htmlMessageBox(notice, true);
    if (!setAside.empty()) showNotice(setAside);
}

void KredsPage::onSettingsChanged()
{
    redrawPanels();
    // A sheet set or shown in another form of numbers is made again from what it was made of; one
    // still being made is made again once it is in.
    if (run_ && run_->stage != CircuitRun::Stage::making && !sameDisplay(run_->madeIn, appConfig())) make(run_);
}

void KredsPage::redrawPanels()
{
    // A page not shown may find the other current type's circuit current: it rebuilds its own.
    std::optional<fl::CurrentCircuitScope> shown;
    if (fl::storeMode() != ownMode()) shown.emplace(fl::storedCircuit(ownMode()));
    rebuiltScale_ = textScale();
    render();
    drawSavedPreview();  // its drawing takes the palette's colours
}

void KredsPage::noteShownCircuit()
{
    shownCircuit_ = fl::circuitToJson(fl::currentCircuit()).dump(0);
}

// The views and the panels' widgets take a new palette and text size by themselves; only the
// drawing is drawn again for a text size it was not drawn at, in a turn after the change's own, and
// the table, its columns in the new font, shows its start or its focused cell.
void KredsPage::onThemeChanged()
{
    if (rebuiltScale_ == textScale()) return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (rebuiltScale_ == textScale()) return;
            rebuiltScale_ = textScale();
            std::optional<fl::CurrentCircuitScope> shown;
            if (fl::storeMode() != ownMode()) shown.emplace(fl::storedCircuit(ownMode()));
            circuitEditor->refresh();
            QMetaObject::invokeMethod(
                this, [this] { showTableStart(); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void KredsPage::selectNode(const std::string& id)
{
    fl::currentCircuit().sel = id;
    render();
}

void KredsPage::hideResult()
{
    if (run_) endBusy(*run_);
    run_.reset();
    resultArea->clear();
    resultArea->hide();
}

// Laid out before the sheet is set, so the sheet is sized at the width it will show at.
void KredsPage::showResultFrame()
{
    resultArea->show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void KredsPage::showNotice(const std::string& html)
{
    noticeView->setSheet(buildSheet([html] { return html; }));
    noticeView->show();
}

void KredsPage::compute()
{
    noticeView->hide();
    hideResult();
    std::string warnings;
    try {
        warnings = joinStrings(fl::valueWarnings(fl::currentCircuit()), "");
    } catch (const std::exception&) {
        warnings.clear();  // the solve below reports what is wrong with the values
    }
    const bool guide = guideMode;
    // The circuit as it is now: the sheet, and the sheet made again after a setting change, are of
    // this one, whatever is typed after.
    const auto circuit = std::make_shared<const fl::Circuit>(fl::cloneCircuit(fl::currentCircuit()));
    startRun(
        [guide, circuit](CircuitOutcome& outcome) -> fl::SheetText {
            if (guide) return outcome.warnings + fl::procedureSheet(*circuit);
            const fl::CircuitOut out = fl::solveCircuit(*circuit);
            if (out.message.empty()) return outcome.warnings + out.sheet;
            outcome.error = out.message;
            return fl::SheetText();
        },
        std::move(warnings), primaryButton);
}

void KredsPage::showExerciseSheet()
{
    noticeView->hide();
    hideResult();
    // The sheet solves the circuit to list the givens; a solve that throws ends here too.
    const auto circuit = std::make_shared<const fl::Circuit>(fl::cloneCircuit(fl::currentCircuit()));
    startRun([circuit](CircuitOutcome&) { return fl::exerciseSheet(*circuit); }, std::string(), exerciseButton);
}

void KredsPage::startRun(CircuitRun::Maker sheet, std::string warnings, QPushButton* busy)
{
    auto run = std::make_shared<CircuitRun>();
    run->sheet = std::move(sheet);
    run->outcome.warnings = std::move(warnings);
    run->scrollWhenShown = true;
    run_ = run;
    showResultFrame();
    showBusy(*run, busy);
    make(run);
    if (run->passesDone) return;  // made and set at once
    // The paint the click asked for ("Regner…", the result emptied), then the old sheet's document
    // freed (a pass after the paint, 5–15 ms at 75 parts): the sheet is set in neither's turn.
    afterPasses(2, run, [this, run = std::weak_ptr<CircuitRun>(run)] {
        if (const std::shared_ptr<CircuitRun> shown = run.lock()) {
            shown->passesDone = true;
            setWhenMade(shown);
        }
    });
}

namespace {

// The run's sheet, or nothing with the outcome saying why: what the maker throws ends here.
fl::SheetText madeSheet(const CircuitRun::Maker& sheet, CircuitOutcome& outcome)
{
    outcome.error.clear();
    try {
        return sheet(outcome);
    } catch (const std::exception&) {
        outcome.error = kStuck;
    }
    return fl::SheetText();
}

}  // namespace

// "Beregn" on a 75-part circuit held the click's turn 190–230 ms: the solve, the whole sheet's
// text and the first figure all in it; made on the window's thread in a turn of its own, the solve
// still took 30–55 ms. In the window the sheet is made on the background work, with the numbers'
// form read now (ConfigScope) and an outcome of its own, the run's being read here meanwhile; it is
// set once the passes after the click are done, its text written on the background work as a view
// renders a sheet again, and the first figure drawn ahead before the text shows. A page made
// without a window (as some tests make them), or not in view, makes its sheet at once.
void KredsPage::make(const std::shared_ptr<CircuitRun>& run)
{
    run->stage = CircuitRun::Stage::making;
    run->madeIn = appConfig();
    run->made.reset();
    if (!host || !resultArea->isVisible()) {
        CircuitOutcome outcome = run->outcome;
        run->made = buildSheetOrMessage([&] { return madeSheet(run->sheet, outcome); });
        run->outcome = std::move(outcome);
        run->passesDone = true;
        setWhenMade(run);
        return;
    }
    auto built = std::make_shared<std::optional<Sheet>>();
    auto outcome = std::make_shared<CircuitOutcome>(run->outcome);
    host->background().run(
        this,
        [built, outcome, sheet = run->sheet, config = run->madeIn] {
            const ConfigScope scope(config);
            *built = buildSheetOrMessage([&] { return madeSheet(sheet, *outcome); });
        },
        [this, built, outcome, run = std::weak_ptr<CircuitRun>(run)] {
            const std::shared_ptr<CircuitRun> current = run.lock();
            if (!current || current != run_) return;  // a newer run, or the result emptied
            // The numbers' form changed while the sheet was being made: made again in the new one.
            if (!sameDisplay(current->madeIn, appConfig())) {
                make(current);
                return;
            }
            if (!*built) outcome->error = kStuck;  // ended by what no make lets out
            current->outcome = std::move(*outcome);
            current->made = built->value_or(Sheet());
            setWhenMade(current);
        });
}

// The sheet made in its place, the one shown standing until the new text is in; a failure in
// the notice's place instead.
void KredsPage::setWhenMade(const std::shared_ptr<CircuitRun>& run)
{
    if (run != run_ || !run->made || !run->passesDone) return;
    const Sheet made = std::move(*run->made);
    run->made.reset();
    if (!run->outcome.error.empty()) {
        const CircuitOutcome failed = run->outcome;
        hideResult();
        showNotice(failed.warnings + htmlMessageBox(failed.error, true));
        scrollToWidget(noticeView);  // under the Beregn row, however far down the student was
        return;
    }
    run->stage = CircuitRun::Stage::starting;
    resultArea->showKeepingStart(made);
}

void KredsPage::afterPasses(int passes, const std::weak_ptr<CircuitRun>& run, std::function<void()> step)
{
    QTimer::singleShot(0, this, [this, passes, run, step = std::move(step)]() mutable {
        if (run.lock() != run_) return;  // a newer run, or the result emptied
        if (passes > 1)
            afterPasses(passes - 1, run, std::move(step));
        else
            step();
    });
}

void KredsPage::sheetTextShown()
{
    if (!run_ || run_->stage != CircuitRun::Stage::starting) return;
    run_->stage = CircuitRun::Stage::shown;
    endBusy(*run_);
    if (std::exchange(run_->scrollWhenShown, false)) scrollToWidget(resultArea);
}

void KredsPage::showBusy(CircuitRun& run, QPushButton* button)
{
    if (!button) return;
    run.busy = button;
    run.busyText = button->text();
    button->setText(busyButtonText());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Said on the screen before the work starts.
    if (button->isVisible()) button->repaint();
}

void KredsPage::endBusy(CircuitRun& run)
{
    if (run.busyText.isNull()) return;
    if (run.busy) run.busy->setText(run.busyText);
    run.busy = nullptr;
    run.busyText = QString();
    QApplication::restoreOverrideCursor();
}

void KredsPage::reset()
{
    if (!askYesNo(this, QStringLiteral("Start forfra"), QString::fromUtf8("Vil du slette tegningen og starte forfra?")))
        return;
    fl::Circuit fresh = fl::newCircuit();
    fresh.mode = ownMode();
    fl::setCurrentCircuit(fresh);
    fl::saveCurrentCircuit();
    render();
    hideResult();
}

void KredsPage::followLink(const QString& href)
{
    if (!href.startsWith(QStringLiteral("fix:"))) return;
    try {
        fl::applyFixLink(toStd(href.mid(4)));
        render();
        compute();
    } catch (const std::exception&) {
        showNotice(htmlMessageBox(kStuck, true));
    }
    // A chip in the notice, hidden by the computation, leaves the focus with the page: it goes
    // on to the recomputed sheet.
    if (hasFocus() && resultArea->isVisible()) resultArea->view()->setFocus(Qt::OtherFocusReason);
}

void KredsPage::revealResult()
{
    noticeView->show();
    QTimer::singleShot(40, this, [this] { scrollToWidget(noticeView); });
}

void KredsPage::openHere(const fl::Circuit& circuit)
{
    fl::setCurrentCircuit(circuit);
    fl::saveCurrentCircuit();
    render();
    hideResult();
    noticeView->hide();
}

}  // namespace app
