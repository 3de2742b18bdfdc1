// The grid as host of the drawn controls of its cells: the factory, the
// registration and its hooks, placement, lookup, the mouse and the hints.
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "foundation/text/texte_html.h"
#include "ui/controls/list_box.h"
#include "ui/controls/utilitaires_controles.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/css_html.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/menus/menu_contextuel.h"
#include "ui/lists/elements/controles_cellule.h"
#include "ui/lists/grille/orvane_liste_prive.h"

namespace orvane {

namespace {

// The glyph of the three-dots button: the icon font's horizontal ellipsis.
constexpr TypeCodeChar kGlypheTroisPoints = 61761;

// Whether the control is of that class or derives from it.
bool EstDeClasse(const TDrawControl* controle, const std::type_info& classe) {
  // typeid on the dereferenced pointer gives the real class of the object, so an exact match ends
  // here. A class absent from the chain below, such as TDrawCheckbox, can be matched by this test
  // alone.
  if (typeid(*controle) == classe) return true;
  // The kinds the grid makes, from the most derived: a descendant of the class asked.
  if (classe == typeid(TDrawControl)) return true;
  // dynamic_cast needs its target at compile time while the class asked is known at run time,
  // hence one line for each class. A new kind that is to be found through its descendants needs
  // its own line here.
  if (classe == typeid(TDrawPictoClass)) return dynamic_cast<const TDrawPictoClass*>(controle) != nullptr;
  if (classe == typeid(TDrawButton)) return dynamic_cast<const TDrawButton*>(controle) != nullptr;
  if (classe == typeid(TCellButton)) return dynamic_cast<const TCellButton*>(controle) != nullptr;
  if (classe == typeid(TDrawImage)) return dynamic_cast<const TDrawImage*>(controle) != nullptr;
  if (classe == typeid(TTransparentZoneClick)) return dynamic_cast<const TTransparentZoneClick*>(controle) != nullptr;
  if (classe == typeid(TDrawCBRB)) return dynamic_cast<const TDrawCBRB*>(controle) != nullptr;
  if (classe == typeid(TDrawCombobox)) return dynamic_cast<const TDrawCombobox*>(controle) != nullptr;
  if (classe == typeid(TDrawGroupButtons)) return dynamic_cast<const TDrawGroupButtons*>(controle) != nullptr;
  return false;
}

}  // namespace

// --- Cell widgets

void TCellButton::ShowMenu(int32_t x, int32_t y) {
  // A null menu, or one that is not a TOvPopupMenu, leaves the cast null and nothing opens.
  if (auto* menu = dynamic_cast<TOvPopupMenu*>(Menu())) menu->Popup(QPoint(x, y));
}

// Answers for IRejetterLookTitre first and leaves the other interfaces to the base combo box.
// PreparerPoliceControle looks for that same interface, by dynamic_cast, to keep the title look
// off a control.
bool TCellComboBox::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IRejetterLookTitre>(this, iid, objet) || TDrawCombobox::GetInterface(iid, objet);
}

// The skin serves here as the parent widget too.
TOvSkinListeBoutonImage::TOvSkinListeBoutonImage(QWidget* skinListe, bool focusGrille)
    : TOvSkinListeBoutonImage(skinListe, skinListe, focusGrille) {}

// The skin is kept apart from the parent because ApresClic searches for the grid under the skin,
// wherever the button itself sits.
TOvSkinListeBoutonImage::TOvSkinListeBoutonImage(QWidget* skinListe, QWidget* parent, bool focusGrille)
    : TOvFlatBoutonImage(parent), FSkinListe(skinListe), FFocusGrille(focusGrille) {
  SetDrawButtonFace(false);
  SetAutoSize(false);
  // Works on a copy: the changed colours take effect only once setPalette hands it back.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Button, CouleurQt(CouleurFondPanneau()));
  palette.setColor(QPalette::Window, CouleurQt(CouleurFondPanneau()));
  setPalette(palette);
  // Passing this as the context ties the connection to the button's life, so the lambda cannot run
  // on a destroyed button.
  connect(this, &QAbstractButton::clicked, this, [this] { ApresClic(); });
}

