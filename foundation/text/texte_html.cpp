/*
 * Converts between plain text and the HTML used for captions and hints. One group writes and reads
 * the marker with its bracketed width, another escapes text and turns line ends into break tags,
 * and HTMLVersTexte goes the other way through SansBalises and then ReferencesDecodees. The order
 * of the passes matters in both directions: tags written or characters decoded by one pass must
 * not be taken for source by another.
 */
#include "foundation/text/texte_html.h"

#include "foundation/text/chaines.h"
#include "foundation/text/entites_html_par_defaut.h"

namespace orvane {

bool EstTexteHTML(QStringView texte) { return texte.startsWith(QStringView(kMarqueurTexteHTML), Qt::CaseInsensitive); }

QString ExtraireTexteHTML(QStringView texte, int32_t& largeur, int32_t largeurParDefaut) {
  // Set before the early returns, so the caller gets a width on each path.
  largeur = largeurParDefaut;
  if (!EstTexteHTML(texte)) return texte.toString();
  const QStringView reste = texte.mid(QStringView(kMarqueurTexteHTML).size());
  if (!reste.startsWith(u'[')) return reste.toString();
  const qsizetype fin = reste.indexOf(u']');
  if (fin < 0) return reste.toString();
  // The digits up to the first other character; no digits read as 0. Nine
  // digits at most, so the value fits.
  int32_t valeur = 0;
  // Digits start at index 1, after the bracket, so i <= 9 admits nine of them: "[12px]" reads 12
  // and "[1234567890]" reads 123456789.
  for (qsizetype i = 1; i < fin && i <= 9 && reste[i] >= u'0' && reste[i] <= u'9'; ++i)
    valeur = valeur * 10 + (reste[i].unicode() - u'0');
  if (valeur != 0) largeur = valeur;
  return reste.mid(fin + 1).toString();
}

QString MarquerTexteHTML(const QString& texte, int32_t largeur) {
  if (texte.isEmpty()) return QString();
  return QStringView(kMarqueurTexteHTML).toString() + u'[' + QString::number(largeur) + u']' + texte;
}

QString EchapperHTML(QStringView texte) {
  QString resultat;
  resultat.reserve(texte.size() + texte.size() / 8);
  // Going character by character keeps the & of a reference just written from being escaped again.
  for (const QChar c : texte) {
    switch (c.unicode()) {
      case u'&': resultat += u"&amp;"; break;
      case u'<': resultat += u"&lt;"; break;
      case u'>': resultat += u"&gt;"; break;
      case u'"': resultat += u"&quot;"; break;
      default: resultat += c;
    }
  }
  return resultat;
}

QString TexteVersHTML(QStringView texte) {
  // Escaped first, or the break tags added next would have their own angle brackets escaped.
  QString resultat = EchapperHTML(texte);
  resultat.replace(u"\r\n"_qs, u"<br />"_qs);
  return resultat;
}

QString TexteMultiligneVersHTML(QStringView texte) {
  QString resultat = EchapperHTML(texte);
  resultat.remove(u'\r');
  resultat.replace(u'\n', u"<br />"_qs);
  return resultat;
}

void SupprimerCaracteres(QString& texte, QStringView caracteres, bool garderEspaces) {
  // Removal comes first because it can bring spaces together: taking "-" out of "a - b" leaves two
  // spaces, which the loop below makes one.
  SupprimerCaracteres(texte, caracteres);
  if (garderEspaces) return;
  qsizetype ecrit = 0;
  for (qsizetype i = 0; i < texte.size(); ++i) {
    // Compares with the last character kept, not the last one read. ecrit never passes i, so the
    // text can be rewritten in place.
    if (texte[i] == u' ' && ecrit > 0 && texte[ecrit - 1] == u' ') continue;
    texte[ecrit++] = texte[i];
  }
  texte.truncate(ecrit);
}

QString CompacterEspaces(QStringView texte) {
  // trimmed takes any white space off the ends, but inside the text only plain spaces are
  // compacted; a tab there stays.
  QString resultat = texte.trimmed().toString();
  SupprimerCaracteres(resultat, {}, false);
  return resultat;
}

namespace {

// The longest reference looked for after an "&": the longest HTML name is
// 8 characters, a numeric one "#x10FFFF" as many; anything longer is text.
constexpr qsizetype kLongueurReferenceMax = 10;

// The character of a reference's name (without & and ;) among those of HTML
// and "apos", or 0 when unknown or not a character.
char32_t CaractereEntite(QStringView nom) {
  if (nom == u"apos") return U'\'';
  IPtr<IEntiteSgml> entite;
  if (!TEntitesHtmlParDefaut::GetEntitesHtml().TryChercherEntiteParNom(nom, entite) || !entite) return 0;
  const uint32_t code = entite->GetCaractere();
  // Returning 0 for zero, surrogates and codes above 0x10FFFF makes ReferencesDecodees leave the
  // reference as written.
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return static_cast<char32_t>(code);
}

bool EstBaliseFinDeLigne(QStringView balise) {
  const QStringView debut = balise.left(6);
  // A case-sensitive prefix match: "divider" counts as "div" and "pre" as "p", while "P" does not
  // match.
  for (const char16_t* fin : kBalisesFinDeLigne)
    if (debut.startsWith(QStringView(fin))) return true;
  return false;
}

// The text without its tags: each "<" that has a ">" after it starts a tag
// up to that ">".
QString SansBalises(QStringView texte) {
  QString resultat;
  resultat.reserve(texte.size());
  const qsizetype n = texte.size();
  qsizetype i = 0;
  while (i < n) {
    const qsizetype ouvrante = texte.indexOf(u'<', i);
    const qsizetype fermante = ouvrante < 0 ? -1 : texte.indexOf(u'>', ouvrante + 1);
    // If no closing bracket follows this tag start, none follows a later one either, so the rest
    // is text and the scan stops.
    if (fermante < 0) break;
    resultat += texte.mid(i, ouvrante - i);
    if (n - (fermante + 1) > 6 && EstBaliseFinDeLigne(texte.mid(ouvrante + 1, fermante - ouvrante - 1)))
      resultat += u' ';
    i = fermante + 1;
  }
  resultat += texte.mid(i);
  return resultat;
}

QString ReferencesDecodees(QStringView texte) {
  QString resultat;
  resultat.reserve(texte.size());
  const qsizetype n = texte.size();
  qsizetype i = 0;
  while (i < n) {
    const qsizetype esperluette = texte.indexOf(u'&', i);
    if (esperluette < 0) break;
    resultat += texte.mid(i, esperluette - i);
    i = esperluette + 1;
    // The window holds ten characters of name plus the ";", which bounds the search made for each
    // &.
    const qsizetype fin = texte.mid(i, kLongueurReferenceMax + 1).indexOf(u';');
    const char32_t caractere = fin > 0 ? CaractereEntite(texte.mid(i, fin)) : 0;
    if (caractere == 0) {
      // Only the & is consumed, so a real reference inside the window just searched is still
      // found: "&amp &amp;" gives "&amp &".
      resultat += u'&';
      continue;
    }
    resultat += QString::fromUcs4(&caractere, 1);
    i += fin + 1;
  }
  resultat += texte.mid(i);
  return resultat;
}

}  // namespace

QString HTMLVersTexte(QStringView texte) {
  // Tags go before references are decoded, so an escaped tag stays visible text; the no-break
  // spaces that decoding yields are replaced afterwards.
  QString resultat = ReferencesDecodees(SansBalises(texte));
  resultat.replace(QChar(0xA0), u' ');
  return resultat.trimmed();
}

QString RemplacerCorrespondances(const QString& texte, const QRegularExpression& expression,
                                 const std::function<QString(const QRegularExpressionMatch&)>& remplacement) {
  QString resultat;
  qsizetype fin = 0;
  QRegularExpressionMatchIterator it = expression.globalMatch(texte);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    // Matches are found in the original text, so what the function returns is never searched
    // again.
    resultat += QStringView(texte).mid(fin, m.capturedStart() - fin);
    fin = m.capturedEnd();
    resultat += remplacement(m);
  }
  resultat += QStringView(texte).mid(fin);
  return resultat;
}

}  // namespace orvane
