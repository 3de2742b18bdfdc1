#include "pages/ecrans/ouverture_bases_exemples.h"

#include "application/messages/message_simple.h"
#include "ui/drawing/mise_a_echelle.h"
#include "ui/selection/selection.h"

#include <QFileInfo>

namespace orvane {

namespace {

constexpr int32_t kLargeurMinSelection = 250;

int32_t ChoisirDansLaSelection(const QStringList& noms) {
  TOvSelec selection(STitreBasesExemples.Charger());
  TContenuSelecStrings contenu(noms, STitreBasesExemples.Charger());
  return selection.ExecuterSimple(&contenu, static_cast<int32_t>(noms.size()), -1, -1, cSelecModale | cSelecResizeable,
                                  0, MettreAEchelle(kLargeurMinSelection));
}

}  // namespace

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
  for (const TypeBaseExemple& e : exemples) noms << QFileInfo(e.NomFichier).fileName();
  const int32_t choix = Choisir ? Choisir(noms) : -1;
  if (choix >= 0 && choix < static_cast<int32_t>(exemples.size()))
    ouverture->OuvrirBaseExemple(exemples[static_cast<size_t>(choix)]);
}

}  // namespace orvane
