#include "widgets/pdf_path.h"

#include "widgets/page_utils.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace app {

QString askPdfPath(QWidget* parent, const QString& title)
{
    // A download folder that does not exist would leave the dialog in the working folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Gem som PDF"), folder + QLatin1Char('/') + pdfFileName(title),
                                        QStringLiteral("PDF (*.pdf)"));
}

}  // namespace app
