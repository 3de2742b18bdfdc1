#include "http/config_clients_http.h"

#include "foundation/network/proxies_http.h"
#include "foundation/systeme/trace_simple.h"
#include "foundation/text/comparaisons.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <mutex>

namespace orvane {

namespace {

// Without the leading and trailing characters at or below the blank.
QString Rogner(const QString& texte) {
  qsizetype debut = 0;
  qsizetype fin = texte.size();
  while (debut < fin && texte[debut].unicode() <= u' ') ++debut;
  while (fin > debut && texte[fin - 1].unicode() <= u' ') --fin;
  return texte.mid(debut, fin - debut);
}

int32_t Comparer(const QString& a, const QString& b) {
  int32_t r = 0;
  ComparerChainesSansCasse(a, b, r);
  return r;
}

// The position of the text, or where it would be inserted.
bool Chercher(const QStringList& liste, const QString& texte, qsizetype& position) {
  for (position = 0; position < liste.size(); ++position) {
    const int32_t r = Comparer(liste[position], texte);
    if (r == 0) return true;
    if (r > 0) return false;
  }
  return false;
}

bool MemeTexteSansCasse(const QString& a, const QString& b) { return !a.isEmpty() && Comparer(a, b) == 0; }

// The proxy that serves the host by one configuration's proxies and bypass list.
QString ProxyEffectif(const QString& hote, bool https, const QString& proxyHttp, const QString& proxyHttps,
                      const QStringList& exceptions) {
  const QString proxy = https ? proxyHttps : proxyHttp;
  if (proxy.isEmpty()) return QString();
  for (const QString& e : exceptions) {
    if (e.compare(hote, Qt::CaseInsensitive) == 0) return QString();
    if (e == u"<local>"_qs && !hote.contains(u'.')) return QString();
  }
  return proxy;
}

TypeInfoProxyHttp InfoProxy(const QString& proxyHttp, const QString& proxyHttps, const QStringList& exceptions) {
  TypeInfoProxyHttp info;
  const TypeProxiesHttp liste = ConstruireProxiesHttp(proxyHttp, proxyHttps);
  if (liste.isEmpty()) {
    info.GenreConfig = WINHTTP_ACCESS_TYPE_NO_PROXY;
    return info;
  }
  info.GenreConfig = WINHTTP_ACCESS_TYPE_NAMED_PROXY;
  info.ServeurProxy = ProxiesHttpEnChaine(liste);
  info.PasDeProxyPour = exceptions.join(u';');
  return info;
}

bool MemesIdentifiants(const TypeInfoAuthHttp& a, const TypeInfoAuthHttp& b) {
  return a.Schema == b.Schema && a.Identifiant.FValeurChiffree == b.Identifiant.FValeurChiffree &&
         a.MotDePasse.FValeurChiffree == b.MotDePasse.FValeurChiffree;
}

constexpr const char16_t* kNomsGenres[] = {u"gcpConfigSysteme", u"gcpConfigOrvane", u"gcpUrlConfig", u"gcpWpad"};

// The texts of the nodes the path selects.
QStringList Textes(const TNoeudDom& noeud, const QString& chemin) {
  QStringList textes;
  for (const TNoeudDom& n : SelectionnerNoeuds(noeud, chemin)) textes.append(n.nodeValue());
  return textes;
}

void EcrireListe(const TNoeudDom& parent, const QString& nom, const QString& nomEntree, const QStringList& liste) {
  const TNoeudDom conteneur = TXMLUtils::AjouterNoeudFils(parent, nom);
  for (const QString& e : liste) TXMLUtils::AjouterNoeudTexte(conteneur, nomEntree, e);
}

}  // namespace

void InsererDansTabExceptions(const QString& AException, QStringList& ATabExceptions) {
  qsizetype position = 0;
  if (!Chercher(ATabExceptions, AException, position)) ATabExceptions.insert(position, AException);
}

void TypeConfigClientsHttp::Inserer(QStringList& AListe, const QString& AValeur) {
  const QString valeur = Rogner(AValeur);
  qsizetype position = 0;
  if (valeur.isEmpty() || Chercher(AListe, valeur, position)) return;
  AListe.insert(position, valeur);
  ++FRevision;
}

void TypeConfigClientsHttp::Retirer(QStringList& AListe, const QString& AValeur) {
  qsizetype position = 0;
  if (!Chercher(AListe, Rogner(AValeur), position)) return;
  AListe.removeAt(position);
  ++FRevision;
}

void TypeConfigClientsHttp::SetTexte(QString& AChamp, const QString& AValeur, QStringList* AConnus) {
  const QString valeur = Rogner(AValeur);
  if (valeur == AChamp) return;
  AChamp = valeur;
  ++FRevision;
  if (AConnus) Inserer(*AConnus, valeur);
}

void TypeConfigClientsHttp::SetListe(QStringList& AChamp, const QStringList& AValeur, QStringList* AConnus) {
  if (AChamp == AValeur) return;
  const QStringList valeur = AValeur;
  AChamp.clear();
  ++FRevision;
  for (const QString& e : valeur) {
    Inserer(AChamp, e);
    if (AConnus) Inserer(*AConnus, e);
  }
}

void TypeConfigClientsHttp::SetBooleen(bool& AChamp, bool AValeur) {
  if (AValeur == AChamp) return;
  AChamp = AValeur;
  ++FRevision;
}

void TypeConfigClientsHttp::SetUserAgent(const QString& AValeur) { SetTexte(FUserAgent, AValeur, nullptr); }

void TypeConfigClientsHttp::SetUtiliserVersionsTLSDuSysteme(bool AValeur) {
  SetBooleen(FUtiliserVersionsTLSDuSysteme, AValeur);
}

void TypeConfigClientsHttp::SetSansSupportTls1_3(bool AValeur) { SetBooleen(FSansSupportTls1_3, AValeur); }

void TypeConfigClientsHttp::SetAnciennesVersionsTLS(bool AValeur) { SetBooleen(FAnciennesVersionsTLS, AValeur); }

void TypeConfigClientsHttp::SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp AValeur) {
  // An out-of-range kind is never stored.
  if (AValeur >= kNombreGenresConfigProxyClientsHttp || AValeur == FGenreConfigProxy) return;
  FGenreConfigProxy = AValeur;
  ++FRevision;
}

