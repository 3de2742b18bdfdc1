// The dialog box with standard buttons: a skinned form that shows one
// content control given by the caller (a frame, a form used as a panel, a
// viewer, any widget) above a bottom row of standard buttons chosen from
// seventeen kinds. The box sizes itself to its content, lays the buttons out
// from the right, closes itself when a button is clicked and answers, from
// its modal show, the modal result of the button that closed it (0 when
// closed otherwise). Escape closes it as its cancelling button would,
// without running that button's action; Enter clicks the focused button,
// else the default one (BoutonParDefaut). The message boxes derive from it.
//
//   TOvBoiteDeDialogueGenerale boite(FicheParentePourDialogue(), BD(OvBOK) | BD(OvBCancel), titre, frame);
//   boite.SetActionBouton(OvBOK, [&](QObject*) { frame->Enregistrer(); });
//   if (boite.ShowModal() == kResultatOk) ...
//
// The box does not own its content: destroying the box gives the content
// back without a parent, unless the caller made the box its owner
// (PossederContenu). Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>

class QAbstractButton;

namespace orvane {

// The dialog buttons, by ordinal.
enum TOvBDBouton : uint8_t {
  OvBAucun,
  OvBYes,
  OvBYesToAll,
  OvBNo,
  OvBNoToAll,
  OvBCancel,
  OvBOK,
  OvBRetry,
  OvBVoirDonnees,
  OvBExtraireDonnees,
  OvBFermer,
  OvBCreer,
  OvBInterrompre,
  OvBExporter,
  OvBRappErr,
  OvBSuppression,
  OvBInfo,
};
inline constexpr int32_t kNombreBoutonsBD = 17;

// A set of dialog buttons: bit n for the button of ordinal n. Bit 0 and the
// bits above 16 never make a button.
using TOvBDBoutons = uint32_t;
constexpr TOvBDBoutons BD(TOvBDBouton bouton) { return 1u << bouton; }
constexpr bool ContientBouton(TOvBDBoutons boutons, TOvBDBouton bouton) { return (boutons & BD(bouton)) != 0; }

OV_TEXTE_RESSOURCE(SBoutonOui, "&Oui");
OV_TEXTE_RESSOURCE(SBoutonOuiPourTous, "Oui pour tous");
OV_TEXTE_RESSOURCE(SBoutonNon, "&Non");
OV_TEXTE_RESSOURCE(SBoutonNonPourTous, "Non pour tous");
OV_TEXTE_RESSOURCE(SBoutonAnnuler, "&Annuler");
OV_TEXTE_RESSOURCE(SBoutonValider, "&Valider");
OV_TEXTE_RESSOURCE(SBoutonReessayer, "&Réessayer");
OV_TEXTE_RESSOURCE(SBoutonVoirDonnees, "Voir les données concernées");
OV_TEXTE_RESSOURCE(SBoutonExtraireDonnees, "Extraire les données concernées");
OV_TEXTE_RESSOURCE(SBoutonFermer, "&Fermer");
OV_TEXTE_RESSOURCE(SBoutonCreer, "&Créer");
OV_TEXTE_RESSOURCE(SBoutonInterrompreBD, "&Interrompre");
OV_TEXTE_RESSOURCE(SBoutonExporter, "&Exporter");
OV_TEXTE_RESSOURCE(SBoutonRapportErreur, "&Envoyer le rapport");
OV_TEXTE_RESSOURCE(SBoutonSuppression, "&Confirmer la suppression");

// The caption of a button kind (empty for OvBAucun and OvBInfo).
QString CaptionBoutonBD(TOvBDBouton bouton);
// The modal result a box answers when that button closed it: Oui 6, Oui
// pour tous 14, Non 7, Non pour tous 13, Annuler 2, Valider 1, Réessayer 4,
// the data buttons, Fermer, Exporter and the report 1, the deletion 6; none,
// Créer, Interrompre and Info 0.
int32_t ResultatModalBoutonBD(TOvBDBouton bouton);
// The button that Escape stands for: Annuler, else Non pour tous, else Non,
// else Fermer (even when the set has no such button).
TOvBDBouton BoutonAnnulation(TOvBDBoutons boutons);
// The button that Enter presses when no button has the focus: Fermer when
// it is the only one, else Oui, else Valider; OvBAucun when the set has
// none of them (Enter then presses only a focused button).
TOvBDBouton BoutonParDefaut(TOvBDBoutons boutons);

// The gap between two buttons of the row, and what a button adds to the
// minimum width when the form has no skin data.
inline constexpr int32_t kEcartBoutonsBD = 6;
inline constexpr int32_t kSupplementBoutonSansSkin = 15;

// Where the row puts its buttons (by ordinal; empty for a kind not made),
// their tab orders (-1 for none) and the box's minimum width.
struct TypeRangeeBoutonsBD {
  std::array<QRect, kNombreBoutonsBD> rectangles{};
  std::array<int32_t, kNombreBoutonsBD> ordresTabulation{};
  int32_t largeurMinimale = 0;
};
// The row of a set on a panel of that size, given each kind's button size;
// the minimum width counts the form's left and right margins.
TypeRangeeBoutonsBD PlacerBoutonsBD(TOvBDBoutons boutons, const std::array<QSize, kNombreBoutonsBD>& tailles,
                                    QSize panneau, bool avecSkinData, int32_t margesFiche);

// What the sizing of a box knows of its content.
struct TypeContenuBD {
  bool present = false;
  // A frame or base form with at least one child: measured by its children.
  bool mesureParEnfants = false;
  QSize taille;                 // its current size
  QSize tailleNecessaire;       // what its children need (when measured by them)
  int32_t hauteurMaximale = 0;  // 0: none
  TMarges marges;
};
struct TypeTailleBD {
  QRect contenu;  // where the content goes (empty without content)
  QSize client;   // the box's client size
};
// The sizing of a box: the content's kind and sizes, whether it is still
// sized automatically, the minimum size asked, the caption's width (text plus
// a minimised window's), the border, header and button-panel heights, at
// that resolution.
TypeTailleBD CalculerTailleBD(const TypeContenuBD& contenu, bool tailleAuto, bool tailleMinimale,
                              int32_t largeurCaption, int32_t bordure, int32_t hauteurEnTete,
                              int32_t hauteurPanneauBoutons, int32_t dpi);

// The base of the dialog boxes.
class TOvCustomBoiteDeDialogue : public TOvSkinForm {
 public:
  TOvCustomBoiteDeDialogue(QWidget* proprietaire, TOvBDBoutons boutons, const QString& titre, QWidget* contenu);
  ~TOvCustomBoiteDeDialogue() override;

