/*
 * Lays out and paints a title bar: caption, icon, fold button, stock buttons at the right and
 * three lists of docked controls. Setters and watched widgets mark the layout as due and post one
 * event; that event, or a paint that comes first, runs MiseEnPageTitre. It gathers sizes and
 * visibility, has CalculerMiseEnPageTitre work out rectangles without touching a widget, then
 * applies them and records the widths given, which later tell its own changes from outside ones.
 * Folding shows or hides a sibling widget and keeps it right under the bar.
 */
#include "ui/forms/fiches/panel_titre.h"

#include "application/messages/monsieur_fiche.h"
#include "foundation/text/texte_html.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/image_orva_font.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/police_icones.h"
#include "ui/forms/fiches/gestion_hints.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// The glyphs of the title buttons by kind: normal, pressed (0: the normal
// one), the superposition of both; whether the kind toggles.
struct TypeGenreBouton {
  uint32_t glyphe;
  uint32_t glypheEnfonce;
  TypeOrvaFontSuperposition superposition;
  bool bascule;
  const TexteRessource* hint;
};
// Indexed by the button kind, so the rows must stay in the order of the kinds. Kinds start at 1,
// and row 0 only fills the unused place.
const std::array<TypeGenreBouton, kNombreBoutonsTitre + 1> kGenresBoutons = {{
    {0, 0, fsNone, false, nullptr},
    {0xE9D0, 0, fsAjouter, true, nullptr},
    {0xE9DA, 0, fsNone, true, &SHintBoutonPhoto},
    {0xF2BC, 0, fsNone, true, &SHintBoutonContact},
    {0xF040, 0, fsEtoile, true, nullptr},
    {0xF128, 0, fsNone, false, &SHintBoutonAide},
    {0xF08D, 0, fsNone, true, nullptr},
    {0xF2D0, 0xF2D2, fsNone, true, nullptr},
    {0xF013, 0, fsNone, false, &SHintBoutonConfiguration},
}};

QColor Couleur(TColor couleur) { return CouleurQt(couleur); }

}  // namespace

// Each pair is (visible, separator). A separator's own visible flag is ignored, so the result does
// not depend on what an earlier call showed or hid. Example: visible control, separator, hidden
// control, separator, visible control gives true, true, false, false, true, since the second
// separator would directly follow the first.
std::vector<bool> VisibiliteSeparateurs(const std::vector<std::pair<bool, bool>>& elements) {
  std::vector<bool> montre(elements.size(), false);
  // Collected in order: a separator only after something that is not one.
  std::vector<size_t> collectes;
  for (size_t i = 0; i < elements.size(); ++i) {
    const auto [visible, separateur] = elements[i];
    if (!separateur) {
      if (visible) collectes.push_back(i);
    } else if (!collectes.empty() && !elements[collectes.back()].second) {
      collectes.push_back(i);
    }
  }
  // No separator at the end.
  while (!collectes.empty() && elements[collectes.back()].second) collectes.pop_back();
  for (size_t i = 0; i < elements.size(); ++i)
    if (!elements[i].second) montre[i] = elements[i].first;
  for (size_t i : collectes) montre[i] = true;
  return montre;
}

