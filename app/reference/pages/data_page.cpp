/*
 * Shows how much the user has stored, saves it to a JSON file and brings such a file back in. An
 * import runs in stages: the file is read and checked on background work, the page then asks the
 * user, and after a yes the new store is written on background work before the program restarts.
 * Until that write succeeds the old data stay in use, so a refusal or failure on the way changes
 * nothing. One flag covers both background stages and keeps the buttons off meanwhile. Size and
 * entry limits are checked when saving, when reading and again just before the import is written.
 */
#include "reference/pages/data_page.h"

#include "circuit/model/circuit.h"
#include "core/background_work.h"
#include "core/format.h"
#include "core/html.h"
#include "core/lock_file.h"
#include "core/palette.h"
#include "core/qt_convert.h"
#include "core/settings.h"
#include "core/sheet_records.h"
#include "core/shutdown.h"
#include "core/store.h"
#include "core/store_keys.h"
#include "core/strings.h"
#include "practice/engine/exam_history.h"
#include "practice/engine/flash_cards.h"
#include "practice/engine/practice_stats.h"
#include "reference/pages/guide_frame.h"
#include "widgets/file_dialog.h"
#include "widgets/flow_layout.h"
#include "widgets/card.h"
#include "widgets/controls.h"
#include "widgets/page_host.h"
#include "widgets/page_utils.h"
#include "widgets/sheet_view.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace {

// "1 gemt ting", "2 gemte ting".
QString entriesText(std::size_t count)
{
    // The singular is for exactly 1; zero takes the plural, "0 gemte ting".
    return QString::number(count) + (count == 1 ? QStringLiteral(" gemt ting") : QStringLiteral(" gemte ting"));
}

// "1 kredsløb, der er lagt til side": what the program set aside as unreadable, kept for the user.
QString setAsideText(std::size_t count)
{
    return QString::number(count) + QStringLiteral(" kredsløb, der er lagt til side");
}

// Collects the counts from practice, exams, cards, circuit and store into one grid. The counts are
// doubles because that is what the result rows are given.
std::string summaryHtml()
{
    double answers = 0;
    {
        const fl::PracticeStats& stats = fl::practiceStats();
        // Held just while the answers are added up, so that another thread cannot change the
        // categories during the loop. The inner braces release it before the other counts are
        // made.
        std::lock_guard<std::recursive_mutex> lock(stats.mutex);
        for (const auto& [key, entry] : stats.byCategory) answers += entry.total;
    }
    const fl::CardSchedule& cards = fl::cardSchedule();
    double learnt = 0;
    for (const auto& [id, state] : cards) learnt += state.box >= 3 ? 1 : 0;
    double components = 0;
    // Groups are walked through but not counted: a group holding three components adds 3, not 4.
    fl::forEachNode(fl::currentCircuit().root,
                    [&components](const fl::CNodePtr& node) { components += node->isGroup ? 0 : 1; });
    const auto cell = [](const char* label, double value) {
        return fl::ResultRow(std::string("<span>") + label + "</span>", value, "", false);
    };
    return htmlKvGrid({
        cell("Opgaver besvaret", answers),
        cell("Eksamener", static_cast<double>(fl::examHistory().size())),
        cell("Formelkort øvet", static_cast<double>(cards.size())),
        cell("Formelkort lært (kasse 3+)", learnt),
        cell("Komponenter i dit kredsløb", components),
        cell("Gemte ting i alt", static_cast<double>(dataStore().keys().size())),
    });
}

QString downloadFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

// What keeps the store the import would make from being written and read back.
DataFileLimit importLimit(const Json& document)
{
    // The return value is not looked at: a document gets here only after readDataFileAt has
    // accepted it with the same check. This call is made for the number of entries.
    unsigned entries = 0;
    DataStore::checkDocument(document, nullptr, &entries);
    // Measured as the store will write it: one entry a line, every value escaped as the writer
    // escapes it.
    return dataFileLimit(DataStore::importedFileSize(document), entries);
}

DataFileRead::Outcome outcomeOf(DataFileLimit limit)
{
    // None leaves the switch and ends as Read. With no default case, a compiler that warns about
    // unhandled enumerators will point here when a limit is added.
    switch (limit) {
    case DataFileLimit::Size:
        return DataFileRead::Outcome::TooBig;
    case DataFileLimit::Entries:
        return DataFileRead::Outcome::TooManyEntries;
    case DataFileLimit::None:
        break;
    }
    return DataFileRead::Outcome::Read;
}

