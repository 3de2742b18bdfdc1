// What the tests of communication services share: a subscriber that writes
// every event as one line of a journal (then runs the test's script), and a
// fixture with the application's headless wait, through which a test waits
// for the service's events with a bound.
#pragma once

#include "communication/canaux/abonne_sequenceur_communication.h"
#include "communication/canaux/service_communication.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/attente_application.h"
#include "foundation/values/instants.h"
#include "testing/condition_essai.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orvane::test {

using Journal = std::vector<std::string>;

class TAbonneServiceEssai : public TObjetInterfacable, public IAbonneServiceCommunication {
 public:
  TAbonneServiceEssai() : TObjetInterfacable(true) {}

  Journal journal;
  std::vector<QByteArray> recus;
  std::vector<TCanal> canaux;  // opened, in order
  // Called after each event is written, with its first word.
  std::function<void(const std::string& evenement)> script;

  void TraiterFinInitialisation() override { Noter("initialisation"); }
  void TraiterOuvertureCanal(TCanal canal, const QString& nom) override {
    canaux.push_back(canal);
    nomCanal = nom;
    Noter("ouverture");
  }
  void TraiterFermetureCanal(TCanal) override { Noter("fermeture"); }
  void TraiterReceptionDonnees(TCanal, QByteArray& donnees) override {
    recus.push_back(donnees);
    Noter("réception " + donnees.toStdString());
  }
  void TraiterEnvoiDonnees(TCanal, int32_t idEchange) override { Noter("envoi " + std::to_string(idEchange)); }
  void TraiterDiffusionParametre(TCanal, IInterface* parametre) override {
    Noter(parametre ? "diffusion" : "diffusion nil");
  }
  void TraiterTrace(const QString& trace) override { Noter("trace " + trace.toStdString()); }
  void TraiterErreur(TCanal canal, const QString& erreur) override {
    Noter(std::string(canal == CanalAucun ? "erreur - " : "erreur c ") + erreur.toStdString());
  }
  void TraiterArret(int32_t compteur) override { Noter("arrêt " + std::to_string(compteur)); }

  bool A(const std::string& ligne) const { return std::find(journal.begin(), journal.end(), ligne) != journal.end(); }
  bool ACommencantPar(const std::string& debut) const {
    return std::any_of(journal.begin(), journal.end(), [&](const std::string& l) { return l.rfind(debut, 0) == 0; });
  }

  QString nomCanal;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneServiceCommunication, IAbonneSequenceurCommunication>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  void Noter(const std::string& ligne) {
    journal.push_back(ligne);
    if (script) script(ligne.substr(0, ligne.find(' ')));
  }
};

class ServiceEssai : public testing::Test {
 protected:
  // Waits, keeping the main loop running, until the predicate holds (true)
  // or 10 s have passed (false).
  bool AttendreQue(const std::function<bool()>& predicat, int64_t limite = 10'000) {
    return AttendreCondition(attente.get(), predicat, limite, 50);
  }

  IPtr<TAttenteApplicationSansFenetre> attente{Creer<TAttenteApplicationSansFenetre>()};
};

}  // namespace orvane::test