// Gives the focus to the grid after a click, if the button was built with focusGrille. The grid is
// searched at each click, through all levels under the skin, so it may be created after the
// button; with none found, the focus is left alone.
void TOvSkinListeBoutonImage::ApresClic() {
  if (!FFocusGrille || !FSkinListe) return;
  if (auto* grille = FSkinListe->findChild<TOrvaneListe*>()) DonnerFocusSiPossible(grille);
}

// --- The bitmap's canvas lent to the grid's own controls

TControlesDessinesGrille::TGardeCanvasControles::TGardeCanvasControles(TControlesDessinesGrille& controles)
    : FControles(controles) {
  // Guards may nest, for instance when a click handler ends up in RelacherDrawControls. The
  // outermost one takes the depth from 0 to 1 and makes the canvas; an inner one takes it to 2 and
  // uses what is there.
  if (FControles.FProfondeurCanvasControles++ > 0) return;
  FControles.FCanvasControles.emplace(FControles.FGrille.CanvasDessin());
  // Controls hold a raw pointer to the canvas inside the optional, so it must be in place before
  // they receive it.
  FControles.DonnerCanvasControles(&*FControles.FCanvasControles);
}

TControlesDessinesGrille::TGardeCanvasControles::~TGardeCanvasControles() {
  // Mirrors the constructor: an inner guard brings the depth from 2 back to 1 and leaves the
  // canvas to the outer one, which still needs it.
  if (--FControles.FProfondeurCanvasControles > 0) return;
  // The controls must let go before the reset below, or they would keep a pointer to a destroyed
  // canvas.
  FControles.DonnerCanvasControles(nullptr);
  FControles.FCanvasControles.reset();
}

// Sets both canvases of the cell controls to the same one, or takes them away with nullptr.
// Controls of the panel zones are skipped: theirs came from the panel in ResoudreZone and does not
// follow the guard.
void TControlesDessinesGrille::DonnerCanvasControles(TCanvas* canvas) {
  for (const std::unique_ptr<TDrawControl>& controle : FDrawControls)
    if (!FZonesPanneau.contains(controle.get())) controle->SetCanvases(canvas, canvas);
}

// --- Factory

TControlesDessinesGrille::TControlesDessinesGrille(TOrvaneListe& grille, IAccesGrille& acces)
    : FGrille(grille), FAcces(acces) {}

TControlesDessinesGrille::~TControlesDessinesGrille() = default;

// Tells CreerDrawControl where a control of the zone paints, which widget owns it and whether its
// cell is fixed. On an unknown zone it returns false and leaves the four outputs as they were.
bool TControlesDessinesGrille::ResoudreZone(TypeZoneControle zone, TCanvas*& normal, TCanvas*& chaud,
                                            QWidget*& proprietaire, bool& fixe) {
  switch (zone) {
    case TypeZoneControle::Cellule:
    case TypeZoneControle::CelluleFixe:
      // The cells' canvas exists only while a TGardeCanvasControles is alive. A control created
      // outside one starts with null and gets its canvas from the next guard; one created inside,
      // say by a click handler, must take it here, since the guard has already served the list.
      normal = FCanvasControles ? &*FCanvasControles : nullptr;
      chaud = normal;
      proprietaire = &FGrille;
      fixe = zone == TypeZoneControle::CelluleFixe;
      return true;
    case TypeZoneControle::PiedPanneau:
    case TypeZoneControle::DroitePanneau:
      normal = FGrille.Panneau() ? FGrille.Panneau()->CanvasZoneFixe(zone) : nullptr;
      chaud = normal;
      // The grid itself stands in as owner when it has no parent widget.
      proprietaire = FGrille.parentWidget() ? FGrille.parentWidget() : &FGrille;
      fixe = false;
      return true;
    default: return false;
  }
}

// Common path of the creators: resolve the zone, build, store, then name and hook. The caller gets
// a pointer it does not own, valid until the control is removed from the list, or nullptr if the
// zone cannot be resolved; that is why each creator tests it before going on.
template <class T>
T* TControlesDessinesGrille::CreerDrawControl(TypeZoneControle zone, const QString& nom, const QString& hint) {
  TCanvas* normal = nullptr;
  TCanvas* chaud = nullptr;
  QWidget* proprietaire = nullptr;
  bool fixe = false;
  if (!ResoudreZone(zone, normal, chaud, proprietaire, fixe)) return nullptr;
  auto controle = std::make_unique<T>(proprietaire, normal, chaud, fixe, kCurseurClic);
  T* resultat = controle.get();
  // The list becomes the owner. The raw pointer taken above stays good when the vector grows,
  // since only the unique_ptrs move, not the controls.
  FDrawControls.push_back(std::move(controle));
  // Only panel zones are recorded; ZoneDrawControl deduces the others from the control.
  // DonnerCanvasControles also relies on this entry to leave the control's canvas alone.
  if (EstZonePanneau(zone)) FZonesPanneau.insert(resultat, zone);
  resultat->SetName(nom);
  resultat->SetHint(hint);
  EnregistrerDrawControl(resultat, zone);
  return resultat;
}