// Shown from both stages of an import: after the file is read, and when the finished store turns
// out too big just before writing.
const QString kFileTooBig = QStringLiteral("Filen er for stor til at være en datafil fra Tivalo.");

// The question before an import, with the file's date when it has one.
QString importQuestion(const std::string& saved)
{
    // An empty date drops the word "fra" along with it, so the sentence still reads whole.
    return QStringLiteral(
               "Dine nuværende data (statistik, formelkort, eksamener, kredsløb og indstillinger) bliver "
               "erstattet af dem i filen") +
           (saved.empty() ? QString() : QStringLiteral(" fra ") + toQ(saved)) + QStringLiteral(". Fortsæt?");
}

// The data folder, as the user's system writes it.
QString dataFolderText()
{
    return QDir::toNativeSeparators(QFileInfo(toQ(dataStore().path())).absolutePath());
}

// Beside the question: what the file holds, what it replaces and where that is kept.
QString importDetails(const DataFileRead& read)
{
    // Builds a list whose last part is joined by ", og ". With 12 usable entries, 1 set aside and
    // 2 passed over it reads "12 gemte ting, som programmet kan bruge, 1 kredsløb, der er lagt til
    // side, og 2, som det springer over". Counts of zero are left out, but the usable count is
    // always there.
    QStringList parts{entriesText(read.usable) + QStringLiteral(", som programmet kan bruge")};
    if (read.setAside > 0) parts << setAsideText(read.setAside);
    if (read.passedOver > 0) parts << QStringLiteral("%1, som det springer over").arg(read.passedOver);
    QString text = QStringLiteral("Filen har ") + parts.first();
    for (qsizetype i = 1; i < parts.size(); ++i)
        text += (i + 1 == parts.size() ? QStringLiteral(", og ") : QStringLiteral(", ")) + parts[i];
    const std::size_t now = dataStore().keys().size();
    // With nothing stored there is nothing to replace or keep, so the sentence about the backup
    // file is left out.
    if (now == 0) return text + QStringLiteral(". Du har ingen gemte ting nu.");
    text += QStringLiteral(". Du har nu ") + entriesText(now) + QStringLiteral(".");
    if (!dataStore().path().empty())
        text += QStringLiteral(" De gemmes først i en fil i mappen ") + dataFolderText() +
                QStringLiteral(", så du kan hente dem ind igen her.");
    return text;
}

QString tooManyEntriesText()
{
    return QStringLiteral("Filen har mere end %1 gemte ting, og så mange har en datafil fra Tivalo aldrig.")
        .arg(kMaxDataFileEntries);
}

}  // namespace

// Turns the error number of a failed write into a message. 0 means that no cause is known and
// gives the plain sentence. A full disk or a used-up quota gets advice about space, since naming
// the folder would not help there. Any other error names the folder and the system's reason.
QString importNotSavedText(int error, const QString& folder)
{
    const QString notSaved = QStringLiteral("Dataene kunne ikke gemmes på denne computer, så intet er ændret.");
    if (error == 0) return notSaved;
    if (error == ENOSPC || error == EDQUOT) return notSaved + QStringLiteral(" Tjek, at der er plads på disken.");
    return QStringLiteral("Dataene kunne ikke gemmes, fordi der ikke kan skrives i datamappen ") + folder +
           QStringLiteral(" (") + toQ(lockErrorReason(error)) + QStringLiteral("), så intet er ændret.");
}

// Replaces the file's values for keys marked as belonging to this installation with the ones held
// here. The import calls it twice, once when the file is checked and once just before writing, and
// a second run does no harm because each key is erased and set anew. The document must already
// have its "data" object.
void keepOwnIdentity(Json& document)
{
    std::map<std::string, Json>& data = document["data"].obj();
    for (const StoreKey& key : programStoreKeys()) {
        if (!key.own) continue;
        const std::string storageKey = storageKeyOf(key.name);
        // Erased before the own value is looked up, so a value from the file is gone even when
        // this installation has none to put in its place.
        data.erase(storageKey);
        const Json own = dataStore().get(key.name);
        // Values in the document are strings holding JSON text, so the own value is dumped to text
        // and wrapped as a string. Storing the value itself would give this entry another shape
        // than the rest.
        if (!own.isNull()) data[storageKey] = Json(own.dump(0));
    }
}

