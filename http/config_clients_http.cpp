/*
 * Keeps the HTTP client settings, answers proxy and credential questions from them, and converts
 * them to and from XML. Changes pass through a few private helpers that trim, compare, store and
 * count the revision, so that a holder of a copy can tell whether it is out of date. Lookups rest
 * on one case-insensitive ordering, which the sorted lists must share for searches and insertions
 * to work. Credentials live in two parallel lists, addresses in one and secrets in the other, and
 * both must change together at the same index. The built-in test address alone is process-wide
 * state, behind its own mutex.
 */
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
  // Control characters such as tabs and line ends go too, but a no-break space stays. For "
  // proxy:3128 " (12 characters) debut stops at 1 and fin at 11, which leaves the 10 characters
  // between. In an all-blank text debut reaches fin and the result is empty.
  qsizetype debut = 0;
  qsizetype fin = texte.size();
  while (debut < fin && texte[debut].unicode() <= u' ') ++debut;
  while (fin > debut && texte[fin - 1].unicode() <= u' ') --fin;
  return texte.mid(debut, fin - debut);
}

// Negative, zero or positive as a sorts before, with or after b. This is the one ordering behind
// every sorted list here; changing it would make lists already in memory unsearchable.
int32_t Comparer(const QString& a, const QString& b) {
  int32_t r = 0;
  ComparerChainesSansCasse(a, b, r);
  return r;
}

// The position of the text, or where it would be inserted.
bool Chercher(const QStringList& liste, const QString& texte, qsizetype& position) {
  // The list must already be sorted by Comparer, because the scan gives up at the first greater
  // entry. Looking for "beta" in {"alpha", "gamma"} passes index 0, stops at 1 and returns false
  // with position 1, where an insertion keeps the order. When every entry is smaller, position
  // ends at the size, which is a valid place to insert.
  for (position = 0; position < liste.size(); ++position) {
    const int32_t r = Comparer(liste[position], texte);
    if (r == 0) return true;
    if (r > 0) return false;
  }
  return false;
}

// An empty first text matches nothing, not even another empty one, so an unset field never counts
// as equal.
bool MemeTexteSansCasse(const QString& a, const QString& b) { return !a.isEmpty() && Comparer(a, b) == 0; }

// The proxy that serves the host by one configuration's proxies and bypass list.
QString ProxyEffectif(const QString& hote, bool https, const QString& proxyHttp, const QString& proxyHttps,
                      const QStringList& exceptions) {
  const QString proxy = https ? proxyHttps : proxyHttp;
  if (proxy.isEmpty()) return QString();
  // An exception must equal the whole host name, ignoring case, while "<local>" covers any name
  // without a dot: "intranet" goes direct, "intranet.example" still uses the proxy. An empty
  // result means a direct connection.
  for (const QString& e : exceptions) {
    if (e.compare(hote, Qt::CaseInsensitive) == 0) return QString();
    if (e == u"<local>"_qs && !hote.contains(u'.')) return QString();
  }
  return proxy;
}

TypeInfoProxyHttp InfoProxy(const QString& proxyHttp, const QString& proxyHttps, const QStringList& exceptions) {
  TypeInfoProxyHttp info;
  const TypeProxiesHttp liste = ConstruireProxiesHttp(proxyHttp, proxyHttps);
  // Without a usable proxy the exceptions are dropped as well, since a bypass list means nothing
  // for a direct session.
  if (liste.isEmpty()) {
    info.GenreConfig = WINHTTP_ACCESS_TYPE_NO_PROXY;
    return info;
  }
  info.GenreConfig = WINHTTP_ACCESS_TYPE_NAMED_PROXY;
  info.ServeurProxy = ProxiesHttpEnChaine(liste);
  info.PasDeProxyPour = exceptions.join(u';');
  return info;
}