// Installs the hooks through which a control asks the grid before painting or moving and reports
// back afterwards. The lambdas capture this, which holds because the controls belong to this
// object's list.
void TControlesDessinesGrille::EnregistrerDrawControl(TDrawControl* controle, TypeZoneControle zone) {
  const bool panneau = EstZonePanneau(zone);
  // A control may not paint by itself during a capture, nor while its surroundings are being
  // drawn: the panel's fixed cells for a panel control, the grid's drawing or notification for a
  // cell control.
  controle->OnCanPaint = [this, panneau](TDrawControl*) {
    if (FAcces.CaptureEnCours()) return false;
    if (panneau) return !(FGrille.Panneau() && FGrille.Panneau()->DessinCellulesFixesEnCours());
    return !FGrille.NotificationEnCours() && !FGrille.DessinEnCours();
  };
  controle->OnCanMove = [this](TDrawControl*) { return !FGrille.DemandeInfosCell(); };
  // What was painted still has to reach the screen: a cell control goes through the grid's
  // RestaurerEcran, a panel control through a repaint of the panel's fixed cells, if there is
  // still a panel.
  controle->OnAfterPaint = [this, panneau](TDrawControl*) {
    if (!panneau)
      FGrille.RestaurerEcran();
    else if (FGrille.Panneau())
      FGrille.Panneau()->RepeindreCellulesFixes();
  };
  // Read from the grid at each call, so a change of size factor needs no new registration.
  controle->OnZoomFactor = [this](TDrawControl*) { return FGrille.FacteurTaille(); };
  controle->OnFontSetup = [this](TDrawControl* c) { PreparerPoliceControle(c); };
}

// Puts the grid's font and text colour on the control's canvas, in bold and title colour for a
// control lying in the titles. Without a canvas, as for a cell control outside a guard, there is
// nothing to prepare.
void TControlesDessinesGrille::PreparerPoliceControle(TDrawControl* controle) {
  TCanvas* canvas = controle->GetCanvas();
  if (!canvas) return;
  bool titre = false;
  // Only controls hosted by the grid can be in the titles, and those implementing
  // IRejetterLookTitre refuse their look.
  if (controle->Host() == &FGrille && !dynamic_cast<IRejetterLookTitre*>(controle)) {
    TypeInfosDessinGrille infos;
    FGrille.Geometrie().RemplirLimites(infos, FGrille.width(), FGrille.height());
    // The top edge alone decides. With titles ending at 40, a control at y = 39 gets the title
    // look and one at y = 40 the ordinary one.
    titre = controle->GetPosition().y() < FGrille.BasTitres(infos);
  }
  QFont police = FGrille.PoliceCanvas();
  if (titre) {
    police.setBold(true);
    canvas->SetFont(police);
    canvas->SetFontColor(CouleurQt(FGrille.CouleurTexteTitre()));
  } else {
    canvas->SetFont(police);
    canvas->SetFontColor(CouleurQt(CouleurTexte(true)));
  }
}

// Keeps one radio button checked per group. The cast is unchecked: this may be hooked only to a
// TDrawRadioButton, as CreerBoutonRadio does.
void TControlesDessinesGrille::SurGroupeRadio(TDrawControl* controle) {
  auto* radio = static_cast<TDrawRadioButton*>(controle);
  if (radio->Checked()) {
    // The whole list is searched, so a group number is shared across all cells and panel zones:
    // checking a button of group 3 unchecks the other checked buttons of group 3 wherever they
    // are.
    for (const std::unique_ptr<TDrawControl>& autre : FDrawControls) {
      auto* r = dynamic_cast<TDrawRadioButton*>(autre.get());
      if (r && r != radio && r->Groupe() == radio->Groupe() && r->Checked()) r->SetChecked(false);
    }
  }
  FGrille.update();
}

