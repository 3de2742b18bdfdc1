#include "platform/dossiers/requetes_curl.h"

#include "platform/dossiers/dossier_systeme.h"
#include "platform/systeme/evenement.h"
#include "platform/systeme/handle_systeme.h"
#include "platform/systeme/fichiers_systeme.h"

#include <curl/curl.h>
#include <openssl/x509_vfy.h>

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvane::plateforme {

namespace {

// The handles of ended exchanges kept for the next ones.
constexpr size_t kReserveEasyMax = 8;
// Received body bytes not yet read beyond which the transfer pauses.
constexpr qsizetype kTamponReceptionMax = qsizetype{4} << 20;
// The longest header block of a reply.
constexpr qsizetype kEntetesMax = qsizetype{256} << 10;

}  // namespace

// What the caller and the transfer thread share, under verrou. The
// transfer thread holds a reference while the request is in its multi.
struct EtatRequeteCurl {
  std::mutex verrou;
  TypeRappelStatutHttp rappel;
  uint32_t notifiees = 0;  // notifications given, so that a step knows it gave some
  // The caller's waker, called outside verrou and under verrouReveil.
  std::mutex verrouReveil;
  std::function<void()> reveil;

  // Set before Envoyer, by the caller.
  TypeCreationRequeteCurl creation;
  QByteArray proxy;
  uint32_t schemaProxy = 0;
  QByteArray identifiantProxy;
  QByteArray motDePasseProxy;
  TypePreparationTls preparationCertificat;
  uint32_t desactivees = 0;
  TypeDelaisCurl delais;
  int32_t delaiTotal = 0;
  uint64_t tailleMaxCorps = 0;        // 0: none
  bool entier = false;                // the body taken whole (RecevoirCorpsEntier)
  bool demarrageParConduite = false;  // DemarrerALaConduite

  // The exchange under way; easy belongs to the multi's runner once added.
  CURL* easy = nullptr;
  bool demarrageDiffere = false;  // prepared, added at the caller's Conduire
  curl_slist* entetes = nullptr;
  QByteArray corps;  // the body bytes given with the send
  uint64_t total = 0;
  uint64_t envoyes = 0;  // body bytes handed to the library
  QByteArray bloc;       // the block being written
  qsizetype posBloc = 0;
  bool envoiPause = false;
  bool envoiSignale = false;

  // The response.
  QByteArray blocEnCours;  // the header block being received
  QByteArray blocFinal;    // the last complete one
  bool entetesTropLongs = false;
  bool entetesConnues = false;
  bool receptionDemandee = false;
  QByteArray recu;         // body bytes received
  qsizetype posRecu = 0;   // of which read
  uint64_t corpsRecu = 0;  // body bytes of the exchange taken so far
  bool corpsTropLong = false;
  bool receptionPause = false;
  bool disponiblesDemandes = false;
  int64_t lecturePendante = -1;
  bool termine = false;
  uint32_t erreur = 0;
  bool ferme = false;
  bool abandonne = false;  // Fermer was called: the body is no longer read
};

namespace {

void Notifier(EtatRequeteCurl& e, uint32_t statut, const QByteArray& info = QByteArray()) {
  if (e.ferme || !e.rappel) return;
  e.rappel(statut, info);
  ++e.notifiees;
}

// The request whose caller runs the multi on this thread: its notifications
// need no waker, its caller takes them on its next turn.
thread_local const EtatRequeteCurl* tConduite = nullptr;

// The request's lock taken by the multi's runner. Once it is released, the
// caller's waker runs when notifications were given meanwhile (unless the
// caller is the runner): the caller wakes to a free lock instead of waiting
// for it.
class TVerrouTransfert {
 public:
  explicit TVerrouTransfert(EtatRequeteCurl& e) : e_(e), verrou_(e.verrou), notifiees_(e.notifiees) {}
  ~TVerrouTransfert() {
    if (e_.notifiees == notifiees_ || tConduite == &e_) return;
    std::lock_guard<std::mutex> l(e_.verrouReveil);
    verrou_.unlock();
    if (e_.reveil) e_.reveil();
  }
  TVerrouTransfert(const TVerrouTransfert&) = delete;
  TVerrouTransfert& operator=(const TVerrouTransfert&) = delete;

 private:
  EtatRequeteCurl& e_;
  std::unique_lock<std::mutex> verrou_;
  uint32_t notifiees_;
};

QByteArray Cardinal32(uint32_t n) { return QByteArray(reinterpret_cast<const char*>(&n), sizeof n); }

void NotifierErreur(EtatRequeteCurl& e, uint32_t api, uint32_t code) {
  TypeResultatAsynchrone r;
  r.dwResult = api;
  r.dwError = code;
  Notifier(e, WINHTTP_CALLBACK_STATUS_REQUEST_ERROR, QByteArray(reinterpret_cast<const char*>(&r), sizeof r));
}

qsizetype NonLus(const EtatRequeteCurl& e) { return e.recu.size() - e.posRecu; }

// One curl_multi for every request of the process, run by one thread at a
// time: the transfer thread, or a caller waiting for its request while the
// transfer thread has nothing to run (it then sleeps on a condition, out of
// the multi). The runner watches an event of its own for posted commands.
class TTransferts {
 public:
  TTransferts() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    FMulti = curl_multi_init();
    FEvenement = CreerEvenement(false);
    FThread = std::thread([this] { Boucle(); });
  }
  ~TTransferts() {
    {
      std::lock_guard<std::mutex> l(FVerrou);
      FArret = true;
    }
    FCondition.notify_one();
    Signaler();
    FThread.join();
    for (auto& [easy, etat] : FActifs) {
      curl_multi_remove_handle(FMulti, easy);
      curl_easy_cleanup(easy);
    }
    for (CURL* easy : FReserve) curl_easy_cleanup(easy);
    curl_multi_cleanup(FMulti);
    if (FEvenement >= 0) FermerHandle(FEvenement);
  }

  // A handle for a new exchange: one put back by an exchange that ended,
  // reset to the library's defaults, or a new one (nullptr without memory).
  CURL* PrendreEasy() {
    {
      std::lock_guard<std::mutex> l(FVerrouReserve);
      if (!FReserve.empty()) {
        CURL* easy = FReserve.back();
        FReserve.pop_back();
        return easy;
      }
    }
    return curl_easy_init();
  }
  // Puts back the handle of an exchange that has left the multi, or frees
  // it. Runner of the multi.
  void RendreEasy(CURL* easy) {
    curl_easy_reset(easy);
    {
      std::lock_guard<std::mutex> l(FVerrouReserve);
      if (FReserve.size() < kReserveEasyMax) {
        FReserve.push_back(easy);
        return;
      }
    }
    curl_easy_cleanup(easy);
  }

  // Runs the command on the multi's runner: the transfer thread, woken when
  // nobody runs the multi.
  void Poster(std::function<void()> commande) {
    bool personne = false;
    {
      std::lock_guard<std::mutex> l(FVerrou);
      FCommandes.push_back(std::move(commande));
      personne = FPilote == TypePilote::Personne;
    }
    if (personne)
      FCondition.notify_one();
    else
      Signaler();
  }

  // Runs the multi on the caller's thread, when nobody does, until the
  // request is given a notification, the caller's event is signalled (left
  // so for its wait) or nothing runs; the transfer thread then takes over
  // what is left. The command runs first, on the multi. False, the command
  // posted, when another thread runs the multi.
  bool Conduire(EtatRequeteCurl& e, int evenementAppelant, std::function<void()> commande);

  // Runner of the multi only.
  void Ajouter(CURL* easy, std::shared_ptr<EtatRequeteCurl> etat) {
    FActifs.emplace(easy, std::move(etat));
    curl_multi_add_handle(FMulti, easy);
  }
  void Retirer(CURL* easy) {
    if (FActifs.erase(easy) == 0) return;
    curl_multi_remove_handle(FMulti, easy);
  }

 private:
  enum class TypePilote { Personne, Fil, Appelant };

  // An event of its own wakes the runner in one call, taken in one more.
  void Signaler() {
    if (FEvenement < 0 || !SignalerEvenement(FEvenement)) curl_multi_wakeup(FMulti);
  }

  // The posted commands, the library's work and the ended exchanges.
  void Tour(std::vector<std::function<void()>>& commandes) {
    {
      std::lock_guard<std::mutex> l(FVerrou);
      commandes.swap(FCommandes);
    }
    for (auto& c : commandes) c();
    commandes.clear();
    int actifs = 0;
    curl_multi_perform(FMulti, &actifs);
    int restants = 0;
    while (CURLMsg* m = curl_multi_info_read(FMulti, &restants))
      if (m->msg == CURLMSG_DONE) Terminer(m->easy_handle, m->data.result);
  }

  // Waits for the library's sockets, the posted commands and, when given,
  // the caller's event (at most a second, less when the library's next
  // time-out comes first): true when the caller's event is signalled.
  bool Sonder(int evenementAppelant) {
    curl_waitfd attendus[2];
    unsigned n = 0;
    if (FEvenement >= 0) attendus[n++] = {FEvenement, CURL_WAIT_POLLIN, 0};
    curl_waitfd* appelant = evenementAppelant >= 0 ? &attendus[n++] : nullptr;
    if (appelant) *appelant = {evenementAppelant, CURL_WAIT_POLLIN, 0};
    curl_multi_poll(FMulti, attendus, n, 1000, nullptr);
    if (FEvenement >= 0 && (attendus[0].revents & CURL_WAIT_POLLIN)) ReinitialiserEvenement(FEvenement);
    return appelant && (appelant->revents & CURL_WAIT_POLLIN);
  }

  // Gives the multi up; the transfer thread takes over what is left.
  void Quitter() {
    bool reste = false;
    {
      std::lock_guard<std::mutex> l(FVerrou);
      FPilote = TypePilote::Personne;
      reste = !FActifs.empty() || !FCommandes.empty();
      FAReprendre = reste;
    }
    if (reste) FCondition.notify_one();
  }

  void Boucle() {
    // Two lists that swap, so that their room serves again.
    std::vector<std::function<void()>> commandes;
    std::unique_lock<std::mutex> l(FVerrou);
    for (;;) {
      FCondition.wait(
          l, [this] { return FArret || (FPilote == TypePilote::Personne && (FAReprendre || !FCommandes.empty())); });
      if (FArret) return;
      FPilote = TypePilote::Fil;
      FAReprendre = false;
      l.unlock();
      for (;;) {
        Tour(commandes);
        {
          std::lock_guard<std::mutex> g(FVerrou);
          if (FArret) return;
          // Nothing runs: the multi is left to a caller that waits.
          if (FActifs.empty() && FCommandes.empty()) {
            FPilote = TypePilote::Personne;
            break;
          }
        }
        Sonder(-1);
      }
      l.lock();
    }
  }

  void Terminer(CURL* easy, CURLcode code);

  CURLM* FMulti = nullptr;
  int FEvenement = -1;  // commands posted
  std::thread FThread;
  std::mutex FVerrou;
  std::condition_variable FCondition;  // the transfer thread's sleep
  TypePilote FPilote = TypePilote::Personne;
  bool FAReprendre = false;  // exchanges left by a caller
  bool FArret = false;
  std::vector<std::function<void()>> FCommandes;
  std::unordered_map<CURL*, std::shared_ptr<EtatRequeteCurl>> FActifs;
  std::mutex FVerrouReserve;
  std::vector<CURL*> FReserve;
};

bool TTransferts::Conduire(EtatRequeteCurl& e, int evenementAppelant, std::function<void()> commande) {
  bool libre = false;
  {
    std::lock_guard<std::mutex> l(FVerrou);
    libre = FPilote == TypePilote::Personne && !FArret;
    if (libre)
      FPilote = TypePilote::Appelant;
    else if (commande)
      FCommandes.push_back(std::move(commande));
  }
  if (!libre) {
    // The runner watches the event.
    if (commande) Signaler();
    return false;
  }
  uint32_t notifiees = 0;
  {
    std::lock_guard<std::mutex> l(e.verrou);
    notifiees = e.notifiees;
  }
  // The multi is given up however this ends.
  struct TSortie {
    TTransferts& t;
    ~TSortie() {
      tConduite = nullptr;
      t.Quitter();
    }
  } sortie{*this};
  tConduite = &e;
  if (commande) commande();
  std::vector<std::function<void()>> commandes;
  for (;;) {
    Tour(commandes);
    {
      std::lock_guard<std::mutex> l(e.verrou);
      if (e.notifiees != notifiees) break;
    }
    {
      std::lock_guard<std::mutex> l(FVerrou);
      if (FArret || (FActifs.empty() && FCommandes.empty())) break;
    }
    if (Sonder(evenementAppelant)) break;
  }
  return true;
}

TTransferts& Transferts() {
  static TTransferts transferts;
  return transferts;
}

// Frees the exchange's handle (transfer thread).
void LibererEchange(EtatRequeteCurl& e) {
  if (e.easy) {
    Transferts().Retirer(e.easy);
    curl_easy_cleanup(e.easy);
    e.easy = nullptr;
  }
  curl_slist_free_all(e.entetes);
  e.entetes = nullptr;
}

// The send completes, when it had not, and a receive asked for gets the
// headers; a body taken whole waits for the exchange's end. Under verrou.
void SignalerEntetes(EtatRequeteCurl& e) {
  if (e.entier && !e.termine) return;
  if (!e.envoiSignale) {
    e.envoiSignale = true;
    Notifier(e, WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE);
  }
  if (e.receptionDemandee) Notifier(e, WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE);
}

// The headers of the response are known. Under verrou.
void FinEntetes(EtatRequeteCurl& e) {
  if (e.entetesConnues) return;
  e.entetesConnues = true;
  SignalerEntetes(e);
}

// Answers the pending read and availability question as far as the bytes
// received allow. Under verrou.
void ServirLectures(EtatRequeteCurl& e) {
  const bool fin = e.termine && e.erreur == 0;
  if (e.disponiblesDemandes && (NonLus(e) > 0 || fin)) {
    e.disponiblesDemandes = false;
    Notifier(e, WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE,
             Cardinal32(static_cast<uint32_t>(std::min<qsizetype>(NonLus(e), UINT32_MAX))));
  }
  if (e.lecturePendante >= 0 && (NonLus(e) > 0 || fin)) {
    const qsizetype n = std::min<qsizetype>(NonLus(e), e.lecturePendante);
    QByteArray octets;
    if (e.posRecu == 0 && n == e.recu.size()) {
      // Every byte received: the buffer itself goes, uncopied.
      octets.swap(e.recu);
    } else {
      octets = e.recu.mid(e.posRecu, n);
      e.posRecu += n;
    }
    if (e.posRecu == e.recu.size()) {
      e.recu.clear();
      e.posRecu = 0;
    }
    e.lecturePendante = -1;
    Notifier(e, WINHTTP_CALLBACK_STATUS_READ_COMPLETE, octets);
  }
}

size_t RappelEntete(char* donnees, size_t taille, size_t nombre, void* utilisateur) {
  auto& e = *static_cast<EtatRequeteCurl*>(utilisateur);
  const size_t n = taille * nombre;
  const QByteArrayView ligne(donnees, static_cast<qsizetype>(n));
  std::lock_guard<std::mutex> l(e.verrou);
  if (ligne.startsWith("HTTP/")) e.blocEnCours.clear();
  if (e.blocEnCours.size() + ligne.size() > kEntetesMax) {
    e.entetesTropLongs = true;
    return 0;
  }
  e.blocEnCours += ligne;
  if (ligne == "\r\n" || ligne == "\n") e.blocFinal = e.blocEnCours;
  return n;
}

size_t RappelReception(char* donnees, size_t taille, size_t nombre, void* utilisateur) {
  auto& e = *static_cast<EtatRequeteCurl*>(utilisateur);
  const size_t n = taille * nombre;
  TVerrouTransfert l(e);
  if (e.ferme) return CURL_WRITEFUNC_ERROR;
  FinEntetes(e);
  curl_off_t annonce = -1;
  if (e.corpsRecu == 0) curl_easy_getinfo(e.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &annonce);
  if (e.tailleMaxCorps &&
      (e.corpsRecu + n > e.tailleMaxCorps || (annonce > 0 && static_cast<uint64_t>(annonce) > e.tailleMaxCorps))) {
    e.corpsTropLong = true;
    return CURL_WRITEFUNC_ERROR;
  }
  if (e.entier) {
    // Room for the length announced, so that the bytes are copied once.
    if (annonce > 0 && annonce <= curl_off_t{std::numeric_limits<qsizetype>::max() / 2})
      e.recu.reserve(qsizetype(annonce));
    e.recu.append(donnees, static_cast<qsizetype>(n));
    e.corpsRecu += n;
    return n;
  }
  if (NonLus(e) >= kTamponReceptionMax) {
    e.receptionPause = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  if (e.posRecu > 0 && e.posRecu >= e.recu.size() / 2) {
    e.recu.remove(0, e.posRecu);
    e.posRecu = 0;
  }
  e.recu.append(donnees, static_cast<qsizetype>(n));
  e.corpsRecu += n;
  ServirLectures(e);
  return n;
}

size_t RappelEnvoi(char* tampon, size_t taille, size_t nombre, void* utilisateur) {
  auto& e = *static_cast<EtatRequeteCurl*>(utilisateur);
  const size_t place = taille * nombre;
  TVerrouTransfert l(e);
  if (e.ferme || e.abandonne) return CURL_READFUNC_ABORT;
  size_t copies = 0;
  // The bytes given with the send first, then the blocks written.
  if (e.envoyes < static_cast<uint64_t>(e.corps.size())) {
    copies = std::min<size_t>(place, static_cast<size_t>(e.corps.size() - static_cast<qsizetype>(e.envoyes)));
    std::memcpy(tampon, e.corps.constData() + e.envoyes, copies);
  } else if (e.posBloc < e.bloc.size()) {
    copies = std::min<size_t>(place, static_cast<size_t>(e.bloc.size() - e.posBloc));
    std::memcpy(tampon, e.bloc.constData() + e.posBloc, copies);
    e.posBloc += static_cast<qsizetype>(copies);
    if (e.posBloc == e.bloc.size()) {
      const uint32_t ecrits = static_cast<uint32_t>(e.bloc.size());
      e.bloc.clear();
      e.posBloc = 0;
      Notifier(e, WINHTTP_CALLBACK_STATUS_WRITE_COMPLETE, Cardinal32(ecrits));
    }
  } else if (e.envoyes < e.total) {
    // Waits for the next block from the caller.
    if (!e.envoiSignale) {
      e.envoiSignale = true;
      Notifier(e, WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE);
    }
    e.envoiPause = true;
    return CURL_READFUNC_PAUSE;
  }
  e.envoyes += copies;
  return copies;
}

CURLcode RappelContexteTls(CURL*, void* contexte, void* utilisateur) {
  auto& e = *static_cast<EtatRequeteCurl*>(utilisateur);
  // Set before the send and not changed while the exchange runs.
  if (e.creation.PreparationTls && !e.creation.PreparationTls(contexte)) return CURLE_SSL_CERTPROBLEM;
  if (e.preparationCertificat && !e.preparationCertificat(contexte)) return CURLE_SSL_CERTPROBLEM;
  return CURLE_OK;
}

// The end of the exchange told to the caller. Under verrou.
void NotifierFin(EtatRequeteCurl& e, CURLcode code, long codeConnect, long verification, long statut) {
  e.termine = true;
  // A proxy's 407 to the tunnel is the response: its headers, no body.
  if (code == CURLE_OK || codeConnect == 407) {
    e.entetesConnues = true;
    SignalerEntetes(e);
    ServirLectures(e);
    return;
  }
  e.erreur = CodeWinHttpDeCurl(code, verification);
  // Another scheme is refused on a redirect; outside one it is a reply
  // that is no HTTP.
  if ((code == CURLE_UNSUPPORTED_PROTOCOL && (statut < 300 || statut > 399)) || e.entetesTropLongs)
    e.erreur = ERROR_WINHTTP_INVALID_SERVER_RESPONSE;
  if (e.corpsTropLong) e.erreur = ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW;
  // A body taken whole: its bytes first, the failure at their end.
  if (e.entier && e.entetesConnues) {
    SignalerEntetes(e);
    return;
  }
  if (!e.envoiSignale) {
    NotifierErreur(e, API_SEND_REQUEST, e.erreur);
  } else if (!e.entetesConnues) {
    if (e.receptionDemandee)
      NotifierErreur(e, API_RECEIVE_RESPONSE, e.erreur);
    else
      NotifierErreur(e, API_WRITE_DATA, e.erreur);
  } else if (e.lecturePendante >= 0) {
    e.lecturePendante = -1;
    NotifierErreur(e, API_READ_DATA, e.erreur);
  } else if (e.disponiblesDemandes) {
    e.disponiblesDemandes = false;
    NotifierErreur(e, API_QUERY_DATA_AVAILABLE, e.erreur);
  }
}

void TTransferts::Terminer(CURL* easy, CURLcode code) {
  auto it = FActifs.find(easy);
  if (it == FActifs.end()) return;
  const std::shared_ptr<EtatRequeteCurl> etat = it->second;
  EtatRequeteCurl& e = *etat;
  long codeConnect = 0;
  curl_easy_getinfo(easy, CURLINFO_HTTP_CONNECTCODE, &codeConnect);
  long verification = X509_V_OK;
  curl_easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verification);
  long statut = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &statut);
  // A handle that never held a TLS session (no https, no redirect, no
  // https proxy) serves again: a reset clears all but such sessions.
  long redirections = 0;
  curl_easy_getinfo(easy, CURLINFO_REDIRECT_COUNT, &redirections);
  curl_slist* entetes = nullptr;
  bool aRendre = false;
  {
    // The exchange leaves the request before the caller is told, and the
    // library's handle goes after, while the caller goes on.
    TVerrouTransfert l(e);
    // The scheme is read as the library reads it, whatever its case.
    aRendre = !e.creation.Https && redirections == 0 && qstrnicmp(e.proxy.constData(), "https", 5) != 0 &&
              !e.preparationCertificat;
    e.easy = nullptr;
    std::swap(entetes, e.entetes);
    NotifierFin(e, code, codeConnect, verification, statut);
  }
  Retirer(easy);
  if (aRendre)
    RendreEasy(easy);
  else
    curl_easy_cleanup(easy);
  curl_slist_free_all(entetes);
}

