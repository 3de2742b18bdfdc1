/*
 * Builds dialogue boxes that hold a caller's content widget above a row of buttons picked from a
 * set of bits. PlacerBoutonsBD and CalculerTailleBD work out the geometry from plain values; the
 * class gathers the measures from its widgets and applies the results. SetBoutons deletes and
 * recreates the row, and each later resize places the buttons again and fits the content between
 * header and button panel. A click or Escape records the choice in FBoutonClique and closes the
 * box, after which ShowModal returns ResultatModalBouton.
 */
#include "ui/forms/dialogues/boites_dialogue.h"

#include "ui/controls/controles_skin.h"
#include "ui/controls/utilitaires_controles.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/style_standard.h"
#include "ui/forms/fiches/cadre.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace orvane {

namespace {

struct DescriptionBoutonBD {
  const TexteRessource* caption;
  int32_t resultat;
};
// Indexed by button ordinal, so the entries must keep the enumeration's order. Several buttons
// share the result 1, and the deletion button shares that of Yes, so the result alone does not
// identify the button. Captions are pointers, and the text is loaded when CaptionBoutonBD is
// called.
const std::array<DescriptionBoutonBD, kNombreBoutonsBD> kBoutonsBD = {{
    {nullptr, 0},
    {&SBoutonOui, kResultatOui},
    {&SBoutonOuiPourTous, 14},
    {&SBoutonNon, kResultatNon},
    {&SBoutonNonPourTous, 13},
    {&SBoutonAnnuler, kResultatAnnuler},
    {&SBoutonValider, kResultatOk},
    {&SBoutonReessayer, 4},
    {&SBoutonVoirDonnees, 1},
    {&SBoutonExtraireDonnees, 1},
    {&SBoutonFermer, 1},
    {&SBoutonCreer, 0},
    {&SBoutonInterrompreBD, 0},
    {&SBoutonExporter, 1},
    {&SBoutonRapportErreur, 1},
    {&SBoutonSuppression, kResultatOui},
    {nullptr, 0},
}};

// The width of a minimised window at 96 DPI.
constexpr int32_t kLargeurFenetreMinimisee = 160;

// Only the ordinals 1 to 16 make buttons.
TOvBDBoutons Valides(TOvBDBoutons boutons) { return boutons & 0x1FFFEu; }

}  // namespace

// Gives an empty string for an ordinal beyond the table and for the entries without a caption, the
// first and the last.
QString CaptionBoutonBD(TOvBDBouton bouton) {
  const TexteRessource* caption = bouton < kNombreBoutonsBD ? kBoutonsBD[bouton].caption : nullptr;
  return caption ? caption->Charger() : QString();
}

int32_t ResultatModalBoutonBD(TOvBDBouton bouton) {
  return bouton < kNombreBoutonsBD ? kBoutonsBD[bouton].resultat : 0;
}

// Cancel wins over No to all, which wins over No. The fallback is returned even when the set does
// not contain it: a box with only OK gives OvBFermer.
TOvBDBouton BoutonAnnulation(TOvBDBoutons boutons) {
  for (const TOvBDBouton b : {OvBCancel, OvBNoToAll, OvBNo})
    if (ContientBouton(boutons, b)) return b;
  return OvBFermer;
}

// Close is the default only when it stands alone; otherwise Yes is preferred to OK. The result is
// either OvBAucun or a button of the set, which lets SetBoutons index the created buttons without
// a null test.
TOvBDBouton BoutonParDefaut(TOvBDBoutons boutons) {
  boutons = Valides(boutons);
  if (boutons == BD(OvBFermer)) return OvBFermer;
  for (const TOvBDBouton b : {OvBYes, OvBOK})
    if (ContientBouton(boutons, b)) return b;
  return OvBAucun;
}

