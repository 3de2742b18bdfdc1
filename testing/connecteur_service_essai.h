// A communication service's connector without a service, for the tests,
// fuzz targets and benches of what sits on a connector: it records the
// writes and closings asked of it, keeps the looped-back parameters until
// the test delivers them (as the communication thread would, later), and
// lets the test raise channel events to the subscribers.
//
//   IPtr<TConnecteurServiceEssai> c(Creer<TConnecteurServiceEssai>(14));
//   ... an intermediary subscribes to it ...
//   c->Evenements()->TraiterReceptionDonnees(canal, octets);
//   EXPECT_EQ(c->envois.size(), 1u);
//
// Main thread only.
#pragma once

#include "application/evenements/invocateur_multiple.h"
#include "communication/canaux/abonne_sequenceur_communication.h"
#include "communication/canaux/connecteur_service_communication.h"
#include "foundation/base/objet_interfacable.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace orvane::test {

class TConnecteurServiceEssai : public TObjetInterfacable, public IConnecteurServiceCommunication {
 public:
  struct Envoi {
    TCanal canal;
    QByteArray octets;
    int32_t idEchange;
  };
  struct Fermeture {
    TCanal canal;
    QString raison;
  };

  explicit TConnecteurServiceEssai(uint32_t protocole) : TObjetInterfacable(true), protocole_(protocole) {}

  std::vector<Envoi> envois;
  std::vector<Fermeture> fermetures;
  std::vector<std::pair<TCanal, IPtr<IInterface>>> diffusions;

  // The subscribers' multicast, to raise events.
  IPtr<IAbonneServiceCommunication> Evenements() { return InvocateurDe<IAbonneServiceCommunication>(abonnes_); }
  // Delivers the looped-back parameters kept so far, in order.
  void LivrerDiffusions() {
    auto enAttente = std::move(diffusions);
    diffusions.clear();
    for (auto& [canal, parametre] : enAttente) Evenements()->TraiterDiffusionParametre(canal, parametre.get());
  }

  bool EstActif() override { return actif_; }
  void Activer(bool actif) override { actif_ = actif; }
  IPtr<IInterface> GetFabriqueInvocateurs() override { return nullptr; }
  IPtr<IPointDAttacheCanauxCommunication> GetPointDAttache() override { return nullptr; }
  void SetPointDAttache(IPointDAttacheCanauxCommunication*) override {}
  uint32_t GetNumeroProtocole() override { return protocole_; }
  IPtr<IInvocateurMultiple> GetInvocateurAbonnes() override { return abonnes_; }
  void Demarrer() override {}
  void DemanderEnvoiDonnees(TCanal canal, QByteArray donnees, int32_t idEchange) override {
    envois.push_back({canal, std::move(donnees), idEchange});
  }
  void DemanderDiffusionParametre(TCanal canal, IInterface* parametre) override {
    diffusions.emplace_back(canal, IPtr<IInterface>(parametre));
  }
  void DemanderFermetureCanal(TCanal canal, const QString& raison) override { fermetures.push_back({canal, raison}); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IConnecteurServiceCommunication, IConnecteurInterlocuteur>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  uint32_t protocole_;
  bool actif_ = false;
  IPtr<IInvocateurMultiple> abonnes_ = TInvocateurMultiple::Creer<IAbonneServiceCommunication>(geiPoursuivre);
};

}  // namespace orvane::test
