// The text forms of an SMTP conversation: how a reply line is read
// (continuation lines, the failure of an exchange), how a mail's content
// is made transparent for DATA, how an address goes into MAIL FROM and
// RCPT TO, and the visible form of what is sent and received in traces.
//
//   qsizetype tiret = -1;
//   if (EstLigneContinuation(u"250-PIPELINING\r\n"_qs, tiret)) ...   // tiret == 3
//   QString contenu = ContenuTransparent(courrier.Donnees);            // ends with ".\r\n"
//
// Stateless; callable from any thread.
#pragma once

#include "foundation/base/textes_ressources.h"

#include <QString>

namespace orvane {

OV_TEXTE_RESSOURCE(SEchecEchangeServeurMessagerie,
                   "Echec de l'échange avec le serveur de messagerie. Message du serveur :");
OV_TEXTE_RESSOURCE(SAdresseEmailIncorrecte, "Adresse e-mail incorrecte \"%s\"");
OV_TEXTE_RESSOURCE(SAdresseNonAsciiSansSmtpUtf8,
                   "Le serveur SMTP n'accepte pas les caractères accentués de l'adresse \"%s\".");

// A line holding a "-" whose text before its first "-" reads as an integer;
// tiret is then that "-"'s position.
bool EstLigneContinuation(const QString& ALigne, qsizetype& tiret);
// The failure of an exchange: SEchecEchangeServeurMessagerie, CRLF, the server's text.
QString TexteEchecEchange(const QString& AMessageServeur);
// The content of DATA: a leading "." doubled, every "\r\n." made "\r\n..",
// then ".\r\n"; one text, sent in one piece.
QString ContenuTransparent(const QString& ADonnees);
// CR as "<cr>", LF as "<lf>" and a line break, the final line break
// dropped; after APrefixe, in the same buffer.
QString FormeVisible(const QString& ATexte, QStringView APrefixe = {});
// An address in an envelope command: "<address>". With a character above
// 127 and a server that speaks SMTPUTF8 the address goes as it is (the
// command's SMTPUTF8 parameter is MAIL FROM's: DemandeSmtpUtf8); without
// SMTPUTF8 the domain (after the last "@") takes its IDNA ASCII form.
// Raises SAdresseEmailIncorrecte without "@" or for a domain that has no
// IDNA form, and SAdresseNonAsciiSansSmtpUtf8 for a non-ASCII local part
// when the server does not speak SMTPUTF8: another spelling of the local
// part would deliver elsewhere.
QString FormaterAdresseEnveloppe(const QString& AAdresse, bool ASmtpUtf8);
// The IDNA ASCII form of a domain (IDNA 2008 with the UTS #46 mapping:
// lower case, each label that needs it as "xn--" and its Punycode); empty
// when the domain has none.
QString DomaineIdnaEnAscii(const QString& ADomaine);
// Whether the text (an address, a message) holds a character above 127.
bool DemandeSmtpUtf8(const QString& AAdresse);

}  // namespace orvane