long VersionSsl(uint32_t bit, bool maximum) {
  switch (bit) {
    case WINHTTP_FLAG_SECURE_PROTOCOL_TLS1:
      return maximum ? long{CURL_SSLVERSION_MAX_TLSv1_0} : long{CURL_SSLVERSION_TLSv1_0};
    case WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_1:
      return maximum ? long{CURL_SSLVERSION_MAX_TLSv1_1} : long{CURL_SSLVERSION_TLSv1_1};
    case WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2:
      return maximum ? long{CURL_SSLVERSION_MAX_TLSv1_2} : long{CURL_SSLVERSION_TLSv1_2};
    default: return maximum ? long{CURL_SSLVERSION_MAX_TLSv1_3} : long{CURL_SSLVERSION_TLSv1_3};
  }
}

// The library's bounds of the protocol bits: the lowest and the highest set.
long BornesSsl(uint32_t protocoles) {
  static constexpr uint32_t kOrdre[] = {WINHTTP_FLAG_SECURE_PROTOCOL_TLS1, WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_1,
                                        WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2, WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_3};
  uint32_t bas = 0;
  uint32_t haut = 0;
  for (const uint32_t bit : kOrdre) {
    if (!(protocoles & bit)) continue;
    if (!bas) bas = bit;
    haut = bit;
  }
  if (!bas) return CURL_SSLVERSION_DEFAULT;
  return VersionSsl(bas, false) | VersionSsl(haut, true);
}

