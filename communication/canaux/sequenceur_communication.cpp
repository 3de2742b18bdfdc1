/*
 * Each operation object is registered, started on the end point or the loop, and comes back
 * through its TraiterFinOperation to the matching method of the sequencer. That method reports to
 * the subscriber and starts what follows: an opening starts another opening and the first read,
 * and a read starts the next read. FCanaux holds the channels that still count; since the
 * subscriber may close channels from inside its callbacks, the code looks there again before going
 * on with one. CloreCanal and, for a channel never announced, TraiterFinOuvertureCanal are where
 * channels leave that list. There are no locks, so everything must stay on the loop's thread.
 */
#include "communication/canaux/sequenceur_communication.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/erreurs_systeme.h"
#include "foundation/base/format.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace orvane {

using plateforme::kCodeOperationAnnulee;
using plateforme::kCodeOperationEnCours;

namespace {

// A channel value is its descriptor number, in the width the loop's calls take.
int Descripteur(TCanal canal) { return static_cast<int>(canal); }

}  // namespace

TParamOuvertureCanal::TParamOuvertureCanal(TSequenceurCommunication* sequenceur)
    : FSequenceur(sequenceur), FTampon(kTailleTamponCanal, Qt::Uninitialized) {}

void TParamOuvertureCanal::TraiterFinOperation(int32_t code, uint32_t) {
  FSequenceur->TraiterFinOuvertureCanal(this, code);
}

// FDebut is read from FTampon after the move, so FTampon must stay declared before FDebut. With
// 100 bytes held and taille 16384, the buffer grows to 16484 and FDebut is 100.
TParamReadFile::TParamReadFile(TSequenceurCommunication* sequenceur, TCanal canal, QByteArray donneesDejaRecues,
                               int64_t taille, QByteArray tamponLibre)
    : FSequenceur(sequenceur), FTampon(std::move(donneesDejaRecues)), FDebut(FTampon.size()) {
  FCanal = canal;
  if (FDebut > 0) {
    FTampon.resize(FDebut + taille);
  } else if (tamponLibre.isDetached() && tamponLibre.data_ptr().freeSpaceAtBegin() == 0 &&
             tamponLibre.capacity() >= taille) {
    // The block has no other holder, no gap at its front and room for taille, so the resize
    // neither copies nor allocates.
    FTampon = std::move(tamponLibre);
    FTampon.resize(taille);
  } else {
    FTampon = QByteArray(taille, Qt::Uninitialized);
  }
}

// octets counts the bytes of this read alone, without the FDebut bytes held before them.
void TParamReadFile::TraiterFinOperation(int32_t code, uint32_t octets) {
  FSequenceur->TraiterFinLecture(this, code, octets);
}

// The operation owns the bytes, because the write may end long after DemanderEnvoiDonnees has
// returned.
TParamWriteFile::TParamWriteFile(TSequenceurCommunication* sequenceur, TCanal canal, QByteArray donnees,
                                 int32_t idEchange)
    : FSequenceur(sequenceur), FDonnees(std::move(donnees)), FIdEchange(idEchange) {
  FCanal = canal;
}

void TParamWriteFile::TraiterFinOperation(int32_t code, uint32_t) { FSequenceur->TraiterFinEcriture(this, code); }

void TParamPauseOuverture::TraiterFinOperation(int32_t code, uint32_t) { FSequenceur->TraiterFinPause(code); }

TParamEcheancePremiereTrame::TParamEcheancePremiereTrame(TSequenceurCommunication* sequenceur, TCanal canal)
    : FSequenceur(sequenceur) {
  FCanal = canal;
}

void TParamEcheancePremiereTrame::TraiterFinOperation(int32_t code, uint32_t) {
  FSequenceur->TraiterEcheancePremiereTrame(FCanal, code);
}

namespace {

// Failures that say the process or the end point is short of something for
// a while, not that the end point is broken.
bool ManqueDeRessources(int32_t code) {
  // These codes lead to another try after a pause. Any other, such as ECONNREFUSED, is reported
  // and its opening is not made again.
  return code == EMFILE || code == ENFILE || code == ENOBUFS || code == ENOMEM || code == EBUSY;
}

}  // namespace