void TypeConfigClientsHttp::SetProxyHttpSysteme(const QString& AValeur) {
  SetTexte(FProxyHttpSysteme, AValeur, &FTabProxiesConnus);
}
void TypeConfigClientsHttp::SetProxyHttpsSysteme(const QString& AValeur) {
  SetTexte(FProxyHttpsSysteme, AValeur, &FTabProxiesConnus);
}
void TypeConfigClientsHttp::SetTabExceptionsProxiesSysteme(const QStringList& AValeur) {
  SetListe(FTabExceptionsProxiesSysteme, AValeur, &FTabExceptionsProxiesConnues);
}
void TypeConfigClientsHttp::SetProxyHttpOrvane(const QString& AValeur) {
  SetTexte(FProxyHttpOrvane, AValeur, &FTabProxiesConnus);
}
void TypeConfigClientsHttp::SetProxyHttpsOrvane(const QString& AValeur) {
  SetTexte(FProxyHttpsOrvane, AValeur, &FTabProxiesConnus);
}
void TypeConfigClientsHttp::SetTabExceptionsProxiesOrvane(const QStringList& AValeur) {
  SetListe(FTabExceptionsProxiesOrvane, AValeur, &FTabExceptionsProxiesConnues);
}
void TypeConfigClientsHttp::SetUrlConfigProxies(const QString& AValeur) {
  SetTexte(FUrlConfigProxies, AValeur, &FTabUrlConfigProxiesConnues);
}
void TypeConfigClientsHttp::SetTabProxiesConnus(const QStringList& AValeur) {
  SetListe(FTabProxiesConnus, AValeur, nullptr);
}
void TypeConfigClientsHttp::SetTabExceptionsProxiesConnues(const QStringList& AValeur) {
  SetListe(FTabExceptionsProxiesConnues, AValeur, nullptr);
}
void TypeConfigClientsHttp::SetTabUrlConfigProxiesConnues(const QStringList& AValeur) {
  SetListe(FTabUrlConfigProxiesConnues, AValeur, nullptr);
}
void TypeConfigClientsHttp::SetTabUrlTest(const QStringList& AValeur) { SetListe(FTabUrlTest, AValeur, nullptr); }

