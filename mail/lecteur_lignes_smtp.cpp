/*
 * Takes complete reply lines off the front of the received bytes, one per call.
 */
#include "mail/lecteur_lignes_smtp.h"

#include "foundation/base/exceptions.h"

namespace orvane {

std::optional<QString> TLecteurLignesSmtp::LigneSuivante() {
  const qsizetype fin = FDonnees.indexOf("\r\n");
  if (fin < 0) {
    if (FDonnees.size() > kLongueurMaxLigneSmtp) throw Exception(SLigneSmtpTropLongue, {kLongueurMaxLigneSmtp});
    return std::nullopt;
  }
  // The limit counts the CR LF: found at 4094 it makes 4096 bytes and passes, at 4095 it raises
  // with FDonnees unchanged.
  if (fin + 2 > kLongueurMaxLigneSmtp) throw Exception(SLigneSmtpTropLongue, {kLongueurMaxLigneSmtp});
  const QByteArray octets = FDonnees.left(fin + 2);
  FDonnees.remove(0, fin + 2);
  if (FUtf8) return QString::fromUtf8(octets);
  QString ligne = QString::fromLatin1(octets);
  for (QChar& c : ligne)
    if (c.unicode() > 127) c = u'?';
  return ligne;
}

}  // namespace orvane