// Fills the row from the right, highest ordinal first, so the lowest ordinal ends up leftmost.
// Taking a gap of 8 for illustration, two buttons of 75 by 25 in a panel of 400 by 32 go to x =
// 317 and x = 234, both at y = 3.
TypeRangeeBoutonsBD PlacerBoutonsBD(TOvBDBoutons boutons, const std::array<QSize, kNombreBoutonsBD>& tailles,
                                    QSize panneau, bool avecSkinData, int32_t margesFiche) {
  TypeRangeeBoutonsBD r;
  // A button outside the set keeps -1; the others are numbered from 0, left to right.
  r.ordresTabulation.fill(-1);
  boutons = Valides(boutons);
  if (boutons == 0) return r;
  int32_t x = panneau.width() - kEcartBoutonsBD;
  int32_t ordre = 0;
  // Summed apart from x, so the minimum width does not depend on the panel's current size.
  int32_t largeur = 1 + margesFiche;
  for (int32_t n = kNombreBoutonsBD - 1; n >= 1; --n) {
    if (!ContientBouton(boutons, static_cast<TOvBDBouton>(n))) continue;
    const QSize t = tailles[static_cast<size_t>(n)];
    r.rectangles[static_cast<size_t>(n)] =
        QRect(x - t.width(), (panneau.height() - t.height()) / 2, t.width(), t.height());
    x = x - t.width() - kEcartBoutonsBD;
    largeur += t.width() + (avecSkinData ? 0 : kSupplementBoutonSansSkin);
  }
  for (int32_t n = 1; n < kNombreBoutonsBD; ++n)
    if (ContientBouton(boutons, static_cast<TOvBDBouton>(n))) r.ordresTabulation[static_cast<size_t>(n)] = ordre++;
  r.largeurMinimale = largeur;
  return r;
}

TypeTailleBD CalculerTailleBD(const TypeContenuBD& contenu, bool tailleAuto, bool tailleMinimale,
                              int32_t largeurCaption, int32_t bordure, int32_t hauteurEnTete,
                              int32_t hauteurPanneauBoutons, int32_t dpi) {
  TypeTailleBD t;
  // Without content the box gets a default area of 300 by 100 at 96 DPI; with no border or header
  // and 36 for the button panel, that makes 300 by 136.
  if (!contenu.present) {
    t.client = QSize(MettreAEchelleDPI(300, dpi) + 2 * bordure,
                     MettreAEchelleDPI(100, dpi) + hauteurEnTete + hauteurPanneauBoutons);
    return t;
  }
  int32_t largeur = contenu.taille.width();
  int32_t hauteur = contenu.taille.height();
  if (tailleAuto) {
    // The size measured from the children replaces the content's own size, and only then is the
    // width raised to fit the caption.
    if (contenu.mesureParEnfants) {
      largeur = contenu.tailleNecessaire.width();
      hauteur = contenu.tailleNecessaire.height();
    }
    largeur = std::max(largeur, largeurCaption);
  }
  if (tailleMinimale) {
    largeur = std::max(largeur, MettreAEchelleDPI(450, dpi));
    hauteur = std::max(hauteur, MettreAEchelleDPI(80, dpi));
  }
  // Applied after the minimum, so the content's own limit wins: a content limited to 60 stays at
  // 60 even when 80 was asked for. Zero means no limit.
  if (contenu.hauteurMaximale != 0) hauteur = std::min(hauteur, contenu.hauteurMaximale);
  const TMarges& m = contenu.marges;
  // A content of 200 by 100 with margins 5, 10, 5 and 5 (left, top, right, bottom), no border or
  // header and a button panel of 36 is placed at (5, 10) in a client area of 210 by 151.
  t.contenu = QRect(m.Left, bordure + m.Top + hauteurEnTete, largeur, hauteur);
  t.client = QSize(2 * bordure + largeur + m.Left + m.Right,
                   2 * bordure + hauteur + m.Top + m.Bottom + hauteurEnTete + hauteurPanneauBoutons);
  return t;
}

