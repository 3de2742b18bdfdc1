// The structure spy, opened by F11 when the option EspionStructureOrvane is
// on: "Emplacement contrôle sous le curseur" shows the tree of widgets of
// the window under the mouse, unfolded to the widget under the cursor and
// selected, marks the widgets that may be laid out wrongly, frames the
// selected widget on screen (TWCtrlFrameRect) and gives the process's memory,
// window and descriptor figures.
//
//   TInstanciateurF11 espion(parametres);   // finds the widgets at once
//   espion.ShowInfos();                      // modal; nothing without a widget
//   parametres = espion.FParams;
//
// Tree captions: the widget's object name ("[PAS DE NOM]" when empty), ": "
// and its class, prefixed with "INVISIBLE - " (listed only while invisibles
// are shown), "DELEGATE - " (on a title panel that does not place it) and
// "MASQUE - " (cut off by its parent), and followed by its branch's figures
// " [ descendants - level/deepest level ]".
//
// Selecting a node refreshes the view of its widget (RefreshControlInfos):
// the identity fields, the option controls of the right panel and the
// property lines with their anomalies in HVLog; then the debug views in
// HTMLViewer (RefreshInfosDebug). The option controls change every
// selected widget at once. Main thread only.
#pragma once

#include "application/ecrans/application_commune_graphique.h"
#include "diagnostics/ecrans/cadre_controle.h"
#include "diagnostics/ecrans/proprietes_controle.h"
#include "foundation/base/textes_ressources.h"
#include "ui/drawing/bases/info_debug.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;

