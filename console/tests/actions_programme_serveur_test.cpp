// The actions on a server's program against the test server, in process and
// as the program: the stop of the program by a user who has right 4 and by
// one who has not, and a rename from one console that reaches a second one
// through the server's notification.
#include "application/identite/document_information.h"
#include "application/boucle/gestion_traitement_differe.h"
#include "application/identite/information_application_programme.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "console/serveurs/instanciateurs_serveur_velmo.h"
#include "console/services/saisie_libelles_serveur.h"
#include "foundation/systeme/attente_application.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"
#include "testing/condition_essai.h"
#include "testing/dialogues_authentification_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace orvane {
namespace {

using test::TypeLancementServeurEssai;

// The labels dialog answered by the test: the texts it was opened with are
// recorded; it answers the texts set, or a cancel.
class TSaisieLibellesEssai : public TObjetInterfacable, public ISaisieLibellesServeur {
 public:
  TSaisieLibellesEssai() : TObjetInterfacable(true) {}
  bool SaisirLibelles(QString& nom, QString& descriptif) override {
    Ouvertures.push_back({nom, descriptif});
    if (!Valider) return false;
    nom = Nom;
    descriptif = Descriptif;
    return true;
  }
  std::vector<std::pair<QString, QString>> Ouvertures;
  bool Valider = true;
  QString Nom;
  QString Descriptif;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ISaisieLibellesServeur>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// Both users have the test server manual's password: "admin" is an ordinary
// administrator (rights 15), "invite" (user 0) gets no administration right.
QByteArray Scenario() {
  const auto utilisateur = [](const QString& login, int identifiant) {
    return QJsonObject{{u"login"_qs, login},
                       {u"alea"_qs, u"568974b0767ec539"_qs},
                       {u"empreinte"_qs, u"45CFCAE1CD2F32ABC20CCF0E5C0A17CAAF78B1A41B07DB9BEA6E6A2AC1127920"_qs},
                       {u"identifiant"_qs, identifiant}};
  };
  const QJsonObject scenario{
      {u"services"_qs, QJsonArray{u"authentification"_qs, u"administration"_qs}},
      {u"fichier_appels"_qs, u"appels.jsonl"_qs},
      {u"authentification"_qs,
       QJsonObject{{u"utilisateurs"_qs, QJsonArray{utilisateur(u"admin"_qs, 1), utilisateur(u"invite"_qs, 0)}}}}};
  return QJsonDocument(scenario).toJson();
}

class ActionsProgrammeServeur : public testing::TestWithParam<TypeLancementServeurEssai> {
 protected:
  ActionsProgrammeServeur() : serveur_(GetParam(), attente_.get(), QString::fromUtf8(OV_SERVEUR_ESSAI)) {
    test::DeclarerMetaInfosServeurEssai();
    identite_ = Creer<TInformationApplication>(TexteProduitOrvane(POV_VELMO), POV_VELMO, GAI_AdminServeurDonnees,
                                               InfosVersionExecutable(), win64, FRANCE, SEN_Aucune);
    fabrique_ = Creer<TInstanciateurGestionServeurAdministreServeurVelmo>(
        nullptr, attente_.get(), ConstruireDocumentInformation(identite_.get()), nullptr, nullptr, traitements_.get(),
        identite_.get(), nullptr);
  }
  ~ActionsProgrammeServeur() override {
    modeles_.clear();
    traitements_->Vider();
    serveur_.Arreter();
  }

  void Demarrer() {
    QString erreur;
    ASSERT_TRUE(serveur_.Demarrer(Scenario(), erreur, {u"--port"_qs, u"0"_qs})) << erreur.toStdString();
  }
  // A console's model of the server over TCP, connected; logged in as that
  // user when one is given.
  TGestionServeurAdministreSignale* Console(const QString& login) {
    const IPtr<IInstanciateurPointDAttache> tcp(Creer<TInstanciateurPointDAttacheSocket>(
        TypeAdresseWinsock{}, u"127.0.0.1"_qs, QString::number(serveur_.Port())));
    modeles_.push_back(fabrique_->Instancier(tcp.get(), QString()));
    TGestionServeurAdministreSignale* modele = modeles_.back().get();
    EXPECT_TRUE(test::AttendreCondition(
        attente_.get(), [&] { return modele->EstConnecte(); }, 10000))
        << modele->DerniereErreur().toStdString();
    if (!login.isEmpty()) {
      test::TDialoguesAuthentificationEssai dialogues;
      dialogues->Identifications = {{login, u"Velmo-essai"_qs}};
      EXPECT_TRUE(modele->Deverrouiller());
      // What the console lock does once the login succeeds (none here).
      modele->Verrouiller(false);
    }
    return modele;
  }
  // The server's calls of that method, in order.
  std::vector<QJsonObject> Appels(const QString& methode) const {
    std::vector<QJsonObject> appels;
    QFile f(serveur_.Chemin(u"appels.jsonl"_qs));
    if (!f.open(QIODevice::ReadOnly)) return appels;
    for (const QByteArray& ligne : f.readAll().split('\n')) {
      const QJsonObject appel = QJsonDocument::fromJson(ligne).object();
      if (appel.value(u"methode"_qs).toString() == methode) appels.push_back(appel);
    }
    return appels;
  }