TCellButton* TControlesDessinesGrille::CreerBouton(const QString& nom, const QString& nomImage, const QString& hint,
                                                   TSurClicControleDessine surClic, TypeZoneControle zone) {
  auto* bouton = CreerDrawControl<TCellButton>(zone, nom, hint);
  if (!bouton) return nullptr;
  bouton->LoadFromResourceName(nomImage);
  bouton->OnClick = std::move(surClic);
  return bouton;
}

TCellGroupedButton* TControlesDessinesGrille::CreerGroupeBoutons(const QString& nom, TSurClicControleDessine surClic,
                                                                 TypeZoneControle zone) {
  auto* groupe = CreerDrawControl<TCellGroupedButton>(zone, nom, QString());
  if (!groupe) return nullptr;
  // The group acts on button down: its buttons' clicks reach the handler.
  if (surClic) groupe->OnButtonClick = [surClic](TDrawGroupButtons* sender, int32_t) { surClic(sender); };
  // Moved only after the lambda above has taken its copy; in the other order the lambda would
  // capture a moved-from handler.
  groupe->OnClick = std::move(surClic);
  return groupe;
}

TCellComboBox* TControlesDessinesGrille::CreerComboBox(const QString& nom, const QString& hint,
                                                       TSurClicControleDessine surChangement, TypeZoneControle zone) {
  auto* combo = CreerDrawControl<TCellComboBox>(zone, nom, hint);
  if (!combo) return nullptr;
  // The wrapper drops the index, so the handler has to read the new choice from the combo. With no
  // handler, OnChange stays unset.
  if (surChangement) combo->OnChange = [surChangement](TDrawCombobox* sender, int32_t) { surChangement(sender); };
  // One list box linker, made with the first combo, serves them all; ListeDeroulanteOuverte
  // therefore has a single list to test.
  if (!FLinkerListBox) FLinkerListBox = std::make_unique<TAutoCloseListBoxAbstractLinker>(&FGrille);
  combo->SetDropDownList(FLinkerListBox.get());
  if (EstZonePanneau(zone)) {
    // A panel combo's position is relative to its zone, so the zone's origin is added before the
    // list drops. The panel is looked up at each opening rather than captured.
    combo->OnDropDownPosition = [this, zone](TDrawCombobox*, QPoint& position) {
      if (FGrille.Panneau()) position += FGrille.Panneau()->OrigineZoneFixe(zone);
    };
  }
  return combo;
}

// Sizes of 0 are passed on, which makes the button a square of the default row height.
TCellButton* TControlesDessinesGrille::CreerBoutonTroisPoints(const QString& nom, const QString& hint,
                                                              TSurClicControleDessine surClic, TypeZoneControle zone) {
  TCellButton* bouton =
      CreerBoutonInfoChar(nom, TypeInfoChar::CreateBasic(kGlypheTroisPoints, clNone, efsNormal, rNormal),
                          TypeInfoChar::Empty(), hint, std::move(surClic), 0, 0, zone);
  if (bouton) {
    bouton->SetWithFrame(true);
    bouton->SetThreeDots(true);
  }
  return bouton;
}

TCellButton* TControlesDessinesGrille::CreerBoutonGlyphe(const QString& nom, int32_t code, const QString& hint,
                                                         TSurClicControleDessine surClic, int32_t hauteur,
                                                         int32_t largeur, TypeZoneControle zone) {
  return CreerBoutonInfoChar(nom,
                             TypeInfoChar::CreateBasic(static_cast<TypeCodeChar>(code), clNone, efsNormal, rNormal),
                             TypeInfoChar::Empty(), hint, std::move(surClic), hauteur, largeur, zone);
}

TCellButton* TControlesDessinesGrille::CreerBoutonDeuxGlyphes(const QString& nom, int32_t code, int32_t codeEnfonce,
                                                              const QString& hint, TSurClicControleDessine surClic,
                                                              int32_t hauteur, int32_t largeur, TypeZoneControle zone) {
  return CreerBoutonInfoChar(
      nom, TypeInfoChar::CreateBasic(static_cast<TypeCodeChar>(code), clNone, efsNormal, rNormal),
      TypeInfoChar::CreateBasic(static_cast<TypeCodeChar>(codeEnfonce), clNone, efsNormal, rNormal), hint,
      std::move(surClic), hauteur, largeur, zone);
}

