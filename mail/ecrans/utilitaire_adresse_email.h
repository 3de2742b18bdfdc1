// The address checks applied to what the user sees: the font of a field
// turns red when an address is wrong and back to the window-text colour of
// the active theme when it is right, and a skinned edit holding a list of
// addresses explains in its hint what is wrong. The mail screens and the
// support form use it.
//
//   TUtilitaireAdresseEmail::EditerDesAdresses(u"a@ecole.fr; b@"_qs, edit);   // red, plural hint
//
// The hint shows through the program's hint manager whenever the edit's
// tool tip is not empty: clearing it switches the hint off. Main thread only.
#pragma once

#include "application/skin/couleur.h"
#include "contrats/parametres_envoi_email.h"
#include "foundation/base/textes_ressources.h"
#include "ui/drawing/skin/polices_skin.h"

#include <QString>

namespace orvane {

class TOvCustomEdit;

// The hint of a wrong list holding a ";" (without one: SAdresseEmailMalFormee).
OV_TEXTE_RESSOURCE(SAdressesEmailMalFormees, "Au moins une des adresses e-mail est mal formée.");

// The text colour of a wrong address: red 220, green 0, blue 30.
inline constexpr TColor kCouleurAdresseMalFormee = static_cast<TColor>(0x1E00DC);

class TUtilitaireAdresseEmail {
 public:
  TUtilitaireAdresseEmail() = delete;
  // Checks one address: when wrong, the font turns red; when right and
  // estPourEdition, it takes the window-text colour. Answers the check.
  static bool SetFontPourAdresseMail(const QString& adresseMail, TPolice& font, bool estPourEdition);
  // The same with the check of a ";"-separated list.
  static bool SetFontPourMultiAdressesMail(const QString& adressesMail, TPolice& font, bool estPourEdition);
  // Shows the list in the edit, coloured by its check (edition colours),
  // with its hint cleared, or, when the check fails, the hint that says
  // what is wrong (one address when the text holds no ";"); then repaints.
  static void EditerDesAdresses(const QString& adresseMail, TOvCustomEdit* edit);
};

}  // namespace orvane