TOvCustomBoiteDeDialogue::TOvCustomBoiteDeDialogue(QWidget* proprietaire, TOvBDBoutons boutons, const QString& titre,
                                                   QWidget* contenu)
    : TOvSkinForm(proprietaire, titre, 1), FContenu(contenu) {
  FDPI = CurrentPPI(this);
  FEpaisseurBord = 3;
  FTailleAuto = true;
  if (FContenu) {
    // The box places the content itself in PlacerContenu, so automatic alignment is switched off.
    SetAlign(FContenu, alNone);
    FContenu->setParent(this);
    FLargeurContenu = FContenu->width();
    FHauteurContenu = FContenu->height();
    const int32_t gauche = MettreAEchelleDPI(5, CurrentPPI(FContenu));
    SetMargins(FContenu, {gauche, MettreAEchelleDPI(10, CurrentPPI(FContenu)), gauche, gauche});
  }
  // Has to come before SetBoutons, because CreerBoutons reads both arrays. Ordinal 0 stands for no
  // button and stays inactive.
  for (size_t n = 0; n < kNombreBoutonsBD; ++n) {
    FActifs[n] = n != 0;
    FCaptions[n] = CaptionBoutonBD(static_cast<TOvBDBouton>(n));
  }
  FPanneauBoutons = new TOvSkinPanel(this);
  SetMargins(FPanneauBoutons, {0, 4, 0, 0});
  FPanneauBoutons->resize(FPanneauBoutons->width(), 32);
  FPanneauBoutons->SetParentColor(false);
  SetAlign(FPanneauBoutons, alBottom);
  SetAlignWithMargins(FPanneauBoutons, true);
  AppliquerCouleurFond(this, CouleurFondPanneau());
  FPanneauBoutons->SetColor(CouleurFondPanneau());
  InitialiserEnTete();
  SetTitre(titre);
  if (Valides(boutons) != 0)
    SetBoutons(boutons);
  else
    FPanneauBoutons->hide();
  // The creation ends here, so that what the caller sets afterwards (a
  // content size, the box's size) is not undone at the first show.
  TerminerCreation();
}

TOvCustomBoiteDeDialogue::~TOvCustomBoiteDeDialogue() {
  // The content is the caller's: it survives the box.
  if (FContenu && !FPossedeContenu && FContenu->parentWidget() == this) {
    // Detached here because the QWidget destructor would otherwise delete the content along with
    // the other children.
    FContenu->hide();
    FContenu->setParent(nullptr);
  }
  for (TOvButton*& b : FBoutonsCrees) {
    delete b;
    b = nullptr;
  }
}

void TOvCustomBoiteDeDialogue::SetTitre(const QString& titre) { setWindowTitle(titre); }

int32_t TOvCustomBoiteDeDialogue::Afficher(bool) { return ShowModal(); }

void TOvCustomBoiteDeDialogue::SetBoutons(TOvBDBoutons boutons) {
  // Zero during the rebuild, so a resize or layout event arriving meanwhile does not try to place
  // buttons that are being deleted.
  FBoutons = 0;
  FLargeurs.fill(0);
  for (TOvButton*& b : FBoutonsCrees) {
    delete b;
    b = nullptr;
  }
  FBoutons = Valides(boutons);
  FPanneauBoutons->setVisible(FBoutons != 0);
  if (FBoutons == 0) return;
  CreerBoutons();
  if (const TOvBDBouton defaut = BoutonParDefaut(FBoutons); defaut != OvBAucun) FBoutonsCrees[defaut]->SetDefault(true);
  PlacerBoutons();
  AjusterLargeurMinimale();
}

void TOvCustomBoiteDeDialogue::CreerBoutons() {
  for (int32_t n = kNombreBoutonsBD - 1; n >= 1; --n) {
    if (!ContientBouton(FBoutons, static_cast<TOvBDBouton>(n))) continue;
    auto* b = new TOvButton(FPanneauBoutons);
    b->SetCaption(FCaptions[static_cast<size_t>(n)]);
    b->setEnabled(FActifs[static_cast<size_t>(n)]);
    // A button is at least 75 wide at 96 DPI and grows with its caption. The width is kept in
    // FLargeurs, from which AjusterLargeurMinimale later computes the box's minimum.
    b->resize(std::max(MettreAEchelleDPI(75, FDPI), b->sizeHint().width()), MettreAEchelleDPI(25, FDPI));
    QObject::connect(b, &QPushButton::clicked, this, [this, b] { BoutonClic(b); });
    b->show();
    FBoutonsCrees[static_cast<size_t>(n)] = b;
    FLargeurs[static_cast<size_t>(n)] = b->width();
  }
}

