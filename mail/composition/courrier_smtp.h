// The SMTP envelope of one mail as the SMTP client sends it: sender,
// recipients, the complete message and what the results show; and the
// callback through which a conversation reports its traces, its errors and
// the outcome of each mail, and asks for more mails.
//
//   TypeCourrierSmtp c = CreerCourrierSmtp(id, expediteur, destinataires, u"Objet"_qs, false, donnees, QString());
//   for (const QString& adresse : AdressesDestinataires(c)) ...   // one RCPT TO each
//
// Values: an envelope moves to the thread that sends it, whose conversation
// owns it; Dupliquer makes an independent copy where one is needed.
#pragma once

#include "contrats/parametres_envoi_email.h"
#include "foundation/base/interface.h"
#include "foundation/base/textes_ressources.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SCourrierSansDestinataire, "Impossible d'envoyer un courrier électronique sans destinataire.");

struct TypeCourrierSmtp {
  // The Message-ID without its angle brackets.
  QString Identifiant;
  // Its address goes into MAIL FROM.
  TypeNomEtAdresseEMail Expediteur;
  TypeDestinatairesEMail Destinataires;
  // For the display of results.
  QString Objet;
  bool AvecAttachement = false;
  // The complete message, headers and body, CRLF line ends, ending with CRLF; never empty.
  QString Donnees;
  // Appended to every failure message of this mail.
  QString ComplErreur;
};

using TypeCourriersSmtp = std::vector<TypeCourrierSmtp>;

TypeCourrierSmtp CreerCourrierSmtp(const QString& identifiant, const TypeNomEtAdresseEMail& expediteur,
                                   const TypeDestinatairesEMail& destinataires, const QString& objet,
                                   bool avecAttachement, const QString& donnees, const QString& complErreur);
// A deep copy: every text its own.
TypeCourrierSmtp Dupliquer(const TypeCourrierSmtp& courrier);
// The recipients' addresses (direct, copy, blind copy), sorted by code
// units, each once, empty ones dropped. Raises SCourrierSansDestinataire
// when the three lists hold no entry at all.
QStringList AdressesDestinataires(const TypeCourrierSmtp& courrier);

// Told by an SMTP conversation, on the thread that runs it.
class ICallBackClientSmtp : public virtual IInterface {
 public:
  OV_INTERFACE(ICallBackClientSmtp, IInterface, "{44D1ECA4-0F04-4800-ABA2-EBD750ABFF80}")
  // The next batch; empty when there is nothing more to send.
  virtual TypeCourriersSmtp FournirCourriers() = 0;
  virtual void TraiterTrace(const QString& trace) = 0;
  // An error of the conversation.
  virtual void TraiterErreur(const QString& erreur) = 0;
  // One mail failed; erreur may be empty.
  virtual void TraiterEchecCourrierEnvoye(const QString& erreur, const TypeCourrierSmtp& courrier) = 0;
  // One mail was accepted by the server.
  virtual void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& courrier) = 0;
};

}  // namespace orvane