namespace orvane {

class TFicheEspionStructureF11;
class TOvCheckBox;
class TOvComboBox;
class TOvEdit;
class TOvFlatBoutonImage;
class TOvHTMLViewer;
class TOvSkinListeBoutonImage;
class TOvSpinEdit;
class TOvTreeviewListe;
struct TypeNodeInfo;
struct TypeTreeNode;

OV_TEXTE_RESSOURCE(STitreEspionStructure, "Emplacement contrôle sous le curseur");
OV_TEXTE_RESSOURCE(SEspionPasDeNom, "[PAS DE NOM]");
OV_TEXTE_RESSOURCE(SEspionInvisible, "INVISIBLE - ");
OV_TEXTE_RESSOURCE(SEspionDelegate, "DELEGATE - ");
OV_TEXTE_RESSOURCE(SEspionMasque, "MASQUE - ");
OV_TEXTE_RESSOURCE(SEspionStatistiques, " [ %d - %d/%d ]");
OV_TEXTE_RESSOURCE(SEspionAllerFocused, "Aller au contrôle qui était focused au moment de l'apparition de cette fiche");
OV_TEXTE_RESSOURCE(SEspionAllerCurseur,
                   "Cette fiche déploie et sélectionne automatiquement le contrôle placé sous le curseur lors de son "
                   "apparition.\r\nCliquer ici pour resélectionner ce contrôle.");
OV_TEXTE_RESSOURCE(SEspionAnomalies,
                   "Sélectionner tous les noeuds représentant des contrôles avec de potentielles anomalies détectées");
OV_TEXTE_RESSOURCE(SEspionPlusProfond, "Afficher le noeud le plus profond dans l'arbre [%d]");
OV_TEXTE_RESSOURCE(SEspionInvisibles, "Afficher/Masquer les invisibles");
OV_TEXTE_RESSOURCE(SEspionAucunConseil, "Aucun conseil disponible dans cet arbre");
OV_TEXTE_RESSOURCE(SEspionSuggestions, "Suggestions");
OV_TEXTE_RESSOURCE(SEspionMemoire, " RAM: %.fMo - Fenêtres: %d/%d natives - Descripteurs: %d/%d ");
OV_TEXTE_RESSOURCE(SEspionFilsDirects, "Nombre de fils directs");
OV_TEXTE_RESSOURCE(SEspionTotalSousPere, "Nombre de contrôles total sous ce père");
OV_TEXTE_RESSOURCE(SEspionProfondeur, "Profondeur du contrôle dans sa branche");
OV_TEXTE_RESSOURCE(SEspionProfondeurMax, "Profondeur max de la branche");
OV_TEXTE_RESSOURCE(SEspionConseilClient,
                   "<div style=\"font-weight: bold;\">%s%s ne contient que %s aligné alClient</div><ul><li>Vérifier "
                   "si un autre contrôle est parfois parenté en plus de <b>%s</b> dans <b>%s</b></li><li>Si oui, ces "
                   "2 conteneurs sont potentiellement utiles</li><li>Sinon, si <b>%s</b> a une description de fiche "
                   "qui lui est propre, il est peut-être inutile et <b>%s</b> peut être utilisé directement</li></ul>"
                   "<ul style=\"list-style-type: arrow\"><li>Pour tous les autres cas il devrait être possible de "
                   "supprimer soit <b>%s</b>, soit <b>%s</b>, pour accélerer les redimensionnements et la mise à "
                   "l'échelle au DPI</li></ul>");
OV_TEXTE_RESSOURCE(SEspionImages, "Images");
OV_TEXTE_RESSOURCE(SEspionEfficience, "Efficience");
OV_TEXTE_RESSOURCE(SEspionNil, "nil");
OV_TEXTE_RESSOURCE(SEspionPasDeCaption, "<pas de caption défini>");
OV_TEXTE_RESSOURCE(SEspionPasDeHint, "<pas de hint défini>");
OV_TEXTE_RESSOURCE(SEspionModifierParent, "Modifier le parent du contrôle ");
OV_TEXTE_RESSOURCE(SEspionTitreSection,
                   "<div style=\"text-decoration: underline; font-weight: bold;font-size: 9pt; margin-bottom: "
                   "6px;\">%s</div>");

// The option boxes of the right panel.
enum TypeCaseOption : uint8_t {
  coEnabled,
  coVisible,
  coShowHint,
  coVScroll,
  coHScroll,
  coAutosize,
  coDoubleBuffered,
  coSeBorder,
  coSeClient,
  coSeFont,
  coAlignWithMargins
};
inline constexpr int32_t kNombreCasesOption = coAlignWithMargins + 1;
// The numeric edits of the box model: bounds, margins, padding.
enum TypeEditionBoite : uint8_t {
  ebLeft,
  ebTop,
  ebWidth,
  ebHeight,
  ebMgLeft,
  ebMgTop,
  ebMgRight,
  ebMgBottom,
  ebPdLeft,
  ebPdTop,
  ebPdRight,
  ebPdBottom
};
inline constexpr int32_t kNombreEditionsBoite = ebPdBottom + 1;
// The texts that the caption field edits, by CBChangeString's position.
enum TypeTexteEdite : uint8_t { teCaption, teHint, teName };

// The markers of a node, indexes of the tree's glyphs.
inline constexpr int32_t kMarqueurFiche = 0;
inline constexpr int32_t kMarqueurClientUnique = 1;
inline constexpr int32_t kMarqueurMasque = 2;
inline constexpr int32_t kMarqueurDelegue = 3;

// The tree's buttons, by their place on its bar.
enum TypeBoutonEspion : uint8_t { beFocused, beCurseur, beAnomalies, bePlusProfond, beInvisibles };
inline constexpr int32_t kNombreBoutonsEspion = beInvisibles + 1;

// The widget's only child when it has one, aligned on the whole client area.
QWidget* GetSingleClientChild(const QWidget* controle);

class TInstanciateurF11 {
 public:
  // Copies the parameters and finds the widgets under the cursor.
  explicit TInstanciateurF11(const TypeParametresF11& parametres);
  // The same at a given point of the screen (for the tests).
  TInstanciateurF11(const TypeParametresF11& parametres, const QPoint& pointEcran);
  ~TInstanciateurF11();

  void FindControls(const QPoint& pointEcran);
  // The modal spy over the widget found; nothing when none was.
  void ShowInfos();
  // The window, made by ShowInfos (or by the tests with Preparer).
  TFicheEspionStructureF11* Fiche() const { return FFiche.get(); }
  TWCtrlFrameRect* Cadre() const { return FCadre.get(); }
  // Makes the window and its overlay without showing it.
  TFicheEspionStructureF11* Preparer();

  TypeParametresF11 FParams;
  QPointer<QWidget> FCtrlCurseur;
  QPointer<QWidget> FCtrlFocused;

 private:
  std::unique_ptr<TFicheEspionStructureF11> FFiche;
  std::unique_ptr<TWCtrlFrameRect> FCadre;
};

class TFicheEspionStructureF11 : public TOvSkinForm, public IArbreControles {
 public:
  TFicheEspionStructureF11(QWidget* proprietaire, TInstanciateurF11* instanciateur);
  ~TFicheEspionStructureF11() override;

  void SetControles(QWidget* curseur, QWidget* focused);
  void SetCadre(TWCtrlFrameRect* cadre) { FCadre = cadre; }

  // Builds the tree again from the root window of the cursor's widget.
  void RefreshTree();
  // RefreshTree from the event loop, the hourglass shown meanwhile.
  void PostRefreshTree();
  // The widget of the selected node; null when none.
  QWidget* GetSelectedControl() const;
  std::vector<QWidget*> GetSelectedControls() const;

