#include "foundation/network/url_decomposee.h"

#include "foundation/network/exception_winhttp.h"

#include <cerrno>

namespace orvane {

namespace {

bool EstAlphanumeriqueAscii(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// Characters a host never holds (outside the brackets of an IPv6 address).
bool CaractereHoteInterdit(QChar c) {
  const char16_t u = c.unicode();
  return u <= 0x20 || u == 0x7F || u == u'@' || u == u'[' || u == u']' || u == u'\\' || u == u'<' || u == u'>' ||
         u == u'"' || u == u'{' || u == u'}' || u == u'|' || u == u'^' || u == u'`';
}

bool EstChiffreHexa(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

}  // namespace

bool DecouperUrlHttp(QStringView url, TypeComposantsUrl& composants, uint32_t& erreur) {
  erreur = ERROR_WINHTTP_INVALID_URL;
  const qsizetype finSchema = url.indexOf(u"://");
  if (finSchema < 0) return false;
  const QStringView schema = url.left(finSchema);
  TypeComposantsUrl c;
  if (schema.compare(u"https", Qt::CaseInsensitive) == 0) {
    c.Https = true;
  } else if (schema.compare(u"http", Qt::CaseInsensitive) != 0) {
    erreur = ERROR_WINHTTP_UNRECOGNIZED_SCHEME;
    return false;
  }

  QStringView reste = url.mid(finSchema + 3);
  qsizetype finAutorite = reste.size();
  for (qsizetype i = 0; i < reste.size(); ++i) {
    if (reste[i] == u'/' || reste[i] == u'?' || reste[i] == u'#') {
      finAutorite = i;
      break;
    }
  }
  QStringView autorite = reste.left(finAutorite);
  reste = reste.mid(finAutorite);

  // Credentials: everything before the last "@".
  if (const qsizetype arobase = autorite.lastIndexOf(u'@'); arobase >= 0) {
    const QStringView credits = autorite.left(arobase);
    const qsizetype deuxPoints = credits.indexOf(u':');
    c.Identifiant = (deuxPoints < 0 ? credits : credits.left(deuxPoints)).toString();
    if (deuxPoints >= 0) c.MotDePasse = credits.mid(deuxPoints + 1).toString();
    autorite = autorite.mid(arobase + 1);
  }

  QStringView port;
  if (autorite.startsWith(u'[')) {
    const qsizetype fermant = autorite.indexOf(u']');
    if (fermant < 2) return false;
    for (const QChar ch : autorite.mid(1, fermant - 1))
      if (!EstChiffreHexa(ch) && ch != u':' && ch != u'.' && ch != u'%' && !EstAlphanumeriqueAscii(ch)) return false;
    c.Hote = autorite.left(fermant + 1).toString();
    const QStringView apres = autorite.mid(fermant + 1);
    if (!apres.isEmpty()) {
      if (apres[0] != u':') return false;
      port = apres.mid(1);
    }
  } else {
    const qsizetype deuxPoints = autorite.lastIndexOf(u':');
    const QStringView hote = deuxPoints < 0 ? autorite : autorite.left(deuxPoints);
    if (deuxPoints >= 0) port = autorite.mid(deuxPoints + 1);
    for (const QChar ch : hote)
      if (CaractereHoteInterdit(ch) || ch == u':') return false;
    c.Hote = hote.toString();
  }
  if (c.Hote.isEmpty()) return false;

  c.Port = c.Https ? 443 : 80;
  if (!port.isEmpty()) {
    if (port.size() > 5) return false;
    uint32_t valeur = 0;
    for (const QChar ch : port) {
      if (ch < u'0' || ch > u'9') return false;
      valeur = valeur * 10 + static_cast<uint32_t>(ch.unicode() - u'0');
    }
    if (valeur == 0 || valeur > 65535) return false;
    c.Port = static_cast<uint16_t>(valeur);
  }

  qsizetype finChemin = reste.size();
  for (qsizetype i = 0; i < reste.size(); ++i) {
    if (reste[i] == u'?' || reste[i] == u'#') {
      finChemin = i;
      break;
    }
  }
  c.Chemin = reste.left(finChemin).toString();
  c.Extra = reste.mid(finChemin).toString();
  for (const QChar ch : reste)
    if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) return false;

  composants = c;
  erreur = 0;
  return true;
}

bool TypeUrlDecomposee::Remplir(const QString& url, uint32_t& erreur) {
  QString texte = url;
  if (url.startsWith(u"http:", Qt::CaseInsensitive)) {
    Protocole = u"http"_qs;
  } else if (url.startsWith(u"https:", Qt::CaseInsensitive)) {
    Protocole = u"https"_qs;
  } else {
    qsizetype n = 0;
    while (n < url.size() && EstAlphanumeriqueAscii(url[n])) ++n;
    if (n > 0 && n < url.size() && url[n] == u':') {
      // A scheme of the caller's own: split as the same URL in http.
      Protocole = url.left(n);
      texte = u"http"_qs + url.mid(n);
    } else {
      Protocole.clear();
    }
  }
  TypeComposantsUrl c;
  if (!DecouperUrlHttp(texte, c, erreur)) return false;
  Https = c.Https;
  NomServeur = c.Hote;
  PortTcp = c.Port;
  Identifiant = c.Identifiant;
  MotDePasse = c.MotDePasse;
  ParamUrl = c.Chemin;
  ExtraInfo = c.Extra;
  return true;
}

bool TypeUrlDecomposee::TrySetUrlComplete(const QString& url) {
  uint32_t erreur = 0;
  return Remplir(url, erreur);
}

void TypeUrlDecomposee::Decomposer(const QString& url) {
  uint32_t erreur = 0;
  if (!Remplir(url, erreur)) throw EExceptionWinhttp(erreur, u"WinHttpCrackUrl"_qs);
}

bool TypeUrlDecomposee::Construire(QString& urlParam, uint32_t& erreur) const {
  urlParam.clear();
  erreur = EINVAL;
  if (NomServeur.isEmpty()) return false;
  for (const QString* champ : {&NomServeur, &Identifiant, &MotDePasse, &ParamUrl, &ExtraInfo})
    for (const QChar ch : *champ)
      if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) return false;
  QString url = Https ? u"https://"_qs : u"http://"_qs;
  if (!Identifiant.isEmpty()) {
    url += Identifiant;
    if (!MotDePasse.isEmpty()) url += u':' + MotDePasse;
    url += u'@';
  }
  url += NomServeur;
  if (PortTcp != (Https ? 443 : 80)) url += u':' + QString::number(PortTcp);
  url += ParamUrl + ExtraInfo;
  if (!Protocole.isEmpty()) url = Protocole + url.mid(url.indexOf(u':'));
  urlParam = url;
  erreur = 0;
  return true;
}

bool TypeUrlDecomposee::TryGetUrlComplete(QString& url) const {
  uint32_t erreur = 0;
  return Construire(url, erreur);
}

QString TypeUrlDecomposee::Composer() const {
  QString url;
  uint32_t erreur = 0;
  if (!Construire(url, erreur)) throw EExceptionWinhttp(erreur, u"WinHttpCreateUrl"_qs);
  return url;
}

QString TypeUrlDecomposee::AuthentificationBasique() const {
  if (Identifiant.isEmpty()) return QString();
  const QByteArray credits = (Identifiant + u':' + MotDePasse).toUtf8();
  return u"Authorization: Basic "_qs + QString::fromLatin1(credits.toBase64());
}

TypeUrlDecomposee TypeUrlDecomposee::Create(const QString& urlComplete) {
  TypeUrlDecomposee u;
  u.Decomposer(urlComplete);
  return u;
}

}  // namespace orvane
