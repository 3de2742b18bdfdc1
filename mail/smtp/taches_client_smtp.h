// The steps of an SMTP conversation: each takes the reply lines meant for
// it, hands out the command to send now, tells when it is over and can be
// cancelled. A list of steps gives every line to its head, drops the steps
// that are over, and, when it may pipeline and the server advertised
// PIPELINING, hands out the commands of all its steps together. The steps
// share the conversation's state: what the server advertised, whether it
// greets with EHLO, whether QUIT was sent, and where traces go.
//
//   TEtatConversationSmtp etat;
//   TListeTachesClientSmtp liste(etat, false);
//   liste.Ajouter(std::make_unique<TTacheAnnonceServeur>(etat));
//   liste.Ajouter(std::make_unique<TTacheEhlo>(etat, u"poste.lycee.fr"_qs, false));
//   liste.TraiterMessage(ligne);          // may raise the failure of the exchange
//   QString aEnvoyer = liste.GetMessageAEnvoyer();
//
// Not thread-safe: the conversation's thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "mail/composition/courrier_smtp.h"
#include "mail/smtp/authentification_smtp.h"
#include "mail/smtp/lignes_smtp.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SMessageIgnoreTacheAnnulee, "[Info] Message ignoré car la tâche est annulée");
OV_TEXTE_RESSOURCE(SStartTlsNonPropose,
                   "Le serveur SMTP ne propose pas STARTTLS : la connexion ne peut pas être chiffrée.");
OV_TEXTE_RESSOURCE(SMotDePasseSurConnexionEnClair,
                   "Le mot de passe n'est pas envoyé au serveur SMTP sur une connexion non chiffrée.");

// What the steps of one conversation share.
struct TEtatConversationSmtp {
  // The conversation's copy of the settings; a probe writes what it learns into it.
  TypeConfigSmtp config = ConfigSmtpParDefaut();
  // A probe: no mail is sent, the authentication step only learns.
  bool modeDecouverte = false;
  TCapacitesSmtp capacites;
  // The methods the settings allow; none: no authentication step.
  TypeMethodesAuthSmtp methodesAcceptees;
  // QUIT has been handed out.
  bool apresQuit = false;
  // The connection is enciphered (TLS established).
  bool chiffre = false;
  std::function<void(const QString&)> tracer;
  // Writes bytes already in their wire form straight to the connection: a
  // mail's content (TTacheContenuCourrier), which never shares a write
  // with a command handed out as text.
  std::function<void(QByteArray)> envoyer;
  // The writes asked of the connection and not yet done (the client's count).
  int ecrituresEnCours = 0;
  // Told of each mail's outcome; the conversation's.
  ICallBackClientSmtp* callback = nullptr;
  // The envelopes, owned: each is taken out when its mail begins. With
  // courriersParRappel the callback is asked for the next batch once this
  // one is done (lazy supply); without, this batch is the whole sending.
  TypeCourriersSmtp courriers;
  size_t indiceProchainCourrier = 0;
  bool courriersParRappel = true;

  void Tracer(const QString& trace) const {
    if (tracer) tracer(trace);
  }
  void Envoyer(QByteArray octets) const {
    if (envoyer) envoyer(std::move(octets));
  }
  // Takes the next envelope out of the batch, asking the callback for a
  // new batch once the current one is done (courriersParRappel); false
  // when none is left.
  bool ProchainCourrier(TypeCourrierSmtp& courrier);
};

class TTacheClientSmtp {
 public:
  explicit TTacheClientSmtp(TEtatConversationSmtp& etat) : FEtat(etat) {}
  virtual ~TTacheClientSmtp() = default;
  TTacheClientSmtp(const TTacheClientSmtp&) = delete;
  TTacheClientSmtp& operator=(const TTacheClientSmtp&) = delete;

  // Whether the step is over (may move it on).
  virtual bool GetTerminee() = 0;
  // One reply line, CRLF included; raises on an unexpected reply.
  virtual void TraiterMessage(const QString& message) = 0;
  // The text to send now; empty for nothing.
  virtual QString GetMessageAEnvoyer() = 0;
  // deconnexion: the connection is gone.
  virtual void Annuler(bool deconnexion) = 0;

 protected:
  TEtatConversationSmtp& FEtat;
};

