#pragma once
// Small utilities shared by pages: the busy wrapper around a long command, the yes/no and
// text question boxes with Danish buttons, and the file name proposed for a PDF.

#include <QString>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>
#include <string>

class QDateTime;
class QScrollArea;
class QLayout;
class QObject;
class QPushButton;
class QWidget;

namespace app {

class Page;

// What a button doing its work says meanwhile: "Regner…".
QString busyButtonText();

// Runs command behind its button: disabled and relabelled "Regner…" with the wait cursor while
// it runs (pending events get one pass first so that shows). Cursor, text and enabled state come
// back on every way out. An exception never leaves: showError gets its text (UTF-8) to show as
// the page's message, or a warning box appears when showError is empty.
void runBusy(QPushButton* button, const std::function<void()>& command,
             const std::function<void(const std::string&)>& showError);

// A yes/"Nej" question ("Ja" unless yesText says more); "Nej" is the default, so Enter, Escape and
// closing the box all say no.
bool askYesNo(QWidget* parent, const QString& title, const QString& text,
              const QString& yesText = QStringLiteral("Ja"));

// The typed text when accepted (not trimmed), else empty; ok (may be null) gets whether it was.
QString askText(QWidget* parent, const QString& title, const QString& label, const QString& text, bool* ok = nullptr);

// "<title> yyyy-MM-dd HH.mm.pdf" at the local time now, with the characters a file name cannot
// hold replaced, so a title never points outside the chosen folder.
QString pdfFileName(const QString& title);
QString pdfFileName(const QString& title, const QDateTime& at);

// Gives each part that is there (not null) its object name, by which tests find it as a user
// would, not through a field of the page.
void nameParts(std::initializer_list<std::pair<QObject*, const char*>> parts);

// The page the widget stands on (the widget itself when it is one), or null.
Page* pageHolding(QWidget* widget);

// Takes every item out of the layout and the layouts inside it; widgets are hidden and deleted
// after the current event, so a click on one of them may still be running when the layout is
// rebuilt. They lose their object names at once, so a part found by name is one of the new ones.
// A keyboard focus held by one of them first goes to keeper, a widget that stays, rather than on
// to the next widget of the window; without a keeper, the page holding the layout keeps it and
// gives it to the widget made in the same place (outside a page: the layout's own widget keeps it).
void clearLayout(QLayout* layout, QWidget* keeper = nullptr);

// After a rebuild: the focus that clearLayout left at keeper (or that the page holding the
// layout keeps: keeper is then the page) goes to target (the new button of the same choice, or
// the page's first field). A focus elsewhere stays where it is.
void returnFocus(QWidget* keeper, QWidget* target);

// The outermost scroll area between the widget and root whose content holds the widget, or null.
QScrollArea* outerScrollAreaHolding(const QWidget* widget, const QWidget* root);
// The widgets under root that Tab reaches, visible and enabled, in the order they stand on the
// screen: rows from the top, each from the left; a widget beside another's upper half is of its row.
// What a scroll area inside root holds comes where the area stands, in the order of its content.
std::vector<QWidget*> tabStopsAsShown(QWidget* root);
// Sets the Tab order of root's widgets to the order they stand in (tabStopsAsShown). A page calls
// it as Tab leaves a widget, so rows rebuilt since never come last.
void orderTabsAsShown(QWidget* root);
// Keyboard focus to the first field under root that takes a value (takesValue), in the order Tab
// reaches them, whose text is empty; to the first such field when every one is filled. False when
// root holds none.
bool focusFirstEmptyField(QWidget* root);

}  // namespace app
