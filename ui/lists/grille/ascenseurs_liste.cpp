/*
 * Builds the two scroll panels beside a grid: a bar along each axis, extraction and selection
 * labels on the horizontal one, tool and level buttons on the vertical one. A bar movement reaches
 * SurDefilement, which turns the scroll code into a first visible column or row, hands it to the
 * grid and gives the bar a position aligned on an element. That computation is written once, over
 * an axis of prefix sums that each panel supplies for its columns or rows. The grid remains the
 * reference: when a scroll ends, the bar is set again from the grid's first visible element.
 * Visibility changes go back to the owning panel, which lays everything out again or defers the
 * work while its layout is blocked.
 */
#include "ui/lists/grille/ascenseurs_liste.h"

#include "application/skin/couleur.h"
#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/lists/elements/controles_cellule.h"
#include "ui/lists/grille/orvane_liste.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(SHintRecherche, "Rechercher dans les lignes affichées");
OV_TEXTE_RESSOURCE(SHintCle, "Personnaliser les colonnes de la liste");
OV_TEXTE_RESSOURCE(SHintDeploiement, "Tout réduire / Tout déployer");
OV_TEXTE_RESSOURCE(SHintFamilles, "Ordonner par rubrique de famille");
OV_TEXTE_RESSOURCE(SHintListeSimple, "Présenter en liste simple");
OV_TEXTE_RESSOURCE(SHintExport, "Copier la liste (format CSV)");
OV_TEXTE_RESSOURCE(SHintImport, "Importer la liste (format CSV)");
OV_TEXTE_RESSOURCE(SHintFlecheHaut, "Intervertir cet élément avec le précédent");
OV_TEXTE_RESSOURCE(SHintFlecheBas, "Intervertir cet élément avec le suivant");
// HintNiveau finds these by level number through its own table, so another level needs both a text
// here and an entry there.
OV_TEXTE_RESSOURCE(SHintNiveau1, "Réduire / Déployer le 1er niveau");
OV_TEXTE_RESSOURCE(SHintNiveau2, "Réduire / Déployer le 2ème niveau");
OV_TEXTE_RESSOURCE(SHintNiveau3, "Réduire / Déployer le 3ème niveau");
OV_TEXTE_RESSOURCE(SHintNiveau4, "Réduire / Déployer le 4ème niveau");
OV_TEXTE_RESSOURCE(SHintNiveau5, "Réduire / Déployer le 5ème niveau");
OV_TEXTE_RESSOURCE(SHintNiveau6, "Réduire / Déployer le 6ème niveau");
OV_TEXTE_RESSOURCE(SHintNiveau7, "Réduire / Déployer le 7ème niveau");
OV_TEXTE_RESSOURCE(SHintNiveau8, "Réduire / Déployer le 8ème niveau");
OV_TEXTE_RESSOURCE(SHintNiveau9, "Réduire / Déployer le 9ème niveau");
OV_TEXTE_RESSOURCE(SHintNiveau10, "Réduire / Déployer le 10ème niveau");

// A tool button: its glyphs (down 0: the same), its hints (up, down) and
// whether it is a toggle.
struct TypeDescriptionBouton {
  const char16_t* Nom;
  uint32_t Glyphe;
  uint32_t GlypheBas;
  // Pointers to the resources, not loaded texts: the strings are loaded when GetBouton creates the
  // button. Null gives an empty hint.
  const TexteRessource* HintHaut;
  const TexteRessource* HintBas;
  bool Bascule;
};

QString Texte(const TexteRessource* texte) { return texte ? texte->Charger() : QString(); }

// Indexed directly by TypeBoutonInterne, so the entries must keep the order of that enumeration; a
// misplaced one would give a button the name, glyphs and hints of another.
const std::array<TypeDescriptionBouton, kNombreBoutonsInternes> kBoutons = {{
    {u"bRecherche", C_icon_search, 0, &SHintRecherche, &SHintRecherche, false},
    {u"bCle", C_icon_wrench, 0, &SHintCle, &SHintCle, false},
    {u"bCrayon", C_icon_pencil, 0, nullptr, nullptr, false},
    {u"bPlus", C_icon_plus, 0, nullptr, nullptr, false},
    {u"bPoubelle", C_icon_trash, 0, nullptr, nullptr, false},
    {u"bDeploiement", C_icon_fleche_num, C_icon_fleche_num_bas, &SHintDeploiement, &SHintDeploiement, true},
    {u"bStat", C_icon_percent, 0, nullptr, nullptr, true},
    {u"bCumulEnListe", C_icon_cumul_liste, C_icon_list, &SHintFamilles, &SHintListeSimple, true},
    {u"bExport", C_icon_copier_liste, 0, &SHintExport, &SHintExport, false},
    {u"bImport", C_icon_coller_liste, 0, &SHintImport, &SHintImport, false},
    {u"bFlecheHaut", C_icon_chevron_up, 0, &SHintFlecheHaut, &SHintFlecheHaut, false},
    {u"bFlecheBas", C_icon_chevron_down, 0, &SHintFlecheBas, &SHintFlecheBas, false},
}};

// The width of the vertical lines (between columns) and of the horizontal ones (between rows).
int32_t TraitColonnes(const TOrvaneListe& grille) {
  // Either option is enough for the width to count, and it then counts for fixed and scrolling
  // columns alike.
  return (grille.Options() & (goFixedVertLine | goVertLine)) ? grille.ListLineWidth() : 0;
}
int32_t TraitLignes(const TOrvaneListe& grille) {
  return (grille.Options() & (goFixedHorzLine | goHorzLine)) ? grille.ListLineWidth() : 0;
}

