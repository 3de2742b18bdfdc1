/*
 * Carries text and bytes into narrower forms and back: XML escapes, entity references, hexadecimal
 * digits and Base64. Replacing unencodable characters takes one pass with a verdict cached per
 * code point, then checks the whole result and falls back to a slower loop when the check fails.
 * Decoding references first collects the distinct names, then substitutes them, ampersands last.
 * The functions keep no state between calls.
 */
#include "foundation/text/echappements.h"

#include "foundation/base/exceptions.h"
#include "foundation/text/normalisation.h"

#include <QHash>
#include <QList>

#include <algorithm>

namespace orvane {

OV_TEXTE_RESSOURCE(SConversionUtf16Ucs4, "Erreur de conversion UTF-16 vers UCS-4.");
OV_TEXTE_RESSOURCE(SEntiteNonTerminee, "Une entité n'est pas terminée dans la chaîne \"%0:s\".");
OV_TEXTE_RESSOURCE(SValeurHexaIncorrecte, "Valeur héxadécimale incorrecte");

namespace {

constexpr char16_t kChiffresHexa[] = u"0123456789ABCDEF";

// The code points of a text, a surrogate pair as one; a lone surrogate keeps
// its own value.
QList<char32_t> PointsDeCode(QStringView texte) {
  QList<char32_t> points;
  points.reserve(texte.size());
  for (qsizetype i = 0; i < texte.size(); ++i) {
    if (texte[i].isHighSurrogate() && i + 1 < texte.size() && texte[i + 1].isLowSurrogate()) {
      points.append(QChar::surrogateToUcs4(texte[i], texte[i + 1]));
      ++i;
    } else {
      points.append(texte[i].unicode());
    }
  }
  return points;
}

void AjouterPointDeCode(QString& texte, char32_t point) {
  // U+1F600 becomes the units D83D DE00; a lone surrogate goes back as the single unit it was, so
  // this inverts PointsDeCode.
  if (point > 0xFFFF) {
    texte += QChar(QChar::highSurrogate(point));
    texte += QChar(QChar::lowSurrogate(point));
  } else {
    texte += QChar(static_cast<char16_t>(point));
  }
}

}  // namespace

QString EchapperXml(QStringView texte, bool guillemets) {
  QString r = texte.toString();
  r.replace(u'&', u"&amp;"_qs);
  r.replace(u'<', u"&lt;"_qs);
  r.replace(u'>', u"&gt;"_qs);
  if (guillemets) r.replace(u'"', u"&quot;"_qs);
  return r;
}

QString DesechapperXml(QStringView texte, bool guillemets) {
  QString r = texte.toString();
  if (guillemets) r.replace(u"&quot;"_qs, u"\""_qs);
  r.replace(u"&gt;"_qs, u">"_qs);
  r.replace(u"&lt;"_qs, u"<"_qs);
  r.replace(u"&amp;"_qs, u"&"_qs);
  return r;
}

namespace {

// Replaces the first character that the encoding changes, at all its
// occurrences, until the encoding keeps the text.
QString RemplacerUnParUn(QStringView texte, const TEncodage& encodage, const TEntitesSgml& entites) {
  QString courant = texte.toString();
  for (;;) {
    const QString retour = ConvertirParEncodage(courant, encodage);
    if (retour == courant) return courant;
    // Comparing code points rather than UTF-16 units keeps a surrogate pair whole: two pairs that
    // differ only in their second unit would otherwise point at half a character.
    const QList<char32_t> avant = PointsDeCode(courant);
    const QList<char32_t> apres = PointsDeCode(retour);
    const qsizetype n = std::min(avant.size(), apres.size());
    qsizetype i = 0;
    while (i < n && avant[i] == apres[i]) ++i;
    // One text is a prefix of the other: they differ in length alone and no character can be
    // singled out for replacement.
    if (i == n) throw Exception(SConversionUtf16Ucs4);
    const char32_t point = avant[i];
    const QString reference = entites.ChercherEntiteParCaractere(point)->GetReferenceNommee();
    // A reference that the encoding cannot hold either would be replaced
    // in turn, without end.
    if (ConvertirParEncodage(reference, encodage) != reference) throw Exception(SConversionUtf16Ucs4);
    QString remplace;
    remplace.reserve(courant.size() + reference.size());
    for (const char32_t p : avant) {
      if (p == point) {
        remplace += reference;
      } else {
        AjouterPointDeCode(remplace, p);
      }
    }
    courant = std::move(remplace);
  }
}

}  // namespace

QString RemplacerCaracteresNonEncodables(QStringView texte, const TEncodage& encodage, const TEntitesSgml& entites) {
  // One pass, each character judged alone once per code point (ASCII kept
  // as it is); when the encoding then still changes the text, the
  // replacement one character at a time decides.
  QString resultat;
  resultat.reserve(texte.size() + texte.size() / 4);
  // The verdict for each non-ASCII code point already met: an empty string when the encoding keeps
  // it, otherwise its reference. With US-ASCII, the second "é" of "été" reuses the "&eacute;" of
  // the first.
  QHash<char32_t, QString> references;
  for (qsizetype i = 0; i < texte.size();) {
    const qsizetype n = texte[i].isHighSurrogate() && i + 1 < texte.size() && texte[i + 1].isLowSurrogate() ? 2 : 1;
    const QStringView caractere = texte.sliced(i, n);
    i += n;
    // An "&" already in the text passes here unescaped, so a later DecoderEntites would read it as
    // the start of a reference.
    if (caractere[0].unicode() < 0x80) {
      resultat += caractere[0];
      continue;
    }
    const char32_t point = n == 2 ? QChar::surrogateToUcs4(caractere[0], caractere[1]) : caractere[0].unicode();
    auto it = references.constFind(point);
    if (it == references.cend()) {
      QString reference;
      if (ConvertirParEncodage(caractere, encodage) != caractere) {
        reference = entites.ChercherEntiteParCaractere(point)->GetReferenceNommee();
        if (ConvertirParEncodage(reference, encodage) != reference) throw Exception(SConversionUtf16Ucs4);
      }
      it = references.insert(point, reference);
    }
    if (it->isEmpty())
      resultat += caractere;
    else
      resultat += *it;
  }
  // Characters that survive alone may still change side by side, hence this check of the whole
  // text. The fallback restarts from the original text, not from this result.
  if (ConvertirParEncodage(resultat, encodage) == resultat) return resultat;
  return RemplacerUnParUn(texte, encodage, entites);
}

QString DecoderEntites(QStringView texte, const TEntitesSgml& entites, bool nonAsciiSeulement) {
  // Every distinct name once: retenus holds those to decode.
  QHash<QString, IPtr<IEntiteSgml>> vus;
  QHash<QString, IPtr<IEntiteSgml>> retenus;
  vus.reserve(10);
  // Each round resumes after the ";" it found, so a name runs from an "&" to the next ";" whatever
  // lies between: "a & b;" asks the table for " b".
  for (qsizetype debut = texte.indexOf(u'&'); debut >= 0; debut = texte.indexOf(u'&', debut)) {
    const qsizetype fin = texte.indexOf(u';', debut + 1);
    if (fin < 0) throw Exception(SEntiteNonTerminee, {texte.toString()});
    const QString nom = texte.sliced(debut + 1, fin - debut - 1).toString();
    if (!vus.contains(nom)) {
      IPtr<IEntiteSgml> entite = entites.ChercherEntiteParNom(nom);
      if (!nonAsciiSeulement || entite->GetCaractere() > 127) retenus.insert(nom, entite);
      vus.insert(nom, std::move(entite));
    }
    debut = fin + 1;
  }

  QString resultat = texte.toString();
  bool esperluette = false;
  for (auto it = retenus.cbegin(); it != retenus.cend(); ++it) {
    const QString caractere = it.value()->GetChaine();
    // An ampersand put in now could join the text after it: "&amp;eacute;" would become
    // "&eacute;", which a later turn of this loop might decode again, depending on the order of
    // the hash.
    if (caractere == u"&"_qs) {
      esperluette = true;
      continue;
    }
    resultat.replace(u'&' + it.key() + u';', caractere);
  }
  if (esperluette) {
    // Other spellings of the ampersand first become "&amp;", then one pass turns them all into
    // "&". Thus "&#38;amp;" gives "&amp;amp;", then "&amp;", since replace does not rescan what it
    // has written.
    for (auto it = retenus.cbegin(); it != retenus.cend(); ++it) {
      if (it.key() != u"amp" && it.value()->GetChaine() == u"&"_qs)
        resultat.replace(u'&' + it.key() + u';', u"&amp;"_qs);
    }
    resultat.replace(u"&amp;"_qs, u"&"_qs);
  }
  return resultat;
}

QString OctetsEnHexa(const void* tampon, qsizetype longueur) {
  if (longueur <= 0) return QString();
  const auto* octets = static_cast<const unsigned char*>(tampon);
  QString texte(2 * longueur, Qt::Uninitialized);
  QChar* sortie = texte.data();
  for (qsizetype i = 0; i < longueur; ++i) {
    *sortie++ = QChar(kChiffresHexa[octets[i] >> 4]);
    *sortie++ = QChar(kChiffresHexa[octets[i] & 0x0F]);
  }
  return texte;
}

bool ChiffreHexa(QChar c, uint8_t& valeur) {
  // The bound of 16 leaves out the terminating zero of the table, so a null character is refused.
  // On failure valeur is left as it was.
  for (uint8_t i = 0; i < 16; ++i) {
    if (kChiffresHexa[i] == c.unicode()) {
      valeur = i;
      return true;
    }
  }
  return false;
}

bool TryHexaEnOctets(QStringView texte, void* tampon, qsizetype longueur) {
  // Checked before the first write, so a wrong length leaves the buffer untouched. Empty text with
  // a length of 0 succeeds.
  if (longueur < 0 || texte.size() != 2 * longueur) return false;
  auto* octets = static_cast<unsigned char*>(tampon);
  for (qsizetype i = 0; i < longueur; ++i) {
    uint8_t haut = 0;
    uint8_t bas = 0;
    if (!ChiffreHexa(texte[2 * i], haut) || !ChiffreHexa(texte[2 * i + 1], bas)) return false;
    octets[i] = static_cast<unsigned char>(haut << 4 | bas);
  }
  return true;
}

void HexaEnOctets(QStringView texte, void* tampon, qsizetype longueur) {
  if (!TryHexaEnOctets(texte, tampon, longueur)) throw EConvertError(SValeurHexaIncorrecte);
}

// "é" is the byte E9 and gives "6Q==". A character that windows-1252 cannot hold is already "?"
// before the Base64 step, so decoding does not bring it back.
QString ChaineEnBase64(QStringView texte) { return QString::fromLatin1(TEncodage::ANSI()->GetBytes(texte).toBase64()); }

QString OctetsEnBase64EnLignes(QByteArrayView octets, qsizetype longueurLigne) {
  const QByteArray code = QByteArray::fromRawData(octets.data(), octets.size()).toBase64();
  if (longueurLigne <= 0 || code.size() <= longueurLigne) return QString::fromLatin1(code);
  // CR LF between lines, none after the last.
  QByteArray lignes;
  // Room for the breaks, sometimes one too many: 136 characters reserve 138 for lines of 76 and
  // 60, while 152 reserve 156 and need one break.
  lignes.reserve(code.size() + code.size() / longueurLigne * 2);
  for (qsizetype debut = 0; debut < code.size(); debut += longueurLigne) {
    if (debut > 0) lignes += "\r\n";
    lignes.append(code.constData() + debut, std::min(longueurLigne, code.size() - debut));
  }
  return QString::fromLatin1(lignes);
}

QByteArray Base64EnOctets(QStringView texte) {
  // A character outside Latin-1 becomes "?", which the decoder skips as it
  // skips every character outside the alphabet.
  return QByteArray::fromBase64(texte.toLatin1());
}

}  // namespace orvane
