/*
 * Answers a support form's questions about the base of one administered server, from three places:
 * the base-file manager for the loaded base, the remote base-file service for the establishment
 * and the archive, and the server model for the rest. Nothing is cached, so two calls can differ
 * if the server's state changes between them. A failed archive is shown to the user and turned
 * into false, while errors of the establishment getters reach the caller.
 */
#include "assistance/infos_base_assistance_as.h"

#include "application/messages/message_simple.h"
#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "contrats/fichier_base_tremline_contrat.h"
#include "foundation/base/exceptions.h"
#include "pages/bases/exceptions_gestion_fichier_distance.h"
#include "pages/bases/gestion_fichier_base.h"

namespace orvane {

// Builds label and pattern pairs separated by bars. With the default text, the second pair for
// POV_VELMO reads "Bases Velmo (*.bak)|*.bak". The extension goes into the first pair twice,
// through %1, and arg works on that literal alone, so a percent sign in the translated text is
// left as it is.
QString FiltreBasesAssistance(TypeProduitOrvane produit) {
  QString nom;
  switch (produit) {
    case POV_VELMO: nom = u"Velmo"_qs; break;
    case POV_BRELCAM:
    case POV_BRELCAMPRIM: nom = u"Brelcam"_qs; break;
    default: return QString();
  }
  const QString bases = SFiltreBases.Charger();
  const QString extension = QString::fromUtf16(kExtensionBaseAssistance);
  return bases + u' ' + nom + u' ' + u" (*%1)|*%1|"_qs.arg(extension) + bases + u' ' + nom + u" (*.bak)|*.bak|"_qs +
         bases + u' ' + nom + u" (*.sauv)|*.sauv"_qs;
}

TInfosBasePourAssistanceAS::TInfosBasePourAssistanceAS(TGestionServeurAdministreServeurTremline* serveur)
    : TObjetInterfacable(true), FServeur(serveur) {}

// Needs both a manager and its loaded flag; the name and version getters test only the manager.
bool TInfosBasePourAssistanceAS::EstBaseEnService() {
  const TGestionASFichierBase* fichier = GestionASFichierBaseDe(FServeur);
  return fichier && fichier->InfosBaseChargee().BaseChargee;
}

QString TInfosBasePourAssistanceAS::GetNomBase() {
  const TGestionASFichierBase* fichier = GestionASFichierBaseDe(FServeur);
  return fichier ? fichier->InfosBaseChargee().NomFichier : QString();
}

TypeVersion TInfosBasePourAssistanceAS::GetVersionBase() {
  const TGestionASFichierBase* fichier = GestionASFichierBaseDe(FServeur);
  return fichier ? fichier->InfosBaseChargee().Version : TypeVersion{};
}

QString TInfosBasePourAssistanceAS::NomEtablissementBase() {
  return FServeur->GetService<IServiceASFichierBaseTremline>()->GetNomEtablissement();
}

QString TInfosBasePourAssistanceAS::RneEtablissementBase() {
  return FServeur->GetService<IServiceASFichierBaseTremline>()->GetRneEtablissement();
}

QString TInfosBasePourAssistanceAS::TexteTypeDeVersion() { return FServeur->TexteTypeDeVersion(); }

QString TInfosBasePourAssistanceAS::NumeroClientBase() { return FServeur->NumeroClient(); }

bool TInfosBasePourAssistanceAS::EstHebergee() { return FServeur->EstHebergee(); }

bool TInfosBasePourAssistanceAS::CopieBaseEnMemoire(int32_t, const QString&, QByteArray& octets) {
  octets.clear();
  return false;
}

bool TInfosBasePourAssistanceAS::CopieBaseFichier(int32_t nbJours, const QString& nomBase, const QString&,
                                                  bool avecJournal, QByteArray& octets) {
  octets.clear();
  // The profiles go into the archive in either case; avecJournal only adds the event journal.
  TypeFichiersAnnexesArchives annexes{TypeFichierAnnexeArchive::FAA_FichierProfils};
  if (avecJournal) annexes = {TypeFichierAnnexeArchive::FAA_JournalEvt, TypeFichierAnnexeArchive::FAA_FichierProfils};
  // The remote file error is caught before the general ones so that its title reaches the message;
  // the other handlers pass an empty title.
  try {
    octets = FServeur->GetService<IServiceASFichierBaseTremline>()->FabriquerArchiveBase(nomBase, annexes, nbJours);
    return true;
  } catch (const EExceptionGestionFichierADistance& e) {
    AfficherInformation(e.Message(), e.FTitre);
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), QString());
  } catch (const std::exception& e) {
    AfficherInformation(QString::fromUtf8(e.what()), QString());
  }
  // Reached only after a handler has run, so false goes with empty bytes.
  octets.clear();
  return false;
}

// For a product without a filter, such as POV_SORVIK, the filter comes back empty but the
// extension is still set.
void TInfosBasePourAssistanceAS::ParametresRechercheBase(QString& extension, QString& emplacementParDefaut,
                                                         QString& filtre) {
  extension = QString::fromUtf16(kExtensionBaseAssistance);
  emplacementParDefaut.clear();
  filtre = FiltreBasesAssistance(FServeur->ProduitServeur());
}

bool TInfosBasePourAssistanceAS::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInfoBasePourEnvoiAssistance>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