// Pure arithmetic in the panel's coordinates. The free span runs from gauche to droite and each
// step eats into it, so the order matters: buttons, fold button, icon, title, list 0 from the
// left, list 1 from the right, then list 2 in what remains. A rectangle left null means that the
// item was not placed.
TypeMiseEnPageTitre CalculerMiseEnPageTitre(int32_t largeur, int32_t hauteur, int32_t espacement, TypeTitre niveau,
                                            const std::array<QSize, kNombreBoutonsTitre + 1>& boutons, bool avecIcone,
                                            int32_t largeurTitre,
                                            const std::array<std::vector<TypeControleTitre>, 3>& listes, QSize pliage) {
  TypeMiseEnPageTitre m;
  for (size_t l = 0; l < 3; ++l) m.controles[l].resize(listes[l].size());
  const int32_t e = espacement;
  int32_t droite = largeur - e;
  for (int32_t genre = kNombreBoutonsTitre; genre >= 1; --genre) {
    const QSize taille = boutons[static_cast<size_t>(genre)];
    if (taille.isEmpty()) continue;
    m.boutons[static_cast<size_t>(genre)] =
        QRect(droite - taille.width(), (hauteur - taille.height()) / 2, taille.width(), taille.height());
    droite = droite - taille.width() - e;
  }
  // Takes back the last gap, so the free span ends at the leftmost button. With width 300, gap 5
  // and one button 20 wide, the button starts at 275 and droite goes from 270 back to 275; without
  // buttons it is the full 300.
  droite += e;
  // The secondary level keeps two gaps free for the small square that paintEvent draws.
  int32_t gauche = niveau == TT_Secondaire ? 2 * e : 0;
  if (!pliage.isEmpty()) {
    gauche += e;
    m.pliage = QRect(gauche, (hauteur - pliage.height()) / 2, pliage.width(), pliage.height());
    gauche += pliage.width() + e;
  }
  // Call it once the rectangles are set, since it reads them. List 1 is filled from the right, so
  // going through it backwards follows the screen from left to right. The title buttons are
  // entered under list number 3; separators and controls without width are left out.
  const auto tabulation = [&m, &listes] {
    for (const int32_t l : {0, 2})
      for (size_t i = 0; i < listes[static_cast<size_t>(l)].size(); ++i)
        if (const QRect& r = m.controles[static_cast<size_t>(l)][i];
            listes[static_cast<size_t>(l)][i].visible && !listes[static_cast<size_t>(l)][i].separateur && r.width() > 0)
          m.ordreTabulation.emplace_back(l, static_cast<int32_t>(i));
    for (size_t i = listes[1].size(); i-- > 0;)
      if (listes[1][i].visible && !listes[1][i].separateur && m.controles[1][i].width() > 0)
        m.ordreTabulation.emplace_back(1, static_cast<int32_t>(i));
    for (int32_t genre = 1; genre <= kNombreBoutonsTitre; ++genre)
      if (!m.boutons[static_cast<size_t>(genre)].isEmpty()) m.ordreTabulation.emplace_back(3, genre);
  };
  if (avecIcone) {
    if (gauche == 0) gauche = e;
    m.icone = QRect(gauche, 0, hauteur, hauteur);
    gauche += hauteur;
  }
  // A separator is 2 pixels shorter than the bar; a control keeps its height up to the bar's. In a
  // bar of 22, a control 16 high gets y = 3 and a separator y = 1.
  const auto placer = [&](size_t liste, size_t i, int32_t x, int32_t l) {
    const TypeControleTitre& c = listes[liste][i];
    const int32_t h = c.separateur ? hauteur - 2 : std::min(hauteur, c.hauteur);
    m.controles[liste][i] = QRect(x, std::max(0, (hauteur - h) / 2), l, h);
  };
  // List 2, and every list of an application command bar, keeps null rectangles here;
  // MiseEnPageTitre skips those, so the controls stay where they were.
  if (gauche >= droite) {
    // No room: the controls of lists 0 and 1 get no width.
    if (niveau != TT_CommandesApplication)
      for (size_t l = 0; l < 2; ++l)
        for (size_t i = 0; i < listes[l].size(); ++i)
          if (listes[l][i].visible) placer(l, i, gauche, 0);
    tabulation();
    return m;
  }
  int32_t besoin = 0;
  for (size_t l = 0; l < 2; ++l)
    for (const TypeControleTitre& c : listes[l])
      if (c.visible) besoin += c.espace + c.largeurDefaut;
  float ratio = 1.0f;
  // Too little room shrinks lists 0 and 1 in proportion, except in an application command bar.
  // With 200 free and 400 needed the ratio is 0.5: a control 100 wide gets 50, while a flat button
  // of 24 keeps 24. The gaps are not scaled.
  if (droite - gauche < besoin && niveau != TT_CommandesApplication) {
    ratio = static_cast<float>(droite - gauche) / static_cast<float>(besoin);
    besoin = static_cast<int32_t>(static_cast<float>(besoin) * ratio);
  }
  // The title gets only what the controls leave, so it is cut before they are. With a free span
  // from 5 to 275, 200 needed by the controls and a title 100 wide, it gets 70. When the controls
  // have to shrink, it is not shown at all.
  if (ratio == 1.0f && besoin < droite - gauche && largeurTitre > 0) {
    if (gauche == 0 || avecIcone) gauche += e;
    const int32_t l = std::max(0, std::min(largeurTitre, droite - gauche - besoin));
    m.titre = QRect(gauche, 0, l, hauteur);
    gauche += l;
  }
  const auto largeurDe = [ratio](const TypeControleTitre& c) {
    return c.flat ? c.largeurDefaut : static_cast<int32_t>(static_cast<float>(c.largeurDefaut) * ratio);
  };
  for (size_t i = 0; i < listes[0].size(); ++i) {
    const TypeControleTitre& c = listes[0][i];
    if (!c.visible) continue;
    const int32_t l = largeurDe(c);
    placer(0, i, gauche + c.espace, l);
    gauche = gauche + c.espace + l;
  }
  for (size_t i = 0; i < listes[1].size(); ++i) {
    const TypeControleTitre& c = listes[1][i];
    if (!c.visible) continue;
    const int32_t l = largeurDe(c);
    // The gap lies at the right of the control, and the next control goes further left. The
    // maximum stops the list from starting inside list 0.
    droite = std::max(gauche, droite - l - c.espace);
    placer(1, i, droite, l);
  }
  int32_t visibles = 0;
  int32_t espaces = 0;
  for (const TypeControleTitre& c : listes[2]) {
    if (c.visible) ++visibles;
    espaces += 2 * c.espace;
  }
  if (droite - gauche > 0 && visibles > 0) {
    // The visible controls share the rest equally, whatever their preferred width. With 200 left
    // and two controls with a gap of 5 on each side, each gets (200 - 20) / 2 = 90.
    const int32_t l = (droite - gauche - espaces) / visibles;
    for (size_t i = 0; i < listes[2].size(); ++i) {
      const TypeControleTitre& c = listes[2][i];
      if (!c.visible) continue;
      placer(2, i, gauche + c.espace, l);
      gauche = gauche + c.espace + l + c.espace;
    }
  }
  tabulation();
  return m;
}

