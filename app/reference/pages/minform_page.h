#pragma once
// "Min formelsamling": the user ticks formulas in a list grouped by topic and group, and the
// page shows them as one sheet that the result area saves as PDF. The choice and the two
// options are kept under "minform" and "minform_opt". The list's rows after the first few show
// from the event loop.

#include "widgets/page.h"

#include <QString>

#include <map>
#include <set>
#include <string>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace fl {
struct Formula;
}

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

    void onSettingsChanged() override;
    void onThemeChanged() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

public:
    PageHost* host;
    std::set<std::string> selection;
    bool showForms = true;
    bool showLegend = true;

private:
    // The parts a user works with; tests find each by its object name: these by the field's name,
    // a formula's box by "formulaBox:" and the formula's id, the name beside it by "formulaName:"
    // and the id, and every group's box by "groupBox".
    QPushButton* selectAllButton = nullptr;
    QPushButton* selectNoneButton = nullptr;
    QCheckBox* formsBox = nullptr;
    QCheckBox* legendBox = nullptr;
    QScrollArea* listArea = nullptr;
    ResultArea* resultArea = nullptr;

    // A group of the list: its box, once its row is made, and its formulas' ids.
    struct GroupBoxes {
        QString name;
        QCheckBox* group = nullptr;
        std::vector<std::string> ids;
    };
    // A row of the list: a group's box (no formula) or one of its formulas.
    struct ListRow {
        std::size_t group;
        const fl::Formula* formula;
    };
    // The formulas' boxes made so far, by id.
    std::map<std::string, QCheckBox*> formulaBoxes;
    std::vector<GroupBoxes> groupBoxes;

    void readStoredChoice();
    void addOptionRow(QWidget* card, QBoxLayout* column);
    void addFormulaList(QWidget* card, QBoxLayout* column);
    QWidget* topicColumn(const std::string& topic, QWidget* parent);
    void makeRow(const ListRow& row, QWidget* block, QVBoxLayout* rows, bool readNow);
    void setGroupState(std::size_t group);
    void formulaToggled(const std::string& id, bool on, std::size_t group);
    void groupClicked(std::size_t group);
    // Every box from the choice, with signals blocked.
    void updateAllBoxes();
    void styleList();
    void showMoreRows();
    void showFirstRowsInView(int room);

    std::vector<QWidget*> topicColumns;  // each topic's column in the list
    void draw();
};

}  // namespace app
