/*
 * Carries out the steps of an SMTP conversation as tasks that hand out commands, take the reply
 * lines and say when they are over. Lists pass replies to their front task and drop it once
 * finished, so nested lists keep commands and replies in step. The tasks share the conversation's
 * state: what the EHLO reply advertises decides later on pipelining, STARTTLS, authentication and
 * the form of addresses and content. An unexpected final reply raises; the mail-sending task
 * catches this, so that one refused mail does not stop the others. Several GetTerminee do real
 * work, such as preparing the next mail, and must be called for the conversation to advance.
 */
#include "mail/smtp/taches_client_smtp.h"

#include "foundation/base/exceptions.h"
#include "mail/smtp/lignes_smtp.h"

#include <algorithm>
#include <utility>

namespace orvane {

// The callback is asked again only when the current batch is used up, and an empty batch means
// there are no more mails. Each mail is moved out of its slot, which must not be read again.
bool TEtatConversationSmtp::ProchainCourrier(TypeCourrierSmtp& courrier) {
  if (indiceProchainCourrier >= courriers.size()) {
    courriers = courriersParRappel && callback ? callback->FournirCourriers() : TypeCourriersSmtp();
    indiceProchainCourrier = 0;
  }
  if (indiceProchainCourrier >= courriers.size()) return false;
  courrier = std::move(courriers[indiceProchainCourrier++]);
  return true;
}

TTacheSimpleClientSmtp::TTacheSimpleClientSmtp(TEtatConversationSmtp& etat, const QString& commande,
                                               const QString& codeAttendu, const QString& trace)
    : TTacheClientSmtp(etat),
      FCommande(commande),
      FTrace(trace.isEmpty() ? commande : trace),
      FCodeAttendu(codeAttendu) {}

// The expected codes given in this file end with a blank, so "250-..." does not match "250 " and
// is kept as a continuation line, to appear in the error if the final line is a refusal. A
// cancelled task still consumes its reply but no longer raises.
void TTacheSimpleClientSmtp::TraiterMessage(const QString& message) {
  if (FAnnulee) FEtat.Tracer(SMessageIgnoreTacheAnnulee.Charger());
  if (message.startsWith(FCodeAttendu)) {
    FTerminee = true;
    return;
  }
  qsizetype tiret = -1;
  if (!EstLigneContinuation(message, tiret)) {
    FTerminee = true;
    if (!FAnnulee) throw Exception(TexteEchecEchange(FDebutMessage + message));
    return;
  }
  if (!FAnnulee) FDebutMessage += message;
}

QString TTacheSimpleClientSmtp::GetMessageAEnvoyer() {
  QString commande;
  // The swap makes the command leave once, and an empty FCommande then tells Annuler that it has
  // been sent.
  commande.swap(FCommande);
  if (!commande.isEmpty()) FEtat.Tracer(FormeVisible(FTrace, u">> "));
  return commande;
}

void TTacheSimpleClientSmtp::Annuler(bool) {
  // An unsent command will get no reply, so the task ends here. A sent one stays in place until
  // its reply comes, otherwise that reply would be taken for the next task's.
  if (!FCommande.isEmpty()) {
    FCommande.clear();
    FTerminee = true;
  } else {
    FAnnulee = true;
  }
}

// An empty content is one empty line: the step's command is never empty
// before it is handed out.
TTacheContenuCourrier::TTacheContenuCourrier(TEtatConversationSmtp& etat, const QString& donnees)
    : TTacheSimpleClientSmtp(etat, donnees.isEmpty() ? u"\r\n"_qs : donnees, u"250 "_qs) {}

TTacheContenuCourrier::~TTacheContenuCourrier() = default;

// A reply can arrive before the last block has been handed out. Ending then would let the next
// command fall in the middle of the content.
bool TTacheContenuCourrier::GetTerminee() { return FTerminee && (!FContenu || FContenu->Fini()); }

QString TTacheContenuCourrier::GetMessageAEnvoyer() {
  if (!FCommande.isEmpty()) {
    FEtat.Tracer(TraceContenu(FCommande));
    FContenu = std::make_unique<TContenuTransparent>(std::exchange(FCommande, QString()), FEtat.capacites.smtpUtf8);
  }
  // The content bypasses the returned text: each turn gives at most one block straight to Envoyer,
  // and only when no write is in progress, so a large mail is not converted and queued whole.
  if (FContenu && !FContenu->Fini() && FEtat.ecrituresEnCours == 0) FEtat.Envoyer(FContenu->BlocSuivant());
  return {};
}

void TTacheContenuCourrier::Annuler(bool deconnexion) {
  TTacheSimpleClientSmtp::Annuler(deconnexion);
  // Without a disconnection, a content already begun goes on to its closing dot, since the server
  // would read any command sent before it as mail text.
  if (deconnexion) FContenu.reset();
}

TListeTachesClientSmtp::TListeTachesClientSmtp(TEtatConversationSmtp& etat, bool pipeLining)
    : TTacheClientSmtp(etat), FPipeLining(pipeLining) {}

void TListeTachesClientSmtp::Ajouter(std::unique_ptr<TTacheClientSmtp> tache) { FTaches.push_back(std::move(tache)); }

void TListeTachesClientSmtp::Purger() {
  while (!FTaches.empty() && FTaches.front()->GetTerminee()) FTaches.erase(FTaches.begin());
}

bool TListeTachesClientSmtp::GetTerminee() {
  Purger();
  return FTaches.empty();
}

// The front task is not purged here: once it is finished, GetTerminee or GetMessageAEnvoyer must
// run before the next reply, or the finished task would receive it.
void TListeTachesClientSmtp::TraiterMessage(const QString& message) {
  if (!FTaches.empty()) FTaches.front()->TraiterMessage(message);
}

QString TListeTachesClientSmtp::GetMessageAEnvoyer() {
  Purger();
  if (FTaches.empty()) return {};
  QString message = FTaches.front()->GetMessageAEnvoyer();
  // With pipelining, MAIL FROM and two RCPT TO leave as one text. Tasks that have already handed
  // out their command add nothing on later turns, and replies are matched to the tasks by order
  // alone.
  if (FPipeLining && FEtat.capacites.pipelining)
    for (size_t i = 1; i < FTaches.size(); ++i) message += FTaches[i]->GetMessageAEnvoyer();
  return message;
}

void TListeTachesClientSmtp::Annuler(bool deconnexion) {
  Purger();
  for (const std::unique_ptr<TTacheClientSmtp>& tache : FTaches) tache->Annuler(deconnexion);
}

void TTacheAnnonceServeur::TraiterMessage(const QString& message) {
  if (message.startsWith(u"220 "_qs)) {
    // A 220 line that mentions a proxy is passed over, and the wait goes on for another greeting.
    if (message.contains(u"proxy"_qs, Qt::CaseInsensitive)) return;
    FTerminee = true;
    return;
  }
  qsizetype tiret = -1;
  if (EstLigneContinuation(message, tiret)) return;
  FTerminee = true;
  throw Exception(TexteEchecEchange(message));
}

TTacheEhlo::TTacheEhlo(TEtatConversationSmtp& etat, const QString& nomMachine, bool apresStartTls)
    : TTacheClientSmtp(etat), FNomMachine(nomMachine), FApresStartTls(apresStartTls) {}

bool TTacheEhlo::GetTerminee() { return FTerminee || (FApresStartTls && !FEtat.capacites.startTls); }

QString TTacheEhlo::GetMessageAEnvoyer() {
  if (FMessageEnvoye) return {};
  FMessageEnvoye = true;
  const QString commande = (FHelo ? u"HELO "_qs : u"EHLO "_qs) + FNomMachine + u"\r\n"_qs;
  FEtat.Tracer(FormeVisible(commande, u">> "));
  return commande;
}

void TTacheEhlo::TraiterMessage(const QString& message) {
  if (message.startsWith(u"250 "_qs)) {
    FTerminee = true;
    if (!FHelo) LireCapacite(message.mid(4), FEtat.methodesAcceptees, FEtat.capacites);
    return;
  }
  qsizetype tiret = -1;
  if (EstLigneContinuation(message, tiret)) {
    if (message.startsWith(u"250-"_qs)) {
      if (!FHelo) LireCapacite(message.mid(tiret + 1), FEtat.methodesAcceptees, FEtat.capacites);
    } else {
      FDebutMessage += message;
    }
    return;
  }
  static const QStringList kEhloInconnu = {u"500 "_qs, u"501 "_qs, u"502 "_qs, u"550 "_qs};
  if (!FHelo && std::any_of(kEhloInconnu.cbegin(), kEhloInconnu.cend(),
                            [&](const QString& code) { return message.startsWith(code); })) {
    // A server that does not know EHLO gets a second try: clearing FMessageEnvoye makes the next
    // GetMessageAEnvoyer send HELO. The same code in answer to HELO raises, because FHelo is then
    // set.
    FHelo = true;
    FMessageEnvoye = false;
    FDebutMessage.clear();
    return;
  }
  FTerminee = true;
  throw Exception(TexteEchecEchange(FDebutMessage + message));
}

// Every address is formatted here, so a bad one raises before any command of this mail is sent.
// The EHLO reply must have been read by now, as it settles both the form of the addresses and the
// SMTPUTF8 parameter.
TTacheMailFromRcptTo::TTacheMailFromRcptTo(TEtatConversationSmtp& etat, const TypeCourrierSmtp& courrier)
    : TTacheClientSmtp(etat), FSousTaches(etat, true) {
  const bool utf8 = etat.capacites.smtpUtf8;
  const QStringList destinataires = AdressesDestinataires(courrier);
  bool demandeUtf8 = DemandeSmtpUtf8(courrier.Expediteur.Adresse) || DemandeSmtpUtf8(courrier.Donnees);
  for (const QString& adresse : destinataires) demandeUtf8 = demandeUtf8 || DemandeSmtpUtf8(adresse);
  FSousTaches.Ajouter(std::make_unique<TTacheSimpleClientSmtp>(
      etat,
      u"MAIL FROM:"_qs + FormaterAdresseEnveloppe(courrier.Expediteur.Adresse, utf8) +
          (utf8 && demandeUtf8 ? u" SMTPUTF8"_qs : QString()) + u"\r\n"_qs,
      u"250 "_qs));
  for (const QString& adresse : destinataires)
    FSousTaches.Ajouter(std::make_unique<TTacheSimpleClientSmtp>(
        etat, u"RCPT TO:"_qs + FormaterAdresseEnveloppe(adresse, utf8) + u"\r\n"_qs, u"250 "_qs));
}

bool TTacheEnvoiCourriers::PreparerCourrierSuivant() {
  TypeCourrierSmtp courrier;
  while (FEtat.ProchainCourrier(courrier)) {
    std::unique_ptr<TTacheMailFromRcptTo> enveloppe;
    try {
      enveloppe = std::make_unique<TTacheMailFromRcptTo>(FEtat, courrier);
    } catch (const Exception& e) {
      if (FEtat.callback) FEtat.callback->TraiterEchecCourrierEnvoye(e.Message(), courrier);
      continue;
    }
    // The server may still hold the envelope of the failed mail, so RSET goes ahead of the new
    // one. FEchec survives mails skipped above, which queue nothing.
    if (FEchec) {
      FSousTaches->Ajouter(std::make_unique<TTacheSimpleClientSmtp>(FEtat, u"RSET\r\n"_qs, u"250 "_qs));
      FEchec = false;
    }
    FSousTaches->Ajouter(std::move(enveloppe));
    // This list does not pipeline: DATA waits for all the envelope's replies, and the content for
    // the 354.
    FSousTaches->Ajouter(std::make_unique<TTacheSimpleClientSmtp>(FEtat, u"DATA\r\n"_qs, u"354 "_qs));
    FSousTaches->Ajouter(std::make_unique<TTacheContenuCourrier>(FEtat, courrier.Donnees));
    FCourrier = std::move(courrier);
    FCourrierEnCours = true;
    return true;
  }
  return false;
}

bool TTacheEnvoiCourriers::GetTerminee() {
  bool terminee = true;
  if (FSousTaches) {
    terminee = FSousTaches->GetTerminee();
    if (terminee && FCourrierEnCours) {
      // Cleared before the callback is told, so that a mail's success is reported once however
      // often GetTerminee is called.
      FCourrierEnCours = false;
      if (!FAnnulee && !FEchec && FEtat.callback) FEtat.callback->TraiterSuccesCourrierEnvoye(FCourrier);
    }
  } else if (!FAnnulee) {
    FSousTaches = std::make_unique<TListeTachesClientSmtp>(FEtat, false);
  }
  if (terminee && !FAnnulee && PreparerCourrierSuivant()) terminee = false;
  return terminee;
}

void TTacheEnvoiCourriers::TraiterMessage(const QString& message) {
  if (!FSousTaches) return;
  try {
    FSousTaches->TraiterMessage(message);
  } catch (const Exception& e) {
    FEchec = true;
    if (FEtat.callback) FEtat.callback->TraiterEchecCourrierEnvoye(e.Message(), FCourrier);
    // Commands not yet sent are dropped, while those already pipelined wait for their replies
    // without raising again, so a mail refused at MAIL FROM is reported once even if its RCPT TO
    // are refused too.
    FSousTaches->Annuler(false);
  }
}

void TTacheEnvoiCourriers::Annuler(bool deconnexion) {
  if (FAnnulee) return;
  FAnnulee = true;
  if (FSousTaches) {
    FSousTaches->Annuler(deconnexion);
    if (FCourrierEnCours && !FEchec && FEtat.callback) FEtat.callback->TraiterEchecCourrierEnvoye(QString(), FCourrier);
    FCourrierEnCours = false;
  }
  TypeCourrierSmtp courrier;
  // Mails never begun are reported as failed with an empty text. With supply by callback, this
  // loop ends only when the callback returns an empty batch.
  while (FEtat.ProchainCourrier(courrier))
    if (FEtat.callback) FEtat.callback->TraiterEchecCourrierEnvoye(QString(), courrier);
}

bool TTacheStartTls::GetTerminee() {
  return TTacheSimpleClientSmtp::GetTerminee() || (FEtat.modeDecouverte && !FEtat.capacites.startTls);
}

QString TTacheStartTls::GetMessageAEnvoyer() {
  // Outside discovery, a server that does not advertise STARTTLS stops the conversation here
  // instead of letting it go on in clear. Once the command has left, the check no longer applies.
  if (!FEtat.capacites.startTls && !FCommande.isEmpty()) throw Exception(SStartTlsNonPropose);
  return TTacheSimpleClientSmtp::GetMessageAEnvoyer();
}

bool TTacheAuth::GetTerminee() {
  if (FEtat.modeDecouverte) {
    AppliquerDecouverte(FEtat.config, FEtat.capacites.methodesAuth);
    return true;
  }
  if (FSousTaches) return FSousTaches->GetTerminee();
  if (FAnnulee) return true;
  // Built at the first call rather than in the constructor, because the choice of mechanism
  // depends on the EHLO reply. PLAIN and LOGIN only encode the password, hence the refusal on an
  // unencrypted connection unless the settings accept it.
  FSousTaches = std::make_unique<TListeTachesClientSmtp>(FEtat, false);
  const TypeMethodeAuthSmtp methode = ChoisirMethodeAuth(FEtat.methodesAcceptees, FEtat.capacites.methodesAuth);
  const bool motDePasse = methode == TypeMethodeAuthSmtp::masPlain || methode == TypeMethodeAuthSmtp::masLogin;
  if (motDePasse && !FEtat.chiffre && !FEtat.config.SansChiffrement) throw Exception(SMotDePasseSurConnexionEnClair);
  // The trace replaces the command in what is logged; an empty one would make the task log the
  // command itself.
  for (const TCommandeAuthSmtp& c : CommandesAuth(methode, FEtat.config))
    FSousTaches->Ajouter(std::make_unique<TTacheSimpleClientSmtp>(FEtat, c.commande, c.codeAttendu, c.trace));
  return false;
}

void TTacheAuth::Annuler(bool deconnexion) {
  FAnnulee = true;
  if (FSousTaches) FSousTaches->Annuler(deconnexion);
}

QString TTacheQuit::GetMessageAEnvoyer() {
  QString commande = TTacheSimpleClientSmtp::GetMessageAEnvoyer();
  // Set only when the command really leaves, not on later calls that return nothing.
  if (!commande.isEmpty()) FEtat.apresQuit = true;
  return commande;
}

void TTacheQuit::Annuler(bool deconnexion) {
  // A plain cancellation leaves QUIT in place, so an interrupted conversation still ends with it;
  // only a disconnection drops it.
  if (deconnexion) TTacheSimpleClientSmtp::Annuler(deconnexion);
}

}  // namespace orvane