// The header lines of the caller, each checked as "Name: value" by the
// request's owner; an empty value is sent as such ("Name;" for the library).
bool AjouterEntetes(curl_slist*& liste, const QString& entetes) {
  for (const QString& ligne : entetes.split(u"\r\n"_qs, Qt::SkipEmptyParts)) {
    QByteArray octets = ligne.toUtf8();
    const qsizetype deuxPoints = octets.indexOf(':');
    if (deuxPoints > 0 && octets.mid(deuxPoints + 1).trimmed().isEmpty()) octets = octets.left(deuxPoints) + ';';
    curl_slist* l = curl_slist_append(liste, octets.constData());
    if (!l) return false;
    liste = l;
  }
  return true;
}

bool ContientEntete(const QString& entetes, QStringView nom) {
  for (const QString& ligne : entetes.split(u"\r\n"_qs, Qt::SkipEmptyParts))
    if (ligne.startsWith(nom, Qt::CaseInsensitive) && ligne.mid(nom.size()).startsWith(u':')) return true;
  return false;
}

// A new easy handle for the exchange; nullptr with errno set.
CURL* PreparerEchange(EtatRequeteCurl& e, const QString& entetesSupplementaires) {
  const TypeCreationRequeteCurl& c = e.creation;
  CURL* easy = Transferts().PrendreEasy();
  if (!easy) {
    errno = ENOMEM;
    return nullptr;
  }
  QString hote = c.Hote;
  const QByteArray url =
      ((c.Https ? u"https://"_qs : u"http://"_qs) + hote + u':' + QString::number(c.Port) + c.Chemin).toUtf8();
  const QByteArray verbe = c.Verbe.toUtf8();
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &e);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
  if (curl_easy_setopt(easy, CURLOPT_URL, url.constData()) != CURLE_OK) {
    curl_easy_cleanup(easy);
    errno = static_cast<int>(ERROR_WINHTTP_INVALID_URL);
    return nullptr;
  }
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION,
                   c.Version == u"HTTP/1.0"_qs ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, c.UserAgent.toUtf8().constData());
  // The proxy is always set, so that the environment's never applies.
  curl_easy_setopt(easy, CURLOPT_PROXY, e.proxy.constData());
  curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 0L);
  if (e.schemaProxy) {
    curl_easy_setopt(easy, CURLOPT_PROXYUSERNAME, e.identifiantProxy.constData());
    curl_easy_setopt(easy, CURLOPT_PROXYPASSWORD, e.motDePasseProxy.constData());
    curl_easy_setopt(easy, CURLOPT_PROXYAUTH,
                     e.schemaProxy == WINHTTP_AUTH_SCHEME_DIGEST ? CURLAUTH_DIGEST : CURLAUTH_BASIC);
  }
  if (!(e.desactivees & WINHTTP_DISABLE_REDIRECTS)) {
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, c.Https ? "https" : "http,https");
  }
  if ((e.desactivees & WINHTTP_DISABLE_KEEP_ALIVE) || e.preparationCertificat) {
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
  }
  if (e.preparationCertificat) curl_easy_setopt(easy, CURLOPT_SSL_SESSIONID_CACHE, 0L);

  // Two time-outs stand for four (see the header).
  const long connexion = std::max(0, e.delais.Resolution) + std::max(0, e.delais.Connexion);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connexion);
  const long lent = std::max(std::max(0, e.delais.Envoi), std::max(0, e.delais.Reception));
  if (lent > 0) {
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, (lent + 999) / 1000));
  }
  if (e.delaiTotal > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, long{e.delaiTotal});

  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (c.ProtocolesTls) curl_easy_setopt(easy, CURLOPT_SSLVERSION, BornesSsl(c.ProtocolesTls));
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, RappelContexteTls);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &e);

  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, RappelEntete);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &e);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, RappelReception);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &e);

  if (verbe == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (verbe == "GET" && e.total == 0) {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(e.total));
    curl_easy_setopt(easy, CURLOPT_READFUNCTION, RappelEnvoi);
    curl_easy_setopt(easy, CURLOPT_READDATA, &e);
    if (verbe != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, verbe.constData());
  }

  curl_slist* liste = nullptr;
  bool ok = true;
  // The library's own headers that the system's client does not send.
  for (const char* retrait : {"Accept:", "Expect:", "Content-Type:"}) {
    const QString nom = QString::fromLatin1(retrait).chopped(1);
    if (!ok || ContientEntete(entetesSupplementaires, nom)) continue;
    curl_slist* l = curl_slist_append(liste, retrait);
    ok = l != nullptr;
    if (ok) liste = l;
  }
  if (c.SansCache) ok = ok && AjouterEntetes(liste, u"Pragma: no-cache\r\nCache-Control: no-cache"_qs);
  ok = ok && AjouterEntetes(liste, entetesSupplementaires);
  if (!ok) {
    curl_slist_free_all(liste);
    curl_easy_cleanup(easy);
    errno = ENOMEM;
    return nullptr;
  }
  e.entetes = liste;
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, liste);
  return easy;
}

