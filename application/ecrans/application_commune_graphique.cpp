/*
 * Brings up and takes down the services that windowed programs share, and answers one key of the
 * main loop. Initialiser and Finaliser wrap the base class's own steps, while virtual methods
 * supply the concrete objects. Between the two, TraiterMessage works on the choices that
 * Initialiser has reset.
 */
#include "application/ecrans/application_commune_graphique.h"

#include "application/ecrans/fiche_choix_langue.h"
#include "application/evenements/gestion_globale_evenements.h"
#include "application/parametres/options_orvane.h"
#include "application/services/gestionnaire_assertion.h"
#include "application/identite/services_cadre_provisoires.h"

#include <QEvent>
#include <QKeyEvent>

namespace orvane {

TVerificationDroitEcriture TApplicationCommuneGraphique::VerificationDroitEcriture() {
  return TVerificationDroitEcriture::Systeme(&Dictionnaire());
}

void TypeParametresF11::Reset() {
  ShowEfficiency = true;
  ShowPictures = true;
  ShowInvisibles = true;
  DrawingType = 0;
  // Errors, recommendations and information: the set {0, 1, 4}, byte 19.
  constexpr uint8_t kGenresParDefaut = 19;
  // Bit n of the byte sets box n: for genre 2, 19 >> 2 is 4, whose low bit is 0, so the box is
  // off; for genre 4, 19 >> 4 is 1, so it is on.
  for (size_t genre = 0; genre < CheckBoxDebugState.size(); ++genre)
    CheckBoxDebugState[genre] = (kGenresParDefaut >> genre) & 1;
}

void TApplicationCommuneGraphique::Initialiser() {
  ChargerPoliceOrvaFont();
  FParametresF11 = TypeParametresF11();
  FParametresF11.Reset();
  AjouterExtension(
      IPileGestionMessageSimple::IID,
      IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(CreerGestionMessageSimple().get())));
  TApplicationCommuneOrvane::Initialiser();
  InstallerFicheChoixLangue();
  // Needs the IGestionGlobaleEvenements extension to be registered by now, since its manager is
  // passed on.
  FGestionSkin = CreerGestionSkin(GetExtension<IGestionGlobaleEvenements>()->Gestionnaire());
  AjouterExtension(IGestionSkin::IID, FGestionSkin);
  CreerInstanciateurFicheChoixColonne();
  InstallerCorrecteurOrthographique();
  InstallerCrochetsDiagnostic();
  InstallerGestionnaireAssertion();
  const QString dossier = DossierSocieteDonneesCommunes(DossierSpecial().get(), true);
  VerificationDroitEcriture().Verifier(dossier);
}

void TApplicationCommuneGraphique::Finaliser() {
  DesinstallerCorrecteurOrthographique();
  LibererInstanciateurFicheChoixColonne();
  FGestionSkin = nullptr;
  SupprimerExtension(IGestionSkin::IID);
  // The message service is removed only after this call, so it stays registered while the lower
  // levels close down.
  TApplicationCommuneOrvane::Finaliser();
  SupprimerExtension(IPileGestionMessageSimple::IID);
  RetirerGestionnaireAssertion();
  DesinstallerCrochetsDiagnostic();
}

void TApplicationCommuneGraphique::TraiterMessage(QObject* cible, QEvent* evenement, bool& traite) {
  TApplicationCommuneOrvane::TraiterMessage(cible, evenement, traite);
  if (evenement->type() != QEvent::KeyRelease) return;
  const auto* touche = static_cast<QKeyEvent*>(evenement);
  // A key held down also produces releases marked as auto-repeat; only the real one goes further.
  if (touche->key() != Qt::Key_F11 || touche->isAutoRepeat()) return;
  if (!OptionsLibrairies().EspionStructureOrvane || FEspionOuvert) return;
  FEspionOuvert = true;
  // The spy edits a copy, stored back on both ways out, so ParametresF11() gives the former
  // choices until it closes.
  TypeParametresF11 parametres = FParametresF11;
  try {
    AfficherEspionStructure(parametres);
  } catch (...) {
    FEspionOuvert = false;
    FParametresF11 = parametres;
    throw;
  }
  FEspionOuvert = false;
  FParametresF11 = parametres;
  traite = true;
}

}  // namespace orvane
