/*
 * Supplies helpers shared by the storage strategies: one wraps a single stored account into an
 * account list, the other logs a warning when a reading stops early.
 */
#include "mail/parametres/strategies_parametres_smtp.h"

#include <QDebug>

#include <utility>

namespace orvane {

TypeComptesExpediteur ComptesDUnCompte(TypeInfoExpediteurSmtp info) {
  TypeComptesExpediteur comptes = ComptesExpediteurParDefaut();
  // Copied before info is moved into the list.
  comptes.CompteUtilise = info.NomEtAdresse.Adresse;
  comptes.EnvoyerSurLeServeur = info.EnvoyerSurLeServeur;
  comptes.InfoExpediteurs.push_back(std::move(info));
  return comptes;
}

void TracerLectureParametresSmtp(const QString& quoi, const QString& raison) {
  qWarning().noquote() << u"parametres SMTP: lecture incomplète "_qs + quoi + u" : "_qs + raison;
}

}  // namespace orvane