  test::TRacinesTemporaires racines_;
  IPtr<IAttente> attente_ = Creer<TAttenteApplicationSansFenetre>();
  IPtr<TGestionTraitementDiffere> traitements_ = Creer<TGestionTraitementDiffere>();
  test::TServeurEssaiPourTest serveur_;
  IPtr<IInformationApplication> identite_;
  IPtr<IInstanciateurGestionServeurAdministre> fabrique_;
  std::vector<IPtr<TGestionServeurAdministreSignale>> modeles_;
};

// With right 4 the stop reaches the server, which closes every channel (the
// program ends with 0): the console sees its server go. Without it the
// console says "Droits insuffisants" and the server goes on.
TEST_P(ActionsProgrammeServeur, TheProgramStopsOnlyForAUserWithRightFour) {
  Demarrer();
  struct Cas {
    const char16_t* login;
    bool arrete;
  };
  for (const Cas c : {Cas{u"invite", false}, Cas{u"admin", true}}) {
    SCOPED_TRACE(QString::fromUtf16(c.login).toStdString());
    test::TMessagesProgramme messages;
    TGestionServeurAdministreSignale* modele = Console(QString::fromUtf16(c.login));
    ASSERT_TRUE(modele->EstConnecte());
    TAction* action = modele->ActionArreterApplication();
    action->MettreAJour();
    ASSERT_TRUE(action->Active());
    EXPECT_TRUE(action->Executer());
    if (!c.arrete) {
      ASSERT_EQ(messages->Messages.size(), 1);
      EXPECT_TRUE(messages->Messages[0].endsWith(u"||Droits insuffisants"_qs)) << messages->Messages[0].toStdString();
      EXPECT_TRUE(Appels(u"StopperApplication"_qs).empty());
      EXPECT_TRUE(modele->EstConnecte());
      continue;
    }
    EXPECT_TRUE(messages->Messages.isEmpty()) << messages->Messages.join(u" / "_qs).toStdString();
    EXPECT_EQ(Appels(u"StopperApplication"_qs).size(), 1u);
    EXPECT_TRUE(test::AttendreCondition(
        attente_.get(), [&] { return !modele->EstConnecte(); }, 10000));
    EXPECT_EQ(modele->GetEtat(), esaEteint);
    if (test::TServeurEssai* enProcessus = serveur_.EnProcessus()) {
      EXPECT_TRUE(enProcessus->ApplicationStoppee());
      EXPECT_TRUE(test::AttendreCondition(
          attente_.get(), [&] { return enProcessus->Canaux().empty(); }, 10000));
    } else {
      EXPECT_TRUE(serveur_.Arreter());
    }
  }
}

// A rename confirmed on one console goes to the server as typed (blanks
// kept); the server's notification then changes the labels of both
// consoles. A cancelled dialog sends nothing.
TEST_P(ActionsProgrammeServeur, ARenameFromOneConsoleReachesTheOtherThroughTheNotification) {
  Demarrer();
  const IPtr<TSaisieLibellesEssai> saisie(Creer<TSaisieLibellesEssai>());
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(
      ISaisieLibellesServeur::IID, IPtr<ISaisieLibellesServeur>(saisie.get()));
  TGestionServeurAdministreSignale* premiere = Console(u"admin"_qs);
  TGestionServeurAdministreSignale* seconde = Console(u"admin"_qs);
  const QString nomAvant = premiere->Nom();

  saisie->Valider = false;
  premiere->ModifierLibelles();
  EXPECT_TRUE(Appels(u"AffecterLibelles"_qs).empty());

  saisie->Valider = true;
  saisie->Nom = u" Salle des serveurs "_qs;
  saisie->Descriptif = u"Bâtiment B"_qs;
  premiere->ModifierLibelles();
  ASSERT_EQ(saisie->Ouvertures.size(), 2u);
  EXPECT_EQ(saisie->Ouvertures[1].first, nomAvant);
  const std::vector<QJsonObject> appels = Appels(u"AffecterLibelles"_qs);
  ASSERT_EQ(appels.size(), 1u);
  EXPECT_EQ(appels[0].value(u"nom"_qs).toString(), u" Salle des serveurs "_qs);
  EXPECT_EQ(appels[0].value(u"descriptif"_qs).toString(), u"Bâtiment B"_qs);
  for (TGestionServeurAdministreSignale* modele : {premiere, seconde}) {
    SCOPED_TRACE(modele == premiere ? "première console" : "seconde console");
    EXPECT_TRUE(test::AttendreCondition(
        attente_.get(), [&] { return modele->Nom() == u" Salle des serveurs "_qs; }, 10000));
    EXPECT_EQ(modele->Descriptif(), u"Bâtiment B"_qs);
  }
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().SupprimerExtension(ISaisieLibellesServeur::IID);
}

INSTANTIATE_TEST_SUITE_P(Lancements, ActionsProgrammeServeur, testing::ValuesIn(test::kLancementsServeurEssai),
                         [](const testing::TestParamInfo<TypeLancementServeurEssai>& info) {
                           return test::NomLancementServeurEssai(info.param);
                         });

}  // namespace
}  // namespace orvane
