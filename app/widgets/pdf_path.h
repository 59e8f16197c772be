#pragma once
// The save dialog of every PDF button.

#include <QString>

class QWidget;

namespace app {

// Asks where to save a PDF of a sheet with this title, proposing "<title> <date time>.pdf" in
// the download folder, or in the home folder when there is no download folder. Empty when the
// user cancels.
QString askPdfPath(QWidget* parent, const QString& title);

}  // namespace app
