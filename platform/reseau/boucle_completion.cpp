/*
 * Gives sockets completion-style input and output on top of epoll. An operation is tried at once;
 * if it would block, its block waits in a queue of its descriptor until an event lets it finish,
 * and the result becomes a packet in prets_, which AttendrePaquet hands out. Sockets are watched
 * edge-triggered in epollCanaux_, itself watched by epoll_ beside an eventfd that signals posts.
 * The posts and the eventfd have their own lock; the rest of the state relies on the caller to
 * serialize access. Ouvrir comes first, then Associer for a socket before operations start on it.
 */
#include "platform/reseau/boucle_completion.h"

#include "platform/systeme/handle_systeme.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <utility>

namespace orvane::plateforme {

namespace {

bool Reessayer(int code) { return code == EAGAIN || code == EWOULDBLOCK; }

// A socket is watched for writing only while a write or a connection waits
// on it: otherwise each read of the peer, which frees room, would wake the
// loop for nothing.
constexpr uint32_t kEvenementsLecture = EPOLLIN | EPOLLRDHUP | EPOLLET;

// Modifying the entry also arms the edge again: a socket that is ready at this moment is reported
// once more, even if its events did not change.
bool Surveiller(int epoll, int descripteur, bool ecriture) {
  epoll_event e{};
  e.events = kEvenementsLecture | (ecriture ? EPOLLOUT : 0u);
  e.data.fd = descripteur;
  return ::epoll_ctl(epoll, EPOLL_CTL_MOD, descripteur, &e) == 0;
}

}  // namespace

// The link lives inside the block, so queuing allocates nothing, but a block can wait in one queue
// at a time and must stay alive while it does.
void TypeBoucleCompletion::File::Ajouter(TypeBlocOverlapped* bloc) {
  bloc->suivant_ = nullptr;
  if (queue) {
    queue->suivant_ = bloc;
  } else {
    tete = bloc;
  }
  queue = bloc;
}

TypeBlocOverlapped* TypeBoucleCompletion::File::Retirer() {
  TypeBlocOverlapped* bloc = tete;
  if (!bloc) return nullptr;
  tete = bloc->suivant_;
  // Without this, the next Ajouter would chain its block behind one that has already left.
  if (!tete) queue = nullptr;
  bloc->suivant_ = nullptr;
  return bloc;
}

// Takes out the first accept meant for this number, wherever it stands. Removing C from A, B, C
// makes B the tail, so later blocks are still chained correctly.
TypeBlocOverlapped* TypeBoucleCompletion::File::RetirerAcceptation(int cible) {
  TypeBlocOverlapped* precedent = nullptr;
  for (TypeBlocOverlapped* bloc = tete; bloc; precedent = bloc, bloc = bloc->suivant_) {
    if (bloc->cible_ != cible) continue;
    (precedent ? precedent->suivant_ : tete) = bloc->suivant_;
    if (queue == bloc) queue = precedent;
    bloc->suivant_ = nullptr;
    return bloc;
  }
  return nullptr;
}

// Picks the nearer of the next deadline and the caller's limit, in milliseconds, with -1 for an
// endless wait. A deadline in 500 with 200 left gives 200; no deadline and no limit gives -1; a
// limit already passed gives 0.
int DelaiAttenteSysteme(int64_t prochaineEcheance, bool sansLimite, int64_t resteAvantLimite) {
  int64_t reste = prochaineEcheance;
  if (!sansLimite) {
    const int64_t limite = std::max<int64_t>(resteAvantLimite, 0);
    reste = reste < 0 ? limite : std::min(reste, limite);
  }
  return reste < 0 ? -1 : static_cast<int>(std::min<int64_t>(reste, INT_MAX));
}

TypeBoucleCompletion::TypeBoucleCompletion() = default;

TypeBoucleCompletion::~TypeBoucleCompletion() { Fermer(); }

bool TypeBoucleCompletion::Ouvrir() {
  Fermer();
  // The new handles stay local until everything has succeeded, so a failure halfway closes them
  // and leaves the loop closed.
  TypeHandleSysteme epoll(::epoll_create1(EPOLL_CLOEXEC));
  if (!epoll) return false;
  TypeHandleSysteme canaux(::epoll_create1(EPOLL_CLOEXEC));
  if (!canaux) return false;
  TypeHandleSysteme evenement(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
  if (!evenement) return false;
  // These two are level-triggered, unlike the sockets: an unread post or an unhandled socket event
  // keeps waking the wait.
  for (const int descripteur : {evenement.Get(), canaux.Get()}) {
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = descripteur;
    if (::epoll_ctl(epoll.Get(), EPOLL_CTL_ADD, descripteur, &e) != 0) return false;
  }
  epoll_ = std::move(epoll);
  epollCanaux_ = std::move(canaux);
  canauxConfies_ = false;
  echeanceAjoutee_ = false;
  std::lock_guard verrou(verrouPostes_);
  eventfd_ = std::move(evenement);
  return true;
}

void TypeBoucleCompletion::Fermer() {
  {
    // Closing the eventfd under the lock means that a concurrent Poster either finishes first or
    // finds it gone and reports EBADF.
    std::lock_guard verrou(verrouPostes_);
    eventfd_.Reinitialiser();
    postes_.clear();
  }
  epoll_.Reinitialiser();
  epollCanaux_.Reinitialiser();
  canauxConfies_ = false;
  // Blocks still queued are dropped without a packet, so nobody should wait for one after Fermer.
  descripteurs_.clear();
  prets_.clear();
  differes_.clear();
}

bool TypeBoucleCompletion::Associer(int descripteur) {
  if (!epoll_) {
    errno = EBADF;
    return false;
  }
  int type = 0;
  socklen_t longueur = sizeof type;
  // Also rejects descriptors that are not sockets.
  if (::getsockopt(descripteur, SOL_SOCKET, SO_TYPE, &type, &longueur) != 0) return false;
  const int drapeaux = ::fcntl(descripteur, F_GETFL);
  if (drapeaux < 0 || ::fcntl(descripteur, F_SETFL, drapeaux | O_NONBLOCK) != 0) return false;
  epoll_event e{};
  e.events = kEvenementsLecture;
  e.data.fd = descripteur;
  if (::epoll_ctl(epollCanaux_.Get(), EPOLL_CTL_ADD, descripteur, &e) != 0) {
    // A number still registered is given fresh settings, so a socket can be associated again.
    if (errno != EEXIST || ::epoll_ctl(epollCanaux_.Get(), EPOLL_CTL_MOD, descripteur, &e) != 0) return false;
  }
  Descripteur& d = descripteurs_[descripteur];
  // Operations left on a number whose socket was closed since end as cancelled.
  Annuler(d);
  // SOCK_SEQPACKET keeps message borders, and TenterLecture must then read each message whole.
  d.message = type == SOCK_SEQPACKET;
  d.vide = false;
  d.finSignalee = false;
  return true;
}

// True means the read is over, with success or an error in code; false means it would block and
// the block must wait. Zero bytes with code 0 is how the end of a stream shows.
bool TypeBoucleCompletion::TenterLecture(int descripteur, Descripteur& d, TypeBlocOverlapped* bloc, int32_t& code,
                                         uint32_t& octets) {
  QByteArray& tampon = *bloc->lecture_;
  const qsizetype debut = bloc->debutLecture_;
  for (;;) {
    if (d.message) {
      // The whole message, whatever the buffer: a shorter read would lose the rest.
      const ssize_t taille = ::recv(descripteur, nullptr, 0, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
      if (taille < 0) {
        if (errno == EINTR) continue;
        if (Reessayer(errno)) return false;
        code = errno;
        octets = 0;
        return true;
      }
      // The peek gave the message's real length. With debut 4, a buffer of 10 and a message of 20,
      // the buffer grows to 24; it is not cut back for a shorter message, so octets tells how much
      // is valid.
      if (taille > tampon.size() - debut) tampon.resize(debut + taille);
    }
    const ssize_t lus =
        ::recv(descripteur, tampon.data() + debut, static_cast<size_t>(tampon.size() - debut), MSG_DONTWAIT);
    if (lus >= 0) {
      code = 0;
      octets = static_cast<uint32_t>(lus);
      // A short read drained the stream: 100 bytes into room for 4096 sets vide, while a full 4096
      // may have left more behind. DemarrerLectureSuivante uses this to skip a recv that would
      // probably find nothing.
      d.vide = !d.message && lus > 0 && lus < tampon.size() - debut;
      return true;
    }
    if (errno == EINTR) continue;
    if (Reessayer(errno)) return false;
    code = errno;
    octets = 0;
    return true;
  }
}

// Progress is kept in faits_, so a later call resumes where this one stopped. If 600 of 1000 bytes
// leave before the socket is full, it returns false, and the next call sends the remaining 400.
// MSG_NOSIGNAL turns a vanished peer into an error code instead of a SIGPIPE.
bool TypeBoucleCompletion::TenterEcriture(int descripteur, TypeBlocOverlapped* bloc, int32_t& code) {
  // One call at least: an empty message still leaves on a message socket.
  do {
    const ssize_t ecrits =
        ::send(descripteur, bloc->ecriture_ + bloc->faits_, bloc->taille_ - bloc->faits_, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (ecrits >= 0) {
      bloc->faits_ += static_cast<uint32_t>(ecrits);
      continue;
    }
    if (errno == EINTR) continue;
    if (Reessayer(errno)) return false;
    code = errno;
    return true;
  } while (bloc->faits_ < bloc->taille_);
  code = 0;
  return true;
}

bool TypeBoucleCompletion::TenterAcceptation(int ecoute, TypeBlocOverlapped* bloc, int32_t& code) {
  for (;;) {
    TypeHandleSysteme connexion(::accept4(ecoute, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
    if (!connexion) {
      // A client that gave up before being accepted: the next one, if any.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (Reessayer(errno)) return false;
      code = errno;
      return true;
    }
    // The connection takes over the standing socket's number, which closes it.
    const bool repris = ::dup3(connexion.Get(), bloc->cible_, O_CLOEXEC) >= 0;
    // errno is read before the temporary handle is closed, which could change it.
    code = repris ? 0 : errno;
    connexion.Reinitialiser();
    // The number now names another socket, which has to be registered with epoll in its turn;
    // operations still pending on the number end as cancelled.
    if (repris && !Associer(bloc->cible_)) code = errno;
    return true;
  }
}

// SO_ERROR is 0 both for a connection made and for one still under way, so getpeername settles it:
// it succeeds once there is a peer. The connect call itself is not made here.
bool TypeBoucleCompletion::TenterConnexion(int descripteur, int32_t& code) {
  int erreur = 0;
  socklen_t longueur = sizeof erreur;
  if (::getsockopt(descripteur, SOL_SOCKET, SO_ERROR, &erreur, &longueur) != 0) erreur = errno;
  if (erreur != 0) {
    code = erreur;
    return true;
  }
  sockaddr_storage pair{};
  socklen_t taille = sizeof pair;
  if (::getpeername(descripteur, reinterpret_cast<sockaddr*>(&pair), &taille) == 0) {
    code = 0;
    return true;
  }
  return false;
}

TypeBoucleCompletion::Descripteur* TypeBoucleCompletion::Lie(int descripteur) {
  const auto it = descripteurs_.find(descripteur);
  if (it != descripteurs_.end()) return &it->second;
  errno = EBADF;
  return nullptr;
}

// The false returned here is not a failure: kCodeOperationEnCours in errno tells the caller that a
// packet will follow.
bool TypeBoucleCompletion::EnAttente(File& file, TypeBlocOverlapped* bloc) {
  file.Ajouter(bloc);
  errno = kCodeOperationEnCours;
  return false;
}

// An immediate success still produces a packet, so callers handle results in one place. An
// immediate error is reported through errno and produces none, so the block can be reused at once.
bool TypeBoucleCompletion::FiniAuDemarrage(TypeBlocOverlapped* bloc, int32_t code, uint32_t octets) {
  if (code != 0) {
    errno = code;
    return false;
  }
  prets_.push_back({bloc, 0, octets});
  return true;
}

bool TypeBoucleCompletion::DemarrerLecture(int descripteur, TypeBlocOverlapped* bloc, QByteArray& tampon,
                                           uint32_t& octets, qsizetype debut) {
  return Lecture(descripteur, bloc, tampon, debut, octets, false);
}

bool TypeBoucleCompletion::DemarrerLectureSuivante(int descripteur, TypeBlocOverlapped* bloc, QByteArray& tampon,
                                                   uint32_t& octets) {
  return Lecture(descripteur, bloc, tampon, 0, octets, true);
}

// The buffer is kept by address, so it must stay alive and in place until the packet arrives.
bool TypeBoucleCompletion::Lecture(int descripteur, TypeBlocOverlapped* bloc, QByteArray& tampon, qsizetype debut,
                                   uint32_t& octets, bool suivante) {
  octets = 0;
  Descripteur* d = Lie(descripteur);
  if (!d) return false;
  bloc->lecture_ = &tampon;
  bloc->debutLecture_ = debut;
  bloc->ecriture_ = nullptr;
  // A read behind others must wait for its turn. A following read on a drained stream is queued
  // without trying, because new data raises another edge; after the end was signalled no such edge
  // is certain, so it is tried.
  if (d->lectures.EstVide() && !(suivante && d->vide && !d->finSignalee)) {
    int32_t code = 0;
    if (TenterLecture(descripteur, *d, bloc, code, octets)) return FiniAuDemarrage(bloc, code, octets);
  }
  return EnAttente(d->lectures, bloc);
}

bool TypeBoucleCompletion::DemarrerEcriture(int descripteur, TypeBlocOverlapped* bloc, const char* donnees,
                                            uint32_t taille, uint32_t& octets) {
  octets = 0;
  Descripteur* d = Lie(descripteur);
  if (!d) return false;
  bloc->lecture_ = nullptr;
  // The bytes are not copied: they must remain valid until the write's packet is taken.
  bloc->ecriture_ = donnees;
  bloc->taille_ = taille;
  bloc->faits_ = 0;
  // Behind a pending write it waits its turn, so that bytes never interleave.
  if (d->ecritures.EstVide()) {
    int32_t code = 0;
    if (TenterEcriture(descripteur, bloc, code)) {
      octets = bloc->faits_;
      return FiniAuDemarrage(bloc, code, octets);
    }
  }
  // Armed again even when already armed: the room that frees up from now on is reported.
  if (!Surveiller(epollCanaux_.Get(), descripteur, true)) return false;
  return EnAttente(d->ecritures, bloc);
}

bool TypeBoucleCompletion::DemarrerAcceptation(int ecoute, TypeBlocOverlapped* bloc, int cible) {
  Descripteur* d = Lie(ecoute);
  // The listener and the standing socket that will receive the connection must both have been
  // associated.
  if (!d || !Lie(cible)) return false;
  bloc->lecture_ = nullptr;
  bloc->ecriture_ = nullptr;
  bloc->cible_ = cible;
  if (d->acceptations.EstVide()) {
    int32_t code = 0;
    if (TenterAcceptation(ecoute, bloc, code)) return FiniAuDemarrage(bloc, code, 0);
  }
  return EnAttente(d->acceptations, bloc);
}

bool TypeBoucleCompletion::DemarrerConnexion(int descripteur, TypeBlocOverlapped* bloc, int64_t delaiMillisecondes) {
  using namespace std::chrono;
  Descripteur* d = Lie(descripteur);
  if (!d) return false;
  bloc->lecture_ = nullptr;
  bloc->ecriture_ = nullptr;
  bloc->cible_ = -1;
  // An absolute time on the steady clock, which EcheancesConnexions compares with Maintenant; -1
  // means no time limit.
  bloc->echeance_ =
      delaiMillisecondes < 0
          ? -1
          : duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() + delaiMillisecondes;
  int32_t code = 0;
  if (d->connexions.EstVide() && TenterConnexion(descripteur, code)) return FiniAuDemarrage(bloc, code, 0);
  // The outcome of a connection shows as the socket becoming writable, so write events are needed
  // until then.
  if (!Surveiller(epollCanaux_.Get(), descripteur, true)) return false;
  if (bloc->echeance_ >= 0) echeanceAjoutee_ = true;
  return EnAttente(d->connexions, bloc);
}

namespace {

int64_t Maintenant() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Delivers the key in a packet with code 0 once the delay has passed; a negative delay counts as
// 0. The descriptor is not watched for this: it just lets AnnulerOperations cancel the post along
// with the socket's operations.
bool TypeBoucleCompletion::PosterApres(TypeBlocOverlapped* cle, int64_t delaiMillisecondes, int descripteur) {
  if (!epoll_) {
    errno = EBADF;
    return false;
  }
  differes_.push_back({Maintenant() + std::max<int64_t>(delaiMillisecondes, 0), cle, descripteur});
  echeanceAjoutee_ = true;
  return true;
}

// Cancelling still yields a packet, with the cancelled code, so the key's holder hears of it once.
// False means that no delayed post has this key, perhaps because it already fell due.
bool TypeBoucleCompletion::AnnulerPosteDiffere(TypeBlocOverlapped* cle) {
  const auto it =
      std::find_if(differes_.begin(), differes_.end(), [cle](const PosteDiffere& p) { return p.cle == cle; });
  if (it == differes_.end()) return false;
  prets_.push_back({cle, kCodeOperationAnnulee, 0});
  differes_.erase(it);
  return true;
}

// Turns what is overdue into packets and returns the milliseconds to the nearest deadline left, or
// -1. At 1000, deadlines of 900, 1300 and 1500 expire the first and return 300.
int64_t TypeBoucleCompletion::EcheancesConnexions() {
  const int64_t maintenant = Maintenant();
  int64_t prochaine = -1;
  for (auto it = differes_.begin(); it != differes_.end();) {
    if (it->echeance <= maintenant) {
      prets_.push_back({it->cle, 0, 0});
      it = differes_.erase(it);
      continue;
    }
    if (prochaine < 0 || it->echeance - maintenant < prochaine) prochaine = it->echeance - maintenant;
    ++it;
  }
  for (auto& [descripteur, d] : descripteurs_) {
    // The queue is emptied and rebuilt from the blocks that remain, which keeps their order.
    File restants;
    while (TypeBlocOverlapped* bloc = d.connexions.Retirer()) {
      if (bloc->echeance_ >= 0 && bloc->echeance_ <= maintenant) {
        prets_.push_back({bloc, ETIMEDOUT, 0});
        continue;
      }
      if (bloc->echeance_ >= 0 && (prochaine < 0 || bloc->echeance_ - maintenant < prochaine))
        prochaine = bloc->echeance_ - maintenant;
      restants.Ajouter(bloc);
    }
    d.connexions = restants;
  }
  return prochaine;
}

void TypeBoucleCompletion::Annuler(Descripteur& d) {
  while (TypeBlocOverlapped* bloc = d.lectures.Retirer()) prets_.push_back({bloc, kCodeOperationAnnulee, 0});
  while (TypeBlocOverlapped* bloc = d.acceptations.Retirer()) prets_.push_back({bloc, kCodeOperationAnnulee, 0});
  while (TypeBlocOverlapped* bloc = d.connexions.Retirer()) prets_.push_back({bloc, kCodeOperationAnnulee, 0});
  while (TypeBlocOverlapped* bloc = d.ecritures.Retirer()) {
    // Bytes already handed to the socket can't be taken back, so a cancelled write reports how
    // many left.
    prets_.push_back({bloc, kCodeOperationAnnulee, bloc->faits_});
  }
}

bool TypeBoucleCompletion::AnnulerOperations(int descripteur) {
  // Checks that the number is open; a closed one fails with EBADF and cancels nothing.
  if (::fcntl(descripteur, F_GETFD) < 0) return false;
  const auto it = descripteurs_.find(descripteur);
  if (it != descripteurs_.end()) Annuler(it->second);
  // An accept that would fill this number, pending on its listener.
  for (auto& [ecoute, d] : descripteurs_) {
    while (TypeBlocOverlapped* bloc = d.acceptations.RetirerAcceptation(descripteur)) {
      prets_.push_back({bloc, kCodeOperationAnnulee, 0});
    }
  }
  for (auto it = differes_.begin(); it != differes_.end();) {
    if (it->descripteur != descripteur) {
      ++it;
      continue;
    }
    prets_.push_back({it->cle, kCodeOperationAnnulee, 0});
    it = differes_.erase(it);
  }
  return true;
}

void TypeBoucleCompletion::AvancerLectures(int descripteur, Descripteur& d) {
  int32_t code = 0;
  uint32_t octets = 0;
  // The block is tried while still at the head and removed once finished, so one that would block
  // keeps its place.
  while (!d.lectures.EstVide() && TenterLecture(descripteur, d, d.lectures.tete, code, octets)) {
    prets_.push_back({d.lectures.Retirer(), code, octets});
  }
}

// Works through each queue until it is empty or would block. Edge-triggered events demand this:
// what is left undone although possible might not be reported again.
void TypeBoucleCompletion::Avancer(int descripteur, Descripteur& d) {
  AvancerLectures(descripteur, d);
  int32_t code = 0;
  while (!d.ecritures.EstVide() && TenterEcriture(descripteur, d.ecritures.tete, code)) {
    TypeBlocOverlapped* bloc = d.ecritures.Retirer();
    prets_.push_back({bloc, code, bloc->faits_});
  }
  while (!d.acceptations.EstVide() && TenterAcceptation(descripteur, d.acceptations.tete, code)) {
    prets_.push_back({d.acceptations.Retirer(), code, 0});
  }
  // The connection has a single outcome, so every block waiting for it receives the same code.
  if (!d.connexions.EstVide() && TenterConnexion(descripteur, code)) {
    while (TypeBlocOverlapped* bloc = d.connexions.Retirer()) prets_.push_back({bloc, code, 0});
  }
}

bool TypeBoucleCompletion::Poster(TypeBlocOverlapped* cle, uint32_t octets) {
  std::lock_guard verrou(verrouPostes_);
  if (!eventfd_) {
    errno = EBADF;
    return false;
  }
  postes_.push_back({cle, 0, octets});
  const uint64_t un = 1;
  // A full eventfd counter gives EAGAIN, but the descriptor is then readable already and will wake
  // the loop, so the post stands. Another error withdraws it, so that false means no packet.
  if (::write(eventfd_.Get(), &un, sizeof un) != sizeof un && !Reessayer(errno)) {
    postes_.pop_back();
    return false;
  }
  return true;
}

void TypeBoucleCompletion::RecupererPostes() {
  uint64_t compte = 0;
  std::lock_guard verrou(verrouPostes_);
  // Read under the lock: a post made after the read signals the descriptor again.
  [[maybe_unused]] const ssize_t lu = ::read(eventfd_.Get(), &compte, sizeof compte);
  // Posts join behind the packets already waiting, in the order they were made.
  prets_.insert(prets_.end(), postes_.begin(), postes_.end());
  postes_.clear();
}

void TypeBoucleCompletion::AvancerCanauxPrets() {
  epoll_event evenements[64];
  for (;;) {
    const int n = ::epoll_wait(epollCanaux_.Get(), evenements, 64, 0);
    if (n < 0 && errno == EINTR) continue;
    for (int i = 0; i < n; ++i) {
      const int descripteur = evenements[i].data.fd;
      const auto it = descripteurs_.find(descripteur);
      // The event may concern a number that has no state in the loop; it is ignored.
      if (it == descripteurs_.end()) continue;
      Descripteur& d = it->second;
      // Something changed on the socket, so a following read must try it again.
      d.vide = false;
      // Remembered because an edge is not repeated: a read started later would otherwise wait for
      // an end that was already announced.
      if (evenements[i].events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)) d.finSignalee = true;
      Avancer(descripteur, d);
      // Nothing left to write: room that frees up no longer matters.
      if ((evenements[i].events & EPOLLOUT) && d.ecritures.EstVide() && d.connexions.EstVide())
        Surveiller(epollCanaux_.Get(), descripteur, false);
    }
    // A full batch of 64 may hide further events, so they are asked for again.
    if (n < 64) return;
  }
}

bool TypeBoucleCompletion::EcritureEnAttente() const {
  return std::any_of(descripteurs_.begin(), descripteurs_.end(), [](const auto& entree) {
    return !entree.second.ecritures.EstVide() || !entree.second.connexions.EstVide();
  });
}

// Takes the sockets' epoll out of the main one, so their events no longer wake AttendrePaquet
// until ReprendreCanaux puts it back. Refused while a write or connection waits; calling it again
// once done changes nothing.
bool TypeBoucleCompletion::ConfierCanaux() {
  if (canauxConfies_) return true;
  if (!epoll_ || EcritureEnAttente()) return false;
  if (::epoll_ctl(epoll_.Get(), EPOLL_CTL_DEL, epollCanaux_.Get(), nullptr) != 0) return false;
  canauxConfies_ = true;
  return true;
}

void TypeBoucleCompletion::ReprendreCanaux() {
  if (!epoll_) return;
  // Done even when the sockets were not entrusted: this is also how AttendrePaquet handles
  // ordinary socket events.
  AvancerCanauxPrets();
  if (!canauxConfies_) return;
  epoll_event e{};
  e.events = EPOLLIN;
  e.data.fd = epollCanaux_.Get();
  // Added back already ready, it wakes the owner's wait at once: nothing is missed.
  if (::epoll_ctl(epoll_.Get(), EPOLL_CTL_ADD, epollCanaux_.Get(), &e) == 0 || errno == EEXIST) canauxConfies_ = false;
}

// Tries the waiting reads directly, without an epoll event; writes, accepts and connections are
// left alone.
void TypeBoucleCompletion::TenterLectures() {
  for (auto& [descripteur, d] : descripteurs_) AvancerLectures(descripteur, d);
}

// Does not wait or look for new events: false means that no finished packet is at hand, and errno
// is not set.
bool TypeBoucleCompletion::PrendrePaquetPret(TypePaquetCompletion& paquet) {
  if (prets_.empty()) return false;
  paquet = prets_.front();
  prets_.pop_front();
  return true;
}

bool TypeBoucleCompletion::AttendrePaquet(int64_t delaiMillisecondes, TypePaquetCompletion& paquet) {
  using namespace std::chrono;
  if (!epoll_) {
    errno = EBADF;
    return false;
  }
  const bool sansLimite = delaiMillisecondes < 0;
  const auto fin = steady_clock::now() + milliseconds(sansLimite ? 0 : delaiMillisecondes);
  for (;;) {
    if (!prets_.empty()) {
      paquet = prets_.front();
      prets_.pop_front();
      return true;
    }
    const int64_t echeance = EcheancesConnexions();
    echeanceAjoutee_ = false;
    // An expired deadline has just produced a packet, which goes out without waiting.
    if (!prets_.empty()) continue;
    // Rounded up, so that 0.4 ms left waits 1 ms rather than spinning with a wait of 0.
    const int attente = DelaiAttenteSysteme(echeance, sansLimite,
                                            sansLimite ? 0 : ceil<milliseconds>(fin - steady_clock::now()).count());
    epoll_event evenements[64];
    int n = 0;
    if (verrouProprietaire_ && attente != 0) {
      // Another thread may use the loop meanwhile; what it leaves is seen once the lock is back.
      verrouProprietaire_->unlock();
      n = ::epoll_wait(epoll_.Get(), evenements, 64, attente);
      // Taking the lock back could change errno, which the test of n below still needs.
      const int code = errno;
      verrouProprietaire_->lock();
      errno = code;
    } else {
      n = ::epoll_wait(epoll_.Get(), evenements, 64, attente);
    }
    if (n < 0) {
      // The time left is computed again from fin, so signals do not lengthen the wait.
      if (errno == EINTR) continue;
      return false;
    }
    bool canauxPrets = false;
    for (int i = 0; i < n; ++i) {
      if (evenements[i].data.fd == eventfd_.Get()) {
        RecupererPostes();
      } else {
        // Apart from the eventfd, epoll_ watches just the sockets' epoll, so this event comes from
        // there.
        canauxPrets = true;
      }
    }
    // Whatever woke the wait, entrusted descriptors come back to it, with what they allow.
    if (canauxPrets || canauxConfies_) ReprendreCanaux();
    // Tested after the events were gathered, so a delay of 0 still polls once and a packet that
    // arrives at the limit wins over the timeout.
    if (prets_.empty() && !sansLimite && steady_clock::now() >= fin) {
      errno = kCodeDelaiEcoule;
      return false;
    }
  }
}

}  // namespace orvane::plateforme