void TypeConfigClientsHttp::AjouterProxyConnu(const QString& AProxy) { Inserer(FTabProxiesConnus, AProxy); }

bool TypeConfigClientsHttp::ProxyConnuModifiable(const QString& AProxy) const {
  return !AProxy.isEmpty() && !MemeTexteSansCasse(FProxyHttpSysteme, AProxy) &&
         !MemeTexteSansCasse(FProxyHttpsSysteme, AProxy);
}

void TypeConfigClientsHttp::SupprimerProxyConnu(const QString& AProxy) {
  if (!ProxyConnuModifiable(AProxy)) return;
  Retirer(FTabProxiesConnus, AProxy);
  if (MemeTexteSansCasse(FProxyHttpOrvane, AProxy)) SetTexte(FProxyHttpOrvane, QString(), nullptr);
  if (MemeTexteSansCasse(FProxyHttpsOrvane, AProxy)) SetTexte(FProxyHttpsOrvane, QString(), nullptr);
  SupprimerInfoAuthDeProxy(AProxy);
}

void TypeConfigClientsHttp::AjouterExceptionProxiesConnue(const QString& AException) {
  Inserer(FTabExceptionsProxiesConnues, AException);
}

bool TypeConfigClientsHttp::ExceptionProxiesConnueModifiable(const QString& AException) const {
  qsizetype position = 0;
  return !Chercher(FTabExceptionsProxiesSysteme, AException, position);
}

void TypeConfigClientsHttp::SupprimerExceptionProxiesConnue(const QString& AException) {
  if (!ExceptionProxiesConnueModifiable(AException)) return;
  Retirer(FTabExceptionsProxiesConnues, AException);
  Retirer(FTabExceptionsProxiesOrvane, AException);
}

void TypeConfigClientsHttp::AjouterUrlConfigProxiesConnue(const QString& AUrl) {
  Inserer(FTabUrlConfigProxiesConnues, AUrl);
}

void TypeConfigClientsHttp::SupprimerUrlConfigProxiesConnue(const QString& AUrl) {
  Retirer(FTabUrlConfigProxiesConnues, AUrl);
  if (MemeTexteSansCasse(FUrlConfigProxies, AUrl)) SetTexte(FUrlConfigProxies, QString(), nullptr);
}

void TypeConfigClientsHttp::AjouterUrlTest(const QString& AUrl) { Inserer(FTabUrlTest, AUrl); }

bool TypeConfigClientsHttp::UrlTestModifiable(const QString& AUrl) const {
  qsizetype position = 0;
  return Chercher(FTabUrlTest, AUrl, position);
}

void TypeConfigClientsHttp::SupprimerUrlTest(const QString& AUrl) { Retirer(FTabUrlTest, AUrl); }

namespace {

std::mutex gVerrouUrlTestIntegree;
QString gUrlTestIntegree;  // empty: kUrlTestIntegree

}  // namespace

QString UrlTestIntegree() {
  const std::lock_guard verrou(gVerrouUrlTestIntegree);
  return gUrlTestIntegree.isEmpty() ? QString::fromUtf16(kUrlTestIntegree) : gUrlTestIntegree;
}

void FixerUrlTestIntegree(const QString& AUrl) {
  const std::lock_guard verrou(gVerrouUrlTestIntegree);
  gUrlTestIntegree = AUrl;
}

QStringList TypeConfigClientsHttp::GetTabUrlTestPlusBuiltIn() const {
  return QStringList{UrlTestIntegree()} + FTabUrlTest;
}

