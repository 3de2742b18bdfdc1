#include "ui/html/ouvrir_lien.h"

#include "foundation/systeme/processus.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(lcLiens, "orvane.ui.liens")

// A host name as the opener may receive it (IDN already encoded).
bool NomHoteValide(const QString& nom) {
  static const QRegularExpression hote(
      uR"(^[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)*$)"_qs);
  return hote.match(nom).hasMatch();
}

// A host name or address.
bool HoteValide(const QUrl& url) {
  static const QRegularExpression adresseIp(uR"(^[0-9A-Fa-f:.]+$)"_qs);
  const QString nom = url.host(QUrl::EncodeUnicode);
  return !nom.isEmpty() && (nom.contains(u':') ? adresseIp.match(nom).hasMatch() : NomHoteValide(nom));
}

bool AdresseWebValide(const QUrl& url) {
  return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && HoteValide(url) &&
         url.userInfo().isEmpty();
}

QString Decoder(QStringView texte) { return QString::fromUtf8(QByteArray::fromPercentEncoding(texte.toUtf8())); }

// "mailto:" and one recipient, its "subject" and "body" (the first of each,
// encoded again) and nothing else; empty when the part before "?" is not
// exactly one plain address. Every other field (attachments, further
// recipients, headers) is left out, whatever its case or encoding.
QString AdresseCourrielSure(QStringView reste) {
  const qsizetype fragment = reste.indexOf(u'#');
  if (fragment >= 0) reste = reste.left(fragment);
  const qsizetype interrogation = reste.indexOf(u'?');
  const QString destinataire = Decoder(interrogation < 0 ? reste : reste.left(interrogation));
  // A dot-atom local part and a host name: no list, no quoted or bracketed form.
  static const QRegularExpression adresse(
      uR"(^([A-Za-z0-9!$&'*+=^_`{|}~-]+(?:\.[A-Za-z0-9!$&'*+=^_`{|}~-]+)*)@([^@]+)$)"_qs);
  const QRegularExpressionMatch m = adresse.match(destinataire);
  if (!m.hasMatch()) return QString();
  const QString domaine = QString::fromLatin1(QUrl::toAce(m.captured(2), QUrl::AceTransitionalProcessing));
  if (!NomHoteValide(domaine)) return QString();
  QString resultat =
      u"mailto:"_qs + QString::fromLatin1(QUrl::toPercentEncoding(m.captured(1), "!$'*+=")) + u'@' + domaine.toLower();
  if (interrogation < 0) return resultat;
  QString sujet;
  QString corps;
  bool avecSujet = false;
  bool avecCorps = false;
  for (const QStringView champ : reste.mid(interrogation + 1).split(u'&')) {
    const qsizetype egal = champ.indexOf(u'=');
    const QString nom = Decoder(egal < 0 ? champ : champ.left(egal)).toLower();
    const QString valeur = egal < 0 ? QString() : Decoder(champ.mid(egal + 1));
    if (nom == u"subject" && !std::exchange(avecSujet, true)) {
      sujet = valeur;
      // One line: no header can follow the subject's.
      for (QChar& c : sujet)
        if (c.category() == QChar::Other_Control) c = u' ';
    } else if (nom == u"body" && !std::exchange(avecCorps, true)) {
      corps = valeur;
    }
  }
  QStringList champs;
  if (avecSujet) champs.append(u"subject="_qs + QString::fromLatin1(QUrl::toPercentEncoding(sujet)));
  if (avecCorps) champs.append(u"body="_qs + QString::fromLatin1(QUrl::toPercentEncoding(corps)));
  if (!champs.isEmpty()) resultat += u'?' + champs.join(u'&');
  return resultat;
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
    if (nom == u"mailto") return AdresseCourrielSure(QStringView(texte).mid(m.capturedLength()));
    return QString();
  }
  if (texte.startsWith(u'/') || texte.startsWith(u'.') || texte.startsWith(u'~') || texte.startsWith(u'\\'))
    return QString();
  const QUrl url(u"http://"_qs + texte, QUrl::StrictMode);
  return AdresseWebValide(url) ? url.toString(QUrl::FullyEncoded) : QString();
}

bool OuvrirLien(const QString& lien) {
  // Nothing but blanks and control characters: nothing to open, nothing to say.
  if (std::all_of(lien.begin(), lien.end(), [](QChar c) { return c.unicode() <= u' ' || c.unicode() == 0x7F; }))
    return false;
  const QString adresse = AdresseLienSure(lien);
  if (adresse.isEmpty()) {
    qCWarning(lcLiens).noquote() << "lien refusé :" << lien.left(200);
    return false;
  }
  return LancerProcessus(adresse, {}, QString(), u"open"_qs, false, kAffichageNormal, false);
}

}  // namespace orvane
