// The pieces of the interactive OAuth2 grants of an SMTP account, without
// any window: the form parameters, PKCE, the authorisation address and the
// control value of the publisher's gateway, the request bodies of the
// authorisation-code grant, the device grant and the refresh, the reading
// of the device authorisation and token replies, and the polling of the
// gateway or of the token endpoint while the user signs in
// (TInterrogationAutorisation, which the authorisation window runs on its
// timer).
//
//   const TypeDemandeCodeGrant d = PreparerCodeGrant(parametres, ValeurAleatoire(10), ValeurAleatoire(32), sel);
//   ... POST d.CorpsInit to the gateway's /init, show d.UrlAutorisation ...
//   InterpreterReponseJetons(statut, texte, type, corps, true, jetons, traceur, CompteurCourant());
//
// Tokens and secrets stay scrambled until a body is built; a trace writes
// every token value as "****". Replies are read into temporaries and
// committed whole. Main thread only.
#pragma once

#include "contrats/parametres_envoi_email.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/source_compteur.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace orvane {

class TClientHttp;
class TCustomTraceur;
class TRequeteHttp;

OV_TEXTE_RESSOURCE(SRejetDemandeJeton, "Rejet de la demande de jeton (code %0:s, %1:s). Message du serveur :");
OV_TEXTE_RESSOURCE(STypeMediaInattendu, "Le serveur a répondu avec le type média %0:s et non %1:s.");
OV_TEXTE_RESSOURCE(SParametreAbsentReponse, "La réponse du serveur ne contient pas le paramètre \"%s\" :");
OV_TEXTE_RESSOURCE(SCodeAutorisationAbsent,
                   "Réponse incorrecte du serveur, le code d'autorisation n'est pas spécifié.");
OV_TEXTE_RESSOURCE(SEtatAutorisationIncorrect,
                   "Réponse incorrecte du serveur, elle ne répond pas à la demande d'autorisation envoyée.");
OV_TEXTE_RESSOURCE(SDemandeAutorisationExpiree, "La demande d'autorisation a expiré. Veuillez recommencer.");
OV_TEXTE_RESSOURCE(SAdresseOAuthRefusee, "L'adresse %s n'est pas une adresse https.");

inline constexpr char16_t kTypeMediaJson[] = u"application/json";
inline constexpr char16_t kEnteteJson[] = u"Content-Type: application/json; charset=utf-8";
inline constexpr char16_t kEnteteFormulaireOAuth[] = u"Content-Type: application/x-www-form-urlencoded";
// The longest reply of an authorisation server read (tokens, device codes).
inline constexpr qsizetype kTailleMaxReponseOAuth = qsizetype{1} << 20;

// What an account's grants need.
struct TypeParametresOAuth2 {
  QString UrlPasserelle;
  QString PointTermAutorisation;
  QString PointTermPeripherique;
  QString PointTermJeton;
  TypeLoginChiffre IdClient;
  TypeMotDePasseChiffre SecretClient;
  QString Etendue;
  QString LoginHint;
  bool AvecPkce = false;
};

// The outcome of a grant: the fields of TypeConfigOAuthSmtp it writes.
struct TypeJetonsOAuth {
  bool AvecJetons = false;
  TypeMotDePasseChiffre JetonAcces;
  TypeMotDePasseChiffre JetonActualisation;
  int64_t ExpirationJetonAcces = 0;
};

// Empty when the value is, else the prefix and the value encoded as a URL
// component: an empty parameter is left out of a request.
QString ParametreFormulaire(const QString& prefixe, const QString& valeur);
// RFC 4648 section 5 without padding.
QString Base64Url(const QByteArray& octets);
// That many random bytes of the system, in base64url.
QString ValeurAleatoire(int nombreOctets);
// The S256 challenge of a PKCE verifier (43 characters).
QString DefiPkce(const QString& verificateur);
// The gateway's salt from its stored form: the code of the character at
// each 1-based position i raised by i mod 5.
QString SelPasserelle(const QString& constante);
// SHA-256 of the UTF-8 bytes of url + "|" + paramCallback + sel, 64
// upper-case hexadecimal digits.
QString EmpreinteControlePasserelle(const QString& url, const QString& paramCallback, const QString& sel);
// Whether secrets may go to the address: https, or http to the loopback.
bool AdresseOAuthAcceptee(const QString& url);
// Raises SAdresseOAuthRefusee when AdresseOAuthAcceptee is false.
void VerifierAdresseOAuth(const QString& url);

// The authorisation-code grant prepared for one state and one verifier
// (empty: no PKCE).
struct TypeDemandeCodeGrant {
  QString ParamCallback;    // "state=" + the state
  QString Verificateur;     // PKCE verifier, empty without PKCE
  QString UrlAutorisation;  // never holding the client secret
  QString Controle;         // the gateway's control value
  QByteArray CorpsInit;     // {"urlredirect", "paramcallback", "control"}
};
TypeDemandeCodeGrant PreparerCodeGrant(const TypeParametresOAuth2& parametres, const QString& etat,
                                       const QString& verificateur, const QString& sel);
