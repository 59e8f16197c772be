#include "widgets/pdf_path.h"

#include "core/json.h"
#include "core/qt_convert.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "widgets/file_dialog.h"
#include "widgets/page_utils.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace app {

namespace {

// Where the last PDF was saved, kept in the user's data so it outlasts the run.
const std::string kFolderKey = "pdf_folder";
const ReadStoreKeys pdfFolderKeys([] { return StoreKeys{{kFolderKey, readsText}}; });

// The folder used last while it exists, else the download folder, else home: a folder that does
// not exist would leave the dialog in the working folder.
QString startFolder()
{
    const Json kept = dataStore().get(kFolderKey);
    if (kept.isString() && !kept.str().empty() && QDir(toQ(kept.str())).exists()) return toQ(kept.str());
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!downloads.isEmpty() && QDir(downloads).exists()) return downloads;
    return QDir::homePath();
}

}  // namespace

QString askPdfPath(QWidget* parent, const QString& title)
{
    const QString path =
        askFilePath(parent, QStringLiteral("Gem som PDF"), startFolder() + QLatin1Char('/') + pdfFileName(title),
                    QStringLiteral("PDF (*.pdf)"), QFileDialog::AcceptSave);
    if (!path.isEmpty()) dataStore().put(kFolderKey, Json(toStd(QFileInfo(path).absolutePath())));
    return path;
}

}  // namespace app