TTitleSep::TTitleSep(QWidget* parent) : QWidget(parent) { setFixedWidth(1); }

void TTitleSep::paintEvent(QPaintEvent*) {
  QPainter peintre(this);
  peintre.fillRect(rect(), Couleur(CouleursNeutres[5]));
}

// A control placed after a visible separator takes the separator's gap instead of its own: a
// separator added with 8, followed by a control added with 2, gives 8 for both. The entry finds
// its place by its address in FCtrlsList, so call this on the element in the list, not on a copy.
int32_t TOvPanelTitre::TCtrlRef::CtrlSpace() const {
  int32_t espace = FCtrlRefSpace;
  if (FCtrlsList) {
    const std::vector<TCtrlRef>& liste = *FCtrlsList;
    size_t index = 0;
    while (index < liste.size() && &liste[index] != this) ++index;
    // The first visible item before it decides.
    for (size_t i = index; i-- > 0;) {
      const TCtrlRef& r = liste[i];
      if (!r.FCtrl || r.FCtrl->isHidden()) continue;
      if (r.TitleSep) espace = r.FCtrlRefSpace;
      break;
    }
  }
  return MettreAEchelleDPI(espace, FCtrl ? CurrentPPI(FCtrl) : DPICourant());
}

TOvPanelTitre::TOvPanelTitre(QWidget* proprietaire) : TOvSkinPanel(proprietaire) {
  SetParentColor(false);
  QFont gras = font();
  gras.setBold(true);
  setFont(gras);
  setMouseTracking(true);
  // Must be known before SetNiveauTitre, which computes the height from it. The spacing can
  // follow, because the layout requested there runs later.
  FDPI = DPICourant();
  SetNiveauTitre(TT_Principal);
  FEspacement = MettreAEchelleDPI(5, FDPI);
}

TOvPanelTitre::~TOvPanelTitre() {
  // The filter reads the lists, so the watching stops before they are destroyed.
  if (FExpandControl) FExpandControl->removeEventFilter(this);
  for (const std::vector<TCtrlRef>& liste : FListes)
    for (const TCtrlRef& r : liste)
      if (r.FCtrl) r.FCtrl->removeEventFilter(this);
}

int32_t TOvPanelTitre::HauteurNiveau() const {
  return MettreAEchelleDPI(22, FDPI) + (FNiveau == TT_Principal ? MettreAEchelleDPI(4, FDPI) : 0);
}

void TOvPanelTitre::ChangeScale(int32_t m, int32_t d) {
  if (m == d) return;
  FDPI = m;
  FEspacement = MettreAEchelleDPI(5, m);
  if (FNiveau != TT_CommandesApplication) setFixedHeight(HauteurNiveau());
  for (TOvBoutonTitre* b : FBoutons)
    if (b) b->resize(HauteurNiveau() - 2, HauteurNiveau() - 2);
  DemanderMiseEnPage();
}

void TOvPanelTitre::DoPostInitSkinData(QObject* sender) {
  TOvSkinPanel::DoPostInitSkinData(sender);
  // Only this level takes its background from the skin, so only it is set again.
  if (FNiveau == TT_SecondaireSkin) SetNiveauTitre(TT_SecondaireSkin);
}

QColor TOvPanelTitre::CouleurSkin() const {
  TOvSkinData* skin = const_cast<TOvPanelTitre*>(this)->GetOvSkinData();
  if (!skin) return QColor(0xFF, 0xD7, 0x00);
  const TJeuxCouleurs& jeu = skin->JeuCouleurs;
  return Couleur(static_cast<TColor>(EstModeSombre() ? jeu.CouleurFoncee : jeu.CouleurClaire));
}

