/*
 * Keeps the tally of a batch sending and turns it into the text shown to the user. Failures arrive
 * one mail at a time with their recipients, and the summary is rebuilt from the counters at each
 * call.
 */
#include "mail/envoi/resultat_envoi_courriers_html.h"

#include "foundation/base/format.h"

namespace orvane {

QStringList TResultatEnvoiCourriersHtml::GetDestinatairesEnEchec() {
  QStringList destinataires;
  destinataires.reserve(FDestinatairesEnEchec.Count());
  for (const QString& d : FDestinatairesEnEchec) destinataires << d;
  return destinataires;
}

void TResultatEnvoiCourriersHtml::AjouterEchec(const QString& erreur, const QStringList& destinataires) {
  // Counts one mail whatever its number of recipients, so the recipient set may be larger or
  // smaller than the failure count.
  ++FNombreEchecs;
  if (!erreur.isEmpty()) AjouterResultat(IPtr<IResultat>(Creer<TErreur>(erreur)).get());
  for (const QString& d : destinataires) FDestinatairesEnEchec.Add(d);
}

QString TResultatEnvoiCourriersHtml::GetTexte() {
  const int32_t total = FNombreEnvois + FNombreEchecs;
  QString texte = Format(SEnvoiEMailsNombre, {total});
  if (FAvecCopies) {
    // The total includes the kept copies: 6 mails counted, sent or failed, give 3 copies. A total
    // of 1 gives 0, and no mention of copies is added.
    const int32_t copies = total / 2;
    if (copies == 1)
      texte += u' ' + Format(SEnvoiEMailsDontUneCopie, {copies});
    else if (copies > 1)
      texte += u' ' + Format(SEnvoiEMailsDontCopies, {copies});
  }
  if (FNombreEchecs == 0) return texte + u"\r\n\r\n"_qs + SEnvoiEMailsReussi.Charger();
  texte += u"\r\n\r\n"_qs + Format(SEnvoiEMailsEchecs, {FNombreEchecs, total});
  if (total <= 0) return texte;
  if (FDestinatairesEnEchec.Count() == 1)
    return texte + u"\r\n"_qs + Format(SEnvoiEMailsDestinataireConcerne, {FDestinatairesEnEchec[0]});
  texte += u"\r\n"_qs + SEnvoiEMailsDestinatairesConcernes.Charger();
  for (const QString& d : FDestinatairesEnEchec) texte += u"\r\n\t"_qs + d;
  return texte;
}

bool TResultatEnvoiCourriersHtml::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IResultatEnvoiCourriersHtml>(this, iid, objet) || TResultat::GetInterface(iid, objet);
}

}  // namespace orvane
