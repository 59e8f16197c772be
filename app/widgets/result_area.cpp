#include "widgets/result_area.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QApplication>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QMetaObject>

#include <memory>
#include <utility>

#include "core/background_work.h"
#include "core/markup_scan.h"
#include "widgets/controls.h"
#include "widgets/page_host.h"
#include "widgets/pdf_path.h"
#include "widgets/sheet_box.h"
#include "widgets/sheet_links.h"
#include "widgets/sheet_pdf.h"
#include "widgets/sheet_view.h"

namespace app {

namespace {
const QString kPdfText = QStringLiteral("Hent som PDF");
constexpr int kPdfDoneMs = 2500;
constexpr int kPdfTurnMs = 12;  // the most a turn of the PDF's making works on the window's thread
}  // namespace

ResultArea::ResultArea(PageHost* host, const QString& pdfTitle, QWidget* parent)
    : QWidget(parent), host_(host), pdfTitle_(pdfTitle)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    bar_ = new QWidget(this);
    box_ = new SheetBox(this);
    column->addWidget(bar_, 0);
    column->addWidget(box_, 1);

    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(8, 4, 8, 4);
    row->addStretch(1);
    // How far a long PDF has come, shown once it takes a while.
    progressBar_ = new QProgressBar(bar_);
    progressBar_->setFormat(QStringLiteral("Side %v af %m"));
    progressBar_->setTextVisible(true);
    progressBar_->hide();
    row->addWidget(progressBar_);
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(100);
    connect(progressTimer_, &QTimer::timeout, this, &ResultArea::showPdfProgress);
    pdfButton_ = makePrimaryButton(kPdfText, bar_);
    row->addWidget(pdfButton_);
    bar_->hide();

    connect(box_->view(), &SheetView::contentChanged, this, &ResultArea::updateBar);
    // A page made without a window (as some tests make them) keeps step mode off and its links idle.
    if (host_) {
        box_->setStepMode(host_->stepMode());
        host_->watchStepMode(this, [this](bool on) { box_->setStepMode(on); });
        connectSheetLinks(box_->view(), host_);
        box_->view()->setBackground(&host_->background());
        // A result runs to thousands of pixels (a solution, a worksheet's key): its start shows at
        // once, the rest follows.
        box_->view()->setGrowsInSlices(true);
    }
    connect(pdfButton_, &QPushButton::clicked, this, &ResultArea::exportPdfClicked);
}

ResultArea::~ResultArea()
{
    endPdfProgress();
}

SheetView* ResultArea::view() const
{
    return box_->view();
}

void ResultArea::show(SheetProducer producer)
{
    box_->view()->setBuilder(std::move(producer));
}

void ResultArea::showKeepingStart(SheetProducer producer)
{
    box_->view()->setBuilderKeepingStart(std::move(producer));
}

void ResultArea::showKeepingStart(const Sheet& made)
{
    box_->view()->setSheetKeepingStart(made);
}

void ResultArea::setHtml(const std::string& html)
{
    box_->view()->setBuilder([html] { return html; });
}

void ResultArea::setPrintProducer(SheetProducer producer)
{
    printProducer_ = std::move(producer);
}

void ResultArea::clear()
{
    box_->view()->clear();
    bar_->hide();
}

bool ResultArea::printable(const std::string& html) const
{
    const bool result = findDiv(html, 0, [](const std::string& classValue) {
                            return classValue == "card sheet" || classValue == "result";
                        }).has_value();
    return !html.empty() && (forcePdf || result);
}

void ResultArea::updateBar()
{
    bar_->setVisible(printable(box_->view()->html()));
}

void ResultArea::exportPdfClicked()
{
    // Without a window there is no background work to write in (some tests make pages so).
    if (pdfBusy_ || !host_) return;
    const QString path = askPdfPath(host_->hostWidget(), pdfTitle_);
    if (path.isEmpty()) return;
    // Disabling the focused button would hand the focus on to the next widget, and the page
    // scrolls to show it: the user would lose the place and never see the outcome. The focus
    // comes back to the button when it is enabled again.
    // (The window may not be active again yet after the dialog, so ask the window, not the button.)
    const bool hadFocus = window()->focusWidget() == pdfButton_;
    if (hadFocus) pdfButton_->clearFocus();
    pdfButton_->setEnabled(false);
    pdfButton_->setText(QStringLiteral("Laver PDF…"));
    pdfBusy_ = true;
    // The time the PDF takes counts from here: a long one shows its progress from the click on.
    progress_ = std::make_shared<PdfProgress>();
    pdfClock_.start();
    progressTimer_->start();
    showPdfProgress();
    // The button says so on the screen before any of the work starts: the sheet is made for print
    // in turns of its own after this one.
    if (pdfButton_->isVisible()) pdfButton_->repaint();

    // What is printed is fixed at the click: the sheet the view shows, as it was made, or what a
    // page prints in its place (a worksheet's key), made from what that page kept.
    if (printProducer_) {
        queuePdfStep([this, path, hadFocus, producer = printProducer_] { makePdfSheet(path, hadFocus, producer); });
        return;
    }
    queuePdfStep([this, path, hadFocus, sheet = box_->view()->sheet()] { writePdfOf(path, hadFocus, sheet); });
}

