#include "http/traitement_recherche_param_proxy_navigateurs.h"

#include "platform/dossiers/dossiers_xdg.h"
#include "platform/systeme/fichiers_systeme.h"
#include "platform/systeme/handle_systeme.h"

#include <QRegularExpression>
#include <QStringConverter>

#include <vector>

namespace orvane {

namespace {

// The start marker of a preference; a text value opens with a double quote.
QString Marqueur(const char* nom, bool texte) {
  return u"user_pref(\""_qs + QString::fromLatin1(nom) + u"\", "_qs + (texte ? u"\""_qs : QString());
}

QString PreferenceTexte(const QString& contenu, const char* nom, qsizetype& position) {
  return ExtraireEntreMarqueurs(contenu, Marqueur(nom, true), u"\""_qs, position);
}

QString PreferenceNombre(const QString& contenu, const char* nom, qsizetype& position) {
  return ExtraireEntreMarqueurs(contenu, Marqueur(nom, false), u")"_qs, position).trimmed();
}

// The file's text: UTF-8 unless a byte order mark says otherwise.
QString Decoder(const QByteArray& octets) {
  const std::optional<QStringConverter::Encoding> marque = QStringConverter::encodingForData(octets);
  QStringDecoder decodeur(marque.value_or(QStringConverter::Utf8), QStringDecoder::Flag::Stateless);
  return decodeur.decode(octets);
}

// The file read as a shared place's file is, with writes denied meanwhile.
bool LireFichierPartage(const QString& chemin, QByteArray& octets) {
  int descripteur = -1;
  if (!plateforme::OuvrirFichierLectureSansEcriture(chemin, descripteur)) return false;
  const plateforme::TypeHandleSysteme handle(descripteur);
  return plateforme::LireDescripteurBorne(handle.Get(), kTailleMaxPreferencesNavigateur, octets);
}

// "host:port" of a proxy variable's value ("http://user:pass@host:port/"),
// its credentials never kept; empty for a scheme other than http and https.
QString AdresseDeVariable(const QString& valeur) {
  QString reste = valeur.trimmed();
  const qsizetype schema = reste.indexOf(u"://"_qs);
  if (schema >= 0) {
    const QString nom = reste.left(schema).toLower();
    if (nom != u"http"_qs && nom != u"https"_qs) return QString();
    reste = reste.mid(schema + 3);
  }
  const qsizetype barre = reste.indexOf(u'/');
  if (barre >= 0) reste = reste.left(barre);
  const qsizetype arobase = reste.lastIndexOf(u'@');
  if (arobase >= 0) reste = reste.mid(arobase + 1);
  return reste;
}

QString Variable(const char* nom) {
  const QString valeur = qEnvironmentVariable(nom);
  return valeur.isEmpty() ? qEnvironmentVariable(QByteArray(nom).toUpper().constData()) : valeur;
}

}  // namespace

QString ExtraireEntreMarqueurs(const QString& contenu, const QString& debutParam, const QString& finParam,
                               qsizetype& position) {
  const qsizetype debut = contenu.indexOf(debutParam, std::max<qsizetype>(position - 1, 0));
  if (debut < 0) return QString();
  const qsizetype valeur = debut + debutParam.size();
  const qsizetype fin = contenu.indexOf(finParam, valeur);
  if (fin < 0) return QString();
  position = fin + finParam.size() + 1;
  return contenu.mid(valeur, fin - valeur);
}

TTraitementRechercheParamProxyNavigateurs::TTraitementRechercheParamProxyNavigateurs(IReveilThread* reveilThread,
                                                                                     const QString& dossierPersonnel)
    : TTraitementConfigClientsHttp(reveilThread) {
  LireEnvironnement();
  const QString personnel = dossierPersonnel.isEmpty() ? plateforme::DossierPersonnel() : dossierPersonnel;
  if (personnel.isEmpty()) return;
  LireProfils(personnel + u"/.mozilla/firefox/"_qs);
  LireProfils(personnel + u"/snap/firefox/common/.mozilla/firefox/"_qs);
}

TTraitementRechercheParamProxyNavigateurs::~TTraitementRechercheParamProxyNavigateurs() = default;

void TTraitementRechercheParamProxyNavigateurs::AjouterProxy(const QString& proxy) {
  // A name holding "/" is no server name: the watcher refuses it too.
  if (!proxy.contains(u'/')) FProxies.append(proxy);
}

void TTraitementRechercheParamProxyNavigateurs::AjouterException(const QString& exception) {
  if (!exception.contains(u'/')) FExceptions.append(exception);
}

void TTraitementRechercheParamProxyNavigateurs::LireEnvironnement() {
  for (const char* nom : {"http_proxy", "https_proxy", "all_proxy"}) AjouterProxy(AdresseDeVariable(Variable(nom)));
  static const QRegularExpression kSeparateurs(u"[,;\\s]"_qs);
  for (const QString& e : Variable("no_proxy").split(kSeparateurs, Qt::SkipEmptyParts)) AjouterException(e);
}

void TTraitementRechercheParamProxyNavigateurs::LireProfils(const QString& dossierProfils) {
  std::vector<plateforme::TypeEntreeDossier> entrees;
  if (!plateforme::ListerDossier(dossierProfils, entrees)) return;
  for (const plateforme::TypeEntreeDossier& e : entrees) {
    if (e.type != plateforme::TypeEntree::Dossier) continue;
    QByteArray octets;
    // A profile without the file, or whose file does not read, is skipped.
    if (LireFichierPartage(dossierProfils + e.nom + u"/prefs.js"_qs, octets)) LirePreferences(Decoder(octets));
  }
}

void TTraitementRechercheParamProxyNavigateurs::LirePreferences(const QString& contenu) {
  // One cursor, forward only: the browser writes its preferences sorted by name.
  qsizetype position = 1;
  const QString urlConfig = PreferenceTexte(contenu, "network.proxy.autoconfig_url", position);
  if (!urlConfig.isEmpty()) FUrlsConfig.append(urlConfig);
  const QString hoteHttp = PreferenceTexte(contenu, "network.proxy.http", position);
  if (!hoteHttp.isEmpty()) {
    const QString port = PreferenceNombre(contenu, "network.proxy.http_port", position);
    if (!port.isEmpty()) AjouterProxy(hoteHttp + u':' + port);
  }
  const QString exceptions = PreferenceTexte(contenu, "network.proxy.no_proxies_on", position);
  for (const QString& e : exceptions.split(u',')) AjouterException(e.trimmed());
  const QString hoteSsl = PreferenceTexte(contenu, "network.proxy.ssl", position);
  const QString portSsl = PreferenceNombre(contenu, "network.proxy.ssl_port", position);
  if (!hoteSsl.isEmpty() && !portSsl.isEmpty()) AjouterProxy(hoteSsl + u':' + portSsl);
}

void TTraitementRechercheParamProxyNavigateurs::Traiter(TypeConfigClientsHttp& config) {
  if (GetAcheve()) return;
  // The record's insertion rule skips the empty and the known.
  for (const QString& u : std::as_const(FUrlsConfig)) config.AjouterUrlConfigProxiesConnue(u);
  for (const QString& p : std::as_const(FProxies)) config.AjouterProxyConnu(p);
  for (const QString& e : std::as_const(FExceptions)) config.AjouterExceptionProxiesConnue(e);
  SignalerAcheve();
}

}  // namespace orvane