// The words of a header block's status line, trimmed: the version, the
// code (up to the next blank; none without a blank) and the text after it.
struct LigneStatut {
  QByteArrayView version;
  QByteArrayView code;
  QByteArrayView texte;
  bool avecCode = false;
};

LigneStatut LireLigneStatut(const QByteArray& bloc) {
  const QByteArrayView ligne = QByteArrayView(bloc).first(std::max<qsizetype>(bloc.indexOf('\n'), 0)).trimmed();
  LigneStatut statut;
  const qsizetype blanc = ligne.indexOf(' ');
  if (blanc < 0) {
    statut.version = ligne;
    return statut;
  }
  statut.version = ligne.first(blanc);
  statut.avecCode = true;
  const qsizetype finCode = ligne.indexOf(' ', blanc + 1);
  if (finCode < 0) {
    statut.code = ligne.sliced(blanc + 1);
  } else {
    statut.code = ligne.sliced(blanc + 1, finCode - blanc - 1);
    statut.texte = ligne.sliced(finCode + 1);
  }
  return statut;
}

// The value of the first header of the name in a header block.
bool ValeurEntete(const QByteArray& bloc, QByteArrayView nom, QString& valeur) {
  for (const QByteArray& ligne : bloc.split('\n')) {
    const qsizetype deuxPoints = ligne.indexOf(':');
    if (deuxPoints <= 0 || ligne.startsWith("HTTP/")) continue;
    if (ligne.left(deuxPoints).trimmed().compare(nom, Qt::CaseInsensitive) != 0) continue;
    valeur = QString::fromUtf8(ligne.mid(deuxPoints + 1).trimmed());
    return true;
  }
  return false;
}