// Also resets the title's colour and weight, so SetCouleurTitre and SetStyleTitre must come after
// it to last. DoPostInitSkinData calls it again for the skin level, which resets them too.
void TOvPanelTitre::SetNiveauTitre(TypeTitre niveau) {
  FNiveau = niveau;
  const bool sombre = EstModeSombre();
  QColor fond;
  switch (niveau) {
    case TT_Principal: fond = Couleur(sombre ? CouleursNeutres[8] : CouleursNeutres[4]); break;
    case TT_Secondaire:
    case TT_CommandesApplication: fond = Couleur(CouleurFondPanneau()); break;
    case TT_SecondaireSkin: fond = CouleurSkin(); break;
    case TT_PiedDePage: fond = sombre ? QColor(0x80, 0x80, 0x80) : Couleur(CouleursNeutres[3]); break;
  }
  QPalette p = palette();
  p.setColor(QPalette::Window, fond);
  setPalette(p);
  FCouleurTitre = Couleur(CouleurTexte(true));
  FTitreGras = niveau != TT_PiedDePage;
  if (niveau == TT_CommandesApplication) {
    // Lifts the fixed height an earlier level has set; resize could not go past it.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    resize(width(), HauteurNiveau());
  } else {
    setFixedHeight(HauteurNiveau());
  }
  DemanderMiseEnPage();
}

void TOvPanelTitre::SetCaption(const QString& caption) {
  FCaption = caption;
  DemanderMiseEnPage();
}

void TOvPanelTitre::SetCouleurTitre(const QColor& couleur) {
  FCouleurTitre = couleur;
  DemanderMiseEnPage();
}

void TOvPanelTitre::SetStyleTitre(bool gras) {
  FTitreGras = gras;
  DemanderMiseEnPage();
}

// Asking for a button already there, or removing an absent one, only requests a layout. Removal
// deletes the button at once, so a pointer kept from GetBouton dies with it.
void TOvPanelTitre::SetBouton(TypeBoutonTitre genre, bool present) {
  TOvBoutonTitre*& bouton = FBoutons[genre];
  if (present && !bouton) {
    const TypeGenreBouton& g = kGenresBoutons[genre];
    bouton = new TOvBoutonTitre(this);
    bouton->SetAllowAllUp(true);
    bouton->SetTabStop(false);
    bouton->SetDown(false);
    bouton->SetGroupIndex(g.bascule ? genre : 0);
    const auto glyphe = [&g](uint32_t code) {
      return TypeInfoChar::CreateFull(static_cast<TypeCodeChar>(code), g.superposition, kAlignementBas, fcNone,
                                      efsNormal);
    };
    bouton->SetInfoChars(glyphe(g.glyphe), glyphe(g.glypheEnfonce ? g.glypheEnfonce : g.glyphe));
    if (g.hint) bouton->setToolTip(g.hint->Charger());
    // Down is the reverse of FAfficherCoursSelection, here as in SetAfficherCoursSelection.
    if (genre == btBasculeCours) bouton->SetDown(!FAfficherCoursSelection);
    bouton->resize(HauteurNiveau() - 2, HauteurNiveau() - 2);
    QObject::connect(bouton, &QToolButton::clicked, this, [this, genre] { ClicBouton(genre); });
    bouton->show();
    bouton->installEventFilter(this);
  } else if (!present && bouton) {
    delete bouton;
    bouton = nullptr;
  }
  DemanderMiseEnPage();
}

TOvBoutonTitre* TOvPanelTitre::GetBouton(TypeBoutonTitre genre) const { return FBoutons[genre]; }

// Does nothing when the button is absent, and the hint is not kept for a button created later.
void TOvPanelTitre::AffecterHintBouton(TypeBoutonTitre genre, const QString& hint) {
  if (TOvBoutonTitre* b = FBoutons[genre]) b->setToolTip(hint);
}

// The state is flipped before SurClicBouton runs, so its handler reads the new value. For help,
// when the sheet service opens the identifier's sheet, the handler is not called.
void TOvPanelTitre::ClicBouton(TypeBoutonTitre genre) {
  if (genre == btBasculeCours) SetAfficherCoursSelection(!FAfficherCoursSelection);
  if (genre == btAide && !EstEnConception(this)) {
    // The sheet of the identifier when the sheet service is there; the event otherwise.
    IPtr<IMonsieurFiche> fiches;
    if (!FIdentifiantAide.isEmpty() && TryGetMonsieurFiche(fiches)) {
      fiches->AfficherAide(FIdentifiantAide);
      return;
    }
  }
  if (SurClicBouton[genre]) SurClicBouton[genre]();
}

void TOvPanelTitre::SetIdentifiantAide(const QString& identifiant) {
  FIdentifiantAide = identifiant;
  IPtr<IMonsieurFiche> fiches;
  // The identifier is already stored for ClicBouton, even when this returns. An empty one does not
  // remove a help button already there.
  if (identifiant.isEmpty() || EstEnConception(this) || !TryGetMonsieurFiche(fiches)) return;
  SetBouton(btAide, true);
  FBoutons[btAide]->setToolTip(fiches->TitreAide(identifiant));
}

