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
QString Marqueur(const char* ANom, bool ATexte) {
  return u"user_pref(\""_qs + QString::fromLatin1(ANom) + u"\", "_qs + (ATexte ? u"\""_qs : QString());
}

QString PreferenceTexte(const QString& AContenu, const char* ANom, qsizetype& APosition) {
  return ExtraireEntreMarqueurs(AContenu, Marqueur(ANom, true), u"\""_qs, APosition);
}

QString PreferenceNombre(const QString& AContenu, const char* ANom, qsizetype& APosition) {
  return ExtraireEntreMarqueurs(AContenu, Marqueur(ANom, false), u")"_qs, APosition).trimmed();
}

// The file's text: UTF-8 unless a byte order mark says otherwise.
QString Decoder(const QByteArray& AOctets) {
  const std::optional<QStringConverter::Encoding> marque = QStringConverter::encodingForData(AOctets);
  QStringDecoder decodeur(marque.value_or(QStringConverter::Utf8), QStringDecoder::Flag::Stateless);
  return decodeur.decode(AOctets);
}

// The file read as a shared place's file is, with writes denied meanwhile.
bool LireFichierPartage(const QString& AChemin, QByteArray& AOctets) {
  int descripteur = -1;
  if (!plateforme::OuvrirFichierLectureSansEcriture(AChemin, descripteur)) return false;
  const plateforme::TypeHandleSysteme handle(descripteur);
  return plateforme::LireDescripteurBorne(handle.Get(), kTailleMaxPreferencesNavigateur, AOctets);
}

// "host:port" of a proxy variable's value ("http://user:pass@host:port/"),
// its credentials never kept; empty for a scheme other than http and https.
QString AdresseDeVariable(const QString& AValeur) {
  QString reste = AValeur.trimmed();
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

QString Variable(const char* ANom) {
  const QString valeur = qEnvironmentVariable(ANom);
  return valeur.isEmpty() ? qEnvironmentVariable(QByteArray(ANom).toUpper().constData()) : valeur;
}

}  // namespace

QString ExtraireEntreMarqueurs(const QString& AContenu, const QString& ADebut, const QString& AFin,
                               qsizetype& APosition) {
  const qsizetype debut = AContenu.indexOf(ADebut, std::max<qsizetype>(APosition - 1, 0));
  if (debut < 0) return QString();
  const qsizetype valeur = debut + ADebut.size();
  const qsizetype fin = AContenu.indexOf(AFin, valeur);
  if (fin < 0) return QString();
  APosition = fin + AFin.size() + 1;
  return AContenu.mid(valeur, fin - valeur);
}

TTraitementRechercheParamProxyNavigateurs::TTraitementRechercheParamProxyNavigateurs(IReveilThread* AReveilThread,
                                                                                     const QString& ADossierPersonnel)
    : TTraitementConfigClientsHttp(AReveilThread) {
  LireEnvironnement();
  const QString personnel = ADossierPersonnel.isEmpty() ? plateforme::DossierPersonnel() : ADossierPersonnel;
  if (personnel.isEmpty()) return;
  LireProfils(personnel + u"/.mozilla/firefox/"_qs);
  LireProfils(personnel + u"/snap/firefox/common/.mozilla/firefox/"_qs);
}

TTraitementRechercheParamProxyNavigateurs::~TTraitementRechercheParamProxyNavigateurs() = default;

void TTraitementRechercheParamProxyNavigateurs::AjouterProxy(const QString& AProxy) {
  // A name holding "/" is no server name: the watcher refuses it too.
  if (!AProxy.contains(u'/')) FProxies.append(AProxy);
}

void TTraitementRechercheParamProxyNavigateurs::AjouterException(const QString& AException) {
  if (!AException.contains(u'/')) FExceptions.append(AException);
}

void TTraitementRechercheParamProxyNavigateurs::LireEnvironnement() {
  for (const char* nom : {"http_proxy", "https_proxy", "all_proxy"}) AjouterProxy(AdresseDeVariable(Variable(nom)));
  static const QRegularExpression kSeparateurs(u"[,;\\s]"_qs);
  for (const QString& e : Variable("no_proxy").split(kSeparateurs, Qt::SkipEmptyParts)) AjouterException(e);
}

void TTraitementRechercheParamProxyNavigateurs::LireProfils(const QString& ADossierProfils) {
  std::vector<plateforme::TypeEntreeDossier> entrees;
  if (!plateforme::ListerDossier(ADossierProfils, entrees)) return;
  for (const plateforme::TypeEntreeDossier& e : entrees) {
    if (e.type != plateforme::TypeEntree::Dossier) continue;
    QByteArray octets;
    // A profile without the file, or whose file does not read, is skipped.
    if (LireFichierPartage(ADossierProfils + e.nom + u"/prefs.js"_qs, octets)) LirePreferences(Decoder(octets));
  }
}

void TTraitementRechercheParamProxyNavigateurs::LirePreferences(const QString& AContenu) {
  // One cursor, forward only: the browser writes its preferences sorted by name.
  qsizetype position = 1;
  const QString urlConfig = PreferenceTexte(AContenu, "network.proxy.autoconfig_url", position);
  if (!urlConfig.isEmpty()) FUrlsConfig.append(urlConfig);
  const QString hoteHttp = PreferenceTexte(AContenu, "network.proxy.http", position);
  if (!hoteHttp.isEmpty()) {
    const QString port = PreferenceNombre(AContenu, "network.proxy.http_port", position);
    if (!port.isEmpty()) AjouterProxy(hoteHttp + u':' + port);
  }
  const QString exceptions = PreferenceTexte(AContenu, "network.proxy.no_proxies_on", position);
  for (const QString& e : exceptions.split(u',')) AjouterException(e.trimmed());
  const QString hoteSsl = PreferenceTexte(AContenu, "network.proxy.ssl", position);
  const QString portSsl = PreferenceNombre(AContenu, "network.proxy.ssl_port", position);
  if (!hoteSsl.isEmpty() && !portSsl.isEmpty()) AjouterProxy(hoteSsl + u':' + portSsl);
}

void TTraitementRechercheParamProxyNavigateurs::Traiter(TypeConfigClientsHttp& AConfig) {
  if (GetAcheve()) return;
  // The record's insertion rule skips the empty and the known.
  for (const QString& u : std::as_const(FUrlsConfig)) AConfig.AjouterUrlConfigProxiesConnue(u);
  for (const QString& p : std::as_const(FProxies)) AConfig.AjouterProxyConnu(p);
  for (const QString& e : std::as_const(FExceptions)) AConfig.AjouterExceptionProxiesConnue(e);
  SignalerAcheve();
}

}  // namespace orvane
