// A product server model logged in to a test server that serves the
// publication service (or others: DemarrerAvec), for the tests of putting
// a base into and out of service and of the pages: the test server runs in process or
// as the program with the test server manual's account and the scenario's
// "publication" member given; the model of the timetable product reaches
// it over TCP (taken for a server of this machine with Local) or through
// its pipe (Tube), its
// publication managers installed (InstallerGestionnairesPages),
// and logs in through the scripted identification dialog.
//
//   test::TModelePublicationEssai essai(lancement, QString::fromUtf8(OV_SERVEUR_ESSAI));
//   ASSERT_TRUE(essai.Demarrer(QJsonObject{{u"actif"_qs, true}}, erreur)) << erreur.toStdString();
//   essai.Gestion()->ArreterMiseEnService();
//   essai.Appels(u"ArreterMiseEnService"_qs);   // the JSON lines of those calls
//
// Main thread only.
#pragma once

#include "application/identite/document_information.h"
#include "application/boucle/gestion_traitement_differe.h"
#include "application/identite/information_application_programme.h"
#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "console/distance/instanciateur_point_dattache.h"
#include "console/serveurs/instanciateurs_serveur_velmo.h"
#include "foundation/systeme/attente_application.h"
#include "pages/publication/gestion_publication_serveur.h"
#include "pages/installation_gestionnaires.h"
#include "testing/application_essai.h"
#include "testing/condition_essai.h"
#include "testing/dialogues_authentification_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <memory>

namespace orvane::test {

// A TCP end point that the model takes for a server of this machine.
class TPointDAttacheLocalEssai : public TObjetInterfacable, public IInstanciateurPointDAttache {
 public:
  explicit TPointDAttacheLocalEssai(IInstanciateurPointDAttache* tcp) : TObjetInterfacable(true), FTcp(tcp) {}
  IPtr<IPointDAttacheCanauxCommunication> CreerPointDAttache() override { return FTcp->CreerPointDAttache(); }
  bool EstLocal() override { return true; }
  bool AdresseTcp(TypeAdresseWinsock& adresse) override { return FTcp->AdresseTcp(adresse); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IInstanciateurPointDAttache>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  IPtr<IInstanciateurPointDAttache> FTcp;
};

class TModelePublicationEssai {
 public:
  TModelePublicationEssai(TypeLancementServeurEssai lancement, const QString& programme)
      : FServeur(lancement, FAttente.get(), programme) {
    DeclarerMetaInfosServeurEssai();
    InstallerGestionnairesPages();
    FIdentite = Creer<TInformationApplication>(TexteProduitOrvane(POV_VELMO), POV_VELMO, GAI_AdminServeurDonnees,
                                               InfosVersionExecutable(), win64, FRANCE, SEN_Aucune);
    FFabrique = Creer<TInstanciateurGestionServeurAdministreServeurVelmo>(
        nullptr, FAttente.get(), ConstruireDocumentInformation(FIdentite.get()), nullptr, nullptr, FTraitements.get(),
        FIdentite.get(), nullptr);
  }
  ~TModelePublicationEssai() {
    FModele = nullptr;
    FTraitements->Vider();
    FServeur.Arreter();
  }
  TModelePublicationEssai(const TModelePublicationEssai&) = delete;
  TModelePublicationEssai& operator=(const TModelePublicationEssai&) = delete;

