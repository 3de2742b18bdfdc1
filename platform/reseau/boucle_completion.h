// The completion loop: one per communication thread, it drives reads and
// writes on non-blocking sockets and hands their completions back one packet
// at a time, like a completion port. An operation embeds a
// TypeBlocOverlapped, whose address is its key in every packet. A start
// first tries the call at once. When it succeeds there the start call says
// so and, as with a completion port, its packet is queued as well; when it
// fails there the start call's error is all there is, no packet follows.
// Otherwise the operation is pending and its packet comes once the
// descriptor is ready. Packets come out in the order they were queued.
// Other threads wake the loop by posting packets of their own.
//
//   TypeBoucleCompletion boucle;
//   if (!boucle.Ouvrir()) ... errno
//   boucle.Associer(socket);
//   uint32_t octets = 0;
//   if (!boucle.DemarrerLecture(socket, &bloc, tampon, octets) && errno != kCodeOperationEnCours) ...
//   TypePaquetCompletion paquet;
//   while (boucle.AttendrePaquet(kDelaiInfini, paquet)) ... paquet.cle == &bloc ...
//
// Like every call of the platform layer these report failure as a system
// call does: false, with the code left in errno. Codes in packets are errno
// values too (0 for success). Not thread-safe except Poster: the loop, its
// descriptors and its operations belong to the thread that waits on it, or,
// with an owner's lock, to whichever thread holds that lock: a wait that
// blocks releases it, so that another thread may start operations and take
// the packets already due while the owner sleeps.
//
// The descriptors' readiness gathers on a descriptor of its own, which the
// owner's wait watches. A thread that holds the owner's lock may take that
// watch over while it sleeps elsewhere (ConfierCanaux: it then watches
// DescripteurCanaux itself) and hands it back with ReprendreCanaux, which
// first does what the descriptors allow; the owner takes it back the same
// way each time its wait returns.
#pragma once

#include "platform/systeme/handle_systeme.h"

#include <QByteArray>

#include <cerrno>
#include <cstdint>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvane::plateforme {

// The start of an operation whose completion will come as a packet.
inline constexpr int32_t kCodeOperationEnCours = EINPROGRESS;
// The code of the packets of cancelled operations.
inline constexpr int32_t kCodeOperationAnnulee = ECANCELED;
// The errno of a wait whose time ran out.
inline constexpr int32_t kCodeDelaiEcoule = ETIMEDOUT;

class TypeBoucleCompletion;

// The block that an operation embeds; its address is the operation's key.
// While the operation is pending the loop links it to its descriptor: the
// block, and the buffer given at the start, must then stay where they are
// until the operation's packet has been taken (or the loop closed).
class TypeBlocOverlapped {
 public:
  TypeBlocOverlapped() = default;
  TypeBlocOverlapped(const TypeBlocOverlapped&) = delete;
  TypeBlocOverlapped& operator=(const TypeBlocOverlapped&) = delete;

 private:
  friend class TypeBoucleCompletion;
  TypeBlocOverlapped* suivant_ = nullptr;
  QByteArray* lecture_ = nullptr;   // a read: its buffer
  qsizetype debutLecture_ = 0;      // a read: where in the buffer the bytes go
  const char* ecriture_ = nullptr;  // a write: its bytes
  uint32_t taille_ = 0;             // a write: how many
  uint32_t faits_ = 0;              // a write: how many are out
  int cible_ = -1;                  // an accept: the descriptor number it fills
  int64_t echeance_ = -1;           // a connection: its deadline (steady milliseconds), -1 none
};

// What a wait hands back: the operation's key, its code (0 or errno) and the
// bytes transferred.
struct TypePaquetCompletion {
  TypeBlocOverlapped* cle = nullptr;
  int32_t code = 0;
  uint32_t octets = 0;
};

// The system wait's length in milliseconds: until the nearest deadline
// (negative: none) or the caller's limit, whichever comes first; -1 only
// when neither exists. A limit already past gives 0, never -1: a caller
// preempted past its limit polls instead of waiting for ever.
int DelaiAttenteSysteme(int64_t prochaineEcheance, bool sansLimite, int64_t resteAvantLimite);

class TypeBoucleCompletion {
 public:
  TypeBoucleCompletion();
  ~TypeBoucleCompletion();
  TypeBoucleCompletion(const TypeBoucleCompletion&) = delete;
  TypeBoucleCompletion& operator=(const TypeBoucleCompletion&) = delete;

  // Creates the loop's kernel objects.
  bool Ouvrir();
  // Closes them; pending operations are forgotten without packets (their
  // blocks are never touched again).
  void Fermer();
  bool EstOuverte() const { return static_cast<bool>(epoll_); }

