/*
 * Turns the text of HTML attributes and CSS values into numbers, lengths, boxes, borders and
 * colours. The tag scanner copies no value: it hands its callback start and end positions in the
 * source, and a style value goes through a second splitter that reports to the same callback. The
 * value readers build on one another: the integer reader serves the length reader, which serves
 * the box and border shorthands. Results come back through reference parameters, and no state is
 * kept between calls.
 */
#include "ui/html/lecture_css.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/css_html.h"

#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace orvane {

bool FinDeSource(QStringView source, qsizetype position) {
  return position < 0 || position >= source.size() || source[position] == QChar(0);
}

// A position equal to fin still returns true, so it must be checked before the character there is
// read. On the end of the source the position stays put and the result can remain true, so a loop
// needs FinDeSource as well.
bool AvancerPosition(QStringView source, qsizetype& position, qsizetype fin) {
  if (!FinDeSource(source, position)) ++position;
  return position <= fin;
}

QString TexteEntre(QStringView source, qsizetype debut, qsizetype fin) {
  debut = std::max<qsizetype>(debut, 0);
  fin = std::min(fin, source.size());
  if (fin <= debut) return QString();
  return source.mid(debut, fin - debut).toString();
}

// An empty result is ambiguous: the position tells whether a character of the set stood right
// there or the source ended first. From 0 in "ab;c" with the set ";", the result is "ab" and the
// position 2.
QString LireJusquA(QStringView source, qsizetype& position, QStringView ensemble) {
  const qsizetype debut = std::max<qsizetype>(position, 0);
  qsizetype i = debut;
  for (; !FinDeSource(source, i); ++i) {
    if (!ensemble.contains(source[i])) continue;
    position = i;
    return source.mid(debut, i - debut).toString();
  }
  position = std::min(i, source.size());
  return QString();
}

