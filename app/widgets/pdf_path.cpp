#include "widgets/pdf_path.h"

#include "widgets/page_utils.h"

#include <QFileDialog>
#include <QStandardPaths>

namespace app {

QString askPdfPath(QWidget* parent, const QString& title)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Gem som PDF"), folder + QLatin1Char('/') + pdfFileName(title),
                                        QStringLiteral("PDF (*.pdf)"));
}

}  // namespace app
