// A server model and the product's factory of models for tests of the
// manager of servers: the model records in a journal what is asked of it
// (connection, the first one at its construction, and renaming), answers
// its state from a flag, and gives service
// parameters named after its GUID; the factory keeps the end-point
// factories it was given.
//
//   IPtr<test::TInstanciateurModeleEssai> f = Creer<test::TInstanciateurModeleEssai>(traitements, console, &journal);
//   parametres.Instanciateur = f;
//   ... f->Fabriques.back() ...
//
// Main thread only.
#pragma once

#include "application/skin/objet_affichage.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "foundation/services_systeme/parametres_service.h"
#include "foundation/systeme/attente.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace orvane::test {

// The concrete model with the product's parts left empty: no pages, no
// dynamic options, no session services, no server action.
class TModeleProduitMinimalEssai : public TGestionServeurAdministreSignale {
 public:
  using TGestionServeurAdministreSignale::TGestionServeurAdministreSignale;
  TCollectionAffichage* CreerCollectionAffichage() override { return new TCollectionAffichage(nullptr); }
  TGestionOptionsDynamiques* CreerGestionOptionsDynamiques() override { return nullptr; }
  void EnregistrerInstanciateursSession() override {}
  void MettreAJourActionServeur(TAction*) override {}
  void ExecuterActionServeur(TAction*) override {}
  QString TexteActionServiceWindows(uint8_t) override { return QString(); }
};

class TModeleServeurEssai : public TModeleProduitMinimalEssai {
 public:
  TModeleServeurEssai(const TypeParametresSignale& p, QStringList* journal)
      : TModeleProduitMinimalEssai(p), FJournal(journal) {}
  IPtr<IParametresServicesNT> CreerParametresServiceWindows() override {
    return Creer<TParametresServiceNTStd>(u"Service"_qs + FGUID, u"Titre"_qs, QString(), FCheminCompletExe, QString(),
                                          QStringList(), TypeLoginChiffre(), TypeMotDePasseChiffre());
  }
  uint8_t GetEtat() override { return Joignable ? esaArrete : esaEteint; }
  bool Deverrouiller() override { return true; }
  void Verrouiller(bool) override {}
  // At the end of its construction the model knows only its GUID.
  void Connecter() override {
    FJournal->append(u"connecter "_qs + (FIdentifiantUnique.isEmpty() ? FGUID : FIdentifiantUnique));
  }
  void ModifierLibelles() override { FJournal->append(u"libelles demandes "_qs + FIdentifiantUnique); }

  // The state: stopped (reachable) or off.
  bool Joignable = false;

 private:
  QStringList* FJournal;
};

class TInstanciateurModeleEssai : public TObjetInterfacable, public IInstanciateurGestionServeurAdministre {
 public:
  TInstanciateurModeleEssai(IGestionTraitementDiffere* traitements, IInformationApplication* console,
                            QStringList* journal)
      : TObjetInterfacable(true), FTraitements(traitements), FConsole(console), FJournal(journal) {}
  IPtr<TGestionServeurAdministreSignale> Instancier(IInstanciateurPointDAttache* fabrique,
                                                    const QString& guid) override {
    Fabriques.emplace_back(fabrique);
    TGestionServeurAdministreSignale::TypeParametresSignale p;
    p.Traitements = FTraitements;
    p.InformationApplicationConsole = FConsole;
    p.FabriquePointDAttache = fabrique;
    p.GUID = guid;
    IPtr<TModeleServeurEssai> modele(Creer<TModeleServeurEssai>(p, FJournal));
    if (Rendre) Rendre(modele.get());
    return modele;
  }

  std::vector<IPtr<IInstanciateurPointDAttache>> Fabriques;
  // Called on each new model.
  std::function<void(TModeleServeurEssai*)> Rendre;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IInstanciateurGestionServeurAdministre>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  IPtr<IGestionTraitementDiffere> FTraitements;
  IPtr<IInformationApplication> FConsole;
  QStringList* FJournal;
};

}  // namespace orvane::test