// The encrypted values are compared as stored, so nothing is decrypted here.
bool MemesIdentifiants(const TypeInfoAuthHttp& a, const TypeInfoAuthHttp& b) {
  return a.Schema == b.Schema && a.Identifiant.FValeurChiffree == b.Identifiant.FValeurChiffree &&
         a.MotDePasse.FValeurChiffree == b.MotDePasse.FValeurChiffree;
}

// Indexed by the numeric value of the kind, so the order must follow the enumeration. These names
// are also what the settings file holds: after a renaming, LireXml would no longer recognise the
// old one and would fall back to gcpConfigSysteme.
constexpr const char16_t* kNomsGenres[] = {u"gcpConfigSysteme", u"gcpConfigOrvane", u"gcpUrlConfig", u"gcpWpad"};

// The texts of the nodes the path selects.
QStringList Textes(const TNoeudDom& noeud, const QString& chemin) {
  QStringList textes;
  for (const TNoeudDom& n : SelectionnerNoeuds(noeud, chemin)) textes.append(n.nodeValue());
  return textes;
}

// The container is written even for an empty list.
void EcrireListe(const TNoeudDom& parent, const QString& nom, const QString& nomEntree, const QStringList& liste) {
  const TNoeudDom conteneur = TXMLUtils::AjouterNoeudFils(parent, nom);
  for (const QString& e : liste) TXMLUtils::AjouterNoeudTexte(conteneur, nomEntree, e);
}

}  // namespace

// The list must already be sorted. No revision is counted, as this works on a list outside any
// configuration.
void InsererDansTabExceptions(const QString& exception, QStringList& tabExceptions) {
  qsizetype position = 0;
  if (!Chercher(tabExceptions, exception, position)) tabExceptions.insert(position, exception);
}

void TypeConfigClientsHttp::Inserer(QStringList& liste, const QString& valeurParam) {
  const QString valeur = Rogner(valeurParam);
  qsizetype position = 0;
  // The search ignores case, so the first spelling stays: adding "PROXY" after "Proxy" changes
  // neither the list nor the revision.
  if (valeur.isEmpty() || Chercher(liste, valeur, position)) return;
  liste.insert(position, valeur);
  ++FRevision;
}

void TypeConfigClientsHttp::Retirer(QStringList& liste, const QString& valeur) {
  qsizetype position = 0;
  if (!Chercher(liste, Rogner(valeur), position)) return;
  liste.removeAt(position);
  ++FRevision;
}

// The comparison here respects case, unlike the known list's. Setting " proxy:3128 " on an empty
// field stores "proxy:3128" and adds one to the revision, then one more if the known list lacked
// it. Changing only the case later updates the field but leaves the known entry as it was.
void TypeConfigClientsHttp::SetTexte(QString& champ, const QString& valeurParam, QStringList* connus) {
  const QString valeur = Rogner(valeurParam);
  if (valeur == champ) return;
  champ = valeur;
  ++FRevision;
  if (connus) Inserer(*connus, valeur);
}

void TypeConfigClientsHttp::SetListe(QStringList& champ, const QStringList& valeurParam, QStringList* connus) {
  if (champ == valeurParam) return;
  // A caller may pass one of this object's own lists, such as the known one that grows in the
  // loop; the copy keeps the entries being read stable.
  const QStringList valeur = valeurParam;
  champ.clear();
  ++FRevision;
  // Inserting one by one trims, sorts and removes duplicates. The equality test above sees the raw
  // list, so giving {"b", "a"} to a field holding {"a", "b"} rebuilds the same content and adds
  // three to the revision: one for clearing, two for the insertions.
  for (const QString& e : valeur) {
    Inserer(champ, e);
    if (connus) Inserer(*connus, e);
  }
}

void TypeConfigClientsHttp::SetBooleen(bool& champ, bool valeur) {
  if (valeur == champ) return;
  champ = valeur;
  ++FRevision;
}

void TypeConfigClientsHttp::SetUserAgent(const QString& valeur) { SetTexte(FUserAgent, valeur, nullptr); }

void TypeConfigClientsHttp::SetUtiliserVersionsTLSDuSysteme(bool valeur) {
  SetBooleen(FUtiliserVersionsTLSDuSysteme, valeur);
}

