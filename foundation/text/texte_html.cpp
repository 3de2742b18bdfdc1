#include "foundation/text/texte_html.h"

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
      case u'&':
        resultat += u"&amp;";
        break;
      case u'<':
        resultat += u"&lt;";
        break;
      case u'>':
        resultat += u"&gt;";
        break;
      case u'"':
        resultat += u"&quot;";
        break;
      default:
        resultat += c;
    }
  }
  return resultat;
}

QString TexteVersHTML(QStringView texte) {
  QString resultat = EchapperHTML(texte);
  resultat.replace(u"\r\n"_qs, u"<br />"_qs);
  return resultat;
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
