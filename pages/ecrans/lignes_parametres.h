// The settings pages' groups laid out by the alignment model: a group
// stacks its rows at its top; a row holds its label in the page's label
// column, then its controls left to right at their own size, centred in
// the row's height, a filling control taking what the others leave and the
// controls after it against the row's right edge. The label column has one
// width on the whole page, so that labels and fields start at one x in
// every group.
//
//   AjouterLigne(groupe, libelle, {combo, frequence});
//   AjouterLigne(groupe, libelleRepertoire, {}, chemin, {parcourir,
//   reinitialiser}); AlignerColonneLibelles({libelle, libelleRepertoire,
//   libelleHeure}); AjusterLignes(groupe); groupe->AjusterHauteur();
//
// Main thread only.
#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

namespace orvane {

// The row, made a child of the container at its top, the row's controls
// made its children: the label (may be null), the controls after it, the
// filling one (may be null) and those against the right edge, each list
// left to right.
QWidget* AjouterLigne(QWidget* conteneur, QWidget* libelle, const std::vector<QWidget*>& aGauche,
                      QWidget* remplissant = nullptr, const std::vector<QWidget*>& aDroite = {});
// Puts the text at the container's top, wrapped to its width (AjusterHauteur
// gives it its height).
void AjouterTexteLigne(QWidget* conteneur, QWidget* texte);
// Gives every label the width of the widest caption.
void AlignerColonneLibelles(const std::vector<QWidget*>& libelles);
// Gives the row the height of its tallest control and centres the others.
void AjusterLigne(QWidget* ligne);
// Gives the container's rows their height and the wrapped texts at its top
// their height at its width, then lays it out.
void AjusterLignes(QWidget* conteneur);
// The margin between a page's edges and groups.
int32_t MargePage();

}  // namespace orvane