// One command and the reply prefix it expects ("250 "). A reply that is
// neither that nor a continuation line raises the failure of the exchange
// with the continuation lines before it; a cancelled step still waits for
// the reply to a command already sent, and swallows it.
class TTacheSimpleClientSmtp : public TTacheClientSmtp {
 public:
  // trace: the form that traces show, when the command carries a credential.
  TTacheSimpleClientSmtp(TEtatConversationSmtp& etat, const QString& commande, const QString& codeAttendu,
                         const QString& trace = QString());
  bool GetTerminee() override { return FTerminee; }
  void TraiterMessage(const QString& message) override;
  QString GetMessageAEnvoyer() override;
  void Annuler(bool deconnexion) override;

 protected:
  QString FCommande;
  QString FTrace;
  QString FCodeAttendu;
  QString FDebutMessage;
  bool FAnnulee = false;
  bool FTerminee = false;
};

// The content of one mail, once DATA's "354" came: written to the
// connection block by block (TContenuTransparent, in the conversation's
// encoding), each block once the connection has written the one before,
// through TEtatConversationSmtp::envoyer: the text handed out stays
// empty, and the mails' list never pipelines, so nothing else is written
// in between. Traced by its beginning (TraceContenu); expects "250 ". Once
// its first block left, only a lost connection stops it: a server in DATA
// would take what follows for content, so a cancellation lets it end and
// swallows its reply, and the step is over only when its last block left.
class TTacheContenuCourrier : public TTacheSimpleClientSmtp {
 public:
  TTacheContenuCourrier(TEtatConversationSmtp& etat, const QString& donnees);
  ~TTacheContenuCourrier() override;
  bool GetTerminee() override;
  QString GetMessageAEnvoyer() override;
  void Annuler(bool deconnexion) override;

 private:
  std::unique_ptr<TContenuTransparent> FContenu;
};

// An owning ordered list of steps.
class TListeTachesClientSmtp : public TTacheClientSmtp {
 public:
  TListeTachesClientSmtp(TEtatConversationSmtp& etat, bool pipeLining);
  void Ajouter(std::unique_ptr<TTacheClientSmtp> tache);
  bool EstVide() const { return FTaches.empty(); }
  // Over once every step is.
  bool GetTerminee() override;
  // To the head, without dropping the steps over first: the conversation
  // asks GetTerminee before each line, which drops them.
  void TraiterMessage(const QString& message) override;
  // The head's command, then, when pipelining, those of the steps after it.
  QString GetMessageAEnvoyer() override;
  void Annuler(bool deconnexion) override;

 private:
  // Drops the steps over from the head.
  void Purger();

  std::vector<std::unique_ptr<TTacheClientSmtp>> FTaches;
  bool FPipeLining;
};

// Waits for the greeting "220 ": one that names a proxy (any case) is
// skipped. Whatever it says, EHLO comes next (TTacheEhlo).
class TTacheAnnonceServeur : public TTacheClientSmtp {
 public:
  using TTacheClientSmtp::TTacheClientSmtp;
  bool GetTerminee() override { return FTerminee; }
  void TraiterMessage(const QString& message) override;
  QString GetMessageAEnvoyer() override { return {}; }
  void Annuler(bool) override { FTerminee = true; }

 private:
  bool FTerminee = false;
};

// EHLO with the machine's name, and the capabilities of its "250" reply
// lines; HELO in its place only when the server refuses EHLO as a command
// it does not take (500, 501, 502 or 550, RFC 5321 section 3.2), HELO's
// reply then teaching nothing. Any other refusal, or HELO's, is the
// failure of the exchange with the lines before it. After STARTTLS the
// step is skipped when the server advertised none.
class TTacheEhlo : public TTacheClientSmtp {
 public:
  TTacheEhlo(TEtatConversationSmtp& etat, const QString& nomMachine, bool apresStartTls);
  bool GetTerminee() override;
  void TraiterMessage(const QString& message) override;
  QString GetMessageAEnvoyer() override;
  void Annuler(bool) override { FTerminee = true; }

 private:
  QString FNomMachine;
  bool FApresStartTls;
  bool FMessageEnvoye = false;
  bool FHelo = false;
  bool FTerminee = false;
  // The continuation lines of a reply that is not "250".
  QString FDebutMessage;
};

