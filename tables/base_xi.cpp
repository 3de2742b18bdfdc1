/*
 * Builds, serves and destroys a group of tables with the objects they share. Construire runs the
 * declaration steps, which fill FTables and its class index FTablesParClasse, then hands out the
 * shared data and the positions. TraiterApresLecture looks up the processor registered for a
 * class, runs it and notes in the shared manager which tables grew.
 */
#include "tables/base_xi.h"

#include "foundation/containers/textes_conteneurs.h"
#include "tables/xi_client_serveur.h"

namespace orvane {

TBaseXi::TBaseXi()
    : FExtensions(std::make_unique<TDictionnaireExtensions>()),
      FObjetsPartages(std::make_unique<TDictionnaireObjetParClasse>(true)) {}

// The shared data goes last, because Construire gave its pointer to tables and base objects that
// are freed before it.
TBaseXi::~TBaseXi() {
  FExtensions->Vider();
  FExtensions.reset();
  FObjetsPartages.reset();
  FTraitements.clear();
  for (TObjetBaseXi* objet : FObjetsBase) objet->Free();
  FObjetsBase.clear();
  FTablesParClasse.clear();
  for (TCustomXi* table : FTables) table->Free();
  FTables.clear();
  FreeAndNil(FContexteBase);
}

void TBaseXi::Construire() {
  DeclarerAvantTables();
  DeclarerTables();
  DeclarerApresTables();
  DeclarerObjetsPartages();
  DeclarerFin();
  for (TCustomXi* table : FTables)
    if (auto* cs = dynamic_cast<TXiClientServeur_*>(table)) cs->SetContexteBase(FContexteBase);
  // The position is the index in FTables, so tables of other kinds count too: with a plain table
  // at 1, the client-server table after it still gets 2.
  for (size_t i = 0; i < FTables.size(); ++i)
    if (auto* cs = dynamic_cast<TXiClientServeur_*>(FTables[i])) cs->DefinirPosition(static_cast<int32_t>(i));
  for (TObjetBaseXi* objet : FObjetsBase) objet->DefinirContexteBase(FContexteBase);
}

TCustomXi* TBaseXi::Table(TClass classe) const {
  const auto it = FTablesParClasse.find(classe);
  return it == FTablesParClasse.end() ? nullptr : it->second;
}

TCustomXi* TBaseXi::TableALaPosition(int32_t position) const {
  if (position < 0 || position >= NombreTables()) throw ERangeError(SErreurVerificationEtendue);
  return FTables[static_cast<size_t>(position)];
}

TGestionArticlesInitiauxEtCommandes* TBaseXi::GestionArticlesInitiaux() const {
  return FObjetsPartages->Get<TGestionArticlesInitiauxEtCommandes>(true);
}

void TBaseXi::AjouterTable(TCustomXi* table) {
  if (FTablesParClasse.count(table->ClassType()) != 0) {
    // The call takes ownership even when it fails: a refused table is freed here, and the caller
    // must not use it again.
    table->Free();
    throw EListError(SDoublonsNonAutorises);
  }
  FTables.push_back(table);
  FTablesParClasse.emplace(table->ClassType(), table);
}

void TBaseXi::AjouterObjetBase(TObjetBaseXi* objet) { FObjetsBase.push_back(objet); }

void TBaseXi::DefinirContexteBase(TObject* contexte) {
  // Setting the same object again must not free it.
  if (contexte == FContexteBase) return;
  FreeAndNil(FContexteBase);
  FContexteBase = contexte;
}

void TBaseXi::EnregistrerTraitementApresLecture(TClass classe, IPtr<ITraitementApresLecture> traitement) {
  FTraitements[classe] = std::move(traitement);
}

void TBaseXi::TraiterApresLecture(TClass classe, bool option) {
  if (classe) {
    TraiterClasse(classe, option);
    return;
  }
  // The classes first: a processor may not change the list under the walk.
  std::vector<TClass> classes;
  classes.reserve(FTables.size());
  for (TCustomXi* table : FTables) classes.push_back(table->ClassType());
  for (TClass c : classes) TraiterClasse(c, option);
}

void TBaseXi::TraiterClasse(TClass classe, bool option) {
  const auto it = FTraitements.find(classe);
  TCustomXi* table = Table(classe);
  if (it == FTraitements.end() || !table) return;
  // This copy keeps the processor alive should it replace its own registration while it runs.
  const IPtr<ITraitementApresLecture> traitement = it->second;
  const int32_t nombreAvant = table->NombreArticles();
  TGestionArticlesInitiauxEtCommandes* gestion = GestionArticlesInitiaux();
  std::vector<int32_t> nombres;
  // Counts for the whole list, since processing one class may add articles to other tables.
  if (gestion) {
    nombres.reserve(FTables.size());
    for (TCustomXi* t : FTables) nombres.push_back(t->NombreArticles());
  }
  try {
    traitement->PreparerApresLecture(option);
    traitement->TraiterApresLecture(option);
    if (!option) traitement->CompleterApresLecture(nombreAvant);
  } catch (const std::exception&) {
    // Processing after reading never fails.
  }
  if (!gestion) return;
  // Reached after a swallowed exception too. Growth alone counts: {3, 5} becoming {3, 7} records
  // the second table's class. A table added meanwhile has no earlier count and is left out.
  for (size_t i = 0; i < nombres.size() && i < FTables.size(); ++i)
    if (FTables[i]->NombreArticles() > nombres[i]) gestion->FTablesModifiees.Add(FTables[i]->ClassType());
}

void TBaseXi::PurgerArticlesNonReferences() {
  // A listed class without a table gives nil, which the cast passes on, so it is skipped.
  for (TClass classe : ClassesTablesAPurger())
    if (auto* table = dynamic_cast<TXiClientServeur_*>(Table(classe))) table->PurgerArticlesNonReferences();
}

}  // namespace orvane