  TOvTreeviewListe* TVControls() const { return FTVControls; }
  TOvSkinListeBoutonImage* BoutonArbre(TypeBoutonEspion bouton) const { return FBoutons[bouton]; }
  QLabel* LblInfos() const { return FLblInfos; }
  Cardinal NoeudCurseur() const { return FNoeudCurseur; }
  Cardinal NoeudFocused() const { return FNoeudFocused; }
  // The tree's deepest level after the last rebuild.
  int32_t NiveauMax() const { return FNiveauMax; }
  // The hint of a node's line.
  QString HintNoeud(Cardinal numero) const;
  // The buttons' actions.
  void SelectionnerAnomalies();
  void AfficherPlusProfond();
  // Shows the overlay over the selected widget by the drawing type.
  void DessinerCadre();

  // --- The selected widget's view
  // The overlay, the identity fields, the option controls and the property
  // lines of the selected widget; without one, the overlay hides.
  void RefreshControlInfos();
  const std::vector<TypeLigneInfo>& InfoLines() const { return FInfoLines; }
  // The HTML given to HVLog and to the debug viewer.
  QString HtmlLog() const { return FHtmlLog; }
  QString HtmlDebug() const { return FHtmlDebug; }
  TOvHTMLViewer* HVLog() const { return FHVLog; }
  TOvHTMLViewer* HTMLViewer() const { return FHTMLViewer; }
  TOvEdit* EdName() const { return FEdName; }
  TOvEdit* EdUnit() const { return FEdUnit; }
  TOvEdit* EdClassUnit() const { return FEdClassUnit; }
  TOvEdit* EdOwner() const { return FEdOwner; }
  TOvEdit* EdClassName() const { return FEdClassName; }
  TOvEdit* EdCaption() const { return FEdCaption; }
  TOvComboBox* CBChangeString() const { return FCBChangeString; }
  TOvComboBox* CBAlign() const { return FCBAlign; }
  TOvComboBox* CBCtrlInfos() const { return FCBCtrlInfos; }
  TOvSpinEdit* EdFontSize() const { return FEdFontSize; }
  TOvCheckBox* CaseOption(TypeCaseOption option) const { return FCases[option]; }
  TOvSpinEdit* EditionBoite(TypeEditionBoite edition) const { return FEditions[edition]; }
  TOvCheckBox* CBImages() const { return FCBImages; }
  TOvCheckBox* CBEfficience() const { return FCBEfficience; }
  TOvCheckBox* CBInfos(TypeDebugGenerique genre) const { return FCBInfos[genre]; }

  // --- Live edits, on every selected widget, then RefreshControlInfos
  void AppliquerCase(TypeCaseOption option, bool coche);
  void AppliquerTailleFont(int32_t taille);
  void AppliquerAlignement(int32_t position);
  // The bounds, margins and padding from the box model's edits.
  void AppliquerBoite(TypeEditionBoite source);
  void AppliquerCouleur(TColor couleur);
  void AppliquerCouleurPolice(TColor couleur);
  // The three style boxes' elements on every selected widget, the event
  // loop run for a quarter of a second, then each widget's node selected in
  // turn. The boxes' clicks post it to the event loop.
  void AppliquerStyleElements();
  // The caption field from the widget's caption, hint or name.
  void LoadEditedString();
  // The caption field's text into the caption, hint or name (no refresh).
  void AppliquerTexte();

  // --- Debug views
  // An info-kind box was clicked; with Alt it alone stays ticked.
  void CBInfosDebugClick(TOvCheckBox* caseCliquee, bool alt);
  // Statistics, images, the debug texts and menu of the selected widget.
  void RefreshInfosDebug();
  // The tree's popup menu and its "Commandes debug" submenu.
  QMenu* MenuArbre() const { return FMenuArbre; }
  QMenu* MenuDebug() const { return FMenuDebug; }

  // --- Tree actions
  // The selected node and those below it, depth first, indented by four
  // spaces a level below the selected node's.
  QStringList LignesExport() const;
  // LignesExport written to the file in UTF-8; false when it cannot be written.
  bool ExporterBranche(const QString& fichier) const;
  // A node's widget may be dragged unless it is the main window.
  bool PeutGlisser(Cardinal noeud) const;
  // A node takes a dropped widget when its widget may hold children and is
  // neither the dragged widget nor below it.
  bool AccepteDepot(Cardinal origine, Cardinal cible) const;

