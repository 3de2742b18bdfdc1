// The message boxes: borderless dialog boxes headed by a coloured title bar
// (a glyph and the box's title), framed in the same colour, their content
// and buttons on the content colour. Three kinds: information (close
// button, green, queued by default), confirmation (the buttons asked, red,
// shown at once) and information sheet (close button, orange, shown at
// once). A queued box waits in the pending messages until no box shown
// through them is on screen (TPileMessagesEnAttente); SetNonModal, after
// construction and before Afficher, says otherwise.
//
//   TOvConfirmation boite(FicheParentePourDialogue(), BD(OvBYes) | BD(OvBNo), contenu);
//   boite.Afficher(true);
//   if (boite.ResultatModalBouton() == kResultatOui) ...
//
// The box is moved by dragging its title bar or its body. Main thread only.
#pragma once

#include "ui/forms/dialogues/boites_dialogue.h"
#include "ui/forms/dialogues/pile_messages_en_attente.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <functional>

namespace orvane {

class TOvPanelTitre;

OV_TEXTE_RESSOURCE(STitreBoiteInformation, "Information");
OV_TEXTE_RESSOURCE(STitreBoiteConfirmation, "Confirmation");
OV_TEXTE_RESSOURCE(STitreBoiteErreur, "Erreur");

// The title of the information and confirmation boxes: "Information" or
// "Confirmation", " - ", then the registered application identity's title,
// else the program's file name without folder and extension.
QString TitreBoiteInformation();
QString TitreBoiteConfirmation();
// The same, "Erreur", for a box that tells of an error.
QString TitreBoiteErreur();

// The base of the message boxes. C++ reaches an override only from the
// constructor of the class that declares it: each kind runs its own
// InitialiserType at the end of its constructor (the step is idempotent).
class TOvCustomMessage : public TOvCustomBoiteDeDialogue, public IGestionEmpilable {
 public:
  TOvCustomMessage(QWidget* proprietaire, TOvBDBoutons boutons, const QString& titre, QWidget* contenu);
  ~TOvCustomMessage() override;

  // Run by the title's help button when no information sheet applies
  // (the clicked control as sender).
  std::function<void(QObject*)> OnAide;

  // The kind's settings; here: not queued.
  virtual void InitialiserType();
  // Focuses the close button when it is the only button, else the yes
  // button when there is one.
  virtual void FocaliserBoutonDefaut();

  int32_t HauteurEnTete() const override;
  // Shows the title's help button, hinted with the sheet's title, when the
  // box has a help identifier and the information-sheet service is
  // registered; hides it otherwise. Also run when the box shows.
  void MettreAJourBoutonAide() override;
  void SetTitre(const QString& titre) override;
  // Queued: waits in the pending messages. Without attendre the call
  // returns 0 at once and the box frees itself once shown and closed
  // (so it must have been made with new);
  // with attendre it waits (for events, not spinning) until no box shown
  // by the stack is visible, then the box comes up with whatever waited.
  // Not queued: shown modally at once, then whatever waited comes up (not
  // once the application ends). The result is read from the box
  // (ResultatModalBouton).
  int32_t Afficher(bool attendre) override;
  // A message box never counts as a modal form.
  bool EstModale() const override { return false; }

  void SetNonModal(bool nonModal) override { FEnFile = nonModal; }
  bool EnFile() const { return FEnFile; }
  TOvPanelTitre* PanelTitre() const { return FPanelTitre; }
  // The colour of the title bar and of the frame.
  QColor CouleurTitre() const;

 protected:
  // The kind's title bar: its colour and its white glyph (0: none).
  void AppliquerGenre(QRgb couleur, uint32_t glyphe);
  void InitialiserEnTete() override;
  void showEvent(QShowEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 public:
  // The border follows the resolution: margins and padding of its thickness.
  void ChangeScale(int32_t m, int32_t d) override;

 private:
  void AppliquerBord();
  void AideClick(QObject* sender);

  bool FEnFile = false;
  TOvPanelTitre* FPanelTitre = nullptr;
};

// An information box: the content and "&Fermer"; queued by default.
class TOvInformation : public TOvCustomMessage {
 public:
  TOvInformation(QWidget* proprietaire, QWidget* contenu);
  void InitialiserType() override;
};

// A confirmation box: the content and the buttons of the set; shown at once.
class TOvConfirmation : public TOvCustomMessage {
 public:
  TOvConfirmation(QWidget* proprietaire, TOvBDBoutons boutons, QWidget* contenu);
  void InitialiserType() override;
};

// An information sheet: its title, the content and "&Fermer"; shown at once.
class TOvMrFiche : public TOvCustomMessage {
 public:
  TOvMrFiche(QWidget* proprietaire, const QString& titre, QWidget* contenu);
  void InitialiserType() override;
};

}  // namespace orvane
