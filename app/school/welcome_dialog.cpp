/*
 * Shows a short introduction page by page and remembers whether to show it again. The constructor
 * turns a table of texts into the pages of a stacked widget; the buttons change the current index
 * and then call updateStep, which works out the button states and the step line from that index
 * and the page count alone. Skipping, finishing and closing all end in the dialog's finished
 * signal, where rememberSeen stores the choice that showWelcomeIfNew reads at the next start.
 */
#include "school/welcome_dialog.h"

#include "core/setting_changes.h"
#include "core/settings.h"
#include "widgets/controls.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace app {

namespace {

// Both texts are shown as rich text and read as UTF-8, so a literal "<" or "&" in them has to be
// written as an entity.
struct IntroPage {
    const char* title;
    const char* text;
};

// The order here is the order of the pages. Step line and buttons follow the number of entries by
// themselves, but the heading in the constructor says "Fire" in words and has to be changed along
// with it.
const IntroPage kIntroPages[] = {
    {"Velkommen til Tivalo",
     "Formelsamling, lommeregner og opgavehjælper til el-faget.<br><br>Menuen til venstre har "
     "værktøjerne øverst, derefter øvelser, hjælp og alle formlerne. Forsiden viser det mest "
     "brugte. Søgefeltet (Ctrl+F) finder både formler og værktøjer."},
    {"Formler: udfyld det, du kender",
     "Åbn en formel, skriv de værdier, du har, og lad den, du vil finde, stå tom. Tryk "
     "Enter.<br><br>Programmet omskriver formlen, sætter tallene ind og viser hvert trin – og "
     "tjekker resultatet. Du kan skrive 0,5 · 9m · 50µ · 25e-6 · 230*√2.<br><br>\"Vis ét trin ad "
     "gangen\" øverst skjuler facit, så du kan prøve selv først."},
    {"Tegn et kredsløb",
     "Byg kredsløbet med knapperne under tegningen (serie, parallel, spoler, kondensatorer, "
     "målere). Skriv de kendte værdier, og tryk Beregn – programmet finder selv formlerne, også "
     "baglæns fra et kendt resultat.<br><br>Gem kredsløb med navn, og hent dem som PDF med hele "
     "udregningen."},
    {"Øv dig – og hold styr på det",
     "Øvelser laver tilfældige opgaver med svar-tjek og tips. Eksamen tager tid med point og "
     "gennemgang. Tekstopgaver er som til prøven. Formelkort lærer dig formlerne udenad, og "
     "Statistik viser dine svage emner.<br><br>Knappen \"Om\" øverst til højre viser "
     "programmets version, søger efter en ny version og viser disse sider igen. God fornøjelse!"},
};

QLabel* logoLabel(int size, QWidget* parent)
{
    auto* logo = new QLabel(parent);
    // The size is a square to fit into, not the final size: an image twice as wide as high would
    // come out as 48 by 24 for 48.
    logo->setPixmap(
        QPixmap(QStringLiteral(":/logo-skole.png")).scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return logo;
}

}  // namespace

WelcomeDialog::WelcomeDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Sådan bruger du Tivalo"));
    setMinimumSize(560, 420);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->addWidget(logoLabel(48, this));
    auto* heading = new QLabel(
        QStringLiteral("<b style=\"font-size:14pt\">Sådan bruger du Tivalo</b><br><span style=\"color:gray\">Fire "
                       "korte sider – du kan altid finde dem igen under Om.</span>"),
        this);
    heading->setTextFormat(Qt::RichText);
    header->addWidget(heading, 1);
    layout->addLayout(header);