// The glyph button creators all end here. A height of 0 means the default row height, a width of 0
// means as wide as high. With a default row of 20: (0, 0) gives 20 by 20, a height of 16 alone
// gives 16 by 16, a width of 30 alone gives 30 wide and 20 high.
TCellButton* TControlesDessinesGrille::CreerBoutonInfoChar(const QString& nom, const TypeInfoChar& infoChar,
                                                           const TypeInfoChar& infoCharEnfonce, const QString& hint,
                                                           TSurClicControleDessine surClic, int32_t hauteur,
                                                           int32_t largeur, TypeZoneControle zone) {
  auto* bouton = CreerDrawControl<TCellButton>(zone, nom, hint);
  if (!bouton) return nullptr;
  const int32_t h = hauteur == 0 ? FGrille.Geometrie().DefaultRowHeight : hauteur;
  // The height goes before the width in this call, as in the creators' parameters.
  bouton->SetInfoChars(infoChar, infoCharEnfonce, h, largeur == 0 ? h : largeur);
  bouton->OnClick = std::move(surClic);
  return bouton;
}

TCellButton* TControlesDessinesGrille::CreerBoutonInfoCharSimple(const QString& nom, const TypeInfoChar& infoChar,
                                                                 const QString& hint, TSurClicControleDessine surClic,
                                                                 int32_t hauteur, int32_t largeur,
                                                                 TypeZoneControle zone) {
  return CreerBoutonInfoChar(nom, infoChar, TypeInfoChar::Empty(), hint, std::move(surClic), hauteur, largeur, zone);
}

TDrawCheckbox* TControlesDessinesGrille::CreerCaseACocher(const QString& nom, const QString& libelle,
                                                          const QString& hint, TSurClicControleDessine surClic,
                                                          TypeZoneControle zone) {
  auto* caseACocher = CreerDrawControl<TDrawCheckbox>(zone, nom, hint);
  if (!caseACocher) return nullptr;
  caseACocher->SetCaption(libelle);
  caseACocher->OnClick = std::move(surClic);
  return caseACocher;
}

TDrawRadioButton* TControlesDessinesGrille::CreerBoutonRadio(const QString& nom, const QString& libelle,
                                                             const QString& hint, int32_t groupe,
                                                             TSurClicControleDessine surClic, TypeZoneControle zone) {
  auto* radio = CreerDrawControl<TDrawRadioButton>(zone, nom, hint);
  if (!radio) return nullptr;
  radio->SetCaption(libelle);
  radio->SetGroupe(groupe);
  radio->OnClick = std::move(surClic);
  // A hook apart from OnClick, so the group is kept consistent whether or not the caller gave a
  // click handler.
  radio->OnGroupe = [this](TDrawControl* c) { SurGroupeRadio(c); };
  return radio;
}

TDrawToggleSwitch* TControlesDessinesGrille::CreerInterrupteur(const QString& nom, const QString& libelleActif,
                                                               const QString& libelleInactif, const QString& hint,
                                                               TSurClicControleDessine surClic, TypeZoneControle zone) {
  auto* interrupteur = CreerDrawControl<TDrawToggleSwitch>(zone, nom, hint);
  if (!interrupteur) return nullptr;
  interrupteur->SetCaptions(libelleActif, libelleInactif);
  interrupteur->OnClick = std::move(surClic);
  return interrupteur;
}

TDrawImage* TControlesDessinesGrille::CreerImage(const QString& nom, const QString& nomImage, const QString& hint,
                                                 TypeZoneControle zone) {
  auto* image = CreerDrawControl<TDrawImage>(zone, nom, hint);
  if (!image) return nullptr;
  image->LoadFromResourceName(nomImage);
  return image;
}

TDrawImage* TControlesDessinesGrille::CreerImageGraphique(const QString& nom, const TypeInfoChar& infoChar,
                                                          const QString& hint, int32_t taille, TypeZoneControle zone) {
  auto* image = CreerDrawControl<TDrawImage>(zone, nom, hint);
  if (!image) return nullptr;
  // By default the image is a square slightly smaller than a row, by 2 pixels scaled to the
  // resolution: a row of 20 gives 18 when the scaled margin is 2. A size given by the caller is
  // used as it is, without scaling.
  const int32_t cote =
      taille == 0 ? FGrille.Geometrie().DefaultRowHeight - MettreAEchelleDPI(2, FGrille.Resolution()) : taille;
  image->SetInfoChar(infoChar, cote, cote);
  return image;
}