  // Binds a socket to the loop and makes it non-blocking. A descriptor
  // number bound before, whose socket was closed since, may be bound again.
  // ENOTSOCK for anything but a socket.
  bool Associer(int descripteur);

  // Starts a read into the buffer from position debut (the bytes before it
  // stay as they are), at most up to its size. True when it finished
  // at once (octets set: the bytes read, 0 means the peer's end of stream; its packet is
  // queued too); false with errno kCodeOperationEnCours when pending, or the
  // read's error (no packet). On a
  // SOCK_SEQPACKET socket a message is read whole, never truncated: the
  // buffer grows to the message's size when it is smaller.
  bool DemarrerLecture(int descripteur, TypeBlocOverlapped* bloc, QByteArray& tampon, uint32_t& octets,
                       qsizetype debut = 0);
  // A read from the buffer's start, for a reader that starts its next
  // read as soon as one finished: when the stream's last read drained it
  // (fewer bytes than asked) and no readiness was taken for it since, nor
  // its end reported, the read is left pending at once, without the call
  // that would find nothing; bytes that come later make it ready as for
  // any pending read.
  bool DemarrerLectureSuivante(int descripteur, TypeBlocOverlapped* bloc, QByteArray& tampon, uint32_t& octets);
  // Starts writing every byte (partial writes are continued; the bytes stay
  // the caller's until the completion). The writes of one descriptor leave
  // in the order started, one after the other. True when all went out at
  // once (its packet is queued too); false with kCodeOperationEnCours, or
  // the write's error (no packet). A closed
  // peer gives EPIPE, never a signal.
  bool DemarrerEcriture(int descripteur, TypeBlocOverlapped* bloc, const char* donnees, uint32_t taille,
                        uint32_t& octets);
  // Starts accepting a connection on a listening socket into the descriptor
  // number cible, a socket bound to the loop that stands for the connection
  // until it comes: the connection takes over that number (the standing
  // socket is closed) and stays bound. Accepts of one listener are served
  // in the order started. True when a connection was waiting (its packet is
  // queued too); false with kCodeOperationEnCours, or the accept's error.
  // Cancelling the operations of cible cancels the accept.
  bool DemarrerAcceptation(int ecoute, TypeBlocOverlapped* bloc, int cible);
  // Follows a connection that connect() left in progress on the socket: its
  // packet carries the connection's outcome (0 or its error), ETIMEDOUT
  // when it has not come after delaiMillisecondes (negative: no limit). True
  // when it has already come (its packet is queued too); false with
  // kCodeOperationEnCours, or the connection's error.
  bool DemarrerConnexion(int descripteur, TypeBlocOverlapped* bloc, int64_t delaiMillisecondes);
  // Cancels the descriptor's pending operations (an accept into it
  // included): each gets a packet with kCodeOperationAnnulee. EBADF when
  // the descriptor is not open.
  bool AnnulerOperations(int descripteur);

  // Posts a packet (code 0) for the key. Any thread.
  bool Poster(TypeBlocOverlapped* cle, uint32_t octets = 0);
  // Posts a packet (code 0) for the key once the delay has passed: a timer
  // that keeps its key pending meanwhile. Tied to a descriptor (else -1),
  // it is cancelled with that descriptor's operations; AnnulerPosteDiffere
  // cancels it alone (a packet with kCodeOperationAnnulee at once; false
  // when the key has none pending). The loop's thread only.
  bool PosterApres(TypeBlocOverlapped* cle, int64_t delaiMillisecondes, int descripteur = -1);
  bool AnnulerPosteDiffere(TypeBlocOverlapped* cle);

  // Takes the next packet, waiting at most delaiMillisecondes (negative: no
  // limit; 0: a mere poll). False with errno kCodeDelaiEcoule when the time
  // ran out, or the wait's error. With an owner's lock, which the caller
  // holds, a wait that may block releases it for the system call alone.
  bool AttendrePaquet(int64_t delaiMillisecondes, TypePaquetCompletion& paquet);
  // Takes a packet already queued, without any system call; false when none is.
  bool PrendrePaquetPret(TypePaquetCompletion& paquet);
  // Tries every pending read once more, without waiting (a system call
  // each): those whose bytes have come finish, their packets queued. For a
  // thread that holds the owner's lock and expects bytes before the owner
  // has seen them.
  void TenterLectures();