bool TypeConfigClientsHttp::TryGetInfoAuthProxy(const QString& AProxy, uint32_t ASchemas, uint32_t APremierSchema,
                                                uint32_t& ASchemaRetenu, TypeInfoAuthHttp& AInfoAuth) {
  // Digest, then Basic.
  static constexpr uint32_t kSchemas[] = {WINHTTP_AUTH_SCHEME_DIGEST, WINHTTP_AUTH_SCHEME_BASIC};
  ASchemaRetenu = 0;
  if (APremierSchema == WINHTTP_AUTH_SCHEME_DIGEST || APremierSchema == WINHTTP_AUTH_SCHEME_BASIC) {
    ASchemaRetenu = APremierSchema;
  } else {
    for (const uint32_t s : kSchemas)
      if (ASchemas & s) {
        ASchemaRetenu = s;
        break;
      }
  }
  qsizetype position = 0;
  if (!Chercher(FTabProxiesAvecInfoAuth, AProxy, position)) return false;
  TypeInfoAuthHttp& entree = FTabInfoAuth[position];
  bool resultat;
  if (ASchemaRetenu != 0) {
    if (entree.Schema == ASchemaRetenu) {
      resultat = !MemesIdentifiants(entree, AInfoAuth);
    } else {
      entree.Schema = ASchemaRetenu;
      ++FRevision;
      resultat = true;
    }
  } else {
    resultat = entree.Schema == WINHTTP_AUTH_SCHEME_DIGEST || entree.Schema == WINHTTP_AUTH_SCHEME_BASIC;
    if (resultat) ASchemaRetenu = entree.Schema;
  }
  if (resultat) AInfoAuth = entree.Dupliquer();
  return resultat;
}

void TypeConfigClientsHttp::SetInfoAuthProxy(const QString& AProxy, const TypeInfoAuthHttp& AInfoAuth) {
  qsizetype position = 0;
  if (Chercher(FTabProxiesAvecInfoAuth, AProxy, position)) {
    FTabInfoAuth[position] = AInfoAuth.Dupliquer();
  } else {
    FTabProxiesAvecInfoAuth.insert(position, AProxy);
    FTabInfoAuth.insert(position, AInfoAuth.Dupliquer());
  }
  ++FRevision;
}

void TypeConfigClientsHttp::SupprimerInfoAuthDeProxy(const QString& AProxy) {
  qsizetype position = 0;
  if (!Chercher(FTabProxiesAvecInfoAuth, AProxy, position)) return;
  FTabProxiesAvecInfoAuth.removeAt(position);
  FTabInfoAuth.removeAt(position);
  ++FRevision;
}

TypeConfigClientsHttp TypeConfigClientsHttp::Dupliquer() const {
  TypeConfigClientsHttp copie = *this;
  copie.FTabProxiesAvecInfoAuth.clear();
  copie.FTabInfoAuth.clear();
  for (QStringList* l :
       {&copie.FTabExceptionsProxiesSysteme, &copie.FTabExceptionsProxiesOrvane, &copie.FTabProxiesConnus,
        &copie.FTabExceptionsProxiesConnues, &copie.FTabUrlConfigProxiesConnues, &copie.FTabUrlTest})
    l->detach();
  return copie;
}

TypeInfoProxyHttp TypeConfigClientsHttp::ConstruireInfoProxyDeGenre(TypeGenreConfigProxyClientsHttp AGenre) const {
  switch (AGenre) {
    case gcpConfigSysteme: return InfoProxy(FProxyHttpSysteme, FProxyHttpsSysteme, FTabExceptionsProxiesSysteme);
    case gcpConfigOrvane: return InfoProxy(FProxyHttpOrvane, FProxyHttpsOrvane, FTabExceptionsProxiesOrvane);
    default: return InfoProxy(QString(), QString(), {});
  }
}

TypeInfoCreationSessionClientsHttp TypeConfigClientsHttp::ConstruireInfoCreation(bool AAnciennesVersionsTLS) const {
  return {FUserAgent, ConstruireInfoProxy(), FUtiliserVersionsTLSDuSysteme, FSansSupportTls1_3, AAnciennesVersionsTLS};
}

void TypeConfigClientsHttp::AffecterInfoProxySysteme(const TypeInfoProxyHttp& AInfoProxy) {
  if (AInfoProxy.GenreConfig == WINHTTP_ACCESS_TYPE_NO_PROXY) {
    SetProxyHttpSysteme(QString());
    SetProxyHttpsSysteme(QString());
    SetTabExceptionsProxiesSysteme({});
    return;
  }
  const TypeProxiesHttp liste = ChaineEnProxiesHttp(AInfoProxy.ServeurProxy);
  for (const TypeProxyHttp& p : liste) AjouterProxyConnu(p.Adresse);
  SetProxyHttpSysteme(ProxyPourProtocole(liste, u"http"_qs));
  SetProxyHttpsSysteme(ProxyPourProtocole(liste, u"https"_qs));
  QStringList exceptions;
  for (const QString& partie : AInfoProxy.PasDeProxyPour.split(u';')) exceptions += partie.split(u' ');
  SetTabExceptionsProxiesSysteme(exceptions);
}

