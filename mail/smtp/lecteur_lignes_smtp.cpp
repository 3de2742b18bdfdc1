/*
 * Queues received bytes behind a read offset, cuts reply lines from them and enforces the size
 * bounds. Each cut moves the offset on and adds to the running totals of the reply, which its
 * final line sets back to zero.
 */
#include "mail/smtp/lecteur_lignes_smtp.h"

#include "foundation/base/exceptions.h"
#include "mail/smtp/lignes_smtp.h"

namespace orvane {

void TLecteurLignesSmtp::Ajouter(const QByteArray& octets) {
  // The remainder moves only once the cut part is at least half of the buffer: with 300 of 500
  // bytes cut, 200 move.
  if (FDebut > 0 && FDebut >= FDonnees.size() / 2) {
    FDonnees.remove(0, FDebut);
    FDebut = 0;
  }
  FDonnees.append(octets);
}

std::optional<QString> TLecteurLignesSmtp::LigneSuivante() {
  const qsizetype fin = FDonnees.indexOf("\r\n", FDebut);
  if (fin < 0) {
    if (EnAttente() > kLongueurMaxLigneSmtp) throw Exception(SLigneSmtpTropLongue, {kLongueurMaxLigneSmtp});
    return std::nullopt;
  }
  const qsizetype longueur = fin + 2 - FDebut;
  if (longueur > kLongueurMaxLigneSmtp) throw Exception(SLigneSmtpTropLongue, {kLongueurMaxLigneSmtp});
  // Decoded before the bytes go: the array may hold the only reference to
  // them (it shares the caller's array when it was empty).
  const QByteArrayView octets(FDonnees.constData() + FDebut, longueur);
  QString ligne;
  if (FUtf8) {
    ligne = QString::fromUtf8(octets);
  } else {
    ligne = QString::fromLatin1(octets);
    for (QChar& c : ligne)
      if (c.unicode() > 127) c = u'?';
  }
  FDebut += longueur;
  if (FDebut == FDonnees.size()) {
    FDonnees.clear();
    FDebut = 0;
  }
  FOctetsReponse += longueur;
  qsizetype tiret = -1;
  const bool continuation = EstLigneContinuation(ligne, tiret);
  // The final line counts in bytes but not in lines: 499 continuation lines and a final one pass,
  // a 500th continuation line raises.
  if (continuation) ++FLignesReponse;
  if (FLignesReponse >= kLignesMaxReponseSmtp || FOctetsReponse > kOctetsMaxReponseSmtp)
    throw Exception(SReponseSmtpTropLongue, {kLignesMaxReponseSmtp, kOctetsMaxReponseSmtp});
  if (!continuation) {
    FLignesReponse = 0;
    FOctetsReponse = 0;
  }
  return ligne;
}

}  // namespace orvane