// Puts the exchange prepared in the multi.
std::function<void()> CommandeAjout(const std::shared_ptr<EtatRequeteCurl>& etat, CURL* easy) {
  return [etat, easy] {
    std::unique_lock<std::mutex> verrou(etat->verrou);
    if (etat->easy != easy) return;  // closed or sent again meanwhile
    verrou.unlock();
    Transferts().Ajouter(easy, etat);
  };
}

// Lets a paused exchange go on (on the multi's runner). Under verrou.
void Reprendre(const std::shared_ptr<EtatRequeteCurl>& etat) {
  CURL* easy = etat->easy;
  if (!easy) return;
  Transferts().Poster([etat, easy] {
    std::unique_lock<std::mutex> verrou(etat->verrou);
    if (etat->easy != easy) return;
    verrou.unlock();
    curl_easy_pause(easy, CURLPAUSE_CONT);
  });
}

// The checks of a read or availability question: false (errno set) when
// the request cannot take it; otherwise suite false once a failure of the
// exchange has been notified for it. Under verrou.
bool DebuterLecture(EtatRequeteCurl& e, uint32_t api, bool& suite) {
  suite = false;
  if (e.ferme || !e.entetesConnues || e.disponiblesDemandes || e.lecturePendante >= 0) {
    errno = static_cast<int>(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    return false;
  }
  if (e.termine && e.erreur && NonLus(e) == 0) {
    NotifierErreur(e, api, e.erreur);
    return true;
  }
  suite = true;
  return true;
}

}  // namespace

