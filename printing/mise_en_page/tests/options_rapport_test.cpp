/*
 * Checks the report and printable options: their default values, the keys they write, the rules
 * applied when reading a property tree, and the conversion of margins and font sizes to pixels.
 * Persistence goes through XML text into a new object, so an unsaved value shows as its default.
 * Reading tolerates absent keys but refuses several keys of the wrong kind. Pixel results depend
 * on the current unit converter, which a scoped object replaces during the measurements.
 */
#include "printing/mise_en_page/options_rapport.h"

#include "testing/proprietes_xml_essai.h"
#include "ui/drawing/bases/convertisseur_unites_imp.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace orvane::impression {
namespace {

using TypeValeurProp = TProprietes::TypeValeurProp;

// A manual converter at that resolution as the current one, while it lives.
class TConvertisseurCourantEssai {
 public:
  // The resolution is set before the converter becomes current, and the former one is kept for the
  // destructor. Both axes get the same value.
  explicit TConvertisseurCourantEssai(int32_t ppp) : FConvertisseur(ghcManuel) {
    FConvertisseur.SetPixelsPerInchPrinter(QSize(ppp, ppp));
    FPrecedent = SetConvertisseurCourant(&FConvertisseur);
  }
  // Runs before the members are destroyed, so the current pointer is not left on a dead converter.
  // Nested objects must end in reverse order.
  ~TConvertisseurCourantEssai() { SetConvertisseurCourant(FPrecedent); }

