// What the client computes between the calls of the authentication service,
// and the server's counterparts the test data server uses: the key texts of
// the identification and authentication challenges, the password
// fingerprint, and the byte form of the authentication answer.
//
//   QByteArray reponse = ChiffrerAvecTexteCle(TexteCleIdentification(login), donneesOpaques);
//   QString f = EmpreinteMotDePasse(aleaClair, motDePasse, optionsMotDePasse);
//   TypeReponseAuthentificationASUtilisateur r =
//       LireReponseAuthentification(TexteCleAuthentification(login, optionsLogin, f), reponseChiffree);
//
// Key texts and fingerprints are secrets: the caller wipes them
// (EffacerTexte) once used and never traces them. The fingerprint is a
// single SHA-256 of the salt and the password, as the protocol has it.
#pragma once

#include "contrats/authentification_contrat.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/crypto/chiffreur.h"
#include "foundation/text/comparaisons.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace orvane {

OV_TEXTE_RESSOURCE(SServeurNonAuthentique,
                   "Ce serveur n'est pas authentique, veuillez contacter votre administrateur.");
OV_TEXTE_RESSOURCE(SLoginTemporairementRefuse,
                   "Vous n'êtes temporairement plus autorisé à vous authentifier, veuillez réessayer plus tard.");

// The delimiter around the key texts and the separator of the login and the
// fingerprint: console and servers use the same.
inline constexpr char16_t kDelimiteurTexteCle = u'\u00A7';
inline constexpr char16_t kSeparateurTexteCle = u'\u00A4';
static_assert(kDelimiteurTexteCle != kSeparateurTexteCle);

// The options of a record's 16-bit comparison mode.
inline TCompareOptions OptionsComparaison(uint16_t mode) { return TCompareOptions::fromInt(mode); }

// Delimiter, the login normalised ignoring case and accents, delimiter.
QString TexteCleIdentification(QStringView login);
// Delimiter, the login normalised with the server's options, separator,
// the fingerprint, delimiter.
QString TexteCleAuthentification(QStringView login, TCompareOptions optionsLogin, QStringView empreinte);
// SHA-256 of the UTF-8 of the clear salt followed by the password (folded,
// ignoring case and accents, when the options are not empty), as 64
// upper-case hexadecimal digits.
QString EmpreinteMotDePasse(QStringView aleaClair, QStringView motDePasse, TCompareOptions optionsMotDePasse);
// The clear salt of an identification answer (the stored text form of an
// enciphered password).
QString AleaClair(const TypeReponseIdentificationUtilisateur& reponse);

// The data enciphered, and deciphered, with the AES cipher of a key text.
QByteArray ChiffrerAvecTexteCle(QStringView texteCle, const QByteArray& donnees);
// False when the data or the padding is invalid.
bool TenterDechiffrerAvecTexteCle(QStringView texteCle, const QByteArray& donnees, QByteArray& resultat);

// The byte form of an authentication answer: the user identifier (32 bits,
// little-endian), one byte for the super-administrator flag, the secret.
QByteArray OctetsReponseAuthentification(const TypeReponseAuthentificationASUtilisateur& reponse);
// False for fewer than 5 bytes.
bool TenterLireOctetsReponseAuthentification(const QByteArray& octets,
                                             TypeReponseAuthentificationASUtilisateur& reponse);
// Deciphers and reads the server's answer; raises SServeurNonAuthentique
// when either fails.
TypeReponseAuthentificationASUtilisateur LireReponseAuthentification(QStringView texteCle, const QByteArray& chiffre);
// The same with a cipher (the silent login's key).
TypeReponseAuthentificationASUtilisateur LireReponseAuthentification(IChiffreur* cle, const QByteArray& chiffre);

// The silent login's key: 16 random bytes that the installation keeps in
// the machine's system folder, which the console's group cannot write
// (owner root, the console's group, mode 0640), read by the console and by
// a server that declares itself; never a constant of the program. Its
// cipher is AES without vector.
inline constexpr char16_t kFichierCleLoginSilencieux[] = u"cle_login_silencieux";
inline constexpr qsizetype kTailleCleLoginSilencieux = 16;
// <machine data root>/Orvane-systeme/cle_login_silencieux.
QString CheminCleLoginSilencieux();
// The cipher over the key file's bytes. The file is opened without
// following a link and without waiting (a FIFO answers at once), and taken
// only when it is a regular file of root (or of this process's own
// account, the system folder of a moved machine root) of exactly 16 bytes.
// Otherwise none, with the reason (never the key's bytes).
IPtr<IChiffreur> ChiffreurLoginSilencieux(QString* raison = nullptr);

// Overwrites a text's characters with zeros and empties it.
void EffacerTexte(QString& texte);
// Overwrites bytes with zeros and empties them.
void EffacerOctets(QByteArray& octets);

}  // namespace orvane
