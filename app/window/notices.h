#pragma once
// The teacher-notice strip above the pages: one message at a time from the teacher's server.
// A notice with a key is remembered under "notice_seen" once closed and not shown again (the
// last 200 closed are remembered).

#include <QFrame>
#include <QString>

#include <deque>
#include <set>
#include <utility>
#include <string>

class QLabel;
class QPushButton;
class QTime;

namespace app {

// The summary shown after a manual refresh: "<b>Opdateret HH:mm.</b> " and the catalogue titles
// the teacher opened and switched off between before and now (escaped), or that nothing changed.
QString describeTeacherChanges(const std::set<std::string>& before, const std::set<std::string>& now, const QTime& at);

// Whether the user closed the notice with this key before; an empty key never counts as seen.
bool noticeSeen(const QString& key);

class NoticeStrip : public QFrame {
    Q_OBJECT
public:
    explicit NoticeStrip(QWidget* parent);
    ~NoticeStrip() override;

    // Shows the notice unless its key was closed before; while another is on show it waits
    // and comes up when that one is closed.
    void showNotice(const QString& html, const QString& key);
    // The close button: hides the strip and remembers a keyed notice as seen.
    void closeNotice();

    const QString& noticeKey() const { return noticeKey_; }
    QLabel* noticeLabel = nullptr;
    QPushButton* closeButton = nullptr;

signals:
    // A link of the notice was activated; the window decides where it leads.
    void linkActivated(QString href);

private:
    QString noticeKey_;
    std::deque<std::pair<QString, QString>> queue_;  // html and key of the notices waiting
};

}  // namespace app