 private:
  TConvertisseurUnitesImp FConvertisseur;
  TConvertisseurUnitesImp* FPrecedent;
};

TEST(OptionsRapport, ValeursALaCreation) {
  const TOptionsRapport r;
  EXPECT_EQ(r.Orientation(), poLandscape);
  EXPECT_EQ(r.GetZoomApercu(poPortrait), 100);
  EXPECT_EQ(r.GetZoomApercu(poLandscape), 100);
  EXPECT_TRUE(r.AvecDate() && r.AvecPage() && r.AvecNomEtab() && r.AvecPied() && r.AvecCopyright());
  EXPECT_FALSE(r.AvecBase() || r.AvecPhoto() || r.DebugTrace() || r.InterdireSortie());
  EXPECT_EQ(r.MargesPage(), TMarges(1.0, 1.0, 1.0, 1.0));
  EXPECT_EQ(r.MargesPage().Unite(), impCentimetre);
  EXPECT_EQ(r.PolicePied(), TPoliceImpression(8, 5, u"Arial"_qs));
  EXPECT_EQ(r.NbRepetitionsPourMassicotage(), 1);
  const TOptionsImprimable i;
  EXPECT_EQ(i.Titre(), u"Titre non précisé"_qs);
  EXPECT_EQ(i.Police(), TPoliceImpression(8, 3));
  EXPECT_EQ(i.PoliceCommentaire(), TPoliceImpression(8, 3));
  EXPECT_EQ(i.RenduTitre().Police(), TPoliceImpression(12, 5));
  EXPECT_EQ(i.RenduTitre().Alignement(), kAlignementCentre);
  EXPECT_EQ(i.RenduTitre().StylePolice(), fsBold);
  EXPECT_EQ(i.GestionRenvois(), impRenvoisAucun);
}

TEST(OptionsRapport, AllerRetourParXml) {
  TOptionsRapport ecrites;
  // The flags, margins and zooms set here differ from those of a new object, so a key left out on
  // either side makes a check fail.
  ecrites.SetOrientation(poPortrait);
  ecrites.SetAvecPied(false);
  ecrites.Pied() = QStringList{u"Lycée Victor Hugo"_qs, u"Année 2026-2027"_qs};
  ecrites.SetAvecBase(true);
  ecrites.SetAvecPhoto(true);
  ecrites.SetAvecNomEtab(false);
  ecrites.SetAvecPage(false);
  ecrites.SetAvecDate(false);
  ecrites.MargesPage().SetHaut(1.5);
  ecrites.MargesPage().SetBas(2.25);
  ecrites.MargesPage().SetGauche(0.5);
  ecrites.MargesPage().SetDroite(0.75);
  ecrites.PolicePied() = TPoliceImpression(9, 4, u"DejaVu Sans"_qs);
  ecrites.PoliceEntete() = TPoliceImpression(20, 10, u"Courier"_qs);
  ecrites.SetZoomApercu(poPortrait, 75);
  ecrites.SetZoomApercu(poLandscape, 150);
  ecrites.SetNomDuJob(u"non persisté"_qs);
  TProprietes props;
  ecrites.EcrireProps(props);
  TProprietes relues;
  test::ProprietesDepuisXml(test::ProprietesEnXml(props), relues);
  TOptionsRapport lues;
  lues.LireProps(relues);
  EXPECT_EQ(lues.Orientation(), poPortrait);
  EXPECT_FALSE(lues.AvecPied());
  EXPECT_EQ(lues.Pied(), ecrites.Pied());
  EXPECT_TRUE(lues.AvecBase());
  EXPECT_TRUE(lues.AvecPhoto());
  EXPECT_FALSE(lues.AvecNomEtab());
  EXPECT_FALSE(lues.AvecPage());
  EXPECT_FALSE(lues.AvecDate());
  // No unit is among the keys written: the margins come back equal because both sides are in the
  // default centimetres.
  EXPECT_EQ(lues.MargesPage(), ecrites.MargesPage());
  EXPECT_EQ(lues.PolicePied(), ecrites.PolicePied());
  EXPECT_EQ(lues.PoliceEntete(), TPoliceImpression()) << "the header font is not persisted";
  EXPECT_EQ(lues.GetZoomApercu(poPortrait), 75);
  EXPECT_EQ(lues.GetZoomApercu(poLandscape), 150);
  EXPECT_TRUE(lues.NomDuJob().isEmpty());

  // Same round trip for the printable options. The title is set to show that it is not saved: the
  // default one must come back.
  TOptionsImprimable imprimable;
  imprimable.SetGestionRenvois(impRenvoisApresPage);
  imprimable.Police() = TPoliceImpression(11, 6, u"Liberation Serif"_qs);
  imprimable.SetEstRenvoisParBloc(true);
  imprimable.RenduTitre().Police() = TPoliceImpression(16, 7);
  imprimable.PoliceCommentaire() = TPoliceImpression(7, 2);
  imprimable.SetIdentModeleEnteteEtab(42);
  imprimable.SetIdentModelePied(7);
  imprimable.SetTitre(u"non persisté"_qs);
  TProprietes propsImprimable;
  imprimable.EcrireProps(propsImprimable);
  TProprietes relusImprimable;
  test::ProprietesDepuisXml(test::ProprietesEnXml(propsImprimable), relusImprimable);
  TOptionsImprimable lu;
  lu.LireProps(relusImprimable);
  EXPECT_EQ(lu.GestionRenvois(), impRenvoisApresPage);
  EXPECT_EQ(lu.Police(), imprimable.Police());
  EXPECT_TRUE(lu.EstRenvoisParBloc());
  EXPECT_EQ(lu.RenduTitre().Police(), imprimable.RenduTitre().Police());
  EXPECT_EQ(lu.PoliceCommentaire(), imprimable.PoliceCommentaire());
  EXPECT_EQ(lu.IdentModeleEnteteEtab(), 42u);
  EXPECT_EQ(lu.IdentModelePied(), 7u);
  EXPECT_EQ(lu.Titre(), u"Titre non précisé"_qs);
}

TEST(OptionsRapport, ClesEcrites) {
  TProprietes props;
  TOptionsRapport().EcrireProps(props);
  QStringList cles;
  // The whole list is compared, order included, and the expected paths are alphabetical. A key
  // added, renamed or dropped fails here even if the round trip still works.
  for (auto it = props.GetEnumerator(); it->MoveNext();) cles.append(it->GetCurrent().PathProp);
  EXPECT_EQ(cles,
            (QStringList{u"Orientation"_qs, u"Page.AvecPied"_qs, u"Page.Entete.Date"_qs, u"Page.Entete.NomBase"_qs,
                         u"Page.Entete.NomEtablissement"_qs, u"Page.Entete.NumPage"_qs, u"Page.Entete.Photo"_qs,
                         u"Page.Marges.Bas"_qs, u"Page.Marges.Droite"_qs, u"Page.Marges.Gauche"_qs,
                         u"Page.Marges.Haut"_qs, u"Page.Pied"_qs, u"PolicePied.Nom"_qs, u"PolicePied.TailleMin"_qs,
                         u"PolicePied.TailleSouhaitee"_qs, u"ZoomApercu.Paysage"_qs, u"ZoomApercu.Portrait"_qs}));
  // The enumeration is stored as its integer: 1 is the default landscape.
  EXPECT_EQ(props.GetAvecException(u"Orientation"_qs).AsInteger(), 1);
  // A tree that holds the keys already is refused.
  EXPECT_THROW(TOptionsRapport().EcrireProps(props), EListError);
}

TEST(OptionsRapport, ReglesDeLecture) {
  struct Cas {
    std::string nom;
    std::function<void(TProprietes&)> preparer;
    // Chooses which of the two classes reads the tree; the other keeps its defaults.
    bool imprimable;
    QString erreur;  // empty: read without error
    std::function<bool(const TOptionsRapport&, const TOptionsImprimable&)> verifier;
  };
  // The messages give kinds as numbers: the cases show 0 for an integer, 3 for a floating-point
  // value, 4 for text and 6 for a sub-tree. The two model identifiers differ: a plain integer is
  // refused for the header and ignored for the footer. A zoom of 1000 is brought down to 240, and
  // 9, outside the enumeration, leaves the default.
  const std::vector<Cas> cas = {
      {"arbre vide", [](TProprietes&) {}, false, QString(),
       [](const TOptionsRapport& r, const TOptionsImprimable&) {
         return r.Orientation() == poLandscape && r.GetZoomApercu(poLandscape) == 100;
       }},
      {"sans zoom paysage", [](TProprietes& p) { p.Ajouter(u"ZoomApercu.Portrait"_qs, 60); }, false, QString(),
       [](const TOptionsRapport& r, const TOptionsImprimable&) {
         // One zoom key does not require the other: the absent one keeps 100.
         return r.GetZoomApercu(poPortrait) == 60 && r.GetZoomApercu(poLandscape) == 100;
       }},
      {"zoom borne", [](TProprietes& p) { p.Ajouter(u"ZoomApercu.Paysage"_qs, 1000); }, false, QString(),
       [](const TOptionsRapport& r, const TOptionsImprimable&) { return r.GetZoomApercu(poLandscape) == 240; }},
      {"orientation en texte", [](TProprietes& p) { p.Ajouter(u"Orientation"_qs, u"1"_qs); }, false,
       u"Type mismatch : 0 attendu 4 trouvé"_qs, nullptr},
      {"marge en entier", [](TProprietes& p) { p.Ajouter(u"Page.Marges.Haut"_qs, 2); }, false,
       u"Type mismatch : 3 attendu 0 trouvé"_qs, nullptr},
      {"police pied qui n'est pas un sous-arbre", [](TProprietes& p) { p.Ajouter(u"PolicePied"_qs, 3); }, false,
       u"Type mismatch : 6 attendu 0 trouvé"_qs, nullptr},
      {"pied en lignes", [](TProprietes& p) { p.Ajouter(u"Page.Pied"_qs, u"a\r\nb\nc\r\n"_qs); }, false, QString(),
       [](const TOptionsRapport& r, const TOptionsImprimable&) {
         // CR LF and LF both end a line, and the final break adds no empty fourth line.
         return r.Pied() == QStringList{u"a"_qs, u"b"_qs, u"c"_qs};
       }},
      {"modele de pied d'une autre sorte ignore", [](TProprietes& p) { p.Ajouter(u"Pied.IdentModelePied"_qs, 5); },
       true, QString(), [](const TOptionsRapport&, const TOptionsImprimable& i) { return i.IdentModelePied() == 0; }},
      {"modele d'en-tete d'une autre sorte refuse",
       [](TProprietes& p) { p.Ajouter(u"Entete.IdentModeleEnteteEtablissement"_qs, 5); }, true,
       u"Type mismatch : 1 attendu 0 trouvé"_qs, nullptr},
      {"renvois hors de l'enumeration", [](TProprietes& p) { p.Ajouter(u"GestionRenvois"_qs, 9); }, true, QString(),
       [](const TOptionsRapport&, const TOptionsImprimable& i) { return i.GestionRenvois() == impRenvoisAucun; }},
  };
  for (const Cas& c : cas) {
    TProprietes props;
    c.preparer(props);
    TOptionsRapport rapport;
    TOptionsImprimable imprimable;
    QString erreur;
    try {
      if (c.imprimable)
        imprimable.LireProps(props);
      else
        rapport.LireProps(props);
    } catch (const EExceptionPropriete& e) {
      // Kept and compared after the try block, so an expected error that does not appear fails the
      // case as surely as an unexpected one.
      erreur = e.Message();
    }
    EXPECT_EQ(erreur, c.erreur) << c.nom;
    // Null in the cases that expect an error; calling an empty std::function would throw.
    if (c.verifier) {
      EXPECT_TRUE(c.verifier(rapport, imprimable)) << c.nom;
    }
  }
}

TEST(OptionsRapport, TaillesEnPixels) {
  struct Cas {
    std::string nom;
    int32_t ppp;
    TypeUniteImp unite;
    int32_t n;
    double valeur;
    int32_t attendu;
  };
  // Centimetres are multiplied by ppp / 2.54: 600 / 2.54 = 236.2, so 236, and 300 / 2.54 = 118.1,
  // so 118. Halves round towards positive infinity: 2.5 gives 3, 3.5 gives 4 and -2.5 gives -2.
  // Values beyond 32 bits stop at the limits of the type instead of wrapping.
  const std::vector<Cas> cas = {
      {"1 cm a 600", 600, impCentimetre, 0, 1.0, 236},
      {"1 cm vertical a 300", 300, impCentimetre, 1, 1.0, 118},
      {"pixels 2,5", 600, impPixel, 2, 2.5, 3},
      {"pixels 3,5", 600, impPixel, 1, 3.5, 4},
      {"pixels -2,5", 600, impPixel, 1, -2.5, -2},
      {"pouces 0,5 a 300", 300, impInch, 3, 0.5, 150},
      {"pixels hors des entiers", 600, impPixel, 0, 1e12, 2147483647},
      {"centimetres hors des entiers", 600, impCentimetre, 0, -1e12, -2147483647 - 1},
  };
  for (const Cas& c : cas) {
    // Must exist before ValeurEnPixels is called, which takes its resolution from the current
    // converter.
    const TConvertisseurCourantEssai courant(c.ppp);
    TMarges marges;
    marges.SetUnite(c.unite);
    marges.SetValeur(c.n, c.valeur);
    EXPECT_EQ(marges.ValeurEnPixels(c.n), c.attendu) << c.nom;
  }
  const TConvertisseurCourantEssai courant(600);
  // The default font wants 8 points and accepts 5: 8 * 600 / 72 = 66.7, so 67, and 5 * 600 / 72 =
  // 41.7, so 42. The argument adds points: 9 * 600 / 72 = 75.
  EXPECT_EQ(TPoliceImpression().TailleSouhaiteeEnPixels(0), 67);
  EXPECT_EQ(TPoliceImpression().TailleSouhaiteeEnPixels(1), 75);
  EXPECT_EQ(TPoliceImpression().TailleMinEnPixels(), 42);
  // The left margin comes first and counts in centimetres by default, so 1.0 is 10 mm.
  TMarges marges(1.0, 2.0, 3.0, 4.0);
  EXPECT_DOUBLE_EQ(marges.GaucheEnMillimetres(), 10.0);
  marges.SetHautEnPixels(600);
  EXPECT_EQ(marges.Unite(), impPixel) << "the whole set switches to pixels";
  EXPECT_EQ(marges.HautEnPixels(), 600);
  // Switching units keeps the numbers: the 4.0 that meant centimetres is now 4 pixels, not a
  // converted 945.
  EXPECT_EQ(marges.BasEnPixels(), 4);
  marges.SetUnite(impInch);
  // 600 now counts as inches: 600 / 0.3937 = 1524 cm, so 15240 mm. The tolerance covers
  // floating-point rounding.
  EXPECT_NEAR(marges.ValeurEnMillimetres(1), 600 / 0.3937007874015748 * 10, 1e-9);
}

}  // namespace
}  // namespace orvane::impression
