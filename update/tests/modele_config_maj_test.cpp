/*
 * Checks the functions that turn the update service's state and parameters into what a settings
 * screen shows, and the user's choices back into parameters. They take and return plain values, so
 * the tests need neither a window nor a running service. LigneEtatConfigMaj gives the status line,
 * AffichageOptionsMaj and ParametresSaisisMaj are the two directions for the options, and
 * LigneMeilleureVersion words the notice of a newer version.
 */
#include "update/modele_config_maj.h"

#include "application/identite/information_application_programme.h"
#include "testing/information_application_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using O = TypeOptionSvcMaj;

TEST(ModeleConfigMaj, LigneDEtatSelonLeLien) {
  struct Cas {
    TypeEtatLienConfigMaj etat;
    bool expert;
    QString texte;
    uint32_t couleur;
    bool lien;
    bool boutons;
  };
  // The buttons are off for eclmNonPret alone, and the start link shows for eclmServiceArrete
  // alone. The last two rows share a state: a working connection gives an empty line unless expert
  // mode is on.
  const std::vector<Cas> cas = {
      {eclmServiceArrete, false, u"Le service de mise à jour est arrêté."_qs, 255, true, true},
      {eclmNonPret, false, u"Console ne parvient pas à accéder au service de mise à jour."_qs, 255, false, false},
      {eclmConnecteSansInternet, false,
       u"Console est connecté au service de mise à jour, mais ce dernier ne parvient pas à accéder à internet."_qs,
       42495, false, true},
      {eclmConnecte, false, QString(), 0, false, true},
      {eclmConnecte, true, u"Console est connecté au service de mise à jour."_qs, 32768, false, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte.toStdString());
    const TypeLigneEtatConfigMaj l = LigneEtatConfigMaj(c.etat, u"Console"_qs, c.expert);
    EXPECT_EQ(l.Texte, c.texte);
    EXPECT_EQ(l.Couleur, c.couleur);
    EXPECT_EQ(l.LienDemarrer, c.lien);
    EXPECT_EQ(l.BoutonsActifs, c.boutons);
  }
}

// The options shown for parameters, then a user's change read back.
TEST(ModeleConfigMaj, OptionsMontreesEtRelues) {
  const TypeParamClientSvcMaj heureFixe{{O::osmMajAutomatique, O::osmMajHeureFixe}, 90, false};
  const TypeAffichageOptionsMaj a = AffichageOptionsMaj(heureFixe, false, u"Console"_qs);
  EXPECT_TRUE(a.PanneauHeureFixeVisible);
  EXPECT_FALSE(a.DesQuePossibleVisible);
  EXPECT_FALSE(a.GroupeVisible);
  EXPECT_FALSE(a.DemarrageVisible);
  EXPECT_TRUE(a.Automatique);
  // The hour is active when osmMajAutomatique and osmMajHeureFixe are both present; c and d below
  // each lack one of them and expect false.
  EXPECT_TRUE(a.HeureActive);
  // The hour is held in minutes since midnight: 90 is 1 x 60 + 30, and 1425 further down is 23 x
  // 60 + 45.
  EXPECT_EQ(a.Heure, u"01h30"_qs);
  EXPECT_EQ(a.LibelleDemarrage, u"Mettre à jour à chaque connexion"_qs);
  // Unticking the fixed hour keeps the hour and the fixed-hour option alone.
  EXPECT_EQ(ParametresSaisisMaj({false, false, false, false, false}, false, true, false, 90),
            (TypeParamClientSvcMaj{{O::osmMajHeureFixe}, 90, false}));

  const TypeParamClientSvcMaj desQuePossible{{O::osmMajAutomatique}, 0, false};
  const TypeAffichageOptionsMaj b = AffichageOptionsMaj(desQuePossible, false, u"Console"_qs);
  EXPECT_TRUE(b.DesQuePossibleVisible);
  EXPECT_FALSE(b.PanneauHeureFixeVisible);
  EXPECT_EQ(ParametresSaisisMaj({false, false, false, false, false}, false, false, false, 0), TypeParamClientSvcMaj());

  // In expert mode the start-up box always shows; outside it only with both options.
  const TypeParamClientSvcMaj derniere{{O::osmMajHeureFixe, O::osmDerniereVersion}, 1425, true};
  const TypeAffichageOptionsMaj c = AffichageOptionsMaj(derniere, false, u"Console"_qs);
  EXPECT_TRUE(c.DemarrageVisible);
  EXPECT_EQ(c.LibelleDemarrage, u"Mettre à jour à chaque démarrage de Console"_qs);
  EXPECT_FALSE(c.HeureActive);
  EXPECT_EQ(c.Heure, u"23h45"_qs);
  // The parameters are those of b with expert mode turned on: the start-up box shows although
  // osmDerniereVersion is absent.
  const TypeAffichageOptionsMaj d = AffichageOptionsMaj(desQuePossible, true, u"Console"_qs);
  EXPECT_TRUE(d.DemarrageVisible);
  EXPECT_TRUE(d.GroupeVisible);
  EXPECT_TRUE(d.RadiosActifs);
  EXPECT_FALSE(d.HeureActive);
  EXPECT_EQ(ParametresSaisisMaj({true, true, false, false, true}, true, false, true, 1425),
            (TypeParamClientSvcMaj{{O::osmMajAutomatique, O::osmMajHeureFixe, O::osmDerniereVersion}, 1425, true}));
}

TEST(ModeleConfigMaj, LigneDeLaMeilleureVersion) {
  const IPtr<IInformationApplication> identite(
      Creer<test::TInformationApplicationTemoin>(u"Console"_qs, TypeVersion{2024, 3}));
  // The version already installed and a default one both give an empty line, so there is no notice
  // to show.
  EXPECT_TRUE(LigneMeilleureVersion(identite.get(), TypeVersion{2024, 3}).isEmpty());
  EXPECT_TRUE(LigneMeilleureVersion(identite.get(), TypeVersion()).isEmpty());
  // The witness identity supplies no version text, hence nothing between the colon and the comma;
  // this checks that 2024.4 over 2024.3 is enough to produce the sentence.
  EXPECT_EQ(LigneMeilleureVersion(identite.get(), TypeVersion{2024, 4}),
            u"Il existe une mise à jour plus récente : , nous vous recommandons de l'installer."_qs);
  // The program's identity names the version alone, one blank after the colon.
  const IPtr<IInformationApplication> programme(
      Creer<TInformationApplication>(TexteProduitOrvane(POV_VELMO), POV_VELMO, GAI_AdminServeurDonnees,
                                     TypeVersion{2026, 0, 3, 0}, win64, FRANCE, SEN_Aucune));
  // A step in the fourth component alone, from 2026.0.3.0 to 2026.0.3.1, counts as newer.
  EXPECT_EQ(LigneMeilleureVersion(programme.get(), TypeVersion{2026, 0, 3, 1}),
            u"Il existe une mise à jour plus récente : 2026.0.3.1, nous vous recommandons de l'installer."_qs);
}

}  // namespace
}  // namespace orvane