TSequenceurCommunication::TSequenceurCommunication(IPointDAttacheCanauxCommunication* pointDAttache,
                                                   IAbonneSequenceurCommunication* abonne,
                                                   bool encapsulerMessagesEnModeFlux)
    : FPointDAttache(pointDAttache),
      FAbonne(abonne),
      FEncapsulerMessages(encapsulerMessagesEnModeFlux && !pointDAttache->EstEnModeMessage()) {
  // When this raises, the destructor does not run, so the lock stays with the sequencer that holds
  // it.
  if (FPointDAttache->GetVerrouille()) throw Exception(SCanauxDepuisPlusieursThreads);
  FPointDAttache->SetVerrouille(true);
}

TSequenceurCommunication::~TSequenceurCommunication() { FPointDAttache->SetVerrouille(false); }

// The error is reported before the close, so the subscriber gets TraiterErreur ahead of
// TraiterFermetureCanal.
void TSequenceurCommunication::SignalerErreur(TCanal canal, const QString& texte, bool clore) {
  FAbonne->TraiterErreur(canal, texte);
  if (clore) CloreCanal(canal, true);
}

// The cast leaves out the opening pause, which belongs to no channel.
QList<TParamCommunication*> TSequenceurCommunication::OperationsDuCanal(TCanal canal) const {
  QList<TParamCommunication*> operations;
  for (const auto& [cle, operation] : ParamOperations()) {
    auto* communication = dynamic_cast<TParamCommunication*>(operation);
    if (communication && communication->FCanal == canal) operations.append(communication);
  }
  return operations;
}

void TSequenceurCommunication::Initialiser() {
  const int32_t code = FPointDAttache->Initialiser(PortTerminaison());
  // A failed initialisation raises nothing: the subscriber gets the error, and neither an opening
  // nor TraiterFinInitialisation follows.
  if (code != 0) {
    SignalerErreur(CanalAucun, TexteErreurSysteme(SCommunicationImpossible, code, {}), false);
    return;
  }
  LancerOuvertureCanal();
  LancerOuvertureCanal();
  FAbonne->TraiterFinInitialisation();
}

void TSequenceurCommunication::LancerOuvertureCanal() {
  auto* operation = new TParamOuvertureCanal(this);
  AjouterParamOperation(operation);
  TCanal canal = CanalAucun;
  // An immediate result is kept in the operation and not acted on here, so success and failure
  // both go through TraiterFinOuvertureCanal.
  operation->FCodeDebut =
      FPointDAttache->OuvrirCanal(PortTerminaison(), operation->FPtrOverlapped, operation->FTampon, canal);
  // The channel is listed while its opening is still pending, so that a general close reaches it
  // too.
  if (canal != CanalAucun) {
    operation->FCanal = canal;
    FCanaux.append(canal);
  }
}

void TSequenceurCommunication::TraiterFinOuvertureCanal(TParamOuvertureCanal* operation, int32_t code) {
  const TCanal canal = operation->FCanal;
  if (code != 0) {
    // A shortage is reported only the first time in a row: ReporterOuverture sets the flag and the
    // next opening that yields a channel clears it. Other errors are reported each time.
    if (!ManqueDeRessources(code) || !FPenurieSignalee)
      SignalerErreur(CanalAucun, TexteErreurSysteme(SErreurConnexionCanal, code, {}), false);
    if (canal != CanalAucun) CloreCanal(canal, true);
    if (ManqueDeRessources(code)) ReporterOuverture(code);
    return;
  }
  // An opening may succeed without yielding a channel; it then ends here, with no event and no new
  // opening.
  if (canal == CanalAucun) return;
  FPenurieSignalee = false;
  // A server keeps a listening instance ready; a client has nothing more to open.
  LancerOuvertureCanal();
  QString description;
  if (!FPointDAttache->DescriptionCanal(canal, description)) {
    // The subscriber has not heard of this channel, so it is removed directly: CloreCanal would
    // announce the closing of a channel that was never announced as open.
    FCanaux.removeOne(canal);
    FPointDAttache->FermerCanal(canal);
    return;
  }
  if (FDelaiPremiereTrame > 0) {
    auto* echeance = new TParamEcheancePremiereTrame(this, canal);
    AjouterParamOperation(echeance);
    echeance->FCodeDebut = plateforme::kCodeOperationEnCours;
    // The delay goes from seconds to milliseconds in 64 bits: 30 gives 30000, while 32 bits would
    // overflow from 2147484 seconds.
    if (PortTerminaison().PosterApres(echeance->FPtrOverlapped, int64_t{FDelaiPremiereTrame} * 1000,
                                      Descripteur(canal))) {
      FCanauxSansTrame.append(canal);
    } else {
      // Without a timer the channel still opens, but has no deadline: it is not put in
      // FCanauxSansTrame.
      echeance->FCodeDebut = kCodeOperationAnnulee;
      echeance->FOperationAnnulee = true;
    }
  }
  // The deadline is already registered, so a close made inside this call cancels it as well. The
  // first read starts afterwards, so no data can be delivered before the opening is announced.
  FAbonne->TraiterOuvertureCanal(canal, description);
  // The subscriber may have closed it already.
  if (FCanaux.contains(canal)) LancerLecture(canal, QByteArray(), kTailleTamponCanal);
}