DataPage::DataPage(PageHost* pageHost) : host(pageHost)
{
    // Kept in a member so that it can be replaced, or emptied to leave the program running.
    // importAnswered calls it as the last step of an import.
    quitProgram = [] { QCoreApplication::quit(); };

    Card* header =
        addGuideHeader(this, QStringLiteral("Hjælp"), QStringLiteral("Gem og hent mine data"),
                       QStringLiteral("Programmet gemmer dit arbejde på denne computer: statistik fra øvelser og "
                                      "eksamener, formelkortene, dit tegnede kredsløb, din egen formelsamling og dine "
                                      "indstillinger. Det følger ikke med til en anden computer. Gem det derfor i en "
                                      "fil en gang imellem. Filen kan hentes ind igen her – også på en anden computer, "
                                      "og den kan også læses af den gamle HTML-udgave."));
    summary = new SheetView(header);
    summary->setMaximumHeight(120);
    header->layout->addWidget(summary);
    // The buttons wrap onto a row each in a narrow window rather than widen the page.
    auto* rowHolder = new QWidget(header);
    auto* row = new FlowLayout(rowHolder, 8, 6);
    row->setContentsMargins(0, 8, 0, 0);
    header->layout->addWidget(rowHolder);
    saveButton = makePrimaryButton(QStringLiteral("Gem mine data i en fil"), rowHolder);
    loadButton = makeButton(QStringLiteral("Hent data fra en fil"), rowHolder);
    row->addWidget(saveButton);
    row->addWidget(loadButton);
    status = new QLabel(header);
    // Rich text lets the message after a save show the path in bold, which is why writeDataFile
    // escapes the path first.
    status->setTextFormat(Qt::RichText);
    status->setWordWrap(true);
    // Hidden until setStatus has something to say, so an empty label takes no room in the card.
    status->hide();
    header->layout->addWidget(status);

    Card* consent = addCard();
    consent->addTitle(QStringLiteral("Anonym statistik"));
    consent->addHint(
        QStringLiteral("Hvis du siger ja, sender programmet ved start, hvilke sider du har brugt (kun antal pr. "
                       "side), programmets version og en rapport, hvis programmet er gået ned. Det er anonymt: "
                       "kun et tilfældigt id – ingen navne og ingen opgaver. Det hjælper udviklerne med at se, "
                       "hvad der bruges og fejler."));
    // On two lines: a check box's text never wraps, and on one line it is wider than a narrow window's page.
    telemetryBox = makeSettingBox(QStringLiteral("Send anonym brugsstatistik\nog nedbrudsrapporter"),
                                  SettingId::telemetry, consent);
    consent->layout->addWidget(telemetryBox);
    // Tests find the parts by these names.
    nameParts({{summary, "summary"},
               {status, "status"},
               {saveButton, "saveButton"},
               {loadButton, "loadButton"},
               {telemetryBox, "telemetryBox"}});

    connect(saveButton, &QPushButton::clicked, this, [this] { saveToFile(); });
    connect(loadButton, &QPushButton::clicked, this, [this] { loadFromFile(); });
    draw();
}

void DataPage::draw()
{
    // Passes the function and not its result, so the HTML is made by the view when it builds its
    // content.
    summary->setBuilder([] { return summaryHtml(); });
}

// Replaces whatever message stood there before. The tone is set on every call, so a success after
// a failure does not keep the error colour.
void DataPage::setStatus(const QString& text, bool error)
{
    setLook(status, Look::status);
    setTone(status, error ? Tone::bad : Tone::none);
    status->setText(text);
    status->show();
}

void DataPage::saveToFile()
{
    // Year, month and day in that order make the proposed names sort by age in a folder listing.
    const QString proposed = downloadFolder() + QStringLiteral("/Tivalo data ") +
                             QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".json");
    const QString path = askFilePath(this, QStringLiteral("Gem mine data"), proposed, QStringLiteral("JSON (*.json)"),
                                     QFileDialog::AcceptSave);
    if (!path.isEmpty()) writeDataFile(path);
}

