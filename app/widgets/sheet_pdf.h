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

// The sheet made ready for print; window's thread only.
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
