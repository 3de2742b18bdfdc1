// The channel sequencer: drives the channels of one end point on the
// completion loop of its thread. It opens channels (two openings at the
// start, one more after each opening that yields a channel), keeps one read
// pending on every open channel, writes messages in the order asked, cuts
// the byte stream back into messages when framing is on, closes channels,
// and reports every event to one subscriber.
//
//   TSequenceurCommunication s(pointDAttache, abonne, true);  // end point locked
//   s.SetParamCommandes(commandes);   // how other threads reach it
//   s.Initialiser();
//   try { s.Boucler(); } catch (...) { s.Finaliser(); throw; }
//   s.Finaliser();
//   s.DetruireParamCommandes();
//
// Events of a client run, in order: TraiterFinInitialisation; then either
// TraiterErreur (CanalAucun, the opening error) and, when a channel had been
// created, TraiterFermetureCanal; or TraiterOuvertureCanal, any number of
// TraiterReceptionDonnees and TraiterEnvoiDonnees, possibly TraiterErreur,
// and last TraiterFermetureCanal. Not thread-safe: every call, and every
// call of the subscriber, happens on the thread that runs Boucler.
//
// Resources run short without ending the run: an opening that fails for
// want of descriptors, buffers or instances is reported (once in a row)
// and tried again after a short pause, the end point still listening. A
// channel that has not brought its first whole message within the delay
// of the first frame is closed with an error.
#pragma once

#include "communication/canaux/abonne_sequenceur_communication.h"
#include "communication/canaux/point_dattache_canaux_communication.h"
#include "communication/canaux/sequenceur_operations_overlapped.h"
#include "communication/canaux/trames_messages.h"
#include "foundation/base/interface.h"
#include "foundation/base/reserve_blocs.h"
#include "foundation/base/textes_ressources.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SCommunicationImpossible, "Communication impossible (0x%0:.8x) : %1:s");
OV_TEXTE_RESSOURCE(SErreurConnexionCanal, "Erreur de connexion (0x%0:.8x) : %1:s");
OV_TEXTE_RESSOURCE(SNombreOctetsRecusIncorrect, "Le nombre d'octets reçus n'est pas correct.");
OV_TEXTE_RESSOURCE(SEnteteMessageIncorrect, "En-tête de message incorrect.");
OV_TEXTE_RESSOURCE(SErreurLectureCanal, "Erreur de lecture (ReadFile, 0x%0:.8x) : %1:s");
OV_TEXTE_RESSOURCE(SErreurEcritureCanal, "Erreur d'écriture (WriteFile, 0x%0:.8x) : %1:s");
OV_TEXTE_RESSOURCE(SCanalCommunicationFerme, "Impossible d'accéder à un canal de communication fermé.");
OV_TEXTE_RESSOURCE(SErreurDeconnexionCanal, "Erreur de déconnexion (0x%0:.8x) : %1:s");
OV_TEXTE_RESSOURCE(SCommunicationMalTerminee, "La communication ne s'est pas terminée correctement (0x%0:.8x) : %1:s");
OV_TEXTE_RESSOURCE(SCanauxDepuisPlusieursThreads,
                   "Impossible d'accéder aux mêmes canaux de communication depuis plusieurs threads.");
OV_TEXTE_RESSOURCE(SSignalementInattenduOverlapped, "Signalement inattendu de fin d'opération overlapped");
OV_TEXTE_RESSOURCE(SPremiereTrameNonRecue, "Aucun message complet n'est arrivé dans les %d secondes.");

// The delay within which a channel brings its first whole message, in seconds.
inline constexpr int32_t kDelaiPremiereTrameParDefaut = 30;
// The pause before an opening that failed for want of resources is tried again.
inline constexpr int64_t kPauseOuvertureMillisecondes = 250;

class TSequenceurCommunication;

// An operation on one channel.
class TParamCommunication : public TParamOperationOverlapped {
 public:
  // The channel, CanalAucun until bound.
  TCanal FCanal = CanalAucun;
  // Whether a pending operation of this kind keeps its channel open on a non-forced close.
  virtual bool EmpecheFermetureCanal() const = 0;
};

// An opening, with the buffer handed to the end point.
class TParamOuvertureCanal : public TParamCommunication {
 public:
  explicit TParamOuvertureCanal(TSequenceurCommunication* sequenceur);
  bool EmpecheFermetureCanal() const override { return false; }
  void TraiterFinOperation(int32_t code, uint32_t octets) override;

  TSequenceurCommunication* const FSequenceur;
  QByteArray FTampon;
};

// A read: its buffer starts with the bytes received before it and not yet
// delivered (FDebut of them), the read's own bytes going after them. With
// none, a free buffer held alone and large enough (the previous read's,
// whose bytes were copied out) is used again instead of a new one.
class TParamReadFile : public TParamCommunication, public TAllocationRecyclee<TParamReadFile> {
 public:
  TParamReadFile(TSequenceurCommunication* sequenceur, TCanal canal, QByteArray donneesDejaRecues, int64_t taille,
                 QByteArray tamponLibre = {});
  bool EmpecheFermetureCanal() const override { return false; }
  void TraiterFinOperation(int32_t code, uint32_t octets) override;

  TSequenceurCommunication* const FSequenceur;
  QByteArray FTampon;
  qsizetype FDebut;
};

// A write: the bytes (framed when framing is on) and the exchange number.
class TParamWriteFile : public TParamCommunication, public TAllocationRecyclee<TParamWriteFile> {
 public:
  TParamWriteFile(TSequenceurCommunication* sequenceur, TCanal canal, QByteArray donnees, int32_t idEchange);
  bool EmpecheFermetureCanal() const override { return true; }
  void TraiterFinOperation(int32_t code, uint32_t octets) override;

