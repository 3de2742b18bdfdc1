// Cuts the bytes an SMTP server sends into reply lines: a line is every
// byte up to and including the first CR LF, decoded as ASCII (a byte above
// 127 becomes "?") until the server advertises SMTPUTF8, as UTF-8 after.
// An incomplete line waits for the next bytes, but never beyond
// kLongueurMaxLigneSmtp bytes: a reply line that long, or one that never
// ends, stops the conversation instead of growing a buffer without bound.
//
//   lecteur.Ajouter(octetsRecus);
//   while (std::optional<QString> ligne = lecteur.LigneSuivante()) ...   // may raise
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

OV_TEXTE_RESSOURCE(SLigneSmtpTropLongue, "Le serveur SMTP a envoyé une ligne de plus de %d octets.");

class TLecteurLignesSmtp {
 public:
  // UTF-8 from now on (the server advertised SMTPUTF8).
  void SetUtf8(bool utf8) { FUtf8 = utf8; }
  bool Utf8() const { return FUtf8; }
  void Ajouter(const QByteArray& octets) { FDonnees.append(octets); }
  // The next whole line, or none yet. Raises SLigneSmtpTropLongue when a
  // line passes kLongueurMaxLigneSmtp bytes.
  std::optional<QString> LigneSuivante();
  // The bytes of an incomplete line.
  qsizetype EnAttente() const { return FDonnees.size(); }

 private:
  QByteArray FDonnees;
  bool FUtf8 = false;
};

}  // namespace orvane