TypeRequeteCurl::TypeRequeteCurl(const TypeCreationRequeteCurl& creation) : FEtat(std::make_shared<EtatRequeteCurl>()) {
  Transferts();
  FEtat->creation = creation;
}

TypeRequeteCurl::~TypeRequeteCurl() {
  Fermer();
  // A waker running now ends before this returns; none runs afterwards.
  std::lock_guard<std::mutex> l(FEtat->verrouReveil);
  FEtat->reveil = nullptr;
}

void TypeRequeteCurl::DefinirRappel(TypeRappelStatutHttp rappel) {
  std::lock_guard<std::mutex> l(FEtat->verrou);
  FEtat->rappel = std::move(rappel);
}

void TypeRequeteCurl::DefinirReveil(std::function<void()> reveil) {
  std::lock_guard<std::mutex> l(FEtat->verrouReveil);
  FEtat->reveil = std::move(reveil);
}

void TypeRequeteCurl::DefinirProxy(const QString& adresse) {
  std::lock_guard<std::mutex> l(FEtat->verrou);
  if (adresse.isEmpty()) {
    FEtat->proxy.clear();
  } else {
    FEtat->proxy = (adresse.contains(u"://"_qs) ? adresse : u"http://"_qs + adresse).toUtf8();
  }
}

bool TypeRequeteCurl::DefinirIdentifiantsProxy(uint32_t schema, const QString& identifiant, const QString& motDePasse) {
  if (schema != WINHTTP_AUTH_SCHEME_BASIC && schema != WINHTTP_AUTH_SCHEME_DIGEST) {
    errno = EINVAL;
    return false;
  }
  std::lock_guard<std::mutex> l(FEtat->verrou);
  FEtat->schemaProxy = schema;
  FEtat->identifiantProxy = identifiant.toUtf8();
  FEtat->motDePasseProxy = motDePasse.toUtf8();
  return true;
}

void TypeRequeteCurl::DefinirCertificatClient(TypePreparationTls preparation) {
  std::lock_guard<std::mutex> l(FEtat->verrou);
  FEtat->preparationCertificat = std::move(preparation);
}

void TypeRequeteCurl::DesactiverFonctions(uint32_t fonctions) {
  std::lock_guard<std::mutex> l(FEtat->verrou);
  FEtat->desactivees |= fonctions;
}

void TypeRequeteCurl::DefinirDelais(const TypeDelaisCurl& delais) {
  std::lock_guard<std::mutex> l(FEtat->verrou);
  FEtat->delais = delais;
}

void TypeRequeteCurl::DefinirDelaiTotal(int32_t ms) {
  std::lock_guard<std::mutex> l(FEtat->verrou);
  FEtat->delaiTotal = ms;
}

void TypeRequeteCurl::DefinirTailleMaxCorps(uint64_t max) {
  std::lock_guard<std::mutex> l(FEtat->verrou);
  FEtat->tailleMaxCorps = max;
}

void TypeRequeteCurl::RecevoirCorpsEntier(bool entier) {
  std::lock_guard<std::mutex> l(FEtat->verrou);
  FEtat->entier = entier;
}

void TypeRequeteCurl::DemarrerALaConduite(bool conduite) {
  std::lock_guard<std::mutex> l(FEtat->verrou);
  FEtat->demarrageParConduite = conduite;
}