    pages = new QStackedWidget(this);
    for (const IntroPage& intro : kIntroPages) {
        auto* page = new QWidget(pages);
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(4, 8, 4, 8);
        auto* title = new QLabel(
            QStringLiteral("<b style=\"font-size:12.5pt\">%1</b>").arg(QString::fromUtf8(intro.title)), page);
        title->setTextFormat(Qt::RichText);
        auto* text = new QLabel(QString::fromUtf8(intro.text), page);
        text->setTextFormat(Qt::RichText);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        column->addWidget(title);
        // The stretch gives the text all spare height, and its top alignment keeps it under the
        // title on pages with little text.
        column->addWidget(text, 1);
        pages->addWidget(page);
    }
    layout->addWidget(pages, 1);

    dontShowBox = new QCheckBox(QStringLiteral("Vis ikke igen ved start"), this);
    dontShowBox->setCursor(Qt::PointingHandCursor);
    // Ticked from the start, so a user who just closes the dialog will not meet it at the next
    // start; seeing it again takes clearing the box.
    dontShowBox->setChecked(true);
    layout->addWidget(dontShowBox);

    auto* bottom = new QHBoxLayout;
    stepLabel = new QLabel(this);
    setLook(stepLabel, Look::crumb);
    skipButton = new QPushButton(QStringLiteral("Spring over"), this);
    skipButton->setCursor(Qt::PointingHandCursor);
    backButton = new QPushButton(QStringLiteral("Tilbage"), this);
    backButton->setCursor(Qt::PointingHandCursor);
    nextButton = new QPushButton(QStringLiteral("Næste"), this);
    nextButton->setCursor(Qt::PointingHandCursor);
    setLook(nextButton, Look::primary);
    // Enter turns the page, and on the last page it closes the dialog.
    nextButton->setDefault(true);
    bottom->addWidget(stepLabel);
    bottom->addStretch();
    bottom->addWidget(skipButton);
    bottom->addWidget(backButton);
    bottom->addWidget(nextButton);
    layout->addLayout(bottom);

    connect(skipButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(backButton, &QPushButton::clicked, this, [this] {
        pages->setCurrentIndex(std::max(0, pages->currentIndex() - 1));
        updateStep();
    });
    // With four pages, index 2 gives 3 < 4 and moves on, while index 3 gives 4 < 4 and accepts.
    connect(nextButton, &QPushButton::clicked, this, [this] {
        if (pages->currentIndex() + 1 < pages->count()) {
            pages->setCurrentIndex(pages->currentIndex() + 1);
            updateStep();
        } else {
            accept();
        }
    });
    // Connected to finished because accept and reject both emit it, and Esc and the window's close
    // button go through reject; one connection covers these ways out.
    connect(this, &QDialog::finished, this, [this] { rememberSeen(); });
    // Sets the first page's state; until this call the step line is empty and the back button
    // enabled.
    updateStep();
}

void WelcomeDialog::updateStep()
{
    // On the second of four pages i is 1 and n is 4: the line gets an empty, a full and two empty
    // dots, then "2 af 4".
    const int i = pages->currentIndex(), n = pages->count();
    backButton->setEnabled(i >= 1);
    skipButton->setVisible(i + 1 < n);  // on the last page "Start" is the only way on
    nextButton->setText(i + 1 < n ? QStringLiteral("Næste") : QStringLiteral("Start"));
    QString line;
    for (int k = 0; k < n; ++k) line += k == i ? QStringLiteral("● ") : QStringLiteral("○ ");
    stepLabel->setText(line + QStringLiteral("  %1 af %2").arg(i + 1).arg(n));
}

void WelcomeDialog::rememberSeen()
{
    // Writes true or nothing. Clearing the box when the dialog is opened again later does not take
    // back a stored true.
    if (dontShowBox->isChecked()) storeSetting(SettingId::welcomeSeen, Json(true));
}

void showWelcomeIfNew(QWidget* parent)
{
    if (readSettingOn(SettingId::welcomeSeen)) return;
    WelcomeDialog dialog(parent);
    // Blocks until the dialog is closed, so the local object lives long enough and the choice is
    // stored before this returns.
    dialog.exec();
}

}  // namespace app