void ResultArea::queuePdfStep(std::function<void()> step)
{
    pdfStep_ = std::move(step);
    QMetaObject::invokeMethod(this, &ResultArea::runPdfStep, Qt::QueuedConnection);
}

void ResultArea::runPdfStep()
{
    if (!pdfStep_) return;  // run already by finishPdfSteps
    const std::function<void()> step = std::move(pdfStep_);
    pdfStep_ = nullptr;
    step();
}

void ResultArea::finishPdfSteps()
{
    while (pdfStep_) runPdfStep();
}

// The print producer's sheet: a turn of its own.
void ResultArea::makePdfSheet(const QString& path, bool hadFocus, const SheetProducer& producer)
{
    Sheet sheet;
    bool made = true;
    try {
        sheet = buildSheet(producer);
    } catch (...) {
        made = false;  // nothing may leave the event handler
    }
    // A sheet that could not be made, or no longer holds a result, is no PDF.
    if (!made || !printable(sheet.html())) {
        pdfDone(false, hadFocus);
        return;
    }
    queuePdfStep([this, path, hadFocus, sheet = std::move(sheet)] { writePdfOf(path, hadFocus, sheet); });
}

// The sheet made ready for print in turns of its own; drawing the images and writing the file go
// to a worker with its own document, so the window keeps painting meanwhile.
void ResultArea::writePdfOf(const QString& path, bool hadFocus, const Sheet& sheet)
{
    preparePdfTurn(std::make_shared<PdfPreparation>(sheet, path, pdfTitle_), hadFocus);
}

void ResultArea::preparePdfTurn(const std::shared_ptr<PdfPreparation>& preparation, bool hadFocus)
{
    bool ready = false;
    try {
        ready = preparation->prepare(kPdfTurnMs);
    } catch (...) {
        pdfDone(false, hadFocus);
        return;
    }
    if (!ready) {
        queuePdfStep([this, preparation, hadFocus] { preparePdfTurn(preparation, hadFocus); });
        return;
    }
    PdfJob job = preparation->take();
    job.progress = progress_;
    auto written = std::make_shared<bool>(false);
    host_->background().run(
        this, [job = std::move(job), written] { *written = writePdf(job); },
        [this, written, hadFocus] { pdfDone(*written, hadFocus); });
}

void ResultArea::showPdfProgress()
{
    if (!progress_ || pdfClock_.elapsed() < progressDelayMs_) return;
    if (!busyCursor_) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        busyCursor_ = true;
    }
    // Room for its text at its widest in the font it has now, whatever the text size.
    QString widest = progressBar_->format();
    widest.replace(QLatin1String("%v"), QLatin1String("888")).replace(QLatin1String("%m"), QLatin1String("888"));
    progressBar_->setMinimumWidth(progressBar_->fontMetrics().horizontalAdvance(widest) + 8);
    // Until the pages are cut the bar only says that something is going on.
    const int pages = progress_->pages;
    progressBar_->setRange(0, pages);
    if (pages > 0) progressBar_->setValue(progress_->written);
    progressBar_->show();
}

void ResultArea::endPdfProgress()
{
    progress_.reset();
    if (progressTimer_) progressTimer_->stop();
    if (progressBar_) progressBar_->hide();
    if (busyCursor_) QApplication::restoreOverrideCursor();
    busyCursor_ = false;
}

void ResultArea::pdfDone(bool written, bool hadFocus)
{
    endPdfProgress();
    pdfBusy_ = false;
    pdfButton_->setText(written ? QStringLiteral("✓ PDF gemt") : QStringLiteral("✗ PDF ikke gemt"));
    // Disabled for a while in both outcomes, so a double click cannot start a second export.
    QTimer::singleShot(kPdfDoneMs, this, [this, hadFocus] {
        pdfButton_->setEnabled(true);
        pdfButton_->setText(kPdfText);
        if (hadFocus && !window()->focusWidget()) pdfButton_->setFocus(Qt::OtherFocusReason);
    });
    emit pdfFinished(written);
}

}  // namespace app
