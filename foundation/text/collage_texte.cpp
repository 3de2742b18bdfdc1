/*
 * Limits texts to a number of UTF-16 units without splitting a surrogate pair. PartACollerTexte
 * cleans surrogates and line breaks before it measures, so the final cut by CouperSansScinder
 * counts each break as one unit. TexteLimiteA keeps CR LF in place and therefore carries its own
 * count.
 */
#include "foundation/text/collage_texte.h"

namespace orvane {

QString CouperSansScinder(const QString& texte, qsizetype n) {
  if (n <= 0) return {};
  if (n >= texte.size()) return texte;
  // Here n lies between 1 and size - 1, so both reads are in range.
  if (texte.at(n - 1).isHighSurrogate() && texte.at(n).isLowSurrogate()) --n;
  return texte.left(n);
}

QString SansSurrogatIsole(const QString& texte) {
  QString resultat = texte;
  const qsizetype taille = resultat.size();
  for (qsizetype i = 0; i < taille; ++i) {
    const QChar c = resultat.at(i);
    if (c.isHighSurrogate() && i + 1 < taille && resultat.at(i + 1).isLowSurrogate()) {
      ++i;
      continue;
    }
    if (c.isSurrogate()) resultat[i] = QChar::ReplacementCharacter;
  }
  return resultat;
}

QString TexteLimiteA(const QString& texte, int32_t limite) {
  if (limite <= 0 || texte.size() <= limite) return texte;
  qsizetype compte = 0;
  qsizetype i = 0;
  const qsizetype taille = texte.size();
  while (i < taille && compte < limite) {
    const QChar c = texte.at(i);
    // With limit 2, "a\r\nb" yields "a\r\n": two counted, three units kept.
    if (c == u'\r' && i + 1 < taille && texte.at(i + 1) == u'\n') {
      i += 2;
      ++compte;
    } else if (c.isHighSurrogate() && i + 1 < taille && texte.at(i + 1).isLowSurrogate()) {
      if (compte + 2 > limite) break;
      i += 2;
      compte += 2;
    } else {
      ++i;
      ++compte;
    }
  }
  return texte.left(i);
}

TPartCollage PartACollerTexte(const QString& pressePapiers, int32_t maxLength, qsizetype longueur,
                              qsizetype longueurSelection) {
  QString texte = SansSurrogatIsole(pressePapiers);
  // CR LF goes first: replacing lone CRs before it would turn each CR LF into two breaks.
  texte.replace(u"\r\n"_qs, u"\n"_qs);
  texte.replace(u'\r', u'\n');
  if (maxLength <= 0) return {texte, false};
  // The paste replaces the selection, whose length returns to the room: limit 20, length 18 and
  // selection 5 leave 7.
  const qsizetype place = maxLength - longueur + longueurSelection;
  if (place <= 0) return {QString(), true};
  if (place >= texte.size()) return {texte, false};
  return {CouperSansScinder(texte, place), true};
}

}  // namespace orvane
