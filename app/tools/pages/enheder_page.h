#pragma once
// "Enhedsomregner": tabs choose a unit category, a small form takes the value, and the table
// of every unit of the category follows each keystroke.

#include <string>
#include <vector>

#include "widgets/page.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace app {

class PageHost;
class SheetView;
class ValueField;

class EnhederPage : public Page {
    Q_OBJECT
public:
    explicit EnhederPage(PageHost* host);

    // Marks the current tab, builds the current category's form and shows its result.
    void buildForm();
    // Reads the form and gives the result view a new producer.
    void calc();

    void onSettingsChanged() override { calc(); }
    // The first field of the form takes the focus, so that typing goes into it, not into the
    // sidebar's search the page was found with.
    void onShown() override;

    PageHost* host = nullptr;
    std::string category;

private:
    // The parts a user works with; tests find each by its object name, the field's name. Every
    // tab is a "tab".
    std::vector<QPushButton*> tabs;
    QWidget* formHost = nullptr;
    QVBoxLayout* formLayout = nullptr;
    SheetView* resultView = nullptr;
    // The current form's inputs; null when the form has none of that kind.
    ValueField* valueField = nullptr;     // "ev"
    ValueField* diameterField = nullptr;  // "ed"
    ValueField* sectionField = nullptr;   // "eq"
    QLineEdit* unitEdit = nullptr;
    QComboBox* fromBox = nullptr;

    ValueField* addValueField(const char* id, const char* desc, const char* unit);
    void addUnitRow();
    void addFromRow(const std::vector<std::string>& units);
};

}  // namespace app