void TypeConfigClientsHttp::AppliquerPropositionModif(const TypePropositionModifConfigClientsHttp& AProposition) {
  SetGenreConfigProxy(AProposition.GenreConfigProxy);
  if (AProposition.GenreConfigProxy == gcpConfigOrvane) {
    SetProxyHttpOrvane(AProposition.ProxyHttpOrvane);
    SetProxyHttpsOrvane(AProposition.ProxyHttpsOrvane);
    SetTabExceptionsProxiesOrvane(AProposition.TabExceptionsProxiesOrvane);
  } else if (AProposition.GenreConfigProxy == gcpUrlConfig) {
    SetUrlConfigProxies(AProposition.UrlConfigProxies);
  }
}

bool TypeConfigClientsHttp::TryGetProxyEffectif(const QString& ANomServeur, bool AHttps, QString& AProxy,
                                                QString& AUrlAutoProxy) const {
  AProxy.clear();
  AUrlAutoProxy.clear();
  switch (FGenreConfigProxy) {
    case gcpConfigSysteme: AProxy = GetProxyEffectifConfigSysteme(ANomServeur, AHttps); return true;
    case gcpConfigOrvane:
      AProxy = ProxyEffectif(ANomServeur, AHttps, FProxyHttpOrvane, FProxyHttpsOrvane, FTabExceptionsProxiesOrvane);
      return true;
    case gcpUrlConfig: AUrlAutoProxy = FUrlConfigProxies; return FUrlConfigProxies.isEmpty();
    default: return false;
  }
}

QString TypeConfigClientsHttp::GetProxyEffectifConfigSysteme(const QString& ANomServeur, bool AHttps) const {
  return ProxyEffectif(ANomServeur, AHttps, FProxyHttpSysteme, FProxyHttpsSysteme, FTabExceptionsProxiesSysteme);
}

void TypeConfigClientsHttp::LireXml(const TNoeudDom& ANoeudRacine) {
  const TNoeudDom v1 = SelectionnerNoeud(ANoeudRacine, u"Version1"_qs);
  if (!v1) return;
  SetTabProxiesConnus(Textes(v1, u"ProxiesConnus/Proxy/text ()"_qs));
  SetTabExceptionsProxiesConnues(Textes(v1, u"ExceptionsProxiesConnues/Exception/text ()"_qs));
  SetTabUrlConfigProxiesConnues(Textes(v1, u"UrlConfigProxiesConnues/Url/text ()"_qs));
  const QString anciennes = TXMLUtils::ValeurTexte(v1, u"UtiliserVersionsTLSDuSysteme/text ()"_qs, QString());
  if (anciennes == u"true"_qs || anciennes == u"1"_qs) SetAnciennesVersionsTLS(true);
  if (anciennes == u"false"_qs || anciennes == u"0"_qs) SetAnciennesVersionsTLS(false);
  const QString genre = TXMLUtils::ValeurTexte(v1, u"GenreConfigProxy/text ()"_qs, QString());
  TypeGenreConfigProxyClientsHttp lu = gcpConfigSysteme;
  for (uint8_t i = 0; i < kNombreGenresConfigProxyClientsHttp; ++i)
    if (genre == QStringView(kNomsGenres[i])) lu = static_cast<TypeGenreConfigProxyClientsHttp>(i);
  SetGenreConfigProxy(lu);
  SetProxyHttpOrvane(TXMLUtils::ValeurTexte(v1, u"ProxyHttpOrvane/text ()"_qs, QString()));
  SetProxyHttpsOrvane(TXMLUtils::ValeurTexte(v1, u"ProxyHttpsOrvane/text ()"_qs, QString()));
  SetTabExceptionsProxiesOrvane(Textes(v1, u"ExceptionsProxiesOrvane/Exception/text ()"_qs));
  SetUrlConfigProxies(TXMLUtils::ValeurTexte(v1, u"UrlConfigProxies/text ()"_qs, QString()));
  SetTabUrlTest(Textes(v1, u"UrlTest/Url/text ()"_qs));
  FTabProxiesAvecInfoAuth.clear();
  FTabInfoAuth.clear();
  ++FRevision;
  for (const TNoeudDom& n : SelectionnerNoeuds(v1, u"InfoAuthProxies/InfoAuthProxy"_qs)) {
    const QString proxy = TXMLUtils::ValeurAttribut(n, u"Proxy"_qs);
    bool ok = false;
    TypeInfoAuthHttp info;
    info.Schema = TXMLUtils::ValeurTexte(n, u"Schema/text ()"_qs, QString()).toUInt(&ok);
    try {
      info.Identifiant = TypeLoginChiffre::CreateHexa(TXMLUtils::ValeurTexte(n, u"Identifiant/text ()"_qs, QString()));
      info.MotDePasse =
          TypeMotDePasseChiffre::CreateHexa(TXMLUtils::ValeurTexte(n, u"MotDePasse/text ()"_qs, QString()));
    } catch (const Exception&) {
      ok = false;
    }
    if (!ok || proxy.isEmpty()) {
      TTraceSimple::Tracer(u"ClientsHttp"_qs, u"Identifiants de proxy illisibles ignorés."_qs, 1);
      continue;
    }
    SetInfoAuthProxy(proxy, info);
  }
}

