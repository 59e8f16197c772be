#pragma once
// "Gem og hent mine data": a count of what the program remembers, the whole user-data store
// saved to and loaded from a file, and the consent to the anonymous usage and crash reports.

#include "widgets/page.h"

#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace app {

class Json;
class PageHost;
class SheetView;

class DataPage : public Page {
    Q_OBJECT
public:
    explicit DataPage(PageHost* mainWindow);

    // The summary, counted afresh.
    void draw();
    void onShown() override { draw(); }

    // "Gem mine data i en fil": asks for a file name, then writeDataFile.
    void saveToFile();
    // "Hent data fra en fil": asks for a file, then readDataFile.
    void loadFromFile();
    void setTelemetry(bool on);
    void setStatus(const QString& text, bool error);

    // Writes the store's document to path, whole or not at all.
    void writeDataFile(const QString& path);
    // Checks the file, asks, imports it and, once it is saved, ends the program so that a new
    // copy starts after the shutdown.
    void readDataFile(const QString& path);

    // Ends the running program; the event loop's quit by default.
    std::function<void()> quitProgram;

    PageHost* mainWindow;
    SheetView* summary = nullptr;
    QLabel* status = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* loadButton = nullptr;
    QCheckBox* telemetryBox = nullptr;
};

// Puts this installation's own consent, ids and teacher's settings in place of the file's
// ("telemetry", "telemetry_uid", "class_uid", "school_profile", "class_tasks", "tasks_updated"):
// an older file must not lift what the teacher switched off. The document must have passed
// checkDocument.
void keepOwnIdentity(Json& document);

// The largest data file read: a heavy year of use (daily statistics, 400 flash cards, a hundred
// saved circuits of 60 components) comes to 0.6 MB, and a file of this size is still read and
// parsed in about a tenth of a second.
constexpr long long kMaxDataFileBytes = 4LL * 1024 * 1024;

}  // namespace app
