#include "mail/parametres/strategies_parametres_smtp.h"

#include <QDebug>

#include <utility>

namespace orvane {

TypeComptesExpediteur ComptesDUnCompte(TypeInfoExpediteurSmtp AInfo) {
  TypeComptesExpediteur comptes = ComptesExpediteurParDefaut();
  comptes.CompteUtilise = AInfo.NomEtAdresse.Adresse;
  comptes.EnvoyerSurLeServeur = AInfo.EnvoyerSurLeServeur;
  comptes.InfoExpediteurs.push_back(std::move(AInfo));
  return comptes;
}

void TracerLectureParametresSmtp(const QString& AQuoi, const QString& ARaison) {
  qWarning().noquote() << u"parametres SMTP: lecture incomplète "_qs + AQuoi + u" : "_qs + ARaison;
}

}  // namespace orvane