  // Starts the server with the service "publication" scripted by that
  // member, connects the model and logs in as "admin"; false with the reason.
  bool Demarrer(const QJsonObject& publication, QString& erreur) {
    return DemarrerAvec({u"publication"_qs}, {{u"publication"_qs, publication}}, erreur);
  }
  // The same with other services of the table and their scenario members.
  bool DemarrerAvec(const QStringList& services, const QJsonObject& membres, QString& erreur) {
    QJsonObject scenario{
        {u"services"_qs, QJsonArray::fromStringList(QStringList{u"authentification"_qs} + services)},
        {u"fichier_appels"_qs, u"appels.jsonl"_qs},
        {u"authentification"_qs,
         QJsonObject{{u"utilisateurs"_qs,
                      QJsonArray{QJsonObject{
                          {u"login"_qs, u"admin"_qs},
                          {u"alea"_qs, u"568974b0767ec539"_qs},
                          {u"empreinte"_qs, u"45CFCAE1CD2F32ABC20CCF0E5C0A17CAAF78B1A41B07DB9BEA6E6A2AC1127920"_qs},
                          {u"identifiant"_qs, 1}}}}}}};
    for (auto membre = membres.begin(); membre != membres.end(); ++membre)
      scenario.insert(membre.key(), membre.value());
    QStringList arguments{u"--port"_qs, u"0"_qs};
    // The program takes the test's pipe folder, also when it runs as root.
    if (!Tube.isEmpty())
      arguments << u"--tube"_qs << Tube << u"--execution-machine"_qs << FRacines.SousDossier(u"execution-machine"_qs);
    if (!FServeur.Demarrer(QJsonDocument(scenario).toJson(), erreur, arguments)) return false;
    IPtr<IInstanciateurPointDAttache> point;
    if (!Tube.isEmpty()) {
      point = Creer<TInstanciateurPointDAttacheTubeNomme>(Tube);
    } else {
      point = Creer<TInstanciateurPointDAttacheSocket>(TypeAdresseWinsock{}, u"127.0.0.1"_qs,
                                                       QString::number(FServeur.Port()));
      if (Local) point = Creer<TPointDAttacheLocalEssai>(point.get());
    }
    FModele = FFabrique->Instancier(point.get(), QString());
    if (!AttendreCondition(
            FAttente.get(), [&] { return FModele->EstConnecte(); }, 10000)) {
      erreur = u"Pas de connexion : "_qs + FModele->DerniereErreur();
      return false;
    }
    TMessagesProgramme messages;
    TDialoguesAuthentificationEssai dialogues;
    dialogues->Identifications = {{u"admin"_qs, u"Velmo-essai"_qs}};
    if (!FModele->Deverrouiller()) {
      erreur = u"Pas de login : "_qs + messages->Messages.join(u" / "_qs);
      return false;
    }
    return true;
  }

  // DemarrerAvec the base-file service over the tree of racine (one disk
  // "C"), "fichier_base" scripted by that member.
  bool DemarrerFichierBase(const QString& racine, const QJsonObject& fichierBase, QString& erreur) {
    return DemarrerAvec(
        {u"systeme_fichiers"_qs, u"fichier_base"_qs},
        {{u"systeme_fichiers"_qs,
          QJsonObject{{u"racine"_qs, racine},
                      {u"disques"_qs, QJsonArray{QJsonObject{{u"nom"_qs, u"Système"_qs}, {u"lettre"_qs, u"C"_qs}}}}}},
         {u"fichier_base"_qs, fichierBase}},
        erreur);
  }

  // Set before DemarrerAvec: the model takes the server for one of this machine.
  bool Local = false;
  // Set before DemarrerAvec: the server also listens on this pipe name, and
  // the model, a local one, reaches it there instead of over TCP.
  QString Tube;

  TGestionServeurAdministreSignale* Modele() const { return FModele.get(); }
  TGestionASPublicationServeurTremline* Gestion() const {
    return FModele->GetObjet<TGestionASPublicationServeurTremline>();
  }
  TServeurEssaiPourTest& Serveur() { return FServeur; }
  IAttente* Attente() const { return FAttente.get(); }
  TGestionTraitementDiffere* Traitements() const { return FTraitements.get(); }

  // The calls of these methods that the server recorded, each as its JSON
  // object (the method among its members), in order.
  std::vector<QJsonObject> Appels(const QStringList& methodes) const {
    std::vector<QJsonObject> appels;
    QFile f(FServeur.Chemin(u"appels.jsonl"_qs));
    if (!f.open(QIODevice::ReadOnly)) return appels;
    for (const QByteArray& ligne : f.readAll().split('\n')) {
      QJsonObject appel = QJsonDocument::fromJson(ligne).object();
      if (!methodes.contains(appel.value(u"methode"_qs).toString())) continue;
      appels.push_back(appel);
    }
    return appels;
  }

  // Releases the model, then stops the server: false when the server did
  // not end cleanly. Nothing more at destruction.
  bool Arreter() {
    FModele = nullptr;
    return FServeur.Arreter();
  }

 private:
  TRacinesTemporaires FRacines;
  IPtr<IAttente> FAttente = Creer<TAttenteApplicationSansFenetre>();
  IPtr<TGestionTraitementDiffere> FTraitements = Creer<TGestionTraitementDiffere>();
  TServeurEssaiPourTest FServeur;
  IPtr<IInformationApplication> FIdentite;
  IPtr<IInstanciateurGestionServeurAdministre> FFabrique;
  IPtr<TGestionServeurAdministreSignale> FModele;
};

}  // namespace orvane::test
