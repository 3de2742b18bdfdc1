/*
 * Start-up at this level puts its checks between the start of the level below and its own
 * registrations, so a check that raises leaves with none of this level's services registered.
 * Execute still calls Finaliser after such a failure. The maker of the interlocutor manager waits
 * in one process-wide slot, filled by the installer function and read at each Initialiser.
 */
#include "application/application_commune_orvane.h"

#include "application/evenements/journal_evenements_windows.h"
#include "application/demarrage/test_dom_xml.h"
#include "platform/systeme/versions_bibliotheques.h"

#include <utility>

namespace orvane {

void VerifierVersionsBibliotheques() {
  for (const plateforme::TVersionBibliotheque& b : plateforme::VersionsBibliotheques()) {
    if (!b.Suffisante()) throw Exception(SBibliothequeTropAncienne, {b.Nom, b.TexteConstruction, b.TexteExecution});
  }
}

namespace {

// The slot is built at first use, so a maker can be installed even from the initialiser of another
// static object. It starts empty, which Initialiser reads as no manager to register.
TCreationGestionnaireInterlocuteurs& CreationGestionnaireInterlocuteurs() {
  static TCreationGestionnaireInterlocuteurs creation;
  return creation;
}

}  // namespace

TCreationGestionnaireInterlocuteurs InstallerCreationGestionnaireInterlocuteurs(
    TCreationGestionnaireInterlocuteurs creation) {
  // The previous maker is moved out to the caller, who can put it back later.
  return std::exchange(CreationGestionnaireInterlocuteurs(), std::move(creation));
}

void TApplicationCommuneOrvane::VerifierBibliotheques() { VerifierVersionsBibliotheques(); }

void TApplicationCommuneOrvane::TesterDomXml() { TTestDomXml().Executer(); }

IPtr<IAdminJournalEvenement> TApplicationCommuneOrvane::CreerJournalOperations(IDossierSpecial* /*dossiers*/) {
  return nullptr;
}

void TApplicationCommuneOrvane::Initialiser() {
  TApplicationOrvaneVcl::Initialiser();
  // Both lookups raise when nothing is registered.
  const IPtr<IDossierSpecial> dossiers = DossierSpecial();
  const IPtr<IInformationApplication> identite = InformationApplication();
  if (identite->Genre() != GAI_Indefini) VerifierBibliotheques();
  TesterDomXml();
  if (identite->InstallationIncorrecte()) throw Exception(SInstallationIncorrecte);
  if (const TCreationGestionnaireInterlocuteurs& creation = CreationGestionnaireInterlocuteurs())
    AjouterExtension(IID_IGestionnaireInterlocuteurs, creation());
  AjouterExtension(IAdminJournalEvenement::IID, CreerJournalOperations(dossiers.get()));
  AjouterExtension(IJournalEvenements::IID, IPtr<IJournalEvenements>(Creer<TJournalEvenementsWindows>(identite.get())));
}

void TApplicationCommuneOrvane::Finaliser() {
  // Also runs after a start-up stopped by a check, when these identifiers were not yet registered.
  SupprimerExtension(IJournalEvenements::IID);
  SupprimerExtension(IAdminJournalEvenement::IID);
  // Its last release unpublishes the interlocutors.
  SupprimerExtension(IID_IGestionnaireInterlocuteurs);
  TApplicationOrvaneVcl::Finaliser();
}

}  // namespace orvane
