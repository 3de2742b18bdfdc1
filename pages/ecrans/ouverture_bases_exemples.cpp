/*
 * Finds the example bases and hands one of them to the opener. When several exist, the choice
 * passes through the replaceable Choisir function, which by default runs a modal selection over
 * TContenuBasesExemples. What comes back is a position, not a name, so the names must be listed in
 * the order of the examples read.
 */
#include "pages/ecrans/ouverture_bases_exemples.h"

#include "application/messages/message_simple.h"
#include "ui/selection/selection.h"

#include <QFileInfo>

namespace orvane {

namespace {

constexpr int32_t kLargeurMinSelection = 250;

int32_t ChoisirDansLaSelection(const QStringList& noms) {
  TOvSelec selection(STitreBasesExemples.Charger());
  TContenuBasesExemples contenu(noms);
  selection.Liste()->DefinirColonnes({0}, {-kLargeurMinSelection});
  if (selection.Executer(&contenu, cSelecModale | cSelecResizeable, 0) != kResultatOk) return -1;
  return contenu.IndiceChoisi();
}

}  // namespace

TContenuBasesExemples::TContenuBasesExemples(const QStringList& noms)
    : TContenuSelecAff(new TTableAffBasesExemples(noms)) {}

QString TContenuBasesExemples::GetTitre(TListeSelec*, int32_t, TypeLigneTitre) { return STitreBasesExemples.Charger(); }

int32_t TContenuBasesExemples::IndiceChoisi() const {
  const TypeEnsemble<Cardinal>& choisis = NumerosCoches();
  // With nothing chosen the set is empty, and choisis[0] must not be read.
  const TypeAffBaseExemple* ligne = choisis.IsEmpty() ? nullptr : TableAff()->XiAff()->ArticleEnPlace(choisis[0]);
  return ligne ? ligne->Indice : -1;
}

TGestionOuvertureBasesExemples::TGestionOuvertureBasesExemples() : Choisir(ChoisirDansLaSelection) {}

void TGestionOuvertureBasesExemples::Ouvrir(IGestionOuvertureFichierBaseExemple* ouverture) {
  if (!ouverture) return;
  const TypeBasesExemples exemples = LireBasesExemples(Dossier, ProfondeurMax);
  if (exemples.empty()) {
    AfficherInformation(SAucuneBaseExempleTrouvee.Charger(), QString());
    return;
  }
  if (exemples.size() == 1) {
    ouverture->OuvrirBaseExemple(exemples.front());
    return;
  }
  QStringList noms;
  // Two examples from different folders may show the same file name; the position still tells them
  // apart.
  for (const TypeBaseExemple& e : exemples) noms << QFileInfo(e.NomFichier).fileName();
  const int32_t choix = Choisir ? Choisir(noms) : -1;
  // Choisir can be replaced by the caller, so its answer is checked against the list; -1 opens
  // nothing.
  if (choix >= 0 && choix < static_cast<int32_t>(exemples.size()))
    ouverture->OuvrirBaseExemple(exemples[static_cast<size_t>(choix)]);
}

}  // namespace orvane
