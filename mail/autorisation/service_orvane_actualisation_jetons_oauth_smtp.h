// The background refresh of the OAuth2 tokens of an SMTP account, so that
// mail leaves without a user at the screen. Before it hands out SMTP
// settings, the e-mail settings store asks the service whether the
// account's access token is usable (VerifierJetons); when it expires within
// five minutes, the service posts the refresh_token grant to the token
// endpoint on a request thread of its own, and at idle writes the new
// tokens back through the store. The same request and reply reading also
// exist as one synchronous routine, for the test button of the settings.
//
//   IPtr<TServiceOrvaneActualisationJetonsOAuthSmtp> s = Creer<TServiceOrvaneActualisationJetonsOAuthSmtp>();
//   switch (s->VerifierJetons(store, pool)) { case emjJetonValide: ... }
//
// A refused request (400 or 401 with invalid_grant or invalid_client) is not
// sent again until the OAuth settings change; any other failure is tried
// again after ten minutes, or after the server's Retry-After when longer.
// Token values reach no trace. Main thread only; the request thread touches
// no settings.
#pragma once

#include "console/services/stockage_parametres_internet.h"
#include "contrats/clients_http.h"
#include "foundation/crypto/empreintes.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/source_compteur.h"
#include "http/service_requete_http_thread_secondaire.h"
#include "mail/autorisation/autorisation_oauth2.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <limits>

namespace orvane {

class IServiceOrvaneActualisationJetonsOAuthSmtp : public IServiceOrvane {
 public:
  OV_INTERFACE(IServiceOrvaneActualisationJetonsOAuthSmtp, IServiceOrvane, "{6F2F6C1E-85CF-4EB5-BC6E-1D04B867370C}")
  // A TypeEtatMajJetonsOAuth; starts a refresh when the access token
  // expires within five minutes and none may not be sent yet.
  virtual uint8_t VerifierJetons(IStockageParametresInternet* stockage, ISessionsClientsHttp* sessionsHttp) = 0;
  // No refresh starts any more, and none is checked again after its end.
  virtual void Arreter() = 0;
};

// The refresh starts when the access token expires within this margin.
inline constexpr int64_t kMargeActualisationJetonsMs = 300'000;
// A failed exchange is tried again after this delay at the earliest.
inline constexpr int64_t kDelaiNouvelEssaiJetonsMs = 600'000;
// The next attempt of a request refused for good.
inline constexpr TypeInstantCompteur kJamais = std::numeric_limits<int64_t>::max();

// "grant_type=refresh_token&client_id=A&client_secret=B&refresh_token=C" in
// UTF-8, each value in clear, encoded as a URL component; every key is
// there even when its value is empty.
QByteArray CorpsActualisationJetons(const TypeConfigOAuthSmtp& config);

// How a token reply was taken.
enum class TypeLectureReponseJetons : uint8_t {
  Acceptee,
  // 400 or 401 with the error invalid_grant or invalid_client: the same
  // request would be refused again.
  RefusDefinitif,
  // Any other status, media type or body.
  Refusee,
};

// Reads a token reply into config: only a status "200" with a media type
// beginning with "application/json" and a JSON object holding
// "access_token" and an "expires_in" of seconds (number or text) is
// accepted; the access token, its expiry (maintenant + expires_in × 1000)
// and the refresh token when given are then written together. Anything else
// leaves config untouched. Raises nothing.
TypeLectureReponseJetons LireReponseJetons(const QByteArray& reponse, const QString& statut, const QString& typeMedia,
                                           TypeConfigOAuthSmtp& config, TypeInstantCompteur maintenant);
// LireReponseJetons == Acceptee, at the current tick count.
bool LireReponseActualisationJetons(const QByteArray& reponse, const QString& statut, const QString& typeMedia,
                                    TypeConfigOAuthSmtp& config);

// The refresh posted on the calling thread through the pool's session,
// waiting with attente; true when the reply was accepted into config. Any
// failure, a refused endpoint included, gives false.
bool ActualiserJetonsOAuthSmtp(ISessionsClientsHttp* sessionsHttp, IAttente* attente, TypeConfigOAuthSmtp& config);

// The delay that a Retry-After value asks for, in milliseconds: seconds, or
// an HTTP date compared with the system clock; 0 when absent or unreadable.
int64_t DelaiRetryAfterMs(const QString& entetes);

// Frees itself at its last release. The tick source dates the expiries
// and the next attempts.
class TServiceOrvaneActualisationJetonsOAuthSmtp : public TServiceRequeteHttpThreadSecondaire,
                                                   public IServiceOrvaneActualisationJetonsOAuthSmtp {
 public:
  explicit TServiceOrvaneActualisationJetonsOAuthSmtp(TSourceCompteur source = SourceCompteurSysteme());
  ~TServiceOrvaneActualisationJetonsOAuthSmtp() override;

  uint8_t VerifierJetons(IStockageParametresInternet* stockage, ISessionsClientsHttp* sessionsHttp) override;
  void Arreter() override { FArret = true; }

  // True while a request thread is held (running, or ended and not yet collected).
  bool RequeteEnCours() const { return ThreadSecondaire() != nullptr; }
  bool Arrete() const { return FArret; }
  // Before it the same request is not sent again; 0 none, kJamais never.
  TypeInstantCompteur ProchainEssai() const { return FProchainEssai; }

  bool GetActif() override { return TServiceRequeteHttpThreadSecondaire::GetActif(); }
  // false also drops the store and pool kept for a request.
  void SetActif(bool actif) override;
  bool Traiter() override { return TServiceRequeteHttpThreadSecondaire::Traiter(); }
  bool Entrer() override { return TServiceRequeteHttpThreadSecondaire::Entrer(); }
  void Sortir() override { TServiceRequeteHttpThreadSecondaire::Sortir(); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
  // Every reply goes to the reading: a failed status is no exception here.
  void TraiterFinThread() override;
  // Checks again with the kept store and pool, unless stopped.
  void ApresTraitement() override;

 private:
  // Starts the refresh of these settings unless the same request may not
  // go yet: emjActualisationEnCours when it started, else emjActualisationImpossible.
  uint8_t Demarrer(IStockageParametresInternet* stockage, ISessionsClientsHttp* sessionsHttp,
                   const TypeConfigOAuthSmtp& config, TypeInstantCompteur maintenant);

  TSourceCompteur FSource;
  IPtr<IStockageParametresInternet> FStockage;
  IPtr<ISessionsClientsHttp> FSessionsHttp;
  bool FArret = false;
  QString FUrlRequete;
  TypeEmpreinteSha256 FEmpreinteRequete{};
  TypeInstantCompteur FProchainEssai = 0;
};

// The end of a wait for a refresh under way: reached once the service holds
// no request. The first ask of a stopping application stops the service when
// abandon is allowed; the wait still lasts until the request has ended.
class TConditionFinDAttenteMajJetonsOAuthSmtp : public TObjetInterfacable, public IConditionFinDAttente {
 public:
  TConditionFinDAttenteMajJetonsOAuthSmtp(TServiceOrvaneActualisationJetonsOAuthSmtp* service, bool abandonPossible);
  bool EstAtteinte(bool arretDemande, bool avantBlocage) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<TServiceOrvaneActualisationJetonsOAuthSmtp> FService;
  bool FAbandonPossible;
};

}  // namespace orvane
