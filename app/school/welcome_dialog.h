#pragma once
// "Sådan bruger du Tivalo": four short pages that introduce the program, shown at start until
// the user ticks "Vis ikke igen ved start", and again from the about dialog.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace app {

class WelcomeDialog : public QDialog {
    Q_OBJECT
public:
    explicit WelcomeDialog(QWidget* parent = nullptr);

    // Buttons and step line after a page change.
    void updateStep();
    // Every end of the dialog: a ticked box stores "welcome_seen".
    void rememberSeen();

    QStackedWidget* pages = nullptr;
    QPushButton* skipButton = nullptr;  // hidden on the last page
    QPushButton* backButton = nullptr;
    QPushButton* nextButton = nullptr;
    QLabel* stepLabel = nullptr;
    QCheckBox* dontShowBox = nullptr;
};

// Shows the welcome dialog modally over parent unless "welcome_seen" holds true.
void showWelcomeIfNew(QWidget* parent);

}  // namespace app
