#pragma once
// The thin bar at the bottom of the main window: a free message, a summary of the display
// settings, and a short "✓ gemt HH:mm" note whenever the data file has been written by anyone.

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

    void setMessage(const QString& text);
    // The summary of the display configuration as it is now.
    void updateSummary();
    // The watch's handler: a changed modification time shows the note for 4000 ms. The first
    // time seen only counts as the starting point.
    void updateSaveLabel();

    QLabel* messageLabel = nullptr;
    QLabel* summaryLabel = nullptr;
    QLabel* saveLabel = nullptr;
    QDateTime lastSaveTime;  // invalid until the file was first seen
    QTimer* saveWatch = nullptr;
};

}  // namespace app
