#include "foundation/network/codage_url.h"

#include <QList>
#include <QRegularExpression>
#include <QUrl>

namespace orvane {

namespace {

struct TypeParametreUrl {
  QString nom;
  QString valeur;
};

// Adds the parameters of the text to the list: a name already there
// (compared without regard to case, the latest first) takes the new value.
void AjouterParametres(QList<TypeParametreUrl>& liste, const QString& url) {
  static const QRegularExpression parametre(uR"((\?|\&)([^=]+)\=([^&]+))"_qs);
  for (QRegularExpressionMatchIterator it = parametre.globalMatch(url); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString nom = m.captured(2);
    const QString valeur = m.captured(3);
    qsizetype i = liste.size() - 1;
    while (i >= 0 && liste[i].nom.compare(nom, Qt::CaseInsensitive) != 0) --i;
    if (i >= 0) {
      liste[i].valeur = valeur;
    } else {
      liste.append({nom, valeur});
    }
  }
}

QString SansRequete(const QString& url) {
  const qsizetype p = url.indexOf(u'?');
  return p < 0 ? url : url.left(p);
}

}  // namespace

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
  QList<TypeParametreUrl> parametres;
  AjouterParametres(parametres, base);
  AjouterParametres(parametres, second);
  if (parametres.isEmpty()) return resultat;
  if (resultat.endsWith(u'/')) resultat.chop(1);
  QChar separateur = u'?';
  for (const TypeParametreUrl& p : parametres) {
    resultat += separateur + p.nom + u'=' + p.valeur;
    separateur = u'&';
  }
  return resultat;
}

QString CoderUrlParametre(const QString& texte) {
  return QString::fromLatin1(QUrl::toPercentEncoding(texte)).replace(u"%20"_qs, u"+"_qs);
}

}  // namespace orvane
