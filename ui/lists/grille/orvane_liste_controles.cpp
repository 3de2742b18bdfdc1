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
  if (typeid(*controle) == classe) return true;
  // The kinds the grid makes, from the most derived: a descendant of the class asked.
  if (classe == typeid(TDrawControl)) return true;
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
  if (auto* menu = dynamic_cast<TOvPopupMenu*>(Menu())) menu->Popup(QPoint(x, y));
}

bool TCellComboBox::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IRejetterLookTitre>(this, iid, objet) || TDrawCombobox::GetInterface(iid, objet);
}

TOvSkinListeBoutonImage::TOvSkinListeBoutonImage(QWidget* skinListe, bool focusGrille)
    : TOvSkinListeBoutonImage(skinListe, skinListe, focusGrille) {}

TOvSkinListeBoutonImage::TOvSkinListeBoutonImage(QWidget* skinListe, QWidget* parent, bool focusGrille)
    : TOvFlatBoutonImage(parent), FSkinListe(skinListe), FFocusGrille(focusGrille) {
  SetDrawButtonFace(false);
  SetAutoSize(false);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Button, CouleurQt(CouleurFondPanneau()));
  palette.setColor(QPalette::Window, CouleurQt(CouleurFondPanneau()));
  setPalette(palette);
  connect(this, &QAbstractButton::clicked, this, [this] { ApresClic(); });
}

void TOvSkinListeBoutonImage::ApresClic() {
  if (!FFocusGrille || !FSkinListe) return;
  if (auto* grille = FSkinListe->findChild<TOrvaneListe*>()) DonnerFocusSiPossible(grille);
}

// --- The bitmap's canvas lent to the grid's own controls

TOrvaneListe::TGardeCanvasControles::TGardeCanvasControles(TOrvaneListe& liste) : FListe(liste) {
  if (FListe.d->FProfondeurCanvasControles++ > 0) return;
  FListe.d->FCanvasControles.emplace(FListe.CanvasDessin());
  FListe.DonnerCanvasControles(&*FListe.d->FCanvasControles);
}

TOrvaneListe::TGardeCanvasControles::~TGardeCanvasControles() {
  if (--FListe.d->FProfondeurCanvasControles > 0) return;
  FListe.DonnerCanvasControles(nullptr);
  FListe.d->FCanvasControles.reset();
}

void TOrvaneListe::DonnerCanvasControles(TCanvas* canvas) {
  for (const std::unique_ptr<TDrawControl>& controle : d->FDrawControls)
    if (!d->FZonesPanneau.contains(controle.get())) controle->SetCanvases(canvas, canvas);
}

// --- Factory

bool TOrvaneListe::ResoudreZone(TypeZoneControle zone, TCanvas*& normal, TCanvas*& chaud, QWidget*& proprietaire,
                                bool& fixe) {
  switch (zone) {
    case TypeZoneControle::Cellule:
    case TypeZoneControle::CelluleFixe:
      normal = d->FCanvasControles ? &*d->FCanvasControles : nullptr;
      chaud = normal;
      proprietaire = this;
      fixe = zone == TypeZoneControle::CelluleFixe;
      return true;
    case TypeZoneControle::PiedPanneau:
    case TypeZoneControle::DroitePanneau:
      normal = d->FPanneau ? d->FPanneau->CanvasZoneFixe(zone) : nullptr;
      chaud = normal;
      proprietaire = parentWidget() ? parentWidget() : this;
      fixe = false;
      return true;
    default: return false;
  }
}

template <class T>
T* TOrvaneListe::CreerDrawControl(TypeZoneControle zone, const QString& nom, const QString& hint) {
  TCanvas* normal = nullptr;
  TCanvas* chaud = nullptr;
  QWidget* proprietaire = nullptr;
  bool fixe = false;
  if (!ResoudreZone(zone, normal, chaud, proprietaire, fixe)) return nullptr;
  auto controle = std::make_unique<T>(proprietaire, normal, chaud, fixe, kCurseurClic);
  T* resultat = controle.get();
  d->FDrawControls.push_back(std::move(controle));
  if (EstZonePanneau(zone)) d->FZonesPanneau.insert(resultat, zone);
  resultat->SetName(nom);
  resultat->SetHint(hint);
  EnregistrerDrawControl(resultat, zone);
  return resultat;
}

