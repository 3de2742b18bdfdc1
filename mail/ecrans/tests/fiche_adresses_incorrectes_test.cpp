// The incorrect addresses list offscreen: the server's secured bytes shown
// under the title row, an empty content, a cut content leaving the list as
// it was, and the column widths kept within their bounds on resizing.
#include "mail/ecrans/fiche_adresses_incorrectes.h"

#include "foundation/base/exceptions.h"
#include "testing/flux_securise_essai.h"
#include "testing/formateur_binaire_essai.h"
#include "ui/lists/panneau/skin_liste.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

QByteArray Entrees(int32_t nombre) {
  QByteArray contenu;
  for (int32_t i = 0; i < nombre; ++i)
    contenu += test::Entier(i) + test::Chaine(u"élève%1@lycée.fr"_qs.arg(i)) +
               test::Chaine(u"550 Boîte inconnue (%1)"_qs.arg(i));
  return contenu;
}

// Line numbers here start at 0 on the first address and leave out the title row.
QString Texte(TFicheAdressesIncorrectes& fiche, TypeColonneAdressesIncorrectes colonne, int32_t ligne) {
  TInfoColonneAdressesIncorrectes info(&fiche.Info(), colonne);
  return info.CelluleLigne(ligne).Infos.FTexte;
}

TEST(FicheAdressesIncorrectes, ContenusDuServeur) {
  test::ProgrammeFluxSecuriseEssai programme;
  TFicheAdressesIncorrectes fiche;
  EXPECT_EQ(fiche.windowTitle(), u"Liste des adresses e-mails incorrectes"_qs);

  // An empty content gives no address, yet RowCount is 1 because it includes the title row.
  fiche.ChargerAdressesIncorrectes(programme.Securiser({}));
  EXPECT_EQ(fiche.Liste()->Vue().NombreLignes(), 0);
  EXPECT_EQ(fiche.Liste()->RowCount(), 1);

  fiche.ChargerAdressesIncorrectes(programme.Securiser(Entrees(33)));
  EXPECT_EQ(fiche.Liste()->Vue().NombreLignes(), 33);
  EXPECT_EQ(fiche.Liste()->RowCount(), 34);
  EXPECT_EQ(Texte(fiche, TCAI_Adresse, 32), u"élève32@lycée.fr"_qs);
  EXPECT_EQ(Texte(fiche, TCAI_Message, 0), u"550 Boîte inconnue (0)"_qs);
  EXPECT_EQ(Texte(fiche, TCAI_Message, 33), QString());

  const QByteArray coupe = Entrees(2);
  // Only the final byte is missing, so the first record is whole. The 33 earlier lines must
  // remain, which shows that a failed load replaces nothing, not even in part.
  EXPECT_THROW(fiche.ChargerAdressesIncorrectes(programme.Securiser(coupe.left(coupe.size() - 1))), Exception);
  EXPECT_EQ(fiche.Liste()->Vue().NombreLignes(), 33);
}

TEST(FicheAdressesIncorrectes, LargeursColonnes) {
  test::ProgrammeFluxSecuriseEssai programme;
  TFicheAdressesIncorrectes fiche;
  fiche.ChargerAdressesIncorrectes(programme.Securiser(Entrees(1)));
  TOvSkinListe* liste = fiche.Liste();
  EXPECT_EQ(liste->GetLargeurColonneParNom(u"Adresse"_qs), 200);
  EXPECT_EQ(liste->GetLargeurColonneParNom(u"Message"_qs), 200);
  for (const int largeur : {300, 500, 1200}) {
    SCOPED_TRACE(largeur);
    liste->Vue().Widget()->resize(largeur, 200);
    fiche.AjusterColonnes();
    const int32_t adresse = liste->GetLargeurColonneParNom(u"Adresse"_qs);
    const int32_t message = liste->GetLargeurColonneParNom(u"Message"_qs);
    EXPECT_GE(adresse, 200);
    EXPECT_LE(adresse, 300);
    // The message column takes what the address leaves, but at least 200. At width 300 the address
    // leaves 100 at most, so the message stays at 200; at 1200 it gets 900 or more.
    EXPECT_EQ(message, std::max(largeur - adresse, 200));
  }
}

}  // namespace
}  // namespace orvane
