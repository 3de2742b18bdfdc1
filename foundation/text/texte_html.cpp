#include "foundation/text/texte_html.h"

#include "foundation/text/entites_sgml.h"

namespace orvane {

bool EstTexteHTML(QStringView texte) { return texte.startsWith(QStringView(kMarqueurTexteHTML)); }

QString ExtraireTexteHTML(QStringView texte, int32_t& largeur, int32_t largeurParDefaut) {
  largeur = largeurParDefaut;
  if (!EstTexteHTML(texte)) return texte.toString();
  QStringView reste = texte.mid(QStringView(kMarqueurTexteHTML).size());
  if (!reste.startsWith(u'[')) return reste.toString();
  const qsizetype fin = reste.indexOf(u']');
  if (fin < 0) return reste.toString();
  bool ok = false;
  const int32_t valeur = reste.mid(1, fin - 1).toInt(&ok);
  if (ok) largeur = valeur;
  return reste.mid(fin + 1).toString();
}

QString MarquerTexteHTML(const QString& texte, int32_t valeur) {
  if (texte.isEmpty()) return QString();
  return QStringView(kMarqueurTexteHTML).toString() + u'[' + QString::number(valeur) + u']' + texte;
}

QString EchapperHTML(QStringView texte) {
  QString resultat;
  resultat.reserve(texte.size() + texte.size() / 8);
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
  QString resultat = EchapperHTML(texte);
  resultat.replace(u"\r\n"_qs, u"<br />"_qs);
  return resultat;
}

namespace {

// The character of an entity's name (without & and ;) among those of HTML
// and "apos", or 0 when unknown or not a character.
char32_t CaractereEntite(QStringView nom) {
  if (nom == u"apos") return U'\'';
  thread_local const TEntitesHtml kHtml;
  IPtr<IEntiteSgml> entite;
  if (!kHtml.TryChercherEntiteParNom(nom, entite) || !entite) return 0;
  const uint32_t code = entite->GetCaractere();
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return code == 0xA0 ? U' ' : static_cast<char32_t>(code);
}

}  // namespace

QString HTMLVersTexte(QStringView texte) {
  QString resultat;
  resultat.reserve(texte.size());
  qsizetype i = 0;
  const qsizetype n = texte.size();
  // A '<' after the last '>' opens no tag and stays as it is.
  const qsizetype dernierChevron = texte.lastIndexOf(u'>');
  while (i < n) {
    const QChar c = texte.at(i);
    if (c == u'<' && i < dernierChevron) {
      i = texte.indexOf(u'>', i + 1) + 1;
      continue;
    }
    if (c == u'&') {
      // Entity names are short: look no further than a few characters.
      const qsizetype fin = texte.mid(i + 1, 12).indexOf(u';');
      if (fin > 0) {
        const char32_t caractere = CaractereEntite(texte.mid(i + 1, fin));
        if (caractere != 0) {
          resultat += QString::fromUcs4(&caractere, 1);
          i += fin + 2;
          continue;
        }
      }
    }
    resultat += c == QChar(0xA0) ? QChar(u' ') : c;
    ++i;
  }
  return resultat.trimmed();
}

QString RemplacerCorrespondances(const QString& texte, const QRegularExpression& expression,
                                 const std::function<QString(const QRegularExpressionMatch&)>& remplacement) {
  QString resultat;
  qsizetype fin = 0;
  QRegularExpressionMatchIterator it = expression.globalMatch(texte);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    resultat += QStringView(texte).mid(fin, m.capturedStart() - fin);
    fin = m.capturedEnd();
    resultat += remplacement(m);
  }
  resultat += QStringView(texte).mid(fin);
  return resultat;
}

}  // namespace orvane
