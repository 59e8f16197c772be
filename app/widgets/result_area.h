#pragma once
// A page's result area: a step-by-step sheet box that follows the main window's step mode and
// sends its links to the window, with a "Hent som PDF" bar above it once the sheet is a result.

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include "widgets/sheet.h"

#include <functional>
#include <memory>
#include <string>

class QProgressBar;
class QTimer;
class QPushButton;

namespace app {

struct PdfProgress;
class PdfPreparation;
class PageHost;
class SheetBox;
class SheetView;

class ResultArea : public QWidget {
    Q_OBJECT
public:
    ResultArea(PageHost* host, const QString& pdfTitle, QWidget* parent = nullptr);
    ~ResultArea() override;

    using QWidget::show;
    // The view runs the producer now, and again only when a setting changes what it writes; the
    // PDF prints the sheet the view shows.
    void show(SheetProducer producer);
    // The same for a sheet that begins as the one shown (a worksheet with its key or without): the
    // view goes on showing its sheet while the new one is written on the background work.
    void showKeepingStart(SheetProducer producer);
    // A sheet made elsewhere (a circuit's, on the background work), shown as one that begins as the
    // one shown; the page makes it again when a setting asks.
    void showKeepingStart(const Sheet& made);
    // A fixed text, kept as a producer so a rebuild shows it again.
    void setHtml(const std::string& html);
    // Empties the view and hides the PDF bar.
    void clear();
    // What the PDF holds when it is not what the view shows (a worksheet prints its key whatever
    // the screen shows), made at the click from what the producer kept; an empty producer prints
    // the sheet the view shows.
    void setPrintProducer(SheetProducer producer);
    // The bar shows for result sheets only ("card sheet" or "result"), or for any sheet when forced.
    void updateBar();

    SheetView* view() const;
    SheetBox* box() const { return box_; }
    QWidget* pdfBar() const { return bar_; }
    QPushButton* pdfButton() const { return pdfButton_; }
    // The PDF's title: its header, its document title and its default file name.
    const QString& pdfTitle() const { return pdfTitle_; }

    // Set right after construction by pages whose sheet is always worth printing.
    bool forcePdf = false;

    // True while a PDF is being written off the window's thread.
    bool pdfBusy() const { return pdfBusy_; }
    // Shows how far a PDF has come, with a busy cursor, once its writing has taken this long.
    void setProgressDelay(int ms) { progressDelayMs_ = ms; }
    QProgressBar* pdfProgressBar() const { return progressBar_; }
    // Takes now the steps a PDF asked for still waits to take on the window's thread (the window
    // does so before it goes); its writing goes on on the background work.
    void finishPdfSteps();

signals:
    // A PDF export ended; written is false when nothing could be written.
    void pdfFinished(bool written);

private:
    void exportPdfClicked();
    // A step of a PDF's making on the window's thread, in a turn of its own after this one.
    void queuePdfStep(std::function<void()> step);
    void runPdfStep();
    void makePdfSheet(const QString& path, bool hadFocus, const SheetProducer& producer);
    void writePdfOf(const QString& path, bool hadFocus, const Sheet& sheet);
    void preparePdfTurn(const std::shared_ptr<PdfPreparation>& preparation, bool hadFocus);
    // A result sheet, or any sheet with content when forced: what the bar offers and the PDF takes.
    bool printable(const std::string& html) const;
    void pdfDone(bool written, bool hadFocus);
    void showPdfProgress();
    void endPdfProgress();

    PageHost* host_;
    SheetBox* box_ = nullptr;
    QWidget* bar_ = nullptr;
    QPushButton* pdfButton_ = nullptr;
    QString pdfTitle_;
    SheetProducer printProducer_;
    std::function<void()> pdfStep_;  // the next step of a PDF being made, queued
    bool pdfBusy_ = false;
    int progressDelayMs_ = 1000;
    QProgressBar* progressBar_ = nullptr;
    QTimer* progressTimer_ = nullptr;
    std::shared_ptr<PdfProgress> progress_;
    QElapsedTimer pdfClock_;
    bool busyCursor_ = false;
};

}  // namespace app