void TSequenceurCommunication::LancerLecture(TCanal canal, QByteArray donneesDejaRecues, uint32_t taille,
                                             QByteArray tamponLibre) {
  // A read never asks for more than what the channel has already brought
  // (rounded up to the read step): buffers grow with the bytes that arrive,
  // not with the length a frame announces.
  const int64_t plafond = std::max<int64_t>(kTailleTamponCanal, (donneesDejaRecues.size() + 0x3FFF) & ~int64_t{0x3FFF});
  // After a read that drained the channel on a whole message, the next one
  // waits for its bytes without trying; within a message the peer is most
  // likely still writing, and the read is tried at once.
  const bool entreMessages = donneesDejaRecues.isEmpty();
  // With 20000 bytes held, plafond is 32768 (unless kTailleTamponCanal is larger), so a frame that
  // still lacks a million bytes is read in steps. Both plafond and entreMessages must be computed
  // before this move empties donneesDejaRecues.
  auto* operation = new TParamReadFile(this, canal, std::move(donneesDejaRecues), std::min<int64_t>(taille, plafond),
                                       std::move(tamponLibre));
  AjouterParamOperation(operation);
  uint32_t octets = 0;
  plateforme::TypeBoucleCompletion& boucle = PortTerminaison();
  const bool fini = entreMessages ? boucle.DemarrerLectureSuivante(Descripteur(canal), operation->FPtrOverlapped,
                                                                   operation->FTampon, octets)
                                  : boucle.DemarrerLecture(Descripteur(canal), operation->FPtrOverlapped,
                                                           operation->FTampon, octets, operation->FDebut);
  // errno must be read straight after the start call, before another call can change it.
  operation->FCodeDebut = fini ? 0 : errno;
  operation->FNbOctetsDebut = octets;
}

void TSequenceurCommunication::TraiterFinLecture(TParamReadFile* operation, int32_t code, uint32_t octets) {
  const TCanal canal = operation->FCanal;
  // The peer's end of stream, or its going: the channel closes without an error.
  if ((code == 0 && octets == 0) || code == EPIPE || code == ECONNRESET || code == ENOTCONN) {
    CloreCanal(canal, true);
    return;
  }
  if (code != 0) {
    SignalerErreur(canal, TexteErreurSysteme(SErreurLectureCanal, code, {}), true);
    return;
  }
  const qsizetype debut = operation->FDebut;
  // The room offered is the buffer less the held bytes. A larger count is refused before any
  // length is computed from it.
  if (octets > static_cast<uint64_t>(operation->FTampon.size() - debut)) {
    SignalerErreur(canal, SNombreOctetsRecusIncorrect.Charger(), true);
    return;
  }
  // Taken before the buffer is moved away below, which would leave nothing to measure.
  const auto tailleLecture = static_cast<uint32_t>(operation->FTampon.size() - debut);
  QByteArray donnees;
  QByteArray tamponLibre;
  // For a read of 16384 bytes begun with none held, 8192 bytes or more keep the buffer, while 100
  // bytes are copied out and the buffer is freed for reuse.
  if (debut > 0 || octets >= tailleLecture / 2) {
    // The bytes held from before and the read's own follow each other in
    // the buffer; a read that started one and mostly used its buffer keeps
    // it too. Fewer bytes are copied out, so that a small message kept
    // waiting does not hold a whole read buffer; the buffer then serves the
    // next read.
    donnees = std::move(operation->FTampon);
    donnees.truncate(debut + octets);
  } else {
    donnees = operation->FTampon.left(octets);
    tamponLibre = std::move(operation->FTampon);
  }
  uint32_t tailleProchaineLecture = kTailleTamponCanal;
  if (FEncapsulerMessages) {
    tailleProchaineLecture = tailleLecture;
    QByteArray message;
    bool enteteIncorrecte = false;
    // One read may bring several messages or only part of one, hence the loop. An incomplete
    // message stays in donnees and becomes the held bytes of the next read.
    while (ExtraireMessage(donnees, tailleProchaineLecture, message, enteteIncorrecte, FTailleMaxMessage)) {
      NoterPremiereTrame(canal);
      FAbonne->TraiterReceptionDonnees(canal, message);
      // Nothing more is delivered on a channel that the subscriber closed.
      if (!FCanaux.contains(canal)) return;
    }
    // Whole messages that came ahead of the bad header have already been delivered.
    if (enteteIncorrecte) {
      SignalerErreur(canal, SEnteteMessageIncorrect.Charger(), true);
      return;
    }
  } else {
    NoterPremiereTrame(canal);
    FAbonne->TraiterReceptionDonnees(canal, donnees);
  }
  if (!FCanaux.contains(canal)) return;
  LancerLecture(canal, std::move(donnees), tailleProchaineLecture, std::move(tamponLibre));
}

