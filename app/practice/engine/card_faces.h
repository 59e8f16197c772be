#pragma once
// The flash-card decks (formula, glossary and installation cards) and the HTML of a card's
// front and back.

#include <string>
#include <vector>

namespace fl {

struct Formula;

// The card ids of a deck key: "alle", a topic, "sub:" + topic + "|" + group, "gl", "inst" or
// "inst:" + section; a key that matches no formula falls back to "alle".
std::vector<std::string> deckCards(const std::string& deck);
// The card's front, and its back after it when flipped; "" for an id that names no card.
// mode "fn" asks for a formula's name, any other value for the formula.
std::string cardFaceHtml(const std::string& id, const std::string& mode, bool flipped, bool hintShown);
// The front question of a formula card in the direction "Navn → formel"; cards that would ask
// alike say what is known ("Hvad er cos φ lig med, når R og Z kendes?"; "Reaktiv effekt – hvad
// er Q lig med, når U, I og φ kendes?").
std::string cardQuestion(const Formula& formula);

}  // namespace fl