namespace {

bool EstBlanc(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Only fin guards the read, so fin must not exceed the size of the text.
void SauterBlancs(QStringView texte, qsizetype& i, qsizetype fin) {
  while (i < fin && EstBlanc(texte[i])) ++i;
}

// The declarations of a style value, each applied with its property's name.
void LireStyle(QStringView source, qsizetype debut, qsizetype fin, const TypeApplicationAttribut& applique) {
  qsizetype p = debut;
  SauterBlancs(source, p, fin);
  while (p < fin) {
    // The index is relative to p because the view is cut there, hence the additions of p below. In
    // "color: red; top:1px" the colon is at 5, the value runs from 7 to 10, and the next
    // declaration starts at 12.
    const qsizetype deuxPoints = source.mid(p, fin - p).indexOf(u':');
    if (deuxPoints < 0) {
      applique(QString(), ahStyle, p, fin);
      return;
    }
    const QString nom = source.mid(p, deuxPoints).toString().toLower().trimmed();
    qsizetype valeur = p + deuxPoints + 1;
    SauterBlancs(source, valeur, fin);
    const qsizetype pointVirgule = source.mid(valeur, fin - valeur).indexOf(u';');
    const qsizetype finValeur = pointVirgule < 0 ? fin : valeur + pointVirgule;
    applique(nom, ahStyle, valeur, finValeur);
    p = finValeur + 1;
    SauterBlancs(source, p, fin);
  }
}

}  // namespace

void LireAttributsBalise(QStringView source, qsizetype debut, qsizetype fin, const TypeApplicationAttribut& applique) {
  fin = std::min(fin, source.size());
  // Cutting fin at the first NUL here lets the loops below test fin alone.
  if (const qsizetype nul = source.mid(0, fin).indexOf(QChar(0), std::max<qsizetype>(debut, 0)); nul >= 0) fin = nul;
  qsizetype i = std::max<qsizetype>(debut, 0);
  // Each pass either returns or moves i forward by at least one character, so the scan terminates.
  while (i < fin) {
    SauterBlancs(source, i, fin);
    const qsizetype debutNom = i;
    while (i < fin && !EstBlanc(source[i]) && source[i] != u'/' && source[i] != u'=' && source[i] != u'>') ++i;
    const int32_t code = CodeAttributHtml(source.mid(debutNom, i - debutNom).toString().toLower());
    if (code < 0) {
      ++i;  // the character that ended the name
      continue;
    }
    if (i < fin && source[i] == u'=') {
      if (i + 1 >= fin || source[i + 1] != u'"') return;
      const qsizetype debutValeur = i + 2;
      const qsizetype guillemet = source.mid(debutValeur, std::max<qsizetype>(fin - debutValeur, 0)).indexOf(u'"');
      if (guillemet < 0) return;
      // For a known name in width="50", the value starts at 7, the closing quote is at 9 and the
      // scan resumes at 10.
      const qsizetype finValeur = debutValeur + guillemet;
      qsizetype valeur = debutValeur;
      SauterBlancs(source, valeur, finValeur);
      if (code == ahStyle)
        LireStyle(source, valeur, finValeur, applique);
      else
        applique(QString(), code, valeur, finValeur);
      i = finValeur + 1;
      continue;
    }
    if (EstAttributSansValeur(static_cast<TypeAttributHtml>(code))) applique(QString(), code, i, i);
    ++i;
  }
}

// The suffix must match exactly, so "12 px" or a trailing space gives puNotDefined. Earlier digits
// are tried too, but their longer suffixes contain a digit and cannot match.
TypeParamUnit UniteDeLongueur(QStringView texte) {
  for (qsizetype i = texte.size() - 1; i >= 0; --i) {
    if (!texte[i].isDigit()) continue;
    const QString suite = texte.mid(i + 1).toString().toLower();
    if (suite == u"pt") return puPt;
    if (suite == u"px") return puPx;
    if (suite == u"%") return puPerCent;
  }
  return puNotDefined;
}

int32_t LireEntier(QStringView texte, int32_t reference) {
  qsizetype i = 0;
  while (i < texte.size() && texte[i] == u' ') ++i;
  bool negatif = false;
  if (i < texte.size() && (texte[i] == u'-' || texte[i] == u'+')) negatif = texte[i++] == u'-';
  int64_t n = 0;
  qsizetype chiffres = 0;
  // Digits past the ninth are still consumed, so that a "%" after them is found, while n stays
  // below 10^9.
  for (; i < texte.size() && texte[i] >= u'0' && texte[i] <= u'9'; ++i)
    if (++chiffres <= 9) n = n * 10 + (texte[i].unicode() - u'0');
  if (chiffres == 0) return 0;
  if (negatif) n = -n;
  if (i < texte.size() && texte[i] == u'%') n = std::llround(static_cast<double>(n) * reference / 100.0);
  // The lower bound is INT32_MIN + 1 so that std::abs in LireEntierPositif cannot overflow.
  return static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN + 1, INT32_MAX));
}

int32_t LireEntierPositif(QStringView texte) { return std::abs(LireEntier(texte, 0)); }

double LireReel(QStringView texte) {
  QString t = texte.trimmed().toString();
  t.replace(u',', u'.');
  bool ok = false;
  const double valeur = t.toDouble(&ok);
  return ok && std::isfinite(valeur) ? valeur : 0;
}

TypeParamUnit LireLongueur(QStringView texte, int32_t& pixels, int32_t& pourCent, bool sansUnite, double ratio) {
  // With reference 100 a percentage comes back as its own number. Reading stops at a decimal
  // point, so "12.5%" gives 12.
  const int32_t n = LireEntier(texte, 100);
  const TypeParamUnit unite = UniteDeLongueur(texte);
  // The clamp comes before the cast because converting an out-of-range double to an integer is
  // undefined.
  const auto tronquer = [](double v) { return static_cast<int32_t>(std::clamp(std::trunc(v), -2.0e9, 2.0e9)); };
  switch (unite) {
    case puPt: pixels = tronquer(n * ratio * 96 / 72); break;
    case puPx: pixels = tronquer(n * ratio); break;
    case puPerCent: pourCent = n; break;
    case puNotDefined:
      // This number is not multiplied by the ratio, and an unrecognised unit such as "em" lands
      // here too.
      if (sansUnite) pixels = n;
      break;
  }
  return unite;
}

