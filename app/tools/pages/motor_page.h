#pragma once
// The induction motor's name plate: supply and start choices, a form rebuilt with the supply,
// every text kept in the store, a live drawing and a worked example.

#include <map>
#include <string>
#include <vector>

#include "tools/pages/tool_page.h"

class QComboBox;
class QVBoxLayout;

namespace app {

class ValueField;

class MotorPage : public ToolPage {
    Q_OBJECT
public:
    explicit MotorPage(PageHost* host);

    bool threePhase() const;
    bool starDelta() const;
    std::map<std::string, std::string> fieldMap() const;
    void setFields(const std::map<std::string, std::string>& texts);

protected:
    Solve readInputs() override;
    void afterClear() override;
    void extraAction() override;
    void live() override;

private:
    // The parts a user works with; tests find each by its object name, the field's name; each of
    // the form's fields is a "formField", named anew with every rebuild.
    QComboBox* phaseBox = nullptr;
    QComboBox* startBox = nullptr;
    SheetView* previewView = nullptr;
    QWidget* formBox = nullptr;
    QVBoxLayout* formLayout = nullptr;
    std::vector<ValueField*> fields;

    void buildForm();
    void onPhaseChanged();
    void onStartChanged();
    void storeField(const QString& id, ValueField* field);
};

}  // namespace app
