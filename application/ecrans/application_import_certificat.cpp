#include "application/ecrans/application_import_certificat.h"

#include "application/identite/affichage.h"
#include "foundation/ecrans/dialogues_certificats.h"
#include "foundation/systeme/informations_systeme.h"

namespace orvane {

namespace {

constexpr char16_t kMagasinPersonnel[] = u"MY";

}  // namespace

TApplicationImportCertificat::TApplicationImportCertificat(IInformationApplication* identite,
                                                           TDictionnaireExtensions* dictionnaire)
    : TApplicationOrvaneVcl(identite, nullptr, false, dictionnaire) {}

void TApplicationImportCertificat::Demarrer() {
  TApplicationOrvaneVcl::Demarrer();
  // The loop ends as soon as it runs, whatever happens below.
  Terminer();
  if (!EstAdministrateur()) return;
  // Nobody could answer the dialog: say so rather than wait for ever.
  ExigerAffichage();
  const IPtr<IMagasinCertificats> magasin = OuvrirMagasinCertificats(QString::fromUtf16(kMagasinPersonnel), true);
  LancerAssistant(magasin.get());
}

bool TApplicationImportCertificat::EstAdministrateur() { return EstMembreAdministrateurs(); }

void TApplicationImportCertificat::LancerAssistant(IMagasinCertificats* magasin) {
  AssistantImportCertificat(nullptr, SImportDeCertificats.Charger(), magasin, true);
}

}  // namespace orvane
