#include "ui/html/ouvrir_lien.h"

#include "foundation/systeme/processus.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrl>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(lcLiens, "orvane.ui.liens")

// A host name or address as the opener may receive it (IDN already encoded).
bool HoteValide(const QUrl& url) {
  static const QRegularExpression hote(uR"(^(?:[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*$|^\[[0-9A-Fa-f:.]+\]$)"_qs);
  const QString nom = url.host(QUrl::EncodeUnicode);
  return !nom.isEmpty() && hote.match(nom.contains(u':') ? u'[' + nom + u']' : nom).hasMatch();
}

bool AdresseWebValide(const QUrl& url) {
  return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && HoteValide(url) &&
         url.userInfo().isEmpty();
}

}  // namespace

QString AdresseLienSure(const QString& lien) {
  const QString texte = lien.trimmed();
  if (texte.isEmpty() || texte.contains(QRegularExpression(uR"([\x00-\x1F\x7F\s])"_qs))) return QString();
  static const QRegularExpression schema(uR"(^([A-Za-z][A-Za-z0-9+.-]*):)"_qs);
  const QRegularExpressionMatch m = schema.match(texte);
  // "hote:8080/..." names a port, not a scheme.
  const bool avecSchema =
      m.hasMatch() && !QRegularExpression(uR"(^[A-Za-z0-9.-]+:\d+(?:[/?#]|$))"_qs).match(texte).hasMatch();
  if (avecSchema) {
    const QString nom = m.captured(1).toLower();
    const QUrl url(texte, QUrl::StrictMode);
    if ((nom == u"http" || nom == u"https") && AdresseWebValide(url)) return url.toString(QUrl::FullyEncoded);
    if (nom == u"mailto" && url.isValid() &&
        QRegularExpression(uR"(^[^@\s/\\]+@[A-Za-z0-9.-]+$)"_qs).match(url.path()).hasMatch())
      return url.toString(QUrl::FullyEncoded);
    return QString();
  }
  if (texte.startsWith(u'/') || texte.startsWith(u'.') || texte.startsWith(u'~') || texte.startsWith(u'\\'))
    return QString();
  const QUrl url(u"http://"_qs + texte, QUrl::StrictMode);
  return AdresseWebValide(url) ? url.toString(QUrl::FullyEncoded) : QString();
}

bool OuvrirLien(const QString& lien) {
  const QString adresse = AdresseLienSure(lien);
  if (adresse.isEmpty()) {
    qCWarning(lcLiens).noquote() << "lien refusé :" << lien.left(200);
    return false;
  }
  return LancerProcessus(adresse, {}, QString(), u"open"_qs, false, kAffichageNormal, false);
}

}  // namespace orvane