// MAIL FROM and one RCPT TO for each recipient of one envelope, pipelined
// when the server allows it. MAIL FROM takes the SMTPUTF8 parameter when the
// server speaks it and the sender, a recipient or the message needs UTF-8.
// Building raises for an envelope without recipient or with an address
// that cannot be written.
class TTacheMailFromRcptTo : public TTacheClientSmtp {
 public:
  TTacheMailFromRcptTo(TEtatConversationSmtp& etat, const TypeCourrierSmtp& courrier);
  bool GetTerminee() override { return FSousTaches.GetTerminee(); }
  void TraiterMessage(const QString& message) override { FSousTaches.TraiterMessage(message); }
  QString GetMessageAEnvoyer() override { return FSousTaches.GetMessageAEnvoyer(); }
  void Annuler(bool deconnexion) override { FSousTaches.Annuler(deconnexion); }

 private:
  TListeTachesClientSmtp FSousTaches;
};

// Every mail of the conversation's batch (and of those the callback hands
// out, with courriersParRappel): the envelope, DATA and the transparent
// content, RSET before the next after a failure. A mail is
// reported sent once the server took its content; a refused reply fails
// that mail only; an envelope that cannot be written fails that mail with
// its reason. A cancellation reports every mail left failed, each once.
class TTacheEnvoiCourriers : public TTacheClientSmtp {
 public:
  using TTacheClientSmtp::TTacheClientSmtp;
  bool GetTerminee() override;
  void TraiterMessage(const QString& message) override;
  QString GetMessageAEnvoyer() override { return FSousTaches ? FSousTaches->GetMessageAEnvoyer() : QString(); }
  void Annuler(bool deconnexion) override;

 private:
  // Fills the sub-list for the next envelope that can be written; false when none is left.
  bool PreparerCourrierSuivant();

  std::unique_ptr<TListeTachesClientSmtp> FSousTaches;
  TypeCourrierSmtp FCourrier;
  bool FCourrierEnCours = false;
  bool FAnnulee = false;
  bool FEchec = false;
};

// "STARTTLS", expecting "220 ". A server that does not advertise it is
// never talked to in clear in its place: handing the command out raises
// SStartTlsNonPropose, which ends the conversation before any credential
// leaves (a clear conversation is only the one the settings ask for, and
// then the list holds no such step). A probe goes on in clear to learn.
class TTacheStartTls : public TTacheSimpleClientSmtp {
 public:
  explicit TTacheStartTls(TEtatConversationSmtp& etat) : TTacheSimpleClientSmtp(etat, u"STARTTLS\r\n"_qs, u"220 "_qs) {}
  bool GetTerminee() override;
  QString GetMessageAEnvoyer() override;
};

// The authentication: in a probe, what the server's mechanisms teach the
// settings; otherwise the exchange of the mechanism chosen (raising when
// none fits), its commands one at a time, as each reply must come first.
// A password (PLAIN, LOGIN) never leaves on a connection that is not
// enciphered unless the settings ask for no encryption: that raises
// SMotDePasseSurConnexionEnClair instead.
class TTacheAuth : public TTacheClientSmtp {
 public:
  using TTacheClientSmtp::TTacheClientSmtp;
  bool GetTerminee() override;
  void TraiterMessage(const QString& message) override {
    if (FSousTaches) FSousTaches->TraiterMessage(message);
  }
  QString GetMessageAEnvoyer() override { return FSousTaches ? FSousTaches->GetMessageAEnvoyer() : QString(); }
  void Annuler(bool deconnexion) override;

 private:
  std::unique_ptr<TListeTachesClientSmtp> FSousTaches;
  bool FAnnulee = false;
};

// "QUIT", expecting "221 "; a cancellation other than a lost connection
// still ends the conversation with it.
class TTacheQuit : public TTacheSimpleClientSmtp {
 public:
  explicit TTacheQuit(TEtatConversationSmtp& etat) : TTacheSimpleClientSmtp(etat, u"QUIT\r\n"_qs, u"221 "_qs) {}
  QString GetMessageAEnvoyer() override;
  void Annuler(bool deconnexion) override;
};

}  // namespace orvane