  const char* GetPtrDonnees() const { return FDonnees.constData(); }
  uint32_t GetTailleDonnees() const { return static_cast<uint32_t>(FDonnees.size()); }

  TSequenceurCommunication* const FSequenceur;
  QByteArray FDonnees;
  int32_t FIdEchange;
};

// The pause after an opening that failed for want of resources.
class TParamPauseOuverture : public TParamOperationOverlapped {
 public:
  explicit TParamPauseOuverture(TSequenceurCommunication* sequenceur) : FSequenceur(sequenceur) {}
  void TraiterFinOperation(int32_t code, uint32_t octets) override;

 private:
  TSequenceurCommunication* const FSequenceur;
};

// The deadline of a channel's first whole message; cancelled with the channel.
class TParamEcheancePremiereTrame : public TParamCommunication {
 public:
  TParamEcheancePremiereTrame(TSequenceurCommunication* sequenceur, TCanal canal);
  bool EmpecheFermetureCanal() const override { return false; }
  void TraiterFinOperation(int32_t code, uint32_t octets) override;

 private:
  TSequenceurCommunication* const FSequenceur;
};

class TSequenceurCommunication : public TSequenceurOperationsOverlapped {
 public:
  // Framing is on when asked and the end point does not keep message
  // boundaries. Raises "Impossible d'accéder aux mêmes canaux de
  // communication depuis plusieurs threads." when another sequencer holds
  // the end point.
  TSequenceurCommunication(IPointDAttacheCanauxCommunication* pointDAttache, IAbonneSequenceurCommunication* abonne,
                           bool encapsulerMessagesEnModeFlux);
  // Unlocks the end point.
  ~TSequenceurCommunication() override;

  bool EncapsulerMessages() const { return FEncapsulerMessages; }
  // The channels open (or opening), in creation order.
  const QList<TCanal>& Canaux() const { return FCanaux; }

  // The longest payload accepted from a peer: a frame announcing more is a bad header.
  void SetTailleMaxMessage(uint32_t octets) { FTailleMaxMessage = octets; }
  uint32_t TailleMaxMessage() const { return FTailleMaxMessage; }
  // The delay of the first whole message of a channel, in seconds (0: none);
  // for the channels opened from then on.
  void SetDelaiPremiereTrame(int32_t secondes) { FDelaiPremiereTrame = secondes; }
  int32_t DelaiPremiereTrame() const { return FDelaiPremiereTrame; }

  // The first step of a run, on the thread that runs Boucler: the end
  // point's initialisation, then two openings.
  void Initialiser();
  // The last step, after Boucler returned or failed: closes every channel,
  // then ends the end point's run.
  void Finaliser();

  // Writes the bytes (framed when framing is on) after the channel's earlier
  // writes; a non-zero exchange number is reported back once every byte is
  // out. Bytes handed over alone with 16 bytes of room before or after them
  // are framed in place; others are copied first.
  void DemanderEnvoiDonnees(TCanal canal, QByteArray donnees, int32_t idEchange);
  // Hands the parameter back to the subscriber.
  void DemanderDiffusionParametre(TCanal canal, IInterface* parametre);
  // Reports the reason as an error of the channel, then closes it.
  void DemanderFermetureCanal(TCanal canal, const QString& raison);
  // Closes every channel; without forcing, those with a write in progress stay open.
  void DemanderArret(bool forcerFermeture);

 protected:
  void TraiterSignalementInattendu(plateforme::TypeBlocOverlapped* ptrOverlapped, int32_t code,
                                   uint32_t octets) override;

 private:
  friend class TParamOuvertureCanal;
  friend class TParamReadFile;
  friend class TParamWriteFile;
  friend class TParamPauseOuverture;
  friend class TParamEcheancePremiereTrame;

  void SignalerErreur(TCanal canal, const QString& texte, bool clore);
  QList<TParamCommunication*> OperationsDuCanal(TCanal canal) const;
  void LancerOuvertureCanal();
  void TraiterFinOuvertureCanal(TParamOuvertureCanal* operation, int32_t code);
  void LancerLecture(TCanal canal, QByteArray donneesDejaRecues, uint32_t taille, QByteArray tamponLibre = {});
  void TraiterFinLecture(TParamReadFile* operation, int32_t code, uint32_t octets);
  void TraiterFinEcriture(TParamWriteFile* operation, int32_t code);
  void CloreCanal(TCanal canal, bool forcer);
  void FermerTousLesCanaux(bool forcer);
  // An opening lost for want of resources: tried again after a pause.
  void ReporterOuverture(int32_t code);
  void TraiterFinPause(int32_t code);
  void TraiterEcheancePremiereTrame(TCanal canal, int32_t code);
  // The channel brought a whole message: its deadline no longer holds.
  void NoterPremiereTrame(TCanal canal);

  IPtr<IPointDAttacheCanauxCommunication> FPointDAttache;
  IPtr<IAbonneSequenceurCommunication> FAbonne;
  bool FEncapsulerMessages;
  QList<TCanal> FCanaux;
  uint32_t FTailleMaxMessage = kTailleMaxMessageParDefaut;
  int32_t FDelaiPremiereTrame = kDelaiPremiereTrameParDefaut;
  // The channels whose first whole message has not come yet.
  QList<TCanal> FCanauxSansTrame;
  // The pending pause, the openings it will make again, and whether the
  // failure was reported already.
  TParamPauseOuverture* FPause = nullptr;
  int32_t FOuverturesReportees = 0;
  bool FPenurieSignalee = false;
  bool FArretDemande = false;
};

}  // namespace orvane
