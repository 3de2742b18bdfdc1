/*
 * Carries an SMTP conversation as tasks that hand out a command once, then consume reply lines
 * until the final one; an unexpected final code raises an exception. A list task queues others and
 * gives each reply to the front one, since SMTP answers in order. The tasks share FEtat: the
 * greeting sets eSmtp, which chooses between EHLO and HELO, and the EHLO reply fills the
 * capabilities that allow pipelining.
 */
#include "mail/taches_client_smtp.h"

#include "foundation/base/exceptions.h"
#include "mail/lignes_smtp.h"

namespace orvane {

TTacheSimpleClientSmtp::TTacheSimpleClientSmtp(TEtatConversationSmtp& etat, const QString& commande,
                                               const QString& codeAttendu)
    : TTacheClientSmtp(etat), FCommande(commande), FCodeAttendu(codeAttendu) {}

void TTacheSimpleClientSmtp::TraiterMessage(const QString& AMessage) {
  // A cancelled task still reads its reply to the end, otherwise those lines would reach the next
  // task; only the exception is dropped.
  if (FAnnulee) FEtat.Tracer(SMessageIgnoreTacheAnnulee.Charger());
  if (AMessage.startsWith(FCodeAttendu)) {
    FTerminee = true;
    return;
  }
  qsizetype tiret = -1;
  if (!EstLigneContinuation(AMessage, tiret)) {
    FTerminee = true;
    if (!FAnnulee) throw Exception(TexteEchecEchange(FDebutMessage + AMessage));
    return;
  }
  if (!FAnnulee) FDebutMessage += AMessage;
}

QString TTacheSimpleClientSmtp::GetMessageAEnvoyer() {
  QString commande;
  commande.swap(FCommande);
  return commande;
}

// A command not yet handed out is dropped and the task ends at once; after that, its reply is
// still due.
void TTacheSimpleClientSmtp::Annuler(bool) {
  if (!FCommande.isEmpty()) {
    FCommande.clear();
    FTerminee = true;
  } else {
    FAnnulee = true;
  }
}

TListeTachesClientSmtp::TListeTachesClientSmtp(TEtatConversationSmtp& etat, bool pipeLining)
    : TTacheClientSmtp(etat), FPipeLining(pipeLining) {}

void TListeTachesClientSmtp::Ajouter(std::unique_ptr<TTacheClientSmtp> tache) { FTaches.push_back(std::move(tache)); }

// Stops at the first unfinished task: one cancelled further back waits its turn, since those
// before it still expect replies.
void TListeTachesClientSmtp::Purger() {
  while (!FTaches.empty() && FTaches.front()->GetTerminee()) FTaches.erase(FTaches.begin());
}

bool TListeTachesClientSmtp::GetTerminee() {
  Purger();
  return FTaches.empty();
}

void TListeTachesClientSmtp::TraiterMessage(const QString& AMessage) {
  if (!FTaches.empty()) FTaches.front()->TraiterMessage(AMessage);
}

QString TListeTachesClientSmtp::GetMessageAEnvoyer() {
  Purger();
  if (FTaches.empty()) return {};
  QString message = FTaches.front()->GetMessageAEnvoyer();
  // Simple tasks give up their command when asked, so a later call does not send it twice.
  if (FPipeLining && FEtat.capacites.pipelining)
    for (size_t i = 1; i < FTaches.size(); ++i) message += FTaches[i]->GetMessageAEnvoyer();
  return message;
}

void TListeTachesClientSmtp::Annuler(bool ADeconnexion) {
  Purger();
  for (const std::unique_ptr<TTacheClientSmtp>& tache : FTaches) tache->Annuler(ADeconnexion);
}

void TTacheAnnonceServeur::TraiterMessage(const QString& AMessage) {
  if (AMessage.startsWith(u"220 "_qs)) {
    // A 220 line naming a proxy is not taken as the server's greeting; the task waits for another.
    if (AMessage.contains(u"proxy"_qs, Qt::CaseInsensitive)) return;
    if (AMessage.contains(u"ESMTP"_qs)) FEtat.eSmtp = true;
    FTerminee = true;
    return;
  }
  qsizetype tiret = -1;
  if (EstLigneContinuation(AMessage, tiret)) {
    FEtat.eSmtp = true;
    return;
  }
  FTerminee = true;
  throw Exception(TexteEchecEchange(AMessage));
}

TTacheEhlo::TTacheEhlo(TEtatConversationSmtp& etat, const QString& nomMachine, bool apresStartTls)
    : TTacheClientSmtp(etat), FNomMachine(nomMachine), FApresStartTls(apresStartTls) {}

// After STARTTLS, the second EHLO counts as finished without being sent if the capabilities do not
// offer STARTTLS.
bool TTacheEhlo::GetTerminee() { return FTerminee || (FApresStartTls && !FEtat.capacites.startTls); }

QString TTacheEhlo::GetMessageAEnvoyer() {
  if (FMessageEnvoye) return {};
  FMessageEnvoye = true;
  return (FEtat.eSmtp ? u"EHLO "_qs : u"HELO "_qs) + FNomMachine + u"\r\n"_qs;
}

void TTacheEhlo::TraiterMessage(const QString& AMessage) {
  if (AMessage.startsWith(u"250 "_qs)) {
    FTerminee = true;
    LireCapacite(AMessage.mid(4), FEtat.methodesAcceptees, FEtat.capacites);
    return;
  }
  qsizetype tiret = -1;
  if (EstLigneContinuation(AMessage, tiret)) {
    LireCapacite(AMessage.mid(tiret + 1), FEtat.methodesAcceptees, FEtat.capacites);
    return;
  }
  FTerminee = true;
  throw Exception(TexteEchecEchange(AMessage));
}

QString TTacheQuit::GetMessageAEnvoyer() {
  QString commande = TTacheSimpleClientSmtp::GetMessageAEnvoyer();
  if (!commande.isEmpty()) FEtat.apresQuit = true;
  return commande;
}

void TTacheQuit::Annuler(bool ADeconnexion) {
  // QUIT survives an ordinary cancel, so the session can still close properly.
  if (ADeconnexion) TTacheSimpleClientSmtp::Annuler(ADeconnexion);
}

}  // namespace orvane