void TypeConfigClientsHttp::SetSansSupportTls1_3(bool valeur) { SetBooleen(FSansSupportTls1_3, valeur); }

void TypeConfigClientsHttp::SetAnciennesVersionsTLS(bool valeur) { SetBooleen(FAnciennesVersionsTLS, valeur); }

// EcrireXml uses the stored kind as an index into kNomsGenres without checking it, so the bound
// has to hold here.
void TypeConfigClientsHttp::SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp valeur) {
  // An out-of-range kind is never stored.
  if (valeur >= kNombreGenresConfigProxyClientsHttp || valeur == FGenreConfigProxy) return;
  FGenreConfigProxy = valeur;
  ++FRevision;
}

void TypeConfigClientsHttp::SetProxyHttpSysteme(const QString& valeur) {
  SetTexte(FProxyHttpSysteme, valeur, &FTabProxiesConnus);
}
void TypeConfigClientsHttp::SetProxyHttpsSysteme(const QString& valeur) {
  SetTexte(FProxyHttpsSysteme, valeur, &FTabProxiesConnus);
}
void TypeConfigClientsHttp::SetTabExceptionsProxiesSysteme(const QStringList& valeur) {
  SetListe(FTabExceptionsProxiesSysteme, valeur, &FTabExceptionsProxiesConnues);
}
void TypeConfigClientsHttp::SetProxyHttpOrvane(const QString& valeur) {
  SetTexte(FProxyHttpOrvane, valeur, &FTabProxiesConnus);
}
void TypeConfigClientsHttp::SetProxyHttpsOrvane(const QString& valeur) {
  SetTexte(FProxyHttpsOrvane, valeur, &FTabProxiesConnus);
}
void TypeConfigClientsHttp::SetTabExceptionsProxiesOrvane(const QStringList& valeur) {
  SetListe(FTabExceptionsProxiesOrvane, valeur, &FTabExceptionsProxiesConnues);
}
void TypeConfigClientsHttp::SetUrlConfigProxies(const QString& valeur) {
  SetTexte(FUrlConfigProxies, valeur, &FTabUrlConfigProxiesConnues);
}
void TypeConfigClientsHttp::SetTabProxiesConnus(const QStringList& valeur) {
  SetListe(FTabProxiesConnus, valeur, nullptr);
}
void TypeConfigClientsHttp::SetTabExceptionsProxiesConnues(const QStringList& valeur) {
  SetListe(FTabExceptionsProxiesConnues, valeur, nullptr);
}
void TypeConfigClientsHttp::SetTabUrlConfigProxiesConnues(const QStringList& valeur) {
  SetListe(FTabUrlConfigProxiesConnues, valeur, nullptr);
}
void TypeConfigClientsHttp::SetTabUrlTest(const QStringList& valeur) { SetListe(FTabUrlTest, valeur, nullptr); }

void TypeConfigClientsHttp::AjouterProxyConnu(const QString& proxy) { Inserer(FTabProxiesConnus, proxy); }

bool TypeConfigClientsHttp::ProxyConnuModifiable(const QString& proxy) const {
  return !proxy.isEmpty() && !MemeTexteSansCasse(FProxyHttpSysteme, proxy) &&
         !MemeTexteSansCasse(FProxyHttpsSysteme, proxy);
}

// The own proxies are cleared along with the known entry, otherwise a deleted address would still
// serve requests. No known list is passed to SetTexte, so nothing is added back.
void TypeConfigClientsHttp::SupprimerProxyConnu(const QString& proxy) {
  if (!ProxyConnuModifiable(proxy)) return;
  Retirer(FTabProxiesConnus, proxy);
  if (MemeTexteSansCasse(FProxyHttpOrvane, proxy)) SetTexte(FProxyHttpOrvane, QString(), nullptr);
  if (MemeTexteSansCasse(FProxyHttpsOrvane, proxy)) SetTexte(FProxyHttpsOrvane, QString(), nullptr);
  SupprimerInfoAuthDeProxy(proxy);
}

