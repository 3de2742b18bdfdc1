// The checks applied to what the user sees: a font's colour by the check,
// and a skinned edit's text, colour and hint.
#include "mail/ecrans/utilitaire_adresse_email.h"

#include "ui/controls/edit.h"
#include "ui/drawing/skin/couleurs_skin.h"

#include <gtest/gtest.h>

#include <QPalette>

namespace orvane {
namespace {

// Runs both font checks over one table. The row "une, liste" gives the single-address check a text
// that the list check accepts in the next row, so confusing the two functions would fail here.
TEST(UtilitaireAdresseEmail, CouleurDeLaPoliceSelonLaVerification) {
  struct Cas {
    const char* nom;
    bool liste;
    QString texte;
    bool edition;
    bool attendu;
    TColor couleur;
  };
  // A starting colour that neither branch assigns, so a font left untouched can be told from one
  // set to clWindowText or to red.
  const TColor avant = CouleurRGB(0x123456);
  const Cas cas[] = {
      {"une, juste, edition", false, u"a@lycee.fr"_qs, true, true, clWindowText},
      // Right and not for edition: the colour is left as it was.
      {"une, juste, affichage", false, u"a@lycee.fr"_qs, false, true, avant},
      {"une, fausse, affichage", false, u"a@lycee"_qs, false, false, kCouleurAdresseMalFormee},
      {"une, liste", false, u"a@lycee.fr; b@lycee.fr"_qs, true, false, kCouleurAdresseMalFormee},
      {"liste, juste", true, u"a@lycee.fr; b@lycee.fr"_qs, true, true, clWindowText},
      {"liste, fausse", true, u"a@lycee.fr;"_qs, true, false, kCouleurAdresseMalFormee},
  };
  // The font is built afresh for each row; otherwise a red left by one row could pass for the
  // result of the next.
  for (const Cas& c : cas) {
    TPolice police;
    police.Couleur = avant;
    const bool juste = c.liste ? TUtilitaireAdresseEmail::SetFontPourMultiAdressesMail(c.texte, police, c.edition)
                               : TUtilitaireAdresseEmail::SetFontPourAdresseMail(c.texte, police, c.edition);
    EXPECT_EQ(juste, c.attendu) << c.nom;
    EXPECT_EQ(police.Couleur, c.couleur) << c.nom;
  }
  // Red 220, green 0, blue 30.
  EXPECT_EQ(CouleurQt(kCouleurAdresseMalFormee), QColor(220, 0, 30));
}

// One edit serves all the rows in turn, so each call must also replace the text, colour and hint
// left by the call before it. The third row, for instance, has to turn the singular hint into the
// plural one.
TEST(UtilitaireAdresseEmail, EditionDesAdressesDansUnChamp) {
  struct Cas {
    QString texte;
    QString hint;
  };
  const Cas cas[] = {
      {u"a@lycee.fr; b@lycee.fr"_qs, QString()},
      {u"a@lycee"_qs, u"Adresse e-mail est mal formée."_qs},
      {u"a@lycee.fr; b@"_qs, u"Au moins une des adresses e-mail est mal formée."_qs},
  };
  TOvCustomEdit edit;
  // A hint left from earlier: the first row holds a right list and expects an empty hint, which
  // only passes if the call clears this one.
  edit.setToolTip(u"ancien"_qs);
  for (const Cas& c : cas) {
    TUtilitaireAdresseEmail::EditerDesAdresses(c.texte, &edit);
    EXPECT_EQ(edit.Text(), c.texte);
    EXPECT_EQ(edit.toolTip(), c.hint) << c.texte.toStdString();
    // The table has no colour column: an empty expected hint means a right list, hence the
    // window-text colour, and any hint means red.
    const QColor attendue = CouleurQt(c.hint.isEmpty() ? clWindowText : kCouleurAdresseMalFormee);
    EXPECT_EQ(edit.palette().color(QPalette::Active, QPalette::Text), attendue) << c.texte.toStdString();
  }
}

}  // namespace
}  // namespace orvane
