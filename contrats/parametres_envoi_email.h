// The rules of the e-mail parameter records (contrats/messagerie.contrat):
// their defaults, whether a set of parameters is complete, whether OAuth
// tokens are due, how records compare and copy, the stored text forms of
// the two enumerations and the display form of a mail party. Every holder
// of these records (storages, SMTP client, screens, server contracts) goes
// through them.
//
//   TypeParametresSmtp p{ComptesExpediteurParDefaut(), ConfigSmtpParDefaut()};
//   if (ParametresIncomplets(p)) ...;            // or Verifier(p), which raises
//   EnTexte(CreerNomEtAdresseEMail(u"Dupont"_qs, u"a@b.fr"_qs));   // "\"Dupont\" <a@b.fr>"
//
// Identifiers, passwords, client secrets and tokens stay scrambled (not
// enciphered: the program alone undoes it): no rule writes them in clear
// anywhere; only the code that builds a request reads them in clear. Stateless; callable from any thread.
#pragma once

#include "contrats/messagerie_contrat.h"
#include "foundation/base/textes_ressources.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace orvane {

OV_TEXTE_RESSOURCE(SParametresEnvoiEmailsIncomplets, "Les paramètres d'envoi des e-mails sont incomplets.");
OV_TEXTE_RESSOURCE(SAdresseEmailMalFormee, "Adresse e-mail est mal formée.");

// One list of parties per TypeGenreDestinataireEMail: direct, copy, blind copy.
using TypeDestinatairesEMail = std::array<TypeNomsEtAdressesEMail, 3>;

// --- Mail parties ---

// A party: the name with every '"', '<' and '>' replaced by '_' and cut at
// its first line break (a break would start a header line of its own); the
// address unchanged. An address holding a CR or an LF raises ("Adresse
// e-mail est mal formée.").
TypeNomEtAdresseEMail CreerNomEtAdresseEMail(const QString& nom, const QString& adresse);
// The name of a party as stored: '"', '<', '>' become '_'.
QString RemplacerCaracteresIndesirables(const QString& nomParam);
// "\"Nom\" <Adresse>" when the name is not empty, else the address alone.
QString EnTexte(const TypeNomEtAdresseEMail& partie);
// Element by element.
QStringList EnTexte(const TypeNomsEtAdressesEMail& parties);
// The direct recipients, then the copies, then the blind copies.
QStringList EnTexte(const TypeDestinatairesEMail& destinataires);

// --- Sender accounts ---

// Every text empty, ConserverUneCopie false, TousEnCopieCachee,
// EnvoyerSurLeServeur and UtiliserIdentiteConnecte true, EstPartage and
// Confirmes false.
TypeInfoExpediteurSmtp InfoExpediteurParDefaut();
// No account, no account in use, EnvoyerSurLeServeur true.
TypeComptesExpediteur ComptesExpediteurParDefaut();
// True unless confirmed, named, addressed and, when it keeps a copy, given
// the address of the copies.
bool ParametresIncomplets(const TypeInfoExpediteurSmtp& info);
// The account in use (first whose address equals CompteUtilise exactly),
// or nullptr.
const TypeInfoExpediteurSmtp* CompteUtilise(const TypeComptesExpediteur& comptes);
// The account in use's; true when none is.
bool ParametresIncomplets(const TypeComptesExpediteur& comptes);
// The account in use, else the default account addressed to CompteUtilise.
TypeInfoExpediteurSmtp GetInfoExpediteur(const TypeComptesExpediteur& comptes);
// Replaces the first account of the same address, else appends it; it
// becomes the account in use.
void AjouterInfoExpediteur(TypeComptesExpediteur& comptes, const TypeInfoExpediteurSmtp& infoExpediteur);

// --- Stored text forms ---