void TypeConfigClientsHttp::AjouterExceptionProxiesConnue(const QString& exception) {
  Inserer(FTabExceptionsProxiesConnues, exception);
}

// The system's exceptions stay locked because they are still in force whatever the user removes
// from the known list.
bool TypeConfigClientsHttp::ExceptionProxiesConnueModifiable(const QString& exception) const {
  qsizetype position = 0;
  return !Chercher(FTabExceptionsProxiesSysteme, exception, position);
}

void TypeConfigClientsHttp::SupprimerExceptionProxiesConnue(const QString& exception) {
  if (!ExceptionProxiesConnueModifiable(exception)) return;
  Retirer(FTabExceptionsProxiesConnues, exception);
  Retirer(FTabExceptionsProxiesOrvane, exception);
}

void TypeConfigClientsHttp::AjouterUrlConfigProxiesConnue(const QString& url) {
  Inserer(FTabUrlConfigProxiesConnues, url);
}

void TypeConfigClientsHttp::SupprimerUrlConfigProxiesConnue(const QString& url) {
  Retirer(FTabUrlConfigProxiesConnues, url);
  // The kind is left alone: if it is gcpUrlConfig, TryGetProxyEffectif then answers with a direct
  // connection.
  if (MemeTexteSansCasse(FUrlConfigProxies, url)) SetTexte(FUrlConfigProxies, QString(), nullptr);
}

void TypeConfigClientsHttp::AjouterUrlTest(const QString& url) { Inserer(FTabUrlTest, url); }

bool TypeConfigClientsHttp::UrlTestModifiable(const QString& url) const {
  qsizetype position = 0;
  return Chercher(FTabUrlTest, url, position);
}

void TypeConfigClientsHttp::SupprimerUrlTest(const QString& url) { Retirer(FTabUrlTest, url); }

namespace {

// Guards the replaced address, which any thread may read through UrlTestIntegree; the
// configuration itself has no lock.
std::mutex gVerrouUrlTestIntegree;
QString gUrlTestIntegree;  // empty: kUrlTestIntegree

}  // namespace

QString UrlTestIntegree() {
  const std::lock_guard verrou(gVerrouUrlTestIntegree);
  // The text is returned by value, so the caller's copy stays valid if the address is replaced
  // afterwards.
  return gUrlTestIntegree.isEmpty() ? QString::fromUtf16(kUrlTestIntegree) : gUrlTestIntegree;
}

void FixerUrlTestIntegree(const QString& url) {
  const std::lock_guard verrou(gVerrouUrlTestIntegree);
  gUrlTestIntegree = url;
}

QStringList TypeConfigClientsHttp::GetTabUrlTestPlusBuiltIn() const {
  // The built-in address is added to a new list at each call and never enters FTabUrlTest, so it
  // is neither saved nor removable.
  return QStringList{UrlTestIntegree()} + FTabUrlTest;
}