bool TypeRequeteCurl::Envoyer(const QString& entetes, const QByteArray& donnees, uint64_t total) {
  if (total < static_cast<uint64_t>(donnees.size())) {
    errno = EINVAL;
    return false;
  }
  std::shared_ptr<EtatRequeteCurl> etat = FEtat;
  std::unique_lock<std::mutex> l(etat->verrou);
  if (etat->ferme) {
    errno = static_cast<int>(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    return false;
  }
  // One exchange at a time: a request is sent again once the last has ended.
  if (etat->easy) {
    errno = static_cast<int>(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    return false;
  }
  etat->corps = donnees;
  etat->total = total;
  etat->envoyes = 0;
  etat->bloc.clear();
  etat->posBloc = 0;
  etat->envoiPause = false;
  etat->envoiSignale = false;
  etat->blocEnCours.clear();
  etat->blocFinal.clear();
  etat->entetesTropLongs = false;
  etat->entetesConnues = false;
  etat->receptionDemandee = false;
  etat->recu.clear();
  etat->posRecu = 0;
  etat->corpsRecu = 0;
  etat->corpsTropLong = false;
  etat->receptionPause = false;
  etat->disponiblesDemandes = false;
  etat->lecturePendante = -1;
  etat->termine = false;
  etat->erreur = 0;
  CURL* easy = PreparerEchange(*etat, entetes);
  if (!easy) return false;
  etat->easy = easy;
  etat->demarrageDiffere = etat->demarrageParConduite;
  if (etat->demarrageDiffere) return true;
  l.unlock();
  Transferts().Poster(CommandeAjout(etat, easy));
  return true;
}

bool TypeRequeteCurl::Conduire(int evenement) {
  std::shared_ptr<EtatRequeteCurl> etat = FEtat;
  std::function<void()> ajout;
  {
    std::lock_guard<std::mutex> l(etat->verrou);
    if (etat->demarrageDiffere) {
      etat->demarrageDiffere = false;
      ajout = CommandeAjout(etat, etat->easy);
    }
  }
  return Transferts().Conduire(*etat, evenement, std::move(ajout));
}

bool TypeRequeteCurl::EcrireDonnees(const QByteArray& bloc) {
  std::shared_ptr<EtatRequeteCurl> etat = FEtat;
  std::lock_guard<std::mutex> l(etat->verrou);
  if (etat->ferme || !etat->easy || etat->posBloc < etat->bloc.size() ||
      etat->envoyes + static_cast<uint64_t>(bloc.size()) > etat->total) {
    errno = static_cast<int>(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    return false;
  }
  etat->bloc = bloc;
  etat->posBloc = 0;
  if (bloc.isEmpty()) {
    Notifier(*etat, WINHTTP_CALLBACK_STATUS_WRITE_COMPLETE, Cardinal32(0));
    return true;
  }
  if (etat->envoiPause) {
    etat->envoiPause = false;
    Reprendre(etat);
  }
  return true;
}

bool TypeRequeteCurl::RecevoirReponse() {
  std::lock_guard<std::mutex> l(FEtat->verrou);
  if (FEtat->ferme || !FEtat->envoiSignale) {
    errno = static_cast<int>(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    return false;
  }
  FEtat->receptionDemandee = true;
  if (FEtat->entetesConnues) {
    Notifier(*FEtat, WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE);
  } else if (FEtat->termine && FEtat->erreur) {
    NotifierErreur(*FEtat, API_RECEIVE_RESPONSE, FEtat->erreur);
  }
  return true;
}

bool TypeRequeteCurl::DonneesDisponibles() {
  std::lock_guard<std::mutex> l(FEtat->verrou);
  bool suite = false;
  if (!DebuterLecture(*FEtat, API_QUERY_DATA_AVAILABLE, suite)) return false;
  if (!suite) return true;
  FEtat->disponiblesDemandes = true;
  ServirLectures(*FEtat);
  return true;
}

bool TypeRequeteCurl::LireDonnees(uint32_t max) {
  std::lock_guard<std::mutex> l(FEtat->verrou);
  bool suite = false;
  if (!DebuterLecture(*FEtat, API_READ_DATA, suite)) return false;
  if (!suite) return true;
  FEtat->lecturePendante = max;
  ServirLectures(*FEtat);
  if (FEtat->receptionPause && NonLus(*FEtat) < kTamponReceptionMax / 2) {
    FEtat->receptionPause = false;
    Reprendre(FEtat);
  }
  return true;
}

bool TypeRequeteCurl::LireEntete(uint32_t niveau, QString& valeur) const {
  std::lock_guard<std::mutex> l(FEtat->verrou);
  valeur.clear();
  if (!FEtat->entetesConnues) {
    errno = static_cast<int>(ERROR_WINHTTP_INCORRECT_HANDLE_STATE);
    return false;
  }
  const QByteArray& bloc = FEtat->blocFinal;
  const LigneStatut statut = LireLigneStatut(bloc);
  bool trouve = false;
  switch (niveau) {
    case WINHTTP_QUERY_VERSION:
      trouve = statut.version.startsWith("HTTP/");
      if (trouve) valeur = QString::fromLatin1(statut.version);
      break;
    case WINHTTP_QUERY_STATUS_CODE:
      trouve = statut.avecCode;
      if (trouve) valeur = QString::fromLatin1(statut.code);
      break;
    case WINHTTP_QUERY_STATUS_TEXT:
      trouve = statut.avecCode;
      if (trouve) valeur = QString::fromUtf8(statut.texte);
      break;
    case WINHTTP_QUERY_RAW_HEADERS_CRLF: {
      for (const QByteArray& ligne : bloc.split('\n')) {
        const QByteArray propre = ligne.endsWith('\r') ? ligne.chopped(1) : ligne;
        if (!propre.isEmpty()) valeur += QString::fromUtf8(propre) + u"\r\n"_qs;
      }
      valeur += u"\r\n"_qs;
      trouve = !bloc.isEmpty();
      break;
    }
    case WINHTTP_QUERY_CONTENT_TYPE: trouve = ValeurEntete(bloc, "Content-Type", valeur); break;
    case WINHTTP_QUERY_SET_COOKIE: trouve = ValeurEntete(bloc, "Set-Cookie", valeur); break;
    default: break;
  }
  if (!trouve) {
    valeur.clear();
    errno = static_cast<int>(ERROR_WINHTTP_HEADER_NOT_FOUND);
  }
  return trouve;
}

bool TypeRequeteCurl::SchemasAuthentification(uint32_t& supportes, uint32_t& premier) const {
  supportes = 0;
  premier = 0;
  QString code;
  if (!LireEntete(WINHTTP_QUERY_STATUS_CODE, code)) return false;
  const QByteArray nom = code == u"407"_qs ? "Proxy-Authenticate" : "WWW-Authenticate";
  std::lock_guard<std::mutex> l(FEtat->verrou);
  for (const QByteArray& ligne : FEtat->blocFinal.split('\n')) {
    const qsizetype deuxPoints = ligne.indexOf(':');
    if (deuxPoints <= 0 || ligne.left(deuxPoints).trimmed().compare(nom, Qt::CaseInsensitive) != 0) continue;
    const QByteArray schema = ligne.mid(deuxPoints + 1).trimmed().split(' ').value(0).toLower();
    uint32_t bit = 0;
    if (schema == "basic")
      bit = WINHTTP_AUTH_SCHEME_BASIC;
    else if (schema == "ntlm")
      bit = WINHTTP_AUTH_SCHEME_NTLM;
    else if (schema == "passport1.4")
      bit = WINHTTP_AUTH_SCHEME_PASSPORT;
    else if (schema == "digest")
      bit = WINHTTP_AUTH_SCHEME_DIGEST;
    else if (schema == "negotiate")
      bit = WINHTTP_AUTH_SCHEME_NEGOTIATE;
    if (bit && !premier) premier = bit;
    supportes |= bit;
  }
  if (!supportes) {
    errno = static_cast<int>(ERROR_WINHTTP_HEADER_NOT_FOUND);
    return false;
  }
  return true;
}

void TypeRequeteCurl::Fermer() {
  std::shared_ptr<EtatRequeteCurl> etat = FEtat;
  {
    std::lock_guard<std::mutex> l(etat->verrou);
    if (etat->ferme) return;
    // No exchange in the library: closed at once, on the caller's thread.
    if (!etat->easy) {
      Notifier(*etat, WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING);
      etat->ferme = true;
      etat->rappel = nullptr;
      etat->disponiblesDemandes = false;
      etat->lecturePendante = -1;
      return;
    }
    // The caller's body bytes are not read once this returns.
    etat->abandonne = true;
    etat->demarrageDiffere = false;
    etat->corps.clear();
    etat->bloc.clear();
  }
  // The closing notification comes from the multi's runner, once the
  // library no longer runs the exchange.
  Transferts().Poster([etat] {
    TVerrouTransfert l(*etat);
    if (etat->ferme) return;
    LibererEchange(*etat);
    Notifier(*etat, WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING);
    etat->ferme = true;
    etat->rappel = nullptr;
  });
  std::lock_guard<std::mutex> l(etat->verrou);
  // Nothing more for the caller but the closing notification.
  etat->disponiblesDemandes = false;
  etat->lecturePendante = -1;
}

uint32_t CodeWinHttpDeCurl(int codeCurl, long resultatVerification) {
  switch (static_cast<CURLcode>(codeCurl)) {
    case CURLE_OK: return 0;
    case CURLE_URL_MALFORMAT: return ERROR_WINHTTP_INVALID_URL;
    // The requests are http or https: another scheme comes from a redirect.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_TOO_MANY_REDIRECTS: return ERROR_WINHTTP_REDIRECT_FAILED;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST: return ERROR_WINHTTP_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT: return ERROR_WINHTTP_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT: return ERROR_WINHTTP_TIMEOUT;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP_RETURNED_ERROR: return ERROR_WINHTTP_INVALID_SERVER_RESPONSE;
    case CURLE_PARTIAL_FILE:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PROXY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return ERROR_WINHTTP_CONNECTION_ERROR;
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_WRITE_ERROR:
    case CURLE_READ_ERROR: return ERROR_WINHTTP_OPERATION_CANCELLED;
    case CURLE_PEER_FAILED_VERIFICATION:
      switch (resultatVerification) {
        case X509_V_ERR_HOSTNAME_MISMATCH:
        case X509_V_ERR_IP_ADDRESS_MISMATCH: return ERROR_WINHTTP_SECURE_CERT_CN_INVALID;
        case X509_V_ERR_CERT_HAS_EXPIRED:
        case X509_V_ERR_CERT_NOT_YET_VALID: return ERROR_WINHTTP_SECURE_CERT_DATE_INVALID;
        // libcurl's own name check, after a chain found valid.
        case X509_V_OK:
        case X509_V_ERR_UNSPECIFIED: return ERROR_WINHTTP_SECURE_CERT_CN_INVALID;
        default: return ERROR_WINHTTP_SECURE_INVALID_CA;
      }
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED: return ERROR_WINHTTP_SECURE_FAILURE;
    case CURLE_OUT_OF_MEMORY: return ENOMEM;
    default: return ERROR_WINHTTP_INTERNAL_ERROR;
  }
}

namespace {

QString FichierProxyDefaut() { return DossierSystemeMachine() + u"/proxy_defaut"_qs; }

}  // namespace

bool LireConfigProxyParDefaut(uint32_t& genre, QString& proxy, QString& exceptions) {
  genre = WINHTTP_ACCESS_TYPE_NO_PROXY;
  proxy.clear();
  exceptions.clear();
  QByteArray octets;
  if (!LireFichierRegulier(FichierProxyDefaut(), 64 * 1024, false, octets)) return errno == ENOENT;
  const QList<QByteArray> lignes = octets.split('\n');
  bool ok = false;
  const uint32_t lu = lignes.value(0).trimmed().toUInt(&ok);
  if (!ok || lignes.size() < 3 || (lu != WINHTTP_ACCESS_TYPE_NO_PROXY && lu != WINHTTP_ACCESS_TYPE_NAMED_PROXY))
    return true;
  genre = lu;
  if (genre == WINHTTP_ACCESS_TYPE_NAMED_PROXY) {
    proxy = QString::fromUtf8(lignes[1]);
    exceptions = QString::fromUtf8(lignes[2]);
  }
  return true;
}

bool EcrireConfigProxyParDefaut(uint32_t genre, const QString& proxy, const QString& exceptions) {
  if ((genre != WINHTTP_ACCESS_TYPE_NO_PROXY && genre != WINHTTP_ACCESS_TYPE_NAMED_PROXY) || proxy.contains(u'\n') ||
      exceptions.contains(u'\n')) {
    errno = EINVAL;
    return false;
  }
  const QByteArray octets = QByteArray::number(genre) + '\n' + proxy.toUtf8() + '\n' + exceptions.toUtf8() + '\n';
  return RemplacerFichier(FichierProxyDefaut(), octets, 0644);
}

}  // namespace orvane::plateforme
