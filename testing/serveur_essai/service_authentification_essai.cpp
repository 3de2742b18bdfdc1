/*
 * Plays the server's side of a challenge login and of the session that follows. A login goes
 * through InitialiserLogin, IdentifierUtilisateur, AuthentifierUtilisateur and SeLoguer; the
 * silent route enters at AuthentificationNecessaire and goes straight to SeLoguer. Between calls
 * the state of a login waits in FLogins under random opaque data handed to the client, which serve
 * once and are replaced at the next step. Those same data are the challenge that the client
 * enciphers to prove its login, then its password. Sessions opened are kept by caller in FSessions
 * until logout or a new login.
 */
#include "testing/serveur_essai/service_authentification_essai.h"

#include "communication/interlocuteurs/interlocuteur_service_communication.h"
#include "communication/interlocuteurs/proxy_generique_service_invocable.h"
#include "console/distance/persistance_infos_serveurs_administres.h"
#include "foundation/base/exceptions.h"
#include "foundation/crypto/chiffreurs_liaison.h"
#include "foundation/crypto/login_mot_de_passe_chiffres.h"
#include "sessions/authentification_client.h"
#include "sessions/gestion_sessions_utilisateurs.h"
#include "testing/descriptions_essai_proxies.h"
#include "testing/serveur_essai/serveur_essai.h"

#include <QRandomGenerator>

#include <algorithm>
#include <functional>
#include <optional>