// Here infoAuth works both ways: on entry it holds the credentials the caller already has, on
// success it receives a duplicate of the stored ones, and on false it is untouched. schemaRetenu
// is set even when the result is false.
bool TypeConfigClientsHttp::TryGetInfoAuthProxy(const QString& proxy, uint32_t schemas, uint32_t premierSchema,
                                                uint32_t& schemaRetenu, TypeInfoAuthHttp& infoAuth) {
  // Digest, then Basic.
  static constexpr uint32_t kSchemas[] = {WINHTTP_AUTH_SCHEME_DIGEST, WINHTTP_AUTH_SCHEME_BASIC};
  schemaRetenu = 0;
  // A preferred Digest or Basic is taken without consulting schemas. Otherwise the table order
  // decides: with both offered and no preference, Digest is retained.
  if (premierSchema == WINHTTP_AUTH_SCHEME_DIGEST || premierSchema == WINHTTP_AUTH_SCHEME_BASIC) {
    schemaRetenu = premierSchema;
  } else {
    for (const uint32_t s : kSchemas)
      if (schemas & s) {
        schemaRetenu = s;
        break;
      }
  }
  qsizetype position = 0;
  if (!Chercher(FTabProxiesAvecInfoAuth, proxy, position)) return false;
  TypeInfoAuthHttp& entree = FTabInfoAuth[position];
  bool resultat;
  if (schemaRetenu != 0) {
    if (entree.Schema == schemaRetenu) {
      // Finding the caller's own credentials again means there is nothing new to try, so false
      // keeps it from repeating the same attempt.
      resultat = !MemesIdentifiants(entree, infoAuth);
    } else {
      // The stored entry adopts the retained scheme, which is why this lookup is not const and
      // counts a revision. The same credentials under another scheme are worth a new try, so the
      // result is true without comparing them.
      entree.Schema = schemaRetenu;
      ++FRevision;
      resultat = true;
    }
  } else {
    // With no scheme retained from the request, the stored one is used if it is Digest or Basic.
    resultat = entree.Schema == WINHTTP_AUTH_SCHEME_DIGEST || entree.Schema == WINHTTP_AUTH_SCHEME_BASIC;
    if (resultat) schemaRetenu = entree.Schema;
  }
  if (resultat) infoAuth = entree.Dupliquer();
  return resultat;
}

void TypeConfigClientsHttp::SetInfoAuthProxy(const QString& proxy, const TypeInfoAuthHttp& infoAuth) {
  qsizetype position = 0;
  // One position serves both lists, which keeps each address aligned with its credentials. The
  // revision rises even when the same credentials are set again.
  if (Chercher(FTabProxiesAvecInfoAuth, proxy, position)) {
    FTabInfoAuth[position] = infoAuth.Dupliquer();
  } else {
    FTabProxiesAvecInfoAuth.insert(position, proxy);
    FTabInfoAuth.insert(position, infoAuth.Dupliquer());
  }
  ++FRevision;
}

void TypeConfigClientsHttp::SupprimerInfoAuthDeProxy(const QString& proxy) {
  qsizetype position = 0;
  if (!Chercher(FTabProxiesAvecInfoAuth, proxy, position)) return;
  FTabProxiesAvecInfoAuth.removeAt(position);
  FTabInfoAuth.removeAt(position);
  ++FRevision;
}

TypeConfigClientsHttp TypeConfigClientsHttp::Dupliquer() const {
  TypeConfigClientsHttp copie = *this;
  // Both lists are emptied together because their indexes correspond. FRevision is kept, so the
  // missing credentials do not show in a comparison of revisions.
  copie.FTabProxiesAvecInfoAuth.clear();
  copie.FTabInfoAuth.clear();
  for (QStringList* l :
       {&copie.FTabExceptionsProxiesSysteme, &copie.FTabExceptionsProxiesOrvane, &copie.FTabProxiesConnus,
        &copie.FTabExceptionsProxiesConnues, &copie.FTabUrlConfigProxiesConnues, &copie.FTabUrlTest})
    l->detach();
  return copie;
}

TypeInfoProxyHttp TypeConfigClientsHttp::ConstruireInfoProxyDeGenre(TypeGenreConfigProxyClientsHttp genre) const {
  switch (genre) {
    case gcpConfigSysteme: return InfoProxy(FProxyHttpSysteme, FProxyHttpsSysteme, FTabExceptionsProxiesSysteme);
    case gcpConfigOrvane: return InfoProxy(FProxyHttpOrvane, FProxyHttpsOrvane, FTabExceptionsProxiesOrvane);
    default: return InfoProxy(QString(), QString(), {});
  }
}

// The TLS choice comes from the parameter, not from FAnciennesVersionsTLS, so the caller decides
// for each session. The values are positional and must follow the member order of the returned
// type.
TypeInfoCreationSessionClientsHttp TypeConfigClientsHttp::ConstruireInfoCreation(bool anciennesVersionsTLS) const {
  return {FUserAgent, ConstruireInfoProxy(), FUtiliserVersionsTLSDuSysteme, FSansSupportTls1_3, anciennesVersionsTLS};
}

