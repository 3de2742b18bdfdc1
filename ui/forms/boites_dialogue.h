// The dialog boxes that show a content control given by the caller (a
// viewer, a small form): a general box with a title and a set of buttons, an
// information box (OK), a confirmation box (a set of buttons) and an
// information sheet (a title and OK). Each can be sized to its content and
// shown modally; the pressed button gives the modal result.
//
//   auto* vue = new TOvHTMLViewer(...);
//   TOvBoiteDeDialogueGenerale boite(FicheParentePourDialogue(), kBoutonFermer, titre, vue);
//   boite.DimensionnerContenu(QSize(600, 400));
//   boite.ExecuterModal();
//
// The box takes ownership of the content control. Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiche_skin.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <vector>

class QAbstractButton;
class QDialogButtonBox;
class QLabel;
class QPushButton;

namespace orvane {

// The common button texts.
OV_TEXTE_RESSOURCE(SBoutonValider, "&Valider");
OV_TEXTE_RESSOURCE(SBoutonAnnuler, "&Annuler");
OV_TEXTE_RESSOURCE(SBoutonFermer, "Fermer");
OV_TEXTE_RESSOURCE(SBoutonOui, "&Oui");
OV_TEXTE_RESSOURCE(SBoutonNon, "&Non");
OV_TEXTE_RESSOURCE(SBoutonOk, "OK");

OV_TEXTE_RESSOURCE(SBoutonOuiPourTous, "Oui pour tous");
OV_TEXTE_RESSOURCE(SBoutonNonPourTous, "Non pour tous");
OV_TEXTE_RESSOURCE(SBoutonReessayer, "&Réessayer");

// The buttons of a box, as bits of a 32-bit set: bit n for the button of
// ordinal n (0 is no button).
enum TypeBoutonDialogue : uint32_t {
  kBoutonAucun = 0,
  kBoutonOui = 1u << 1,
  kBoutonOuiPourTous = 1u << 2,
  kBoutonNon = 1u << 3,
  kBoutonNonPourTous = 1u << 4,
  kBoutonAnnuler = 1u << 5,
  kBoutonOk = 1u << 6,
  kBoutonReessayer = 1u << 7,
  kBoutonFermer = 1u << 10,
};
using TypeBoutonsDialogue = uint32_t;

// The modal result that each button gives: OK 1, Fermer 1, Annuler 2,
// Réessayer 4, Oui 6, Non 7, Non pour tous 13, Oui pour tous 14; none 0.
int32_t ResultatBoutonDialogue(TypeBoutonDialogue bouton);

class TOvPanelTitre;

OV_TEXTE_RESSOURCE(STitreBoiteInformation, "Information");
OV_TEXTE_RESSOURCE(STitreBoiteConfirmation, "Confirmation");

// The kinds of message boxes, by their coloured title bar.
enum TypeEnTeteMessage : uint8_t { emGenerale, emInformation, emConfirmation, emFiche };

// The caption of a message box's title bar: "Information" or
// "Confirmation", " - " and the application's title (the registered
// identity's, else the program's file name without extension); the title
// given for the other kinds.
QString CaptionEnTeteMessage(TypeEnTeteMessage genre, const QString& titre);

// The general box: the title above the content, the buttons of the set below.
class TOvBoiteDeDialogueGenerale : public TOvSkinForm {
 public:
  TOvBoiteDeDialogueGenerale(QWidget* proprietaire, TypeBoutonsDialogue boutons, const QString& titre,
                             QWidget* contenu);

  // Gives the content that size; the box follows.
  void DimensionnerContenu(const QSize& taille);
  QWidget* Contenu() const { return FContenu; }
  // The button of that kind; null when the set has none.
  QPushButton* Bouton(TypeBoutonDialogue bouton) const;
  // The button that closed the box; kBoutonAucun while none did (closed
  // otherwise, or by its delay).
  TypeBoutonDialogue BoutonClique() const { return FBoutonClique; }
  // The modal result of the button that closed the box (0 for none).
  int32_t ResultatModalBouton() const { return ResultatBoutonDialogue(FBoutonClique); }

 // The coloured title bar of a message box; null for a plain dialog box.
  TOvPanelTitre* PanelTitre() const { return FPanelTitre; }

 protected:
  void SetBoutonClique(TypeBoutonDialogue bouton) { FBoutonClique = bouton; }
  // Heads the box with the title bar of its kind (its colour, its white
  // glyph and its caption) instead of its plain title; again for another kind.
  void InitialiserEnTete(TypeEnTeteMessage genre, const QString& titre);

 private:
  TypeBoutonDialogue FBoutonClique = kBoutonAucun;
  TOvPanelTitre* FPanelTitre = nullptr;
  QWidget* FContenu;
  QLabel* FTitre = nullptr;
  std::vector<std::pair<TypeBoutonDialogue, QPushButton*>> FBoutons;
};

// An information box: the content and OK.
class TOvInformation : public TOvBoiteDeDialogueGenerale {
 public:
  TOvInformation(QWidget* proprietaire, QWidget* contenu);
};

// A confirmation box: the content and the buttons of the set (yes and no
// when the set is empty).
class TOvConfirmation : public TOvBoiteDeDialogueGenerale {
 public:
  TOvConfirmation(QWidget* proprietaire, TypeBoutonsDialogue boutons, QWidget* contenu);
};

// An information sheet: a title, the content and OK.
class TOvMrFiche : public TOvBoiteDeDialogueGenerale {
 public:
  TOvMrFiche(QWidget* proprietaire, const QString& titre, QWidget* contenu);
};

// Gives the buttons one common width, the widest one's.
void AlignerGroupeBoutons(std::initializer_list<QAbstractButton*> boutons);

}  // namespace orvane