namespace orvane::test {

namespace {

// The link's fixed key: before any login.
constexpr int32_t kAvantLogin = 0x100;
// Two AES blocks: for a new login, 16 bytes of shared prefix and 16 random ones.
constexpr size_t kTailleDonneesOpaques = 32;
constexpr size_t kTailleSecret = 32;
constexpr size_t kTailleAleaFictif = 16;
// A block of AES.
constexpr qsizetype kTailleBlocIdentification = 16;

QByteArray Octets(const TypeOctetsAuthentification& o) {
  return QByteArray(reinterpret_cast<const char*>(o.data()), static_cast<qsizetype>(o.size()));
}

TypeOctetsAuthentification VersOctets(const QByteArray& o) {
  const auto* p = reinterpret_cast<const uint8_t*>(o.constData());
  return TypeOctetsAuthentification(p, p + o.size());
}

// Draws from the system's generator, as these bytes become secrets and salts as well as login
// keys; bounded(256) gives 0 to 255.
QByteArray Aleatoires(size_t taille) {
  QByteArray octets(static_cast<qsizetype>(taille), '\0');
  for (char& c : octets) c = static_cast<char>(QRandomGenerator::system()->bounded(256));
  return octets;
}

// Zeroes before clearing, since clear() alone leaves the bytes in the vector's buffer.
void Effacer(TypeOctetsAuthentification& o) {
  std::fill(o.begin(), o.end(), uint8_t{0});
  o.clear();
}

template <class I>
IPtr<IProxyServiceInvocable> Proxy(int32_t autorisations, bool asynchrone) {
  return IPtr<IProxyServiceInvocable>(
      Creer<TProxyGeneriqueServiceInvocable>(DescriptionEssai<I>(autorisations).get(), -1, asynchrone));
}

// The modulo keeps the index inside the table whatever the scenario gives: 4 is noted as entry 1,
// "non_connecte".
QString NomEtatBase(uint8_t etat) {
  static const char16_t* const noms[] = {u"prete", u"non_connecte", u"en_attente"};
  return QString::fromUtf16(noms[etat % 3]);
}

QString NomModeHebergement(uint8_t mode) {
  static const char16_t* const noms[] = {u"aucun", u"orvane", u"academie"};
  return QString::fromUtf16(noms[mode % 3]);
}

// The version one step older: the last of the first three numbers that is
// not zero, one less.
TypeVersion PlusAncienne(TypeVersion v) {
  // 5.2.0 becomes 5.1.0: the zero in third place is passed over and the 2 is lowered. The numbers
  // after the one lowered stay as they are, and 0.0.0 comes back unchanged.
  v = TypeVersion(v, 3);
  for (int i = 2; i >= 0; --i) {
    if (v.Numeros[static_cast<size_t>(i)] > 0) {
      --v.Numeros[static_cast<size_t>(i)];
      break;
    }
  }
  return v;
}

}  // namespace

TServiceAuthentificationEssai::TServiceAuthentificationEssai(TListeProxiesServicesInvocables* proxies,
                                                             const TScenarioEssai& scenario)
    : TServiceAttacheServeurEssai(proxies),
      FScenario(scenario.authentification),
      FPrefixeIdentification(Aleatoires(kTailleBlocIdentification)),
      FAppels(scenario) {
  // Room for both groups. The fictitious users go in first, so the scenario's own users have the
  // highest positions and a search has the whole list to get through.
  FUtilisateurs.reserve(static_cast<size_t>(FScenario.utilisateursFictifs) + FScenario.utilisateurs.size());
  // Users whose fingerprint no password gives: only their keys are tried.
  for (int32_t n = 0; n < FScenario.utilisateursFictifs; ++n) {
    Utilisateur u;
    u.login = u"fictif%1"_qs.arg(n);
    u.alea = QString::fromLatin1(Aleatoires(kTailleAleaFictif).toHex());
    u.empreinte = QString::fromLatin1(Aleatoires(32).toHex().toUpper());
    // Numbered from 1000000: the third fictitious user, fictif2, is 1000002.
    u.identifiant = 1000000u + static_cast<uint32_t>(n);
    FUtilisateurs.push_back(std::move(u));
  }
  for (const TUtilisateurScenarioEssai& s : FScenario.utilisateurs)
    FUtilisateurs.push_back({s.login, s.alea, s.empreinte, s.identifiant, s.nonAutorise, s.refus, nullptr});
  Indexer();
}

TServiceAuthentificationEssai::~TServiceAuthentificationEssai() {
  // The fingerprints are enough to derive the authentication keys, so their text is wiped before
  // the memory is released.
  for (Utilisateur& u : FUtilisateurs) EffacerTexte(u.empreinte);
}

void TServiceAuthentificationEssai::EnregistrerProxies() {
  // The same object answers the blocking and the asynchronous form of the login interface. User
  // management is registered with 0 instead of the fixed-key flag.
  EnregistrerProxy(Proxy<IServiceASAuthentification>(kAvantLogin, false).get());
  EnregistrerProxy(Proxy<IServiceASAuthentificationAsync>(kAvantLogin, true).get());
  EnregistrerProxy(Proxy<IServiceASGestionUtilisateurs>(0, false).get());
}

bool TServiceAuthentificationEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceASAuthentification, IServiceASAuthentificationAsync, IServiceASGestionUtilisateurs>(
             this, iid, objet) ||
         TServiceAttacheServeurEssai::GetInterface(iid, objet);
}

void TServiceAuthentificationEssai::Noter(QJsonObject appel) {
  // Written to the file first, because the move on the next line empties the object.
  FAppels.Noter(appel);
  FAppelsRecus.push_back(std::move(appel));
}

// Files a login under fresh opaque data and returns them for the client. The data of the preceding
// step stop working; an empty value there matches no entry and erases nothing.
TypeOctetsAuthentification TServiceAuthentificationEssai::Suivante(const TypeOctetsAuthentification& precedente,
                                                                   Login login, bool prefixee) {
  FLogins.erase(Octets(precedente));
  // Makes room by dropping the oldest logins. The queue can still name logins already taken, for
  // which erase does nothing: with A, B, C queued and A taken, popping A frees no place and the
  // loop goes on to B.
  while (FLogins.size() >= kLoginsEnCoursMaxEssai && !FOrdreLogins.empty()) {
    FLogins.erase(FOrdreLogins.front());
    FOrdreLogins.pop_front();
  }
  // The random part alone tells logins apart.
  const QByteArray donnees =
      prefixee ? FPrefixeIdentification + Aleatoires(kTailleDonneesOpaques - kTailleBlocIdentification)
               : Aleatoires(kTailleDonneesOpaques);
  FLogins[donnees] = std::move(login);
  FOrdreLogins.push_back(donnees);
  return VersOctets(donnees);
}