// Writes the whole store as text, but refuses first if the result is beyond the limits for reading
// it back. The file is not opened until the checks have passed, so a refusal leaves an existing
// file of that name alone.
void DataPage::writeDataFile(const QString& path)
{
    std::size_t entries = 0;
    const std::string text = dataStore().toText(&entries);
    switch (dataFileLimit(text.size(), entries)) {
    case DataFileLimit::Size:
        setStatus(QStringLiteral("Dine data fylder for meget til en fil, der kan hentes ind igen, så "
                                 "intet er gemt. Slet fx nogle gemte kredsløb, og prøv igen."),
                  true);
        return;
    case DataFileLimit::Entries:
        setStatus(QStringLiteral("Dine data har %1 gemte ting, men en fil, der kan hentes ind igen, kan højst "
                                 "have %2, så intet er gemt.")
                      .arg(entries)
                      .arg(kMaxDataFileEntries),
                  true);
        return;
    case DataFileLimit::None:
        break;
    }
    // QSaveFile writes to a temporary file and puts it in place on commit, so an earlier backup of
    // the same name survives a failed write.
    QSaveFile file(path);
    // The order matters: commit is reached only after the file was opened and every byte was
    // accepted. A short write counts as a failure, since half a document could not be read back.
    const bool written =
        file.open(QIODevice::WriteOnly) &&
        file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()) && file.commit();
    if (!written) {
        file.cancelWriting();
        setStatus(QStringLiteral("Filen kunne ikke gemmes."), true);
        return;
    }
    // A path may hold characters such as & or <, which the rich-text label would otherwise take as
    // markup.
    setStatus(QStringLiteral("✓ Gemt som <b>") + toQ(htmlEscape(toStd(path))) +
                  QStringLiteral("</b>. Gem filen et sikkert sted – fx sammen med programmet."),
              false);
}

void DataPage::loadFromFile()
{
    const QString path = askFilePath(this, QStringLiteral("Hent data"), downloadFolder(),
                                     QStringLiteral("JSON (*.json)"), QFileDialog::AcceptOpen);
    if (!path.isEmpty()) readDataFile(path);
}

// Reads and checks a data file without touching any widget, so it can run on background work. The
// steps go from cheap to costly: size, bytes, document, then each entry. A failed open or read
// returns the outcome a new DataFileRead starts with; later refusals set their own.
DataFileRead readDataFileAt(const std::string& path)
{
    DataFileRead read;
    // Without O_NONBLOCK a FIFO would hold the worker, and the program's exit with it, until
    // someone writes to it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return read;
    struct stat st;
    std::string bytes;
    bool failed = ::fstat(fd, &st) != 0;
    // The size is checked before anything is read; a device may not know its size, so the read
    // stops one byte past the limit too.
    const auto limit = static_cast<std::size_t>(kMaxDataFileBytes);
    // Applies to regular files, whose reported size means something. Pipes and devices go on to
    // the bounded loop below.
    if (!failed && S_ISREG(st.st_mode) &&
        dataFileLimit(static_cast<std::size_t>(st.st_size), 0) == DataFileLimit::Size) {
        ::close(fd);
        read.outcome = DataFileRead::Outcome::TooBig;
        return read;
    }
    // The size has passed the check above, so the reservation stays within the limit.
    if (!failed && S_ISREG(st.st_mode)) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    // Asks for at most one byte more than the limit. With a limit of 100000 the first read asks
    // for 65536 bytes and, if it gets them, the next for 100001 - 65536 = 34465. A file of exactly
    // the limit ends with a read of 0 bytes, while one extra byte stops the loop and is refused
    // below.
    while (!failed && bytes.size() <= limit) {
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit + 1 - bytes.size()));
        // A signal interrupted the call before any data came, which is no fault of the file, so
        // the read is tried again.
        if (n < 0 && errno == EINTR) continue;
        // Because the file is opened non-blocking, a pipe that has a writer but no data gives an
        // error here and counts as a failed read instead of a wait.
        failed = n < 0;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (failed) return read;
    // Catches what the first check could not see: a file that grew after its size was taken, or a
    // source that is not a regular file.
    if (dataFileLimit(bytes.size(), 0) == DataFileLimit::Size) {
        read.outcome = DataFileRead::Outcome::TooBig;
        return read;
    }
    bool tooMany = false;
    if (!DataStore::readImportDocument(bytes, read.document, kMaxDataFileEntries, &tooMany, &read.passedOver) ||
        !DataStore::checkDocument(read.document, &read.saved)) {
        // Both kinds of refusal end up here; tooMany tells a file with too many entries from one
        // that is no data file at all.
        read.outcome = tooMany ? DataFileRead::Outcome::TooManyEntries : DataFileRead::Outcome::NotDataFile;
        return read;
    }
    // Only what the program reads and can read is taken; this installation's own keys take the
    // place of the file's: they are nothing it brings. What is set aside comes along, but is
    // nothing the program uses: a file of only that changes nothing.
    std::map<std::string, Json>& data = read.document["data"].obj();
    // The loop steps forward by hand because it erases while walking. For a dropped entry, erase
    // returns the next one and continue skips the ++entry at the bottom; without that, the entry
    // after each dropped one would go unchecked.
    for (auto entry = data.begin(); entry != data.end();) {
        switch (importedEntry(programStoreKeys(), entry->first, entry->second.text)) {
        // Not counted as usable, since keepOwnIdentity replaces these keys below. A file with
        // nothing but own keys therefore ends as NothingUsable.
        case ImportedEntry::Own:
            break;
        case ImportedEntry::Usable:
            ++read.usable;
            break;
        case ImportedEntry::SetAside:
            ++read.setAside;
            break;
        case ImportedEntry::Dropped:
            ++read.passedOver;
            entry = data.erase(entry);
            continue;
        }
        ++entry;
    }
    if (read.usable == 0) {
        read.outcome = DataFileRead::Outcome::NothingUsable;
        return read;
    }
    keepOwnIdentity(read.document);
    // Measures the store the import would write and not the file that was read: entries have been
    // dropped and own keys put in, and the writer's escaping may give another length.
    read.outcome = outcomeOf(importLimit(read.document));
    return read;
}

