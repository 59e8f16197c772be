#include "window/main_window.h"

#include "core/config.h"
#include "core/palette.h"
#include "core/shutdown.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "core/theme.h"
#include "school/about_dialog.h"
#include "widgets/controls.h"
#include "widgets/page.h"
#include "widgets/page_utils.h"
#include "widgets/result_area.h"
#include "window/notices.h"
#include "window/recent_results.h"
#include "window/settings_popover.h"
#include "window/status_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

const char* const kGeometryKey = "win_geom";
const ReadStoreKeys windowKeys([] { return StoreKeys{{kGeometryKey, readsText}}; });
constexpr int defaultWidth = 1280;
constexpr int defaultHeight = 860;
constexpr int logoSide = 30;
}  // namespace

int sidebarWidth(double scale)
{
    return static_cast<int>(std::lround(280.0 * scale));
}

int sidebarLeastWidth(double scale)
{
    return static_cast<int>(std::lround(170.0 * scale));
}

int pageLeastWidth(double scale)
{
    return static_cast<int>(std::lround(440.0 * scale));
}

QRect windowInsideArea(const QRect& inner, const QRect& area)
{
    // The frame is not known before the window is shown: room for a usual title bar and border.
    const QMargins frame(8, 32, 8, 8);
    const QRect room = area.marginsRemoved(frame);
    QRect fitted(inner.topLeft(), inner.size().boundedTo(room.size()));
    fitted.moveLeft(std::clamp(fitted.left(), room.left(), room.right() + 1 - fitted.width()));
    fitted.moveTop(std::clamp(fitted.top(), room.top(), room.bottom() + 1 - fitted.height()));
    return fitted;
}

namespace {

// The sidebar asks for its full width; a box layout gives it that where the window has room and
// narrows it towards its least width, before the pages, where the window has not.
class SidePanel : public QWidget {
public:
    using QWidget::QWidget;
    int wanted = 280;
    QSize sizeHint() const override { return QSize(wanted, QWidget::sizeHint().height()); }
};

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QApplication::applicationName());
    // The default size where the screen has room for it, in the middle of the screen.
    const QRect area = screen()->availableGeometry();
    QRect first(QPoint(), QSize(defaultWidth, defaultHeight));
    first.moveCenter(area.center());
    setGeometry(windowInsideArea(first, area));
    // A change is in memory at once and written by the background work's writer, so no click
    // waits for a large store to reach the disk, and no server call delays the write; shutdown
    // waits for the writes and saves once more.
    dataStore().setWriter([this](std::function<void()> write) { background_.write(std::move(write)); });

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(central);

    buildHeader(column);
    buildBody(column);

    schemeWatcher_ = new SystemSchemeWatcher(this);
    connect(schemeWatcher_, &SystemSchemeWatcher::schemeChanged, this, [this] { systemSchemeChanged(); });

    loadNavOpen();
    setUpSearchAndTree();
    buildStatusBar(column);
    statusSummary();
    connectSettings();

    knownLocks_ = appConfig().lockedPages;
    knownProfile_ = appConfig().profileName;

    restoreStoredGeometry();

    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setContext(Qt::WindowShortcut);
    connect(find, &QShortcut::activated, this, [this] {
        search_->setFocus(Qt::OtherFocusReason);
        search_->selectAll();
    });
    connect(search_, &QLineEdit::returnPressed, this, [this] { openTreeItem(); });

    search_->installEventFilter(this);
    // A value field of a page, once focused, is the one a recent result is written into.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        auto* edit = qobject_cast<QLineEdit*>(now);
        if (edit && edit != search_ && stack_->isAncestorOf(edit) && takesValue(edit)) {
            lastEdit_ = edit;
            resultsBar_->setShownHere(true);  // a field the page made after it was shown
        }
    });

    navigate(QStringLiteral("hjem"));
    // Built at once for the first page; the rebuild the visit queued then finds nothing to do.
    buildNavTree();
}