bool LireBoite(QStringView texte, TBorderPixels& pixels, TRect& pourCent, double ratio) {
  pixels = {0, 0, 0, 0};
  pourCent = TRect();
  if (texte.isEmpty()) return false;
  const QList<QStringView> elements = texte.split(u' ');
  // The pointers must follow the order of the sides from bTop to bLeft, since the same index
  // selects the pixel entry.
  int32_t* cotesPourCent[] = {&pourCent.Top, &pourCent.Right, &pourCent.Bottom, &pourCent.Left};
  if (elements.size() == 1) {
    for (int32_t cote = bTop; cote <= bLeft; ++cote)
      LireLongueur(elements[0], pixels[cote], *cotesPourCent[cote], true, ratio);
    return true;
  }
  // Two spaces in a row make an empty item that uses up a side: "5px  10px" gives top 5, right 0,
  // bottom 10.
  for (qsizetype cote = bTop; cote <= bLeft && cote < elements.size(); ++cote)
    LireLongueur(elements[cote], pixels[cote], *cotesPourCent[cote], true, ratio);
  return true;
}

bool LireStyleBordure(QStringView texte, TPenStyle& style) { return StyleBordureDeNom(texte, style); }

bool LireBordure(QStringView texte, int32_t& largeur, TPenStyle& style, TColor& couleur, double ratio) {
  const QString minuscules = texte.contains(u' ') ? texte.toString() : texte.toString().toLower();
  QStringList elements = minuscules.split(u' ');
  const auto commenceParUnChiffre = [](const QString& e) { return !e.isEmpty() && e[0] >= u'0' && e[0] <= u'9'; };
  const auto trouve = std::find_if(elements.begin(), elements.end(), commenceParUnChiffre);
  if (trouve == elements.end()) return false;
  const qsizetype indiceLargeur = trouve - elements.begin();
  int32_t pourCent = 0;
  // Taking the width out of the list leaves only candidates for style and colour, so "solid 2px
  // red" reads like "2px solid red". A percentage goes to a local that is dropped, leaving the
  // width unchanged.
  LireLongueur(elements.takeAt(indiceLargeur), largeur, pourCent, false, ratio);
  style = psSolid;
  for (qsizetype i = 0; i < elements.size(); ++i) {
    if (!LireStyleBordure(elements[i], style)) continue;
    // The style word is removed so that the colour search does not try it.
    elements.removeAt(i);
    break;
  }
  couleur = CouleurTrait();
  for (const QString& element : elements)
    if (LireCouleurCSS(element, couleur, CouleurTrait())) break;
  return true;
}

void LireBordureComplete(QStringView texte, TBorderPixels& largeurs, TBorderStyles& styles, TBorderColors& couleurs,
                         double ratio) {
  int32_t largeur = 0;
  TPenStyle style = psClear;
  TColor couleur = clNone;
  if (!LireBordure(texte, largeur, style, couleur, ratio)) {
    // LireBordure leaves its outputs untouched on failure, so the three arrays are reset here
    // rather than keeping earlier values.
    largeurs.fill(0);
    styles.fill(psClear);
    couleurs.fill(clNone);
    return;
  }
  largeurs.fill(largeur);
  styles.fill(style);
  couleurs.fill(couleur);
}

void LireCouleursBordure(QStringView texte, TBorderColors& couleurs, TColor defaut) {
  TColor couleur = defaut;
  LireCouleurCSS(texte, couleur, defaut);
  couleurs.fill(couleur);
}

QString BlancsReduits(QStringView texte) {
  QString resultat;
  resultat.reserve(texte.size());
  bool espace = false;
  for (const QChar c : texte) {
    // A deleted character leaves espace as it was, so spaces on both sides of a line break still
    // merge into one, while "a" and "b" separated only by a line break become "ab".
    if (c == u'\t' || c == u'\n' || c == u'\r') continue;
    if (c == u' ' && espace) continue;
    espace = c == u' ';
    resultat += c;
  }
  return resultat;
}

QString SansCaracteres(QStringView texte, QStringView caracteres) {
  QString resultat;
  resultat.reserve(texte.size());
  for (const QChar c : texte)
    if (!caracteres.contains(c)) resultat += c;
  return resultat;
}

}  // namespace orvane