void DataPage::setReading(bool on)
{
    // The same flag serves the read and the later write. Saving is switched off too, so a save
    // cannot be started from the button while an import replaces the store.
    reading_ = on;
    saveButton->setEnabled(!on);
    loadButton->setEnabled(!on);
    loadButton->setText(on ? QStringLiteral("Henter…") : QStringLiteral("Hent data fra en fil"));
}

void DataPage::readDataFile(const QString& path)
{
    // The disabled button already stops a second click; this also stops a direct call from
    // starting a second read.
    if (reading_) return;
    setReading(true);
    // Read and checked on the window's background work; the result comes back on this thread,
    // and a page gone by then never sees it.
    auto read = std::make_shared<DataFileRead>();
    // The file name is encoded here and captured by value, so the work uses nothing of the page.
    // Both functions share ownership of the result, which keeps it alive even if the page goes
    // first.
    host->background().run(
        this,
        [read, file = QFile::encodeName(path).toStdString()] {
            try {
                *read = readDataFileAt(file);
            } catch (...) {
                *read = DataFileRead();  // out of memory: the file could not be read
            }
        },
        [this, read] {
            try {
                importRead(std::move(*read));
            } catch (const std::exception&) {
                // Without this an exception while the result is handled could leave the buttons
                // off for good. Calling it again after importRead has done so changes nothing.
                setReading(false);
                setStatus(QStringLiteral("Filen kunne ikke læses."), true);
            }
        });
}

bool DataPage::windowClosed() const
{
    // Qt counts a minimised window as visible, so minimising during a read does not cancel the
    // import.
    return !host->hostWidget()->isVisible();
}

