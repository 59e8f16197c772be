#pragma once
// Stands in for the desktop: records what would have been opened outside the program. A header of
// its own, so the moc output goes with the other generated code and the test compiles on its own.

#include <QList>
#include <QObject>
#include <QUrl>

namespace app::test {

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

}  // namespace app::test