MainWindow::~MainWindow()
{
    // Changes from here on are written at once; a write handed out already is waited for with the
    // rest of the background work.
    dataStore().setWriter({});
    // A PDF asked for is handed to the background work, which is waited for, before the pages go.
    for (ResultArea* area : findChildren<ResultArea*>()) area->finishPdfSteps();
    // The children die after this body; their last focus changes must not reach a half-gone window.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

QPixmap headerLogo(qreal ratio)
{
    // At 1x the mark is read ready-scaled: scaling the large picture costs start-up a few ms.
    const bool ready = ratio == 1.0;
    // Read by the built-in PNG reader straight away: guessing the format would first load every
    // image plug-in to ask it.
    QImageReader reader(ready ? QStringLiteral(":/logo-skole-30.png") : QStringLiteral(":/logo-skole.png"), "png");
    reader.setAutoDetectImageFormat(false);
    QPixmap mark = QPixmap::fromImage(reader.read());
    if (!ready) mark = mark.scaled(QSize(logoSide, logoSide) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    mark.setDevicePixelRatio(ratio);
    return mark;
}

void MainWindow::buildHeader(QVBoxLayout* column)
{
    auto* header = new QFrame(column->parentWidget());
    header->setObjectName(QStringLiteral("header"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(14);

    auto* logo = new QLabel(header);
    logo->setPixmap(headerLogo(qApp->devicePixelRatio()));
    row->addWidget(logo);

    auto* brandColumn = new QWidget(header);
    auto* brandLayout = new QVBoxLayout(brandColumn);
    brandLayout->setContentsMargins(0, 0, 0, 0);
    brandLayout->setSpacing(0);
    auto* brand = new QLabel(QStringLiteral("Tivalo"), brandColumn);
    brand->setObjectName(QStringLiteral("brand"));
    setLook(brand, Look::brand);
    auto* brandMark = new QLabel(QStringLiteral("Varev · el-lære trin for trin"), brandColumn);
    brandMark->setObjectName(QStringLiteral("mark"));
    setLook(brandMark, Look::brandMark);
    brandLayout->addWidget(brand);
    brandLayout->addWidget(brandMark);
    row->addWidget(brandColumn);

    auto* edition = new QLabel(QStringLiteral("Skoleudgave"), header);
    setLook(edition, Look::crumb);
    row->addWidget(edition);
    row->addStretch(1);

    refreshButton_ = new QPushButton(QStringLiteral("↻  Opdatér"), header);
    refreshButton_->setObjectName(QStringLiteral("refreshButton"));
    refreshButton_->setCursor(Qt::PointingHandCursor);
    refreshButton_->setToolTip(QStringLiteral(
        "Hent lærerens seneste indstillinger, besked og opgaver – så behøver du ikke genstarte programmet"));
    refreshButton_->setFocusPolicy(Qt::TabFocus);
    connect(refreshButton_, &QPushButton::clicked, this, [this] { startRefresh(); });
    row->addWidget(refreshButton_);

    settingsButton_ = new QPushButton(QStringLiteral("⚙"), header);
    settingsButton_->setCursor(Qt::PointingHandCursor);
    settingsButton_->setObjectName(QStringLiteral("gear"));
    setLook(settingsButton_, Look::gear);
    settingsButton_->setToolTip(QStringLiteral("Indstillinger: trin for trin, afrunding, decimalkomma, tema"));
    settingsButton_->setFixedSize(36, 32);
    connect(settingsButton_, &QPushButton::clicked, this, [this] { settingsPopover()->showBelow(settingsButton_); });
    row->addWidget(settingsButton_);

    aboutButton_ = new QPushButton(QStringLiteral("Om"), header);
    aboutButton_->setObjectName(QStringLiteral("aboutButton"));
    aboutButton_->setCursor(Qt::PointingHandCursor);
    aboutButton_->setMinimumWidth(52);
    aboutButton_->setToolTip(QStringLiteral("Om Tivalo Varev"));
    row->addWidget(aboutButton_);
    connect(aboutButton_, &QPushButton::clicked, this, [this] {
        AboutDialog dialog(*this, currentRoute_);
        dialog.exec();
    });

    column->addWidget(header);
}

void MainWindow::buildBody(QVBoxLayout* column)
{
    auto* body = new QWidget(column->parentWidget());
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    sidebar_ = new SidePanel(body);
    sidebar_->setObjectName(QStringLiteral("sidebar"));
    auto* side = new QVBoxLayout(sidebar_);
    side->setContentsMargins(10, 10, 0, 10);
    side->setSpacing(6);
    search_ = new QLineEdit(sidebar_);
    search_->setObjectName(QStringLiteral("navSearch"));
    tree_ = new QTreeWidget(sidebar_);
    tree_->setObjectName(QStringLiteral("navTree"));
    side->addWidget(search_);
    side->addWidget(tree_, 1);
    row->addWidget(sidebar_, 0);

    auto* right = new QWidget(body);
    pageColumn_ = right;
    // The pages take what the sidebar leaves, never less than their least width: their size
    // hint (the widest page's) is no claim on the window.
    right->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(0);

    noticeFrame_ = new NoticeStrip(right);
    connect(noticeFrame_, &NoticeStrip::linkActivated, this, [this](const QString& href) { followLink(href); });
    rightColumn->addWidget(noticeFrame_);

    resultsBar_ = new RecentResults(right, [this] { return lastEdit_.data(); });
    resultsBar_->setObjectName(QStringLiteral("resultsBar"));
    rightColumn->addWidget(resultsBar_);

    stack_ = new QStackedWidget(right);
    stack_->setObjectName(QStringLiteral("pageStack"));
    rightColumn->addWidget(stack_, 1);
    row->addWidget(right, 1);
    fitBodyToTextScale(textScale());

    column->addWidget(body, 1);
}

void MainWindow::fitBodyToTextScale(double scale)
{
    static_cast<SidePanel*>(sidebar_)->wanted = sidebarWidth(scale);
    sidebar_->setMinimumWidth(sidebarLeastWidth(scale));
    sidebar_->setMaximumWidth(sidebarWidth(scale));
    sidebar_->updateGeometry();
    pageColumn_->setMinimumWidth(pageLeastWidth(scale));
    // The widths at once, not after the next turn of the event loop: the text scale's restyle
    // lays the pages out next.
    if (QLayout* row = sidebar_->parentWidget()->layout()) row->activate();
}

void MainWindow::buildStatusBar(QVBoxLayout* column)
{
    statusBar_ = new StatusBar(column->parentWidget());
    column->addWidget(statusBar_);
}

void MainWindow::restoreStoredGeometry()
{
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(stateString(kGeometryKey, "")),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty() || !restoreGeometry(decoded.decoded)) return;
    // Kept on a larger screen, or one no longer there: brought onto the screen it opens on.
    const QScreen* on = QGuiApplication::screenAt(geometry().center());
    setGeometry(windowInsideArea(geometry(), (on ? on : screen())->availableGeometry()));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!closeAllowed()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool MainWindow::closeAllowed()
{
    // After an import the store takes no change until the restart this close makes: nothing of
    // this run can be kept, so there is nothing to ask about.
    if (restartRequested()) return true;
    const QString title = QStringLiteral("Luk");
    for (const auto& [route, page] : pages_) {
        const QString question = page->closeQuestion();
        if (!question.isEmpty() && !askYesNo(this, title, question)) return false;
    }
    // A field still being edited hands in what was typed, so that it is in the write below: the
    // program ends without taking its pages apart.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused)) focused->clearFocus();
    const Json geometry(saveGeometry().toBase64().toStdString());
    if (dataStore().get(kGeometryKey).dump(0) != geometry.dump(0)) dataStore().put(kGeometryKey, geometry);
    // The write of every change, on this thread, tried once more when the last one failed; a store
    // without a file has nothing to lose.
    if (dataStore().flush() || !dataStore().lastSaveFailed()) return true;
    if (askYesNo(this, title, QStringLiteral("Dine seneste ændringer kunne ikke gemmes. Luk alligevel?"))) return true;
    if (focused) focused->setFocus(Qt::OtherFocusReason);
    return false;
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::Paint && !firstPaintSeen_) {
        firstPaintSeen_ = true;
        QMetaObject::invokeMethod(
            this, [this] { finishAfterFirstPaint(); }, Qt::QueuedConnection);
    }
    return QMainWindow::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == search_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Down) {
            // Taking the focus makes the tree's first row current without selecting it, so
            // whether a row was current is read before.
            const bool hadCurrent = tree_->currentItem() != nullptr;
            tree_->setFocus(Qt::OtherFocusReason);
            if (!hadCurrent && tree_->topLevelItemCount() > 0) tree_->setCurrentItem(tree_->topLevelItem(0));
            return true;
        }
        if (key == Qt::Key_Escape) {
            search_->clear();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::finishAfterFirstPaint()
{
    // Both read image files, and the first image read loads every image plug-in to ask it about
    // the file; neither shows in the first picture: the icon belongs to the window frame, the
    // search field's clear button only appears once something is typed.
    setWindowIcon(QIcon(QStringLiteral(":/tivalo-skole.ico")));
    search_->setClearButtonEnabled(true);
}

void MainWindow::systemSchemeChanged()
{
    if (themeMode() != ThemeMode::automatic) return;
    applyTheme();
    emit themeChanged();
}

}  // namespace app
