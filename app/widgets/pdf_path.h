#pragma once
// The save dialog of every PDF button.

#include <QString>

class QWidget;

namespace app {

// Asks where to save a PDF of a sheet with this title, proposing "<title> <date time>.pdf" in
// the folder a PDF was last saved in, else the download folder, else the home folder; the folder
// chosen is remembered in the user's data. Empty when the user cancels.
QString askPdfPath(QWidget* parent, const QString& title);

}  // namespace app