TCellZoneClick* TControlesDessinesGrille::CreerZoneClic(const QString& nom, const QString& hint,
                                                        TSurClicControleDessine surClic, TypeZoneControle zone) {
  auto* zoneClic = CreerDrawControl<TCellZoneClick>(zone, nom, hint);
  if (!zoneClic) return nullptr;
  zoneClic->OnClick = std::move(surClic);
  return zoneClic;
}

void TControlesDessinesGrille::ViderDrawControls() {
  // Moved out first: a destroy handler may look at the list.
  std::vector<std::unique_ptr<TDrawControl>> controles;
  controles.swap(FDrawControls);
  // The keys are raw pointers to the controls about to be destroyed, so they go first: a destroy
  // handler finds both the list and the zones already empty.
  FZonesPanneau.clear();
  controles.clear();
}

// Destroys one control. A pointer that is not in the list is ignored, and it is only compared,
// never dereferenced, in the search.
void TControlesDessinesGrille::SupprimerDrawControl(TDrawControl* controle) {
  const auto it = std::find_if(FDrawControls.begin(), FDrawControls.end(),
                               [controle](const std::unique_ptr<TDrawControl>& c) { return c.get() == controle; });
  if (it == FDrawControls.end()) return;
  // Held here so that the control dies at the end of the method, once neither the list nor the
  // zones know it any more.
  std::unique_ptr<TDrawControl> retire = std::move(*it);
  FDrawControls.erase(it);
  FZonesPanneau.remove(controle);
}

// Goes from the end, so a removal does not shift the controls still to be examined.
void TControlesDessinesGrille::SupprimerDrawControlsDeClasse(const std::type_info& classe) {
  for (size_t i = FDrawControls.size(); i-- > 0;) {
    // The size is read again because destroying a control may remove others. With 5 controls, if
    // removing index 4 takes two more along, 2 remain: indexes 3 and 2 are skipped and the loop
    // resumes at 1.
    if (i >= FDrawControls.size() || !EstDeClasse(FDrawControls[i].get(), classe)) continue;
    SupprimerDrawControl(FDrawControls[i].get());
  }
}

// --- Queries

TypeZoneControle TControlesDessinesGrille::ZoneDrawControl(const TDrawControl* controle) const {
  // The map answers for the panel zones. A control not found there is in a cell, and its host and
  // second canvas tell a fixed cell from an ordinary one.
  if (const auto it = FZonesPanneau.constFind(controle); it != FZonesPanneau.cend()) return it.value();
  if (controle->Host() == &FGrille && controle->SecondCanvasZone()) return TypeZoneControle::CelluleFixe;
  return TypeZoneControle::Cellule;
}

// Names need not be unique: the first control created with that name and a fitting class wins, and
// nullptr means there is none.
TDrawControl* TControlesDessinesGrille::TrouverDrawControl(const QString& nom, const std::type_info& classe) const {
  for (const std::unique_ptr<TDrawControl>& controle : FDrawControls)
    if (controle->GetName() == nom && EstDeClasse(controle.get(), classe)) return controle.get();
  return nullptr;
}

TDrawButton* TControlesDessinesGrille::TrouverBouton(const QString& nom) const {
  return TrouverDrawControl<TDrawButton>(nom);
}

// The linker does not exist before the first combo is created, and its list box may be null, so
// both are tested before visibility.
bool TControlesDessinesGrille::ListeDeroulanteOuverte() const {
  return FLinkerListBox && FLinkerListBox->ListBox() && FLinkerListBox->ListBox()->isVisible();
}

bool TControlesDessinesGrille::ControleActif(const TDrawControl* controle) const {
  return controle->GetEnabled() && !FGrille.DemandeInfosCell();
}

// Finds the control under a point among the zones whose bits are set. Where controls overlap, the
// one created first wins. Hidden ones are passed over in any case, inactive ones unless
// memeInactifs is set, as HintCellule does.
TDrawControl* TControlesDessinesGrille::DrawControlSousPoint(int32_t x, int32_t y, uint8_t zones,
                                                             bool memeInactifs) const {
  const QPoint point(x, y);
  for (const std::unique_ptr<TDrawControl>& controle : FDrawControls) {
    if (!(zones & BitZone(ZoneDrawControl(controle.get())))) continue;
    if (!controle->GetVisible() || (!memeInactifs && !ControleActif(controle.get()))) continue;
    if (controle->ContainsPoint(point)) return controle.get();
  }
  return nullptr;
}

