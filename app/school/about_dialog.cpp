/*
 * Builds the dialog with logo, version, links and a row of buttons, and runs the update check
 * behind one of them. A click goes through callInBackground to ApiClient::checkVersion, and the
 * second callback turns the outcome into label text with updateCheckText. The two callbacks share
 * one Answer on the heap, because the function that made it has returned by then. The labels read
 * rich text, so text from the server is escaped on its way in.
 */
#include "school/about_dialog.h"

#include "core/crash.h"
#include "core/house_look.h"
#include "core/qt_convert.h"
#include "core/strings.h"
#include "school/api_client.h"
#include "school/background_call.h"
#include "school/bug_report_dialog.h"
#include "school/welcome_dialog.h"
#include "widgets/page_host.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace app {

namespace {

const char* const kSite = "https://tivalo.dk";
const char* const kSiteName = "tivalo.dk";
const char* const kContact = "kontakt@tivalo.dk";

// The page links are built on kSite, so a change there moves them together; the contact address is
// plain text and not a link.
QString linksHtml()
{
    const QString site = QString::fromLatin1(kSite);
    const QString sep = QStringLiteral(" &nbsp;·&nbsp; ");
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(site, QString::fromLatin1(kSiteName)) + sep +
           QStringLiteral("<a href=\"%1/status\">Serverstatus</a>").arg(site) + sep +
           QStringLiteral("<a href=\"%1/privatliv\">Privatliv</a>").arg(site) + sep + QString::fromLatin1(kContact);
}

}  // namespace

// Whatever isNewerVersion turns down gives the up-to-date sentence with the program's own version,
// so a text that is no dotted number is not shown. With kAppVersion at 1.0.30, "1.0.31" is
// announced as new, while "1.0.29" and "<i>9</i>" are not.
QString updateCheckText(const std::string& version, const std::string& downloadUrl)
{
    if (version.empty() || version == kAppVersion || !isNewerVersion(version))
        return QStringLiteral("✓ Du har den nyeste version (%1).").arg(QString::fromLatin1(kAppVersion));
    std::string text = "Ny version <b>" + htmlEscape(version) + "</b> findes.";
    if (isDownloadAddress(downloadUrl))
        text += " <a href=\"" + htmlAttrEscape(downloadUrl) + "\">Hent den her</a>.";
    else
        text += " Kontakt sælgeren for at få den.";
    return toQ(text);
}

AboutDialog::AboutDialog(PageHost& host, const QString& pageId) : QDialog(host.hostWidget())
{
    setWindowTitle(QStringLiteral("Om Tivalo"));
    setMinimumWidth(520);
    auto* layout = new QVBoxLayout(this);
    // Never narrower than the styled buttons and the check box text need.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    layout->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(14);
    auto* logo = new QLabel(this);
    logo->setPixmap(
        QPixmap(QStringLiteral(":/logo-skole.png")).scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    header->addWidget(logo);
    auto* name = new QLabel(
        QStringLiteral("<b style=\"font-size:16pt\">Tivalo</b><br>Version %1").arg(QString::fromLatin1(kAppVersion)),
        this);
    name->setTextFormat(Qt::RichText);
    header->addWidget(name, 1);
    layout->addLayout(header);

    auto* links = new QLabel(linksHtml(), this);
    links->setTextFormat(Qt::RichText);
    // Without this a click would just emit linkActivated, and no browser would open.
    links->setOpenExternalLinks(true);
    layout->addWidget(links);

    updateLabel = new QLabel(this);
    updateLabel->setTextFormat(Qt::RichText);
    updateLabel->setWordWrap(true);
    updateLabel->setOpenExternalLinks(true);
    layout->addWidget(updateLabel);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    bugButton = new QPushButton(QStringLiteral("Rapportér en fejl"), this);
    bugButton->setCursor(Qt::PointingHandCursor);
    updateButton = new QPushButton(QStringLiteral("Søg efter opdatering"), this);
    updateButton->setCursor(Qt::PointingHandCursor);
    introButton = new QPushButton(QStringLiteral("Vis introduktionen"), this);
    introButton->setCursor(Qt::PointingHandCursor);
    closeButton = new QPushButton(QStringLiteral("Luk"), this);
    closeButton->setCursor(Qt::PointingHandCursor);
    // Enter presses this button unless another push button has the focus.
    closeButton->setDefault(true);
    row->addWidget(bugButton);
    row->addWidget(updateButton);
    row->addWidget(introButton);
    row->addStretch();
    row->addWidget(closeButton);
    layout->addLayout(row);

    // The lambdas run long after the constructor has returned, so they hold the host's address and
    // a copy of pageId. The host must therefore outlive the dialog.
    PageHost* pageHost = &host;
    connect(bugButton, &QPushButton::clicked, this, [this, pageHost, pageId] {
        // exec runs its own event loop and returns once the report is closed, so the dialog can
        // live on the stack.
        BugReportDialog dialog(*pageHost, pageId, this);
        dialog.exec();
    });
    connect(updateButton, &QPushButton::clicked, this,
            [this, pageHost] { checkForUpdate(pageHost->background(), updateLabel, updateButton); });
    connect(introButton, &QPushButton::clicked, this, [this] {
        WelcomeDialog dialog(this);
        dialog.exec();
    });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
}

void AboutDialog::checkForUpdate(BackgroundWork& work, QLabel* label, QPushButton* button)
{
    // Off before the call starts, so a second click cannot start another check beside it.
    button->setEnabled(false);
    setTone(label, Tone::none);
    label->setText(QStringLiteral("Spørger serveren…"));
    // Starts as a failure with its reason filled in, so an Answer that checkVersion never touched
    // would still show a full sentence.
    struct Answer {
        bool ok = false;
        std::string version, url, error = "Kunne ikke sende forespørgslen.";
    };
    auto answer = std::make_shared<Answer>();
    // Turns null when the button is deleted. label is captured bare, so the second callback must
    // not run once label is gone; it is handed to callInBackground for that.
    const QPointer<QPushButton> shownButton(button);
    callInBackground(
        work, label,
        [answer](ApiClient& client) { answer->ok = client.checkVersion(answer->version, answer->url, answer->error); },
        [answer, label, shownButton] {
            // A failure in the theme's colour for bad news, set when drawn.
            setTone(label, answer->ok ? Tone::none : Tone::bad);
            if (answer->ok)
                label->setText(updateCheckText(answer->version, answer->url));
            else
                label->setText(
                    QStringLiteral("Kunne ikke spørge serveren: %1").arg(toQ(answer->error).toHtmlEscaped()));
            // Reached after success and failure alike, and last, so an enabled button means the
            // text is already in place.
            if (shownButton) shownButton->setEnabled(true);
        });
}

}  // namespace app