  // With the owner's lock held: the owner's wait stops watching the
  // descriptors, which the caller watches from now on (DescripteurCanaux
  // readable: call ReprendreCanaux). Refused (false) while a write or a
  // connection waits, whose progress stays the owner's.
  bool ConfierCanaux();
  // With the owner's lock held: advances what the descriptors allow (their
  // packets queued, nothing waited for), then gives their watch back to
  // the owner's wait if it was taken over.
  void ReprendreCanaux();
  // With the owner's lock held, the descriptors entrusted: advances what
  // they allow, keeping their watch.
  void AvancerCanauxPrets();
  bool CanauxConfies() const { return canauxConfies_; }
  // A write or a connection waits on some descriptor.
  bool EcritureEnAttente() const;
  // The descriptor to watch for readability while the descriptors are entrusted.
  int DescripteurCanaux() const { return epollCanaux_.Get(); }
  // True once (then cleared) when a deadline was added since the owner's
  // wait last computed its own: a wait that sleeps must then be woken.
  bool EcheanceAjoutee() { return std::exchange(echeanceAjoutee_, false); }

  // The lock that guards the loop while its owner uses it (nullptr: none).
  // Whoever holds it may use the loop; the owner must leave nothing due
  // (packets queued) when it lets go of it, as a wait does.
  void SetVerrouProprietaire(std::mutex* verrou) { verrouProprietaire_ = verrou; }

 private:
  // A queue of pending operations, linked through their blocks.
  struct File {
    TypeBlocOverlapped* tete = nullptr;
    TypeBlocOverlapped* queue = nullptr;

    bool EstVide() const { return tete == nullptr; }
    void Ajouter(TypeBlocOverlapped* bloc);
    TypeBlocOverlapped* Retirer();
    // Takes out the accept whose target is cible, if any.
    TypeBlocOverlapped* RetirerAcceptation(int cible);
  };
  struct Descripteur {
    bool message = false;  // SOCK_SEQPACKET
    // A stream whose last read drained it, no readiness taken since.
    bool vide = false;
    // Its readiness reported the peer's end (or a hang-up, an error): with
    // edge-triggered readiness that report never comes twice, so the next
    // read is always tried.
    bool finSignalee = false;
    File lectures;
    File ecritures;
    File acceptations;  // a listener: accepts waiting for a connection
    File connexions;    // a connection in progress
  };

  // Reads or writes what the descriptor allows: true when the operation is
  // done (its code and count set), false when it must wait.
  static bool TenterLecture(int descripteur, Descripteur& d, TypeBlocOverlapped* bloc, int32_t& code, uint32_t& octets);
  bool Lecture(int descripteur, TypeBlocOverlapped* bloc, QByteArray& tampon, qsizetype debut, uint32_t& octets,
               bool suivante);
  static bool TenterEcriture(int descripteur, TypeBlocOverlapped* bloc, int32_t& code);
  bool TenterAcceptation(int ecoute, TypeBlocOverlapped* bloc, int32_t& code);
  static bool TenterConnexion(int descripteur, int32_t& code);
  // Ends with ETIMEDOUT the connections past their deadline and hands out
  // the delayed posts that are due; the time left to the nearest other
  // deadline (milliseconds), -1 when none.
  int64_t EcheancesConnexions();
  // The descriptor's state, or nullptr (errno EBADF) when it is not bound.
  Descripteur* Lie(int descripteur);
  // Queues the operation behind the descriptor's others: false, kCodeOperationEnCours.
  static bool EnAttente(File& file, TypeBlocOverlapped* bloc);
  // The answer of a start that finished at once: a success queues its packet.
  bool FiniAuDemarrage(TypeBlocOverlapped* bloc, int32_t code, uint32_t octets);
  // Advances the descriptor's pending operations after a readiness event.
  void Avancer(int descripteur, Descripteur& d);
  void AvancerLectures(int descripteur, Descripteur& d);
  // Turns every pending operation of the descriptor into a cancelled packet.
  void Annuler(Descripteur& d);
  void RecupererPostes();

  // The owner's wait: the posts' eventfd and, unless entrusted, the descriptors' own.
  TypeHandleSysteme epoll_;
  TypeHandleSysteme epollCanaux_;
  bool canauxConfies_ = false;
  bool echeanceAjoutee_ = false;
  TypeHandleSysteme eventfd_;
  std::unordered_map<int, Descripteur> descripteurs_;
  std::deque<TypePaquetCompletion> prets_;
  struct PosteDiffere {
    int64_t echeance;
    TypeBlocOverlapped* cle;
    int descripteur;
  };
  std::vector<PosteDiffere> differes_;

  std::mutex verrouPostes_;
  std::deque<TypePaquetCompletion> postes_;
  std::mutex* verrouProprietaire_ = nullptr;
};

}  // namespace orvane::plateforme