void TSequenceurCommunication::DemanderEnvoiDonnees(TCanal canal, QByteArray donnees, int32_t idEchange) {
  // The bytes are dropped and the exchange number is never reported back; the caller learns of it
  // only through the subscriber's TraiterErreur.
  if (!FCanaux.contains(canal)) {
    SignalerErreur(canal, SCanalCommunicationFerme.Charger(), false);
    return;
  }
  if (FEncapsulerMessages) {
    if (!EncapsulableSurPlace(donnees)) donnees = CopiePourTrame(donnees);
    EncapsulerMessage(donnees);
  }
  auto* operation = new TParamWriteFile(this, canal, std::move(donnees), idEchange);
  AjouterParamOperation(operation);
  uint32_t octets = 0;
  const bool fini = PortTerminaison().DemarrerEcriture(
      Descripteur(canal), operation->FPtrOverlapped, operation->GetPtrDonnees(), operation->GetTailleDonnees(), octets);
  operation->FCodeDebut = fini ? 0 : errno;
  operation->FNbOctetsDebut = octets;
}

void TSequenceurCommunication::TraiterFinEcriture(TParamWriteFile* operation, int32_t code) {
  // With EBADF the close is skipped, since CloreCanal would no longer find the channel and would
  // report a second error.
  if (code != 0) {
    // EBADF: the channel is already closed.
    SignalerErreur(operation->FCanal, TexteErreurSysteme(SErreurEcritureCanal, code, {}), code != EBADF);
    return;
  }
  if (operation->FIdEchange != 0) FAbonne->TraiterEnvoiDonnees(operation->FCanal, operation->FIdEchange);
}

void TSequenceurCommunication::CloreCanal(TCanal canal, bool forcer) {
  // This list stays complete during the subscriber's call below: the channel has left FCanaux by
  // then, so DemanderEnvoiDonnees refuses to add a write.
  const QList<TParamCommunication*> operations = OperationsDuCanal(canal);
  // Only a pending write holds the channel open. The request is then dropped, not remembered for
  // when the write ends.
  if (!forcer && std::any_of(operations.begin(), operations.end(),
                             [](const TParamCommunication* o) { return o->EmpecheFermetureCanal(); })) {
    return;
  }
  // Removal comes before the subscriber is told, so a nested close of the same channel stops here
  // and TraiterFermetureCanal comes once per channel.
  if (!FCanaux.removeOne(canal)) {
    SignalerErreur(canal, SCanalCommunicationFerme.Charger(), false);
    return;
  }
  FCanauxSansTrame.removeOne(canal);
  FAbonne->TraiterFermetureCanal(canal);
  // Operations are cancelled while the descriptor is still open; once closed, its number can be
  // given to a new socket.
  if (!PortTerminaison().AnnulerOperations(Descripteur(canal))) {
    SignalerErreur(canal, TexteErreurSysteme(SErreurInterneSysteme, errno, u"CancelIo"), false);
  }
  // Their completions, cancelled or not, are consumed without effect.
  for (TParamCommunication* operation : operations) operation->FOperationAnnulee = true;
  const int32_t code = FPointDAttache->FermerCanal(canal);
  if (code != 0) SignalerErreur(canal, TexteErreurSysteme(SErreurDeconnexionCanal, code, {}), false);
}

