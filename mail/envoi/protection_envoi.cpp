/*
 * Decides whether a batch of mails may leave, by comparing the domain of each recipient's address
 * with the allowed ones. A factory first looks at the sender of the SMTP parameters and hands out
 * a guard, or none when that sender's domain is not listed. The caller gives the guard its mails
 * and then asks for the answer; the list is borrowed, so it must outlive that question. The strict
 * and case-by-case variants differ through two virtual methods, one creating the guard and one
 * asking for confirmation.
 */
#include "mail/envoi/protection_envoi.h"

#include "application/messages/message_simple.h"
#include "application/parametres/options_orvane.h"
#include "foundation/base/format.h"
#include "foundation/containers/ensemble.h"

namespace orvane {

namespace {

// For example "@a.fr; b.fr;;" gives "a.fr" and "b.fr". Trimming comes first so that a "@" after a
// space is still found at the start.
QStringList ListeDomaines(const QString& texte) {
  QStringList domaines;
  for (QString d : texte.split(u';')) {
    d = d.trimmed();
    if (d.startsWith(u'@')) d.remove(0, 1);
    if (!d.isEmpty()) domaines << d;
  }
  return domaines;
}

}  // namespace

TypeDomainesProtectionEnvoi DomainesProtectionEnvoiProduit() {
  const auto& options = OptionsCommunProduits().ProtectionEnvoiCourriers;
  return {ListeDomaines(options.domainesexpediteur), ListeDomaines(options.domainesautorises)};
}

bool EstDansDomaines(const QString& adresse, const QStringList& domaines) {
  // The last "@" is taken because a quoted local part may itself contain one.
  const qsizetype arobase = adresse.lastIndexOf(u'@');
  if (arobase < 0) return false;
  const QStringView domaine = QStringView(adresse).mid(arobase + 1);
  for (const QString& d : domaines)
    if (domaine.compare(d, Qt::CaseInsensitive) == 0) return true;
  return false;
}

TProtectionEnvoi::TProtectionEnvoi(const QStringList& domainesAutorises, bool stricte)
    : TObjetInterfacable(true), FDomainesAutorises(domainesAutorises), FStricte(stricte) {}

bool TProtectionEnvoi::AutoriserEnvoi() {
  // A set, so a recipient present in several mails is put to the user once. Without mails it stays
  // empty and the batch is accepted.
  TypeEnsemble<QString> horsDomaines;
  if (FCourriers) {
    for (const auto& courrier : *FCourriers)
      for (const TypeNomsEtAdressesEMail& genre : courrier->GetDestinataires())
        for (const TypeNomEtAdresseEMail& d : genre) {
          if (EstDansDomaines(d.Adresse, FDomainesAutorises)) continue;
          // The strict guard stops here, so its answer never reaches the confirmation below.
          if (FStricte) return false;
          horsDomaines.Add(EnTexte(d));
        }
  }
  if (horsDomaines.IsEmpty()) return true;
  const std::vector<QString> liste = horsDomaines.Items();
  return ConfirmerEnvoiHorsDomaines(QStringList(liste.begin(), liste.end()));
}

bool TProtectionEnvoi::ConfirmerEnvoiHorsDomaines(const QStringList&) { return true; }

bool TProtectionEnvoi::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IProtectionEnvoi>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

bool TProtectionEnvoiCasParCas::ConfirmerEnvoiHorsDomaines(const QStringList& horsDomaines) {
  const IPtr<IPileGestionMessageSimple> messages = GestionMessageSimpleCourante();
  // Nobody can be asked without a message service, so the batch is refused rather than sent
  // unconfirmed.
  if (!messages || messages->Nombre() == 0) return false;
  return messages->MessageSimple(true, Format(SConfirmationEnvoiHorsDomaines, {horsDomaines.join(u", "_qs)}),
                                 STitreConfirmationEnvoiHorsDomaines.Charger(), tmsConfirmation, kBoutonsValiderAnnuler,
                                 nullptr, false, true, kModaliteParDefaut, 0) == kResultatOk;
}

TInstanciateurProtectionEnvoi::TInstanciateurProtectionEnvoi(TypeDomainesProtectionEnvoi domaines)
    : TObjetInterfacable(true), FDomaines(std::move(domaines)) {}

IPtr<IProtectionEnvoi> TInstanciateurProtectionEnvoi::InstancierProtection(const TypeParametresSmtp& parametres) {
  if (!EstDansDomaines(GetInfoExpediteur(parametres).NomEtAdresse.Adresse, FDomaines.DomainesExpediteur))
    return nullptr;
  // This call is virtual: a derived factory changes the kind of guard while the sender check above
  // stays common.
  return CreerProtection();
}

IPtr<IProtectionEnvoi> TInstanciateurProtectionEnvoi::CreerProtection() {
  return IPtr<IProtectionEnvoi>(Creer<TProtectionEnvoi>(FDomaines.DomainesAutorises, true));
}

bool TInstanciateurProtectionEnvoi::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInstanciateurProtectionEnvoi>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

IPtr<IProtectionEnvoi> TInstanciateurProtectionEnvoiCasParCas::CreerProtection() {
  return IPtr<IProtectionEnvoi>(Creer<TProtectionEnvoiCasParCas>(Domaines().DomainesAutorises));
}

}  // namespace orvane