// {"code": session, "control": control}, the body of /pull and /cancel.
QByteArray CorpsSessionPasserelle(const QString& session, const QString& controle);
// The "code=" item of the redirect's query that the gateway gives back,
// after checking that its "state=" item is the one sent. Raises
// SCodeAutorisationAbsent without a code item (case counts), and
// SEtatAutorisationIncorrect when the state is missing or another.
QString ItemCodeAutorisation(const QByteArray& corps, const QString& paramCallback);
// "grant_type=authorization_code" and the client, secret, redirect, code
// item and PKCE verifier parameters.
QByteArray CorpsJetonCodeGrant(const TypeParametresOAuth2& parametres, const QString& itemCode,
                               const QString& verificateur);
// The device authorisation request: client, scope, login hint (no secret).
QByteArray CorpsDemandePeripherique(const TypeParametresOAuth2& parametres);
// The token poll of the device grant.
QByteArray CorpsInterrogationPeripherique(const TypeParametresOAuth2& parametres, const QString& codePeripherique);
// The refresh_token grant; empty parameters left out.
QByteArray CorpsActualisation(const TypeParametresOAuth2& parametres, const TypeMotDePasseChiffre& jeton);

// A device authorisation reply.
struct TypeReponsePeripherique {
  QString CodePeripherique;
  QString CodeUtilisateur;
  QString UrlVerification;
  QString UrlVerificationComplete;  // may be empty
  int64_t DureeVieMs = 0;
  int64_t IntervalleMs = 5000;
};
// Raises the rejection or media type texts, or names the missing member.
TypeReponsePeripherique LireReponsePeripherique(const QString& statut, const QString& texteStatut,
                                                const QString& typeMedia, const QByteArray& corps);

// Reads a token reply into jetons, all values at once: the rejection text
// for a status other than "200", the media type text, the missing member's
// text ("access_token", "expires_in", and "refresh_token" when required).
// With a refresh token required, AvecJetons becomes true; otherwise a
// non-empty one replaces the stored one. The tracer gets the body with
// every token value written "****".
void InterpreterReponseJetons(const QString& statut, const QString& texteStatut, const QString& typeMedia,
                              const QByteArray& corps, bool actualisationObligatoire, TypeJetonsOAuth& jetons,
                              TCustomTraceur* traceur, TypeInstantCompteur maintenant);
// The body with the values of "access_token", "refresh_token", "id_token"
// and "device_code" written "****".
QString CorpsMasque(const QByteArray& corps);

// How a poll answered.
enum class TypeIssueInterrogation : uint8_t {
  // Nothing yet (428, or "authorization_pending"): poll again.
  EnAttente,
  // "slow_down": poll again, 5 s later than before.
  Ralentir,
  // Any other answer: the caller judges it.
  Terminee,
};
TypeIssueInterrogation JugerInterrogation(const QString& statut, const QByteArray& corps);

// The polling of an endpoint while the user signs in: one POST at a time
// of the same body; the last answer kept. A failed poll is kept as an
// error and polling goes on, until kErreursSuccessivesMax in a row; a
// deadline (0: none) ends the polling as expired.
class TInterrogationAutorisation {
 public:
  static constexpr int kErreursSuccessivesMax = 3;
  static constexpr int64_t kRalentissementMs = 5000;

  enum class TypeEtat : uint8_t { EnCours, Repondu, Expiree, EnEchec };

  TInterrogationAutorisation(TClientHttp* client, IAttente* attente, const QString& chemin, bool https,
                             const QString& entetes, const QByteArray& corps, int64_t intervalleMs,
                             TCustomTraceur* traceur, TypeInstantCompteur echeance = 0,
                             TSourceCompteur source = SourceCompteurSysteme());
  ~TInterrogationAutorisation();

  // One poll, unless one runs (a nested call does nothing) or the polling
  // has ended; the state after it.
  TypeEtat Interroger();
  // Interrupts the poll under way.
  void Interrompre();

  TypeEtat Etat() const { return FEtat; }
  bool EnCours() const { return FRequete != nullptr; }
  int64_t IntervalleMs() const { return FIntervalleMs; }
  // The last poll's answer.
  const QString& Statut() const { return FStatut; }
  const QString& TexteStatut() const { return FTexteStatut; }
  const QString& TypeMedia() const { return FTypeMedia; }
  const QByteArray& Corps() const { return FCorps; }
  // The message of the last failed poll; empty after an answer.
  const QString& Erreur() const { return FErreur; }

 private:
  TClientHttp* FClient;
  IPtr<IAttente> FAttente;
  const QString FChemin;
  const bool FHttps;
  const QString FEntetes;
  const QByteArray FCorpsRequete;
  int64_t FIntervalleMs;
  TCustomTraceur* FTraceur;
  const TypeInstantCompteur FEcheance;
  TSourceCompteur FSource;
  TRequeteHttp* FRequete = nullptr;
  TypeEtat FEtat = TypeEtat::EnCours;
  int FErreursSuccessives = 0;
  QString FStatut;
  QString FTexteStatut;
  QString FTypeMedia;
  QByteArray FCorps;
  QString FErreur;
};

}  // namespace orvane
