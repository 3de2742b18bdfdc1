// The console's SMTP client: one object runs one conversation with one
// server over the channel sequencer's TCP client end point, with implicit
// TLS or STARTTLS through the TLS context, greets, authenticates, sends the
// batch of mails it was given (or, when asked, those its callback hands out
// in batches) and ends with QUIT. In discovery mode it sends no mail and
// learns the server's encryption and authentication into its copy of the
// settings.
//
//   TClientSmtp client(config, rappel.get(), std::move(lot));   // may raise: settings, resolution
//   client.EnvoyerTout();                                       // until the connection is closed
//   TClientSmtp sonde(config, rappel.get(), true);              // discovery
//   const TypeConfigSmtp& appris = sonde.ConfigSmtp();          // after its EnvoyerTout
//
// The conversation runs in the thread that calls EnvoyerTout, every event
// of the sequencer included; only DemanderInterruption may come from
// another thread. Traces never show a credential: AUTH commands appear as
// their mechanism and "****".
#pragma once

#include "communication/canaux/abonne_sequenceur_communication.h"
#include "communication/canaux/sequenceur_communication.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/crypto/contexte_securite_tls.h"
#include "foundation/network/adresses_winsock.h"
#include "mail/composition/courrier_smtp.h"
#include "mail/smtp/lecteur_lignes_smtp.h"
#include "mail/smtp/taches_client_smtp.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

namespace orvane {

OV_TEXTE_RESSOURCE(SDelaiAttenteSmtpDepasse, "Délai d'attente dépassé, le serveur SMTP n'a pas répondu.");
OV_TEXTE_RESSOURCE(SEnvoiCourriersInterrompu, "L'envoi de courriers électroniques a été interrompu (%s)");
OV_TEXTE_RESSOURCE(SMessageRecuTachesTerminees, "[Info] Message reçu alors que les tâches sont terminées");
OV_TEXTE_RESSOURCE(SExceptionIgnoreeSmtp, "Exception ignorée : ");
OV_TEXTE_RESSOURCE(SOctetsEmisSmtp, "-> %d octets émis");
OV_TEXTE_RESSOURCE(SOctetsRecusSmtp, "<- %d octets reçus");
OV_TEXTE_RESSOURCE(SNegociationTlsSmtp, "(Négociation TLS)");
OV_TEXTE_RESSOURCE(SInfoTlsSmtp, "Info TLS : ");
OV_TEXTE_RESSOURCE(SFinTlsSmtp, "(Fin TLS)");
OV_TEXTE_RESSOURCE(SDonneesClairAvantTls,
                   "Le serveur SMTP a envoyé des données en clair avant la négociation TLS : la connexion est "
                   "abandonnée.");
OV_TEXTE_RESSOURCE(SAncienneVersionTlsNegociee,
                   "Le serveur SMTP ne négocie qu'une ancienne version de TLS (1.0 ou 1.1).");

// The wait for a reply once QUIT has left, or for a reply still due when an
// interruption is taken (DATA's, after which QUIT cannot go), in milliseconds.
inline constexpr int64_t kAttenteApresQuitMs = 1000;
// The longest wait of the sequencer's loop between two time-out checks.
inline constexpr int64_t kAttenteMaxSequenceurSmtpMs = 1000;

// Told by a probe of the server (discovery mode); Terminer ends the probe
// for its caller, which shows what was collected.
class ICallBackClientSmtpInterrogateurServeur : public ICallBackClientSmtp {
 public:
  OV_INTERFACE(ICallBackClientSmtpInterrogateurServeur, ICallBackClientSmtp, "{FD9CDD2A-9033-4C53-85D2-BBD2E7589C30}")
  virtual void Terminer() = 0;
};

class TAbonneSequenceurCommunicationClientSmtp;

class TClientSmtp {
 public:
  // Builds the conversation for the settings; raises when they are
  // incomplete (outside discovery) or when the server's name does not
  // resolve. Discovery: port 465 is implicit TLS, 587 STARTTLS, every
  // mechanism is read from the server and no mail is sent. Outside
  // discovery the mails are the batches the callback hands out (lazy supply).
  TClientSmtp(const TypeConfigSmtp& configSmtp, ICallBackClientSmtp* callBack, bool modeDecouverteParam);
  // The conversation owns the batch and sends it; the callback is never
  // asked for mails.
  TClientSmtp(const TypeConfigSmtp& configSmtp, ICallBackClientSmtp* callBack, TypeCourriersSmtp courriersParam);
  ~TClientSmtp();
  TClientSmtp(const TClientSmtp&) = delete;
  TClientSmtp& operator=(const TClientSmtp&) = delete;

