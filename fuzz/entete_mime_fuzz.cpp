// A header line as any UTF-16 text (unpaired surrogates included), the
// first byte choosing whether quotes stay paired. The encoded line is
// ASCII, its encoded words hold 75 characters at most, a line without
// character above 127 comes back unchanged, and a reader that decodes the
// encoded words (dropping the blanks between two of them) finds the text.
// A part written with the text as its 8bit content (and as its subject
// when it holds no line break) has no line past 998 octets, and a content
// sent quoted-printable has lines of 76 characters at most and decodes to
// the text's bytes, its ends trimmed and every line break a CR LF.
#include "foundation/text/chaines.h"
#include "mail/composition/encodage_entete_mime.h"
#include "mail/composition/objet_mime.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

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

void VerifierPartie(const QString& texte) {
  orvane::TObjetMime partie(u"text/plain; charset=\"utf-8\""_qs, u"8bit"_qs);
  partie.SetContenu(texte);
  QStringList entetes;
  if (!texte.contains(u'\r') && !texte.contains(u'\n')) entetes << u"Subject: "_qs + texte;
  const QString ecrit = partie.EnChaine(entetes, true);
  // Lines cut at every CR and LF (a regular expression matches nothing in
  // a text with an unpaired surrogate).
  for (qsizetype i = 0, debut = 0; i <= ecrit.size(); ++i) {
    if (i < ecrit.size() && ecrit[i] != u'\r' && ecrit[i] != u'\n') continue;
    Verifier(QStringView(ecrit).sliced(debut, i - debut).toUtf8().size() <=
             orvane::TObjetMime::kLongueurMaxLigneContenu);
    debut = i + 1;
  }
  const qsizetype corps = ecrit.indexOf(u"\r\n\r\n"_qs);
  Verifier(corps > 0 && ecrit.endsWith(u"\r\n"_qs));
  if (!ecrit.left(corps).contains(u"\r\nContent-Transfer-Encoding: quoted-printable\r\n"_qs)) return;
  const QByteArray encode = ecrit.mid(corps + 4, ecrit.size() - corps - 6).toLatin1();
  for (const QByteArray& ligne : encode.split('\n'))
    Verifier(ligne.size() <= orvane::TObjetMime::kLongueurMaxLigneQuotedPrintable + 1);
  QByteArray decode;
  for (qsizetype i = 0; i < encode.size(); ++i) {
    if (encode[i] != '=') {
      decode += encode[i];
      continue;
    }
    if (encode.mid(i + 1, 2) == "\r\n") {
      i += 2;
      continue;
    }
    Verifier(i + 2 < encode.size());
    const int h = Hexa(encode[i + 1]);
    const int l = Hexa(encode[i + 2]);
    Verifier(h >= 0 && l >= 0);
    decode += static_cast<char>(h * 16 + l);
    i += 2;
  }
  QString attendu;
  const QStringView elague = orvane::ElaguerBlancsEtControles(texte);
  for (qsizetype i = 0; i < elague.size(); ++i) {
    if (elague[i] != u'\r' && elague[i] != u'\n') {
      attendu += elague[i];
      continue;
    }
    if (elague[i] == u'\r' && i + 1 < elague.size() && elague[i + 1] == u'\n') ++i;
    attendu += u"\r\n"_qs;
  }
  Verifier(decode == attendu.toUtf8());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  if (taille < 1) return 0;
  const bool apparies = (donnees[0] & 1) != 0;
  const QString entete(reinterpret_cast<const QChar*>(donnees + 1), static_cast<qsizetype>((taille - 1) / 2));
  VerifierPartie(entete);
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