// --- Placement

QRect TControlesDessinesGrille::PlacerDrawControl(TDrawControl* controle, const QRect& rectangle,
                                                  TAlignment alignementH, bool avecMarge,
                                                  TVerticalAlignment alignementV) {
  // Fits the control into the rectangle, shows it there and returns the place it takes. Width and
  // height are only ever reduced to fit, not stretched.
  const int32_t p = FGrille.MargeCellule();
  const bool margeControle = controle->GetWithMargin();
  // The side margin is the full cell margin on request, otherwise half of it for a control that
  // wants one, otherwise none. With a cell margin of 4, avecMarge, a rectangle 100 wide and a
  // control of 30: the width stays 30 (limit 92), and x is left + 4, left + 66 aligned right or
  // left + 35 centred.
  const int32_t c = avecMarge ? p : (margeControle ? p / 2 : 0);
  const int32_t l = std::min(rectangle.width() - 2 * c, controle->GetWidth());
  controle->SetWidth(l);
  int32_t x = rectangle.left() + c;
  if (alignementH == kAlignementDroite)
    x = rectangle.left() + rectangle.width() - l - c;
  else if (alignementH == kAlignementCentre)
    x = (rectangle.width() - l) / 2 + rectangle.left();
  // Above and below, only the control's own wish for a margin counts; avecMarge acts on the sides
  // alone.
  const int32_t e = margeControle ? p / 2 : 0;
  int32_t h = controle->GetHeight();
  int32_t y = rectangle.top() + e;
  if (alignementV == kAlignementBas)
    y = rectangle.top() + rectangle.height() - h - e;
  else if (alignementV == kAlignementCentre)
    y = (rectangle.height() - h) / 2 + rectangle.top();
  h = std::min(rectangle.height() - 2 * e, h);
  controle->SetHeight(h);
  controle->SetVisible(true);
  // Comes after the size and the visibility, so the control is complete when it moves.
  controle->SetPosition(QPoint(x, y));
  // A control of a fixed cell paints on its second canvas: not at its move.
  if (controle->SecondCanvasZone() && !FGrille.DessinEnCours()) controle->Paint();
  return QRect(x, y, l, h);
}

// --- Mouse

bool TControlesDessinesGrille::PresserDrawControl(const QPoint& point) {
  // Inactive controls are not hit, so false lets the caller treat the press as one on the cell
  // itself. Panel controls are left out by the zone mask.
  TDrawControl* controle = DrawControlSousPoint(point.x(), point.y(), kZonesCellules, false);
  if (!controle) return false;
  // Opened only once a control is found, and before it reacts, so that it has a canvas if it
  // repaints while pressed.
  TGardeCanvasControles canvas(*this);
  controle->MouseDown(point.x(), point.y());
  return true;
}

bool TControlesDessinesGrille::CliquerDrawControl(const QPoint& point) {
  TDrawControl* controle = DrawControlSousPoint(point.x(), point.y(), kZonesCellules, false);
  if (!controle) return false;
  TGardeCanvasControles canvas(*this);
  // The handler runs inside the guard: a control it creates gets the lent canvas at once.
  controle->Click();
  return true;
}

void TControlesDessinesGrille::RelacherDrawControls() {
  // One guard around the loop, so the released controls share one canvas instead of having one
  // made for each.
  TGardeCanvasControles canvas(*this);
  // A click handler may have changed the list: read by index.
  for (size_t i = 0; i < FDrawControls.size(); ++i) {
    TDrawControl* controle = FDrawControls[i].get();
    // Controls neither pressed nor hot have no state to undo and are left alone.
    if (controle->Pressed() || controle->Hot()) controle->Release();
  }
}

// Tells every control of the list, whatever its zone or visibility, that a press occurred
// elsewhere.
void TControlesDessinesGrille::SignalerAppuiAuxDrawControls() {
  TGardeCanvasControles canvas(*this);
  // A handler may have changed the list: read by index.
  for (size_t i = 0; i < FDrawControls.size(); ++i) FDrawControls[i]->MouseDownElsewhere();
}

// --- Hints

