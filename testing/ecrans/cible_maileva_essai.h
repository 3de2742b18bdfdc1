// A postal-mail target of the tests: its concrete operations record what
// the target asks and answer from the test's settings.
#pragma once

#include "printing/cibles/cible_rapport_maileva.h"

#include <map>

namespace orvane::test {

using namespace orvane::impression;

// The concrete part of a postal-mail target, recording what it is asked.
class TCibleMailevaEssai : public TCibleRapportMailEva {
 public:
  using TCibleRapportMailEva::TCibleRapportMailEva;

  // Key 7 with Nom "Durand" gives "P7-Durand", so a test can work out the keys of Refus in
  // advance.
  void GetIdentifiantPli(uint32_t cle, const TypeDestinataireMaileva& champs, QString& identifiant) override {
    identifiant = u"P%1-%2"_qs.arg(cle).arg(champs.Nom);
  }
  void SignalerRefus(const QString& identifiant, TypeRefusEnvoiVersMaileva motif) override {
    // A second refusal of the same identifier replaces the first motive.
    Refus[identifiant] = motif;
  }
  // Only the files of the last call are kept.
  void EnvoyerFichiersXML(const TypeFichiersXMLMaileva& fichiers) override { Fichiers = fichiers; }
  bool Envoyer() override {
    // Counted before the answer, so a send that the test makes fail through ResultatEnvoyer counts
    // too.
    ++Envois;
    return ResultatEnvoyer;
  }
  // Key 5 gives letter 1005: the offset keeps small keys and letter numbers apart in a test's
  // checks.
  int32_t GetNumeroLettre(uint32_t cle) override { return static_cast<int32_t>(cle) + 1000; }
  void GetNomLettre(uint32_t, QString& nom) override { nom = NomLettre; }
  void GetServiceMaileva(IPtr<IServiceMaileva>& service) override { service = Service; }
  // Replaces whatever the caller's list held, so an empty DejaEnvoyes empties it.
  void GetDestinatairesDejaEnvoyes(TypeTableauDestinataires& destinataires) override { destinataires = DejaEnvoyes; }
  void OperationCibleMaileva(IProgression*) override { ++Operations; }

  class TServiceEssai : public TObjetInterfacable, public IServiceMaileva {
   public:
    TServiceEssai() : TObjetInterfacable(true) {}
    int32_t EtatService() override { return Etat; }
    // Read at each EtatService call, so a test may change it through Service between two
    // operations.
    int32_t Etat = 0;

   protected:
    // IServiceMaileva is tried first; any other identifier is left to the base class.
    bool GetInterface(const TGUID& iid, void** objet) override {
      return RepondreInterfaces<IServiceMaileva>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
    }
  };

  IPtr<TServiceEssai> Service = Creer<TServiceEssai>();
  TypeTableauDestinataires DejaEnvoyes;
  QString NomLettre;
  bool ResultatEnvoyer = true;
  int Envois = 0;
  int Operations = 0;
  TypeFichiersXMLMaileva Fichiers;
  std::map<QString, TypeRefusEnvoiVersMaileva> Refus;
};

}  // namespace orvane::test
