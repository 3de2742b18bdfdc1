/*
 * Builds settings rows from aligned child widgets and computes their heights and margins.
 * AjouterLigne creates a row, marks it with a property and sizes it once; AjusterLignes later
 * finds the marked rows in a container and sizes them again, along with wrapped texts. Label
 * widths should be evened out with AlignerColonneLibelles before that last pass, which lays
 * everything out.
 */
#include "pages/ecrans/lignes_parametres.h"

#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/skin/mise_a_echelle.h"

#include <QLabel>

#include <algorithm>

namespace orvane {

namespace {

// The mark by which AjusterLignes tells rows from the container's other children.
constexpr char kLigneParametre[] = "ov_ligne_parametre";
// These gaps are unscaled; each use passes them through MettreAEchelle.
constexpr int32_t kEcartControles = 6;
constexpr int32_t kEcartLibelle = 8;
constexpr int32_t kEcartLignes = 4;

// The control's own size: the one set by code, else its size hint.
void DonnerTaille(QWidget* controle) {
  if (!controle->testAttribute(Qt::WA_Resized)) controle->resize(controle->sizeHint());
}

void Aligner(QWidget* controle, QWidget* ligne, TAlign align) {
  controle->setParent(ligne);
  DonnerTaille(controle);
  SetAlign(controle, align);
  SetAlignWithMargins(controle, true);
}

// A label is measured by its hint, so a height given to it by the alignment does not feed back
// into the row's.
int32_t HauteurPropre(const QWidget* controle) {
  const auto* libelle = qobject_cast<const QLabel*>(controle);
  return libelle ? libelle->sizeHint().height() : TailleExplicite(controle).height();
}

}  // namespace

QWidget* AjouterLigne(QWidget* conteneur, QWidget* libelle, const std::vector<QWidget*>& aGauche, QWidget* remplissant,
                      const std::vector<QWidget*>& aDroite) {
  auto* ligne = new QWidget(conteneur);
  ligne->setProperty(kLigneParametre, true);
  SetAlign(ligne, alTop);
  SetMargins(ligne, {0, 0, 0, MettreAEchelle(kEcartLignes)});
  SetAlignWithMargins(ligne, true);
  if (auto* texte = qobject_cast<QLabel*>(libelle)) texte->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  if (libelle) Aligner(libelle, ligne, alLeft);
  // Children on the same side are placed in the order they are added, so the label must come
  // before these.
  for (QWidget* c : aGauche) Aligner(c, ligne, alLeft);
  // The first right-aligned child is the rightmost.
  for (auto it = aDroite.rbegin(); it != aDroite.rend(); ++it) Aligner(*it, ligne, alRight);
  if (remplissant) Aligner(remplissant, ligne, alClient);
  // The keyboard goes left to right.
  std::vector<QWidget*> ordre(aGauche);
  if (remplissant) ordre.push_back(remplissant);
  ordre.insert(ordre.end(), aDroite.begin(), aDroite.end());
  // Chains neighbours in pairs; the label is left out, and a row with fewer than two controls
  // needs no chain.
  for (size_t i = 1; i < ordre.size(); ++i) QWidget::setTabOrder(ordre[i - 1], ordre[i]);
  AjusterLigne(ligne);
  return ligne;
}

// Word wrap is left to the caller, and AjusterLignes gives a height only to labels that have it
// on.
void AjouterTexteLigne(QWidget* conteneur, QWidget* texte) {
  texte->setParent(conteneur);
  SetAlign(texte, alTop);
  SetMargins(texte, {0, 0, 0, MettreAEchelle(kEcartLignes)});
  SetAlignWithMargins(texte, true);
}

void AlignerColonneLibelles(const std::vector<QWidget*>& libelles) {
  int32_t largeur = 0;
  for (const QWidget* l : libelles) largeur = std::max(largeur, l->sizeHint().width());
  // Each label keeps its own height. Hints of 60, 90 and 75 make all three 90 wide.
  for (QWidget* l : libelles) l->resize(largeur, l->height());
}

void AjusterLigne(QWidget* ligne) {
  int32_t hauteur = 0;
  for (QObject* o : ligne->children())
    if (o->isWidgetType() && !static_cast<QWidget*>(o)->isHidden())
      hauteur = std::max(hauteur, HauteurPropre(static_cast<QWidget*>(o)));
  const int32_t ecart = MettreAEchelle(kEcartControles);
  for (QObject* o : ligne->children()) {
    if (!o->isWidgetType()) continue;
    auto* c = static_cast<QWidget*>(o);
    const int32_t h = HauteurPropre(c);
    // The odd pixel goes below: a control 20 high in a row of 25 gets 2 above and 3 below, so
    // margins and control always add up to the row.
    const int32_t haut = (hauteur - h) / 2;
    const TAlign align = Align(c);
    // The gap is put on the side facing the row's middle; a filling control has none, as its
    // neighbours already bring theirs.
    const int32_t gauche = align == alRight ? ecart : 0;
    const int32_t droite = align == alLeft ? (qobject_cast<QLabel*>(c) ? MettreAEchelle(kEcartLibelle) : ecart) : 0;
    SetMargins(c, {gauche, haut, droite, hauteur - h - haut});
  }
  ligne->resize(ligne->width(), hauteur);
}

int32_t MargePage() { return MettreAEchelle(8); }

void AjusterLignes(QWidget* conteneur) {
  // The texts' widths first.
  AlignerControles(conteneur);
  for (QObject* o : conteneur->children()) {
    if (!o->isWidgetType()) continue;
    auto* c = static_cast<QWidget*>(o);
    if (c->property(kLigneParametre).toBool()) AjusterLigne(c);
    // The height depends on the width, so a text that has no width yet is skipped.
    if (auto* texte = qobject_cast<QLabel*>(c); texte && texte->wordWrap() && Align(c) == alTop && c->width() > 0)
      c->resize(c->width(), texte->heightForWidth(c->width()));
  }
  // Laid out a second time because the new heights move whatever is stacked below.
  AlignerControles(conteneur);
}

}  // namespace orvane
