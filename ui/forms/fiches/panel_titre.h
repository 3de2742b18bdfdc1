// The title panel: the bar of fixed height that heads forms, pages, sections
// and message boxes. It shows a title, an optional icon glyph, up to eight
// standard title buttons on the right (help, settings...), and three lists
// of docked controls: list 0 placed from the left after the title, list 1
// from the right before the buttons, list 2 sharing what is left between
// them. Separators (TTitleSep) in a list never show first, last or next to
// another. The panel lays everything out itself whenever something changes;
// when the room is short, the ordinary controls of lists 0 and 1 shrink in
// proportion and the title gives way. Its level chooses colours and height.
// A fold button may show or hide a control placed under the panel
// (ExpandControl). The layout is plain logic (CalculerMiseEnPageTitre),
// tested headless.
//
//   TOvPanelTitre titre(page);
//   titre.SetNiveauTitre(TT_Secondaire);
//   titre.SetCaption(u"Serveurs"_qs);
//   titre.SetIdentifiantAide(u"AIDE_SERVEURS"_qs);   // the help button opens that sheet
//   titre.AjouterControle(recherche, 1, 5);
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/info_char.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SHintBoutonAide, "Aide");
OV_TEXTE_RESSOURCE(SHintBoutonPhoto, "Photo");
OV_TEXTE_RESSOURCE(SHintBoutonContact, "Fiche contact");
OV_TEXTE_RESSOURCE(SHintBoutonConfiguration, "Paramètres de l'affichage");
OV_TEXTE_RESSOURCE(SHintBoutonDeploiement, "Cliquer ici pour déployer le volet");

// The level of a title: colours, font and height.
enum TypeTitre : uint8_t { TT_Principal, TT_Secondaire, TT_SecondaireSkin, TT_PiedDePage, TT_CommandesApplication };

// The kinds of title buttons, from 1; placed from the right, kind 8 first.
enum TypeBoutonTitre : uint8_t {
  btBasculeCours = 1,
  btPhoto = 2,
  btContact = 3,
  btAssistant = 4,
  btAide = 5,
  btPunaise = 6,
  btPleinEcran = 7,
  btConfiguration = 8,
};
inline constexpr int32_t kNombreBoutonsTitre = 8;

// One docked control as the layout sees it.
struct TypeControleTitre {
  int32_t largeurDefaut = 0;  // its preferred width
  int32_t espace = 0;         // the spacing before it, already effective and scaled
  int32_t hauteur = 0;        // its own height
  bool visible = true;        // separators: after the separator rule
  bool separateur = false;
  bool flat = false;  // a flat image button keeps its width when room is short
};

// Where the layout puts things; an empty rectangle for what is not shown.
struct TypeMiseEnPageTitre {
  std::array<QRect, kNombreBoutonsTitre + 1> boutons;  // by kind, index 0 unused
  QRect pliage;                                        // the fold button
  QRect icone;
  QRect titre;
  std::array<std::vector<QRect>, 3> controles;  // in list order
  // The tab order: (list, position) of the docked controls that take the
  // focus (shown, wider than 0, not separators): list 0, list 2, list 1
  // backwards; then (3, kind) of the shown title buttons, kinds 1 to 8.
  std::vector<std::pair<int32_t, int32_t>> ordreTabulation;
};

// The layout of a panel of that size and spacing: the buttons' sizes by
// kind (an empty size: no button or hidden), whether there is an icon, the
// title's text width (0: no title), the three lists and the fold button's
// size (empty: none).
TypeMiseEnPageTitre CalculerMiseEnPageTitre(int32_t largeur, int32_t hauteur, int32_t espacement, TypeTitre niveau,
                                            const std::array<QSize, kNombreBoutonsTitre + 1>& boutons, bool avecIcone,
                                            int32_t largeurTitre,
                                            const std::array<std::vector<TypeControleTitre>, 3>& listes,
                                            QSize pliage = QSize());

// Which separators of a list show: (visible, separator) of each item in
// order; the result is each item's visibility.
std::vector<bool> VisibiliteSeparateurs(const std::vector<std::pair<bool, bool>>& elements);

// The separator of docked controls: one pixel wide, in the neutral grey.
class TOvOrvaFontImage;

class TTitleSep : public QWidget {
 public:
  explicit TTitleSep(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* evenement) override;
};

// A title button: a flat image button that remembers whether it showed at
// the last layout.
class TOvBoutonTitre : public TOvFlatBoutonImage {
 public:
  using TOvFlatBoutonImage::TOvFlatBoutonImage;
  bool FVisibleDerniereMiseEnPage = false;
};

class TOvPanelTitre : public TOvSkinPanel {
 public:
  // The reference to one docked control.
  class TCtrlRef {
   public:
    QPointer<QWidget> FCtrl;
    std::vector<TCtrlRef>* FCtrlsList = nullptr;  // the list that holds it
    int32_t FCtrlRefSpace = 0;                    // the spacing before it, at 96 DPI
    int32_t FDefaultWidth = 0;                    // its preferred width
    int32_t FLastWidth = 0;                       // the width of the last layout
    bool FLastVisible = false;                    // its visibility at the last layout
    bool TitleSep = false;
    // The effective spacing: a visible separator just before it gives its
    // own; scaled to the control's resolution.
    int32_t CtrlSpace() const;
  };

