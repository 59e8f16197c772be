#include "widgets/result_area.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QApplication>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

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

void ResultArea::updateBar()
{
    const std::string& html = box_->view()->html();
    const bool result = findDiv(html, 0, [](const std::string& classValue) {
                            return classValue == "card sheet" || classValue == "result";
                        }).has_value();
    bar_->setVisible(!html.empty() && (forcePdf || result));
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

    // The sheet is produced here; drawing the images and writing the file go to a worker with
    // its own document, so the window keeps painting meanwhile.
    PdfJob job;
    bool failed = false;
    try {
        const SheetView* view = box_->view();
        if (printProducer_)
            job = preparePdf(printProducer_, path, pdfTitle_, &failed);
        else if (view->hasProducer())
            job = preparePdf(view->producer(), path, pdfTitle_, &failed);
        else
            job = preparePdf(view->sheet(), path, pdfTitle_);
    } catch (...) {
        failed = true;  // nothing may leave the click handler
    }
    if (failed) {
        pdfDone(false, hadFocus);
        return;
    }
    progress_ = std::make_shared<PdfProgress>();
    job.progress = progress_;
    pdfClock_.start();
    progressTimer_->start();
    showPdfProgress();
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
    pdfButton_->setText(written ? QStringLiteral("✓ PDF gemt") : kPdfText);
    // Disabled for a while in both outcomes, so a double click cannot start a second export.
    QTimer::singleShot(kPdfDoneMs, this, [this, hadFocus] {
        pdfButton_->setEnabled(true);
        pdfButton_->setText(kPdfText);
        if (hadFocus && !window()->focusWidget()) pdfButton_->setFocus(Qt::OtherFocusReason);
    });
    emit pdfFinished(written);
}

}  // namespace app
