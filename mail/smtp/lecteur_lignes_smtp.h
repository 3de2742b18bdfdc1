// Cuts the bytes an SMTP server sends into reply lines: a line is every
// byte up to and including the first CR LF, decoded as ASCII (a byte above
// 127 becomes "?") until the server advertises SMTPUTF8, as UTF-8 after.
// An incomplete line waits for the next bytes, but never beyond
// kLongueurMaxLigneSmtp bytes, and a reply (its continuation lines and its
// final line) never beyond kLignesMaxReponseSmtp lines or
// kOctetsMaxReponseSmtp bytes: a line or a reply that long, or one that
// never ends, stops the conversation instead of growing a buffer without
// bound.
//
//   lecteur.Ajouter(octetsRecus);
//   while (std::optional<QString> ligne = lecteur.LigneSuivante()) ...   // may raise
//   lecteur.ReponseEnCours();   // a reply begun and not ended
//
// Not thread-safe: the conversation's thread only.
#pragma once

#include "foundation/base/textes_ressources.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace orvane {

// The longest reply line taken, CR LF included (the RFC's limit is 512).
inline constexpr int32_t kLongueurMaxLigneSmtp = 4096;
// The most lines of one reply, and its most bytes (an EHLO reply holds a
// few dozen lines of less than 100 bytes).
inline constexpr int32_t kLignesMaxReponseSmtp = 500;
inline constexpr int32_t kOctetsMaxReponseSmtp = 64 * 1024;

OV_TEXTE_RESSOURCE(SLigneSmtpTropLongue, "Le serveur SMTP a envoyé une ligne de plus de %d octets.");
OV_TEXTE_RESSOURCE(SReponseSmtpTropLongue,
                   "Le serveur SMTP a envoyé une réponse de plus de %d lignes ou de plus de %d octets.");

class TLecteurLignesSmtp {
 public:
  // UTF-8 from now on (the server advertised SMTPUTF8).
  void SetUtf8(bool utf8) { FUtf8 = utf8; }
  bool Utf8() const { return FUtf8; }
  void Ajouter(const QByteArray& octets);
  // The next whole line, or none yet. Raises SLigneSmtpTropLongue when a
  // line passes kLongueurMaxLigneSmtp bytes, SReponseSmtpTropLongue when a
  // reply passes its bounds.
  std::optional<QString> LigneSuivante();
  // The bytes of an incomplete line.
  qsizetype EnAttente() const { return FDonnees.size() - FDebut; }
  // The last line cut was a continuation line: its reply goes on.
  bool DansUneReponse() const { return FLignesReponse > 0; }
  // A reply begun and not ended: continuation lines, or bytes of a line.
  bool ReponseEnCours() const { return DansUneReponse() || EnAttente() > 0; }

 private:
  QByteArray FDonnees;
  // Where the bytes not yet cut begin in FDonnees (the lines cut are
  // dropped by blocks, not one by one).
  qsizetype FDebut = 0;
  // The continuation lines of the reply in progress and their bytes.
  int32_t FLignesReponse = 0;
  qsizetype FOctetsReponse = 0;
  bool FUtf8 = false;
};

}  // namespace orvane
