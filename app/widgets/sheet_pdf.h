#pragma once
// PDF export of a sheet in two halves: what belongs on the window's thread (running the producer
// in the light colours, rewriting the HTML for print) and the writing, which needs nothing of the
// window and may run on a worker with its own document.

#include <QString>

#include "widgets/sheet.h"

namespace app {

struct PdfJob {
    Sheet sheet;   // the figure and formula lists the printed HTML refers to
    QString html;  // the HTML as it is printed
    QString css;
    QString title;  // "" for none
    QString path;
};

// The sheet made ready for print; window's thread only.
PdfJob preparePdf(const Sheet& sheet, const QString& path, const QString& title);
// The producer run anew in the light colours; failed (when not null) says it threw.
PdfJob preparePdf(const SheetProducer& producer, const QString& path, const QString& title, bool* failed);

// Writes the A4 PDF; any thread. The file appears only once it is whole. False when it could not
// be written.
bool writePdf(const PdfJob& job);

}  // namespace app