// Tests the control's own hidden flag rather than isVisible(), which is false for every child of a
// hidden parent. A hidden panel can thus still find that one of its children wants to be shown,
// and reappear.
bool Visible(const QWidget* controle) { return controle && !controle->isHidden(); }

// Columns are few: their prefix sums are taken once per step.
class TAxeColonnes {
 public:
  TAxeColonnes(const TOrvaneListe& grille, int32_t trait) {
    // Entry k is the distance from the first column to the start of column k, so there is one
    // entry more than columns and the last is the full extent.
    FPrefixes.resize(static_cast<size_t>(grille.ColCount()) + 1, 0);
    for (int32_t i = 0; i < grille.ColCount(); ++i) {
      const int32_t largeur = grille.GetColWidths(i);
      FTailles.push_back(largeur);
      // A column of width 0 takes no line either, so it shares its start with the next one. Widths
      // 50, 0, 30 with a line of 1 give 0, 51, 51, 82.
      FPrefixes[static_cast<size_t>(i) + 1] = FPrefixes[static_cast<size_t>(i)] + (largeur != 0 ? largeur + trait : 0);
    }
  }
  int32_t Nombre() const { return static_cast<int32_t>(FTailles.size()); }
  // Indexes outside the axis are brought back to its ends, so callers may ask for i + 1 on the
  // last element.
  int64_t Prefixe(int32_t k) const { return FPrefixes[static_cast<size_t>(std::clamp(k, 0, Nombre()))]; }
  int32_t PremierDepassant(int64_t x) const {
    // Searches the column ends, hence the start at entry 1: the result is the first column whose
    // end lies strictly beyond x, or Nombre() when none does. With 0, 51, 51, 82, x = 50 gives
    // column 0 and x = 51 gives column 2, passing over the hidden column 1.
    const auto it = std::upper_bound(FPrefixes.begin() + 1, FPrefixes.end(), x);
    return static_cast<int32_t>(it - FPrefixes.begin()) - 1;
  }
  // Nearest column before k with a width, -1 when there is none.
  int32_t VisibleAvant(int32_t k) const {
    for (int32_t i = std::min(k, Nombre()) - 1; i >= 0; --i)
      if (FTailles[static_cast<size_t>(i)] > 0) return i;
    return -1;
  }
  // Nearest column from k on, k included, with a width; Nombre() when there is none.
  int32_t VisibleDepuis(int32_t k) const {
    for (int32_t i = std::max(k, 0); i < Nombre(); ++i)
      if (FTailles[static_cast<size_t>(i)] > 0) return i;
    return Nombre();
  }

 private:
  std::vector<int32_t> FTailles;
  std::vector<int64_t> FPrefixes;
};

}  // namespace

// The bare name; GetBouton puts an underscore before it to make the object name.
QString NomBoutonInterne(TypeBoutonInterne genre) { return QString::fromUtf16(kBoutons[genre].Nom); }

QString HintNiveau(int32_t niveau) {
  static const TexteRessource* const hints[] = {&SHintNiveau1, &SHintNiveau2, &SHintNiveau3, &SHintNiveau4,
                                                &SHintNiveau5, &SHintNiveau6, &SHintNiveau7, &SHintNiveau8,
                                                &SHintNiveau9, &SHintNiveau10};
  // Levels outside 1 to 10 get an empty hint instead of reading past the table.
  return niveau >= 1 && niveau <= 10 ? hints[niveau - 1]->Charger() : QString();
}

// --- Base

TOvAscenseurListe::TOvAscenseurListe(IPanneauAscenseurs* skinListe, Qt::Orientation orientation)
    : TOvCustomSkinPanel(skinListe->WidgetPanneau()),
      FSkinListe(skinListe),
      FGrille(skinListe->Grille()),
      FScrollBar(new TOvScrollBar(orientation, this)) {
  // Refuses a change of the bar while a cell is being edited; SurDefilement makes the same test
  // for the steps that reach it.
  FScrollBar->OnBeforeChange = [this](QObject*, bool& accepte) { accepte = !FGrille->EditionEnCours(); };
  FScrollBar->OnScroll = [this](QObject* sender, TScrollCode code, int32_t& position) {
    SurDefilement(sender, code, position);
  };
  FScrollBar->OnBeginScroll = [this](QObject*) { FSkinListe->DebutDefilement(this); };
  FScrollBar->OnEndScroll = [this](QObject*) {
    // The position is recomputed before the end is announced, so that FinDefilement finds the bar
    // in line with the grid's first visible element.
    SynchroniserPosition();
    FSkinListe->FinDefilement(this);
  };
  OnPostResize = [this](QObject*) { DisposerControles(); };
  SetColor(CouleurFondNeutre());
  // Wheel events on the bar go through eventFilter, which counts the notches itself.
  FScrollBar->installEventFilter(this);
}

TOvAscenseurListe::~TOvAscenseurListe() {
  // The hooks capture this and lead to virtual methods, while the bar, a child widget, is
  // destroyed only later by the base classes. Clearing them keeps a late signal from calling into
  // a partly destroyed panel.
  FScrollBar->OnBeforeChange = nullptr;
  FScrollBar->OnScroll = nullptr;
  FScrollBar->OnBeginScroll = nullptr;
  FScrollBar->OnEndScroll = nullptr;
  OnPostResize = nullptr;
}

