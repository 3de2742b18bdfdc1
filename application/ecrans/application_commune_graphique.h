// The graphical level of the application object, under every program with
// windows: it registers the message service first (so that the lower
// levels' start-up failures are shown), loads the icon font, creates the
// skin manager, installs the diagnostic hooks and the assertion handler
// (removed again at finalisation), and checks that the user may
// write in the maker's data folder (TVerificationDroitEcriture). F11 opens
// the structure spy when the option allows it, one at a time.
//
// What this level makes lives in the folders above it (forms, drawing,
// diagnostics): the concrete application object gives it through the
// creation operations below.
//
//   class TConsole : public TApplicationCommuneGraphique {
//     IPtr<IGestionMessageSimple> CreerGestionMessageSimple() override { ... }
//     IPtr<IGestionSkin> CreerGestionSkin(TGestionnaireInvocateursMultiples* g) override { ... }
//   };
//
// Main thread only.
#pragma once

#include "application/application_commune_orvane.h"
#include "application/demarrage/droit_ecriture_dossier.h"
#include "application/skin/gestion_skin.h"
#include "application/evenements/invocateur_multiple.h"
#include "application/messages/message_simple.h"

#include <array>
#include <cstdint>

namespace orvane {

// The structure spy's choices, kept from one opening to the next while the
// program runs.
struct TypeParametresF11 {
  // The kinds of debug information shown, by TypeDebugGenerique.
  std::array<bool, 5> CheckBoxDebugState{};
  bool ShowEfficiency = false;
  bool ShowPictures = false;
  bool ShowInvisibles = false;
  // What the overlay draws (TWCtrlFrameRect::TDrawingType).
  uint8_t DrawingType = 0;

  // The start-up choices: every view on, the overlay on the control and its
  // children, the errors, recommendations and information shown.
  void Reset();
};

class TApplicationCommuneGraphique : public TApplicationCommuneOrvane {
 public:
  using TApplicationCommuneOrvane::TApplicationCommuneOrvane;

  // The main-loop handling, then F11 released: the structure spy when the
  // option EspionStructureOrvane allows it and none is open.
  void TraiterMessage(QObject* cible, QEvent* evenement, bool& traite) override;

  const TypeParametresF11& ParametresF11() const { return FParametresF11; }
  bool EspionOuvert() const { return FEspionOuvert; }

 protected:
  void Initialiser() override;
  void Finaliser() override;

  // Loads the icon font; false when it is missing (ignored).
  virtual bool ChargerPoliceOrvaFont() = 0;
  // The message service that the stack starts with.
  virtual IPtr<IGestionMessageSimple> CreerGestionMessageSimple() = 0;
  // The skin manager, over the program-wide multicast manager.
  virtual IPtr<IGestionSkin> CreerGestionSkin(TGestionnaireInvocateursMultiples* gestionnaire) = 0;
  // After the skin manager: the spell-correction dialog's factory stored
  // and spell checking switched on; removed again at the end. Nothing at
  // this level.
  virtual void InstallerCorrecteurOrthographique() {}
  virtual void DesinstallerCorrecteurOrthographique() {}
  // After the skin manager: the column chooser's creator made and stored
  // in its slot; released when the program finalises. Nothing at this
  // level.
  virtual void CreerInstanciateurFicheChoixColonne() {}
  virtual void LibererInstanciateurFicheChoixColonne() {}
  // Install and remove the factories of the diagnostic windows; nothing at
  // this level. The assertion handler is installed right after them and
  // removed right before them.
  virtual void InstallerCrochetsDiagnostic() {}
  virtual void DesinstallerCrochetsDiagnostic() {}
  // Shows the structure spy on the parameters, which it may change, and
  // returns when it closes; nothing at this level.
  virtual void AfficherEspionStructure(TypeParametresF11& /*parametres*/) {}
  // The write-right check of the maker's data folder.
  virtual TVerificationDroitEcriture VerificationDroitEcriture();

 private:
  TypeParametresF11 FParametresF11;
  IPtr<IGestionSkin> FGestionSkin;
  bool FEspionOuvert = false;
};

}  // namespace orvane
