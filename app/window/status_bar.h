#pragma once
// The thin bar at the bottom of the main window: a free message, a summary of the display
// settings, a short "✓ gemt HH:mm" note whenever the data file has been written by anyone, and
// a lasting warning in the bad colour while the store cannot save.

#include <QDateTime>
#include <QFrame>

class QLabel;
class QTimer;

namespace app {

struct AppConfig;

// "Afrunding: præcis · decimalkomma", with " · ét trin ad gangen" in step mode.
QString settingsSummary(const AppConfig& config);

class StatusBar : public QFrame {
    Q_OBJECT
public:
    // Starts the 2000 ms watch of the data file's modification time.
    explicit StatusBar(QWidget* parent);
    ~StatusBar() override;

    // The summary of the display configuration as it is now; follows the settings it names.
    void updateSummary();
    // The watch's handler: a changed modification time shows the note for noteMs (4000 ms unless
    // set). The first time seen only counts as the starting point.
    void updateSaveLabel();
    int noteMs() const { return noteMs_; }
    void setNoteMs(int ms) { noteMs_ = ms; }
    // Shows "✗ Kan ikke gemme – tjek disken" while the store's latest save failed, or in place of
    // "tjek disken" why the save was refused (another program holds the folder), and has the store
    // try again; hides it once a save succeeds. Run by the same watch.
    void updateSaveFailure();

    QLabel* messageLabel = nullptr;
    QLabel* summaryLabel = nullptr;
    QLabel* saveLabel = nullptr;
    QLabel* saveFailLabel = nullptr;  // empty unless saving fails
    QDateTime lastSaveTime;           // invalid until the file was first seen
    QTimer* saveWatch = nullptr;

private:
    int noteMs_;
};

}  // namespace app