void TOvAscenseurListe::ApresCreateWnd() {
  // The flag must be set before the layout: the horizontal panel's DisposerControles does nothing
  // until it is.
  FFenetreCreee = true;
  DisposerControles();
}

bool TOvAscenseurListe::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet != FScrollBar || evenement->type() != QEvent::Wheel)
    return TOvCustomSkinPanel::eventFilter(objet, evenement);
  const QPoint angle = static_cast<QWheelEvent*>(evenement)->angleDelta();
  // Deltas add up across events so that fine wheels and touchpads still scroll: two events of 60
  // make one step of 120, one event of 240 makes two. The horizontal delta serves only when the
  // vertical one is zero.
  FCumulMolette += angle.y() != 0 ? angle.y() : angle.x();
  constexpr int32_t kCran = QWheelEvent::DefaultDeltasPerStep;
  while (std::abs(FCumulMolette) >= kCran) {
    const bool versLaFin = FCumulMolette < 0;
    // Takes one notch off towards zero and keeps the remainder for the next event. A disabled bar
    // uses up its notches too, so they don't come out as a jump once it is enabled again.
    FCumulMolette += versLaFin ? kCran : -kCran;
    if (FScrollBar->isEnabled())
      FScrollBar->triggerAction(versLaFin ? QAbstractSlider::SliderSingleStepAdd
                                          : QAbstractSlider::SliderSingleStepSub);
  }
  // Accepted and filtered out in every case, even without a full notch, so the bar's own wheel
  // handling doesn't scroll a second time.
  evenement->accept();
  return true;
}

void TOvAscenseurListe::paintEvent(QPaintEvent* evenement) {
  TOvCustomSkinPanel::paintEvent(evenement);
  QPainter peintre(this);
  // Fills the whole panel with the line colour. The children are laid out one pixel from the edges
  // and from each other, and the pixels left uncovered become the border and separators.
  peintre.fillRect(rect(), CouleurQt(CouleurTrait()));
}

void TOvAscenseurListe::ActualiserParametres() {
  // Done first, since the extents below are measured on the grid as this call leaves it.
  FGrille->AjusterTopLeft();
  const int32_t total = std::max(1, GetTailleTotale());
  // The page is kept between 1 and the total, so an empty or tiny zone never yields a null page.
  // Total 500 with 200 visible gives a page of 200 and an enabled bar; total 150 gives a page of
  // 150 and a disabled one.
  const int32_t page = std::max(1, std::min(total, EtendueVisible()));
  FScrollBar->setEnabled(total > page);
  // When everything fits, the bar keeps its former range and value and is only disabled.
  if (total > page) FScrollBar->SetParametres(0, total, page, FScrollBar->value());
}

