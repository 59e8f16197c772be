#pragma once
// "Min formelsamling": the user ticks formulas in a list grouped by topic and group, and the
// page shows them as one sheet that the result area saves as PDF. The choice and the two
// options are kept under "minform" and "minform_opt".

#include "widgets/page.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace app {

class PageHost;
class ResultArea;

class MinformPage : public Page {
    Q_OBJECT
public:
    explicit MinformPage(PageHost* host);

    static Page* make(PageHost* host);

    // Every open formula of the collection joins the choice.
    void selectAll();
    // The choice is emptied, ids that name no formula included.
    void selectNone();
    // Every formula of the list is shown: the rows after the first come from the event loop.
    bool listWhole() const { return listWhole_; }

    void onSettingsChanged() override;
    void onThemeChanged() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    // A group's box and the boxes of its formulas, in list order.
    struct GroupBoxes {
        QCheckBox* group = nullptr;
        std::vector<QCheckBox*> formulas;
        std::vector<std::string> ids;
    };

    PageHost* host;
    std::set<std::string> selection;
    std::map<std::string, QCheckBox*> formulaBoxes;
    std::map<std::string, QLabel*> formulaNames;  // the name beside each box
    std::vector<GroupBoxes> groupBoxes;
    bool showForms = true;
    bool showLegend = true;

private:
    // The parts a user works with; tests find each by its object name, the field's name.
    QPushButton* selectAllButton = nullptr;
    QPushButton* selectNoneButton = nullptr;
    QCheckBox* formsBox = nullptr;
    QCheckBox* legendBox = nullptr;
    QScrollArea* listArea = nullptr;
    ResultArea* resultArea = nullptr;

    void readStoredChoice();
    void addOptionRow(QWidget* card, QBoxLayout* column);
    void addFormulaList(QWidget* card, QBoxLayout* column);
    QWidget* topicColumn(const std::string& topic, QWidget* parent);
    void formulaToggled(const std::string& id, bool on, std::size_t group);
    void groupClicked(std::size_t group);
    // Every box from the choice, with signals blocked.
    void updateAllBoxes();
    void styleList();
    void showMoreRows();

    std::vector<QWidget*> topicColumns;  // each topic's column in the list
    bool listWhole_ = false;
    void draw();
};

}  // namespace app