void TOvPanelTitre::SetAfficherCoursSelection(bool afficher) {
  FAfficherCoursSelection = afficher;
  if (TOvBoutonTitre* b = FBoutons[btBasculeCours]) b->SetDown(!afficher);
  DemanderMiseEnPage();
}

void TOvPanelTitre::AffecterGlyphe(const TypeInfoChar& info) {
  // The icon is created once, then only changes its glyph. Its mere presence makes the layout
  // reserve a square as wide as the bar is high.
  if (!FIcone) {
    FIcone = new TOvOrvaFontImage(this);
    FIcone->SetGlyphSize(18);
    FIcone->show();
  }
  FIcone->SetInfoChar(info);
  FIcone->setGeometry(0, 0, height(), height());
  DemanderMiseEnPage();
}

// Returns the control's position in its list, or -1 when it is null, already in the panel or meant
// for a list other than 0 to 2. List 0 is laid out from the left, list 1 from the right, and list
// 2 fills the middle.
int32_t TOvPanelTitre::AjouterControle(QWidget* controle, int32_t liste, int32_t espace) {
  if (!controle || ContientControle(controle)) return -1;
  // The panel places it: no alignment of its own, anchored at its top-left.
  SetAlign(controle, alNone);
  if (liste < 0 || liste > 2) return -1;
  TCtrlRef ref;
  ref.FCtrl = controle;
  ref.FCtrlRefSpace = espace;
  ref.TitleSep = dynamic_cast<TTitleSep*>(controle) != nullptr;
  // Read before setParent, which hides the widget: afterwards, a control hidden by its owner could
  // not be told from one hidden by the move. Only the former stays hidden.
  const bool cache =
      controle->testAttribute(Qt::WA_WState_ExplicitShowHide) && controle->testAttribute(Qt::WA_WState_Hidden);
  controle->setParent(this);
  // Docked controls take the panel's font and, but for edits, its colour; a
  // label becomes opaque in that colour.
  controle->setFont(QFont());
  if (!qobject_cast<QLineEdit*>(controle)) {
    controle->setPalette(QPalette());
    controle->setAutoFillBackground(qobject_cast<QLabel*>(controle) != nullptr);
  }
  // The width at this moment becomes the preferred one, so size a control before docking it.
  ref.FDefaultWidth = controle->width();
  controle->installEventFilter(this);
  if (!cache) controle->show();
  std::vector<TCtrlRef>& l = FListes[static_cast<size_t>(liste)];
  l.push_back(ref);
  for (TCtrlRef& r : l) r.FCtrlsList = &l;
  DemanderMiseEnPage();
  return static_cast<int32_t>(l.size()) - 1;
}

TTitleSep* TOvPanelTitre::AjouterSeparateur(int32_t liste) {
  auto* separateur = new TTitleSep(this);
  separateur->setGeometry(0, 1, 1, height() - 2);
  const int32_t position = AjouterControle(separateur, liste, 8);
  if (position < 0) {
    delete separateur;
    return nullptr;
  }
  separateur->setObjectName(u"Sep%1"_qs.arg(position));
  return separateur;
}

// Also true for the title buttons, which eventFilter watches in the same way, but not for the fold
// button.
bool TOvPanelTitre::ContientControle(const QWidget* controle) const {
  if (!controle) return false;
  for (const TOvBoutonTitre* b : FBoutons)
    if (b && b == controle) return true;
  for (const std::vector<TCtrlRef>& liste : FListes)
    for (const TCtrlRef& r : liste)
      if (r.FCtrl == controle) return true;
  return false;
}

std::vector<QWidget*> TOvPanelTitre::ControlesGauche() const {
  std::vector<QWidget*> controles;
  for (const TCtrlRef& r : FListes[0])
    if (r.FCtrl) controles.push_back(r.FCtrl);
  return controles;
}

// FLastVisible is updated together with the visibility; otherwise ChangeDepuisMiseEnPage would
// take this for a change made outside.
void TOvPanelTitre::RecalculerSeparateurs(std::vector<TCtrlRef>& liste) {
  std::vector<std::pair<bool, bool>> elements;
  for (const TCtrlRef& r : liste) elements.emplace_back(r.FCtrl && !r.FCtrl->isHidden(), r.TitleSep);
  const std::vector<bool> montre = VisibiliteSeparateurs(elements);
  for (size_t i = 0; i < liste.size(); ++i) {
    if (!liste[i].TitleSep || !liste[i].FCtrl) continue;
    liste[i].FCtrl->setVisible(montre[i]);
    liste[i].FLastVisible = montre[i];
  }
}

// Used both to measure the title and to draw it: the two must agree, or the cut and its hint would
// not match.
QFont TOvPanelTitre::PoliceTitre() const {
  QFont police(u"Arial"_qs);
  police.setPointSizeF(font().pointSizeF());
  police.setBold(FTitreGras);
  return police;
}