  // IArbreControles
  Cardinal NoeudDeControle(const QWidget* controle) const override;
  Cardinal PremierNoeud() const override;
  Cardinal PereDe(Cardinal noeud) const override;
  QWidget* ControleDe(Cardinal noeud) const override;
  std::vector<Cardinal> FilsDe(Cardinal noeud) const override;

 protected:
  void showEvent(QShowEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;
  // A double click on a colour's field or swatch opens the colour dialog.
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void customEvent(QEvent* evenement) override;

 private:
  // A branch's figures: its listed descendants and its deepest level.
  struct TypeBranche {
    int32_t Descendants = 0;
    int32_t Niveau = 0;
    int32_t PlusProfond = 0;
  };
  // Listed: showing, or any while invisibles are shown.
  bool EstListe(const QWidget* controle) const;
  // The figures of each listed widget, in one pass after the children;
  // the widget's own given back too.
  bool MesurerBranche(const QWidget* controle, int32_t niveau, TypeBranche& branche);
  // The measure of a listed widget; null for one that is not. The adding
  // pass meets the widgets in the measuring pass's order: each is the next
  // one measured, unless the widgets changed between the passes.
  struct TypeMesure;
  const TypeMesure* MesureDe(const QWidget* controle);
  // The texts of the captions, loaded once a refresh.
  struct TypeTextesArbre;
  Cardinal AddControlNode(QWidget* controle, Cardinal pere, const TypeTextesArbre& textes);
  void AjouterBranche(QWidget* controle, Cardinal pere, const TypeTextesArbre& textes);
  void MettreAJourInfos();
  void SurChangementNoeud();
  // The settings' controls from the parameters, and back.
  void LireParametres();
  void CreerPanneauDroit(QWidget* panneau);
  // The right panel from the widget, no handler fired.
  void RemplirOptions(QWidget* controle);
  void RemplirIdentite(QWidget* controle);
  void SurDepot(const TypeNodeInfo& origine, const TypeNodeInfo& destination, bool& accepter);
  // The colour dialog on the current widget's colour or font colour.
  void ChoisirCouleur(bool police);

  TInstanciateurF11* FInstanciateur;
  TWCtrlFrameRect* FCadre = nullptr;
  QPointer<QWidget> FCtrlCurseur;
  QPointer<QWidget> FCtrlFocused;
  QPointer<QWidget> FDernierSelectionne;
  Cardinal FNoeudCurseur = 0;
  Cardinal FNoeudFocused = 0;
  Cardinal FNoeudDernier = 0;
  int32_t FNiveauMax = 0;
  QHash<Cardinal, QPointer<QWidget>> FControles;
  QHash<const QWidget*, Cardinal> FNoeuds;
  // The listed widgets in the order of the walk, depth first, with their
  // figures; the next one the adding pass meets; by widget, built only
  // when the passes part.
  struct TypeMesure {
    const QWidget* Controle;
    TypeBranche Branche;
    // Its only child widget when it has one, listed or not.
    const QWidget* SeulEnfant;
  };
  std::vector<TypeMesure> FMesures;
  size_t FMesureSuivante = 0;
  QHash<const QWidget*, size_t> FIndexMesures;

  TOvTreeviewListe* FTVControls;
  std::array<TOvSkinListeBoutonImage*, kNombreBoutonsEspion> FBoutons{};
  TOvCheckBox* FCBImages;
  TOvCheckBox* FCBEfficience;
  std::array<TOvCheckBox*, 5> FCBInfos{};
  TOvComboBox* FCBCtrlInfos;
  TOvComboBox* FCBAlign;
  QLabel* FLblInfos;
  TOvEdit* FEdName;
  TOvEdit* FEdUnit;
  TOvEdit* FEdClassUnit;
  TOvEdit* FEdOwner;
  TOvEdit* FEdClassName;
  TOvComboBox* FCBChangeString;
  TOvEdit* FEdCaption;
  TOvHTMLViewer* FHTMLViewer;
  TOvHTMLViewer* FHVLog;
  TOvSpinEdit* FEdFontSize = nullptr;
  TOvEdit* FEdColor = nullptr;
  TOvEdit* FEdFtClr = nullptr;
  QWidget* FPColor = nullptr;
  QWidget* FPFtClr = nullptr;
  std::array<TOvCheckBox*, kNombreCasesOption> FCases{};
  std::array<TOvSpinEdit*, kNombreEditionsBoite> FEditions{};
  QMenu* FMenuArbre = nullptr;
  QMenu* FMenuDebug = nullptr;
  std::vector<TypeLigneInfo> FInfoLines;
  QString FHtmlLog;
  QString FHtmlDebug;
  // While the view fills the option controls: their handlers do nothing.
  bool FRemplissage = false;
};

}  // namespace orvane