// Takes a login out by its opaque data, which therefore serve once. It is removed even when it is
// at another step: data fresh from IdentifierUtilisateur presented to SeLoguer give nothing, and
// that login has to start again.
std::optional<TServiceAuthentificationEssai::Login> TServiceAuthentificationEssai::Prendre(
    const TypeOctetsAuthentification& donnees, Login::Etape etape) {
  const auto it = FLogins.find(Octets(donnees));
  if (it == FLogins.end()) return std::nullopt;
  Login login = std::move(it->second);
  FLogins.erase(it);
  if (login.etape != etape) return std::nullopt;
  return login;
}

// Puts a new random secret on the server's end of the caller's channel and returns a copy to send
// inside the enciphered answer. It raises when the caller has no image, before any secret is
// drawn. The local copy is wiped; the caller must wipe the returned one.
TypeOctetsAuthentification TServiceAuthentificationEssai::NouveauSecret() {
  const IPtr<IInterlocuteur> image = Serveur() ? Serveur()->ImageAppelant() : IPtr<IInterlocuteur>();
  if (!image) throw Exception(SCanalAChiffrerNonIdentifie);
  QByteArray secret = Aleatoires(kTailleSecret);
  DefinirSecretCanalObligatoire(image.get(), secret);
  TypeOctetsAuthentification octets = VersOctets(secret);
  EffacerOctets(secret);
  return octets;
}

// Gives the wait before a failure is answered, doubled at each new failure of the same user. With
// 200 ms in the scenario the waits are 200, 400, 800 and so on, until the number of doublings or
// the total reaches its cap. The count advances even when the scenario sets no delay.
int64_t TServiceAuthentificationEssai::RetardEchec(int64_t utilisateur) {
  const auto [it, premiere] = FDoublementsEchec.try_emplace(utilisateur, 0);
  if (!premiere) it->second = std::min(it->second + 1, kDoublementsRetardEchecEssai);
  const int64_t retard = FScenario.retardEchecMillisecondes.value_or(0);
  return retard <= 0 ? 0 : std::min(retard << it->second, kRetardMaxServeurEssai);
}

// Builds the last answer of a login, enciphered by the function passed in: the silent login's key
// or the one derived from the password. Reaching the secret inside takes that key.
QByteArray TServiceAuthentificationEssai::Reponse(uint32_t identifiant,
                                                  const std::function<QByteArray(const QByteArray&)>& chiffrer) {
  // Four bytes are not an answer: the client refuses the server.
  if (FScenario.nonAuthentique) return chiffrer(QByteArray(4, '\0'));
  TypeReponseAuthentificationASUtilisateur r;
  r.IdentUtilisateur = identifiant;
  r.NecessiteCreationSuperAdministrateur = FScenario.superAdministrateurACreer;
  // This also changes the server's end of the channel, which the non-authentic case above avoids
  // by returning earlier.
  r.SecretChiffrement = NouveauSecret();
  QByteArray clair = OctetsReponseAuthentification(r);
  // The secret existed in clear in the structure and in the serialised bytes; both are wiped once
  // used.
  Effacer(r.SecretChiffrement);
  QByteArray chiffre = chiffrer(clair);
  EffacerOctets(clair);
  return chiffre;
}