void TOvCustomBoiteDeDialogue::PlacerBoutons() {
  std::array<QSize, kNombreBoutonsBD> tailles{};
  for (size_t n = 0; n < kNombreBoutonsBD; ++n)
    if (FBoutonsCrees[n]) tailles[n] = FBoutonsCrees[n]->size();
  // Only the rectangles are used here, so the skin and margin arguments, which affect just the
  // minimum width, are given fixed values.
  const TypeRangeeBoutonsBD r = PlacerBoutonsBD(FBoutons, tailles, FPanneauBoutons->size(), true, 0);
  QWidget* precedent = nullptr;
  for (size_t n = 1; n < kNombreBoutonsBD; ++n) {
    TOvButton* b = FBoutonsCrees[n];
    if (!b) continue;
    b->setGeometry(r.rectangles[n]);
    // Chaining in ordinal order makes Tab move from left to right, as the buttons are placed.
    if (precedent) QWidget::setTabOrder(precedent, b);
    precedent = b;
  }
}

void TOvCustomBoiteDeDialogue::AjusterLargeurMinimale() {
  if (FBoutons == 0) {
    setMinimumWidth(0);
    return;
  }
  std::array<QSize, kNombreBoutonsBD> tailles{};
  // Only the widths count in the result, so a height of 1 will do.
  for (size_t n = 0; n < kNombreBoutonsBD; ++n) tailles[n] = QSize(FLargeurs[n], 1);
  const QMargins marges = contentsMargins();
  setMinimumWidth(PlacerBoutonsBD(FBoutons, tailles, FPanneauBoutons->size(),
                                  const_cast<TOvCustomBoiteDeDialogue*>(this)->GetOvSkinData() != nullptr,
                                  marges.left() + marges.right())
                      .largeurMinimale);
}

void TOvCustomBoiteDeDialogue::SetTailleContenu(int32_t largeur, int32_t hauteur) {
  if (FContenu) FContenu->resize(largeur, hauteur);
  // Cleared before the adjustment; otherwise the children or the caption could override the size
  // just given.
  FTailleAuto = false;
  AjusterTailleAuContenu(false);
}

void TOvCustomBoiteDeDialogue::AjusterTailleAuContenu(bool tailleMinimale) {
  TypeContenuBD c;
  c.present = FContenu != nullptr;
  if (FContenu) {
    FContenu->setVisible(true);
    c.taille = FContenu->size();
    const bool conteneur =
        dynamic_cast<TOvCustomFrame*>(FContenu.data()) || dynamic_cast<TOvCustomForm*>(FContenu.data());
    // Only a frame or form with at least one direct child is measured through its children; other
    // contents keep their own size.
    c.mesureParEnfants =
        conteneur && !FContenu->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty();
    if (c.mesureParEnfants && FTailleAuto) c.tailleNecessaire = TailleNecessaireContenu(FContenu, true);
    // QWIDGETSIZE_MAX is Qt's value for no limit, turned here into the 0 that CalculerTailleBD
    // expects.
    c.hauteurMaximale = FContenu->maximumHeight() == QWIDGETSIZE_MAX ? 0 : FContenu->maximumHeight();
    c.marges = Margins(FContenu);
  }
  // Leaves room beside the title: a caption 200 pixels wide asks for 360 at 96 DPI.
  const int32_t largeurCaption =
      QFontMetrics(font()).horizontalAdvance(windowTitle()) + MettreAEchelleDPI(kLargeurFenetreMinimisee, FDPI);
  const TypeTailleBD t = CalculerTailleBD(c, FTailleAuto, tailleMinimale, largeurCaption, 0, HauteurEnTete(),
                                          HauteurPanneauBoutons(), FDPI);
  if (FContenu) {
    FContenu->setGeometry(t.contenu);
    FLargeurContenu = t.contenu.width();
    FHauteurContenu = t.contenu.height();
  } else {
    FLargeurContenu = FHauteurContenu = 0;
  }
  const QMargins marges = contentsMargins();
  // The computed size covers only the client area, so the box's own contents margins are added.
  resize(t.client.width() + marges.left() + marges.right(), t.client.height() + marges.top() + marges.bottom());
}

