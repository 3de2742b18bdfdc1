#include "pages/publication/gestion_publication_serveur.h"

#include "application/skin/objet_affichage.h"
#include "console/services/erreur_activation_desactivation_serveur.h"
#include "pages/bases/gestion_fichier_base.h"
#include "pages/tests/publication_locale_essai.h"
#include "testing/application_essai.h"
#include "testing/modele_publication_essai.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <deque>
#include <memory>
#include <vector>

namespace orvane {
namespace {

using GestionPublicationServeur = test::PublicationLocale;

TEST_F(GestionPublicationServeur, RegisteredTwiceAndReadFromTheServerAtEachRefresh) {
  auto* gestion = Creer<TGestionASPublicationServeurTremline>(modele.get());
  EXPECT_EQ(modele->GetObjet<TGestionASPublicationServeur>(), gestion);
  EXPECT_EQ(modele->GetObjet<TGestionASPublicationServeurTremline>(), gestion);
  EXPECT_EQ(modele->ObjetInterface<IMiseEnServiceBaseAS>().get(), static_cast<IMiseEnServiceBaseAS*>(gestion));
  EXPECT_FALSE(gestion->Actif());
  EXPECT_TRUE(gestion->Parametres().ListeAdressesEcoutes.empty());
  EXPECT_EQ(gestion->Parametres().PortTCP, 0);

  // Without the service nothing is read and nothing changes.
  gestion->Actualiser();
  EXPECT_FALSE(gestion->Actif());
  EXPECT_EQ(gestion->Parametres().PortTCP, 0);

  Connecter();
  service->actif = true;
  service->parametres.PortTCP = 8200;
  service->parametres.ListeAdressesEcoutes = {u"10.0.0.2"_qs, u"10.0.0.1"_qs};
  // The entity's refresh reaches it through the priority list.
  modele->ForcerActualisation();
  TournerBouclePrincipale();
  EXPECT_TRUE(gestion->Actif());
  EXPECT_TRUE(gestion->EnService());
  EXPECT_EQ(gestion->Parametres().PortTCP, 8200);
  EXPECT_EQ(gestion->Parametres().ListeAdressesEcoutes, (std::vector<QString>{u"10.0.0.2"_qs, u"10.0.0.1"_qs}));
  ASSERT_GE(service->appels.size(), 2u);
  EXPECT_EQ(service->appels[0][u"methode"_qs].toString(), u"GetInfosEtatServeur"_qs);
  EXPECT_EQ(service->appels[1][u"methode"_qs].toString(), u"GetParametresPublication"_qs);
}

// An error outside the family is shown without title and ends the request;
// one raised by the handling of a refusal to stop ends it silently.
TEST_F(GestionPublicationServeur, OtherErrorsShownAndTheHandlingsOwnFailureSilent) {
  auto* gestion = Creer<TGestionASPublicationServeurTremline>(modele.get());
  // Without the service, nothing is asked and the failure leaves.
  EXPECT_THROW(gestion->MettreEnService(), Exception);
  EXPECT_THROW(gestion->ArreterMiseEnService(), Exception);
  Connecter();

  test::TMessagesProgramme messages;
  service->refusMiseEnService.push_back(std::make_unique<EExceptionSerialisable>(u"Panne du serveur"_qs));
  gestion->MettreEnService();
  EXPECT_EQ(messages->Messages, QStringList{u"3||Panne du serveur"_qs});
  EXPECT_FALSE(gestion->Actif());

  messages->Messages.clear();
  service->actif = true;
  service->refusArret.push_back(std::make_unique<EErreurArretMiseEnServiceClientsConnectes>(
      u"Arrêter ?"_qs, u"t"_qs, true, u"S"_qs, TypeDecompteSessions{}));
  // The question itself fails: nothing shown, nothing asked again.
  messages->Reponses = {};
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().SupprimerExtension(IPileGestionMessageSimple::IID);
  class TQuestionEnPanne : public TObjetInterfacable, public IPileGestionMessageSimple {
   public:
    TQuestionEnPanne() : TObjetInterfacable(true) {}
    int32_t MessageSimple(bool, const QString&, const QString&, TypeMessageSimple, TypeBoutonsMessage, QObject*, bool,
                          bool, uint8_t, uint8_t) override {
      throw Exception(u"question impossible"_qs);
    }
    int32_t MessageAvecDelai(const QString&, const QString&, int32_t, TypeMessageSimple, TypeBoutonsMessage, bool,
                             uint8_t, uint8_t) override {
      throw Exception(u"question impossible"_qs);
    }
    int32_t Parametre() override { return 0; }
    void Empiler(IGestionMessageSimple*) override {}
    IPtr<IGestionMessageSimple> Depiler() override { return nullptr; }
    int32_t Nombre() override { return 0; }

   protected:
    bool GetInterface(const TGUID& iid, void** objet) override {
      return RepondreInterfaces<IPileGestionMessageSimple, IGestionMessageSimple>(this, iid, objet) ||
             TObjetInterfacable::GetInterface(iid, objet);
    }
  };
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(
      IPileGestionMessageSimple::IID, IPtr<IPileGestionMessageSimple>(Creer<TQuestionEnPanne>()));
  EXPECT_NO_THROW(gestion->ArreterMiseEnService());
  int arrets = 0;
  for (const QJsonObject& appel : service->appels)
    if (appel[u"methode"_qs].toString() == u"ArreterMiseEnService"_qs) ++arrets;
  EXPECT_EQ(arrets, 1);
  EXPECT_TRUE(service->actif);
}

// The product family's model is in service (state 3) when its base is loaded
// and the manager read the server in service.
TEST(EtatPublication, ActiveGivesTheModelsStateThree) {
  test::TModelePublicationEssai essai(test::TypeLancementServeurEssai::EnProcessus, QString());
  QString erreur;
  ASSERT_TRUE(essai.DemarrerAvec(
      {u"publication"_qs, u"fichier_base"_qs},
      {{u"publication"_qs, QJsonObject{{u"actif"_qs, true}}}, {u"fichier_base"_qs, QJsonObject{{u"chargee"_qs, true}}}},
      erreur))
      << erreur.toStdString();
  auto* modele = dynamic_cast<TGestionServeurAdministreServeurTremline*>(essai.Modele());
  ASSERT_NE(modele, nullptr);
  // The base-file manager reads the loaded base.
  ASSERT_NE(GestionASFichierBaseDe(modele), nullptr);
  GestionASFichierBaseDe(modele)->Actualiser();
  EXPECT_EQ(modele->GetEtat(), esaArrete);
  essai.Gestion()->Actualiser();
  EXPECT_EQ(modele->GetEtat(), esaEnService);
  EXPECT_EQ(modele->EtatBase(), ebsBaseEnService);
}

// Records the pages that the manager asks the tab bar to show.
class TMoteurAffichageEssai : public IMoteurAffichage {
 public:
  TCollectionAffichage* CollectionAffichee() const override { return nullptr; }
  bool SelectionnerObjetParAdresse(const QString& adresse, bool) override {
    Pages << adresse;
    return true;
  }
  void Actualiser(bool) override {}
  void OublierCollection(TCollectionAffichage*) override {}
  QStringList Pages;
};

QJsonObject Refus(const char* classe, const QString& message, bool recuperable) {
  return {{u"classe"_qs, QString::fromLatin1(classe)},
          {u"message"_qs, message},
          {u"titre"_qs, u"Refus du serveur"_qs},
          {u"recuperable"_qs, recuperable}};
}

// The request's checks as the server recorded them, and its outcome.
QString Contexte(const QJsonObject& appel) {
  const auto drapeau = [&](const char16_t* membre, const char16_t* lettre) {
    return appel[QString::fromUtf16(membre)].toBool() ? QString::fromUtf16(lettre) : u"-"_qs;
  };
  const QString resultat = appel[u"resultat"_qs].toString();
  if (appel[u"methode"_qs].toString() == u"MettreEnService"_qs)
    return drapeau(u"verifier_emplacement_base", u"E") + drapeau(u"verifier_archive_sauvegarde", u"A") + u' ' +
           resultat;
  return QString::number(appel[u"motif"_qs].toInt()) + drapeau(u"verifier_clients", u"C") + u' ' + resultat;
}

struct CasMiseEnService {
  const char* nom;
  // Taking out of service (the base in service at start); else putting in.
  bool arret;
  QJsonArray refus;
  std::deque<int32_t> reponses;
  QStringList contextes;
  QStringList messages;
  // The page shown; none for taking out of service.
  QStringList pages;
  bool actif;
};

const QString kEmplacement = u"La base est sur un disque réseau."_qs;

std::vector<CasMiseEnService> CasMiseEnServiceServeur() {
  return {
      {"mise en service", false, {}, {}, {u"EA en_service"_qs}, {}, {u"UTILISATEURSCONNECTES"_qs}, true},
      {"emplacement relâché",
       false,
       {Refus("EERREURMISEENSERVICEEMPLACEMENTBASEINAPROPRIE", kEmplacement, true)},
       {},
       {u"EA refus"_qs, u"-A en_service"_qs},
       {u"3|Refus du serveur|"_qs + kEmplacement},
       {u"UTILISATEURSCONNECTES"_qs},
       true},
      {"emplacement refusé deux fois",
       false,
       {Refus("EERREURMISEENSERVICEEMPLACEMENTBASEINAPROPRIE", kEmplacement, true),
        Refus("EERREURMISEENSERVICEEMPLACEMENTBASEINAPROPRIE", kEmplacement, true)},
       {},
       {u"EA refus"_qs, u"-A refus"_qs},
       {u"3|Refus du serveur|"_qs + kEmplacement, u"3|Refus du serveur|"_qs + kEmplacement},
       {u"PARAMETRESCONNEXION"_qs},
       false},
      {"sauvegarde en lecture seule",
       false,
       {Refus("EERREURMISEENSERVICEEMPLACEMENTSAUVEGARDEENLECTURESEULE", u"Sauvegarde en lecture seule"_qs, false)},
       {},
       {u"EA refus"_qs},
       {u"3|Refus du serveur|Sauvegarde en lecture seule"_qs},
       {u"SAUVEGARDEETARCHIVAGE"_qs},
       false},
      {"délégations",
       false,
       {Refus("EERREURMISEENSERVICEPARAMETRESDELEGATIONSINCORRECTS", u"Délégations"_qs, false)},
       {},
       {u"EA refus"_qs},
       {u"3|Refus du serveur|Délégations"_qs},
       {u"DELEGUERAUTHENTIFICATION"_qs},
       false},
      {"récupérable sans traitement",
       false,
       {Refus("EERREURRECUPERABLEACTIVATIONSERVEUR", u"Plus tard"_qs, true)},
       {},
       {u"EA refus"_qs},
       {},
       {u"PARAMETRESCONNEXION"_qs},
       false},
      {"arrêt", true, {}, {}, {u"4C arrete"_qs}, {}, {}, false},
      {"clients connectés, oui",
       true,
       {Refus("EERREURARRETMISEENSERVICECLIENTSCONNECTES", u"Arrêter malgré les clients ?"_qs, true)},
       {kResultatOui},
       {u"4C refus"_qs, u"4- arrete"_qs},
       {u"1|Refus du serveur|Arrêter malgré les clients ?"_qs},
       {},
       false},
      {"clients connectés, non",
       true,
       {Refus("EERREURARRETMISEENSERVICECLIENTSCONNECTES", u"Arrêter malgré les clients ?"_qs, true)},
       {kResultatNon},
       {u"4C refus"_qs},
       {u"1|Refus du serveur|Arrêter malgré les clients ?"_qs},
       {},
       true},
      {"mode exclusif",
       true,
       {Refus("EERREURARRETMISEENSERVICECLIENTENMODEEXCLUSIF", u"Un client est en mode exclusif."_qs, false)},
       {},
       {u"4C refus"_qs},
       {u"3|Refus du serveur|Un client est en mode exclusif."_qs},
       {},
       true},
  };
}

class MiseEnServiceContreServeurEssai : public testing::TestWithParam<test::TypeLancementServeurEssai> {};

// Refusals scripted in sequence and the answers to the question: the
// requests the server received, the messages shown, the page chosen and
// the state the manager read back.
TEST_P(MiseEnServiceContreServeurEssai, RefusalsHandledRelaxedOrShown) {
  for (const CasMiseEnService& c : CasMiseEnServiceServeur()) {
    SCOPED_TRACE(c.nom);
    test::TModelePublicationEssai essai(GetParam(), QString::fromUtf8(OV_SERVEUR_ESSAI));
    QJsonObject publication{{u"actif"_qs, c.arret}};
    publication[c.arret ? u"refus_arret"_qs : u"refus_mise_en_service"_qs] = c.refus;
    QString erreur;
    ASSERT_TRUE(essai.Demarrer(publication, erreur)) << erreur.toStdString();
    TGestionASPublicationServeurTremline* gestion = essai.Gestion();
    ASSERT_NE(gestion, nullptr);
    gestion->Actualiser();
    ASSERT_EQ(gestion->Actif(), c.arret);
    TMoteurAffichageEssai moteur;
    essai.Modele()->SetMoteurAffichage(&moteur);

    test::TMessagesProgramme messages;
    messages->Reponses = c.reponses;
    if (c.arret) {
      gestion->ArreterMiseEnService();
    } else {
      gestion->MettreEnService();
    }
    essai.Modele()->SetMoteurAffichage(nullptr);
    QStringList contextes;
    for (const QJsonObject& appel : essai.Appels({u"MettreEnService"_qs, u"ArreterMiseEnService"_qs}))
      contextes << Contexte(appel);
    EXPECT_EQ(contextes, c.contextes);
    EXPECT_EQ(messages->Messages, c.messages);
    EXPECT_EQ(moteur.Pages, c.pages);
    EXPECT_EQ(gestion->Actif(), c.actif);
  }
}

INSTANTIATE_TEST_SUITE_P(Lancements, MiseEnServiceContreServeurEssai, testing::ValuesIn(test::kLancementsServeurEssai),
                         [](const auto& info) { return test::NomLancementServeurEssai(info.param); });

}  // namespace
}  // namespace orvane