TypeOctetsAuthentification TServiceAuthentificationEssai::AuthentificationNecessaire(
    bool casHeberge, TypeOctetsAuthentification& donneesOpaques) {
  donneesOpaques.clear();
  const IPtr<IChiffreur> cle = Serveur() ? Serveur()->Options().chiffreurLoginSilencieux : IPtr<IChiffreur>();
  const auto& silencieux = FScenario.silencieux;
  // Falls back to the ordinary login when the scenario has no silent user, the server has no key,
  // or that user is for the hosted case and the caller is not in it. The empty return with empty
  // opaque data tells the client to identify itself.
  if (!silencieux || !cle || (silencieux->heberge && !casHeberge)) {
    Noter({{u"methode"_qs, u"AuthentificationNecessaire"_qs},
           {u"cas_heberge"_qs, casHeberge},
           {u"resultat"_qs, QString::fromUtf16(kAppelIdentification)}});
    return {};
  }
  // The answer comes before the login is filed: if no channel is found for the secret, the
  // exception leaves no login behind.
  const QByteArray reponse =
      Reponse(silencieux->identifiant, [&cle](const QByteArray& clair) { return cle->Chiffrer(clair); });
  Login login;
  // Identification and password are skipped, so SeLoguer accepts these data directly. It needs the
  // identifier and the scripted refusal, both set here.
  login.etape = Login::Authentifie;
  login.identifiant = silencieux->identifiant;
  login.refus = silencieux->refus;
  donneesOpaques = Suivante({}, std::move(login));
  Noter({{u"methode"_qs, u"AuthentificationNecessaire"_qs},
         {u"cas_heberge"_qs, casHeberge},
         {u"resultat"_qs, QString::fromUtf16(kAppelSilencieux)}});
  return VersOctets(reponse);
}

TypeOctetsAuthentification TServiceAuthentificationEssai::InitialiserLogin() {
  // A suspended login returns empty data and files nothing, so no later step can succeed from it.
  if (FScenario.loginSuspendu) {
    Noter({{u"methode"_qs, u"InitialiserLogin"_qs}, {u"resultat"_qs, u"suspendu"_qs}});
    return {};
  }
  Noter({{u"methode"_qs, u"InitialiserLogin"_qs}, {u"resultat"_qs, u"ouvert"_qs}});
  // Prefixed at this step alone, because the client's answer to these data is what Identifier
  // looks up in the index.
  return Suivante({}, Login{}, true);
}

// Carries on from the last user indexed, so a user added later costs one more encipherment and not
// a new pass over the list. Positions are stored, not pointers, which growth of the vector would
// invalidate.
void TServiceAuthentificationEssai::Indexer() {
  for (; FIndexes < FUtilisateurs.size(); ++FIndexes) {
    Utilisateur& u = FUtilisateurs[FIndexes];
    if (!u.identification) {
      QString texte = TexteCleIdentification(u.login);
      u.identification = CreerChiffreurAESDepuisTexte(texte);
      EffacerTexte(texte);
    }
    // In CBC the first block enciphered depends on the first block of clear text alone.
    FParPremierBloc.emplace(u.identification->Chiffrer(FPrefixeIdentification).left(kTailleBlocIdentification),
                            FIndexes);
  }
}

// Finds whose key produced the client's answer, without the login being sent: position in
// FUtilisateurs, or -1. The first 16 bytes of the answer select the candidates, and the full
// encipherment is then compared. With 10000 users this usually costs one encipherment, not 10000.
// Data without the prefix cannot be looked up this way and give -1.
int64_t TServiceAuthentificationEssai::Identifier(const QByteArray& donnees, const QByteArray& defi) {
  if (!donnees.startsWith(FPrefixeIdentification)) return -1;
  Indexer();
  const auto [debut, fin] = FParPremierBloc.equal_range(defi.left(kTailleBlocIdentification));
  for (auto it = debut; it != fin; ++it)
    if (FUtilisateurs[it->second].identification->Chiffrer(donnees) == defi) return static_cast<int64_t>(it->second);
  return -1;
}