void TOvCustomBoiteDeDialogue::PlacerContenu() {
  // isVisibleTo ignores whether the box itself is shown, so the content is also placed before the
  // first show.
  if (!FContenu || !FContenu->isVisibleTo(this)) return;
  // The content follows the box's size, inside its margins, between the
  // header and the button panel.
  const TMarges m = Margins(FContenu);
  const QRect client = contentsRect();
  const int32_t haut = client.top() + m.Top + HauteurEnTete();
  // The bottom of a QRect is its last row inside, hence the + 1. A client height of 151 less a
  // panel of 36 and margins of 5 and 10 gives back a content height of 100, in agreement with
  // CalculerTailleBD. A box too small for its parts gives 0, not a negative size.
  FContenu->setGeometry(client.left() + m.Left, haut, std::max(0, client.width() - m.Left - m.Right),
                        std::max(0, client.bottom() + 1 - HauteurPanneauBoutons() - m.Bottom - haut));
}

// The state is remembered even when the button does not exist yet; CreerBoutons applies it on
// creation.
void TOvCustomBoiteDeDialogue::SetBoutonActif(TOvBDBouton bouton, bool actif) {
  if (bouton == OvBAucun || bouton >= kNombreBoutonsBD) return;
  FActifs[bouton] = actif;
  ActualiserBoutons();
}

void TOvCustomBoiteDeDialogue::ActualiserBoutons() {
  for (size_t n = kNombreBoutonsBD - 1; n >= 1; --n)
    if (FBoutonsCrees[n]) FBoutonsCrees[n]->setEnabled(FActifs[n]);
  update();
}

void TOvCustomBoiteDeDialogue::SetActionBouton(TOvBDBouton bouton, std::function<void(QObject*)> action) {
  if (bouton == OvBAucun || bouton >= kNombreBoutonsBD) return;
  FActions[bouton] = std::move(action);
}

void TOvCustomBoiteDeDialogue::DonnerFocusBouton(TOvBDBouton bouton) {
  // Falls back to the panel when the button is not in the box or the ordinal is out of range.
  QWidget* cible = bouton < kNombreBoutonsBD && FBoutonsCrees[bouton] ? static_cast<QWidget*>(FBoutonsCrees[bouton])
                                                                      : FPanneauBoutons;
  try {
    DonnerFocusSiPossible(cible);
  } catch (const std::exception&) {
    // A control that cannot take the focus leaves it where it is.
  }
}

int32_t TOvCustomBoiteDeDialogue::HauteurPanneauBoutons() const {
  // A panel hidden for lack of buttons takes no height, not even its top margin.
  if (FPanneauBoutons->isHidden()) return 0;
  return FPanneauBoutons->height() + Margins(FPanneauBoutons).Top;
}

// The search starts at the parent, so a box passed in does not find itself but only a box around
// it.
TOvCustomBoiteDeDialogue* TOvCustomBoiteDeDialogue::BoiteDeDialogueParente(const QObject* controle) {
  if (!controle || !controle->isWidgetType()) return nullptr;
  for (QWidget* w = static_cast<const QWidget*>(controle)->parentWidget(); w; w = w->parentWidget())
    if (auto* boite = dynamic_cast<TOvCustomBoiteDeDialogue*>(w)) return boite;
  return nullptr;
}

int32_t TOvCustomBoiteDeDialogue::ShowModal() {
  // The owner becomes the popup parent only when it is itself a form.
  if (QWidget* proprietaire = parentWidget(); proprietaire && dynamic_cast<TOvCustomForm*>(proprietaire))
    SetPopupParent(proprietaire);
  ExecuterModal();
  return ResultatModalBouton();
}

void TOvCustomBoiteDeDialogue::ApresCreation() {
  SetPosition(poOwnerFormCenter);
  AjusterTailleAuContenu(false);
}

void TOvCustomBoiteDeDialogue::ApresAffichage() {
  TOvSkinForm::ApresAffichage();
  // Computed again here because the result depends on the contents margins and the skin data,
  // which are read afresh.
  AjusterLargeurMinimale();
}

TOvButton* TOvCustomBoiteDeDialogue::Bouton(TOvBDBouton bouton) const {
  return bouton < kNombreBoutonsBD ? FBoutonsCrees[bouton] : nullptr;
}

