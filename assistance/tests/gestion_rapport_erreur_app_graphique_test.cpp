#include "assistance/gestion_rapport_erreur_app_graphique.h"

#include "foundation/base/exceptions.h"
#include "testing/information_application_essai.h"
#include "testing/pool_http_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// The console's makers: the error-report manager, and the static choice of
// the support-mail method installed program-wide with the console's value.
TEST(GestionRapportErreur, CreationsPourLaConsole) {
  TypeCreationsServicesConsole creations;
  InstallerCreationsAssistance(creations);
  ASSERT_TRUE(creations.GestionRapportErreur);
  ASSERT_TRUE(creations.StrategieEnvoiAssistance);
  EXPECT_NE(dynamic_cast<TGestionRapportErreurAppGraphique*>(creations.GestionRapportErreur().get()), nullptr);

  const IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> avant = DefinirCalculateurStrategieMethodeEnvoiCA(nullptr);
  creations.StrategieEnvoiAssistance(SME_ForcerEnvoiHttp);
  const IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> strategie = CalculateurStrategieMethodeEnvoiCA();
  ASSERT_NE(strategie, nullptr);
  EXPECT_EQ(strategie->Valeur(), SME_ForcerEnvoiHttp);
  DefinirCalculateurStrategieMethodeEnvoiCA(avant.get());
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

OV_DECLARER_EXCEPTION(EEssaiIgnoree, Exception);
OV_DECLARER_EXCEPTION(EEssaiDeriveeIgnoree, EEssaiIgnoree);
OV_DECLARER_EXCEPTION(EEssaiSimple, Exception);

// Records the windows asked for; the dialog clicks the button when told.
struct AffichageEssai {
  QStringList vus;
  bool cliquer = false;
  bool valider = false;
  TypeAffichageRapportErreur precedent;
  AffichageEssai() {
    precedent = InstallerAffichageRapportErreur({[this](const QString& m) { vus << u"simple:"_qs + m; },
                                                 [this](const QString& m, const std::function<void()>& envoyer) {
                                                   vus << u"dialogue:"_qs + m;
                                                   if (cliquer) envoyer();
                                                 },
                                                 [this](QString& commentaire) {
                                                   vus << u"memo"_qs;
                                                   commentaire = u"saisi"_qs;
                                                   return valider;
                                                 },
                                                 nullptr});
  }
  ~AffichageEssai() { InstallerAffichageRapportErreur(precedent); }
};

class GestionRapportErreurGraphique : public test::TPoolHttpEssai {
 protected:
  IPtr<TGestionRapportErreurAppGraphique> Gestion(std::vector<TClasseException> ignorees,
                                                  std::vector<TClasseException> simples) {
    TypeDestinationRapportErreur destination;
    destination.SessionsHttp = pool_;
    destination.Url = Url("/rapport");
    destination.Identite.PaysDistrib = u"FR"_qs;
    return Creer<TGestionRapportErreurAppGraphique>(destination, std::move(ignorees), std::move(simples));
  }
  // Collects the posts at idle; the bodies received.
  QList<QByteArray> Recus(qsizetype attendus) {
    QList<QByteArray> corps;
    for (const test::TypeRequeteHttpEssai& r : AttendreRequetes(attendus)) corps << r.corps;
    return corps;
  }
};

// The product fields from the application identity.
TEST(GestionRapportErreur, IdentiteDuProduit) {
  const struct {
    TypeVersion version;
    TypePaysDistribution pays;
    QString code;
    std::vector<int32_t> numeros;
  } cas[] = {
      {TypeVersion{12, 3, 0, 41}, FRANCE, u"FR"_qs, {12, 3, 0, 41}},
      {TypeVersion{}, ITALIE, u"IT"_qs, {}},
  };
  for (const auto& c : cas) {
    const IPtr<IInformationApplication> information(
        Creer<test::TInformationApplicationTemoin>(u"Console"_qs, c.version, c.pays));
    const TypeValeursRapportErreur identite = IdentiteRapportErreur(information.get());
    EXPECT_EQ(identite.NomProduit, u"Console"_qs);
    EXPECT_EQ(identite.PaysDistrib, c.code);
    EXPECT_EQ(identite.Version, c.numeros);
    EXPECT_EQ(identite.Plateforme, u"64bit"_qs);
  }
}

// Simple-message list first, then the ignored one, descendants included.
TEST_F(GestionRapportErreurGraphique, ClassementEtAffichage) {
  const EEssaiIgnoree ignoree(u"ignorée"_qs);
  const EEssaiDeriveeIgnoree derivee(u"dérivée"_qs);
  const EEssaiSimple simple(u"simple"_qs);
  const EEssaiSimple simpleVide{QString()};
  const EConvertError autre(u"autre"_qs);
  const struct {
    const std::exception* e;
    bool listes;
    QStringList vus;
  } cas[] = {
      {&ignoree, true, {}},
      {&derivee, true, {u"simple:dérivée"_qs}},
      {&simple, true, {u"simple:simple"_qs}},
      {&simpleVide, true, {}},
      {&autre, true, {u"dialogue:autre"_qs}},
      {&ignoree, false, {u"dialogue:ignorée"_qs}},
      {&simple, false, {u"dialogue:simple"_qs}},
  };
  for (const auto& c : cas) {
    AffichageEssai affichage;
    const auto gestion = c.listes ? Gestion({ClasseException<EEssaiIgnoree>()},
                                            {ClasseException<EEssaiSimple>(), ClasseException<EEssaiDeriveeIgnoree>()})
                                  : Gestion({}, {});
    gestion->TraiterException(nullptr, *c.e);
    EXPECT_EQ(affichage.vus, c.vus) << c.e->what() << " " << c.listes;
  }
  EXPECT_TRUE(Recus(0).isEmpty());
}

// The button asks for the comment and posts the report; a cancelled memo sends an empty comment.
TEST_F(GestionRapportErreurGraphique, EnvoiSurLeBouton) {
  origine_.Route("/rapport", {500, "Internal Server Error", {}, "panne"});
  const EConvertError erreur(u"conversion https://u:p@h/"_qs);
  const struct {
    bool valider;
    const char* commentaire;
  } cas[] = {{true, "<Commentaire>saisi</Commentaire>"}, {false, "<Commentaire/>"}};
  qsizetype attendus = 0;
  for (const auto& c : cas) {
    AffichageEssai affichage;
    affichage.cliquer = true;
    affichage.valider = c.valider;
    Gestion({}, {})->TraiterException(nullptr, erreur);
    EXPECT_EQ(affichage.vus, QStringList({u"dialogue:conversion https://u:p@h/"_qs, u"memo"_qs}));
    const QList<QByteArray> corps = Recus(++attendus);
    ASSERT_EQ(corps.size(), attendus);
    EXPECT_TRUE(corps.last().contains(c.commentaire)) << corps.last().toStdString();
    EXPECT_TRUE(corps.last().contains("<ClassName>EConvertError</ClassName>"));
    EXPECT_TRUE(corps.last().contains("<CauseTechnique>conversion https://***@h/</CauseTechnique>"));
  }
}

}  // namespace
}  // namespace orvane