void DataPage::importRead(DataFileRead read)
{
    // Comes before the checks so that each return below leaves the buttons usable again.
    setReading(false);
    if (windowClosed()) return;  // closed while the file was read: no question after the window
    switch (read.outcome) {
    case DataFileRead::Outcome::Read:
        break;
    case DataFileRead::Outcome::CannotRead:
        setStatus(QStringLiteral("Filen kunne ikke læses."), true);
        return;
    case DataFileRead::Outcome::TooBig:
        setStatus(kFileTooBig, true);
        return;
    case DataFileRead::Outcome::TooManyEntries:
        setStatus(tooManyEntriesText(), true);
        return;
    case DataFileRead::Outcome::NotDataFile:
        setStatus(QStringLiteral("Det er ikke en datafil fra Tivalo."), true);
        return;
    case DataFileRead::Outcome::NothingUsable:
        // With 2 circuits set aside the message reads "... kan bruge – kun 2 kredsløb, der er lagt
        // til side – så dine data er ikke ændret."; with none, a comma takes the place of the
        // dashes.
        setStatus(
            QStringLiteral("Filen har ingen gemte ting, som programmet kan bruge") +
                (read.setAside > 0 ? QStringLiteral(" – kun ") + setAsideText(read.setAside) + QStringLiteral(" –")
                                   : QStringLiteral(",")) +
                QStringLiteral(" så dine data er ikke ændret."),
            true);
        return;
    }
    Json document = std::move(read.document);

    QMessageBox question(QMessageBox::Question, QStringLiteral("Hent data"), importQuestion(read.saved),
                         QMessageBox::NoButton, this);
    // The date in the question comes from the file, so it is shown as written and not read as
    // markup.
    question.setTextFormat(Qt::PlainText);
    // The informative text is read as rich text when it looks like it: written as such, escaped.
    question.setInformativeText(QStringLiteral("<p>") + toQ(htmlEscape(toStd(importDetails(read)))) +
                                QStringLiteral("</p>"));
    QPushButton* yes = question.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
    QPushButton* no = question.addButton(QStringLiteral("Nej"), QMessageBox::NoRole);
    for (QPushButton* button : {yes, no}) button->setCursor(Qt::PointingHandCursor);
    // Enter and Escape both mean no, so the data are replaced only when the user picks yes.
    question.setDefaultButton(no);
    question.setEscapeButton(no);
    question.exec();
    // The buttons are custom ones, so the answer is found by comparing the clicked button and not
    // from what exec returns.
    if (question.clickedButton() != yes) return;

    importAnswered(std::move(document));
}

// Runs after the user has said yes. The document moves into shared ownership, the store is written
// on background work, and the page then reports the result or restarts the program.
void DataPage::importAnswered(Json document)
{
    enum class Result { Imported, TooBig, TooManyEntries, NotSaved };
    setReading(true);
    // Made and written on the window's background work: the old entries stay in use until the
    // new ones are on disk, and give way to them at once.
    auto result = std::make_shared<Result>(Result::NotSaved);
    auto keptAs = std::make_shared<std::string>();
    // Stays 0 unless the import reports a cause, and 0 gives the message without a reason.
    auto writeError = std::make_shared<int>(0);
    auto shared = std::make_shared<Json>(std::move(document));
    host->background().run(
        this,
        [result, keptAs, writeError, shared] {
            keepOwnIdentity(*shared);  // as they are now, not as they were at the question
            // Measured again because the own values were just refreshed and may have changed
            // length since the file was checked. The result starts as NotSaved, so a failed import
            // needs no branch of its own.
            const DataFileLimit limit = importLimit(*shared);
            if (limit == DataFileLimit::Size)
                *result = Result::TooBig;
            else if (limit == DataFileLimit::Entries)
                *result = Result::TooManyEntries;
            else if (dataStore().importDocument(*shared, nullptr, keptAs.get(), writeError.get()))
                *result = Result::Imported;
        },
        [this, result, keptAs, writeError] {
            setReading(false);
            // Closed meanwhile: what was imported is on disk for the next start; nothing is asked.
            if (windowClosed()) return;
            switch (*result) {
            case Result::TooBig:
                setStatus(kFileTooBig, true);
                return;
            case Result::TooManyEntries:
                setStatus(tooManyEntriesText(), true);
                return;
            case Result::NotSaved:
                setStatus(importNotSavedText(*writeError, dataFolderText()), true);
                return;
            case Result::Imported:
                break;
            }
            QString text = QStringLiteral("Dine data er hentet. Programmet starter forfra, så alt bliver vist.");
            // An empty name means there is no earlier file to point to, so the sentence about it
            // is left out.
            if (!keptAs->empty())
                text += QStringLiteral("\n\nDine tidligere data er gemt i filen ") +
                        QDir::toNativeSeparators(QString::fromStdString(*keptAs)) +
                        QStringLiteral(", som kan hentes ind igen her.");
            QMessageBox done(QMessageBox::Information, QStringLiteral("Hent data"), text, QMessageBox::Ok, this);
            // The message holds a file path and line breaks, which plain text shows as they are.
            done.setTextFormat(Qt::PlainText);
            done.exec();
            // The restart is asked for before the program is told to quit, since the request has
            // to be in place when it ends. It is needed because the store has changed underneath
            // pages that were built from the old data.
            requestRestart();
            if (quitProgram) quitProgram();
        });
}

}  // namespace app
