// The dialog of the remote choosers: the explorer frame of the server's file
// system above a panel with "&Annuler" and "&Sélectionner". The frame's
// callback gives the chosen path ("&Sélectionner" enabled only with one; a
// validating callback acts as a click); in folder mode the button closes
// with OK, in file mode it closes only once ValiderChoixADistance agrees
// (pages/bases/choix_fichier_a_distance.h), every refusal shown and the dialog
// left open.
//
//   TFicheChoixRepertoireOuFichierADistance fiche(FicheParentePourDialogue());
//   fiche.setWindowTitle(titre);
//   fiche.Preparer(proxy, multicast, u"C:\\Sauv\\a.sauv"_qs, filtres, cible, false, false);
//   if (fiche.ExecuterModal() == kResultatOk) chemin = fiche.CheminChoisi();
//
// Main thread only; one dialog per call.
#pragma once

#include "pages/bases/choix_fichier_a_distance.h"
#include "pages/ecrans/frame_explorateur_a_distance.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QString>

class QPushButton;

namespace orvane {

class TFicheChoixRepertoireOuFichierADistance : public TOvSkinForm {
 public:
  // The panel of the buttons' height.
  static constexpr int kHauteurPanelBoutons = 36;

  explicit TFicheChoixRepertoireOuFichierADistance(QWidget* proprietaire = nullptr);

  // What the dialog shows once shown: the server's file system, the
  // initial path, the filters (at least one definition: file mode), the
  // target, save mode and hidden files. attente: the wait of the requests
  // (none: the application's).
  void Preparer(IServiceNotifSystemeFichierADistance* proxy, IInvocateurMultiple* multicast,
                const QString& cheminInitial, const TypeDefinitionsFiltre& filtres, const QString& cible,
                bool modeEnregistrement, bool fichiersCaches, IAttente* attente = nullptr);
  // How the checks ask and warn (tests replace them; by default the
  // application's simple messages).
  void DefinirMessages(TMessagesChoix messages) { FMessages = std::move(messages); }

  const QString& CheminChoisi() const { return FCheminChoisi; }
  uint8_t Options() const { return FOptions; }
  // The frame was set up (once shown).
  bool EstPret() const { return FPret; }
  TFrameExplorateurADistance* Frame() const { return FFrame; }
  QPushButton* BtnAnnuler() const { return FBtnAnnuler; }
  QPushButton* BtnValider() const { return FBtnValider; }

  // The frame's callback.
  void Rappel(const QString& chemin, bool valider);
  // The button's checks; closes with OK when they agree.
  void BtnValiderClick();

 protected:
  void showEvent(QShowEvent* evenement) override;

 private:
  TFrameExplorateurADistance* FFrame = nullptr;
  QWidget* FPanelBoutons = nullptr;
  QPushButton* FBtnAnnuler = nullptr;
  QPushButton* FBtnValider = nullptr;
  QString FCheminChoisi;
  IPtr<IServiceNotifSystemeFichierADistance> FProxy;
  IPtr<IInvocateurMultiple> FMulticast;
  IPtr<IAttente> FAttente;
  QString FCheminInitial;
  TypeDefinitionsFiltre FFiltres;
  uint8_t FOptions = 0;
  QString FCible;
  TMessagesChoix FMessages;
  bool FInitialise = false;
  bool FPret = false;
};

}  // namespace orvane
