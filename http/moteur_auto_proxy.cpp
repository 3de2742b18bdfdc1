/*
 * Finds the proxies for a URL by running an automatic configuration script. GetProxyPourUrl takes
 * the script's address or looks for one through DNS, has Script fetch it or take it from the
 * cache, and passes it to the evaluator, which resolves names through Resoudre. Each stage that
 * fails ends the call with an error code. FVerrou guards the cache for short moments;
 * FVerrouTelechargement is held for a whole fetch and taken first, so cached scripts stay readable
 * during a download.
 */
#include "http/moteur_auto_proxy.h"

#include "foundation/network/requete_http.h"
#include "foundation/network/url_decomposee.h"
#include "foundation/systeme/attente_bloquante.h"
#include "foundation/values/instants.h"

#include <QCoreApplication>

#include <libpsl.h>

#include <optional>
#include <utility>

namespace orvane {

namespace {

constexpr char16_t kNomEvaluateur[] = u"ov_evaluateur_pac";

QString CheminEvaluateur(const TypeOptionsMoteurAutoProxy& options) {
  if (!options.programme.isEmpty()) return options.programme;
  return QCoreApplication::applicationDirPath() + u'/' + QString::fromUtf16(kNomEvaluateur);
}

// The public suffix list: the newest of the library's own and the system's
// file; none (no name walked) when neither loads.
const psl_ctx_t* SuffixesPublics() {
  // Loaded on the first call and kept until the program ends; C++ runs the initialiser once even
  // when several threads arrive together.
  static const psl_ctx_t* const liste = [] {
    const psl_ctx_t* derniere = psl_latest(nullptr);
    return derniere ? derniere : psl_builtin();
  }();
  return liste;
}

}  // namespace

TMoteurAutoProxy::TMoteurAutoProxy(TypeOptionsMoteurAutoProxy options) : FOptions(std::move(options)) {
  // The evaluator calls back through the captured pointer, so the engine must stay at one address
  // while the evaluator lives.
  FEvaluateur = std::make_unique<plateforme::TEvaluateurPac>(
      CheminEvaluateur(FOptions).toStdString(), [this](const std::string& hote) { return Resoudre(hote); },
      FOptions.limites);
}

TMoteurAutoProxy::~TMoteurAutoProxy() = default;

TMoteurAutoProxy& TMoteurAutoProxy::Defaut() {
  static TMoteurAutoProxy moteur;
  return moteur;
}

std::string TMoteurAutoProxy::Resoudre(const std::string& hote) const {
  return FOptions.resolveur ? FOptions.resolveur(hote) : plateforme::ResoudreNomPacSysteme(hote);
}

bool TMoteurAutoProxy::Script(const QString& urlConfig, QByteArray& scriptParam, QString& detailParam) {
  const QString cle = urlConfig.toLower();
  // Taken before any wait, so that garde can tell whether another fetch ended during this call.
  const int64_t debut = CompteurCourant();
  // A script kept; after the wait for another fetch, that fetch's outcome.
  const auto garde = [&](bool apresAttente) -> std::optional<bool> {
    const std::lock_guard verrou(FVerrou);
    const auto it = FScripts.constFind(cle);
    if (it == FScripts.constEnd()) return std::nullopt;
    // Only a success stays fresh. A failure is shared just with calls already waiting: one that
    // started at 1000 takes a failure stored at 1200, while one that starts at 1300 fetches again.
    const bool frais = it->ok && CompteurCourant() - it->instant < FOptions.dureeCacheMs;
    if (!frais && !(apresAttente && it->instant >= debut)) return std::nullopt;
    scriptParam = it->texte;
    detailParam = it->detail;
    return it->ok;
  };
  if (const std::optional<bool> ok = garde(false)) return *ok;
  // One fetch at a time: the evaluations that wait for it take its outcome.
  const std::lock_guard telechargement(FVerrouTelechargement);
  if (const std::optional<bool> ok = garde(true)) return *ok;
  TypeScript script;
  try {
    const TypeUrlDecomposee u = TypeUrlDecomposee::Create(urlConfig);
    TypeInfoCreationSessionClientsHttp creation;
    creation.UserAgent = FOptions.userAgent;
    // The script is what names the proxies, so it is fetched without one.
    creation.InfoProxy.GenreConfig = WINHTTP_ACCESS_TYPE_NO_PROXY;
    TSessionClientsHttp session(creation);
    TClientHttp client(&session, u.NomServeur, u.PortTcp);
    const IPtr<IAttente> attente(new TAttenteBloquante(false));
    TRequeteHttp requete(&client, attente.get(), u"GET"_qs, u.ParamUrl.isEmpty() ? u"/"_qs : u.ParamUrl + u.ExtraInfo,
                         u.Https, true, u"HTTP/1.1"_qs);
    requete.AffecterDelaiTotal(FOptions.delaiTelechargementMs);
    requete.DefinirTailleMaxReponse(kTailleMaxScriptPac);
    requete.Executer();
    FTelechargements.fetch_add(1, std::memory_order_relaxed);
    const QString statut = requete.LireEnteteReponse(WINHTTP_QUERY_STATUS_CODE);
    if (statut == u"200"_qs) {
      script.ok = true;
      script.texte = requete.FReponse;
    } else {
      script.detail = u"HTTP "_qs + statut;
    }
  } catch (const Exception& e) {
    script.detail = e.Message();
  }
  // Set after the fetch, whether it succeeded or not: the cache time runs from here, and waiting
  // calls compare it with their own start.
  script.instant = CompteurCourant();
  scriptParam = script.texte;
  detailParam = script.detail;
  const std::lock_guard verrou(FVerrou);
  FScripts.insert(cle, script);
  return script.ok;
}

bool TMoteurAutoProxy::GetProxyPourUrl(const QString& url, const QString& urlConfigParam, QString& proxies,
                                       uint32_t& code, QString& detail) {
  proxies.clear();
  code = 0;
  detail.clear();
  QString urlConfig = urlConfigParam;
  if (urlConfig.isEmpty() && !DetecterUrlConfig(kDetectionWpadDns, urlConfig)) {
    code = ERROR_WINHTTP_AUTODETECTION_FAILED;
    return false;
  }
  QByteArray script;
  if (!Script(urlConfig, script, detail)) {
    code = ERROR_WINHTTP_UNABLE_TO_DOWNLOAD_SCRIPT;
    return false;
  }
  TypeUrlDecomposee u;
  // A URL that does not parse leaves the host empty; the script still runs with the URL as given.
  const QString hote = u.TrySetUrlComplete(url) ? u.NomServeur : QString();
  std::string reponse, erreur;
  plateforme::TypeEchecEvaluationPac echec = plateforme::TypeEchecEvaluationPac::Aucun;
  if (!FEvaluateur->Evaluer(script.toStdString(), url.toStdString(), hote.toStdString(), reponse, erreur, &echec)) {
    code = echec == plateforme::TypeEchecEvaluationPac::Demarrage ? ERROR_WINHTTP_AUTO_PROXY_SERVICE_ERROR
                                                                  : ERROR_WINHTTP_BAD_AUTO_PROXY_SCRIPT;
    detail = QString::fromStdString(erreur);
    return false;
  }
  proxies = QString::fromStdString(plateforme::ProxiesDeReponsePac(reponse));
  return true;
}

bool TMoteurAutoProxy::DetecterUrlConfig(uint32_t cible, QString& url) {
  url.clear();
  if (!(cible & kDetectionWpadDns)) return false;
  const QString domaine = FOptions.suffixeDomaine.isEmpty() ? QString::fromStdString(plateforme::DomaineMachinePac())
                                                            : FOptions.suffixeDomaine;
  QStringList labels = domaine.toLower().split(u'.', Qt::SkipEmptyParts);
  // Never above the registrable domain: "wpad" under a public suffix
  // (wpad.co.uk, wpad.com.au) is whoever registers it.
  const QByteArray nom = labels.join(u'.').toUtf8();
  // The result points into nom, which must outlive it. It is null for an empty domain, for a name
  // that is itself a public suffix, or without a list, and the search then ends.
  const char* enregistrable = psl_registrable_domain(SuffixesPublics(), nom.constData());
  if (!enregistrable) return false;
  // For paris.example.co.uk the registrable domain is example.co.uk: two dots, so at least three
  // labels. The loop tries wpad.paris.example.co.uk, then wpad.example.co.uk, and stops before
  // co.uk.
  const qsizetype labelsMin = QByteArrayView(enregistrable).count('.') + 1;
  while (labels.size() >= labelsMin) {
    const QString hote = u"wpad."_qs + labels.join(u'.');
    // A name that resolves is enough here; whether it serves a script shows when Script fetches
    // it.
    if (!Resoudre(hote.toStdString()).empty()) {
      url = u"http://"_qs + hote + u"/wpad.dat"_qs;
      return true;
    }
    labels.removeFirst();
  }
  return false;
}

}  // namespace orvane