TypeReponseIdentificationUtilisateur TServiceAuthentificationEssai::IdentifierUtilisateur(
    TypeOctetsAuthentification& donneesOpaquesLogin, const TypeOctetsAuthentification& reponseDefiIdentification) {
  const std::optional<Login> ouvert = Prendre(donneesOpaquesLogin, Login::Initialise);
  if (!ouvert) {
    Noter({{u"methode"_qs, u"IdentifierUtilisateur"_qs}, {u"resultat"_qs, u"donnees_inconnues"_qs}});
    throw ESAEchecAuthentification();
  }
  // Both are read before donneesOpaquesLogin, which is input and output, receives the data of the
  // next step.
  const QByteArray donnees = Octets(donneesOpaquesLogin);
  const QByteArray defi = Octets(reponseDefiIdentification);
  Login login;
  login.etape = Login::Identifie;
  // -1 is kept in the login and not reported: the client gets a normal reply, and
  // AuthentifierUtilisateur fails it.
  login.utilisateur = Identifier(donnees, defi);
  if (login.utilisateur >= 0) login.identifiant = FUtilisateurs[static_cast<size_t>(login.utilisateur)].identifiant;
  TypeReponseIdentificationUtilisateur r;
  r.ModeComparaisonLogin = FScenario.comparaisonLogin;
  r.ModeComparaisonMotDePasse = FScenario.comparaisonMotDePasse;
  // An unknown login gets a salt as any other, and fails at the next step.
  const QString alea = login.utilisateur >= 0 ? FUtilisateurs[static_cast<size_t>(login.utilisateur)].alea
                                              : QString::fromLatin1(Aleatoires(kTailleAleaFictif).toHex());
  // The salt of a known user must be the stored one, as the client needs it to compute the same
  // fingerprint from the typed password. An unknown login gets a new random salt at each attempt.
  r.AleaPourEmpreinteMotDePasse = TypeMotDePasseChiffre::Create(alea).EnChaine();
  QJsonObject appel{{u"methode"_qs, u"IdentifierUtilisateur"_qs},
                    {u"resultat"_qs, login.utilisateur >= 0 ? u"identifie"_qs : u"inconnu"_qs}};
  if (login.utilisateur >= 0) appel[u"utilisateur"_qs] = static_cast<qint64>(login.identifiant);
  Noter(appel);
  // Last, since the login is moved away here and the call noted above still reads it. The new data
  // are the challenge for the password.
  donneesOpaquesLogin = Suivante(donneesOpaquesLogin, std::move(login));
  return r;
}