  // The virtual operations, in slot order (the constructor is the first).
  // InitialiserEnTete runs in the constructor, before the button panel;
  // C++ calls the base's there, so a box that overrides it calls its own at
  // the end of its constructor.
  virtual void InitialiserEnTete() {}
  // The height reserved above the content.
  virtual int32_t HauteurEnTete() const { return 0; }
  virtual void MettreAJourBoutonAide() {}
  // The box's title: its caption.
  virtual void SetTitre(const QString& titre);
  // Shows the box (modally here, whatever attendre); its modal result.
  virtual int32_t Afficher(bool attendre);

  TOvBDBoutons Boutons() const { return FBoutons; }
  // Replaces the button row.
  void SetBoutons(TOvBDBoutons boutons);
  // Gives the content that size and sizes the box to it (the content is no
  // longer measured).
  void SetTailleContenu(int32_t largeur, int32_t hauteur);
  // Sizes the box to its content (at least 450 x 80 at 96 DPI when asked).
  void AjusterTailleAuContenu(bool tailleMinimale);
  // Records the enabled state of a kind and applies every recorded state.
  void SetBoutonActif(TOvBDBouton bouton, bool actif);
  void ActualiserBoutons();
  // What a click on that button runs before the box closes.
  void SetActionBouton(TOvBDBouton bouton, std::function<void(QObject*)> action);
  // Focuses the button, or the button panel when the set has no such button.
  void DonnerFocusBouton(TOvBDBouton bouton);
  // The button panel's height and top margin; 0 when it is hidden.
  int32_t HauteurPanneauBoutons() const;
  static int32_t ResultatModalBouton(TOvBDBouton bouton) { return ResultatModalBoutonBD(bouton); }
  // The result of the button that closed the box (0 when none did).
  int32_t ResultatModalBouton() const { return ResultatModalBoutonBD(FBoutonClique); }
  // The nearest dialog box among the control's parents; null when none.
  static TOvCustomBoiteDeDialogue* BoiteDeDialogueParente(const QObject* controle);
  // Shows the box modally over its owner form; the closing button's result.
  int32_t ShowModal();

  QWidget* Contenu() const { return FContenu; }
  // The box frees its content with itself.
  void PossederContenu() { FPossedeContenu = true; }
  // The button of that kind; null when the set has none.
  TOvButton* Bouton(TOvBDBouton bouton) const;
  TOvSkinPanel* PanneauBoutons() const { return FPanneauBoutons; }
  // The button that closed the box (Escape's choice included); OvBAucun while none did.
  TOvBDBouton BoutonClique() const { return FBoutonClique; }
  // The border thickness (3 at creation, following changes of resolution).
  int32_t EpaisseurBord() const { return FEpaisseurBord; }
  // A change of resolution from d to m.
  virtual void ChangeScale(int32_t m, int32_t d);

 protected:
  void SetBoutonClique(TOvBDBouton bouton) { FBoutonClique = bouton; }
  void ApresCreation() override;
  void ApresAffichage() override;
  void keyPressEvent(QKeyEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  bool event(QEvent* evenement) override;

 private:
  void CreerBoutons();
  void PlacerBoutons();
  void AjusterLargeurMinimale();
  void BoutonClic(QObject* sender);
  void PlacerContenu();

  QPointer<QWidget> FContenu;
  bool FPossedeContenu = false;
  TOvBDBoutons FBoutons = 0;
  TOvSkinPanel* FPanneauBoutons = nullptr;
  std::array<TOvButton*, kNombreBoutonsBD> FBoutonsCrees{};
  std::array<int32_t, kNombreBoutonsBD> FLargeurs{};
  std::array<std::function<void(QObject*)>, kNombreBoutonsBD> FActions;
  std::array<bool, kNombreBoutonsBD> FActifs{};
  std::array<QString, kNombreBoutonsBD> FCaptions;
  TOvBDBouton FBoutonClique = OvBAucun;
  int32_t FLargeurContenu = 0;
  int32_t FHauteurContenu = 0;
  bool FTailleAuto = true;
  int32_t FEpaisseurBord = 3;
  int32_t FDPI = 96;
};

// The plain box with a single border; borderless, it frames its client
// area in the trait colour.
class TOvBoiteDeDialogueGenerale : public TOvCustomBoiteDeDialogue {
 public:
  TOvBoiteDeDialogueGenerale(QWidget* proprietaire, TOvBDBoutons boutons, const QString& titre, QWidget* contenu);

 protected:
  void paintEvent(QPaintEvent* evenement) override;
};

// Gives the buttons one common width, the widest one's.
void AlignerGroupeBoutons(std::initializer_list<QAbstractButton*> boutons);

}  // namespace orvane