// A caption equal to the object name counts as none.
bool TOvPanelTitre::AvecTitre() const { return !FCaption.isEmpty() && FCaption != objectName(); }

int32_t TOvPanelTitre::LargeurTitre() const {
  return AvecTitre() ? QFontMetrics(PoliceTitre()).horizontalAdvance(FCaption) : 0;
}

// FMiseEnPageDemandee says that a layout is due, FEvenementPoste that an event is already queued,
// so ten setters in a row give one event and one layout. The first flag stays set when the layout
// cannot run yet, and paintEvent tries again.
void TOvPanelTitre::DemanderMiseEnPage() {
  FMiseEnPageDemandee = true;
  if (FEvenementPoste) return;
  FEvenementPoste = true;
  QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

void TOvPanelTitre::ForcerMiseEnPage() {
  FMiseEnPageDemandee = true;
  // MiseEnPageTitre refuses a panel with neither parent nor native window, so a top-level one is
  // created first.
  if (isWindow() && !testAttribute(Qt::WA_WState_Created)) create();
  MiseEnPageTitre();
}

bool TOvPanelTitre::ChangeDepuisMiseEnPage() const {
  for (const std::vector<TCtrlRef>& liste : FListes)
    for (const TCtrlRef& r : liste) {
      if (!r.FCtrl) continue;
      const bool visible = !r.FCtrl->isHidden();
      if (visible != r.FLastVisible || (visible && r.FCtrl->width() != r.FLastWidth)) return true;
    }
  for (const TOvBoutonTitre* b : FBoutons)
    if (b && b->FVisibleDerniereMiseEnPage == b->isHidden()) return true;
  return false;
}

void TOvPanelTitre::MiseEnPageTitre() {
  // Without parent nor window, the layout waits.
  if (!FMiseEnPageDemandee || FEnMiseEnPage || (!parentWidget() && !testAttribute(Qt::WA_WState_Created))) return;
  // While this is set, eventFilter ignores the Show, Hide and Resize events the layout itself
  // causes; otherwise a layout could request the next one.
  FEnMiseEnPage = true;
  FMisEnPageUneFois = true;
  const int32_t h = height();
  std::array<QSize, kNombreBoutonsTitre + 1> boutons{};
  for (int32_t genre = 1; genre <= kNombreBoutonsTitre; ++genre) {
    TOvBoutonTitre* b = FBoutons[static_cast<size_t>(genre)];
    if (!b) continue;
    b->FVisibleDerniereMiseEnPage = !b->isHidden();
    if (!b->isHidden()) boutons[static_cast<size_t>(genre)] = b->size();
  }
  std::array<std::vector<TypeControleTitre>, 3> listes;
  for (size_t l = 0; l < 3; ++l) {
    std::vector<TCtrlRef>& liste = FListes[l];
    // A width changed from outside becomes the preferred one.
    for (TCtrlRef& r : liste) {
      if (!r.FCtrl) continue;
      const bool visible = !r.FCtrl->isHidden();
      // FLastWidth is the width this panel gave. A control that prefers 100 and was shrunk to 50
      // is still at 50 next time, so 100 is kept and it can grow back; if its owner made it 120,
      // that becomes the preference. List 2 is left out because its widths come from sharing.
      if (l < 2 && !r.TitleSep && visible && r.FCtrl->width() != r.FLastWidth) r.FDefaultWidth = r.FCtrl->width();
      r.FLastVisible = visible;
    }
    RecalculerSeparateurs(liste);
    for (const TCtrlRef& r : liste) {
      TypeControleTitre c;
      c.largeurDefaut = r.TitleSep ? 1 : r.FDefaultWidth;
      c.espace = r.CtrlSpace();
      c.hauteur = r.FCtrl ? r.FCtrl->height() : 0;
      c.visible = r.FCtrl && !r.FCtrl->isHidden();
      c.separateur = r.TitleSep;
      c.flat = r.FCtrl && dynamic_cast<TOvFlatBoutonImage*>(r.FCtrl.data()) != nullptr;
      listes[l].push_back(c);
    }
  }
  const QSize pliage = FBoutonPliage && !FBoutonPliage->isHidden() ? FBoutonPliage->size() : QSize();
  const TypeMiseEnPageTitre m = CalculerMiseEnPageTitre(width(), h, FEspacement, FNiveau, boutons, FIcone != nullptr,
                                                        LargeurTitre(), listes, pliage);
  for (int32_t genre = 1; genre <= kNombreBoutonsTitre; ++genre)
    if (TOvBoutonTitre* b = FBoutons[static_cast<size_t>(genre)]; b && !b->isHidden())
      b->move(m.boutons[static_cast<size_t>(genre)].topLeft());
  if (!pliage.isEmpty()) FBoutonPliage->move(m.pliage.topLeft());
  if (FIcone) FIcone->setGeometry(m.icone);
  FRectangleTitre = m.titre;
  for (size_t l = 0; l < 3; ++l)
    for (size_t i = 0; i < FListes[l].size(); ++i) {
      TCtrlRef& r = FListes[l][i];
      if (!r.FCtrl || r.FCtrl->isHidden() || m.controles[l][i].isNull()) continue;
      r.FCtrl->setGeometry(m.controles[l][i]);
      r.FLastWidth = m.controles[l][i].width();
    }
  // The tab order follows the layout.
  QWidget* precedent = nullptr;
  for (const auto& [liste, position] : m.ordreTabulation) {
    QWidget* w = liste == 3 ? FBoutons[static_cast<size_t>(position)]
                            : FListes[static_cast<size_t>(liste)][static_cast<size_t>(position)].FCtrl.data();
    if (!w) continue;
    if (precedent) QWidget::setTabOrder(precedent, w);
    precedent = w;
  }
  // Both flags are cleared before the callbacks, so a layout requested by OnExpand, OnCollapse or
  // OnCtrlPosUpdated is not lost.
  FMiseEnPageDemandee = false;
  FEnMiseEnPage = false;
  if (!pliage.isEmpty()) ActualiserPliage();
  update();
  if (OnCtrlPosUpdated) OnCtrlPosUpdated();
}

// Adds up gaps and widths: with a gap of 5, two buttons of 24 already need 5 + 29 + 29 = 63. With
// largeursPreferees, controls count at their preferred width, not their present one. Without a
// parent or a native window it returns the current width. It also refreshes the separators, so it
// can show or hide them.
int32_t TOvPanelTitre::LargeurMinimale(bool largeursPreferees) {
  if (!parentWidget() || !testAttribute(Qt::WA_WState_Created)) return width();
  const int32_t e = FEspacement;
  int32_t largeur = e;
  for (const TOvBoutonTitre* b : FBoutons)
    if (b && !b->isHidden()) largeur += b->width() + e;
  if (FNiveau == TT_Secondaire) largeur += 2 * e;
  if (FBoutonPliage && !FBoutonPliage->isHidden()) largeur += FBoutonPliage->width() + e;
  if (FIcone) largeur += e + FIcone->width();
  for (std::vector<TCtrlRef>& liste : FListes) {
    RecalculerSeparateurs(liste);
    for (const TCtrlRef& r : liste) {
      if (!r.FCtrl || r.FCtrl->isHidden()) continue;
      largeur += r.CtrlSpace() + (largeursPreferees ? r.FDefaultWidth : r.FCtrl->width());
    }
  }
  if (AvecTitre()) largeur += e + LargeurTitre();
  return largeur;
}

// Empty unless the pointer is over a title wider than its rectangle. The caption is escaped
// because the hint is laid out as HTML, where a < in the text would start a tag. Width 0 selects
// the default hint width.
QString TOvPanelTitre::HintTitreCoupe(const QPoint& position) const {
  if (!AvecTitre() || FRectangleTitre.isEmpty() || !FRectangleTitre.contains(position) ||
      LargeurTitre() <= FRectangleTitre.width())
    return QString();
  return MarquerTexteHTML(u"<div style=\"font-weight: bold\">%1</div>"_qs.arg(EchapperHTML(FCaption)), 0);
}

// The control must be a child of the panel's own parent and not already folded by another title
// panel there; otherwise this panel keeps what it had. Null removes the fold button. A new control
// starts unfolded.
void TOvPanelTitre::SetExpandControl(QWidget* controle) {
  if (controle == FExpandControl) return;
  if (!controle) {
    if (FExpandControl) FExpandControl->removeEventFilter(this);
    delete FBoutonPliage;
    FBoutonPliage = nullptr;
    FExpandControl = nullptr;
    DemanderMiseEnPage();
    return;
  }
  if (controle->parentWidget() != parentWidget()) return;
  // Another title panel of the parent may fold it already; the others refresh.
  const QList<TOvPanelTitre*> voisins =
      parentWidget() ? parentWidget()->findChildren<TOvPanelTitre*>(QString(), Qt::FindDirectChildrenOnly)
                     : QList<TOvPanelTitre*>();
  for (TOvPanelTitre* autre : voisins) {
    if (autre == this) continue;
    if (autre->FExpandControl == controle) return;
    if (autre->FExpandControl) autre->ActualiserPliage();
  }
  if (!FBoutonPliage) {
    FBoutonPliage = new TOvFlatBoutonImage(this);
    FBoutonPliage->SetAllowAllUp(true);
    FBoutonPliage->setToolTip(SHintBoutonDeploiement.Charger());
    FBoutonPliage->SetGroupIndex(-2);
    FBoutonPliage->SetDown(false);
    FBoutonPliage->SetDrawButtonFace(false);
    FBoutonPliage->SetButtonStates(bs1Etat);
    FBoutonPliage->SetResourceName(u"DeployerPourBandeau"_qs);
    FBoutonPliage->resize(HauteurNiveau() - 2, HauteurNiveau() - 2);
    QObject::connect(FBoutonPliage, &QToolButton::clicked, this, [this] { ActualiserPliage(); });
    FBoutonPliage->show();
  }
  if (FExpandControl) FExpandControl->removeEventFilter(this);
  FExpandControl = controle;
  SetExpanded(true);
  DemanderMiseEnPage();
}

// The state lives only in the fold button: without one this is false, and SetExpanded does
// nothing.
bool TOvPanelTitre::Expanded() const { return FBoutonPliage && FBoutonPliage->GetDown(); }

void TOvPanelTitre::SetExpanded(bool deploye) {
  if (!FBoutonPliage) return;
  FBoutonPliage->SetDown(deploye);
  ActualiserPliage();
}

// Brings the control in line with the button. It runs after layouts as well as clicks, so OnExpand
// and OnCollapse are called only when the visibility has to change.
void TOvPanelTitre::ActualiserPliage() {
  if (!FExpandControl || !FBoutonPliage) return;
  const bool deploye = FBoutonPliage->GetDown();
  if (FExpandControl->isHidden() == deploye) {
    FExpandControl->setVisible(deploye);
    if (deploye && OnExpand) OnExpand();
    if (!deploye && OnCollapse) OnCollapse();
  }
  if (FExpandControl->isHidden()) return;
  // Placed right under the panel.
  if (Align(FExpandControl) == alClient)
    move(x(), FExpandControl->y());
  else if (Align(FExpandControl) != alTop)
    SetAlign(FExpandControl, alTop);
  // QRect::bottom() is the last row inside: a panel at y = 10 and 22 high ends at row 31, and the
  // control goes to 32. With alClient the panel has just taken the control's former top, so this
  // move must come second.
  FExpandControl->move(FExpandControl->x(), geometry().bottom() + 1);
}

bool TOvPanelTitre::event(QEvent* evenement) {
  if (int32_t ancien = 0; ResolutionChangee(this, evenement, FDPI, ancien)) {
    const bool resultat = TOvSkinPanel::event(evenement);
    ChangeScale(FDPI, ancien);
    return resultat;
  }
  if (evenement->type() == QEvent::LayoutRequest) {
    // Cleared before the layout, so that a request made during it posts a new event.
    FEvenementPoste = false;
    MiseEnPageTitre();
    return true;
  }
  if (evenement->type() == QEvent::ToolTip) {
    // A title cut short shows whole, in bold, as its hint.
    const auto* aide = static_cast<QHelpEvent*>(evenement);
    if (const QString hint = HintTitreCoupe(aide->pos()); !hint.isEmpty()) {
      THintManager::AfficherHint(this, aide->globalPos(), hint);
      return true;
    }
  }
  return TOvSkinPanel::event(evenement);
}

bool TOvPanelTitre::eventFilter(QObject* objet, QEvent* evenement) {
  switch (evenement->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Resize:
      if (!FEnMiseEnPage && objet->isWidgetType() && ContientControle(static_cast<QWidget*>(objet)))
        DemanderMiseEnPage();
      break;
    default: break;
  }
  return TOvSkinPanel::eventFilter(objet, evenement);
}

void TOvPanelTitre::resizeEvent(QResizeEvent* evenement) {
  TOvSkinPanel::resizeEvent(evenement);
  DemanderMiseEnPage();
}

void TOvPanelTitre::paintEvent(QPaintEvent* evenement) {
  TOvSkinPanel::paintEvent(evenement);
  // Last chance before drawing, so that the title is painted in a rectangle that matches the
  // controls. The flag is set because MiseEnPageTitre does nothing without it.
  if (FMiseEnPageDemandee || ChangeDepuisMiseEnPage()) {
    FMiseEnPageDemandee = true;
    MiseEnPageTitre();
  }
  QPainter peintre(this);
  if (AvecTitre() && !FRectangleTitre.isEmpty()) {
    peintre.setFont(PoliceTitre());
    peintre.setPen(FCouleurTitre);
    DessinerTexteCentreVerticalement(peintre, FRectangleTitre, FCaption, 0, kOptionTexteUneLigne);
  }
  if (FNiveau == TT_Secondaire) {
    peintre.setPen(Couleur(CouleurTrait()));
    peintre.drawLine(2, height() - 1, width() - 1, height() - 1);
    const int32_t cote = MettreAEchelleDPI(3, FDPI);
    // At 96 DPI, in a bar 22 high, the square is 3 pixels wide and starts at y = (22 - 3) / 2 = 9.
    peintre.fillRect(FEspacement, (height() - cote) / 2, cote, cote, QColor(0, 0, 0));
  }
}

}  // namespace orvane