// Checks that the client enciphered the challenge with the key that login and password fingerprint
// give. Success files the login for SeLoguer and returns the enciphered answer; failure returns
// empty bytes and empty opaque data, which end the attempt.
TypeOctetsAuthentification TServiceAuthentificationEssai::AuthentifierUtilisateur(
    TypeOctetsAuthentification& donneesOpaquesLogin, const TypeOctetsAuthentification& reponseDefiAuthentification) {
  std::optional<Login> login = Prendre(donneesOpaquesLogin, Login::Identifie);
  const auto echec = [&](const QString& resultat, int64_t retard = 0) {
    QJsonObject appel{{u"methode"_qs, u"AuthentifierUtilisateur"_qs}, {u"resultat"_qs, resultat}};
    if (retard > 0) appel[u"retard_ms"_qs] = static_cast<qint64>(retard);
    Noter(appel);
    // The delay is handed to the server for the reply in progress; this method itself does not
    // wait.
    if (retard > 0 && Serveur()) Serveur()->RetarderReponseEnCours(retard);
    donneesOpaquesLogin.clear();
    return TypeOctetsAuthentification{};
  };
  if (!login) return echec(u"donnees_inconnues"_qs);
  // Unknown logins share one failure count, under -1, so their waits grow together. Data that
  // match no login at all, just above, are answered without delay.
  if (login->utilisateur < 0) return echec(u"echec"_qs, RetardEchec(-1));
  const Utilisateur& u = FUtilisateurs[static_cast<size_t>(login->utilisateur)];
  // The key text comes from the stored fingerprint, so the password itself is not needed here. The
  // comparison options must be those announced by IdentifierUtilisateur, or both sides would
  // derive different keys.
  QString texte = TexteCleAuthentification(u.login, OptionsComparaison(FScenario.comparaisonLogin), u.empreinte);
  const bool authentifie =
      ChiffrerAvecTexteCle(texte, Octets(donneesOpaquesLogin)) == Octets(reponseDefiAuthentification);
  if (!authentifie) {
    EffacerTexte(texte);
    return echec(u"echec"_qs, RetardEchec(login->utilisateur));
  }
  // A right password puts the user's waits back to the start, even if the user is then turned away
  // below.
  FDoublementsEchec.erase(login->utilisateur);
  // Tested after the password, so someone with a wrong one gets the ordinary failure and does not
  // learn that the account is barred.
  if (u.nonAutorise) {
    EffacerTexte(texte);
    echec(u"non_autorise"_qs);
    throw ESANonAutorise();
  }
  // Enciphered with the same key the client has just proved it holds, which lets it read the
  // channel's secret.
  const QByteArray reponse =
      Reponse(u.identifiant, [&texte](const QByteArray& clair) { return ChiffrerAvecTexteCle(texte, clair); });
  EffacerTexte(texte);
  login->etape = Login::Authentifie;
  // The refusal is carried along and given by SeLoguer, not here.
  login->refus = u.refus;
  Noter({{u"methode"_qs, u"AuthentifierUtilisateur"_qs},
         {u"resultat"_qs, FScenario.nonAuthentique ? u"non_authentique"_qs : u"authentifie"_qs},
         {u"utilisateur"_qs, static_cast<qint64>(u.identifiant)}});
  donneesOpaquesLogin = Suivante(donneesOpaquesLogin, std::move(*login));
  return VersOctets(reponse);
}

bool TServiceAuthentificationEssai::SeLoguer(const TypeOctetsAuthentification& donneesOpaquesLogin, TGUID& jetonObtenu,
                                             QString& messageRefus) {
  // The outputs are emptied first, so a refusal leaves no token from an earlier call.
  jetonObtenu = TGUID();
  messageRefus.clear();
  const std::optional<Login> login = Prendre(donneesOpaquesLogin, Login::Authentifie);
  const IPtr<IGestionSessionsUtilisateurs> sessions = Serveur() ? Serveur()->GestionSessions() : nullptr;
  if (!login || !sessions) {
    Noter({{u"methode"_qs, u"SeLoguer"_qs}, {u"resultat"_qs, u"donnees_inconnues"_qs}});
    messageRefus = SEchecAuthentification.Charger();
    return false;
  }
  // The data are already used up at this point: after a refusal the client has to log in again
  // from the first step.
  if (!login->refus.isEmpty()) {
    Noter({{u"methode"_qs, u"SeLoguer"_qs}, {u"resultat"_qs, u"refuse"_qs}});
    messageRefus = login->refus;
    return false;
  }
  const TGUID appelant = Serveur()->Interlocuteur()->GetIdInterlocuteurAppelant();
  // A caller has one session at a time. Logging in again closes the previous one before the new
  // token replaces it in FSessions.
  if (const auto precedente = FSessions.find(appelant); precedente != FSessions.end()) {
    sessions->FermerSessionClient(precedente->second, appelant, nullptr);
    FSessions.erase(precedente);
  }
  const TGUID jeton = Serveur()->NouveauGuid();
  sessions->CreerSessionClientExecutable(POV_VELMO, GAI_AdminServeurDonnees, InfosVersionExecutable(), QString(), true,
                                         TGUID(), false, jeton, appelant, nullptr, 0,
                                         TypeStatutConnexion::AutoriseModif, 0, login->identifiant, 0,
                                         TypeModeDeLogin::ML_ModeAdministratif, false);
  FSessions[appelant] = jeton;
  // The token goes out once the session exists, so the client never receives one that the session
  // manager does not know.
  jetonObtenu = jeton;
  Serveur()->NoterLoginAppelant(true);
  Noter({{u"methode"_qs, u"SeLoguer"_qs},
         {u"resultat"_qs, u"connecte"_qs},
         {u"utilisateur"_qs, static_cast<qint64>(login->identifiant)}});
  // The console set its end's secret before this call.
  Serveur()->EnvoyerMessagesServeur(appelant);
  return true;
}

