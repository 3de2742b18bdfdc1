// A header line as any UTF-16 text (unpaired surrogates included), the
// first byte choosing whether quotes stay paired. The encoded line is
// ASCII, its encoded words hold 75 characters at most, a line without
// character above 127 comes back unchanged, and a reader that decodes the
// encoded words (dropping the blanks between two of them) finds the text.
#include "mail/composition/encodage_entete_mime.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

void Verifier(bool condition) {
  if (!condition) __builtin_trap();
}

int Hexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes that the line stands for, as an RFC 2047 reader decodes them.
QByteArray Decoder(const QByteArray& ligne) {
  static constexpr char kOuverture[] = "=?utf-8?Q?";
  QByteArray resultat;
  QByteArray blancsEnAttente;
  bool apresMot = false;
  for (qsizetype i = 0; i < ligne.size();) {
    if (ligne.mid(i, 10) == kOuverture) {
      const qsizetype fin = ligne.indexOf("?=", i + 10);
      Verifier(fin > 0);
      Verifier(fin + 2 - i <= orvane::TEncodageEnteteMime::kLongueurMaxMotEncode);
      if (!apresMot) resultat += blancsEnAttente;
      blancsEnAttente.clear();
      for (qsizetype k = i + 10; k < fin; ++k) {
        if (ligne[k] != '=') {
          resultat += ligne[k];
          continue;
        }
        const int h = Hexa(ligne[k + 1]);
        const int l = Hexa(ligne[k + 2]);
        Verifier(h >= 0 && l >= 0);
        resultat += static_cast<char>(h * 16 + l);
        k += 2;
      }
      i = fin + 2;
      apresMot = true;
    } else if (ligne[i] == ' ' || ligne[i] == '\t') {
      blancsEnAttente += ligne[i++];
    } else {
      resultat += blancsEnAttente;
      blancsEnAttente.clear();
      resultat += ligne[i++];
      apresMot = false;
    }
  }
  return resultat + blancsEnAttente;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  if (taille < 1) return 0;
  const bool apparies = (donnees[0] & 1) != 0;
  const QString entete(reinterpret_cast<const QChar*>(donnees + 1), static_cast<qsizetype>((taille - 1) / 2));
  const QString encode = orvane::TEncodageEnteteMime::EncoderEntete(entete, apparies);
  bool ascii = true;
  for (const QChar c : entete) ascii = ascii && c.unicode() <= 127;
  if (ascii) {
    Verifier(encode == entete);
    return 0;
  }
  for (const QChar c : encode) Verifier(c.unicode() <= 127);
  Verifier(Decoder(encode.toLatin1()) == entete.toUtf8());
  return 0;
}
