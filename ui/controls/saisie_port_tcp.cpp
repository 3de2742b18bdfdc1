/*
 * Opens an in-place input for a port, as text or as a number, then runs the entered value through
 * the port check and shows whatever message that check gives. The list entry and the short entry
 * both end in SaisirPortTCPAvecValidation, which picks the mode. The text path parses into a local
 * and copies it out on acceptance, while the number path stores first and checks afterwards. In
 * both modes the boolean result is what tells the caller that the port may be used.
 */
#include "ui/controls/saisie_port_tcp.h"

#include "application/messages/message_simple.h"

namespace orvane {

namespace {

// An empty message means the check had nothing to report, so callers pass it on untested, for an
// accepted port as well as a refused one.
void AfficherMessagePort(const QString& message, bool attendre) {
  if (message.isEmpty()) return;
  MessageSimple(true, message, QString(), tmsInformation, kBoutonMessageOk, nullptr, false, attendre,
                kModaliteParDefaut, 0);
}

}  // namespace

bool VerifierTextePortTCP(const QString& texte, bool sansAvertissementReserve, const TypePortsTCP& portsInterdits,
                          uint16_t& port, QString& message) {
  QString sansBlancs = texte;
  // Spaces between digits go too: "80 80" is checked as "8080". Tabs and other blanks stay in the
  // text.
  sansBlancs.remove(u' ');
  uint16_t lu = 0;
  message.clear();
  if (!VerifierPortTCP(sansBlancs, sansAvertissementReserve, portsInterdits, lu, message)) return false;
  port = lu;
  return true;
}

bool VerifierPortTCPAvecMessage(uint16_t port, bool sansAvertissementReserve, bool attendre,
                                const TypePortsTCP& portsInterdits) {
  QString message;
  const bool accepte = VerifierNumeroPortTCP(port, sansAvertissementReserve, portsInterdits, message);
  AfficherMessagePort(message, attendre);
  return accepte;
}

bool SaisirPortTCPAvecValidation(uint16_t& port, QWidget* parent, const QRect& rectangle,
                                 TypeToucheDeValidation& touche, bool modeTexte, bool sansAvertissementReserve,
                                 bool attendre, TypeValidateurTouche validateur, bool videInterdit,
                                 const TypePortsTCP& portsInterdits) {
  // Set before the early returns, so the caller doesn't read a key left over from an earlier
  // input.
  touche = tvAucune;
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) return false;
  if (!validateur) validateur = &ValidationParRetourOuTabulation;
  if (!modeTexte) {
    int32_t valeur = port;
    if (!SaisieEntierEnPlaceSansVide(parent, rectangle, false, 1, 65535, true, videInterdit, validateur, touche, valeur,
                                     false, QString(), true))
      return false;
    // The bounds 1 and 65535 given to the input make this narrowing lossless. The port keeps the
    // new number even when the check that follows refuses it.
    port = static_cast<uint16_t>(valeur);
    return VerifierPortTCPAvecMessage(port, sansAvertissementReserve, attendre, portsInterdits);
  }
  QString texte = PortTCPEnChaine(port);
  if (!SaisieTexteEnPlace(parent, rectangle, kLongueurSaisiePortTCP, true, videInterdit, validateur, touche, texte, {},
                          false))
    return false;
  QString message;
  const bool accepte = VerifierTextePortTCP(texte, sansAvertissementReserve, portsInterdits, port, message);
  AfficherMessagePort(message, attendre);
  return accepte;
}

bool SaisirPortTCP(uint16_t& port, QWidget* parent, const QRect& rectangle, TypeToucheDeValidation& touche,
                   bool modeTexte, bool sansAvertissementReserve, bool attendre) {
  return SaisirPortTCPAvecValidation(port, parent, rectangle, touche, modeTexte, sansAvertissementReserve, attendre,
                                     nullptr, false, {});
}

bool SaisirPortTCPDansListe(uint16_t& port, ISaisieDansListe* liste, int32_t colonne, int32_t ligne,
                            TypeToucheDeValidation& touche, bool modeTexte, bool sansAvertissementReserve,
                            bool attendre, bool videInterdit, const TypePortsTCP& portsInterdits) {
  touche = tvAucune;
  if (!liste || !liste->EstEditable()) return false;
  // Outside line input the null validator selects the default one in SaisirPortTCPAvecValidation.
  return SaisirPortTCPAvecValidation(
      port, liste->ZoneSaisie(), liste->RectangleCellule(colonne, ligne), touche, modeTexte, sansAvertissementReserve,
      attendre, liste->EnSaisieLigne() ? &ValidationSaisieEnchainee : nullptr, videInterdit, portsInterdits);
}

}  // namespace orvane