void TOrvaneListe::EnregistrerDrawControl(TDrawControl* controle, TypeZoneControle zone) {
  const bool panneau = EstZonePanneau(zone);
  controle->OnCanPaint = [this, panneau](TDrawControl*) {
    if (d->FCanvasCapture) return false;
    if (panneau) return !(d->FPanneau && d->FPanneau->DessinCellulesFixesEnCours());
    return !d->FNotificationEnCours && !d->FDessinEnCours;
  };
  controle->OnCanMove = [this](TDrawControl*) { return !d->FDemandeInfosCell; };
  controle->OnAfterPaint = [this, panneau](TDrawControl*) {
    if (!panneau)
      RestaurerEcran();
    else if (d->FPanneau)
      d->FPanneau->RepeindreCellulesFixes();
  };
  controle->OnZoomFactor = [this](TDrawControl*) { return d->FFacteurTaille; };
  controle->OnFontSetup = [this](TDrawControl* c) { PreparerPoliceControle(c); };
}

void TOrvaneListe::PreparerPoliceControle(TDrawControl* controle) {
  TCanvas* canvas = controle->GetCanvas();
  if (!canvas) return;
  bool titre = false;
  if (controle->Host() == this && !dynamic_cast<IRejetterLookTitre*>(controle)) {
    TypeInfosDessinGrille infos;
    RemplirLimites(infos, width(), height());
    titre = controle->GetPosition().y() < BasTitres(infos);
  }
  QFont police = PoliceCanvas();
  if (titre) {
    police.setBold(true);
    canvas->SetFont(police);
    canvas->SetFontColor(CouleurQt(CouleurTexteTitre()));
  } else {
    canvas->SetFont(police);
    canvas->SetFontColor(CouleurQt(CouleurTexte(true)));
  }
}

void TOrvaneListe::SurGroupeRadio(TDrawControl* controle) {
  auto* radio = static_cast<TDrawRadioButton*>(controle);
  if (radio->Checked()) {
    for (const std::unique_ptr<TDrawControl>& autre : d->FDrawControls) {
      auto* r = dynamic_cast<TDrawRadioButton*>(autre.get());
      if (r && r != radio && r->Groupe() == radio->Groupe() && r->Checked()) r->SetChecked(false);
    }
  }
  update();
}

TCellButton* TOrvaneListe::CreerBouton(const QString& nom, const QString& nomImage, const QString& hint,
                                       TSurClicControleDessine surClic, TypeZoneControle zone) {
  auto* bouton = CreerDrawControl<TCellButton>(zone, nom, hint);
  if (!bouton) return nullptr;
  bouton->LoadFromResourceName(nomImage);
  bouton->OnClick = std::move(surClic);
  return bouton;
}

TCellGroupedButton* TOrvaneListe::CreerGroupeBoutons(const QString& nom, TSurClicControleDessine surClic,
                                                     TypeZoneControle zone) {
  auto* groupe = CreerDrawControl<TCellGroupedButton>(zone, nom, QString());
  if (!groupe) return nullptr;
  // The group acts on button down: its buttons' clicks reach the handler.
  if (surClic) groupe->OnButtonClick = [surClic](TDrawGroupButtons* sender, int32_t) { surClic(sender); };
  groupe->OnClick = std::move(surClic);
  return groupe;
}

TCellComboBox* TOrvaneListe::CreerComboBox(const QString& nom, const QString& hint,
                                           TSurClicControleDessine surChangement, TypeZoneControle zone) {
  auto* combo = CreerDrawControl<TCellComboBox>(zone, nom, hint);
  if (!combo) return nullptr;
  if (surChangement) combo->OnChange = [surChangement](TDrawCombobox* sender, int32_t) { surChangement(sender); };
  if (!d->FLinkerListBox) d->FLinkerListBox = std::make_unique<TAutoCloseListBoxAbstractLinker>(this);
  combo->SetDropDownList(d->FLinkerListBox.get());
  if (EstZonePanneau(zone)) {
    combo->OnDropDownPosition = [this, zone](TDrawCombobox*, QPoint& position) {
      if (d->FPanneau) position += d->FPanneau->OrigineZoneFixe(zone);
    };
  }
  return combo;
}

