/*
 * Builds the requests of three OAuth 2.0 exchanges, reads their replies and polls a server until
 * the user has decided. For the code grant, PreparerCodeGrant makes the authorisation address and
 * the gateway's opening message, ItemCodeAutorisation checks what comes back, and
 * CorpsJetonCodeGrant exchanges the code; state and verifier must stay the same throughout. For
 * the device grant, LireReponsePeripherique gives the code, lifetime and interval that feed the
 * polling of TInterrogationAutorisation. Token replies, refreshes included, are read by
 * InterpreterReponseJetons, which changes the caller's tokens only on full success.
 */
#include "mail/autorisation/autorisation_oauth2.h"

#include "foundation/base/format.h"
#include "foundation/crypto/algorithmes_crypto.h"
#include "foundation/crypto/empreintes.h"
#include "foundation/network/codage_url.h"
#include "foundation/network/requete_http.h"
#include "foundation/network/url_decomposee.h"
#include "foundation/systeme/traces.h"
#include "serialisation/xml/utilitaire_json.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace orvane {

namespace {

// The quotes are part of the searched text, so only a complete JSON string matches, not the same
// words inside a longer description.
constexpr char kAttenteAutorisation[] = "\"authorization_pending\"";
constexpr char kRalentir[] = "\"slow_down\"";
// An "expires_in" or "interval" beyond this many seconds is no duration.
constexpr int64_t kDureeMaxSecondes = 10LL * 365 * 24 * 3600;

QByteArray EnJson(const TJSONObject& objet) { return QByteArray::fromStdString(objet.dump()); }

std::string Utf8(const QString& texte) { return texte.toStdString(); }

[[noreturn]] void LeverRejet(const QString& statut, const QString& texteStatut, const QByteArray& corps) {
  throw Exception(Format(SRejetDemandeJeton, {statut, texteStatut}) + u"\r\n"_qs + QString::fromUtf8(corps));
}

void VerifierStatutEtType(const QString& statut, const QString& texteStatut, const QString& typeMedia,
                          const QByteArray& corps) {
  // The status is tested before the media type, so an error page in HTML is reported as a
  // rejection with its text and not as an unexpected type.
  if (statut != u"200"_qs) LeverRejet(statut, texteStatut, corps);
  // A prefix test, so parameters after the type, such as a charset, are accepted.
  if (!typeMedia.startsWith(QString::fromUtf16(kTypeMediaJson)))
    throw Exception(Format(STypeMediaInattendu, {typeMedia, QString::fromUtf16(kTypeMediaJson)}));
}

TJSONObject LireObjet(const QByteArray& corps) {
  const std::unique_ptr<TJSONObject> objet = TJSONUtilitaire::Parse(QString::fromUtf8(corps));
  // Valid JSON that is not an object, such as an array, is refused like unreadable text, so
  // callers can look up members directly.
  if (!objet || !objet->is_object()) throw Exception(u"JSON incorrect"_qs);
  return *objet;
}

// The member of the name, else of the other name; null when neither.
const TJSONValue* Membre(const TJSONObject& objet, const char* nom, const char* autreNom = nullptr) {
  // The second name is tried only when the first is absent; a member present with a JSON null
  // counts as found. The pointer returned leads into objet and is valid only while that object
  // lives unchanged.
  auto it = objet.find(nom);
  if (it == objet.end() && autreNom) it = objet.find(autreNom);
  return it == objet.end() ? nullptr : &*it;
}

// Servers write numbers either bare or quoted: 3600 and "3600" both give the text 3600. Null,
// booleans, fractions, arrays and objects give an empty text, which Secondes then refuses.
QString Texte(const TJSONValue& valeur) {
  if (valeur.is_string()) return QString::fromStdString(valeur.get_ref<const std::string&>());
  if (valeur.is_number_integer() || valeur.is_number_unsigned()) return QString::fromStdString(valeur.dump());
  return {};
}

QString LireChaine(const TJSONObject& objet, const char* nom, const char* autreNom = nullptr) {
  const TJSONValue* v = Membre(objet, nom, autreNom);
  return v ? Texte(*v) : QString();
}

// Only absence raises here, and the error names the first spelling. The body joins the message
// masked, since it may hold tokens.
QString LireChaineObligatoire(const TJSONObject& objet, const char* nom, const char* autreNom,
                              const QByteArray& corps) {
  const TJSONValue* v = Membre(objet, nom, autreNom);
  if (!v) {
    throw Exception(Format(SParametreAbsentReponse, {QString::fromLatin1(nom)}) + u"\r\n"_qs + CorpsMasque(corps));
  }
  return Texte(*v);
}

// Whole seconds of a duration member: a number or its decimal text.
int64_t Secondes(const QString& texte, const char* nom) {
  // An empty text, a fraction or a negative number is refused. The upper bound, 315360000 seconds,
  // also keeps the callers' multiplication by 1000 far from overflowing 64 bits.
  bool ok = false;
  const qlonglong s = texte.toLongLong(&ok);
  if (!ok || s < 0 || s > kDureeMaxSecondes)
    throw Exception(Format(u"« %s » n'est pas une valeur entière correcte (%s)"_qs, {texte, QString::fromLatin1(nom)}));
  return s;
}

}  // namespace