void TOvAscenseurListe::SurDefilement(QObject* /*sender*/, TScrollCode code, int32_t& position) {
  if (FGrille->EditionEnCours()) {
    // Gives back the current value so that the bar stays where it is during an edit.
    position = FScrollBar->value();
    return;
  }
  FGrille->ReinitialiserRecherche();
  const std::unique_ptr<TAxe> axe = CreerAxe();
  // Etendue is the grid's whole width or height, fixed zone included, which is why the steps below
  // use E - A for the room left to scrolling elements.
  const TEtatAxe etat = EtatAxe();
  const int32_t F = etat.Fixes;
  const int32_t L = etat.Premier;
  const int32_t C = axe->Nombre();
  const int64_t E = etat.Etendue;
  const int32_t W = etat.Trait;
  const auto P = [&axe](int32_t k) { return axe->Prefixe(k); };
  const auto taille = [this](int32_t i) { return static_cast<int64_t>(GetTailleElement(i)); };
  // The largest i in [F, borne] with P(i) < x; -1 when none.
  const auto dernierAvant = [&](int64_t x, int32_t borne) {
    // The first element ending at x or later is also the last one starting before x, since x - 1
    // turns the strict search into an inclusive one. The bound and the test on F keep fixed
    // elements out of the result.
    const int32_t i = std::min(axe->PremierDepassant(x - 1), borne);
    return i >= F && P(i) < x ? i : -1;
  };
  // A is the size of the fixed zone and B the distance already scrolled. The examples below take
  // rows of 20 with a line of 1 and one fixed row: P(k) = 21k, A = 21, and E = 121, which leaves
  // 100 for scrolling.
  const int64_t A = P(F);
  const int64_t B = P(L) - A;
  // Stays -1 when a step finds no new first element; the grid is then left as it is.
  int32_t premier = -1;
  int64_t nouvelle = position;
  const auto debut = [&] {
    nouvelle = 0;
    premier = F;
  };
  const auto fin = [&] {
    // W is added because GetTailleTotale leaves out the line after the last element, while the
    // prefix sums count it.
    nouvelle = static_cast<int64_t>(FScrollBar->Maximum()) - FScrollBar->pageStep() + W;
    // The first element from which all the rest fits. With 11 rows, P(C) = 231 and the limit is
    // 131: row 6 starts at 126, so row 7 becomes the first, and rows 7 to 10 take 84 of the 100.
    if (const int32_t i = dernierAvant(P(C) - (E - A), C - 1); i >= 0) premier = i + 1;
  };
  switch (code) {
    case scLineUp: {
      // Hidden elements are passed over. With nothing visible left before L among the scrolling
      // ones, the step ends at the start.
      const int32_t i = L <= F ? -1 : axe->VisibleAvant(L);
      if (i < F) {
        debut();
      } else {
        // With L = 10, B is 189 and the new position 189 - 20 - 1 = 168, exactly P(9) - A.
        nouvelle = B - taille(i) - W;
        premier = i;
      }
      break;
    }
    case scLineDown: {
      if (L >= C) break;
      int32_t l = axe->VisibleDepuis(L);
      // Nothing is displayed from L on: the step is computed from L itself.
      if (l >= C) l = L;
      // Moves by one element only while the rest still overflows. With 11 rows, L = 5 leaves 21 +
      // 231 - 105 = 147 > 121, so row 6 comes first at position 105; at L = 7 the sum is 105 and
      // the step goes to the end.
      if (A + P(C) - P(l) > E) {
        nouvelle = B + taille(l) + W;
        premier = l + 1;
      } else {
        fin();
      }
      break;
    }
    case scPageUp: {
      // Less than one page has been scrolled, so going back a page reaches the start.
      if (E - A >= B) {
        debut();
        break;
      }
      // Finds the element cut by the top of the previous page; the one after it becomes the first.
      // With L = 10 the limit is 210 - 100 = 110, row 5 starts at 105, so row 6 comes first at 189
      // - (210 - 105 - 20 - 1) = 105. The former first row stays partly in view at the bottom.
      const int32_t i = dernierAvant(P(L) - (E - A), L - 1);
      if (i < 0) break;
      nouvelle = B - (P(L) - P(i) - taille(i) - W);
      if (nouvelle < 1)
        debut();
      else
        premier = i + 1;
      break;
    }
    case scPageDown: {
      // The first element whose end passes the bottom of the view. With L = 10 the view ends at
      // 310 and row 14 runs from 294 to 315: it was cut, and becomes the first so that it is seen
      // whole.
      const int32_t i = std::max(axe->PremierDepassant(P(L) + E - A), L);
      if (i >= C) {
        fin();
        break;
      }
      const int64_t S = P(i + 1) - P(L);
      if (GetTailleTotale() - E <= B + S) {
        fin();
      } else {
        nouvelle = B + S;
        // At least F + 1, so that a first scrolling element larger than the view doesn't hold the
        // page at the start.
        premier = std::max(F + 1, i);
      }
      break;
    }
    case scPosition:
    case scTrack: {
      // Drags are aligned on whole elements: position 50 is 71 on the axis, inside row 3 (63 to
      // 84), so the bar is given 63 - 21 = 42 and row 3 comes first.
      const int32_t i = std::max(axe->PremierDepassant(position + A), F);
      if (i >= C) break;
      // Tested before the start, so that a bar pushed to its limit shows the end whatever element
      // lies under the position.
      if (position >= FScrollBar->Maximum() - FScrollBar->pageStep() + 1) {
        fin();
      } else if (i == F) {
        debut();
      } else if (P(C) - P(i) > E - A) {
        nouvelle = P(i) - A;
        premier = i;
      } else {
        fin();
      }
      break;
    }
    case scTop: debut(); break;
    case scBottom: fin(); break;
    default: break;
  }
  // The sums run on 64 bits because large grids can exceed the bar's 32-bit position; they are
  // limited only here.
  position = static_cast<int32_t>(std::clamp<int64_t>(nouvelle, INT32_MIN, INT32_MAX));
  // PremierApresPas may replace the computed element, such as i + 1 falling on a hidden row, and
  // SetPremierVisible ignores one outside the scrolling range.
  if (premier >= 0) SetPremierVisible(PremierApresPas(premier));
}

// --- Horizontal bar

TOvAscenseurHListe::TOvAscenseurHListe(IPanneauAscenseurs* skinListe)
    : TOvAscenseurListe(skinListe, Qt::Horizontal),
      FLabelExtraction(new TOvLabel(this)),
      FLabelSelection(new TOvLabel(this)) {
  setObjectName(u"AscenseurH"_qs);
  SetCaption({});
  FScrollBar->setObjectName(u"ScrollH"_qs);
  resize(width(), skinListe->HauteurAscenseurH());
  const auto preparer = [this](TOvLabel* label, const QString& nom, TColor fond, TColor texte) {
    label->setObjectName(nom);
    label->SetCaption({});
    label->SetAutoSize(false);
    label->setAlignment(Qt::AlignCenter);
    label->SetTransparent(false);
    label->SetColor(fond);
    label->SetCouleurPolice(texte);
    label->resize(height(), label->height());
  };
  preparer(FLabelExtraction, u"Extraction"_qs, 0xC5C5C5, clBlack);
  preparer(FLabelSelection, u"Selection"_qs, clGray, clWhite);
}