// "CodeGrant", "DeviceGrant".
QString EnTexte(TypeScenarioOAuth scenario);
// "IdentifiantMotDePasse", "OAuth".
QString EnTexte(TypeGenreAuthentificationSmtp genre);
// The value whose stored text is exactly texte (case counts); false, valeur
// unchanged, when none is.
bool TexteVersScenarioOAuth(const QString& texte, TypeScenarioOAuth& valeur);
bool TexteVersGenreAuthentificationSmtp(const QString& texte, TypeGenreAuthentificationSmtp& valeur);

// --- OAuth settings ---

// An empty IdClient becomes the scrambled empty login compared exactly; an
// empty SecretClient, JetonAcces or JetonActualisation the scrambled empty
// password.
void InitialiserValeursChiffrees(TypeConfigOAuthSmtp& config);
// Incomplete without token endpoint, scope or client identifier, without
// tokens when they are required, or without the endpoint of its scenario.
// The client secret is never required.
bool ParametresIncomplets(const TypeConfigOAuthSmtp& config, bool jetonObligatoire);
// The access token expired before maintenant (tick counter, milliseconds;
// the current count when not given).
bool JetonsOAuthAMettreAJour(const TypeConfigOAuthSmtp& config, std::optional<int64_t> maintenant = std::nullopt);
// An independent copy: every byte array its own.
TypeConfigOAuthSmtp Dupliquer(const TypeConfigOAuthSmtp& config);
// Same scenario, texts (exact), flags, expiry, client and secret values, and
// token values when it has tokens.
bool MemeValeurQue(const TypeConfigOAuthSmtp& config, const TypeConfigOAuthSmtp& autre);
// The four texts, the client identifier and the secret all empty.
bool EstVide(const TypeConfigOAuthSmtp& config);

// --- SMTP settings ---

// No server, port 587, no authentication (login and password kind), empty
// enciphered values, default OAuth settings, the three TLS flags false,
// TimeOut 10000, not confirmed.
TypeConfigSmtp ConfigSmtpParDefaut();
void InitialiserValeursChiffrees(TypeConfigSmtp& config);
// Unconfirmed, without server or port, or, with authentication, without
// identifier, password (login and password) or complete OAuth settings
// with tokens (OAuth).
bool ParametresIncomplets(const TypeConfigSmtp& config);
bool JetonsOAuthAMettreAJour(const TypeConfigSmtp& config, std::optional<int64_t> maintenant = std::nullopt);
// Raises SParametresEnvoiEmailsIncomplets when incomplete.
void Verifier(const TypeConfigSmtp& config);
TypeConfigSmtp Dupliquer(const TypeConfigSmtp& config);
// Every setting equal (the server's name case-sensitive, enciphered values
// by value, OAuth by MemeValeurQue); Confirmes takes no part.
bool Equals(const TypeConfigSmtp& config, const TypeConfigSmtp& autre);
// "NomServeur:port".
QString Adresse(const TypeConfigSmtp& config);

// --- Sending parameters ---

void InitialiserValeursChiffrees(TypeParametresSmtp& parametres);
// The accounts' completeness; then complete when the server sends, else the
// SMTP settings'.
bool ParametresIncomplets(const TypeParametresSmtp& parametres);
// Never when the server sends.
bool JetonsOAuthAMettreAJour(const TypeParametresSmtp& parametres, std::optional<int64_t> maintenant = std::nullopt);
void Verifier(const TypeParametresSmtp& parametres);
TypeInfoExpediteurSmtp GetInfoExpediteur(const TypeParametresSmtp& parametres);

// --- Mail settings of a served base ---

// Every field equal, texts exactly.
bool Equals(const TypeInfosEnvoiMailServeur& infos, const TypeInfosEnvoiMailServeur& autres);
// Whether the address's domain (after its first '@', the whole address
// without one) is the host's (ending with "." and the domain) or one of the
// ";"-separated domains of the list (items untrimmed). Domains compare
// without regard to case. Only drives a warning colour.
bool EstDansDomainesAutorises(const QString& adresse, const QString& nomHote, const QString& domaines);

}  // namespace orvane
