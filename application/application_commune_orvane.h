// The common level of the application object, under every program that
// serves or administers a data server: it checks at start-up that the
// system can run the program (the run-time libraries are at least those of
// the build, the XML layer passes its self-test, the installation is
// complete), then registers the journals. A failed check stops start-up
// with its message (Exception), which Execute hands to ErreurInitialisation.
//
// Main thread only.
#pragma once

#include "application/evenements/admin_journal_evenement.h"
#include "application/application_orvane_vcl.h"
#include "application/identite/services_cadre_provisoires.h"
#include "foundation/base/guid.h"
#include "foundation/base/interface.h"

#include <functional>

namespace orvane {

OV_TEXTE_RESSOURCE(SBibliothequeTropAncienne, "Ce programme nécessite au minimum %0:s %1:s (version présente : %2:s).");
OV_TEXTE_RESSOURCE(SInstallationIncorrecte, "Installation incorrecte.");

// Raises SBibliothequeTropAncienne for the first run-time library older than the build's.
void VerifierVersionsBibliotheques();

// The interlocutor manager that the common level registers under this GUID
// lives in the communication layer, above this one: the program's entry
// installs its maker before any application runs. Without a maker nothing
// is registered.
inline constexpr TGUID IID_IGestionnaireInterlocuteurs = TGUID::Parse("{6AAF7AC2-78F7-4884-A0F7-A18F86661A73}");
using TCreationGestionnaireInterlocuteurs = std::function<IPtr<IInterface>()>;
// Installs the maker (an empty one removes it); returns the previous one.
TCreationGestionnaireInterlocuteurs InstallerCreationGestionnaireInterlocuteurs(
    TCreationGestionnaireInterlocuteurs creation);

class TApplicationCommuneOrvane : public TApplicationOrvaneVcl {
 public:
  using TApplicationOrvaneVcl::TApplicationOrvaneVcl;

 protected:
  // After the main-loop level: the library check (not for an identity of
  // kind GAI_Indefini), the XML self-test, the installation check, then the
  // interlocutor manager (when a maker is installed), the operations journal
  // and the event-log journal. Finaliser removes them in the reverse order.
  void Initialiser() override;
  void Finaliser() override;

  // Run in that order by Initialiser; each raises to stop start-up.
  virtual void VerifierBibliotheques();
  virtual void TesterDomXml();
  // The operations journal of the administered servers over the data
  // folders; none at this level (the console gives its own).
  virtual IPtr<IAdminJournalEvenement> CreerJournalOperations(IDossierSpecial* dossiers);
};

}  // namespace orvane