  // What the constructor raises for these settings (incomplete outside
  // discovery, or a name that does not resolve), without building
  // anything: for an owner that builds the client on another thread.
  static void VerifierServeur(const TypeConfigSmtp& configSmtp, bool modeDecouverte = false);

  // Runs the whole conversation, once; the sequencer is always finalised.
  void EnvoyerTout();
  // Any thread: the conversation stops at its next step with the reason,
  // remaining mails failed, QUIT still sent.
  void DemanderInterruption(const QString& raison);

  // The settings, with what a probe learned.
  const TypeConfigSmtp& ConfigSmtp() const { return FEtat.config; }
  // A probe negotiated TLS 1.0 or 1.1 only: the settings are left as they
  // were (the caller asks the user before accepting old versions).
  bool AncienneVersionTlsNegociee() const { return FAncienneVersionTls; }
  // Milliseconds without reply before the connection is forced closed.
  int64_t DelaiAttente() const { return FEtat.config.TimeOut; }
  // The end point's connection delay, in milliseconds (tests).
  void SetDelaiConnexion(int64_t millisecondes);

 private:
  friend class TAbonneSequenceurCommunicationClientSmtp;
  friend class TParamCommandeClientSmtp;
  friend class TTacheDebutTLS;
  friend class TTacheFinTLS;

  void Tracer(const QString& trace) const;
  // After QUIT only traced; otherwise to the callback; a fatal error then
  // forces the channels closed, once.
  void SignalerErreur(const QString& message, bool fatale);
  // After QUIT, once TLS is closed (both closes exchanged, or the server's
  // alone, which the context can no longer answer) and no write is in
  // progress, nothing more can pass: the client closes the connection
  // without waiting for the server to.
  void FermerApresFinTls();
  // The command object's turn: the time-out check.
  void VerifierDelai();
  static int64_t Maintenant();
  static TypeTableauAdressesWinsock ResoudreServeur(const TypeConfigSmtp& configSmtp);

  TEtatConversationSmtp FEtat;
  IPtr<ICallBackClientSmtp> FCallBack;
  IPtr<TAbonneSequenceurCommunicationClientSmtp> FAbonne;
  IPtr<IPointDAttacheCanauxCommunication> FPointDAttache;
  std::unique_ptr<TSequenceurCommunication> FSequenceur;
  IPtr<IContexteSecuriteTLS> FContexteSecurite;
  TCanal FCanal = CanalAucun;
  // When the wait for a reply began (tick counter); 0: no wait running.
  int64_t FDebutAttenteReponse = 0;
  // The interruption has been taken: a reply still due is waited for briefly.
  bool FInterruptionPrise = false;
  bool FFermetureCanalDemandee = false;
  // An error of the sequencer asks the stop at its next turn.
  bool FArretDiffere = false;
  bool FAncienneVersionTls = false;
  std::atomic<bool> FInterruptionDemandee{false};
  QString FMessageInterruption;
  TLecteurLignesSmtp FDonneesRecues;
  QByteArray FDonneesAEnvoyer;
};

// Starts the TLS handshake (implicit TLS, or after the server's yes to
// STARTTLS) and is over once the context is established; after STARTTLS it
// is skipped when the server did not advertise it (a probe only: otherwise
// STARTTLS itself refuses to go on).
class TTacheDebutTLS : public TTacheClientSmtp {
 public:
  TTacheDebutTLS(TClientSmtp& client, bool apresStartTls);
  bool GetTerminee() override;
  // A line here came in clear after the server's yes to STARTTLS: the
  // handshake then refuses to start.
  void TraiterMessage(const QString&) override { FClairRecu = true; }
  QString GetMessageAEnvoyer() override;
  void Annuler(bool) override { FTerminee = true; }

 private:
  TClientSmtp& FClientSmtp;
  bool FApresStartTls;
  bool FClairRecu = false;
  bool FTerminee = false;
};

// Closes the TLS channel after QUIT; nothing without TLS.
class TTacheFinTLS : public TTacheClientSmtp {
 public:
  explicit TTacheFinTLS(TClientSmtp& client);
  bool GetTerminee() override { return FTerminee || !FClientSmtp.FContexteSecurite; }
  void TraiterMessage(const QString&) override {}
  QString GetMessageAEnvoyer() override;
  void Annuler(bool deconnexion) override {
    if (deconnexion) FTerminee = true;
  }

 private:
  TClientSmtp& FClientSmtp;
  bool FTerminee = false;
};

}  // namespace orvane