TypeModeDeverrouillageSpecialHebergement TServiceAuthentificationEssai::GetModeDeverrouillageSpecialHebergement() {
  Noter({{u"methode"_qs, u"GetModeDeverrouillageSpecialHebergement"_qs},
         {u"resultat"_qs, NomModeHebergement(FScenario.specialHebergement)}});
  return static_cast<TypeModeDeverrouillageSpecialHebergement>(FScenario.specialHebergement);
}

TypeEtatBaseUtilisateurPrete TServiceAuthentificationEssai::BaseUtilisateursPrete() {
  Noter({{u"methode"_qs, u"BaseUtilisateursPrete"_qs}, {u"resultat"_qs, NomEtatBase(FScenario.baseUtilisateurs)}});
  return static_cast<TypeEtatBaseUtilisateurPrete>(FScenario.baseUtilisateurs);
}

void TServiceAuthentificationEssai::SeDeloguer() {
  const IPtr<IInterlocuteur> image = Serveur() ? Serveur()->ImageAppelant() : IPtr<IInterlocuteur>();
  const TGUID appelant = Serveur() ? Serveur()->Interlocuteur()->GetIdInterlocuteurAppelant() : TGUID();
  const auto it = FSessions.find(appelant);
  if (it == FSessions.end()) {
    Noter({{u"methode"_qs, u"SeDeloguer"_qs}, {u"resultat"_qs, u"sans_session"_qs}});
    return;
  }
  // The entry is forgotten even when there is no session manager left to close the session, so a
  // second call is noted as "sans_session".
  if (const IPtr<IGestionSessionsUtilisateurs> sessions = Serveur()->GestionSessions())
    sessions->FermerSessionClient(it->second, appelant, nullptr);
  FSessions.erase(it);
  Serveur()->NoterLoginAppelant(false);
  // The console drops its end's secret as it logs out.
  if (image) DefinirSecretCanal(image.get(), QByteArray());
  Noter({{u"methode"_qs, u"SeDeloguer"_qs}, {u"resultat"_qs, u"deconnecte"_qs}});
}

void TServiceAuthentificationEssai::RecupererOptionsGenerationMotDePasse(int32_t& tailleMin,
                                                                         TypeOptionsGenerationMotDePasse& options) {
  tailleMin = FScenario.tailleMinMotDePasse;
  options = {};
  // Bit n of the scenario's number stands for option n: 5, binary 00101, includes options 0 and 2.
  // Bits from 5 up are ignored.
  for (uint8_t bit = 0; bit < 5; ++bit)
    if ((FScenario.optionsMotDePasse >> bit) & 1u) options.Inclure(static_cast<TypeOptionGenerationMotDePasse>(bit));
  Noter({{u"methode"_qs, u"RecupererOptionsGenerationMotDePasse"_qs}});
}