// The prefix brings its own separator and equals sign, so an empty value removes the whole
// parameter and leaves no bare name behind.
QString ParametreFormulaire(const QString& prefixe, const QString& valeur) {
  return valeur.isEmpty() ? QString() : prefixe + CoderUrlComposant(valeur);
}

// This alphabet uses - and _ and no padding, so the result can stand in an address or a form
// without further encoding; the state, challenge and verifier are inserted that way.
QString Base64Url(const QByteArray& octets) {
  return QString::fromLatin1(octets.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The length counts random bytes, not characters: 32 bytes give 43 characters, 40 for the first 30
// bytes and 3 for the last two.
QString ValeurAleatoire(int nombreOctets) {
  QByteArray octets(nombreOctets, '\0');
  GenererOctetsAleatoires(octets.data(), size_t(octets.size()));
  return Base64Url(octets);
}

// Only this digest travels in the authorisation address. The verifier itself is sent later, with
// the code, so that the server can recompute the digest and compare.
QString DefiPkce(const QString& verificateur) {
  TypeEmpreinteSha256 e{};
  CalculerEmpreinteTexte(BCRYPT_SHA256_ALG_HANDLE, verificateur, e.data(), static_cast<int32_t>(e.size()));
  return Base64Url(QByteArray(reinterpret_cast<const char*>(e.data()), qsizetype(e.size())));
}

// Shifts each character by its position, in a cycle of 1, 2, 3, 4, 0: "aaaaaa" becomes "bcdeab",
// the fifth character staying as it was.
QString SelPasserelle(const QString& constante) {
  QString sel = constante;
  for (qsizetype i = 0; i < sel.size(); ++i) sel[i] = QChar(char16_t(sel[i].unicode() + (i + 1) % 5));
  return sel;
}

// Hashes url, a bar, paramCallback and the salt, in that order, and gives 64 uppercase hexadecimal
// digits. Changing the order, the separator or the letter case changes the value.
QString EmpreinteControlePasserelle(const QString& url, const QString& paramCallback, const QString& sel) {
  TypeEmpreinteSha256 e{};
  CalculerEmpreinteTexte(BCRYPT_SHA256_ALG_HANDLE, url + u'|' + paramCallback + sel, e.data(),
                         static_cast<int32_t>(e.size()));
  return QString::fromLatin1(
      QByteArray(reinterpret_cast<const char*>(e.data()), qsizetype(e.size())).toHex().toUpper());
}

bool AdresseOAuthAcceptee(const QString& url) {
  TypeUrlDecomposee u;
  if (!u.TrySetUrlComplete(url) || u.NomServeur.isEmpty()) return false;
  // HTTPS is accepted for any host. Plain HTTP is accepted only for this machine, where the
  // exchange does not cross the network.
  if (u.Https) return true;
  const QString hote = u.NomServeur.toLower();
  // Whole names are compared, so a longer name that merely begins with localhost is refused. The
  // IPv6 loopback is accepted with or without brackets.
  return hote == u"127.0.0.1"_qs || hote == u"::1"_qs || hote == u"[::1]"_qs || hote == u"localhost"_qs;
}

void VerifierAdresseOAuth(const QString& url) {
  if (!AdresseOAuthAcceptee(url)) throw Exception(Format(SAdresseOAuthRefusee, {url}));
}

TypeDemandeCodeGrant PreparerCodeGrant(const TypeParametresOAuth2& parametres, const QString& etat,
                                       const QString& verificateur, const QString& sel) {
  TypeDemandeCodeGrant d;
  // This exact text goes into the address and the opening message, and ItemCodeAutorisation later
  // looks for it unchanged. The state is not encoded here, so it must already be URL-safe, as
  // ValeurAleatoire's results are.
  d.ParamCallback = u"state="_qs + etat;
  // Left empty without PKCE; passing this field on to CorpsJetonCodeGrant then leaves
  // code_verifier out as well.
  d.Verificateur = parametres.AvecPkce ? verificateur : QString();
  const QString pkce = d.Verificateur.isEmpty()
                           ? QString()
                           : u"&code_challenge_method=S256&code_challenge="_qs + DefiPkce(d.Verificateur);
  // An endpoint that already has a query is continued with an ampersand, so its own parameters are
  // kept. Client id, callback address, scope and login hint are encoded, and each disappears if
  // its value is empty.
  d.UrlAutorisation = parametres.PointTermAutorisation +
                      (parametres.PointTermAutorisation.contains(u'?') ? u"&"_qs : u"?"_qs) + u"response_type=code"_qs +
                      ParametreFormulaire(u"&client_id="_qs, parametres.IdClient.EnClair()) +
                      ParametreFormulaire(u"&redirect_uri="_qs, parametres.UrlPasserelle + u"/callback"_qs) +
                      ParametreFormulaire(u"&scope="_qs, parametres.Etendue) + u'&' + d.ParamCallback + pkce +
                      ParametreFormulaire(u"&login_hint="_qs, parametres.LoginHint);
  // Computed once the address is complete, because it covers every character of it; a parameter
  // added afterwards would no longer match the control value.
  d.Controle = EmpreinteControlePasserelle(d.UrlAutorisation, d.ParamCallback, sel);
  TJSONObject init = TJSONObject::object();
  init["urlredirect"] = Utf8(d.UrlAutorisation);
  init["paramcallback"] = Utf8(d.ParamCallback);
  init["control"] = Utf8(d.Controle);
  d.CorpsInit = EnJson(init);
  return d;
}

QByteArray CorpsSessionPasserelle(const QString& session, const QString& controle) {
  TJSONObject corps = TJSONObject::object();
  corps["code"] = Utf8(session);
  corps["control"] = Utf8(controle);
  return EnJson(corps);
}

// The body is a list of items joined by ampersands. With paramCallback "state=xyz", the body
// "code=ab%2F&state=xyz" gives "code=ab%2F": name included and still encoded, ready to be placed
// in the token request.
QString ItemCodeAutorisation(const QByteArray& corps, const QString& paramCallback) {
  const QStringList items = QString::fromUtf8(corps).split(u'&');
  const auto code =
      std::find_if(items.begin(), items.end(), [](const QString& i) { return i.startsWith(u"code="_qs); });
  if (code == items.end()) throw Exception(SCodeAutorisationAbsent.Charger());
  // The state must match as a whole item. This ties the code to the request that was started and
  // rejects an answer belonging to another one.
  if (!items.contains(paramCallback)) throw Exception(SEtatAutorisationIncorrect.Charger());
  return *code;
}

QByteArray CorpsJetonCodeGrant(const TypeParametresOAuth2& parametres, const QString& itemCode,
                               const QString& verificateur) {
  // The redirect address is built as in PreparerCodeGrant, since the server compares the two. The
  // code item is inserted without encoding because it is already encoded, and a second pass would
  // turn its percent signs into data.
  return (u"grant_type=authorization_code"_qs + ParametreFormulaire(u"&client_id="_qs, parametres.IdClient.EnClair()) +
          ParametreFormulaire(u"&client_secret="_qs, parametres.SecretClient.EnClair()) +
          ParametreFormulaire(u"&redirect_uri="_qs, parametres.UrlPasserelle + u"/callback"_qs) + u'&' + itemCode +
          (verificateur.isEmpty() ? QString() : u"&code_verifier="_qs + verificateur))
      .toUtf8();
}

// No client secret is sent at this stage; it first appears in the polling body.
QByteArray CorpsDemandePeripherique(const TypeParametresOAuth2& parametres) {
  return (ParametreFormulaire(u"client_id="_qs, parametres.IdClient.EnClair()) +
          ParametreFormulaire(u"&scope="_qs, parametres.Etendue) +
          ParametreFormulaire(u"&login_hint="_qs, parametres.LoginHint))
      .toUtf8();
}

// The result does not depend on time or on earlier replies, so one body serves for all the polls
// of a device code.
QByteArray CorpsInterrogationPeripherique(const TypeParametresOAuth2& parametres, const QString& codePeripherique) {
  return (ParametreFormulaire(u"client_id="_qs, parametres.IdClient.EnClair()) +
          ParametreFormulaire(u"&client_secret="_qs, parametres.SecretClient.EnClair()) + u"&device_code="_qs +
          CoderUrlComposant(codePeripherique) + u"&grant_type="_qs +
          CoderUrlComposant(u"urn:ietf:params:oauth:grant-type:device_code"_qs))
      .toUtf8();
}

// The refresh token is held encrypted and is put in clear only to form this body.
QByteArray CorpsActualisation(const TypeParametresOAuth2& parametres, const TypeMotDePasseChiffre& jeton) {
  return (u"grant_type=refresh_token"_qs + ParametreFormulaire(u"&client_id="_qs, parametres.IdClient.EnClair()) +
          ParametreFormulaire(u"&client_secret="_qs, parametres.SecretClient.EnClair()) +
          ParametreFormulaire(u"&refresh_token="_qs, jeton.EnClair()))
      .toUtf8();
}

TypeReponsePeripherique LireReponsePeripherique(const QString& statut, const QString& texteStatut,
                                                const QString& typeMedia, const QByteArray& corps) {
  VerifierStatutEtType(statut, texteStatut, typeMedia, corps);
  const TJSONObject objet = LireObjet(corps);
  TypeReponsePeripherique r;
  r.CodePeripherique = LireChaineObligatoire(objet, "device_code", nullptr, corps);
  r.CodeUtilisateur = LireChaineObligatoire(objet, "user_code", nullptr, corps);
  // Both spellings of the verification address are in use among servers; the first one wins if a
  // reply has both.
  r.UrlVerification = LireChaineObligatoire(objet, "verification_uri", "verification_url", corps);
  // Optional: the text stays empty when the server offers no address that already contains the
  // user code.
  r.UrlVerificationComplete = LireChaine(objet, "verification_uri_complete", "verification_url_complete");
  // Seconds become milliseconds: an expires_in of 1800 gives 1800000.
  r.DureeVieMs = Secondes(LireChaineObligatoire(objet, "expires_in", nullptr, corps), "expires_in") * 1000;
  const TJSONValue* intervalle = Membre(objet, "interval");
  // An interval that is missing, quoted, zero, negative or above one hour is ignored without
  // error, and the structure's initial value stays. An interval of 5 gives 5000 ms.
  if (intervalle && intervalle->is_number_integer() && intervalle->get<int64_t>() > 0 &&
      intervalle->get<int64_t>() <= 3600)
    r.IntervalleMs = intervalle->get<int64_t>() * 1000;
  return r;
}

void InterpreterReponseJetons(const QString& statut, const QString& texteStatut, const QString& typeMedia,
                              const QByteArray& corps, bool actualisationObligatoire, TypeJetonsOAuth& jetons,
                              TCustomTraceur* traceur, TypeInstantCompteur maintenant) {
  VerifierStatutEtType(statut, texteStatut, typeMedia, corps);
  // Traced before parsing, so a body that is not valid JSON still leaves a record, with its token
  // values masked.
  if (traceur) {
    traceur->TracerChaine(u"[TRecuperateurJetonsOAuth2ClientGraphique.InterpreterReponse]"_qs);
    traceur->TracerChaine(CorpsMasque(corps));
  }
  const TJSONObject objet = LireObjet(corps);
  // Work is done on a copy, assigned back at the very end. If a member is missing or a duration is
  // wrong, the exception leaves the caller's tokens as they were.
  TypeJetonsOAuth lus = jetons;
  lus.JetonAcces = TypeMotDePasseChiffre::Create(LireChaineObligatoire(objet, "access_token", nullptr, corps));
  // The expiry is an instant on the caller's counter, in milliseconds: with maintenant at 10000
  // and expires_in at 3600, it is 3610000.
  lus.ExpirationJetonAcces =
      maintenant + Secondes(LireChaineObligatoire(objet, "expires_in", nullptr, corps), "expires_in") * 1000;
  // When a refresh token is mandatory, its absence raises and its presence marks the set as
  // filled. Otherwise a new refresh token replaces the old one if the reply has one; without it
  // the old one is kept, as the server may go on accepting it.
  if (actualisationObligatoire) {
    lus.JetonActualisation =
        TypeMotDePasseChiffre::Create(LireChaineObligatoire(objet, "refresh_token", nullptr, corps));
    lus.AvecJetons = true;
  } else if (const QString jeton = LireChaine(objet, "refresh_token"); !jeton.isEmpty()) {
    lus.JetonActualisation = TypeMotDePasseChiffre::Create(jeton);
  }
  jetons = lus;
}

QString CorpsMasque(const QByteArray& corps) {
  // Keeps the member name and colon through the first group and replaces the value. Escaped
  // characters are consumed in pairs, so a \" inside a token does not end the match early and
  // leave its tail visible. Other members remain readable.
  static const QRegularExpression valeurs(
      uR"re(("(?:access_token|refresh_token|id_token|device_code)"\s*:\s*)"(?:[^"\\]|\\.)*")re"_qs);
  return QString::fromUtf8(corps).replace(valeurs, u"\\1\"****\""_qs);
}

TypeIssueInterrogation JugerInterrogation(const QString& statut, const QByteArray& corps) {
  // The raw body is searched, so the answer is recognised whatever the status and even if the JSON
  // is damaged. Pending is tested first and wins over a request to slow down.
  if (statut == u"428"_qs || corps.contains(kAttenteAutorisation)) return TypeIssueInterrogation::EnAttente;
  if (corps.contains(kRalentir)) return TypeIssueInterrogation::Ralentir;
  // Covers refusals and errors as well as success: it means only that polling stops. The status
  // and body must still be read to know the outcome.
  return TypeIssueInterrogation::Terminee;
}

// ---- TInterrogationAutorisation

TInterrogationAutorisation::TInterrogationAutorisation(TClientHttp* client, IAttente* attente, const QString& chemin,
                                                       bool https, const QString& entetes, const QByteArray& corps,
                                                       int64_t intervalleMs, TCustomTraceur* traceur,
                                                       TypeInstantCompteur echeance, TSourceCompteur source)
    : FClient(client),
      FAttente(attente),
      FChemin(chemin),
      FHttps(https),
      FEntetes(entetes),
      FCorpsRequete(corps),
      FIntervalleMs(intervalleMs),
      FTraceur(traceur),
      FEcheance(echeance),
      FSource(std::move(source)) {}

TInterrogationAutorisation::~TInterrogationAutorisation() = default;

// Makes at most one request per call and returns the state; the caller repeats it, spaced by
// FIntervalleMs, while the state is EnCours.
TInterrogationAutorisation::TypeEtat TInterrogationAutorisation::Interroger() {
  // A call arriving while a request is under way returns at once and starts no second one. A final
  // state is never left again.
  if (FRequete || FEtat != TypeEtat::EnCours) return FEtat;
  // A deadline of 0 means none. It is tested before sending, so no request leaves once the code
  // has expired.
  if (FEcheance != 0 && FSource() >= FEcheance) return FEtat = TypeEtat::Expiree;
  TRequeteHttp requete(FClient, FAttente.get(), u"POST"_qs, FChemin, FHttps, false, u"HTTP/1.1"_qs);
  requete.DefinirTailleMaxReponse(kTailleMaxReponseOAuth);
  // Points to a local object so that Interrompre can reach it during Executer. It must be cleared
  // as soon as Executer returns or raises, or it would outlive the request.
  FRequete = &requete;
  try {
    requete.Executer(FCorpsRequete, FEntetes, true);
    FRequete = nullptr;
  } catch (const Exception& e) {
    FRequete = nullptr;
    FErreur = e.Message();
    // Below the limit the state stays EnCours, so a brief network failure is simply retried at the
    // next call.
    if (++FErreursSuccessives >= kErreursSuccessivesMax) FEtat = TypeEtat::EnEchec;
    return FEtat;
  }
  // Only failures in a row count: any reply received, even an HTTP error, starts the count again.
  FErreursSuccessives = 0;
  FErreur.clear();
  // Copied into fields because the request ends with this call, while the reply is read later,
  // once the state is Repondu.
  FStatut = requete.LireEnteteReponse(WINHTTP_QUERY_STATUS_CODE);
  FTexteStatut = requete.LireEnteteReponse(WINHTTP_QUERY_STATUS_TEXT);
  FTypeMedia = requete.LireEnteteReponse(WINHTTP_QUERY_CONTENT_TYPE);
  FCorps = requete.FReponse;
  if (FTraceur) {
    FTraceur->TracerChaine(u"[TFicheLancementAuthNavigateur.tmPullTimer]"_qs);
    FTraceur->TracerChaine(FStatut + u", "_qs + FTypeMedia);
    FTraceur->TracerChaine(CorpsMasque(FCorps));
  }
  switch (JugerInterrogation(FStatut, FCorps)) {
    case TypeIssueInterrogation::EnAttente: break;
    // The longer interval is kept for all following polls, and each further request to slow down
    // adds the same step again.
    case TypeIssueInterrogation::Ralentir: FIntervalleMs += kRalentissementMs; break;
    case TypeIssueInterrogation::Terminee: FEtat = TypeEtat::Repondu; break;
  }
  return FEtat;
}

void TInterrogationAutorisation::Interrompre() {
  // Does nothing between two polls, and leaves the state alone: a later Interroger may send again.
  if (FRequete) FRequete->Interrompre();
}

}  // namespace orvane
