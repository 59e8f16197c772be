#pragma once
// "Om Tivalo": logo, version, the maker's links, and the way to the bug report, the update check
// and the welcome pages.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace app {

class BackgroundWork;
class PageHost;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    // A dialog of host's window; pageId names the page a bug report is about.
    explicit AboutDialog(PageHost& host, const QString& pageId = QString());

    // Asks the server for the newest version in the background and shows the answer in label;
    // button is off meanwhile.
    static void checkForUpdate(BackgroundWork& work, QLabel* label, QPushButton* button);

    QLabel* updateLabel = nullptr;
    QPushButton* bugButton = nullptr;
    QPushButton* updateButton = nullptr;
    QPushButton* introButton = nullptr;
    QPushButton* closeButton = nullptr;
};

// The update label's text for a successful check: the newest version or the new one on offer
// (a download link only for an https address). Every server text is escaped.
QString updateCheckText(const std::string& version, const std::string& downloadUrl);

}  // namespace app
