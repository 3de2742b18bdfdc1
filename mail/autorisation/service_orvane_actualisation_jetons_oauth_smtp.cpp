/*
 * Renews the access token of an SMTP account by posting the refresh grant and reading the reply
 * into the account's settings. A blocking routine and a service share the same body builder and
 * reply reader. In the service, VerifierJetons judges the token's age and Demarrer records the
 * request and starts its thread; TraiterFinThread later judges the reply against the settings as
 * they then stand, and ApresTraitement checks once more. The address and body digest of the last
 * request, with FProchainEssai, decide whether an identical request may go again, so these three
 * fields must be kept in step.
 */
#include "mail/autorisation/service_orvane_actualisation_jetons_oauth_smtp.h"

#include "contrats/parametres_envoi_email.h"
#include "foundation/crypto/algorithmes_crypto.h"
#include "foundation/network/codage_url.h"
#include "foundation/network/requete_http.h"
#include "foundation/network/url_decomposee.h"
#include "serialisation/xml/utilitaire_json.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>

namespace orvane {

namespace {

constexpr char16_t kEnteteFormulaire[] = u"Content-Type: application/x-www-form-urlencoded";
// The time-outs of the background request: resolve, connect, send, receive.
constexpr int32_t kResolution = 0;
constexpr int32_t kConnexion = 60'000;
constexpr int32_t kEnvoi = 30'000;
constexpr int32_t kReception = 30'000;
// A Retry-After longer than this is read as this.
constexpr int64_t kRetryAfterMaxMs = 24 * 3'600'000LL;
// An "expires_in" beyond this many seconds is no lifetime.
constexpr int64_t kDureeVieMaxSecondes = 10LL * 365 * 24 * 3600;

// The service retains this digest between calls instead of the body, which holds the client secret
// and refresh token in clear. Equal digests are taken to mean the same request.
TypeEmpreinteSha256 Empreinte(const QByteArray& octets) {
  TypeEmpreinteSha256 e{};
  CalculerEmpreinteOctets(BCRYPT_SHA256_ALG_HANDLE, octets, e.data(), static_cast<int32_t>(e.size()));
  return e;
}

// The seconds of "expires_in": a non-negative integer, or its decimal text.
bool LireDureeVie(const TJSONValue& valeur, int64_t& secondes) {
  // The unsigned case comes first and is compared as uint64_t: a value above the int64_t range
  // would otherwise turn negative in the conversion. A fractional number such as 3600.5 matches
  // neither integer branch and is refused as not being text.
  if (valeur.is_number_unsigned()) {
    const uint64_t v = valeur.get<uint64_t>();
    if (v > uint64_t(kDureeVieMaxSecondes)) return false;
    secondes = int64_t(v);
    return true;
  }
  if (valeur.is_number_integer()) {
    secondes = valeur.get<int64_t>();
    return secondes >= 0 && secondes <= kDureeVieMaxSecondes;
  }
  if (!valeur.is_string()) return false;
  const std::string& texte = valeur.get_ref<const std::string&>();
  // Twelve digits at most keep std::stoll from overflowing. "3600" gives 3600, while "", "-1",
  // "+3600" and " 3600" are refused; "999999999999" passes here and fails the bound on the last
  // line.
  if (texte.empty() || texte.size() > 12 ||
      !std::all_of(texte.begin(), texte.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  secondes = std::stoll(texte);
  return secondes <= kDureeVieMaxSecondes;
}

// Both the status and the error code must agree, because this answer stops the same request for
// good. A 401 with an HTML page, or a 400 with another error code, stays open to a later attempt.
// A null json means that no JSON body was read.
bool EstRefusDefinitif(const QString& statut, const TJSONValue* json) {
  if (statut != u"400"_qs && statut != u"401"_qs) return false;
  if (!json || !json->is_object()) return false;
  const auto erreur = json->find("error");
  if (erreur == json->end() || !erreur->is_string()) return false;
  const std::string& code = erreur->get_ref<const std::string&>();
  return code == "invalid_grant" || code == "invalid_client";
}

}  // namespace

// The same settings must give the same bytes: Demarrer and TraiterFinThread compare digests of
// this body to recognise a request. A varying parameter, such as a time, would make each reply
// look outdated and defeat the retry delay.
QByteArray CorpsActualisationJetons(const TypeConfigOAuthSmtp& config) {
  const QString corps = u"grant_type=refresh_token&client_id="_qs + CoderUrlComposant(config.IdClient.EnClair()) +
                        u"&client_secret="_qs + CoderUrlComposant(config.SecretClient.EnClair()) +
                        u"&refresh_token="_qs + CoderUrlComposant(config.JetonActualisation.EnClair());
  return corps.toUtf8();
}

TypeLectureReponseJetons LireReponseJetons(const QByteArray& reponse, const QString& statut, const QString& typeMedia,
                                           TypeConfigOAuthSmtp& config, TypeInstantCompteur maintenant) {
  try {
    const bool json = typeMedia.startsWith(u"application/json"_qs);
    // Parsed before the status is looked at, since a refusal carries its error code in the body
    // too. The prefix test lets "application/json; charset=utf-8" through.
    const std::unique_ptr<TJSONObject> objet = json ? TJSONUtilitaire::Parse(QString::fromUtf8(reponse)) : nullptr;
    if (statut != u"200"_qs)
      return EstRefusDefinitif(statut, objet.get()) ? TypeLectureReponseJetons::RefusDefinitif
                                                    : TypeLectureReponseJetons::Refusee;
    if (!objet || !objet->is_object()) return TypeLectureReponseJetons::Refusee;
    const auto acces = objet->find("access_token");
    const auto duree = objet->find("expires_in");
    const auto actualisation = objet->find("refresh_token");
    int64_t secondes = 0;
    if (acces == objet->end() || !acces->is_string() || duree == objet->end() || !LireDureeVie(*duree, secondes))
      return TypeLectureReponseJetons::Refusee;
    // An absent refresh token is normal, but one present as anything other than text, null
    // included, refuses the whole reply.
    if (actualisation != objet->end() && !actualisation->is_string()) return TypeLectureReponseJetons::Refusee;
    // Every value made before any is written: never a new token with an old expiry.
    const TypeMotDePasseChiffre jetonAcces =
        TypeMotDePasseChiffre::Create(QString::fromStdString(acces->get_ref<const std::string&>()));
    // A server may renew the access token alone; the stored refresh token then stays in use.
    const TypeMotDePasseChiffre jetonActualisation =
        actualisation != objet->end()
            ? TypeMotDePasseChiffre::Create(QString::fromStdString(actualisation->get_ref<const std::string&>()))
            : config.JetonActualisation;
    config.JetonAcces = jetonAcces;
    // Ticks are milliseconds: at tick 1,000,000 an "expires_in" of 3600 gives an expiry of
    // 4,600,000.
    config.ExpirationJetonAcces = maintenant + secondes * 1000;
    config.JetonActualisation = jetonActualisation;
    return TypeLectureReponseJetons::Acceptee;
  } catch (...) {
    return TypeLectureReponseJetons::Refusee;
  }
}

// Dates the expiry with the system counter. The service calls LireReponseJetons directly instead,
// so that expiries come from the same FSource as its later comparisons.
bool LireReponseActualisationJetons(const QByteArray& reponse, const QString& statut, const QString& typeMedia,
                                    TypeConfigOAuthSmtp& config) {
  return LireReponseJetons(reponse, statut, typeMedia, config, CompteurCourant()) == TypeLectureReponseJetons::Acceptee;
}

// Keeps no memory of earlier attempts: it neither consults nor sets the service's FProchainEssai,
// so it also sends a request that the service is holding back. The address is checked before the
// body with its secrets is built.
bool ActualiserJetonsOAuthSmtp(ISessionsClientsHttp* sessionsHttp, IAttente* attente, TypeConfigOAuthSmtp& config) {
  try {
    if (!AdresseOAuthAcceptee(config.PointTermJeton)) return false;
    const TypeUrlDecomposee u = TypeUrlDecomposee::Create(config.PointTermJeton);
    TClientHttp client(sessionsHttp->GetSession(), u.NomServeur, u.PortTcp);
    TRequeteHttp requete(&client, attente, u"POST"_qs, u.ParamUrl + u.ExtraInfo, u.Https, false, u"HTTP/1.1"_qs);
    requete.DefinirTailleMaxReponse(kTailleMaxReponseOAuth);
    requete.Executer(CorpsActualisationJetons(config), QString::fromUtf16(kEnteteFormulaire), true);
    return LireReponseActualisationJetons(requete.FReponse, requete.LireEnteteReponse(WINHTTP_QUERY_STATUS_CODE),
                                          requete.LireEnteteReponse(WINHTTP_QUERY_CONTENT_TYPE), config);
  } catch (...) {
    return false;
  }
}

// Takes the raw header block, one header to a line. The first Retry-After line decides, even when
// its value is unreadable and gives 0. Lines without a colon, such as the status line, are passed
// over.
int64_t DelaiRetryAfterMs(const QString& entetes) {
  for (const QString& ligne : entetes.split(u"\r\n"_qs)) {
    const qsizetype deuxPoints = ligne.indexOf(u':');
    if (deuxPoints <= 0 || ligne.left(deuxPoints).trimmed().compare(u"Retry-After"_qs, Qt::CaseInsensitive) != 0)
      continue;
    const QString valeur = ligne.mid(deuxPoints + 1).trimmed();
    bool nombre = false;
    const qlonglong secondes = valeur.toLongLong(&nombre);
    int64_t delai = 0;
    if (nombre) {
      // Capped in seconds before the multiplication, which therefore cannot overflow: "120" gives
      // 120,000 and "999999" gives 86,400,000. A number too long for toLongLong is tried as a date
      // and ends as 0.
      delai = secondes > 0 ? std::min<int64_t>(secondes, kRetryAfterMaxMs / 1000) * 1000 : 0;
    } else {
      // HTTP dates end with "GMT", which the RFC 2822 reader takes as +0000.
      QString date822 = valeur;
      if (date822.endsWith(u" GMT"_qs)) date822 = date822.chopped(4) + u" +0000"_qs;
      const QDateTime date = QDateTime::fromString(date822, Qt::RFC2822Date);
      if (date.isValid()) delai = QDateTime::currentDateTimeUtc().msecsTo(date);
    }
    // A date already past gives a negative difference, raised here to 0; one several days ahead is
    // cut to 24 hours.
    return std::clamp<int64_t>(delai, 0, kRetryAfterMaxMs);
  }
  return 0;
}

// ---- TServiceOrvaneActualisationJetonsOAuthSmtp

TServiceOrvaneActualisationJetonsOAuthSmtp::TServiceOrvaneActualisationJetonsOAuthSmtp(TSourceCompteur source)
    : FSource(std::move(source)) {}

TServiceOrvaneActualisationJetonsOAuthSmtp::~TServiceOrvaneActualisationJetonsOAuthSmtp() = default;

uint8_t TServiceOrvaneActualisationJetonsOAuthSmtp::VerifierJetons(IStockageParametresInternet* stockage,
                                                                   ISessionsClientsHttp* sessionsHttp) {
  if (stockage->GetComptesExpediteur().EnvoyerSurLeServeur) return emjEnvoiParLeServeur;
  const TypeConfigSmtp config = stockage->GetConfigSmtp();
  if (ParametresIncomplets(config)) return emjParametresIncomplets;
  if (!config.AvecAuthentification || config.GenreAuthentification != TypeGenreAuthentificationSmtp::gasOAuth)
    return emjSansOAuth;
  const TypeInstantCompteur maintenant = FSource();
  const TypeInstantCompteur expiration = config.ConfigOAuth.ExpirationJetonAcces;
  // With an expiry at tick 4,600,000, a call at 4,200,000 stops here, since 4,500,000 is still
  // below it; a call at 4,400,000 goes on to the refresh.
  if (maintenant + kMargeActualisationJetonsMs < expiration) return emjJetonValide;

  // A held request is reported before the stop flag is looked at, so a stopped service still says
  // that its last refresh is under way.
  const uint8_t etat = RequeteEnCours() ? uint8_t(emjActualisationEnCours)
                       : FArret         ? uint8_t(emjActualisationImpossible)
                                        : Demarrer(stockage, sessionsHttp, config.ConfigOAuth, maintenant);
  // Inside the margin the old token still works, so the caller is told it is valid whether the
  // refresh started, was held back or is impossible. The refresh state shows only once the token
  // has expired.
  return maintenant < expiration ? uint8_t(emjJetonValide) : etat;
}

uint8_t TServiceOrvaneActualisationJetonsOAuthSmtp::Demarrer(IStockageParametresInternet* stockage,
                                                             ISessionsClientsHttp* sessionsHttp,
                                                             const TypeConfigOAuthSmtp& config,
                                                             TypeInstantCompteur maintenant) {
  const QString url = config.PointTermJeton;
  const QByteArray corps = CorpsActualisationJetons(config);
  const TypeEmpreinteSha256 empreinte = Empreinte(corps);
  // Only the identical request is held back. A changed address, client, secret or refresh token
  // goes at once, even when FProchainEssai is kJamais. The address is compared apart because the
  // body does not contain it.
  if (maintenant < FProchainEssai && url == FUrlRequete && empreinte == FEmpreinteRequete)
    return emjActualisationImpossible;
  // Recorded before the address check, so that the kJamais set below applies to this very request.
  FUrlRequete = url;
  FEmpreinteRequete = empreinte;
  if (!AdresseOAuthAcceptee(url)) {
    // No secret goes to that address: refused until the settings change.
    FProchainEssai = kJamais;
    return emjActualisationImpossible;
  }
  // Kept until the thread's end is handled, when TraiterFinThread needs the store and
  // ApresTraitement needs both.
  FStockage = stockage;
  FSessionsHttp = sessionsHttp;
  auto* thread = new TThreadRequeteHttp(sessionsHttp, url, u"POST"_qs, QString::fromUtf16(kEnteteFormulaire), corps,
                                        kResolution, kConnexion, kEnvoi, kReception);
  SetThreadSecondaire(thread);
  thread->Start();
  AjouterAuxServicesApplication();
  return emjActualisationEnCours;
}

void TServiceOrvaneActualisationJetonsOAuthSmtp::TraiterFinThread() {
  auto* thread = static_cast<TThreadRequeteHttp*>(ThreadSecondaire());
  const TExceptionNonGeree exception = thread->GetExceptionNonGeree(true, false);
  // SetActif(false) has dropped the store: the reply is discarded and the retry state stays as it
  // was.
  if (!FStockage) return;
  // Read afresh, not remembered from the start: SetConfigSmtp writes the whole configuration back,
  // and an older copy would undo other SMTP settings edited during the request.
  TypeConfigSmtp config = FStockage->GetConfigSmtp();
  // Settings changed during the request: its reply belongs to no one.
  if (config.ConfigOAuth.PointTermJeton != FUrlRequete ||
      Empreinte(CorpsActualisationJetons(config.ConfigOAuth)) != FEmpreinteRequete)
    return;
  const TypeInstantCompteur maintenant = FSource();
  if (exception) {
    FProchainEssai = maintenant + kDelaiNouvelEssaiJetonsMs;
    return;
  }
  switch (LireReponseJetons(thread->FReponse, thread->FStatutReponse, thread->FTypeMimeReponse, config.ConfigOAuth,
                            maintenant)) {
    case TypeLectureReponseJetons::Acceptee:
      // Clears a delay left by earlier settings. When the server sends no new refresh token, the
      // next refresh has the same digest, and a leftover kJamais would block it.
      FProchainEssai = 0;
      FStockage->SetConfigSmtp(config);
      break;
    case TypeLectureReponseJetons::RefusDefinitif: FProchainEssai = kJamais; break;
    case TypeLectureReponseJetons::Refusee:
      // The longer delay wins: a Retry-After of 120 s still waits ten minutes, one of 1800 s waits
      // thirty.
      FProchainEssai = maintenant + std::max(kDelaiNouvelEssaiJetonsMs, DelaiRetryAfterMs(thread->FEntetesReponse));
      break;
  }
}

// The references leave the fields before the check, because VerifierJetons may reach Demarrer,
// which stores new ones; clearing the fields afterwards would lose those. The check picks up
// settings changed during the request. After a failed exchange, FProchainEssai keeps it from
// sending the same request straight away.
void TServiceOrvaneActualisationJetonsOAuthSmtp::ApresTraitement() {
  const IPtr<IStockageParametresInternet> stockage = std::move(FStockage);
  const IPtr<ISessionsClientsHttp> sessions = std::move(FSessionsHttp);
  if (!FArret && stockage) VerifierJetons(stockage.get(), sessions.get());
}

// Without the store, TraiterFinThread ignores a reply that still arrives and ApresTraitement
// checks nothing.
void TServiceOrvaneActualisationJetonsOAuthSmtp::SetActif(bool actif) {
  TServiceRequeteHttpThreadSecondaire::SetActif(actif);
  if (actif) return;
  FStockage = nullptr;
  FSessionsHttp = nullptr;
}

bool TServiceOrvaneActualisationJetonsOAuthSmtp::GetInterface(const TGUID& iid, void** objet) {
  // Through the interface itself: the object holds two IServiceOrvane bases.
  auto* service = static_cast<IServiceOrvaneActualisationJetonsOAuthSmtp*>(this);
  return RepondreInterfaces<IServiceOrvaneActualisationJetonsOAuthSmtp>(service, iid, objet) ||
         TServiceRequeteHttpThreadSecondaire::GetInterface(iid, objet);
}

// ---- TConditionFinDAttenteMajJetonsOAuthSmtp

TConditionFinDAttenteMajJetonsOAuthSmtp::TConditionFinDAttenteMajJetonsOAuthSmtp(
    TServiceOrvaneActualisationJetonsOAuthSmtp* service, bool abandonPossible)
    : TObjetInterfacable(true), FService(service), FAbandonPossible(abandonPossible) {}

// Arreter only sets a flag and does not cut the request short, hence the result still depends on
// the thread. Its effect is that ApresTraitement starts no follow-up request, which would prolong
// the wait. Clearing FAbandonPossible makes the stop happen once.
bool TConditionFinDAttenteMajJetonsOAuthSmtp::EstAtteinte(bool arretDemande, bool) {
  if (arretDemande && FAbandonPossible) {
    FService->Arreter();
    FAbandonPossible = false;
  }
  return !FService->RequeteEnCours();
}

bool TConditionFinDAttenteMajJetonsOAuthSmtp::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