void TypeConfigClientsHttp::EcrireXml(const TNoeudDom& ANoeudRacine) const {
  if (const TNoeudDom ancien = SelectionnerNoeud(ANoeudRacine, u"Version1"_qs)) TXMLUtils::SupprimerNoeud(ancien);
  const TNoeudDom v1 = TXMLUtils::AjouterNoeudFils(ANoeudRacine, u"Version1"_qs);
  TXMLUtils::AjouterNoeudTexte(v1, u"UtiliserVersionsTLSDuSysteme"_qs,
                               FAnciennesVersionsTLS ? u"true"_qs : u"false"_qs);
  TXMLUtils::AjouterNoeudTexte(v1, u"GenreConfigProxy"_qs, QString::fromUtf16(kNomsGenres[FGenreConfigProxy]));
  TXMLUtils::AjouterNoeudTexte(v1, u"ProxyHttpOrvane"_qs, FProxyHttpOrvane);
  TXMLUtils::AjouterNoeudTexte(v1, u"ProxyHttpsOrvane"_qs, FProxyHttpsOrvane);
  EcrireListe(v1, u"ExceptionsProxiesOrvane"_qs, u"Exception"_qs, FTabExceptionsProxiesOrvane);
  TXMLUtils::AjouterNoeudTexte(v1, u"UrlConfigProxies"_qs, FUrlConfigProxies);
  EcrireListe(v1, u"ProxiesConnus"_qs, u"Proxy"_qs, FTabProxiesConnus);
  EcrireListe(v1, u"ExceptionsProxiesConnues"_qs, u"Exception"_qs, FTabExceptionsProxiesConnues);
  EcrireListe(v1, u"UrlConfigProxiesConnues"_qs, u"Url"_qs, FTabUrlConfigProxiesConnues);
  EcrireListe(v1, u"UrlTest"_qs, u"Url"_qs, FTabUrlTest);
  const TNoeudDom auth = TXMLUtils::AjouterNoeudFils(v1, u"InfoAuthProxies"_qs);
  for (qsizetype i = 0; i < FTabProxiesAvecInfoAuth.size(); ++i) {
    const TNoeudDom n = TXMLUtils::AjouterNoeudFils(auth, u"InfoAuthProxy"_qs);
    TXMLUtils::AffecterAttribut(n, u"Proxy"_qs, FTabProxiesAvecInfoAuth[i]);
    TXMLUtils::AjouterNoeudCard(n, u"Schema"_qs, FTabInfoAuth[i].Schema);
    TXMLUtils::AjouterNoeudTexte(n, u"Identifiant"_qs, FTabInfoAuth[i].Identifiant.EnChaine());
    TXMLUtils::AjouterNoeudTexte(n, u"MotDePasse"_qs, FTabInfoAuth[i].MotDePasse.EnChaine());
  }
}

}  // namespace orvane
