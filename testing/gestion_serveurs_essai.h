// A manager of administered servers for tests of what follows it (the
// main window, the console lock): it holds the models the test gives, tells
// its subscribers of additions, removals and of the active entity's change
// as the real manager and the main window do, and has a remote list entity
// when the test sets one. Models whose lock flag follows
// Verrouiller.
//
//   IPtr<test::TGestionServeursEssai> gestion = Creer<test::TGestionServeursEssai>();
//   gestion->Serveurs.emplace_back(test::ModeleVerrouEssai(u"A"_qs, &journal));
//   gestion->Activer(gestion->Serveurs[0].get());
//
// Main thread only.
#pragma once

#include "application/boucle/gestion_traitement_differe.h"
#include "application/evenements/invocateur_multiple.h"
#include "console/serveurs/abonnes_entite_administrable_contrat.h"
#include "console/serveurs/gestion_serveurs_administres.h"
#include "testing/modele_serveur_essai.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace orvane::test {

// A reachable model whose lock flag follows Verrouiller; created locked.
class TModeleVerrouEssai : public TModeleServeurEssai {
 public:
  using TModeleServeurEssai::TModeleServeurEssai;
  void Verrouiller(bool verrouille) override { FVerrouille = verrouille; }
};

inline IPtr<TModeleVerrouEssai> ModeleVerrouEssai(const QString& identifiant, QStringList* journal,
                                                  IVerrouillageAdministrationAuthentification* verrouillage = nullptr) {
  TGestionServeurAdministreSignale::TypeParametresSignale p;
  p.IdentifiantServiceWindows = identifiant;
  p.Verrouillage = verrouillage;
  IPtr<TModeleVerrouEssai> m(Creer<TModeleVerrouEssai>(p, journal));
  m->SetIdentifiantUnique(identifiant);
  m->Joignable = true;
  return m;
}

class TGestionServeursEssai : public TObjetInterfacable, public IGestionServeursAdministres {
 public:
  TGestionServeursEssai() : TObjetInterfacable(true) {}
  IPtr<IInvocateurMultiple> Abonnes() override { return FAbonnes; }
  std::vector<IPtr<TGestionServeurAdministreSignale>> ServeursAdministres() override { return Serveurs; }
  bool Existe(const QString& identifiant) override { return GetServeurAdministre(identifiant) != nullptr; }
  IPtr<TGestionServeurAdministreSignale> GetServeurAdministre(const QString& identifiant) override {
    for (const auto& s : Serveurs)
      if (s->IdentifiantUnique() == identifiant) return s;
    return nullptr;
  }
  void Initialiser(TEntiteAdministrable*) override {}
  void Vider() override { Serveurs.clear(); }
  void SupprimerServeur(TGestionServeurAdministreSignale*, bool) override {}
  bool PeutAjouterServeur() override { return false; }
  void AjouterServeur(const QString&) override {}
  QString TitreMenuAjoutServeur() override { return QString(); }
  QString CheminExecutableCompatible() override { return QString(); }
  uint8_t EtatServeur(const QString&) override { return 0; }
  IPtr<TEntiteAdministrable> EntiteListeServeursADistance() override { return Liste; }

  // The model added, or removed, and the subscribers told as the real manager does.
  void Ajouter(const IPtr<TModeleServeurEssai>& m) {
    TGestionServeurAdministreSignale* modele = m.get();
    Serveurs.emplace_back(modele);
    InvocateurDe<IAbonneGestionServeursAdministres>(FAbonnes)->SurAjoutServeur(modele);
  }
  void Retirer(TGestionServeurAdministreSignale* modele) {
    const IPtr<TGestionServeurAdministreSignale> garde(modele);
    std::erase_if(Serveurs, [&](const auto& s) { return s.get() == modele; });
    InvocateurDe<IAbonneGestionServeursAdministres>(FAbonnes)->SurSuppressionServeur(modele);
  }
  // Tells the subscribers that the entity became the active one.
  void Activer(TEntiteAdministrable* entite) {
    InvocateurDe<IAbonneGestionServeursAdministres>(FAbonnes)->SurChangementServeurActif(FActive, entite, false);
    FActive = entite;
  }

  std::vector<IPtr<TGestionServeurAdministreSignale>> Serveurs;
  IPtr<TEntiteAdministrable> Liste;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IGestionServeursAdministres>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  IPtr<IInvocateurMultiple> FAbonnes = TInvocateurMultiple::Creer<IAbonneGestionServeursAdministres>(geiAbandonner);
  TEntiteAdministrable* FActive = nullptr;
};

// Records the servers an entity's page asks to switch to (BasculerVers).
class TAbonneDemandeActionEssai : public TObjetInterfacable, public IAbonneDemandeActionSurEntiteAdministrable {
 public:
  TAbonneDemandeActionEssai() : TObjetInterfacable(true) {}
  void BasculerVers(const QString& identifiant) override { Bascules << identifiant; }
  void Actualiser(const QString&) override {}
  QStringList Bascules;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneDemandeActionSurEntiteAdministrable>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

}  // namespace orvane::test
