#pragma once
// PDF export of a sheet in two halves: what belongs on the window's thread (rewriting the sheet's
// HTML for print, the figures' text outlines) and the writing, which needs nothing of the window
// and may run on a worker with its own document.

#include <QImage>
#include <QString>
#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "widgets/figure_fit.h"
#include "widgets/sheet.h"

namespace app {

// How far a PDF's writing has come, read by the window while a worker writes: the page count
// once the pages are cut (0 until then), and the pages written.
struct PdfProgress {
    std::atomic<int> pages{0};
    std::atomic<int> written{0};
};

struct PdfJob {
    Sheet sheet;   // the figure and formula lists the printed HTML refers to
    QString html;  // the HTML as it is printed
    QString css;
    QString title;  // "" for none
    QString path;
    // The printed figures by index, their text outlines made on the window's thread, as fonts
    // must be; one whose drawing keeps a text of its own is drawn there whole.
    std::map<std::size_t, FigureLayers> figureLayers;
    std::map<std::size_t, QImage> figureImages;
    std::shared_ptr<PdfProgress> progress;  // none: nothing is told
};

// The sheet made ready for print on the window's thread, a turn's worth at a time: its HTML as
// printed in a turn of its own, then each printed figure's SVG as drawn and its layers, whose
// texts' outlines ask the fonts (a 75-part circuit's figure took 40–110 ms in one turn).
class PdfPreparation {
public:
    PdfPreparation(Sheet sheet, const QString& path, const QString& title);
    PdfPreparation(const PdfPreparation&) = delete;
    PdfPreparation& operator=(const PdfPreparation&) = delete;
    ~PdfPreparation();
    // Goes on until about turnMs have gone (a step begun is finished); true once the job is ready.
    bool prepare(int turnMs);
    // The job, once ready.
    PdfJob take() { return std::move(job_); }

private:
    PdfJob job_;
    bool htmlMade_ = false;
    std::vector<std::size_t> figures_;  // the printed ones by index
    std::size_t next_ = 0;
    std::unique_ptr<FigureLayersInTurns> layers_;  // the next one's, begun
};

// The sheet made ready for print at once; window's thread only.
PdfJob preparePdf(const Sheet& sheet, const QString& path, const QString& title);

// Writes the A4 PDF; any thread. The file appears only once it is whole. False when it could not
// be written.
bool writePdf(const PdfJob& job);
// The data tables the print writes narrow, which split a word at the page's width: found as the
// print finds them (the tables of numbers alone, then the sheet laid out with those narrow), by
// laying out every data table alone with what holds them (dataTableSkeleton), or the whole sheet.
enum class NarrowCheck { AsPrinted, TablesAlone, WholeSheet };
std::vector<int> printedNarrowTables(const PdfJob& job, NarrowCheck how = NarrowCheck::AsPrinted);

}  // namespace app
