/*
 * Keeps a local copy of a server's archiving and backup settings and relays the page's commands to
 * the remote service. A change is never written into the copy directly: it is sent, and Actualiser
 * then reads back what the server holds. Whether there is a base to read is asked of the base-file
 * manager of the same entity. Two local helpers carry the common error handling, one for commands
 * followed by a refresh and one for folder tests.
 */
#include "pages/bases/gestion_archivage_sauvegarde.h"

#include "application/messages/message_simple.h"
#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "foundation/base/exceptions.h"
#include "pages/bases/gestion_fichier_base.h"

namespace orvane {

namespace {

void Afficher(const Exception& e) { AfficherInformation(e.Message(), QString()); }

// The remote call, then the settings read again; an error shown.
template <class F>
void EnvoyerPuisActualiser(TGestionASArchivageEtSauvegarde* gestion, F&& appel) {
  // One try covers both steps: when the call fails the refresh is skipped and the held values
  // stay, and an error of the refresh is shown in the same way.
  try {
    appel();
    gestion->Actualiser();
  } catch (const Exception& e) {
    Afficher(e);
  }
}

// A folder test: EAbort dropped, the other errors shown; false after either.
template <class F>
bool TesterRepertoire(F&& appel) {
  try {
    return appel();
  } catch (const EAbort&) {
    return false;
  } catch (const Exception& e) {
    Afficher(e);
    return false;
  }
}

}  // namespace

TGestionASArchivageEtSauvegarde::TGestionASArchivageEtSauvegarde(TGestionServeurAdministre* entite)
    : TObjetInterfacable(false), FEntite(entite) {
  entite->EnregistrerObjet(this, false, false, true);
}

bool TGestionASArchivageEtSauvegarde::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IAdminGestionArchivageSauvegarde, IActualisable>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

IPtr<IServiceASArchivageEtSauvegarde> TGestionASArchivageEtSauvegarde::Service() {
  return FEntite->GetService<IServiceASArchivageEtSauvegarde>();
}

void TGestionASArchivageEtSauvegarde::Actualiser() {
  // Without a loaded base the service is not even requested, so a refresh cannot raise for a
  // missing service in that state.
  if (!BaseChargee()) return;
  Service()->GetInfos(FParametresArchivage, FParametresSauvegarde, FContexteSAVBaseClient);
}

int32_t TGestionASArchivageEtSauvegarde::GetNbHeuresEntreSauvegardes() {
  const int32_t frequence = FParametresSauvegarde.FrequenceSauvegarde;
  // Integer division rounds down: a frequency of 3 gives 8 hours and 5 gives 4. The test for 0 or
  // less also prevents a division by zero.
  return frequence <= 0 ? 24 : 24 / frequence;
}

QString TGestionASArchivageEtSauvegarde::VerifierRepertoireArchivage() {
  const IPtr<IServiceASArchivageEtSauvegarde> service = Service();
  try {
    return service->VerifierRepertoireArchivage();
  } catch (const Exception& e) {
    Afficher(e);
    return QString();
  }
}

QString TGestionASArchivageEtSauvegarde::VerifierRepertoireSauvegarde() {
  const IPtr<IServiceASArchivageEtSauvegarde> service = Service();
  try {
    return service->VerifierRepertoireSauvegarde();
  } catch (const Exception& e) {
    Afficher(e);
    return QString();
  }
}

bool TGestionASArchivageEtSauvegarde::RepertoireArchivageOK() {
  // The proxy is taken outside the guarded call, here and in the other operations, which is why a
  // missing service reaches the caller while remote errors end in a message.
  const IPtr<IServiceASArchivageEtSauvegarde> service = Service();
  return TesterRepertoire([&] { return service->RepertoireArchivageOK(); });
}

bool TGestionASArchivageEtSauvegarde::RepertoireSauvegardeOK() {
  const IPtr<IServiceASArchivageEtSauvegarde> service = Service();
  return TesterRepertoire([&] { return service->RepertoireSauvegardeOK(); });
}

bool TGestionASArchivageEtSauvegarde::BaseChargee() {
  TGestionASFichierBase* fichier = GestionASFichierBaseDe(FEntite);
  // A server without a base-file manager counts as having no base loaded.
  return fichier && fichier->BaseChargee();
}

void TGestionASArchivageEtSauvegarde::Initialiser(bool rajDateArchivage) {
  const IPtr<IServiceASArchivageEtSauvegarde> service = Service();
  EnvoyerPuisActualiser(this, [&] { service->Initialiser(rajDateArchivage); });
}

void TGestionASArchivageEtSauvegarde::InitialiserArchivage(bool rajDateArchivage) {
  const IPtr<IServiceASArchivageEtSauvegarde> service = Service();
  EnvoyerPuisActualiser(this, [&] { service->InitialiserArchivage(rajDateArchivage); });
}

void TGestionASArchivageEtSauvegarde::InitialiserSauvegarde() {
  const IPtr<IServiceASArchivageEtSauvegarde> service = Service();
  EnvoyerPuisActualiser(this, [&] { service->InitialiserSauvegarde(); });
}

void TGestionASArchivageEtSauvegarde::ModifierParametresArchivage(const TypeParametresArchivage& parametres) {
  const IPtr<IServiceASArchivageEtSauvegarde> service = Service();
  // The held parameters are not set from the argument; they change through the read that follows.
  // A refused change therefore leaves the former values for the page to show again.
  EnvoyerPuisActualiser(this, [&] { service->ModifierParametresArchivage(parametres); });
}

void TGestionASArchivageEtSauvegarde::ModifierParametresSauvegarde(const TypeParametresSauvegarde& parametres) {
  const IPtr<IServiceASArchivageEtSauvegarde> service = Service();
  EnvoyerPuisActualiser(this, [&] { service->ModifierParametresSauvegarde(parametres); });
}

void TGestionASArchivageEtSauvegarde::SauvegarderManuellement() {
  const IPtr<IServiceASArchivageEtSauvegarde> service = Service();
  try {
    // The error is shown and then dropped, so the caller cannot tell a failed backup from a
    // completed one.
    service->SauvegarderManuellement();
  } catch (const Exception& e) {
    Afficher(e);
  }
}

void TGestionASArchivageEtSauvegarde::LancerArchivageSpecial() {
  const IPtr<IServiceASArchivageEtSauvegarde> service = Service();
  EnvoyerPuisActualiser(this, [&] { service->LancerArchivageSpecial(); });
}

void InstallerGestionArchivageEtSauvegarde() {
  InstallerCreationGestionnaire(gstArchivageEtSauvegarde, [](TGestionServeurAdministreServeurTremline* modele) {
    // The returned pointer can be ignored because the constructor registers the object on the
    // model, which owns it.
    Creer<TGestionASArchivageEtSauvegarde>(modele);
  });
}

}  // namespace orvane
