#pragma once
// The flash-card page: pick a deck and a direction, turn cards and grade them; the grades feed
// the Leitner schedule.

#include <string>

#include "practice/engine/flash_cards.h"
#include "widgets/page.h"

class QComboBox;
class QLabel;

namespace app {

class Card;
class FlowLayout;
class PageHost;
class SheetView;

// The store key of the flash-card options, which the reference pages also set to open a deck.
extern const char* const kCardOptionsKey;  // "fc_opt"

class FormelkortPage : public Page {
    Q_OBJECT
public:
    explicit FormelkortPage(PageHost* host);

    // Redraws the box overview, the face and the buttons from the round.
    void draw();
    // Fills the box overview; returns the number of cards of the deck ready now.
    int boxes();
    void saveOptions();
    // Moves the current card to the end of the round.
    void skipCard();

    bool eventFilter(QObject* watched, QEvent* event) override;  // clicks on the card's face
    void onShown() override;
    void onSettingsChanged() override;

    PageHost* host;
    std::string deck;
    std::string mode;
    fl::CardRound round;

private:
    // The parts a user works with; tests find each by its object name, the field's name. The
    // card keeps the name of every card.
    QComboBox* deckCombo = nullptr;
    QLabel* modeLabel = nullptr;
    QWidget* modeChoice = nullptr;  // "Retning" with its combo box
    QComboBox* modeCombo = nullptr;
    SheetView* boxView = nullptr;
    Card* cardCard = nullptr;
    SheetView* faceView = nullptr;
    QWidget* buttonBar = nullptr;
    FlowLayout* buttonLayout = nullptr;

    void addKeys();
    // A link of the card's face: "go:" opens the formula's page, "fc:hint" shows the quantities.
    void followFaceLink(const QString& href);
    // Space or Enter on the card: Enter follows the face's link the keyboard is on, else the
    // card is turned.
    void turnKey(bool enter);
    void grade(int value);
    void flip();
    void startRound(bool anyway);
    void resetDeck();
    bool hasCurrentCard() const;
    // The direction is offered only for formula decks: glossary and installation cards have one way.
    void showModeChoice();
    // Selects the entry whose data is key, signals blocked; false when none has it.
    static bool showEntry(QComboBox* combo, const std::string& key);
};

}  // namespace app
