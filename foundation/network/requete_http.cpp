/*
 * Runs an HTTP exchange in a blocking style on top of a client that reports its progress by
 * notifications. The request's constructor turns the session's settings into a started request
 * with its proxy; Executer then sends it and loops, taking queued notifications and answering each
 * with the next step, from sending to the read that returns an empty block. The client's callback
 * and the loop share a queue guarded by a mutex and two atomic flags, which the callback holds
 * only weakly. Calls refused by the client leave their code in errno, which becomes an
 * EExceptionWinhttp. The destructor waits for the closing notification before the session is told
 * that the request has ended.
 */
#include "foundation/network/requete_http.h"

#include "foundation/base/format.h"
#include "foundation/crypto/identification_tls.h"
#include "foundation/network/proxies_http.h"
#include "foundation/systeme/attente_bloquante.h"
#include "foundation/systeme/fichiers.h"

#include <cerrno>
#include <cstring>

namespace orvane {

namespace {

using namespace plateforme;

// The smallest read size asked for, in bytes.
constexpr uint32_t kTailleLecture = 8192;
// Schemes outside this mask are dropped from a proxy's offer, and credentials naming only such
// schemes are not used.
constexpr uint32_t kSchemasPossibles = WINHTTP_AUTH_SCHEME_BASIC | WINHTTP_AUTH_SCHEME_DIGEST;

bool EstControle(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

// A token of HTTP: a verb or a header's name.
bool EstJeton(QStringView texte) {
  // An empty verb or header name is refused, so callers need no test of their own.
  if (texte.isEmpty()) return false;
  for (const QChar c : texte) {
    if (EstControle(c) || c.unicode() > 0x7E || c == u' ') return false;
    if (QStringView(u"()<>@,;:\\\"/[]?={}").contains(c)) return false;
  }
  return true;
}

// "Name: value" lines separated by CR LF (one final CR LF allowed), no
// CR, LF or NUL elsewhere.
bool EntetesValides(const QString& entetes) {
  // No extra headers at all is valid.
  if (entetes.isEmpty()) return true;
  // "A: 1\r\nB: 2\r\n" splits into three pieces, the last one empty; that is the one empty piece
  // accepted. An empty line elsewhere would end the header section early and turn the rest into
  // body.
  const QList<QStringView> lignes = QStringView(entetes).split(u"\r\n");
  for (qsizetype i = 0; i < lignes.size(); ++i) {
    const QStringView ligne = lignes[i];
    if (ligne.isEmpty()) {
      if (i == lignes.size() - 1) continue;
      return false;
    }
    const qsizetype deuxPoints = ligne.indexOf(u':');
    // Position 0 means an empty name and -1 means no colon; both are refused.
    if (deuxPoints <= 0 || !EstJeton(ligne.left(deuxPoints))) return false;
    // The split removed the CR LF pairs, so a CR or LF found here stands alone.
    for (const QChar c : ligne.mid(deuxPoints + 1))
      if (c == u'\r' || c == u'\n' || c.unicode() == 0) return false;
  }
  return true;
}

// Refuses control characters, tab included, and accepts an empty text. It also serves for the user
// agent, the server name and the HTTP version, which like the path end up in the request.
bool CheminValide(const QString& chemin) {
  for (const QChar c : chemin)
    if (EstControle(c)) return false;
  return true;
}

// Names the call that a failed notification refers to, for the exception's text; an unknown value
// gives an empty name.
QString NomApi(uint64_t api) {
  switch (api) {
    case API_RECEIVE_RESPONSE: return u"API_RECEIVE_RESPONSE"_qs;
    case API_QUERY_DATA_AVAILABLE: return u"API_QUERY_DATA_AVAILABLE"_qs;
    case API_READ_DATA: return u"API_READ_DATA"_qs;
    case API_WRITE_DATA: return u"API_WRITE_DATA"_qs;
    case API_SEND_REQUEST: return u"API_SEND_REQUEST"_qs;
    default: return QString();
  }
}

// Reads a count carried in a notification's bytes, in the machine's own byte order. The copy
// avoids any alignment demand on the buffer, and a parameter shorter than four bytes counts as 0.
uint32_t Cardinal32(const QByteArray& octets) {
  uint32_t n = 0;
  if (octets.size() >= qsizetype(sizeof n)) std::memcpy(&n, octets.constData(), sizeof n);
  return n;
}

// Must be called right after the failed call, before anything else can change errno.
[[noreturn]] void LeverDerniereErreur(const QString& fonction) { throw EExceptionWinhttp(uint32_t(errno), fonction); }

// The proxy of a named-proxy list that serves the scheme.
QString ProxyDeListe(const QString& liste, bool https) {
  // With "http=p1:3128" an https request gets "", so it has no proxy from this list.
  return ProxyPourProtocole(ChaineEnProxiesHttp(liste), https ? u"https"_qs : u"http"_qs);
}

}  // namespace

// ---------------------------------------------------------------------------

TypeInfoAuthHttp TypeInfoAuthHttp::Dupliquer() const {
  // Login and password are duplicated through their own methods, so the copy does not depend on
  // the life of the original.
  TypeInfoAuthHttp copie;
  copie.Schema = Schema;
  copie.Identifiant = Identifiant.Dupliquer();
  copie.MotDePasse = MotDePasse.Dupliquer();
  return copie;
}

TypeInfoProxyHttp TypeInfoProxyHttp::GetConfigProxyParDefaut() {
  TypeInfoProxyHttp info;
  if (!LireConfigProxyParDefaut(info.GenreConfig, info.ServeurProxy, info.PasDeProxyPour))
    LeverDerniereErreur(u"WinHttpGetDefaultProxyConfiguration"_qs);
  return info;
}

void TypeInfoProxyHttp::SetConfigProxyParDefaut(const TypeInfoProxyHttp& info) {
  if (!EcrireConfigProxyParDefaut(info.GenreConfig, info.ServeurProxy, info.PasDeProxyPour))
    LeverDerniereErreur(u"WinHttpSetDefaultProxyConfiguration"_qs);
}

// ---------------------------------------------------------------------------

TSessionClientsHttp::TSessionClientsHttp(const TypeInfoCreationSessionClientsHttp& infoCreation)
    : FInfoCreation(infoCreation) {
  if (!CheminValide(FInfoCreation.UserAgent)) throw EExceptionWinhttp(ERROR_WINHTTP_INVALID_HEADER, u"WinHttpOpen"_qs);
  AppliquerProtocoles();
}

TSessionClientsHttp::~TSessionClientsHttp() = default;

// Computes the protocol bits from the creation settings. By default that is TLS 1.2 and 1.3;
// SansSupportTls1_3 leaves 1.2 alone, and AnciennesVersionsTLS adds 1.0 and 1.1. When the system's
// versions are wanted the result is 0 and the two other flags have no effect.
void TSessionClientsHttp::AppliquerProtocoles() {
  if (FInfoCreation.UtiliserVersionsTLSDuSysteme) {
    FProtocolesTls = 0;
    return;
  }
  FProtocolesTls = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;
  if (!FInfoCreation.SansSupportTls1_3) FProtocolesTls |= WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3;
  if (FInfoCreation.AnciennesVersionsTLS)
    FProtocolesTls |= WINHTTP_FLAG_SECURE_PROTOCOL_TLS1 | WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_1;
}

// Requests read the session's settings when they are constructed, so those already open keep their
// proxy and protocols. The protocol bits depend on the TLS flags alone and are recomputed only
// when the old-TLS flag changes.
void TSessionClientsHttp::Reconfigurer(const TypeInfoProxyHttp& infoProxy, bool anciennesVersionsTLS) {
  if (infoProxy != FInfoCreation.InfoProxy) FInfoCreation.InfoProxy = infoProxy;
  if (anciennesVersionsTLS != FInfoCreation.AnciennesVersionsTLS) {
    FInfoCreation.AnciennesVersionsTLS = anciennesVersionsTLS;
    AppliquerProtocoles();
  }
}

bool TSessionClientsHttp::TryGetProxyPourServeur(const QString&, uint16_t, bool, IAttente*, QString& proxy) {
  // Cleared even though the answer is false, because the request keeps this text as its known
  // proxy in both cases.
  proxy.clear();
  return false;
}

bool TSessionClientsHttp::TryGetInfoAuthProxy(const QString&, uint32_t, uint32_t, TypeInfoAuthHttp&) { return false; }

// ---------------------------------------------------------------------------

TClientHttp::TClientHttp(TSessionClientsHttp* session, const QString& nomServeur, uint16_t portTcp)
    : FSession(session), FNomServeur(nomServeur), FPortTcp(portTcp) {
  if (nomServeur.isEmpty() || !CheminValide(nomServeur))
    throw EExceptionWinhttp(ERROR_WINHTTP_INVALID_URL, u"WinHttpConnect"_qs);
}

// ---------------------------------------------------------------------------

TConditionFinDAttenteRequeteHttp::TConditionFinDAttenteRequeteHttp(const std::atomic<bool>* notificationEnAttente,
                                                                   const std::atomic<bool>* interrompue)
    : TObjetInterfacable(true), FNotificationEnAttente(notificationEnAttente), FInterrompue(interrompue) {}

bool TConditionFinDAttenteRequeteHttp::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

// A pending notification comes first and ends the wait without recording a stop, so the loop
// handles what has arrived before it gives up. Without the interruption flag, as in the
// destructor's wait, neither a stop nor an interruption ends the wait.
bool TConditionFinDAttenteRequeteHttp::EstAtteinte(bool arretDemande, bool /*avantBlocage*/) {
  if (*FNotificationEnAttente) return true;
  if (!FInterrompue) return false;
  // Kept once seen, so that Attendre can still read it after the wait has returned.
  FArretDemande = FArretDemande || arretDemande;
  return arretDemande || *FInterrompue;
}

// ---------------------------------------------------------------------------

TRequeteHttp::TRequeteHttp(TClientHttp* client, IAttente* attente, const QString& methode, const QString& paramUrl,
                           bool https, bool pragmaNoCache, const QString& versionHttp)
    : FClient(client), FAttente(attente), FFile(std::make_shared<TypeFile>()), FVersionHttpAttendue(versionHttp) {
  // Checked before the session counts the request, so a refusal here needs no TerminerRequete.
  if (!EstJeton(methode) || !CheminValide(paramUrl) || !CheminValide(versionHttp))
    throw EExceptionWinhttp(ERROR_WINHTTP_INVALID_HEADER, u"WinHttpOpenRequest"_qs);
  FFile->FReveil = attente;
  // From here on the session counts this request. The destructor does not run when a constructor
  // throws, so the catch block below must make the matching TerminerRequete call.
  FClient->DebuterRequete();
  try {
    TSessionClientsHttp* session = FClient->Session();
    const TypeInfoCreationSessionClientsHttp& info = session->InfoCreation();
    TypeCreationRequeteCurl creation;
    creation.UserAgent = info.UserAgent;
    creation.Hote = FClient->NomServeur();
    creation.Port = FClient->PortTcp();
    creation.Https = https;
    creation.Verbe = methode;
    creation.Chemin = paramUrl;
    creation.Version = versionHttp;
    creation.SansCache = pragmaNoCache;
    creation.ProtocolesTls = session->ProtocolesTls();
    // The old-TLS flag has no effect when the system's versions are in use, as in
    // AppliquerProtocoles. It is captured by value, so the preparation does not rely on the
    // session's settings staying unchanged.
    const bool anciennes = info.AnciennesVersionsTLS && !info.UtiliserVersionsTLSDuSysteme;
    creation.PreparationTls = [anciennes](void* contexte) {
      return PreparerContexteClientTLS(static_cast<SSL_CTX*>(contexte), anciennes);
    };
    FRequete = std::make_unique<TypeRequeteCurl>(creation);

    // The session's proxy; the default configuration stands for an
    // automatic one.
    TypeInfoProxyHttp proxySession = info.InfoProxy;
    if (proxySession.GenreConfig == WINHTTP_ACCESS_TYPE_DEFAULT_PROXY ||
        proxySession.GenreConfig == WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY)
      proxySession = TypeInfoProxyHttp::GetConfigProxyParDefaut();
    // Stays empty unless the configuration names a proxy for this scheme; an empty text means a
    // request without proxy.
    QString proxy;
    if (proxySession.GenreConfig == WINHTTP_ACCESS_TYPE_NAMED_PROXY)
      proxy = ProxyDeListe(proxySession.ServeurProxy, https);
    // The hook may fill FProxy and still answer false: the session's own proxy is then used, while
    // FProxy still serves to look up credentials. Only a true answer replaces the proxy.
    if (FClient->TryGetProxyPourServeur(https, attente, FProxy)) proxy = ProxyDeListe(FProxy, https);
    FRequete->DefinirProxy(proxy);

    // Pre-emptive credentials.
    if (!FProxy.isEmpty()) {
      // Zero for both scheme arguments tells the hook that no challenge has been received yet.
      // These credentials are recorded like later ones, so a 407 that brings the same ones again
      // ends the exchange.
      TypeInfoAuthHttp auth;
      if (FClient->TryGetInfoAuthProxy(FProxy, 0, 0, auth) && (auth.Schema & kSchemasPossibles)) SetInfoAuthProxy(auth);
    }

    // Held weakly so that a callback arriving after the request is gone finds nothing and returns.
    std::weak_ptr<TypeFile> file = FFile;
    FRequete->DefinirRappel([file](uint32_t statut, const QByteArray& information) {
      const std::shared_ptr<TypeFile> f = file.lock();
      if (!f) return;
      {
        // The notification is queued before the flag is raised. In the other order the loop could
        // clear the flag, find an empty queue and go to sleep with the notification left behind.
        std::lock_guard<std::mutex> l(f->FSectionCritique);
        f->FNotifications.append({statut, information});
      }
      f->FNotificationEnAttente = true;
    });
    // Another thread's notifications wake the waiter once for a batch
    // not yet taken; the request's own thread takes its own on its next turn.
    FRequete->DefinirReveil([file] {
      const std::shared_ptr<TypeFile> f = file.lock();
      // The exchange lets one wake-up through per batch; PrendreNotifications lowers the flag to
      // allow the next one.
      if (f && f->FNotificationEnAttente && !f->FReveilDonne.exchange(true)) f->FReveil->Reveiller(nullptr);
    });
    // A thread that only blocks while it waits may run its exchange itself.
    if (const auto* bloquante = dynamic_cast<const TAttenteBloquante*>(attente))
      FEvenementAttente = bloquante->EvenementSondable();
    // Started last, once the proxy, the credentials and both callbacks are in place. The argument
    // says whether this thread has an event on which it can drive the transfers itself.
    FRequete->DemarrerALaConduite(FEvenementAttente >= 0);
    FCallbackActive = true;
  } catch (...) {
    // The client's request is destroyed before the session is told that it ended, the same order
    // as in the destructor.
    FRequete.reset();
    FClient->TerminerRequete();
    throw;
  }
}

TRequeteHttp::~TRequeteHttp() {
  try {
    FRequete->Fermer();
    if (FCallbackActive) {
      bool ferme = false;
      while (!ferme) {
        // Not interruptible: an application stop or an earlier Interrompre must not cut short the
        // wait for the closing notification.
        if (!FFile->FNotificationEnAttente) Attendre(false);
        // Other notifications still in the queue are dropped; only the closing one matters now.
        for (const TypeNotificationCallbackWinHttp& n : PrendreNotifications())
          ferme = ferme || n.Genre == WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING;
      }
    }
  } catch (...) {
    // A destructor raises nothing; the closing notification comes anyway.
  }
  FRequete.reset();
  FClient->TerminerRequete();
}

// Takes the whole queue at once. Both flags are lowered before the queue is emptied: a
// notification added in between is either in this batch, with its flag left raised for one empty
// turn, or announced for the next. Lowering them afterwards could erase the announcement of one
// not taken.
QList<TypeNotificationCallbackWinHttp> TRequeteHttp::PrendreNotifications() {
  FFile->FReveilDonne = false;
  FFile->FNotificationEnAttente = false;
  std::lock_guard<std::mutex> l(FFile->FSectionCritique);
  QList<TypeNotificationCallbackWinHttp> lot;
  lot.swap(FFile->FNotifications);
  return lot;
}

bool TRequeteHttp::Attendre(bool interruptible) {
  // The transfers run on this thread only when there is a reason to wait; a notification already
  // queued or an interruption goes straight to the condition below.
  if (FEvenementAttente >= 0 && !FFile->FNotificationEnAttente && !(interruptible && FInterrompue))
    FRequete->Conduire(FEvenementAttente);
  auto* objet =
      Creer<TConditionFinDAttenteRequeteHttp>(&FFile->FNotificationEnAttente, interruptible ? &FInterrompue : nullptr);
  // Holds the condition object during the wait and until its stop flag has been read through
  // objet.
  IPtr<IConditionFinDAttente> condition(objet);
  FAttente->Attendre(condition.get(), 0);
  return objet->ArretDemande();
}

void TRequeteHttp::Envoyer(const QByteArray& donnees, const QString& entetes, uint32_t total) {
  if (FRequete->Envoyer(entetes, donnees, total)) return;
  // Saved at once, since the second attempt below may change errno.
  const uint32_t code = uint32_t(errno);
  // The client may ask for the same request to be sent again; this is done once, immediately.
  if (code == ERROR_WINHTTP_RESEND_REQUEST && FRequete->Envoyer(entetes, donnees, total)) return;
  if (code == SEC_E_BUFFER_TOO_SMALL) {
    throw EExceptionWinhttp(
        code, Format(u"SEC_E_BUFFER_TOO_SMALL - WinHttpSendRequest dwHeadersLength=%0:d, dwOptionalLength=%1:d, "
                     u"dwTotalLength=%2:d",
                     {int(entetes.size()), int(donnees.size()), int(total)}));
  }
  throw EExceptionWinhttp(code, u"WinHttpSendRequest"_qs);
}

void TRequeteHttp::Executer(const QByteArray& donneesParam, const QString& entetesSupplementaires,
                            bool verifierVersionHttp, uint32_t tailleTotale,
                            const TGetDonneesAEnvoyer& donneesAEnvoyerCallback) {
  if (!EntetesValides(entetesSupplementaires))
    throw EExceptionWinhttp(ERROR_WINHTTP_INVALID_HEADER, u"WinHttpSendRequest"_qs);
  // The announced body length: the explicit total, or the size of the data passed when the total
  // is 0.
  const uint32_t total = tailleTotale ? tailleTotale : uint32_t(donneesParam.size());
  const bool parBlocs = donneesAEnvoyerCallback && total != 0;
  uint32_t ecrits = 0;
  const QByteArray& donnees = donneesParam;

  const auto ecrireBloc = [&] {
    // Kept in a member so that the block outlives this call. The callback receives the bytes
    // written so far by blocks, without those sent along with the headers.
    FTamponWriteData = donneesAEnvoyerCallback(ecrits);
    if (FTamponWriteData.isEmpty() || !FRequete->EcrireDonnees(FTamponWriteData)) {
      // An empty block while bytes are still due cannot complete the announced length. No client
      // call has failed here, so errno is set by hand for the exception.
      if (FTamponWriteData.isEmpty()) errno = int(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
      LeverDerniereErreur(u"WinHttpWriteData"_qs);
    }
  };
  const auto recevoir = [&] {
    if (!FRequete->RecevoirReponse()) LeverDerniereErreur(u"WinHttpReceiveResponse"_qs);
  };
  // At least the bytes said to be there: a body taken whole comes in one block.
  const auto lire = [&](uint32_t disponibles) {
    // With 20000 bytes announced it asks for 20000; with 0 or 500 it asks for 8192.
    if (!FRequete->LireDonnees(std::max(kTailleLecture, disponibles))) LeverDerniereErreur(u"WinHttpReadData"_qs);
  };
  const auto renvoyer = [&] {
    // The body starts again from its first byte, so the callback must be able to give its blocks a
    // second time.
    ecrits = 0;
    Envoyer(donnees, entetesSupplementaires, total);
  };

  FRequete->DefinirTailleMaxCorps(uint64_t(FTailleMaxReponse));
  // The response is gathered whole by the library's runner, which then hands
  // it over once, unless the body is written in blocks meanwhile.
  FRequete->RecevoirCorpsEntier(!parBlocs);
  Envoyer(donnees, entetesSupplementaires, total);
  bool fini = false;
  while (!fini) {
    // Notifications given on this thread are taken without a wait.
    const bool arret = FFile->FNotificationEnAttente ? false : Attendre(true);
    const QList<TypeNotificationCallbackWinHttp> lot = PrendreNotifications();
    if (lot.isEmpty()) {
      // Looked at only when no notification is left, so a batch already received is handled first.
      // An interruption takes precedence over an application stop.
      if (FInterrompue) throw EAbort(SRequeteHttpInterrompue);
      if (arret) throw ExceptionArretApplication();
      // A pending flag set for a notification already taken with the last batch.
      continue;
    }
    for (const TypeNotificationCallbackWinHttp& n : lot) {
      switch (n.Genre) {
        case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
          // The headers and the initial data are sent; either the first block follows or the
          // response is awaited.
          if (parBlocs) {
            ecrireBloc();
          } else {
            recevoir();
          }
          break;
        case WINHTTP_CALLBACK_STATUS_WRITE_COMPLETE:
          ecrits += Cardinal32(n.Parametre);
          // The initial data counts towards the total. With 100 bytes of it, a total of 1000 and
          // blocks of 400, 500 and then 900 are below 1000, so a third block is asked for. The
          // 64-bit sum cannot wrap.
          if (uint64_t(ecrits) + uint64_t(donnees.size()) < total) {
            ecrireBloc();
          } else {
            recevoir();
          }
          break;
        case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
          if (!FRequete->DonneesDisponibles()) LeverDerniereErreur(u"WinHttpQueryDataAvailable"_qs);
          break;
        case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE: lire(Cardinal32(n.Parametre)); break;
        case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
          // A non-empty block leads to another read; an empty one marks the end of the body, and
          // only then is the status examined.
          if (!n.Parametre.isEmpty()) {
            // The first block is shared, not copied.
            if (FReponse.isEmpty())
              FReponse = n.Parametre;
            else
              FReponse += n.Parametre;
            lire(0);
          } else if (LireEnteteReponse(WINHTTP_QUERY_STATUS_CODE) == u"407"_qs) {
            // True means the request was sent again, so the loop goes on with the new exchange and
            // the blocks restart from 0. Otherwise the 407 and its body are the final response.
            if (RepondreAuthentificationProxy(donnees, entetesSupplementaires, total)) {
              ecrits = 0;
            } else {
              fini = true;
            }
          } else {
            fini = true;
          }
          break;
        case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR: {
          TypeResultatAsynchrone r;
          // The copy is bounded by both sizes, so a short parameter is not read past its end.
          std::memcpy(&r, n.Parametre.constData(), std::min<size_t>(sizeof r, size_t(n.Parametre.size())));
          if (r.dwError == ERROR_WINHTTP_RESEND_REQUEST) {
            renvoyer();
          } else if (r.dwError == ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED) {
            // The server asks for a certificate: the request is sent again with none set.
            FRequete->DefinirCertificatClient(nullptr);
            renvoyer();
          } else if (r.dwError == ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW) {
            throw EExceptionWinhttp(
                r.dwError, NomApi(r.dwResult),
                Format(SReponseHttpTropLongue, {TFile::TailleEnChaine(uint64_t(FTailleMaxReponse))}));
          } else {
            // Other errors end the exchange, under the name of the call that the notification
            // reports.
            throw EExceptionWinhttp(r.dwError, NomApi(r.dwResult));
          }
          break;
        }
        default: break;
      }
    }
  }
  if (verifierVersionHttp) VerifierVersionHttp();
}

bool TRequeteHttp::RepondreAuthentificationProxy(const QByteArray& donnees, const QString& entetes, uint32_t total) {
  uint32_t supportes = 0;
  uint32_t premier = 0;
  // When the schemes cannot be read the hook is still asked, with 0 for both.
  if (!FRequete->SchemasAuthentification(supportes, premier)) supportes = premier = 0;
  // The schemes the HTTP client can answer.
  supportes &= kSchemasPossibles;
  // The first scheme offered may have been masked out. With Negotiate first (16) and Basic and
  // Digest also offered, supportes is 9 and premier becomes Basic (1); with Digest alone it
  // becomes 8.
  if (!(premier & supportes)) premier = supportes & WINHTTP_AUTH_SCHEME_BASIC ? WINHTTP_AUTH_SCHEME_BASIC : supportes;
  TypeInfoAuthHttp info;
  if (!FClient->TryGetInfoAuthProxy(FProxy, supportes, premier, info) || !(info.Schema & kSchemasPossibles))
    return false;
  // The scheme is part of the comparison: the same login under another scheme counts as new and is
  // tried. Without this test, a proxy that keeps refusing the same credentials would keep the loop
  // running.
  if (FAuthDonnee && info.Schema == FInfoAuthDonnee.Schema &&
      info.Identifiant.EnClair() == FInfoAuthDonnee.Identifiant.EnClair() &&
      info.MotDePasse.EnClair() == FInfoAuthDonnee.MotDePasse.EnClair())
    return false;
  SetInfoAuthProxy(info);
  // The body of the refused reply is no part of the final one.
  FReponse.clear();
  Envoyer(donnees, entetes, total);
  return true;
}

void TRequeteHttp::VerifierVersionHttp() const {
  // The diagnosis concerns one case only: HTTP/1.1 was asked for, the reply came in HTTP/1.0, and
  // the final status is still 407.
  if (FVersionHttpAttendue != u"HTTP/1.1"_qs || LireEnteteReponse(WINHTTP_QUERY_VERSION) != u"HTTP/1.0"_qs ||
      LireEnteteReponse(WINHTTP_QUERY_STATUS_CODE) != u"407"_qs)
    return;
  const QString entetes = LireEnteteReponse(WINHTTP_QUERY_RAW_HEADERS_CRLF);
  // Only a proxy offering NTLM is reported; for other schemes the caller simply reads the 407.
  if (!entetes.contains(u"Proxy-Authenticate: NTLM"_qs)) return;
  // The text is matched by prefix, so "(squid/2.7.STABLE9)" is reported as version 2.7. Other
  // versions, and other proxies, get the general message.
  for (const QString& version : {u"2.4"_qs, u"2.5"_qs, u"2.6"_qs, u"2.7"_qs, u"3.0"_qs, u"3.1"_qs})
    if (entetes.contains(u"(squid/"_qs + version)) throw Exception(Format(SSquidSansHttp11, {version, entetes}));
  throw Exception(Format(SProxySansHttp11, {entetes}));
}

QString TRequeteHttp::LireEnteteReponse(uint32_t niveau) const {
  QString valeur;
  // A header that cannot be read and an empty header look the same to the caller.
  if (!FRequete->LireEntete(niveau, valeur)) return QString();
  return valeur;
}

void TRequeteHttp::SetInfoAuthProxy(const TypeInfoAuthHttp& info) {
  if (!FRequete->DefinirIdentifiantsProxy(info.Schema, info.Identifiant.EnClair(), info.MotDePasse.EnClair()))
    LeverDerniereErreur(u"WinHttpSetCredentials"_qs);
  FAuthDonnee = true;
  // Recorded only once the client has accepted them, as a copy independent of the caller's object,
  // for comparison at the next 407.
  FInfoAuthDonnee = info.Dupliquer();
}

void TRequeteHttp::AjouterCertificatClient(ICertificat* certificat) {
  std::function<bool(SSL_CTX*)> preparation = PreparationCertificatClientTLS(certificat);
  // The preparation is captured by value, so it can be called after this method has returned.
  FRequete->DefinirCertificatClient(
      [preparation](void* contexte) { return preparation(static_cast<SSL_CTX*>(contexte)); });
}

void TRequeteHttp::DesactiverFonctionsHttp(TypeFonctionsHttpDesactivable fonctions) {
  // The set's bits are numbered by the enumeration, not by the client's flags, so each member is
  // translated.
  uint32_t bits = 0;
  if (fonctions.Contient(fhdCookies)) bits |= WINHTTP_DISABLE_COOKIES;
  if (fonctions.Contient(fhdRedirects)) bits |= WINHTTP_DISABLE_REDIRECTS;
  if (fonctions.Contient(fhdAuthentication)) bits |= WINHTTP_DISABLE_AUTHENTICATION;
  if (fonctions.Contient(fhdKeepAlive)) bits |= WINHTTP_DISABLE_KEEP_ALIVE;
  FRequete->DesactiverFonctions(bits);
}

void TRequeteHttp::Interrompre() {
  // Once the flag is set the request may go at any time: only the wait,
  // which its caller holds, is used afterwards.
  IReveilThread* reveil = FFile->FReveil;
  // Not reset afterwards: a later Executer on the same request also ends at its first empty batch.
  FInterrompue = true;
  reveil->Reveiller(nullptr);
}

void TRequeteHttp::AffecterTimeOuts(int32_t resolveTimeout, int32_t connectTimeout, int32_t sendTimeout,
                                    int32_t receiveTimeout) {
  FRequete->DefinirDelais({resolveTimeout, connectTimeout, sendTimeout, receiveTimeout});
}

void TRequeteHttp::AffecterDelaiTotal(int32_t delai) { FRequete->DefinirDelaiTotal(delai); }

void TRequeteHttp::DefinirTailleMaxReponse(qsizetype tailleMax) {
  // Zero or a negative size becomes 1, so the conversions to uint64_t in Executer cannot turn a
  // negative bound into a huge one.
  FTailleMaxReponse = std::max<qsizetype>(tailleMax, 1);
}

}  // namespace orvane