void TOvAscenseurHListe::DisposerControles() {
  // Resizes can come before the window exists; ApresCreateWnd runs the layout again afterwards.
  if (!FenetreCreee()) return;
  const int32_t H = height();
  int32_t x = 1;
  for (TOvLabel* label : {FLabelSelection, FLabelExtraction}) {
    if (!Visible(label)) continue;
    const int32_t largeur = QFontMetrics(label->font()).horizontalAdvance(label->text()) + 10;
    label->setGeometry(x, 1, largeur, std::max(0, H - 2));
    x += largeur;
  }
  int32_t requis = 0;
  for (const QPointer<TOvFlatBoutonImage>& bouton : FBoutonsSupplementaires)
    if (bouton) requis += bouton->width() + 1;
  // The bar's minimum length is counted in bar heights: four when enabled, three when disabled.
  if (Visible(FScrollBar)) requis += (FScrollBar->isEnabled() ? 4 : 3) * FScrollBar->height();
  // When room is short, the buttons and bar move left over the labels. With a width of 150, labels
  // ending at 80 and 92 required, x becomes 58.
  if (width() - x < requis) x = width() - requis;
  for (const QPointer<TOvFlatBoutonImage>& bouton : FBoutonsSupplementaires) {
    if (!bouton) continue;
    bouton->setGeometry(x, 1, std::max(0, H - 2), std::max(0, H - 2));
    x += bouton->width() + 1;
  }
  if (Visible(FScrollBar)) {
    // FGaucheMinScrollBar can push the bar further right than the controls before it; paintEvent
    // then fills the gap.
    const int32_t gauche = std::max(FGaucheMinScrollBar, x);
    FScrollBar->setGeometry(gauche, 1, std::max(0, width() - gauche - (FMargeDroite ? 1 : 0)), std::max(0, H - 2));
  }
  update();
}

void TOvAscenseurHListe::paintEvent(QPaintEvent* evenement) {
  TOvAscenseurListe::paintEvent(evenement);
  if (!Visible(FScrollBar)) return;
  int32_t droite = 0;
  for (QObject* objet : children()) {
    auto* controle = qobject_cast<QWidget*>(objet);
    if (controle && controle != FScrollBar && Visible(controle))
      droite = std::max(droite, controle->x() + controle->width());
  }
  // Starts one pixel after the rightmost control, which leaves a separator in the line colour.
  // With no gap the rectangle is invalid and nothing is painted.
  const QRect ecart(QPoint(droite + 1, 1), QPoint(FScrollBar->x() - 1, height() - 2));
  if (ecart.isValid()) QPainter(this).fillRect(ecart, QColor(0xE2, 0xE2, 0xE2));
}

int32_t TOvAscenseurHListe::GetTailleElement(int32_t numero) const {
  return numero >= 0 && numero < FGrille->ColCount() ? FGrille->GetColWidths(numero) : 0;
}