const TypeDrawHint* TPeintresCellules::DrawHintSousPoint(const QPoint& point) const {
  // Read from the end: where hint rectangles overlap, the one added last wins. The pointer
  // returned leads into the list and is good only while the list is unchanged.
  for (auto it = FDrawHints.rbegin(); it != FDrawHints.rend(); ++it)
    if (it->FRect.contains(point)) return &*it;
  return nullptr;
}

// Looks for a hint in order: the control under the point, even an inactive one, then the
// cumulative button of the cell, then the panel's own hint for the cell. An empty string means no
// hint.
QString TControlesDessinesGrille::HintCellule(const QPoint& point) {
  if (TDrawControl* controle = DrawControlSousPoint(point.x(), point.y(), kZonesCellules, true))
    return HintHTML(controle->GetHintAt(point.x(), point.y()), TCtrlColors{}, 0);
  const TListCoord cellule = FGrille.MouseCoord(point.x(), point.y());
  // Cumulative buttons are sought only below the fixed rows and within the real columns; for a
  // point outside them, the search goes straight to the panel's hint.
  if (FGrille.Panneau() && cellule.Y >= FGrille.Geometrie().FixedRows && cellule.X >= 0 &&
      cellule.X < FGrille.Geometrie().ColCount) {
    TypeInfoCumul cumul;
    TypeInfosCell infos = TypeInfosCell::DefaultInfoCell(FGrille.CellRect(cellule.X, cellule.Y, false));
    TypeBoutonCumul bouton{};
    if (FGrille.InfosCumulCellule(cellule.X, cellule.Y, cumul, infos) && cumul.Level < cumul.LevelMax &&
        FGrille.BoutonCumulSousX(cumul, point.x(), bouton) >= 0) {
      QString texte;
      // When the panel has no text for this button, the search goes on to the cell's hint below.
      if (FGrille.Panneau()->HintBoutonCumul(cumul.NumeroArticle, bouton, texte)) return texte;
    }
  }
  // In any state of the grid but the normal one, only the two sources above can give a hint.
  if (FGrille.EtatGrille() != TypeEtatGrille::egNormal || !FGrille.Panneau()) return {};
  return FGrille.Panneau()->HintCellule(cellule, point);
}

// Wraps HTML in a div carrying the style, the colours and the grid's font size, then marks the
// whole as HTML with its width. Blank content gives an empty string rather than an empty styled
// box.
QString TControlesDessinesGrille::HintHTMLBrut(const QString& html, const TCtrlColors& couleurs, TFontStyles style,
                                               int32_t largeur) const {
  if (html.trimmed().isEmpty()) return {};
  QString css = style != 0 ? StylePoliceVersCSS(style) : QString();
  css += CtrlColorsVersCSS(TCtrlColors::CreateMulti(couleurs.Client, couleurs.Police, couleurs.Bordure));
  const QFont police = FGrille.PoliceCanvas();
  int32_t points = police.pointSize();
  // Qt gives a point size of -1 for a font set in pixels, so the size is converted at 72 points to
  // the inch: 16 pixels at a resolution of 96 give 12 points, 13 pixels give 9.75, rounded to 10.
  if (points <= 0) points = static_cast<int32_t>(std::lround(police.pixelSize() * 72.0 / FGrille.Resolution()));
  const QString attributs = u"style=\"%1 font-size: %2pt;\" overrideftsize"_qs.arg(css).arg(points);
  return MarquerTexteHTML(u"<div %1>%2</div>"_qs.arg(attributs, html), largeur);
}

// Accepts plain text as well as text already marked as HTML, and brings both to HintHTMLBrut.
QString TControlesDessinesGrille::HintHTML(const QString& texte, const TCtrlColors& couleurs, TFontStyles style) const {
  if (texte.trimmed().isEmpty()) return {};
  if (EstTexteHTML(texte)) {
    int32_t largeur = 0;
    // The mark is taken off first, since HintHTMLBrut puts one on again; the width read from it is
    // filled into largeur and handed on, so it is not lost.
    const QString html = ExtraireTexteHTML(texte, largeur, 0);
    return HintHTMLBrut(html, couleurs, style, largeur);
  }
  // Plain text carries no width of its own, hence the 0.
  return HintHTMLBrut(TexteVersHTML(texte), couleurs, style, 0);
}

}  // namespace orvane
