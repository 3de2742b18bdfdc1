// The capabilities that an SMTP server advertises in its EHLO reply, the
// SASL mechanisms the client may use (PLAIN and LOGIN with the identifier
// and the password, OAUTHBEARER and XOAUTH2 with the identifier and the
// OAuth2 access token), the choice among them, the commands of each
// exchange and what a probe of the server learns.
//
//   TCapacitesSmtp capacites;
//   for (const QString& c : lignesEhlo) LireCapacite(c, acceptees, capacites);
//   const TypeMethodeAuthSmtp m = ChoisirMethodeAuth(acceptees, capacites.methodesAuth);   // may raise
//   for (const TCommandeAuthSmtp& c : CommandesAuth(m, config)) ...   // c.trace, never c.commande, in traces
//
// Stateless; callable from any thread.
#pragma once

#include "contrats/parametres_envoi_email.h"
#include "foundation/base/textes_ressources.h"

#include <QString>

#include <bitset>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SMethodeAuthNonSupportee, "Le serveur SMTP ne supporte pas la méthode d'authentification choisie.");

enum class TypeMethodeAuthSmtp : uint8_t { masPlain, masLogin, masOauthBearer, masXOAuth2 };
// Bit n for the method of value n.
using TypeMethodesAuthSmtp = std::bitset<4>;

// What the EHLO reply advertised; flags are only ever set.
struct TCapacitesSmtp {
  bool pipelining = false;
  bool startTls = false;
  bool smtpUtf8 = false;
  TypeMethodesAuthSmtp methodesAuth;
};

// Every method in discovery mode; else those of the authentication kind
// when the settings authenticate; else none.
TypeMethodesAuthSmtp MethodesAuthAcceptees(const TypeConfigSmtp& config, bool modeDecouverte);
// Reads one capability (the text after the reply code and its separator,
// CRLF kept): PIPELINING, STARTTLS, SMTPUTF8, or, when some method is
// accepted, an AUTH line (also in its old form "AUTH=") whose mechanisms
// add up. Keywords and mechanisms compare without regard to letter case.
void LireCapacite(const QString& capacite, const TypeMethodesAuthSmtp& acceptees, TCapacitesSmtp& capacites);
// The lowest method both accepted and supported; PLAIN when the server
// advertised none and PLAIN is accepted; else raises SMethodeAuthNonSupportee.
TypeMethodeAuthSmtp ChoisirMethodeAuth(const TypeMethodesAuthSmtp& acceptees, const TypeMethodesAuthSmtp& supportees);
// What a probe learns: authentication when the server advertised a method,
// and then the first kind whose methods it offers when the current kind's
// are not among them.
void AppliquerDecouverte(TypeConfigSmtp& config, const TypeMethodesAuthSmtp& supportees);

// One command of an authentication exchange: what is sent, the reply
// prefix expected, and the form that traces show (mechanism only, "****"
// for every credential).
struct TCommandeAuthSmtp {
  QString commande;
  QString codeAttendu;
  QString trace;
};
// The commands of the method for the settings' identifier, password or
// access token, taken in clear here only. Texts are UTF-8 before Base64.
std::vector<TCommandeAuthSmtp> CommandesAuth(TypeMethodeAuthSmtp methode, const TypeConfigSmtp& config);

}  // namespace orvane