int32_t TOvAscenseurHListe::GetTailleTotale() const {
  const int32_t trait = TraitColonnes(*FGrille);
  int64_t total = 0;
  // Only scrolling columns count, and no line follows the last one. The sum runs on 64 bits and is
  // capped at the end.
  for (int32_t i = FGrille->FixedCols(); i < FGrille->ColCount(); ++i)
    total += FGrille->GetColWidths(i) + (i < FGrille->ColCount() - 1 ? trait : 0);
  return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

void TOvAscenseurHListe::SetPremierVisible(int32_t numero) {
  // A fixed column, or one past the end, is ignored rather than passed to the grid.
  if (numero >= FGrille->FixedCols() && numero <= FGrille->ColCount() - 1) FGrille->SetLeftCol(numero);
}

void TOvAscenseurHListe::SynchroniserPosition() {
  if (FGrille->ColCount() == 1) return;
  const int32_t trait = TraitColonnes(*FGrille);
  int64_t position = 0;
  for (int32_t i = FGrille->FixedCols(); i < FGrille->LeftCol(); ++i) position += FGrille->GetColWidths(i) + trait;
  FScrollBar->setValue(static_cast<int32_t>(std::min<int64_t>(position, INT32_MAX)));
}

void TOvAscenseurHListe::MettreAJourVisibilite() {
  // While the layout is blocked nothing is measured or shown; the panel is told to run the update
  // later.
  if (FSkinListe->DispositionBloquee()) {
    FSkinListe->DiffererMiseAJourAscenseurs();
    return;
  }
  // Only the bar and the two labels keep this panel shown; extra buttons alone don't.
  const bool voulue = Visible(FScrollBar) || Visible(FLabelExtraction) || Visible(FLabelSelection);
  DisposerControles();
  // Disposer is called only when the visibility really changes, since it lays out the whole panel.
  if (voulue == !isHidden()) return;
  setVisible(voulue);
  FSkinListe->Disposer();
}

int32_t TOvAscenseurHListe::EtendueVisible() const {
  const int32_t trait = TraitColonnes(*FGrille);
  int32_t fixes = 0;
  for (int32_t i = 0; i < FGrille->FixedCols(); ++i) fixes += FGrille->GetColWidths(i) + trait;
  // The room is measured on the surrounding panel, less the other bar with its separator, or 2
  // pixels without that bar. A panel of 800 with a bar of 17 and 41 of fixed columns on the left
  // leaves 800 - 18 - 41 = 741, less the fixed columns on the right.
  const int32_t barre = FSkinListe->AscenseurVVisible() ? FSkinListe->LargeurAscenseurV() + 1 : 2;
  return std::max(0, FSkinListe->WidgetPanneau()->width() - barre - fixes - FSkinListe->LargeurColonnesFixesDroite());
}

std::unique_ptr<TOvAscenseurListe::TAxe> TOvAscenseurHListe::CreerAxe() const {
  // Copies the widths when built, so an axis serves a single computation and must not be kept once
  // the columns change.
  class TAxeH : public TAxe {
   public:
    TAxeH(const TOrvaneListe& grille, int32_t trait) : FColonnes(grille, trait) {}
    int64_t Prefixe(int32_t k) const override { return FColonnes.Prefixe(k); }
    int32_t PremierDepassant(int64_t x) const override { return FColonnes.PremierDepassant(x); }
    int32_t VisibleAvant(int32_t k) const override { return FColonnes.VisibleAvant(k); }
    int32_t VisibleDepuis(int32_t k) const override { return FColonnes.VisibleDepuis(k); }
    int32_t Nombre() const override { return FColonnes.Nombre(); }

   private:
    TAxeColonnes FColonnes;
  };
  return std::make_unique<TAxeH>(*FGrille, TraitColonnes(*FGrille));
}

TOvAscenseurListe::TEtatAxe TOvAscenseurHListe::EtatAxe() const {
  return {FGrille->FixedCols(), FGrille->LeftCol(), FGrille->width(), TraitColonnes(*FGrille)};
}

// --- Vertical bar

TOvAscenseurVListe::TOvAscenseurVListe(IPanneauAscenseurs* skinListe) : TOvAscenseurListe(skinListe, Qt::Vertical) {
  setObjectName(u"AscenseurV"_qs);
  SetCaption({});
  resize(skinListe->LargeurAscenseurV(), height());
  FScrollBar->setObjectName(u"ScrollV"_qs);
}

TOvSkinListeBoutonImage* TOvAscenseurVListe::CreerBoutonBarre(const QString& nom, bool focusGrille) {
  // The last argument is false for the search button only.
  auto* bouton = new TOvSkinListeBoutonImage(FSkinListe->WidgetPanneau(), this, focusGrille);
  bouton->setObjectName(nom);
  bouton->SetShowHint(true);
  bouton->SetTabStop(false);
  bouton->SetDrawButtonFace(false);
  return bouton;
}

TOvFlatBoutonImage* TOvAscenseurVListe::GetBouton(TypeBoutonInterne genre) {
  // Buttons are created on first request and then kept. A new one is hidden: the caller shows it,
  // and MettreAJourVisibilite then takes it into account.
  if (FBoutons[genre]) return FBoutons[genre];
  const TypeDescriptionBouton& description = kBoutons[genre];
  TOvSkinListeBoutonImage* bouton = CreerBoutonBarre(u"_"_qs + NomBoutonInterne(genre), genre != bRecherche);
  bouton->hide();
  const TypeInfoChar normal = TypeInfoChar::CreateBasic(description.Glyphe, clNone, efsNormal, rNormal);
  bouton->SetInfoChars(normal, description.GlypheBas != 0
                                   ? TypeInfoChar::CreateBasic(description.GlypheBas, clNone, efsNormal, rNormal)
                                   : normal);
  bouton->SetHints(Texte(description.HintHaut), Texte(description.HintBas));
  if (description.Bascule) {
    bouton->SetAllowAllUp(true);
    // Each toggle has its own group, numbered by its genre, so pressing one doesn't release
    // another; SetAllowAllUp lets a second click release it.
    bouton->SetGroupIndex(genre);
  }
  // The tag is the direction that ClicBouton passes to BoutonFlecheClick: -1 for up, 1 for down.
  if (genre == bFlecheHaut) bouton->setProperty(kProprieteTag, -1);
  if (genre == bFlecheBas) bouton->setProperty(kProprieteTag, 1);
  QObject::connect(bouton, &QAbstractButton::clicked, this, [this, genre, bouton] { ClicBouton(genre, bouton); });
  FBoutons[genre] = bouton;
  return bouton;
}

void TOvAscenseurVListe::ClicBouton(TypeBoutonInterne genre, TOvFlatBoutonImage* bouton) {
  switch (genre) {
    case bRecherche: FSkinListe->OuvrirRecherche(); break;
    case bCle:
      // The event goes first: a handler that returns true replaces the built-in action. The bin
      // and the export work the same way.
      if (!FSkinListe->EvenementBouton(genre, bouton)) FSkinListe->PersonnaliserColonnes();
      break;
    case bPoubelle:
      if (!FSkinListe->EvenementBouton(genre, bouton) && FGrille->NombreLignesSelectionnees() > 0) {
        FGrille->MoveCurrent(FGrille->FixedCols(), FGrille->RowDeLigne(FGrille->GetLigneSelectionnee(1)), true);
        FGrille->SupprimerSelection();
      }
      break;
    case bDeploiement:
      // Here the grid acts first, following the button's new state, and the event comes after
      // whatever its result.
      FGrille->DeployerTout(bouton->GetDown());
      FSkinListe->EvenementBouton(genre, bouton);
      break;
    case bExport:
      if (!FSkinListe->EvenementBouton(genre, bouton)) FSkinListe->CopierListeCSV();
      break;
    case bFlecheHaut:
    case bFlecheBas: FSkinListe->BoutonFlecheClick(bouton->property(kProprieteTag).toInt()); break;
    default: FSkinListe->EvenementBouton(genre, bouton); break;
  }
}

TOvFlatBoutonImage* TOvAscenseurVListe::BoutonNiveau(int32_t slot) const {
  return slot >= 0 && slot < kNombreSlotsNiveaux ? FBoutonsNiveaux[static_cast<size_t>(slot)].data() : nullptr;
}

void TOvAscenseurVListe::CreerBoutonsNiveaux() {
  // Empties all the slots, including the one of the button without grouping;
  // SetAvecBoutonSansCumul(true) must be called again to get that one back.
  for (QPointer<TOvFlatBoutonImage>& slot : FBoutonsNiveaux) {
    if (slot) {
      // A level button may be the one whose click changed the levels.
      slot->hide();
      // Released later, because deleting a button inside its own click would destroy the object
      // still handling the signal.
      slot->LibererPlusTard();
    }
    slot = nullptr;
  }
  const int32_t n = std::clamp(FGrille->NombreNiveaux(), 0, kNombreSlotsNiveaux - 1);
  for (int32_t k = 0; k < n; ++k) {
    // Slots run from the deepest level to the first: with 3 levels, slots 0, 1, 2 hold levels 3,
    // 2, 1. DisposerControles reads them backwards, so level 1 ends up on top.
    const int32_t niveau = n - k;
    TOvSkinListeBoutonImage* bouton = CreerBoutonBarre(u"%1Cumul"_qs.arg(niveau), true);
    const char32_t fleche = C_icon_fleche_num;
    bouton->SetInfoChar(
        TypeInfoChar::CreateBaseString(u"%1%2"_qs.arg(QString::fromUcs4(&fleche, 1)).arg(niveau), clNone, efsNormal));
    // The tag holds the slot, not the level. ClicNiveau converts it with the number of levels, so
    // the buttons must be rebuilt when that number changes.
    bouton->setProperty(kProprieteTag, k);
    bouton->SetHints(HintNiveau(niveau), HintNiveau(niveau));
    QObject::connect(bouton, &QAbstractButton::clicked, this, [this, bouton] { ClicNiveau(bouton); });
    bouton->show();
    FBoutonsNiveaux[static_cast<size_t>(k)] = bouton;
  }
}

void TOvAscenseurVListe::SetAvecBoutonSansCumul(bool valeur) {
  QPointer<TOvFlatBoutonImage>& slot = FBoutonsNiveaux[kSlotSansCumul];
  // Created at the first request only, and only if the grid has levels; later calls just show or
  // hide it.
  if (valeur && !slot && FGrille->NombreNiveaux() > 0) {
    TOvSkinListeBoutonImage* bouton = CreerBoutonBarre(u"SansCumul"_qs, true);
    bouton->SetInfoChar(TypeInfoChar::CreateBasic(u'0', clNone, efsNormal, rNormal));
    bouton->setProperty(kProprieteTag, kSlotSansCumul);
    QObject::connect(bouton, &QAbstractButton::clicked, this, [this, bouton] { ClicNiveau(bouton); });
    slot = bouton;
  }
  if (slot) slot->setVisible(valeur);
  MettreAJourVisibilite();
}

void TOvAscenseurVListe::ClicNiveau(TOvFlatBoutonImage* bouton) {
  const int32_t tag = bouton->property(kProprieteTag).toInt();
  // With 3 levels, tag 0 gives level 3 and tag 2 gives level 1; the special slot gives 0. The
  // level is set before the click is announced, so its handler can read it.
  FSkinListe->SetNiveauCourant(tag == kSlotSansCumul ? 0 : FGrille->NombreNiveaux() - tag);
  FSkinListe->BoutonNiveauClick(bouton);
}

void TOvAscenseurVListe::SuspendreBoutons() {
  if (!FSauvegardes) FSauvegardes = std::make_unique<std::vector<TBackupBouton>>();
  const auto suspendre = [this](TOvFlatBoutonImage* bouton) {
    if (!bouton) return;
    // The state is read before the button is disabled, so each suspension must be followed by
    // RestaurerBoutons before the next one.
    FSauvegardes->push_back({bouton, bouton->isEnabled(), bouton->GetDown()});
    bouton->setEnabled(false);
  };
  // The pencil, bin, export and import buttons are not suspended.
  for (const TypeBoutonInterne genre :
       {bRecherche, bCle, bPlus, bDeploiement, bStat, bCumulEnListe, bFlecheHaut, bFlecheBas})
    suspendre(FBoutons[genre]);
  for (const QPointer<TOvFlatBoutonImage>& bouton : FBoutonsSupplementaires) suspendre(bouton);
  for (const QPointer<TOvFlatBoutonImage>& bouton : FBoutonsNiveaux) suspendre(bouton);
}

void TOvAscenseurVListe::RestaurerBoutons() {
  if (!FSauvegardes) return;
  for (const TBackupBouton& sauvegarde : *FSauvegardes) {
    // Entries whose pointer has become null are skipped.
    if (!sauvegarde.Flat) continue;
    sauvegarde.Flat->setEnabled(sauvegarde.Enabled);
    sauvegarde.Flat->SetDownSansClic(sauvegarde.Down);
  }
  // Dropping the list makes a second call do nothing and lets the next suspension start afresh.
  FSauvegardes.reset();
}

void TOvAscenseurVListe::DisposerControles() {
  // Buttons are squares as wide as the panel less one pixel on each side. A width of 17 gives a
  // side of 15 and buttons at 1, 17, 33.
  const int32_t cote = width() - 2;
  FPositionCourante = 1;
  QWidget* precedent = nullptr;
  const auto placer = [&](QWidget* controle, int32_t hauteur) {
    controle->setGeometry(1, FPositionCourante, cote, std::max(0, hauteur));
    // Chains the tab order in the order of placement, so it follows what is seen from top to
    // bottom.
    if (precedent) setTabOrder(precedent, controle);
    precedent = controle;
  };
  const auto placerBouton = [&](QWidget* bouton) {
    if (!Visible(bouton)) return;
    placer(bouton, cote);
    FPositionCourante += cote + 1;
  };
  for (const TypeBoutonInterne genre :
       {bRecherche, bCle, bCrayon, bPlus, bPoubelle, bDeploiement, bStat, bCumulEnListe})
    placerBouton(FBoutons[genre]);
  for (int32_t slot = kNombreSlotsNiveaux - 1; slot >= 0; --slot) placerBouton(BoutonNiveau(slot));
  for (const QPointer<TOvFlatBoutonImage>& bouton : FBoutonsSupplementaires) placerBouton(bouton);
  for (const TypeBoutonInterne genre : {bExport, bImport, bFlecheHaut, bFlecheBas}) placerBouton(FBoutons[genre]);
  // The bar comes last and takes the height left, less one pixel at the bottom: after two buttons
  // of 15 in a panel of 300 it starts at 33 and is 266 high.
  if (Visible(FScrollBar)) placer(FScrollBar, height() - FPositionCourante - 1);
  update();
}

int32_t TOvAscenseurVListe::GetTailleElement(int32_t numero) const {
  return numero >= 0 && numero < FGrille->RowCount() ? FGrille->GetRowHeights(numero) : 0;
}

int32_t TOvAscenseurVListe::GetTailleTotale() const {
  const int32_t F = FGrille->FixedRows();
  const int32_t C = FGrille->RowCount();
  if (C <= F) return 0;
  const std::unique_ptr<TAxe> axe = CreerAxe();
  // The prefix sums count a line after each displayed row; the last one is taken off, unless that
  // row has no height and so no line. Ten rows of 20, one of them fixed, with lines of 1, give 210
  // - 21 - 1 = 188.
  const int64_t total = axe->Prefixe(C) - axe->Prefixe(F) - (GetTailleElement(C - 1) > 0 ? TraitLignes(*FGrille) : 0);
  return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

void TOvAscenseurVListe::SetPremierVisible(int32_t numero) {
  if (numero >= FGrille->FixedRows() && numero <= FGrille->RowCount() - 1) FGrille->SetTopRow(numero);
}

void TOvAscenseurVListe::SynchroniserPosition() {
  const std::unique_ptr<TAxe> axe = CreerAxe();
  // Never below 0, even if the top row lies before the first scrolling one.
  const int64_t position = std::max<int64_t>(0, axe->Prefixe(FGrille->TopRow()) - axe->Prefixe(FGrille->FixedRows()));
  FScrollBar->setValue(static_cast<int32_t>(std::min<int64_t>(position, INT32_MAX)));
}

void TOvAscenseurVListe::MettreAJourVisibilite() {
  if (FSkinListe->DispositionBloquee()) {
    FSkinListe->DiffererMiseAJourAscenseurs();
    return;
  }
  bool voulue = false;
  // Any child shown is enough here, a button as much as the bar, so the panel can remain for its
  // buttons alone.
  for (QObject* objet : children())
    if (auto* controle = qobject_cast<QWidget*>(objet); Visible(controle)) voulue = true;
  DisposerControles();
  if (voulue == !isHidden()) return;
  setVisible(voulue);
  FSkinListe->Disposer();
}

int32_t TOvAscenseurVListe::EtendueVisible() const {
  const std::unique_ptr<TAxe> axe = CreerAxe();
  const int64_t fixes = axe->Prefixe(FGrille->FixedRows());
  const int32_t barre = FSkinListe->AscenseurHVisible() ? FSkinListe->HauteurAscenseurH() + 1 : 2;
  const int64_t etendue = static_cast<int64_t>(FSkinListe->WidgetPanneau()->height()) - barre -
                          FSkinListe->MargeHaut() - fixes - FSkinListe->HauteurLignesFixesBas();
  return static_cast<int32_t>(std::clamp<int64_t>(etendue, 0, INT32_MAX));
}

std::unique_ptr<TOvAscenseurListe::TAxe> TOvAscenseurVListe::CreerAxe() const {
  // Unlike the columns' axis, it copies nothing and asks the grid for each value, so no table as
  // long as the row count is built at each step.
  class TAxeV : public TAxe {
   public:
    TAxeV(const TOrvaneListe& grille, int32_t trait) : FGrille(grille), FTrait(trait) {}
    int64_t Prefixe(int32_t k) const override {
      k = std::clamp(k, 0, Nombre());
      // Adds one line width for each displayed row counted before k, so hidden rows bring no line.
      return FGrille.PositionRow(k) + static_cast<int64_t>(FTrait) * FGrille.NombreLignesAffichees(k);
    }
    // A negative distance lies before the first row and gives 0 without asking the grid.
    int32_t PremierDepassant(int64_t x) const override { return x < 0 ? 0 : FGrille.LigneAPositionTraits(x, FTrait); }
    int32_t VisibleAvant(int32_t k) const override { return FGrille.LigneAfficheeAvant(k); }
    int32_t VisibleDepuis(int32_t k) const override { return FGrille.LigneAfficheeDepuis(k); }
    int32_t Nombre() const override { return FGrille.RowCount(); }

   private:
    const TOrvaneListe& FGrille;
    int32_t FTrait;
  };
  return std::make_unique<TAxeV>(*FGrille, TraitLignes(*FGrille));
}

TOvAscenseurListe::TEtatAxe TOvAscenseurVListe::EtatAxe() const {
  return {FGrille->FixedRows(), FGrille->TopRow(), FGrille->height(), TraitLignes(*FGrille)};
}

int32_t TOvAscenseurVListe::PremierApresPas(int32_t numero) const {
  const int32_t affichee = FGrille->LigneAfficheeDepuis(numero);
  // A step can stop on a hidden row; the next displayed one replaces it. When none follows, the
  // number is kept as it is.
  return affichee < FGrille->RowCount() ? affichee : numero;
}

}  // namespace orvane