void TSequenceurCommunication::FermerTousLesCanaux(bool forcer) {
  // Going backwards, the removal of the current channel does not move those still to visit, and
  // channels that stay open are passed over once.
  for (qsizetype i = FCanaux.size() - 1; i >= 0; --i) {
    // A subscriber may close other channels meanwhile.
    if (i >= FCanaux.size()) {
      // The loop's own decrement then lands on the last channel. If closing index 4 of 5 also
      // closes two others, i is 3 for a size of 2: it is set to 2, then becomes 1. With an empty
      // list it becomes -1 and the loop ends.
      i = FCanaux.size();
      continue;
    }
    CloreCanal(FCanaux[i], forcer);
  }
}

void TSequenceurCommunication::DemanderArret(bool forcerFermeture) {
  // Set before the closes, so that from here on a failed opening no longer starts a pause.
  FArretDemande = true;
  if (FPause) PortTerminaison().AnnulerPosteDiffere(FPause->FPtrOverlapped);
  FermerTousLesCanaux(forcerFermeture);
}

void TSequenceurCommunication::ReporterOuverture(int32_t code) {
  FPenurieSignalee = true;
  // One pause serves every opening lost meanwhile: if two fail within the same 250 ms, the count
  // is 2 and both are made again when it ends.
  ++FOuverturesReportees;
  if (FPause || FArretDemande) return;
  auto* pause = new TParamPauseOuverture(this);
  AjouterParamOperation(pause);
  if (!PortTerminaison().PosterApres(pause->FPtrOverlapped, kPauseOuvertureMillisecondes)) {
    // FPause stays null and the count is kept, so the next shortage tries to start a pause that
    // covers this opening too.
    pause->FCodeDebut = code;
    pause->FOperationAnnulee = true;
    return;
  }
  pause->FCodeDebut = plateforme::kCodeOperationEnCours;
  FPause = pause;
}

void TSequenceurCommunication::TraiterFinPause(int32_t code) {
  // Cleared first, even after a cancellation, because ReporterOuverture starts no new pause while
  // FPause is set.
  FPause = nullptr;
  const int32_t ouvertures = std::exchange(FOuverturesReportees, 0);
  if (code != 0 || FArretDemande) return;
  for (int32_t i = 0; i < ouvertures; ++i) LancerOuvertureCanal();
}

void TSequenceurCommunication::NoterPremiereTrame(TCanal canal) {
  // Called for each message, but only the first finds the channel in the list; later calls stop
  // here.
  if (!FCanauxSansTrame.removeOne(canal)) return;
  for (TParamCommunication* operation : OperationsDuCanal(canal)) {
    if (dynamic_cast<TParamEcheancePremiereTrame*>(operation))
      PortTerminaison().AnnulerPosteDiffere(operation->FPtrOverlapped);
  }
}

void TSequenceurCommunication::TraiterEcheancePremiereTrame(TCanal canal, int32_t code) {
  // A cancelled deadline has no effect, nor has one that expired just as the first message was
  // handled, since the channel has then left FCanauxSansTrame.
  if (code != 0 || !FCanauxSansTrame.contains(canal)) return;
  SignalerErreur(canal, Format(SPremiereTrameNonRecue, {FDelaiPremiereTrame}), true);
}

void TSequenceurCommunication::DemanderDiffusionParametre(TCanal canal, IInterface* parametre) {
  // The channel is not looked up in FCanaux, so the subscriber may be handed one that is already
  // closed.
  FAbonne->TraiterDiffusionParametre(canal, parametre);
}

void TSequenceurCommunication::DemanderFermetureCanal(TCanal canal, const QString& raison) {
  SignalerErreur(canal, raison, true);
}

void TSequenceurCommunication::Finaliser() {
  const auto finirPointDAttache = [this] {
    const int32_t code = FPointDAttache->Finaliser();
    if (code != 0) SignalerErreur(CanalAucun, TexteErreurSysteme(SCommunicationMalTerminee, code, {}), false);
  };
  try {
    FermerTousLesCanaux(true);
  } catch (...) {
    // The end point's run is ended even when a subscriber raises during the closes; the exception
    // then goes on to the caller.
    finirPointDAttache();
    throw;
  }
  finirPointDAttache();
}

void TSequenceurCommunication::TraiterSignalementInattendu(plateforme::TypeBlocOverlapped*, int32_t, uint32_t) {
  // Only traced: no channel is closed.
  FAbonne->TraiterTrace(SSignalementInattenduOverlapped.Charger());
}

}  // namespace orvane
