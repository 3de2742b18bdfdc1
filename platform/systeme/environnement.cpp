/*
 * Looks up environment variables and expands %NAME% references in one left-to-right pass, so an
 * inserted value is never expanded again.
 */
#include "platform/systeme/environnement.h"

#include <QtGlobal>

namespace orvane::plateforme {

bool LireVariableEnvironnement(const QString& nom, QString& valeur) {
  if (nom.isEmpty() || nom.contains(u'=')) return false;
  const QByteArray n = nom.toLocal8Bit();
  // Asked before reading, so that a variable set to an empty text still counts as found.
  if (!qEnvironmentVariableIsSet(n.constData())) return false;
  valeur = qEnvironmentVariable(n.constData());
  return true;
}

QString DevelopperVariablesEnvironnement(const QString& texte) {
  QString resultat;
  qsizetype i = 0;
  while (i < texte.size()) {
    const qsizetype ouvrant = texte.indexOf(u'%', i);
    if (ouvrant < 0) break;
    const qsizetype fermant = texte.indexOf(u'%', ouvrant + 1);
    if (fermant < 0) break;
    resultat += QStringView(texte).mid(i, ouvrant - i);
    QString valeur;
    if (fermant > ouvrant + 1 && LireVariableEnvironnement(texte.mid(ouvrant + 1, fermant - ouvrant - 1), valeur))
      resultat += valeur;
    else
      resultat += QStringView(texte).mid(ouvrant, fermant - ouvrant + 1);
    // Both signs are used up even when the name is unset: with a unset, "5%a%HOME%" stays whole.
    i = fermant + 1;
  }
  resultat += QStringView(texte).mid(i);
  return resultat;
}

}  // namespace orvane::plateforme
