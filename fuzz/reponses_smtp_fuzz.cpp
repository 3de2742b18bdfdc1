// An SMTP server's replies arrive as any bytes, in any packets: the first
// byte sets the packet size. Every line taken ends with CR LF and stays
// within the bound, an incomplete line never passes it, and each line reads
// as a continuation line or not and as a capability, whatever it holds.
#include "foundation/base/exceptions.h"
#include "mail/smtp/authentification_smtp.h"
#include "mail/smtp/lecteur_lignes_smtp.h"
#include "mail/smtp/lignes_smtp.h"

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  if (taille < 2) return 0;
  const size_t paquet = donnees[0] % 64 + 1;
  orvane::TLecteurLignesSmtp lecteur;
  lecteur.SetUtf8((donnees[1] & 1) != 0);
  orvane::TCapacitesSmtp capacites;
  const orvane::TypeMethodesAuthSmtp toutes = orvane::TypeMethodesAuthSmtp().set();
  try {
    for (size_t debut = 2; debut < taille; debut += paquet) {
      const size_t n = std::min(paquet, taille - debut);
      lecteur.Ajouter(QByteArray(reinterpret_cast<const char*>(donnees + debut), static_cast<qsizetype>(n)));
      while (const std::optional<QString> ligne = lecteur.LigneSuivante()) {
        if (!ligne->endsWith(u"\r\n"_qs)) __builtin_trap();
        qsizetype tiret = -1;
        if (orvane::EstLigneContinuation(*ligne, tiret) && (*ligne)[tiret] != u'-') __builtin_trap();
        orvane::LireCapacite(ligne->mid(4), toutes, capacites);
        static_cast<void>(orvane::FormeVisible(*ligne));
      }
      if (lecteur.EnAttente() > orvane::kLongueurMaxLigneSmtp + static_cast<qsizetype>(paquet)) __builtin_trap();
    }
  } catch (const orvane::Exception&) {
    // A line past the bound ends the conversation.
  }
  return 0;
}
