#pragma once
// "Gem og hent mine data": a count of what the program remembers, the whole user-data store
// saved to and loaded from a file, and the consent to the anonymous usage and crash reports.

#include "circuit/model/circuit_json.h"
#include "core/json.h"
#include "school/sync_run.h"
#include "widgets/page.h"

#include <QString>

#include <cstddef>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace app {

class PageHost;
class SheetView;

// What reading a data file for an import found (any thread).
struct DataFileRead {
    enum class Outcome { Read, CannotRead, TooBig, TooManyEntries, NotDataFile, NothingUsable };
    Outcome outcome = Outcome::CannotRead;
    // The parts an import uses (DataStore::readImportDocument), this installation's own keys in
    // place (keepOwnIdentity).
    Json document;
    std::string saved;  // the file's "saved" text as the question shows it
    // The file's entries the import takes: those the program reads, can read and uses, not this
    // installation's own; then those it keeps set aside beside them, which it never uses on their
    // own. document holds only these of the file's.
    std::size_t usable = 0;
    std::size_t setAside = 0;
    // The members of its "data" the import cannot use: no entry, one the program does not read or
    // whose value it cannot read, one a later member of the same name replaced.
    std::size_t passedOver = 0;
};
DataFileRead readDataFileAt(const std::string& path);

class DataPage : public Page {
    Q_OBJECT
public:
    explicit DataPage(PageHost* host);

    // The summary, counted afresh.
    void draw();
    void onShown() override { draw(); }

    // "Gem mine data i en fil": asks for a file name, then writeDataFile.
    void saveToFile();
    // "Hent data fra en fil": asks for a file, then readDataFile.
    void loadFromFile();
    void setStatus(const QString& text, bool error);

    // Writes the store's document to path, whole or not at all; nothing when an import could not
    // read it back.
    void writeDataFile(const QString& path);
    // Reads and checks the file on a worker while the page shows it is busy; then, back on this
    // thread, asks; the import and its save run on a worker again and, once it is saved, the
    // program ends so that a new copy starts after the shutdown. A second call while a file is
    // read or imported is ignored.
    void readDataFile(const QString& path);
    // Whether a file is being read or imported.
    bool reading() const { return reading_; }

    // Ends the running program; the event loop's quit by default.
    std::function<void()> quitProgram;

    PageHost* host;

private:
    // The parts a user works with; tests find each by its object name, the field's name.
    SheetView* summary = nullptr;
    QLabel* status = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* loadButton = nullptr;
    QCheckBox* telemetryBox = nullptr;

    void setReading(bool on);
    // The window was closed: a result that comes in now is not shown.
    bool windowClosed() const;
    // The rest of readDataFile, once the worker has read the file.
    void importRead(DataFileRead read);
    // After "Ja": the import on a worker, then the end of the program or the reason it failed.
    void importAnswered(Json document);

    bool reading_ = false;
};

// Why an import was not saved, for the error (errno) of the write that failed in the data folder:
// a full disk, a folder that cannot be written (with the reason), or neither known (0).
QString importNotSavedText(int error, const QString& folder);

// Puts this installation's own consent, ids and teacher's settings (the store keys listed as its
// own, StoreKey::own) in place of the file's: an older file must not lift what the teacher
// switched off. The document must have passed checkDocument.
void keepOwnIdentity(Json& document);

// The largest data file read and written: the largest store the program makes, so that every file it writes
// can be read back. Its large parts are bounded where they are made: the saved circuits (their
// number, names and size), the two current circuits and the kept teacher tasks; everything else
// (settings, statistics, flash cards, exams) is allowed kOtherEntriesBytes, over ten times what a
// heavy year of use comes to. Each value is compact JSON written as a JSON text in the file, which
// at most doubles it. (A heavy year with a hundred realistic saved circuits is 0.6 MB.)
constexpr std::size_t kOtherEntriesBytes = 1024 * 1024;
constexpr std::size_t kMaxSavedCircuitsBytes =
    fl::maxSavedCircuits * (6 * fl::maxSavedCircuitNameBytes + 2 + 1 + fl::maxCircuitJsonBytes + 1) + 2;
constexpr long long kMaxDataFileBytes = static_cast<long long>(
    2 * (kMaxSavedCircuitsBytes + 2 * fl::maxCircuitJsonBytes + kMaxKeptTaskListBytes + kOtherEntriesBytes) + 4096);
// The program stores fewer than a hundred keys; a file with more entries than this is none of its
// own, and the read stops at the first one past it.
constexpr std::size_t kMaxDataFileEntries = 1000;

// What keeps a data file from being read: nothing, its size, or its number of entries.
enum class DataFileLimit { None, Size, Entries };

// What the program writes it can read back: the one test of a data file, applied to a file
// offered for import (its size before it is read, then its entries), to what an import would
// make of the store and to the exact text and entries an export writes.
constexpr DataFileLimit dataFileLimit(std::size_t bytes, std::size_t entries)
{
    if (bytes > static_cast<std::size_t>(kMaxDataFileBytes)) return DataFileLimit::Size;
    if (entries > kMaxDataFileEntries) return DataFileLimit::Entries;
    return DataFileLimit::None;
}

}  // namespace app