TCellButton* TOrvaneListe::CreerBoutonTroisPoints(const QString& nom, const QString& hint,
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

TCellButton* TOrvaneListe::CreerBoutonGlyphe(const QString& nom, int32_t code, const QString& hint,
                                             TSurClicControleDessine surClic, int32_t hauteur, int32_t largeur,
                                             TypeZoneControle zone) {
  return CreerBoutonInfoChar(nom,
                             TypeInfoChar::CreateBasic(static_cast<TypeCodeChar>(code), clNone, efsNormal, rNormal),
                             TypeInfoChar::Empty(), hint, std::move(surClic), hauteur, largeur, zone);
}

TCellButton* TOrvaneListe::CreerBoutonDeuxGlyphes(const QString& nom, int32_t code, int32_t codeEnfonce,
                                                  const QString& hint, TSurClicControleDessine surClic, int32_t hauteur,
                                                  int32_t largeur, TypeZoneControle zone) {
  return CreerBoutonInfoChar(
      nom, TypeInfoChar::CreateBasic(static_cast<TypeCodeChar>(code), clNone, efsNormal, rNormal),
      TypeInfoChar::CreateBasic(static_cast<TypeCodeChar>(codeEnfonce), clNone, efsNormal, rNormal), hint,
      std::move(surClic), hauteur, largeur, zone);
}

TCellButton* TOrvaneListe::CreerBoutonInfoChar(const QString& nom, const TypeInfoChar& infoChar,
                                               const TypeInfoChar& infoCharEnfonce, const QString& hint,
                                               TSurClicControleDessine surClic, int32_t hauteur, int32_t largeur,
                                               TypeZoneControle zone) {
  auto* bouton = CreerDrawControl<TCellButton>(zone, nom, hint);
  if (!bouton) return nullptr;
  const int32_t h = hauteur == 0 ? d->FGeometrie.DefaultRowHeight : hauteur;
  bouton->SetInfoChars(infoChar, infoCharEnfonce, h, largeur == 0 ? h : largeur);
  bouton->OnClick = std::move(surClic);
  return bouton;
}

TCellButton* TOrvaneListe::CreerBoutonInfoCharSimple(const QString& nom, const TypeInfoChar& infoChar,
                                                     const QString& hint, TSurClicControleDessine surClic,
                                                     int32_t hauteur, int32_t largeur, TypeZoneControle zone) {
  return CreerBoutonInfoChar(nom, infoChar, TypeInfoChar::Empty(), hint, std::move(surClic), hauteur, largeur, zone);
}

TDrawCheckbox* TOrvaneListe::CreerCaseACocher(const QString& nom, const QString& libelle, const QString& hint,
                                              TSurClicControleDessine surClic, TypeZoneControle zone) {
  auto* caseACocher = CreerDrawControl<TDrawCheckbox>(zone, nom, hint);
  if (!caseACocher) return nullptr;
  caseACocher->SetCaption(libelle);
  caseACocher->OnClick = std::move(surClic);
  return caseACocher;
}

TDrawRadioButton* TOrvaneListe::CreerBoutonRadio(const QString& nom, const QString& libelle, const QString& hint,
                                                 int32_t groupe, TSurClicControleDessine surClic,
                                                 TypeZoneControle zone) {
  auto* radio = CreerDrawControl<TDrawRadioButton>(zone, nom, hint);
  if (!radio) return nullptr;
  radio->SetCaption(libelle);
  radio->SetGroupe(groupe);
  radio->OnClick = std::move(surClic);
  radio->OnGroupe = [this](TDrawControl* c) { SurGroupeRadio(c); };
  return radio;
}

TDrawToggleSwitch* TOrvaneListe::CreerInterrupteur(const QString& nom, const QString& libelleActif,
                                                   const QString& libelleInactif, const QString& hint,
                                                   TSurClicControleDessine surClic, TypeZoneControle zone) {
  auto* interrupteur = CreerDrawControl<TDrawToggleSwitch>(zone, nom, hint);
  if (!interrupteur) return nullptr;
  interrupteur->SetCaptions(libelleActif, libelleInactif);
  interrupteur->OnClick = std::move(surClic);
  return interrupteur;
}

TDrawImage* TOrvaneListe::CreerImage(const QString& nom, const QString& nomImage, const QString& hint,
                                     TypeZoneControle zone) {
  auto* image = CreerDrawControl<TDrawImage>(zone, nom, hint);
  if (!image) return nullptr;
  image->LoadFromResourceName(nomImage);
  return image;
}

TDrawImage* TOrvaneListe::CreerImageGraphique(const QString& nom, const TypeInfoChar& infoChar, const QString& hint,
                                              int32_t taille, TypeZoneControle zone) {
  auto* image = CreerDrawControl<TDrawImage>(zone, nom, hint);
  if (!image) return nullptr;
  const int32_t cote = taille == 0 ? d->FGeometrie.DefaultRowHeight - MettreAEchelleDPI(2, Resolution()) : taille;
  image->SetInfoChar(infoChar, cote, cote);
  return image;
}

TCellZoneClick* TOrvaneListe::CreerZoneClic(const QString& nom, const QString& hint, TSurClicControleDessine surClic,
                                            TypeZoneControle zone) {
  auto* zoneClic = CreerDrawControl<TCellZoneClick>(zone, nom, hint);
  if (!zoneClic) return nullptr;
  zoneClic->OnClick = std::move(surClic);
  return zoneClic;
}

void TOrvaneListe::ViderDrawControls() {
  // Moved out first: a destroy handler may look at the list.
  std::vector<std::unique_ptr<TDrawControl>> controles;
  controles.swap(d->FDrawControls);
  d->FZonesPanneau.clear();
  controles.clear();
}

void TOrvaneListe::SupprimerDrawControl(TDrawControl* controle) {
  const auto it = std::find_if(d->FDrawControls.begin(), d->FDrawControls.end(),
                               [controle](const std::unique_ptr<TDrawControl>& c) { return c.get() == controle; });
  if (it == d->FDrawControls.end()) return;
  std::unique_ptr<TDrawControl> retire = std::move(*it);
  d->FDrawControls.erase(it);
  d->FZonesPanneau.remove(controle);
}

void TOrvaneListe::SupprimerDrawControlsDeClasse(const std::type_info& classe) {
  for (size_t i = d->FDrawControls.size(); i-- > 0;) {
    if (i >= d->FDrawControls.size() || !EstDeClasse(d->FDrawControls[i].get(), classe)) continue;
    SupprimerDrawControl(d->FDrawControls[i].get());
  }
}

// --- Queries

TypeZoneControle TOrvaneListe::ZoneDrawControl(const TDrawControl* controle) const {
  if (const auto it = d->FZonesPanneau.constFind(controle); it != d->FZonesPanneau.cend()) return it.value();
  if (controle->Host() == this && controle->SecondCanvasZone()) return TypeZoneControle::CelluleFixe;
  return TypeZoneControle::Cellule;
}

TDrawControl* TOrvaneListe::TrouverDrawControl(const QString& nom, const std::type_info& classe) const {
  for (const std::unique_ptr<TDrawControl>& controle : d->FDrawControls)
    if (controle->GetName() == nom && EstDeClasse(controle.get(), classe)) return controle.get();
  return nullptr;
}

TDrawButton* TOrvaneListe::TrouverBouton(const QString& nom) const { return TrouverDrawControl<TDrawButton>(nom); }

bool TOrvaneListe::ListeDeroulanteOuverte() const {
  return d->FLinkerListBox && d->FLinkerListBox->ListBox() && d->FLinkerListBox->ListBox()->isVisible();
}

bool TOrvaneListe::ControleActif(const TDrawControl* controle) const {
  return controle->GetEnabled() && !d->FDemandeInfosCell;
}

TDrawControl* TOrvaneListe::DrawControlSousPoint(int32_t x, int32_t y, uint8_t zones, bool memeInactifs) const {
  const QPoint point(x, y);
  for (const std::unique_ptr<TDrawControl>& controle : d->FDrawControls) {
    if (!(zones & BitZone(ZoneDrawControl(controle.get())))) continue;
    if (!controle->GetVisible() || (!memeInactifs && !ControleActif(controle.get()))) continue;
    if (controle->ContainsPoint(point)) return controle.get();
  }
  return nullptr;
}

// --- Placement

QRect TOrvaneListe::PlacerDrawControl(TDrawControl* controle, const QRect& rectangle, TAlignment alignementH,
                                      bool avecMarge, TVerticalAlignment alignementV) {
  const int32_t p = MargeCellule();
  const bool margeControle = controle->GetWithMargin();
  const int32_t c = avecMarge ? p : (margeControle ? p / 2 : 0);
  const int32_t l = std::min(rectangle.width() - 2 * c, controle->GetWidth());
  controle->SetWidth(l);
  int32_t x = rectangle.left() + c;
  if (alignementH == kAlignementDroite)
    x = rectangle.left() + rectangle.width() - l - c;
  else if (alignementH == kAlignementCentre)
    x = (rectangle.width() - l) / 2 + rectangle.left();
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
  controle->SetPosition(QPoint(x, y));
  // A control of a fixed cell paints on its second canvas: not at its move.
  if (controle->SecondCanvasZone() && !d->FDessinEnCours) controle->Paint();
  return QRect(x, y, l, h);
}

// --- Mouse

bool TOrvaneListe::PresserDrawControl(const QPoint& point) {
  TDrawControl* controle = DrawControlSousPoint(point.x(), point.y(), kZonesCellules, false);
  if (!controle) return false;
  TGardeCanvasControles canvas(*this);
  controle->MouseDown(point.x(), point.y());
  return true;
}

bool TOrvaneListe::CliquerDrawControl(const QPoint& point) {
  TDrawControl* controle = DrawControlSousPoint(point.x(), point.y(), kZonesCellules, false);
  if (!controle) return false;
  TGardeCanvasControles canvas(*this);
  controle->Click();
  return true;
}

void TOrvaneListe::RelacherDrawControls() {
  TGardeCanvasControles canvas(*this);
  // A click handler may have changed the list: read by index.
  for (size_t i = 0; i < d->FDrawControls.size(); ++i) {
    TDrawControl* controle = d->FDrawControls[i].get();
    if (controle->Pressed() || controle->Hot()) controle->Release();
  }
}

void TOrvaneListe::SignalerAppuiAuxDrawControls() {
  TGardeCanvasControles canvas(*this);
  // A handler may have changed the list: read by index.
  for (size_t i = 0; i < d->FDrawControls.size(); ++i) d->FDrawControls[i]->MouseDownElsewhere();
}

// --- Hints

const TypeDrawHint* TOrvaneListe::DrawHintSousPoint(const QPoint& point) const {
  for (auto it = d->FDrawHints.rbegin(); it != d->FDrawHints.rend(); ++it)
    if (it->FRect.contains(point)) return &*it;
  return nullptr;
}

QString TOrvaneListe::HintCellule(const QPoint& point) {
  if (TDrawControl* controle = DrawControlSousPoint(point.x(), point.y(), kZonesCellules, true))
    return HintHTML(controle->GetHintAt(point.x(), point.y()), TCtrlColors{}, 0);
  const TListCoord cellule = MouseCoord(point.x(), point.y());
  if (d->FPanneau && cellule.Y >= d->FGeometrie.FixedRows && cellule.X >= 0 && cellule.X < d->FGeometrie.ColCount) {
    TypeInfoCumul cumul;
    TypeInfosCell infos = TypeInfosCell::DefaultInfoCell(CellRect(cellule.X, cellule.Y, false));
    TypeBoutonCumul bouton{};
    if (InfosCumulCellule(cellule.X, cellule.Y, cumul, infos) && cumul.Level < cumul.LevelMax &&
        BoutonCumulSousX(cumul, point.x(), bouton) >= 0) {
      QString texte;
      if (d->FPanneau->HintBoutonCumul(cumul.NumeroArticle, bouton, texte)) return texte;
    }
  }
  if (d->FSouris.Etat() != TypeEtatGrille::egNormal || !d->FPanneau) return {};
  return d->FPanneau->HintCellule(cellule, point);
}

QString TOrvaneListe::HintHTMLBrut(const QString& html, const TCtrlColors& couleurs, TFontStyles style,
                                   int32_t largeur) const {
  if (html.trimmed().isEmpty()) return {};
  QString css = style != 0 ? StylePoliceVersCSS(style) : QString();
  css += CtrlColorsVersCSS(TCtrlColors::CreateMulti(couleurs.Client, couleurs.Police, couleurs.Bordure));
  const QFont police = PoliceCanvas();
  int32_t points = police.pointSize();
  if (points <= 0) points = static_cast<int32_t>(std::lround(police.pixelSize() * 72.0 / Resolution()));
  const QString attributs = u"style=\"%1 font-size: %2pt;\" overrideftsize"_qs.arg(css).arg(points);
  return MarquerTexteHTML(u"<div %1>%2</div>"_qs.arg(attributs, html), largeur);
}

QString TOrvaneListe::HintHTML(const QString& texte, const TCtrlColors& couleurs, TFontStyles style) const {
  if (texte.trimmed().isEmpty()) return {};
  if (EstTexteHTML(texte)) {
    int32_t largeur = 0;
    const QString html = ExtraireTexteHTML(texte, largeur, 0);
    return HintHTMLBrut(html, couleurs, style, largeur);
  }
  return HintHTMLBrut(TexteVersHTML(texte), couleurs, style, 0);
}

}  // namespace orvane
