// A console of the test server's file-system service, for the tests of the
// service and of the explorer: a file tree in a temporary folder (with a
// marker file beside its root, which nothing may touch), the test server
// started on it in this process or as the program, and a client whose image
// of the server links the server's notifications with a multicast manager
// of its own, as a server model does.
//
//   TConsoleSystemeFichiersEssai c(attente, TypeLancementServeurEssai::EnProcessus);
//   c.Fichier(u"C/Data/a.txt"_qs, "a");
//   ASSERT_TRUE(c.Demarrer(erreur));
//   TClientSystemeFichierADistance client = c.Client();
//   client.GetRepertoiresFils(u"C:\\"_qs, false);
//
// Main thread only.
#pragma once

#include "communication/services/gestionnaire_invocateurs_multiples_cs.h"
#include "communication/interlocuteurs/interlocuteur_service_communication.h"
#include "pages/bases/attente_systeme_fichier_distance.h"
#include "testing/contrats/essai_secret_contrat.h"
#include "testing/serveur_essai/client_serveur_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <vector>

#include <memory>

namespace orvane::test {

class TConsoleSystemeFichiersEssai {
 public:
  inline static const QByteArray kMarqueur = "marqueur intact";

  TConsoleSystemeFichiersEssai(IAttente* attente, TypeLancementServeurEssai lancement, QString programme = QString())
      : FAttente(attente), FLancement(lancement), FProgramme(std::move(programme)) {
    QDir(FDossier.path()).mkpath(u"arbre/C"_qs);
    QDir(FDossier.path()).mkpath(u"arbre/partages/serveur/partage"_qs);
    QFile marqueur(Marqueur());
    if (marqueur.open(QIODevice::WriteOnly)) marqueur.write(kMarqueur);
  }
  ~TConsoleSystemeFichiersEssai() {
    if (image) image->LibererServices(&gestionnaire);
    gestionnaire.ViderListeProxies();
    image = nullptr;
    client.reset();
    serveur.reset();
  }
  TConsoleSystemeFichiersEssai(const TConsoleSystemeFichiersEssai&) = delete;
  TConsoleSystemeFichiersEssai& operator=(const TConsoleSystemeFichiersEssai&) = delete;

  // The tree's root, and the marker file beside it.
  QString Racine() const { return FDossier.filePath(u"arbre"_qs); }
  QString Marqueur() const { return FDossier.filePath(u"marqueur.txt"_qs); }
  // A file of the tree (its folders made), relative to the root.
  void Fichier(const QString& relatif, const QByteArray& contenu) {
    const QString chemin = Racine() + u'/' + relatif;
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QFile f(chemin);
    if (f.open(QIODevice::WriteOnly)) f.write(contenu);
  }
  void Dossier(const QString& relatif) { QDir(Racine()).mkpath(relatif); }
  // A link of the tree to the target.
  bool Lien(const QString& relatif, const QString& cible) { return QFile::link(cible, Racine() + u'/' + relatif); }

  // Starts the server with the service on the tree (disk "C:", share
  // "\\serveur\partage" declared, the file of calls), the scenario's
  // other members added, then connects and links the notifications.
  bool Demarrer(QString& erreur, const QJsonObject& systemeFichiers = {}, const QJsonObject& autres = {}) {
    QJsonObject sf{{u"racine"_qs, Racine()},
                   {u"machine"_qs, u"SRV-ESSAI"_qs},
                   {u"disques"_qs, QJsonArray{QJsonObject{{u"nom"_qs, u"Système"_qs}, {u"lettre"_qs, u"C"_qs}}}},
                   {u"partages"_qs, QJsonArray{u"\\\\serveur\\partage"_qs}}};
    for (auto it = systemeFichiers.begin(); it != systemeFichiers.end(); ++it) sf[it.key()] = it.value();
    QJsonObject scenario{{u"services"_qs, QJsonArray{u"systeme_fichiers"_qs}},
                         {u"fichier_appels"_qs, u"appels.jsonl"_qs},
                         {u"systeme_fichiers"_qs, sf}};
    for (auto it = autres.begin(); it != autres.end(); ++it) scenario[it.key()] = it.value();
    serveur = std::make_unique<TServeurEssaiPourTest>(FLancement, FAttente.get(), FProgramme);
    if (!serveur->Demarrer(QJsonDocument(scenario).toJson(QJsonDocument::Compact), erreur)) return false;
    client = std::make_unique<TClientServeurEssai>(FAttente.get());
    if (!client->Connecter(serveur->Socket(), kProtocoleFluxEssai, erreur)) return false;
    image = client->Interlocuteur()->GetInterlocuteursConnectes().front();
    image->InitialiserServices(&gestionnaire);
    if (!image->GetServicesPrets()) {
      erreur = u"services non initialisés"_qs;
      return false;
    }
    // The service goes under the connection's cipher, as after a login.
    if (serveur->EnProcessus()) return serveur->ArmerSecret(*client);
    DefinirSecretCanalObligatoire(image.get(), image->GetListeProxies()->GetService<IEssaiSecret>()->Ouvrir().toUtf8());
    return true;
  }

  IPtr<IServiceNotifSystemeFichierADistance> Proxy() {
    return image->GetListeProxies()->GetService<IServiceNotifSystemeFichierADistance>();
  }
  IPtr<IInvocateurMultiple> Multicast() { return gestionnaire.GetInvocateur<IServiceNotifSystemeFichierADistance>(); }
  TClientSystemeFichierADistance Client(const QString& cible = QString()) {
    return TClientSystemeFichierADistance(Proxy().get(), Multicast().get(), cible, FAttente.get());
  }
  // The JSON lines of the file of calls.
  std::vector<QJsonObject> Appels() const {
    std::vector<QJsonObject> appels;
    QFile f(serveur->Chemin(u"appels.jsonl"_qs));
    if (!f.open(QIODevice::ReadOnly)) return appels;
    for (const QByteArray& ligne : f.readAll().split('\n'))
      if (!ligne.isEmpty()) appels.push_back(QJsonDocument::fromJson(ligne).object());
    return appels;
  }
  // The marker beside the root is whole, and nothing else appeared beside the root.
  bool DehorsIntact() const {
    QFile m(Marqueur());
    if (!m.open(QIODevice::ReadOnly) || m.readAll() != kMarqueur) return false;
    return QDir(FDossier.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) ==
           QStringList({u"arbre"_qs, u"marqueur.txt"_qs});
  }

  std::unique_ptr<TServeurEssaiPourTest> serveur;
  std::unique_ptr<TClientServeurEssai> client;
  IPtr<IInterlocuteur> image;
  TGestionnaireInvocateursMultiplesCS gestionnaire;

 private:
  IPtr<IAttente> FAttente;
  TypeLancementServeurEssai FLancement;
  QString FProgramme;
  QTemporaryDir FDossier;
};

}  // namespace orvane::test
