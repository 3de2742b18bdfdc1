/*
 * Builds the account list of a single sender, made the account in use, and traces incomplete reads
 * of the SMTP settings.
 */
#include "mail/strategies_parametres_smtp.h"

#include "foundation/systeme/trace_simple.h"

#include <utility>

namespace orvane {

TypeComptesExpediteur ComptesDUnCompte(TypeInfoExpediteurSmtp AInfo) {
  TypeComptesExpediteur comptes = ComptesExpediteurParDefaut();
  // AInfo is moved into the list last, so its fields are read first.
  comptes.CompteUtilise = AInfo.NomEtAdresse.Adresse;
  comptes.EnvoyerSurLeServeur = AInfo.EnvoyerSurLeServeur;
  comptes.InfoExpediteurs.push_back(std::move(AInfo));
  return comptes;
}

void TracerLectureParametresSmtp(const QString& AQuoi, const QString& ARaison) {
  TTraceSimple::Tracer(u"ParametresSmtp"_qs, u"Lecture incomplète "_qs + AQuoi + u" : "_qs + ARaison, 1);
}

}  // namespace orvane
