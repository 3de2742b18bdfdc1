#include "ui/lists/grille/infos_libelle.h"

#include "foundation/base/format.h"
#include "foundation/text/chaines.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/skin/utilitaires_couleur.h"
#include "ui/lists/grille/orvane_liste.h"

#include <QPalette>

#include <algorithm>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SSelectionCellules, "%dx%d");

// --- TInfosLibelle

void TInfosLibelle::CreateLib(IPanneauLibelles* liste, TOvLabel* label) {
  FSkinListe = liste;
  FLabel = label;
  FAutomatique = true;
  FAutosize = true;
  FCustomColor = clNone;
  FCustomFontColor = clNone;
}

TAlignment TInfosLibelle::Alignment() const {
  if (!FLabel) return kAlignementGauche;
  const Qt::Alignment a = FLabel->alignment();
  return (a & Qt::AlignRight) ? kAlignementDroite : (a & Qt::AlignHCenter) ? kAlignementCentre : kAlignementGauche;
}

void TInfosLibelle::SetAlignment(TAlignment alignement) {
  if (!FLabel) return;
  const Qt::Alignment h = alignement == kAlignementDroite   ? Qt::AlignRight
                          : alignement == kAlignementCentre ? Qt::AlignHCenter
                                                            : Qt::AlignLeft;
  FLabel->setAlignment(h | Qt::AlignVCenter);
}

QString TInfosLibelle::Caption() const { return FLabel ? FLabel->Caption() : QString(); }

void TInfosLibelle::SetCaption(const QString& texte) {
  if (FLabel) FLabel->SetCaption(texte);
  if (FSkinListe) FSkinListe->DisposerBarreLibelles();
}

bool TInfosLibelle::Visible() const { return FLabel && !FLabel->isHidden(); }

void TInfosLibelle::SetVisible(bool valeur) {
  if (FLabel) FLabel->setVisible(valeur);
  if (FSkinListe) FSkinListe->MettreAJourVisibiliteBarreLibelles();
}

void TInfosLibelle::SetAutosize(bool valeur) {
  FAutosize = valeur;
  if (FSkinListe) FSkinListe->DisposerBarreLibelles();
}

QString TInfosLibelle::Hint() const { return FLabel ? FLabel->Hint() : QString(); }

void TInfosLibelle::SetHint(const QString& hint) {
  if (FLabel) FLabel->SetHint(hint);
}

void TInfosLibelle::SetCustomColor(TColor couleur) {
  if (couleur == FCustomColor) return;
  FCustomColor = couleur;
  if (FSkinListe) FSkinListe->MettreAJourLibelles();
}

void TInfosLibelle::SetFontColor(TColor couleur) {
  if (couleur == FCustomFontColor) return;
  FCustomFontColor = couleur;
  if (FSkinListe) FSkinListe->MettreAJourLibelles();
}

void TInfosLibelle::AppliquerCouleurs(TColor fond, TColor texte) {
  if (!FLabel) return;
  QPalette palette = FLabel->palette();
  palette.setColor(QPalette::Window, CouleurQt(fond));
  FLabel->setPalette(palette);
  FLabel->setAutoFillBackground(true);
  FLabel->SetCouleurPolice(texte);
}

// --- Writing the labels

QString TexteNombreLignes(int64_t nombre) { return EntierAvecSeparateurMilliers(nombre); }

QString TexteSelection(const TOrvaneListe& grille) {
  if (!(grille.Options() & goCellSelect)) return TexteNombreLignes(grille.NombreLignesSelectionnees());
  const TOrvaneListe::TGridCellsSelection& cellules = grille.CellulesSelectionnees();
  std::vector<int32_t> colonnes;
  std::vector<int32_t> lignes;
  colonnes.reserve(cellules.size());
  lignes.reserve(cellules.size());
  for (const TListCoord& c : cellules) {
    colonnes.push_back(c.X);
    lignes.push_back(c.Y);
  }
  const auto distincts = [](std::vector<int32_t>& valeurs) {
    std::sort(valeurs.begin(), valeurs.end());
    return static_cast<int32_t>(std::unique(valeurs.begin(), valeurs.end()) - valeurs.begin());
  };
  const int32_t nombreColonnes = distincts(colonnes);
  const int32_t nombreLignes = distincts(lignes);
  if (nombreColonnes < 2 || nombreLignes < 2) return TexteNombreLignes(static_cast<int64_t>(cellules.size()));
  return Format(SSelectionCellules, {nombreLignes, nombreColonnes});
}

void MettreAJourLibelles(TOrvaneListe& grille, TInfosLibelle& extraction, TInfosLibelle& selection,
                         TColor couleurParent) {
  if (extraction.Visible()) {
    if (extraction.Automatique()) extraction.SetCaption(TexteNombreLignes(grille.NombreLignes()));
    const TColor fond = extraction.CustomColor() == clNone ? couleurParent : extraction.CustomColor();
    const TColor texte = extraction.FontColor() != clNone ? extraction.FontColor() : CouleurTexteContrastee(fond);
    extraction.AppliquerCouleurs(fond, texte);
  }
  if (selection.Visible()) {
    if (selection.CustomColor() != clNone)
      selection.AppliquerCouleurs(selection.CustomColor(), CouleurTexteContrastee(selection.CustomColor()));
    else if (grille.NombreLignesSelectionnees() > 0 || !grille.CellulesSelectionnees().empty())
      selection.AppliquerCouleurs(grille.CouleurSelectionListe(), CouleurTexteSelection());
    else
      selection.AppliquerCouleurs(clGray, clBlack);
    if (selection.Automatique()) selection.SetCaption(TexteSelection(grille));
  }
}

}  // namespace orvane
