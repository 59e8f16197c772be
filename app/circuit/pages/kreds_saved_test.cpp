/*
 * Drives the saved-circuit and clipboard buttons of KredsPage through a real window, then compares
 * what the page shows with what the data store holds. Tests seed the store directly or type into
 * the drawing, open a page by its route, and click buttons as a user would. A click that opens a
 * dialog does not return until the dialog is closed, so the answer is queued before the click. The
 * page and the tests share the store entry "kreds_saved" and the current circuit in memory, and
 * several checks compare stored text before and after to show that a refused action changed
 * nothing.
 */
#include "circuit/pages/kreds_page_test_support.h"

#include "circuit/model/circuit_text_test_support.h"
#include "core/config.h"
#include "core/html.h"
#include "core/json.h"
#include "core/store.h"

#include <QTextDocumentFragment>

#include <stdexcept>

namespace {

using app::test::cachedPage;
using app::test::KredsTest;
using app::test::named;
using app::test::settle;

// Adds seeding and reading of saved circuits to the page fixture. putSaved() goes round the page,
// so name limits and questions do not apply to it; the tests call it before route(), or refresh
// the list afterwards.
class KredsSavedTest : public KredsTest {
protected:
    static QString u(const char* text) { return QString::fromUtf8(text); }
    static QStringList listed(const app::KredsPage& p)
    {
        // Collects the names as shown. The stored key is kept as item data and can differ from the
        // shown text, as with a leading U+FEFF.
        QStringList names;
        for (int i = 0; i < named<QComboBox>(p, "savedList")->count(); ++i)
            names << named<QComboBox>(p, "savedList")->itemText(i);
        return names;
    }
    // A saved circuit put straight into the store: one resistor of value v and source voltage U.
    static app::Json circuitJson(const std::string& mode, const std::string& v, const std::string& U)
    {
        // A new circuit already holds one part, so children[0] exists and its value can be set
        // without building a tree first.
        fl::Circuit c = fl::newCircuit();
        c.mode = fl::test::modeNamed(mode);
        c.root->children[0]->value = v;
        c.src["U"] = U;
        return fl::circuitToJson(c);
    }
    static void putSaved(const std::string& name, const app::Json& circuit)
    {
        // Reads the whole object and writes it back with one entry changed, so repeated calls add
        // up and a repeated name replaces the earlier entry.
        app::Json saved = app::dataStore().get("kreds_saved", app::Json());
        if (!saved.isObject()) saved = app::Json::object();
        saved[name] = circuit;
        app::dataStore().put("kreds_saved", saved);
    }
    static std::string savedValue(const std::string& name)
    {
        // Gives the value of the first part in the saved circuit. A name that is not stored ends
        // in an empty child list and gives "?", which tests use to see that an entry is gone.
        const app::Json saved = app::dataStore().get("kreds_saved", app::Json());
        const app::Json& circuit = saved.get(name);
        return circuit.get("root").get("ch").items.empty() ? std::string("?")
                                                           : circuit.get("root").get("ch").items[0].get("v").str();
    }
    // A name for the text box, then a button of the question that follows it.
    static void answerTextThenButton(const QString& text, const QString& button, QString* asked = nullptr)
    {
        // The answer to the question is queued inside the first handler, before accept(), because
        // closing the text box leads straight to the question. The handler runs after this
        // function has returned, hence the capture by value; asked is a pointer and must outlive
        // the click.
        app::test::answerNextModal([=](QWidget* dialog) {
            auto* input = qobject_cast<QInputDialog*>(dialog);
            ASSERT_NE(input, nullptr);
            input->setTextValue(text);
            answerButton(button, asked);
            input->accept();
        });
    }
    static void paste(app::KredsPage& p, const std::string& text)
    {
        // Goes through the system clipboard and the button, so the text takes the same path as a
        // user's paste.
        QApplication::clipboard()->setText(app::toQ(text), QClipboard::Clipboard);
        QTest::mouseClick(named<QPushButton>(p, "pasteButton"), Qt::LeftButton);
    }
};

// Follows one entry through its whole life on the direct-current page: saved, saved again, opened,
// renamed, kept on "Nej" and deleted on "Ja".
TEST_F(KredsSavedTest, SaveOpenRenameAndDelete)
{
    app::KredsPage& p = route("kreds");
    EXPECT_TRUE(listed(p).isEmpty());
    EXPECT_EQ(named<QComboBox>(p, "savedList")->placeholderText(), u("ingen gemte endnu"));
    EXPECT_TRUE(named<app::SheetView>(p, "savedPreview")->isHidden());

    typeCell(p, "R1", "47");
    // The blanks around the name are trimmed by saveAs(), so the entry is stored and listed
    // without them.
    answerText(u("  Opgave 3 side 12  "));
    QTest::mouseClick(named<QPushButton>(p, "saveAsButton"), Qt::LeftButton);
    EXPECT_EQ(listed(p), QStringList{u("Opgave 3 side 12")});
    EXPECT_EQ(named<QComboBox>(p, "savedList")->currentText(), u("Opgave 3 side 12"));
    EXPECT_EQ(savedValue("Opgave 3 side 12"), "47");
    EXPECT_FALSE(named<app::SheetView>(p, "savedPreview")->isHidden());
    EXPECT_TRUE(named<QComboBox>(p, "savedList")->placeholderText().isEmpty());

    // Saving again proposes the chosen name and replaces that entry without asking.
    typeCell(p, "R1", "48");
    // saveAs() proposes the text of the chosen list item, and the first save left its own entry
    // chosen.
    QString proposed;
    app::test::answerNextModal([&](QWidget* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        // A failing ASSERT leaves just this handler, not the test, so the checks after the click
        // still run.
        ASSERT_NE(input, nullptr);
        proposed = input->textValue();
        input->accept();
    });
    QTest::mouseClick(named<QPushButton>(p, "saveAsButton"), Qt::LeftButton);
    EXPECT_EQ(proposed, u("Opgave 3 side 12"));
    EXPECT_EQ(savedValue("Opgave 3 side 12"), "48");
    EXPECT_EQ(listed(p).size(), 1);

    // Blank names and cancelled dialogs do nothing.
    const std::string before = storedText("kreds_saved");
    // Blanks trim to an empty name, while the rejected dialog below reports that it was not
    // accepted; both make saveAs() return before it touches the store.
    answerText(u("   "));
    QTest::mouseClick(named<QPushButton>(p, "saveAsButton"), Qt::LeftButton);
    app::test::answerNextModal([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
    QTest::mouseClick(named<QPushButton>(p, "saveAsButton"), Qt::LeftButton);
    EXPECT_EQ(storedText("kreds_saved"), before);

    // Open brings it back into the drawing and stores it as the current circuit.
    typeCell(p, "R1", "1");
    // R1 was set to 1 just before, so the 48 expected here can come from nowhere but the saved
    // entry.
    QTest::mouseClick(named<QPushButton>(p, "openButton"), Qt::LeftButton);
    EXPECT_EQ(cell(p, "R1", u("Værdi"))->text(), "48");
    EXPECT_TRUE(has(storedText("kreds"), "\"v\":\"48\""));

    // Renaming removes the old key and adds the new one in a single store update, so the list
    // still has one entry, and the new name is chosen.
    answerText(u("Andet navn"));
    QTest::mouseClick(named<QPushButton>(p, "renameButton"), Qt::LeftButton);
    EXPECT_EQ(listed(p), QStringList{u("Andet navn")});
    EXPECT_EQ(named<QComboBox>(p, "savedList")->currentText(), u("Andet navn"));
    EXPECT_EQ(savedValue("Andet navn"), "48");

    answerButton(u("Nej"));
    QTest::mouseClick(named<QPushButton>(p, "deleteButton"), Qt::LeftButton);
    EXPECT_EQ(listed(p).size(), 1);
    QString asked;
    answerButton(u("Ja"), &asked);
    QTest::mouseClick(named<QPushButton>(p, "deleteButton"), Qt::LeftButton);
    // The question is passed as markup with the name escaped; turning it back to plain text gives
    // what the user reads.
    EXPECT_EQ(QTextDocumentFragment::fromHtml(asked).toPlainText(), u("Slet det gemte kredsløb \"Andet navn\"?"));
    EXPECT_TRUE(listed(p).isEmpty());
    EXPECT_TRUE(named<app::SheetView>(p, "savedPreview")->isHidden());
    // Deleting the last entry removes the member but keeps the object, so the store holds an empty
    // object rather than nothing.
    EXPECT_EQ(storedText("kreds_saved"), "{}");
}

// "+ Kondensator parallelt" on L1 beside a C1 in series makes C2; C1 stays C1 in the saved
// circuit opened again and in the current circuit after the program starts again.
TEST_F(KredsSavedTest, PartNamesStayOverSavingAndARestart)
{
    // The rows follow the place in the circuit, not the order of creation: C2 is added last but
    // sits beside L1, ahead of C1. Names handed out anew by position would swap C1 and C2.
    const QStringList expected{u("R1"), u("A"), u("L1"), u("C2"), u("C1")};
    // Reads the names from the buttons in the first column; a row without a button there is
    // skipped.
    auto names = [](const app::KredsPage& p) {
        QStringList out;
        for (int row = 0; row < named<QTableWidget>(p, "componentTable")->rowCount(); ++row)
            if (auto* b = qobject_cast<QPushButton*>(named<QTableWidget>(p, "componentTable")->cellWidget(row, 0)))
                out << b->text();
        return out;
    };
    {
        app::KredsPage& p = route("kredsac");
        QTest::mouseClick(named<QPushButton>(p, "wholeButton"), Qt::LeftButton);
        clickBar(p, u("+ Spole i serie"));
        clickBar(p, u("+ Kondensator i serie"));
        select(p, u("L1"));
        clickBar(p, u("+ Kondensator parallelt"));
        ASSERT_EQ(names(p), expected);
        // Marks C1 with a value, so the later checks show that the value stayed with the same part
        // and not just that the names look right.
        typeCell(p, "C1", "47u");
        answerText(u("Spole og to kondensatorer"));
        QTest::mouseClick(named<QPushButton>(p, "saveAsButton"), Qt::LeftButton);
    }
    // A new start: the window, the page and the circuit in memory are gone; the store stays.
    closeWindow();
    // The mode and the circuit are held outside the window and survive closing it. Both are
    // cleared so that what the next page shows has to come from the store.
    fl::storeMode().reset();
    fl::setCurrentCircuit(fl::newCircuit());
    app::KredsPage& p = route("kredsac");
    EXPECT_EQ(names(p), expected);
    EXPECT_EQ(cell(p, "C1", u("Værdi"))->text(), "47u");

    // Changes the drawing first, so the names seen after opening must come from the saved entry.
    QTest::mouseClick(named<QPushButton>(p, "wholeButton"), Qt::LeftButton);
    clickBar(p, u("+ Modstand i serie"));
    QTest::mouseClick(named<QPushButton>(p, "openButton"), Qt::LeftButton);
    EXPECT_EQ(names(p), expected);
    EXPECT_EQ(cell(p, "C1", u("Værdi"))->text(), "47u");
}

TEST_F(KredsSavedTest, ANameWithMarkupShowsAsTypedInTheQuestion)
{
    // If the name were taken as markup, its tags would be missing from the plain text compared
    // below.
    putSaved("<b>fed</b> & <img src=\"x.png\">", circuitJson("dc", "1", ""));
    app::KredsPage& p = route("kreds");
    QString asked;
    answerButton(u("Nej"), &asked);
    QTest::mouseClick(named<QPushButton>(p, "deleteButton"), Qt::LeftButton);
    EXPECT_EQ(QTextDocumentFragment::fromHtml(asked).toPlainText(),
              u("Slet det gemte kredsløb \"<b>fed</b> & <img src=\"x.png\">\"?"));
    EXPECT_EQ(listed(p).size(), 1);
    EXPECT_EQ(named<QComboBox>(p, "savedList")->itemText(0), u("<b>fed</b> & <img src=\"x.png\">"));
}

TEST_F(KredsSavedTest, EachPageListsItsOwnTypeInNameOrder)
{
    putSaved("b dc", circuitJson("dc", "1", ""));
    putSaved("a ac", circuitJson("ac", "1", ""));
    // Entries with no mode, or with a mode that is not text, count as direct current and are
    // listed on that page instead of disappearing from both.
    app::Json noMode = circuitJson("dc", "1", "");
    noMode.obj().erase("mode");
    putSaved("c uden mode", noMode);
    app::Json numberMode = circuitJson("dc", "1", "");
    numberMode["mode"] = app::Json(1);
    putSaved("A tal", numberMode);
    // The entries were stored in another order; the list follows the order of the keys, with "A
    // tal" ahead of "b dc".
    EXPECT_EQ(listed(route("kreds")), (QStringList{u("A tal"), u("b dc"), u("c uden mode")}));
    EXPECT_EQ(listed(route("kredsguideac")), QStringList{u("a ac")});
}

TEST_F(KredsSavedTest, RenamingOntoAnotherNameOfTheSameTypeReplacesIt)
{
    putSaved("en", circuitJson("dc", "1", ""));
    putSaved("to", circuitJson("dc", "2", ""));
    app::KredsPage& p = route("kreds");
    named<QComboBox>(p, "savedList")->setCurrentText(u("en"));
    // An unchanged name makes renameSaved() return before it looks at the store.
    answerText(u("en"));
    QTest::mouseClick(named<QPushButton>(p, "renameButton"), Qt::LeftButton);  // the same name: nothing
    EXPECT_EQ(listed(p), (QStringList{u("en"), u("to")}));
    // Both entries are direct current like the page, so mayReplace() does not ask. The circuit of
    // "en" takes over the name, which is why "to" ends with 1 and not 2.
    answerText(u("to"));
    QTest::mouseClick(named<QPushButton>(p, "renameButton"), Qt::LeftButton);
    EXPECT_EQ(listed(p), QStringList{u("to")});
    EXPECT_EQ(savedValue("to"), "1");
}

// What can be saved is bounded, so every data file the program writes can be read back; the
// user is told when a limit is reached and nothing is stored then.
TEST_F(KredsSavedTest, TheNumberOfSavedCircuitsAndTheirNamesAreBoundedAndTold)
{
    app::Json full = app::Json::object();
    // Fills the store to exactly the limit, k0 to k99, so that one more new name is one too many.
    for (std::size_t i = 0; i < fl::maxSavedCircuits; ++i) full["k" + std::to_string(i)] = circuitJson("dc", "1", "");
    app::dataStore().put("kreds_saved", full);
    app::KredsPage& p = route("kreds");
    // Reads the store anew at each call, so the count is the one after the latest click.
    const auto count = [] { return app::dataStore().get("kreds_saved").members().size(); };
    // Sixty letters of two bytes each are 120 bytes: at the limit for characters and well below
    // the 240 for bytes.
    const QString longest(static_cast<int>(fl::maxSavedCircuitNameChars), QChar(u'ø'));
    struct Case {
        QString name;
        QString told;
    };
    // saveAs() checks the name before the number of entries. With a full store "Ny" passes the
    // name check and meets the message about the number, while the other two are stopped earlier
    // by their names. One family emoji is four emoji of 4 bytes and three joiners of 3 bytes, 25
    // bytes in all, so ten pass 240 bytes with few characters.
    const Case cases[] = {
        {u("Ny"), u("Du kan højst gemme 100 kredsløb. Slet et af de gemte kredsløb, eller gem under et navn, "
                    "der allerede er brugt.")},
        {longest + u("x"), u("Navnet må højst have 60 tegn.")},
        // Ten family emoji: ten characters, 250 bytes.
        {QString::fromUtf8("👨‍👩‍👧‍👦").repeated(10),
         u("Navnet fylder for meget: højst 240 byte, og en emoji fylder 4 byte eller flere (et bogstav 1 eller 2).")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QString told;
        app::test::answerNextModal([&](QWidget* dialog) {
            auto* input = qobject_cast<QInputDialog*>(dialog);
            ASSERT_NE(input, nullptr);
            input->setTextValue(c.name);
            // The handler for the warning is queued before the name is accepted, since the warning
            // opens as soon as the text box closes.
            app::test::answerNextModal([&told](QWidget* box) {
                auto* message = qobject_cast<QMessageBox*>(box);
                ASSERT_NE(message, nullptr);
                told = message->text();
                message->buttons().front()->click();
            });
            input->accept();
        });
        QTest::mouseClick(named<QPushButton>(p, "saveAsButton"), Qt::LeftButton);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(count(), fl::maxSavedCircuits);
        EXPECT_FALSE(app::dataStore().get("kreds_saved").has(app::toStd(c.name)));
    }
    // A name in use is replaced; once one is deleted, a new one fits, at the longest name.
    answerText(u("k7"));
    QTest::mouseClick(named<QPushButton>(p, "saveAsButton"), Qt::LeftButton);
    EXPECT_EQ(count(), fl::maxSavedCircuits);
    // full is the test's own copy. Without k7 it has 99 entries, so the next save brings the store
    // back to exactly the limit.
    full.obj().erase("k7");
    app::dataStore().put("kreds_saved", full);
    answerText(longest);
    QTest::mouseClick(named<QPushButton>(p, "saveAsButton"), Qt::LeftButton);
    EXPECT_EQ(count(), fl::maxSavedCircuits);
    EXPECT_TRUE(app::dataStore().get("kreds_saved").has(app::toStd(longest)));

    // Characters as a person counts them: sixty emoji, or sixty letters each with a combining
    // accent, are sixty characters.
    QString emoji, accented;
    // Sixty emoji of 4 bytes are 240 bytes, exactly the byte limit. Sixty letters with an accent
    // are 180 bytes. Each name is 120 UTF-16 units long, so counting QString's length instead of
    // graphemes would refuse both.
    for (std::size_t i = 0; i < fl::maxSavedCircuitNameChars; ++i) {
        emoji += QString::fromUtf8("😀");
        accented += QString::fromUtf8("e\u0301");
    }
    for (const QString& name : {emoji, accented}) {
        SCOPED_TRACE(name.toStdString());
        full.obj().erase("k" + std::to_string(name == emoji ? 8 : 9));
        // Writing full back also drops the name saved in the round before, so there is room for
        // the next one.
        app::dataStore().put("kreds_saved", full);
        answerText(name);
        QTest::mouseClick(named<QPushButton>(p, "saveAsButton"), Qt::LeftButton);
        EXPECT_TRUE(app::dataStore().get("kreds_saved").has(app::toStd(name)));
    }
}

// The list shows only the page's own type, so a name held by the other type is asked about.
TEST_F(KredsSavedTest, ANameOfTheOtherTypeIsReplacedOnlyAfterAsking)
{
    putSaved("Opgave", circuitJson("ac", "ac-værdi", ""));
    putSaved("Min", circuitJson("dc", "5", ""));
    app::KredsPage& p = route("kreds");
    typeCell(p, "R1", "9");

    QString asked;
    // "Opgave" is held by an alternating-current circuit that this page does not list, so
    // mayReplace() asks, and "Nej" must leave that entry as it was.
    answerTextThenButton(u("Opgave"), u("Nej"), &asked);
    QTest::mouseClick(named<QPushButton>(p, "saveAsButton"), Qt::LeftButton);
    settle();
    EXPECT_EQ(QTextDocumentFragment::fromHtml(asked).toPlainText(),
              u("Navnet \"Opgave\" bruges allerede til et gemt vekselstrømskredsløb. Vil du erstatte det?"));
    EXPECT_EQ(savedValue("Opgave"), "ac-værdi");

    answerTextThenButton(u("Opgave"), u("Ja"));
    QTest::mouseClick(named<QPushButton>(p, "saveAsButton"), Qt::LeftButton);
    settle();
    // After "Ja" the entry holds this page's circuit and so its type, which is why the name now
    // appears in the list.
    EXPECT_EQ(savedValue("Opgave"), "9");
    EXPECT_TRUE(listed(p).contains(u("Opgave")));

    // Renaming onto an alternating-current name asks the same way.
    putSaved("Vekslende", circuitJson("ac", "ac", ""));
    // The entry was written past the page, so the list is filled again by hand. The save above
    // left "Opgave" chosen, hence the new choice of "Min".
    p.refreshSavedList();
    named<QComboBox>(p, "savedList")->setCurrentText(u("Min"));
    answerTextThenButton(u("Vekslende"), u("Nej"));
    QTest::mouseClick(named<QPushButton>(p, "renameButton"), Qt::LeftButton);
    settle();
    // With "Nej" both entries stay: the question comes before the store update that would remove
    // the old name.
    EXPECT_EQ(savedValue("Vekslende"), "ac");
    EXPECT_EQ(savedValue("Min"), "5");
    answerTextThenButton(u("Vekslende"), u("Ja"));
    QTest::mouseClick(named<QPushButton>(p, "renameButton"), Qt::LeftButton);
    settle();
    EXPECT_EQ(savedValue("Vekslende"), "5");
    // The renamed circuit has moved to the other name, and nothing is left under the old one.
    EXPECT_EQ(savedValue("Min"), "?");
}

TEST_F(KredsSavedTest, PreviewShowsKindCountAndGivens)
{
    fl::Circuit two = fl::newCircuit();
    two.root->children.push_back(fl::newNode("R"));
    two.src["U"] = "12";
    two.src["I"] = "0,5";
    two.src["f"] = "60";
    putSaved("to", fl::circuitToJson(two));
    fl::Circuit meter = fl::newCircuit();
    // The preview counts each node that is not a group, so an ammeter counts as a component just
    // as a resistor does: one part from the new circuit and one meter make two.
    meter.root->children.push_back(fl::newNode("A"));
    putSaved("måler", fl::circuitToJson(meter));

    app::KredsPage& p = route("kreds");
    named<QComboBox>(p, "savedList")->setCurrentText(u("to"));
    const std::string html = named<app::SheetView>(p, "savedPreview")->html();
    EXPECT_TRUE(has(html, "<p class=\"hint0\">Jævnstrøm · 2 komponenter<br>U = 12 V · I = 0,5 A</p>")) << html;
    EXPECT_TRUE(has(html, "<b style=\"font-size:12pt\">to</b>"));
    named<QComboBox>(p, "savedList")->setCurrentText(u("måler"));
    // With no givens filled in, the paragraph ends right after the count, without a line break or
    // an empty list.
    EXPECT_TRUE(has(named<app::SheetView>(p, "savedPreview")->html(), "Jævnstrøm · 2 komponenter</p>"));
}

TEST_F(KredsSavedTest, PreviewEscapesWhatItShowsAndGivesTheCircuitBack)
{
    // Puts markup in the value, the source texts and the name, each of which reaches the preview
    // by its own way.
    app::Json hostile = circuitJson("dc", "<b>5</b>", "<img src=\"x\">");
    hostile["src"]["I"] = app::Json("1 & <i>2</i>");
    putSaved("<script>navn</script>", hostile);
    app::KredsPage& p = route("kreds");
    // Keeps the pointer to the root rather than the content, so even an equal copy left behind by
    // the preview would be noticed.
    const fl::CNodePtr ownRoot = fl::currentCircuit().root;
    named<QComboBox>(p, "savedList")->setCurrentText(u("<script>navn</script>"));
    const std::string html = named<app::SheetView>(p, "savedPreview")->html();
    // The escaping replaces & and < but leaves > and quotes as they are; without its < a tag
    // cannot begin.
    EXPECT_TRUE(has(html, "U = &lt;img src=\"x\"> V · I = 1 &amp; &lt;i>2&lt;/i> A")) << html;
    EXPECT_TRUE(has(html, "&lt;script>navn&lt;/script>"));
    EXPECT_FALSE(has(html, "<img src=\"x\""));
    EXPECT_FALSE(has(html, "<i>2"));
    EXPECT_EQ(fl::currentCircuit().root, ownRoot);
    // Again on a theme change, when the producer runs anew.
    window_->themeChanged();
    // The preview's builder holds its own copy of the circuit and may run many times, so the
    // page's circuit must be back in place after each run.
    EXPECT_EQ(fl::currentCircuit().root, ownRoot);
}

TEST(CurrentCircuitScope, GivesTheCircuitBackWhenDrawingThrows)
{
    fl::setCurrentCircuit(fl::newCircuit());
    const fl::CNodePtr own = fl::currentCircuit().root;
    fl::Circuit other = fl::newCircuit();
    try {
        // The scope needs a name: an unnamed temporary would end at once and the next check would
        // see the old circuit. Throwing below unwinds the block, and the destructor puts the
        // former circuit back before the handler is entered.
        const fl::CurrentCircuitScope shown(other);
        EXPECT_EQ(fl::currentCircuit().root, other.root);
        throw std::runtime_error("drawing failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(fl::currentCircuit().root, own);
}

TEST_F(KredsSavedTest, AnUnreadableEntryWarnsAndIsNotPreviewed)
{
    // The entry is a text, not an object. It still counts as direct current and is listed, so the
    // user can choose it and delete it.
    putSaved("kaput", app::Json("ingen kreds"));
    app::KredsPage& p = route("kreds");
    named<QComboBox>(p, "savedList")->setCurrentText(u("kaput"));
    EXPECT_TRUE(named<app::SheetView>(p, "savedPreview")->isHidden());
    typeCell(p, "R1", "3");
    // Taken after R1 was typed, so the comparison at the end shows that the failed opening left a
    // drawing with content in it untouched.
    const std::string before = storedText("kreds");
    QString shown;
    app::test::answerNextModal([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        shown = box->windowTitle() + "|" + box->text();
        box->accept();
    });
    QTest::mouseClick(named<QPushButton>(p, "openButton"), Qt::LeftButton);
    EXPECT_EQ(shown, u("Åbn kredsløb|Det gemte kredsløb kunne ikke læses."));
    EXPECT_EQ(storedText("kreds"), before);
}

TEST_F(KredsSavedTest, CopyAndPasteGiveTheSameCircuit)
{
    app::KredsPage& p = route("kreds");
    buildMixedDc(p);
    typeCell(p, "R2", "33");
    typeSource(p, "U", "24");
    QTest::mouseClick(named<QPushButton>(p, "copyButton"), Qt::LeftButton);
    const std::string copied = app::toStd(QApplication::clipboard()->text());
    // The clipboard gets the same compact JSON text as the current circuit gives, which lets the
    // later checks compare whole texts.
    EXPECT_EQ(copied, fl::circuitToJson(fl::currentCircuit()).dump(0));
    EXPECT_FALSE(named<app::SheetView>(p, "noticeView")->isHidden());
    EXPECT_TRUE(has(notice(p), "Kredsløbet er kopieret."));
    EXPECT_FALSE(has(notice(p), "msg bad"));

    // Resetting asks first. It takes the drawing down to one row, so the four rows after pasting
    // must come from the clipboard.
    answerButton(u("Ja"));
    QTest::mouseClick(named<QPushButton>(p, "resetButton"), Qt::LeftButton);
    EXPECT_EQ(named<QTableWidget>(p, "componentTable")->rowCount(), 1);
    QTest::mouseClick(named<QPushButton>(p, "pasteButton"), Qt::LeftButton);
    EXPECT_EQ(fl::circuitToJson(fl::currentCircuit()).dump(0), copied);
    EXPECT_EQ(named<QTableWidget>(p, "componentTable")->rowCount(), 4);
    EXPECT_EQ(cell(p, "R2", u("Værdi"))->text(), "33");
    // The notice from copying is gone once the pasted circuit is opened, and the circuit has been
    // stored as the current one.
    EXPECT_TRUE(named<app::SheetView>(p, "noticeView")->isHidden());
    EXPECT_EQ(storedText("kreds"), copied);
}

TEST_F(KredsSavedTest, HostilePastesLeaveTheDrawingAlone)
{
    app::KredsPage& p = route("kreds");
    typeCell(p, "R1", "10");
    const std::string before = storedText("kreds");
    // The brackets match, so it is the depth of 100,000 levels that is tried: the parser must
    // refuse it and not run out of stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::string deepTree = "{\"mode\":\"dc\",\"src\":{},\"sel\":null,\"root\":{\"k\":\"S\",\"id\":\"root\",\"ch\":[";
    for (int i = 0; i < 100000; ++i) deepTree += "{\"k\":\"S\",\"id\":\"n" + std::to_string(i + 1) + "\",\"ch\":[";
    deepTree += std::string(100000, ']') + std::string(100000, '}') + "]}}";
    const std::string unknownKind =
        "{\"mode\":\"dc\",\"src\":{},\"sel\":null,\"root\":{\"k\":\"S\",\"id\":\"root\",\"ch\":[{\"k\":\"Q\",\"id\":"
        "\"n1\"}]}}";
    // The empty text and "hej" fail as JSON, while "{}", "[1,2]" and the unknown kind parse and
    // are turned down by circuitFromJson(). Both ways give the same message.
    const std::string cases[] = {"", "hej", "{}", "[1,2]", "{\"root\":{}}", deep, deepTree, unknownKind};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        // Hidden before each paste, so a visible notice must come from this round and not from the
        // one before.
        named<app::SheetView>(p, "noticeView")->hide();
        paste(p, text);
        EXPECT_EQ(notice(p), app::htmlMessageBox("Udklipsholderen indeholder ikke et kredsløb fra Tivalo.", true));
        EXPECT_FALSE(named<app::SheetView>(p, "noticeView")->isHidden());
        EXPECT_EQ(storedText("kreds"), before);
        EXPECT_EQ(cell(p, "R1", u("Værdi"))->text(), "10");
    }
}

TEST_F(KredsSavedTest, APastedCircuitWithMarkupIsShownAsText)
{
    fl::Circuit c = fl::newCircuit();
    // Each at most the sixteen characters a circuit's text may hold.
    c.root->children[0]->value = "<img src=e.png>";
    c.root->children[0]->knownU = "<a href=\"fix:\">";
    c.src["U"] = "<b>230</b>";
    c.src["I"] = "</table><h1>x";
    app::KredsPage& p = route("kreds");
    paste(p, fl::circuitToJson(c).dump(0));
    // The fields show the typed characters unchanged; escaping belongs to the HTML output. The
    // value is no number, so its cell is marked as bad.
    EXPECT_EQ(cell(p, "R1", u("Værdi"))->text(), u("<img src=e.png>"));
    EXPECT_EQ(sourceField(p, "U")->text(), u("<b>230</b>"));
    EXPECT_EQ(app::toneOf(cell(p, "R1", u("Værdi"))), app::Tone::bad);
    for (QPushButton* button : {named<QPushButton>(p, "primaryButton"), named<QPushButton>(p, "exerciseButton")}) {
        QTest::mouseClick(button, Qt::LeftButton);
        computed(p);
        // The answer may land in the notice or on the sheet, so both are searched. The check that
        // they are not empty keeps the searches below from passing on blank output.
        const std::string shown = notice(p) + sheet(p);
        EXPECT_FALSE(shown.empty());
        EXPECT_FALSE(has(shown, "<img src=e.png")) << shown;
        EXPECT_FALSE(has(shown, "<b>230</b>")) << shown;
        EXPECT_FALSE(has(shown, "<h1>")) << shown;
        EXPECT_FALSE(has(shown, "href=\"fix:\"")) << shown;
    }
    answerText(u("markup"));
    QTest::mouseClick(named<QPushButton>(p, "saveAsButton"), Qt::LeftButton);
    EXPECT_FALSE(has(named<app::SheetView>(p, "savedPreview")->html(), "<b>230</b>"));
    EXPECT_FALSE(has(named<app::SheetView>(p, "savedPreview")->html(), "<h1>"));
}

TEST_F(KredsSavedTest, ACircuitOfTheOtherTypeOpensOnItsOwnPage)
{
    // Starts on the guide page, so the alternating-current circuit must go to the guide of its own
    // type: openElsewhere() adds "ac" to the route of the same kind of page.
    app::KredsPage& guide = route("kredsguide");
    typeCell(guide, "R1", "11");
    const std::string dcBefore = storedText("kreds");
    fl::Circuit ac = fl::newCircuit();
    ac.mode = fl::CircuitMode::ac;
    ac.root->children[0]->value = "22";
    paste(guide, fl::circuitToJson(ac).dump(0));
    settle();
    EXPECT_EQ(window_->currentRoute(), "kredsguideac");
    app::KredsPage& acPage = *dynamic_cast<app::KredsPage*>(cachedPage(*window_, "kredsguideac"));
    EXPECT_EQ(cell(acPage, "R1", u("Værdi"))->text(), "22");
    EXPECT_TRUE(has(storedText("kreds_ac"), "\"v\":\"22\""));
    // Each type has its own store entry, so moving to the other page must not overwrite the
    // direct-current drawing.
    EXPECT_EQ(storedText("kreds"), dcBefore);

    // A saved direct-current circuit opened there goes back to the direct-current guide.
    putSaved("dc", circuitJson("dc", "33", "5"));
    route("kredsguideac");
    EXPECT_TRUE(listed(acPage).isEmpty());  // not listed on the alternating-current page
    route("kredsguide");
    // Here the circuit has the page's own type, so openElsewhere() declines and it is opened in
    // place without a change of route.
    named<QComboBox>(guide, "savedList")->setCurrentText(u("dc"));
    QTest::mouseClick(named<QPushButton>(guide, "openButton"), Qt::LeftButton);
    EXPECT_EQ(window_->currentRoute(), "kredsguide");
    EXPECT_EQ(cell(guide, "R1", u("Værdi"))->text(), "33");
}

TEST_F(KredsSavedTest, ASwitchedOffTypeIsRefusedWithAMessage)
{
    app::appConfig().lockedPages = {"veksel"};  // switches off both alternating-current pages
    app::KredsPage& p = route("kredsguide");
    typeCell(p, "R1", "11");
    const std::string dcBefore = storedText("kreds");
    fl::Circuit ac = fl::newCircuit();
    ac.mode = fl::CircuitMode::ac;
    paste(p, fl::circuitToJson(ac).dump(0));
    settle();
    EXPECT_EQ(window_->currentRoute(), "kredsguide");
    EXPECT_EQ(notice(p),
              app::htmlMessageBox("Det er et vekselstrømskredsløb, og din lærer har slået vekselstrøm fra.", true));
    EXPECT_FALSE(named<app::SheetView>(p, "noticeView")->isHidden());
    // The refusal comes before the mode and the current circuit are set, so the stored drawing,
    // the missing alternating-current entry and the mode are all as before the paste.
    EXPECT_EQ(storedText("kreds"), dcBefore);
    EXPECT_EQ(storedText("kreds_ac"), "null");
    EXPECT_EQ(fl::storeMode(), fl::CircuitMode::dc);
}

}  // namespace

// A data file from outside may name saved circuits with bytes that are no UTF-8, or with a
// character the list does not show (a leading U+FEFF). After the import and the restart each
// such entry is listed, opened, renamed and deleted like any other, and "Slet" removes it.
TEST_F(KredsSavedTest, ImportedEntriesWithOddNamesOpenRenameAndDelete)
{
    // The bytes FF and FE do not occur in valid UTF-8, so this key cannot be rebuilt from the text
    // shown for it.
    const std::string odd =
        "d\xFF\xFE"
        "rlig";
    // The literal is split because the b that follows is a hex digit and would be read as part of
    // the escape before it.
    const std::string bom =
        "\xEF\xBB\xBF"
        "bom";
    const std::string list = "{\"" + odd + "\":" + circuitJson("dc", "11", "").dump(0) + ",\"" + bom +
                             "\":" + circuitJson("dc", "22", "").dump(0) +
                             ",\"ok\":" + circuitJson("dc", "33", "").dump(0) + "}";
    // In a data file the value of an entry is itself JSON text kept in a string, which is why the
    // list is escaped once more instead of being inserted as an object.
    std::string file = "{\"app\":\"Tivalo\",\"saved\":\"2026-01-05T10:00:00.000Z\",\"data\":{\"fs_kreds_saved\":";
    app::jsonEscape(file, list);  // the bytes stay as they are
    file += "}}";
    // Makes sure the odd bytes reached the document unchanged; otherwise the rest would pass
    // without trying them.
    ASSERT_NE(file.find(odd), std::string::npos);
    app::Json document;
    ASSERT_TRUE(app::DataStore::readImportDocument(file, document));
    ASSERT_TRUE(app::dataStore().importDocument(document));
    // The restart that follows an import.
    app::dataStore().setPath(dataPath());
    ASSERT_TRUE(app::dataStore().load());

    app::KredsPage& p = route("kreds");
    // Each of the two invalid bytes is shown as one replacement character.
    const QString repaired = u("d\uFFFD\uFFFDrlig");
    // The order is that of the stored bytes, not of the shown text: the hidden character begins
    // with EF and puts "bom" after "ok".
    EXPECT_EQ(listed(p), (QStringList{repaired, u("ok"), u("bom")}));

    const auto choose = [&p](const QString& shown) {
        // A name that is not shown gives index -1 and an empty current text, which the check below
        // reports.
        named<QComboBox>(p, "savedList")->setCurrentIndex(named<QComboBox>(p, "savedList")->findText(shown));
        ASSERT_EQ(named<QComboBox>(p, "savedList")->currentText(), shown);
    };
    choose(repaired);
    // Opening works because the key is taken as bytes from the item's data; the shown text would
    // encode to other bytes and find no entry.
    QTest::mouseClick(named<QPushButton>(p, "openButton"), Qt::LeftButton);
    EXPECT_EQ(cell(p, "R1", u("Værdi"))->text(), "11");
    answerText(u("Rettet"));
    QTest::mouseClick(named<QPushButton>(p, "renameButton"), Qt::LeftButton);
    // The new name sorts first, as capital R comes before the small letters in byte order.
    EXPECT_EQ(listed(p), (QStringList{u("Rettet"), u("ok"), u("bom")}));
    EXPECT_EQ(savedValue("Rettet"), "11");

    choose(u("bom"));
    QTest::mouseClick(named<QPushButton>(p, "openButton"), Qt::LeftButton);
    EXPECT_EQ(cell(p, "R1", u("Værdi"))->text(), "22");
    EXPECT_FALSE(named<app::SheetView>(p, "savedPreview")->isHidden());
    answerButton(u("Ja"));
    QTest::mouseClick(named<QPushButton>(p, "deleteButton"), Qt::LeftButton);
    EXPECT_EQ(listed(p), (QStringList{u("Rettet"), u("ok")}));
    const app::Json saved = app::dataStore().get("kreds_saved");
    EXPECT_EQ(saved.members().size(), 2u);
    // Looks for the key with its hidden bytes, so the right entry was removed and not one named
    // plain "bom".
    EXPECT_FALSE(saved.has(bom));

    choose(u("Rettet"));
    answerButton(u("Ja"));
    QTest::mouseClick(named<QPushButton>(p, "deleteButton"), Qt::LeftButton);
    EXPECT_EQ(listed(p), QStringList{u("ok")});
    EXPECT_EQ(app::dataStore().get("kreds_saved").members().size(), 1u);
}
