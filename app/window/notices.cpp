#include "window/notices.h"

#include "core/qt_convert.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "core/strings.h"
#include "formulas/catalogue.h"
#include "school/sync_run.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTime>

#include <vector>

namespace app {

namespace {

const char* const kSeenKey = "notice_seen";
const ReadStoreKeys noticeKeys([] { return StoreKeys{{kSeenKey, readsArray}}; });
// The keys of the last notices closed that are kept: far more than a school year's notices that
// a server can still be sending, and a few kilobytes in the data file.
constexpr std::size_t kMaxSeenNotices = 200;

std::string joinedTitles(const std::vector<std::string>& titles)
{
    return htmlEscape(joinStrings(titles, ", "));
}

// Adds key to the seen list, which keeps the last kMaxSeenNotices keys, each in its short form;
// anything but an array starts afresh.
void rememberSeen(const std::string& key)
{
    const Json seen = dataStore().get(kSeenKey, Json());
    std::vector<std::string> keys;
    if (seen.isArray())
        for (const Json& item : seen.items)
            if (item.isString()) keys.push_back(currentNoticeKey(item.text));
    keys.push_back(key);
    Json kept = Json::parse("[]");
    for (std::size_t i = keys.size() > kMaxSeenNotices ? keys.size() - kMaxSeenNotices : 0; i < keys.size(); ++i)
        kept.arr().push_back(Json(keys[i]));
    dataStore().put(kSeenKey, kept);
}

}  // namespace

QString describeTeacherChanges(const std::set<std::string>& before, const std::set<std::string>& now, const QTime& at)
{
    std::vector<std::string> opened, closed;
    for (const fl::CatalogueEntry& entry : fl::pageCatalogue()) {
        const bool wasOff = before.count(entry.id) > 0, isOff = now.count(entry.id) > 0;
        if (wasOff && !isOff)
            opened.push_back(entry.title);
        else if (!wasOff && isOff)
            closed.push_back(entry.title);
    }
    std::string text = "<b>Opdateret " + toStd(at.toString(QStringLiteral("HH:mm"))) + ".</b> ";
    if (!opened.empty()) text += "Din lærer har åbnet: " + joinedTitles(opened) + ". ";
    if (!closed.empty()) text += "Slået fra: " + joinedTitles(closed) + ". ";
    if (opened.empty() && closed.empty()) text += "Ingen ændringer fra din lærer. ";
    return toQ(text);
}

bool noticeSeen(const QString& key)
{
    if (key.isEmpty()) return false;
    const Json seen = dataStore().get(kSeenKey, Json());
    if (!seen.isArray()) return false;
    const std::string wanted = toStd(key);
    for (const Json& item : seen.items)
        if (item.isString() && sameNoticeKey(item.text, wanted)) return true;
    return false;
}

NoticeStrip::NoticeStrip(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("notice"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 6, 10, 6);
    row->setSpacing(10);

    noticeLabel = new QLabel(this);
    noticeLabel->setWordWrap(true);
    noticeLabel->setTextFormat(Qt::RichText);
    // The text comes from the teacher's server: only its links react, and they go through the
    // window, never straight to the desktop.
    noticeLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    noticeLabel->setOpenExternalLinks(false);
    connect(noticeLabel, &QLabel::linkActivated, this, &NoticeStrip::linkActivated);
    row->addWidget(noticeLabel, 1);

    closeButton = new QPushButton(QStringLiteral("×"), this);
    closeButton->setCursor(Qt::PointingHandCursor);
    closeButton->setFlat(true);
    // As wide as the style needs for the "×" at the text size; a fixed cap left a dot at the largest.
    closeButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    closeButton->setToolTip(QStringLiteral("Luk"));
    connect(closeButton, &QPushButton::clicked, this, &NoticeStrip::closeNotice);
    row->addWidget(closeButton);

    hide();
}

NoticeStrip::~NoticeStrip() = default;

void NoticeStrip::showNotice(const QString& html, const QString& key)
{
    if (noticeSeen(key)) return;
    if (!isHidden()) {
        // One on show already: this one waits its turn, unless the same notice is waiting.
        for (const auto& waiting : queue_)
            if (!key.isEmpty() && waiting.second == key) return;
        if (key.isEmpty() || key != noticeKey_) queue_.emplace_back(html, key);
        return;
    }
    noticeKey_ = key;
    noticeLabel->setText(html);
    show();
}

void NoticeStrip::closeNotice()
{
    hide();
    if (!noticeKey_.isEmpty()) rememberSeen(toStd(noticeKey_));
    noticeKey_.clear();
    while (!queue_.empty()) {
        const auto next = queue_.front();
        queue_.pop_front();
        if (!noticeSeen(next.second)) {
            showNotice(next.first, next.second);
            return;
        }
    }
}

}  // namespace app