  explicit TOvPanelTitre(QWidget* proprietaire = nullptr);
  ~TOvPanelTitre() override;

  void SetNiveauTitre(TypeTitre niveau);
  TypeTitre NiveauTitre() const { return FNiveau; }
  // The height of the level at the panel's scale: 22, plus 4 for TT_Principal.
  int32_t HauteurNiveau() const;
  void SetCaption(const QString& caption);
  const QString& Caption() const { return FCaption; }
  void SetCouleurTitre(const QColor& couleur);
  void SetStyleTitre(bool gras);
  const QRect& RectangleTitre() const { return FRectangleTitre; }

  // Creates (true) or frees (false) the title button of a kind; its click
  // runs the kind's event (the help button opens the help sheet first).
  void SetBouton(TypeBoutonTitre genre, bool present);
  TOvBoutonTitre* GetBouton(TypeBoutonTitre genre) const;
  void AffecterHintBouton(TypeBoutonTitre genre, const QString& hint);
  void SetBoutonAide(bool present) { SetBouton(btAide, present); }
  bool BoutonAide() const { return GetBouton(btAide) != nullptr; }
  TOvBoutonTitre* BoutonAideControle() const { return GetBouton(btAide); }
  // The sheet the help button opens. With a registered sheet service, a
  // non-empty identifier creates the help button, hinted with the sheet's title.
  void SetIdentifiantAide(const QString& identifiant);
  const QString& IdentifiantAide() const { return FIdentifiantAide; }
  void SetAfficherCoursSelection(bool afficher);
  bool AfficherCoursSelection() const { return FAfficherCoursSelection; }
  // The icon glyph shown at the left, as high as the panel.
  void AffecterGlyphe(const TypeInfoChar& info);

  // The control under the panel (same parent) that the fold button shows
  // and hides; refused when another title panel of that parent folds it.
  // Null frees the fold button.
  void SetExpandControl(QWidget* controle);
  QWidget* ExpandControl() const { return FExpandControl; }
  // Whether the folded control shows (the fold button's state).
  bool Expanded() const;
  void SetExpanded(bool deploye);
  TOvFlatBoutonImage* BoutonPliage() const { return FBoutonPliage; }
  std::function<void()> OnExpand;
  std::function<void()> OnCollapse;
  // The spacing between elements (5 at 96 DPI, at the panel's resolution).
  int32_t Espacement() const { return FEspacement; }
  // A change of resolution from d to m: the height and spacing again.
  void ChangeScale(int32_t m, int32_t d);

  // Docks the control in list 0, 1 or 2 with that spacing before it (at 96
  // DPI); its position in the list, or -1 for a null or known control or an
  // invalid list.
  int32_t AjouterControle(QWidget* controle, int32_t liste, int32_t espace);
  // Docks a separator in the list (spacing 8).
  TTitleSep* AjouterSeparateur(int32_t liste);
  bool ContientControle(const QWidget* controle) const;
  // Docks on the left, after the title and the controls docked before.
  void AjouterControleGauche(QWidget* controle) { AjouterControle(controle, 0, 0); }
  std::vector<QWidget*> ControlesGauche() const;

  // The hint at that point: the whole title, escaped, in bold and marked as
  // HTML, when the title is cut there; empty otherwise.
  QString HintTitreCoupe(const QPoint& position) const;

  // Lays out at once.
  void ForcerMiseEnPage();
  // Asks for a layout at the next turn of the event loop.
  void DemanderMiseEnPage();
  // The width the panel needs (preferred widths of the docked controls, or
  // their current ones).
  int32_t LargeurMinimale(bool largeursPreferees);

  // One event per kind of title button, and after each layout.
  std::array<std::function<void()>, kNombreBoutonsTitre + 1> SurClicBouton;
  std::function<void()>& SurAideClick = SurClicBouton[btAide];
  std::function<void()> OnCtrlPosUpdated;

 protected:
  bool event(QEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void DoPostInitSkinData(QObject* sender) override;

 private:
  void MiseEnPageTitre();
  // Whether something changed since the last layout (a docked control's
  // width or visibility, a button's visibility).
  bool ChangeDepuisMiseEnPage() const;
  void ClicBouton(TypeBoutonTitre genre);
  void ActualiserPliage();
  void RecalculerSeparateurs(std::vector<TCtrlRef>& liste);
  QFont PoliceTitre() const;
  int32_t LargeurTitre() const;
  bool AvecTitre() const;
  QColor CouleurSkin() const;

  TypeTitre FNiveau = TT_Principal;
  QString FCaption;
  QColor FCouleurTitre;
  bool FTitreGras = true;
  QRect FRectangleTitre;
  int32_t FEspacement = 5;
  int32_t FDPI = 96;
  bool FMiseEnPageDemandee = false;
  bool FMisEnPageUneFois = false;
  bool FEvenementPoste = false;
  bool FEnMiseEnPage = false;
  std::array<TOvBoutonTitre*, kNombreBoutonsTitre + 1> FBoutons{};
  TOvOrvaFontImage* FIcone = nullptr;
  QString FIdentifiantAide;
  bool FAfficherCoursSelection = true;
  std::array<std::vector<TCtrlRef>, 3> FListes;
  QPointer<QWidget> FExpandControl;
  TOvFlatBoutonImage* FBoutonPliage = nullptr;
};

}  // namespace orvane