void TypeConfigClientsHttp::AffecterInfoProxySysteme(const TypeInfoProxyHttp& infoProxy) {
  // The setters clear the current values only; addresses and exceptions already known stay known.
  if (infoProxy.GenreConfig == WINHTTP_ACCESS_TYPE_NO_PROXY) {
    SetProxyHttpSysteme(QString());
    SetProxyHttpsSysteme(QString());
    SetTabExceptionsProxiesSysteme({});
    return;
  }
  const TypeProxiesHttp liste = ChaineEnProxiesHttp(infoProxy.ServeurProxy);
  // Every proxy listed becomes known, even one for a protocol other than the two kept below.
  for (const TypeProxyHttp& p : liste) AjouterProxyConnu(p.Adresse);
  SetProxyHttpSysteme(ProxyPourProtocole(liste, u"http"_qs));
  SetProxyHttpsSysteme(ProxyPourProtocole(liste, u"https"_qs));
  QStringList exceptions;
  // Entries may be separated by semicolons or blanks: "a; b" gives "a", "" and "b", and the empty
  // part is dropped on insertion.
  for (const QString& partie : infoProxy.PasDeProxyPour.split(u';')) exceptions += partie.split(u' ');
  SetTabExceptionsProxiesSysteme(exceptions);
}

void TypeConfigClientsHttp::AppliquerPropositionModif(const TypePropositionModifConfigClientsHttp& proposition) {
  // Only the fields of the chosen kind are taken; the others keep their values for a later switch
  // back. A kind out of range changes nothing, as the setter refuses it and neither branch
  // matches.
  SetGenreConfigProxy(proposition.GenreConfigProxy);
  if (proposition.GenreConfigProxy == gcpConfigOrvane) {
    SetProxyHttpOrvane(proposition.ProxyHttpOrvane);
    SetProxyHttpsOrvane(proposition.ProxyHttpsOrvane);
    SetTabExceptionsProxiesOrvane(proposition.TabExceptionsProxiesOrvane);
  } else if (proposition.GenreConfigProxy == gcpUrlConfig) {
    SetUrlConfigProxies(proposition.UrlConfigProxies);
  }
}

bool TypeConfigClientsHttp::TryGetProxyEffectif(const QString& nomServeur, bool https, QString& proxy,
                                                QString& urlAutoProxy) const {
  proxy.clear();
  urlAutoProxy.clear();
  switch (FGenreConfigProxy) {
    case gcpConfigSysteme: proxy = GetProxyEffectifConfigSysteme(nomServeur, https); return true;
    case gcpConfigOrvane:
      proxy = ProxyEffectif(nomServeur, https, FProxyHttpOrvane, FProxyHttpsOrvane, FTabExceptionsProxiesOrvane);
      return true;
    // With an address, the result is false and discovery must use it. Without one, the result is
    // true with an empty proxy, so the connection is direct and no automatic detection is asked
    // for; that is left to the default case.
    case gcpUrlConfig: urlAutoProxy = FUrlConfigProxies; return FUrlConfigProxies.isEmpty();
    default: return false;
  }
}

QString TypeConfigClientsHttp::GetProxyEffectifConfigSysteme(const QString& nomServeur, bool https) const {
  return ProxyEffectif(nomServeur, https, FProxyHttpSysteme, FProxyHttpsSysteme, FTabExceptionsProxiesSysteme);
}