// Adds the first super administrator to the users in memory, so that it can log in like those of
// the scenario. The two unnamed texts are not used.
void TServiceAuthentificationEssai::CreerPremierSuperAdministrateur(const QString&, const QString&,
                                                                    const TypeLoginChiffre& loginParam,
                                                                    const TypeMotDePasseChiffre& motDePasseParam) {
  const IPtr<IGestionSessionsUtilisateurs> sessions = Serveur() ? Serveur()->GestionSessions() : nullptr;
  // Served under the caller's token, and only while the base has none.
  if (!sessions || sessions->GetEtatSessionCourante().IdSession.IsNull() || !FScenario.superAdministrateurACreer) {
    Noter({{u"methode"_qs, u"CreerPremierSuperAdministrateur"_qs}, {u"resultat"_qs, u"non_autorise"_qs}});
    throw ESANonAutorise();
  }
  if (!FScenario.refusCreation.isEmpty()) {
    // Uses up one scripted refusal per attempt: with two texts in the list, the first two calls
    // fail with them in turn and the third creates the user.
    const QString refus = FScenario.refusCreation.takeFirst();
    Noter({{u"methode"_qs, u"CreerPremierSuperAdministrateur"_qs}, {u"resultat"_qs, u"refuse"_qs}});
    throw Exception(refus);
  }
  Utilisateur u;
  u.login = loginParam.EnClair();
  u.alea = QString::fromLatin1(Aleatoires(kTailleAleaFictif).toHex());
  QString motDePasse = motDePasseParam.EnClair();
  // Computed with the comparison options that IdentifierUtilisateur announces; otherwise the
  // client's fingerprint of the same password would differ and the new user could not log in.
  u.empreinte = EmpreinteMotDePasse(u.alea, motDePasse, OptionsComparaison(FScenario.comparaisonMotDePasse));
  EffacerTexte(motDePasse);
  uint32_t plusGrand = 0;
  // One above the highest number in use, fictitious users included: with three of those and lower
  // numbers in the scenario, the new user is 1000003.
  for (const Utilisateur& autre : FUtilisateurs) plusGrand = std::max(plusGrand, autre.identifiant);
  u.identifiant = plusGrand + 1;
  const uint32_t identifiant = u.identifiant;
  // Not indexed here: the next call to Identifier does it before searching.
  FUtilisateurs.push_back(std::move(u));
  // From now on the answers to a login stop asking for this creation, and a second call is refused
  // as not authorised.
  FScenario.superAdministrateurACreer = false;
  Noter({{u"methode"_qs, u"CreerPremierSuperAdministrateur"_qs},
         {u"resultat"_qs, u"cree"_qs},
         {u"utilisateur"_qs, static_cast<qint64>(identifiant)}});
}

// Describes the server to its clients, with a version set relative to the running executable. From
// 7.3.2, a negative setting gives 7.3.1 and a positive one 7.3.3, whatever its size; an explicit
// version replaces either. An empty country means FRANCE.
IPtr<IInformationApplication> IdentiteServeurEssai(const TIdentiteScenarioEssai& identite) {
  TypeVersion version = InfosVersionExecutable();
  if (identite.version < 0) version = PlusAncienne(version);
  if (identite.version > 0) {
    version = TypeVersion(version, 3);
    ++version.Numeros[2];
  }
  if (identite.versionExplicite) version = *identite.versionExplicite;
  const TypePaysDistribution pays =
      identite.pays.isEmpty() ? FRANCE : static_cast<TypePaysDistribution>(LirePaysDistributionListe(identite.pays));
  return IPtr<IInformationApplication>(Creer<TInformationApplication>(
      TexteProduitOrvane(POV_VELMO), POV_VELMO, identite.genre, version, win64, pays, SEN_Aucune));
}

// Gives a test in process the service behind the published interface, or nullptr when none is
// published or it is of another class. The pointer owns nothing and must not be used after the
// service is gone.
TServiceAuthentificationEssai* AuthentificationEssai(const TListeProxiesServicesInvocables& proxies) {
  IPtr<IServiceASAuthentification> service;
  if (!proxies.TryGetService(service)) return nullptr;
  return dynamic_cast<TServiceAuthentificationEssai*>(service.get());
}

}  // namespace orvane::test
