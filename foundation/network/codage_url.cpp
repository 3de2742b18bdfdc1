/*
 * Builds request addresses as plain text: it cuts queries off, joins paths, merges parameters and
 * percent-encodes values. CombinerUrl feeds the queries of both addresses through one
 * TypeParametresUrl, base first, so that the second can override it. Encoding is separate, and
 * values for CombinerUrl must already be encoded.
 */
#include "foundation/network/codage_url.h"

#include <QList>
#include <QRegularExpression>
#include <QUrl>

namespace orvane {

namespace {

QString SansRequete(const QString& url) {
  const qsizetype p = url.indexOf(u'?');
  return p < 0 ? url : url.left(p);
}

}  // namespace

void TypeParametresUrl::DecoderUrl(const QString& url) {
  Liste.clear();
  Ajouter(url);
}

QList<TypeParametreUrl> TypeParametresUrl::Ajouter(const QString& url) {
  // The name may run across "&" but the value may not: "?flag&b=2" gives the name "flag&b" with
  // the value "2", and "?a=&b=2" gives only b.
  static const QRegularExpression parametre(uR"((\?|\&)([^=]+)\=([^&]+))"_qs);
  for (QRegularExpressionMatchIterator it = parametre.globalMatch(url); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString nom = m.captured(2);
    const QString valeur = m.captured(3);
    qsizetype i = Liste.size() - 1;
    while (i >= 0 && Liste[i].nom.compare(nom, Qt::CaseInsensitive) != 0) --i;
    if (i >= 0) {
      Liste[i].valeur = valeur;
    } else {
      Liste.append({nom, valeur});
    }
  }
  return Liste;
}

QString TypeParametresUrl::EnChaine() const {
  QString texte;
  for (const TypeParametreUrl& p : Liste) texte += u'&' + p.nom + u'=' + p.valeur;
  // Each pair was written with a leading "&", so the first character becomes the "?".
  if (!texte.isEmpty()) texte[0] = u'?';
  return texte;
}

QString CombinerUrl(const QString& base, const QString& second, bool parametresSeuls) {
  QString resultat = SansRequete(base);
  if (!parametresSeuls) {
    QString chemin = SansRequete(second);
    if (!chemin.isEmpty()) {
      if (!resultat.isEmpty() && !resultat.endsWith(u'/')) resultat += u'/';
      if (chemin.startsWith(u'/')) chemin.remove(0, 1);
      resultat += chemin;
    }
  }
  TypeParametresUrl parametres;
  parametres.DecoderUrl(base);
  parametres.Ajouter(second);
  const QString requete = parametres.EnChaine();
  if (requete.isEmpty()) return resultat;
  if (resultat.endsWith(u'/')) resultat.chop(1);
  return resultat + requete;
}

QString CoderUrlParametre(const QString& texte) {
  // A literal "+" is already "%2B" here, so each "+" put in stands for a blank: "a b+c" gives
  // "a+b%2Bc".
  return QString::fromLatin1(QUrl::toPercentEncoding(texte)).replace(u"%20"_qs, u"+"_qs);
}

QString CoderUrlComposant(const QString& texte) {
  return QString::fromLatin1(QUrl::toPercentEncoding(texte, "!*'()")).replace(u"%20"_qs, u"+"_qs);
}

}  // namespace orvane