void TypeConfigClientsHttp::LireXml(const TNoeudDom& noeudRacine) {
  const TNoeudDom v1 = SelectionnerNoeud(noeudRacine, u"Version1"_qs);
  if (!v1) return;
  // The known lists come first because their setters replace the content. The current proxies,
  // exceptions and address read further down then add themselves, and would be lost from the known
  // lists in the opposite order.
  SetTabProxiesConnus(Textes(v1, u"ProxiesConnus/Proxy/text ()"_qs));
  SetTabExceptionsProxiesConnues(Textes(v1, u"ExceptionsProxiesConnues/Exception/text ()"_qs));
  SetTabUrlConfigProxiesConnues(Textes(v1, u"UrlConfigProxiesConnues/Url/text ()"_qs));
  const QString anciennes = TXMLUtils::ValeurTexte(v1, u"UtiliserVersionsTLSDuSysteme/text ()"_qs, QString());
  // This element carries FAnciennesVersionsTLS both here and in EcrireXml. Any other text,
  // including "True", leaves the current value in place.
  if (anciennes == u"true"_qs || anciennes == u"1"_qs) SetAnciennesVersionsTLS(true);
  if (anciennes == u"false"_qs || anciennes == u"0"_qs) SetAnciennesVersionsTLS(false);
  const QString genre = TXMLUtils::ValeurTexte(v1, u"GenreConfigProxy/text ()"_qs, QString());
  // Unlike the Boolean above, an unknown or absent kind resets the field to gcpConfigSysteme
  // instead of keeping it.
  TypeGenreConfigProxyClientsHttp lu = gcpConfigSysteme;
  for (uint8_t i = 0; i < kNombreGenresConfigProxyClientsHttp; ++i)
    if (genre == QStringView(kNomsGenres[i])) lu = static_cast<TypeGenreConfigProxyClientsHttp>(i);
  SetGenreConfigProxy(lu);
  SetProxyHttpOrvane(TXMLUtils::ValeurTexte(v1, u"ProxyHttpOrvane/text ()"_qs, QString()));
  SetProxyHttpsOrvane(TXMLUtils::ValeurTexte(v1, u"ProxyHttpsOrvane/text ()"_qs, QString()));
  SetTabExceptionsProxiesOrvane(Textes(v1, u"ExceptionsProxiesOrvane/Exception/text ()"_qs));
  SetUrlConfigProxies(TXMLUtils::ValeurTexte(v1, u"UrlConfigProxies/text ()"_qs, QString()));
  SetTabUrlTest(Textes(v1, u"UrlTest/Url/text ()"_qs));
  // The old credentials go before the new ones are read, so a proxy missing from the file keeps
  // none. If one appears twice, the later entry wins.
  FTabProxiesAvecInfoAuth.clear();
  FTabInfoAuth.clear();
  ++FRevision;
  for (const TNoeudDom& n : SelectionnerNoeuds(v1, u"InfoAuthProxies/InfoAuthProxy"_qs)) {
    const QString proxy = TXMLUtils::ValeurAttribut(n, u"Proxy"_qs);
    bool ok = false;
    TypeInfoAuthHttp info;
    info.Schema = TXMLUtils::ValeurTexte(n, u"Schema/text ()"_qs, QString()).toUInt(&ok);
    // The exception is caught inside the loop so that one unreadable entry does not prevent the
    // following ones from loading.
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

void TypeConfigClientsHttp::EcrireXml(const TNoeudDom& noeudRacine) const {
  // The old element is removed first, otherwise a second "Version1" would sit beside it and
  // LireXml could read the stale one.
  if (const TNoeudDom ancien = SelectionnerNoeud(noeudRacine, u"Version1"_qs)) TXMLUtils::SupprimerNoeud(ancien);
  const TNoeudDom v1 = TXMLUtils::AjouterNoeudFils(noeudRacine, u"Version1"_qs);
  // The user agent, the revision and the system's proxies and exceptions are not written, so a
  // reload leaves them to be set elsewhere.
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
    // The text written here must stay in the form that CreateHexa accepts in LireXml, or the entry
    // would be skipped at the next load.
    TXMLUtils::AjouterNoeudTexte(n, u"Identifiant"_qs, FTabInfoAuth[i].Identifiant.EnChaine());
    TXMLUtils::AjouterNoeudTexte(n, u"MotDePasse"_qs, FTabInfoAuth[i].MotDePasse.EnChaine());
  }
}

}  // namespace orvane