void TOvCustomBoiteDeDialogue::BoutonClic(QObject* sender) {
  const auto trouve = std::find(FBoutonsCrees.begin(), FBoutonsCrees.end(), sender);
  // The null test is needed: a null sender would match the first empty slot of the array.
  if (trouve == FBoutonsCrees.end() || !sender) return;
  const auto bouton = static_cast<TOvBDBouton>(trouve - FBoutonsCrees.begin());
  // OvBInfo runs its action but leaves the box open and the recorded choice unchanged. For the
  // other buttons the choice is recorded before the action runs, and the box closes after it.
  if (bouton != OvBInfo) FBoutonClique = bouton;
  if (ContientBouton(FBoutons, bouton) && FActions[bouton]) FActions[bouton](sender);
  if (bouton != OvBInfo) close();
}

void TOvCustomBoiteDeDialogue::keyPressEvent(QKeyEvent* evenement) {
  // Only a bare Escape in a box that is not embedded closes it; other keys go to the base class.
  if (evenement->key() == Qt::Key_Escape && evenement->modifiers() == Qt::NoModifier && !EstIncorporee()) {
    // Escape stands for the cancelling button, without its action.
    evenement->accept();
    FBoutonClique = BoutonAnnulation(FBoutons);
    close();
    return;
  }
  TOvSkinForm::keyPressEvent(evenement);
}

void TOvCustomBoiteDeDialogue::resizeEvent(QResizeEvent* evenement) {
  TOvSkinForm::resizeEvent(evenement);
  if (FBoutons != 0) PlacerBoutons();
  PlacerContenu();
}

bool TOvCustomBoiteDeDialogue::event(QEvent* evenement) {
  if (int32_t ancien = 0; ResolutionChangee(this, evenement, FDPI, ancien)) {
    const bool resultat = TOvSkinForm::event(evenement);
    // The base class handles the change first, then the border thickness is converted from the old
    // resolution to the new one.
    ChangeScale(FDPI, ancien);
    return resultat;
  }
  if (evenement->type() == QEvent::LayoutRequest && FBoutons != 0) PlacerBoutons();
  return TOvSkinForm::event(evenement);
}

void TOvCustomBoiteDeDialogue::ChangeScale(int32_t m, int32_t d) {
  if (d == 0 || m == d) return;
  // MulDiv rounds half away from zero.
  const int64_t produit = static_cast<int64_t>(FEpaisseurBord) * m;
  // Adding half of d before dividing rounds to nearest: from 96 to 144 a border of 3 becomes (432
  // + 48) / 96 = 5. The 64-bit product cannot overflow.
  FEpaisseurBord = static_cast<int32_t>((produit + d / 2) / d);
}

TOvBoiteDeDialogueGenerale::TOvBoiteDeDialogueGenerale(QWidget* proprietaire, TOvBDBoutons boutons,
                                                       const QString& titre, QWidget* contenu)
    : TOvCustomBoiteDeDialogue(proprietaire, boutons, titre, contenu) {
  SetSansBordure(false);
}

void TOvBoiteDeDialogueGenerale::paintEvent(QPaintEvent* evenement) {
  TOvCustomBoiteDeDialogue::paintEvent(evenement);
  // The outline is drawn only for a box without a border.
  if (!SansBordure()) return;
  QPainter peintre(this);
  peintre.setPen(CouleurQt(CouleurTrait()));
  // A one-pixel pen draws the right and bottom edges just outside the rectangle's size, so it is
  // shrunk by 1 to keep them inside the box.
  peintre.drawRect(rect().adjusted(0, 0, -1, -1));
}

// The first pass finds the widest size hint and the second makes it the minimum of each button, so
// a layout may still widen them. Null entries are skipped in both.
void AlignerGroupeBoutons(std::initializer_list<QAbstractButton*> boutons) {
  int largeur = 0;
  for (QAbstractButton* b : boutons)
    if (b) largeur = std::max(largeur, b->sizeHint().width());
  for (QAbstractButton* b : boutons)
    if (b) b->setMinimumWidth(largeur);
}

}  // namespace orvane
