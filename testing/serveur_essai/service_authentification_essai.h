// The service "authentification" of the test server: the login of a console
// as an administered server serves it (IServiceASAuthentification), its
// logout (IServiceASAuthentificationAsync) and the creation of the first
// super-administrator (IServiceASGestionUtilisateurs), scripted by the
// scenario's "authentification" (scenario_essai.h).
//
// It knows its users by login, salt and password fingerprint, never by
// password, and computes the keys as the console does
// (sessions/authentification_client.h): the identification answer names the
// user whose key enciphers the opaque data as the caller did (an unknown
// login gets a made-up salt and fails at the next step). The login's first
// opaque data begins with a block drawn once per service, so that the first
// enciphered block names the user's key: a lookup, then one check with that
// key, whatever the number of users;
// the authentication answer, under the user's key, carries a new random
// secret that the server sets on the caller's channel at once. SeLoguer
// issues a token naming a new session of the server's session manager (one
// per caller: a new login closes the caller's previous one); calls served
// later carry it and are refused without it. SeDeloguer closes the caller's
// session and drops the channel's secret. The opaque data of each step is
// random and good for one step only.
//
// A failed authentication (a wrong password, an unknown login) is answered
// late when the scenario's "retard_echec_ms" says so: that long after the
// login's first failure in a row, twice as long after each further one (at
// most kDoublementsRetardEchecEssai times), back to the first delay once
// the login succeeds. Unknown logins, which the server cannot tell apart,
// count as one. The answer is held on the caller's channel alone
// (TServeurEssai::RetarderReponseEnCours): the server serves every other
// caller meanwhile, and the caller sees the same refusal, later.
//
// The login calls and the logout go under the link's fixed key (before any
// login); the user management calls under the connection's secret, with
// the token. Each call is kept (Appels) and, with the scenario's
// "fichier_appels", written there as one JSON line: its method and outcome,
// never a login's key, password, fingerprint, secret or token:
//
//   {"methode":"IdentifierUtilisateur","resultat":"identifie","utilisateur":1}
//   {"methode":"AuthentifierUtilisateur","resultat":"echec","retard_ms":400}
//   {"methode":"SeLoguer","resultat":"connecte","utilisateur":1}
//
// Main thread only.
#pragma once

#include "application/identite/information_application_programme.h"
#include "contrats/authentification_contrat.h"
#include "foundation/crypto/chiffreur.h"
#include "testing/serveur_essai/scenario_essai.h"
#include "testing/serveur_essai/services_administres_essai.h"
#include "testing/serveur_essai/services_essai.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace orvane::test {

// The outcomes of the journal's lines.
inline constexpr char16_t kAppelSilencieux[] = u"silencieux";
inline constexpr char16_t kAppelIdentification[] = u"identification";

// The most logins under way at once; beyond, the oldest are forgotten.
inline constexpr size_t kLoginsEnCoursMaxEssai = 1024;
// How many times the delay of a failed authentication doubles at most.
inline constexpr int32_t kDoublementsRetardEchecEssai = 4;

class TServiceAuthentificationEssai : public TServiceAttacheServeurEssai,
                                      public IServiceASAuthentification,
                                      public IServiceASAuthentificationAsync,
                                      public IServiceASGestionUtilisateurs {
 public:
  // Raises when the scenario's file of calls cannot be opened.
  TServiceAuthentificationEssai(TListeProxiesServicesInvocables* proxies, const TScenarioEssai& scenario);
  ~TServiceAuthentificationEssai() override;

  TypeOctetsAuthentification AuthentificationNecessaire(bool casHeberge,
                                                        TypeOctetsAuthentification& donneesOpaques) override;
  TypeOctetsAuthentification InitialiserLogin() override;
  TypeReponseIdentificationUtilisateur IdentifierUtilisateur(
      TypeOctetsAuthentification& donneesOpaquesLogin,
      const TypeOctetsAuthentification& reponseDefiIdentification) override;
  TypeOctetsAuthentification AuthentifierUtilisateur(
      TypeOctetsAuthentification& donneesOpaquesLogin,
      const TypeOctetsAuthentification& reponseDefiAuthentification) override;
  bool SeLoguer(const TypeOctetsAuthentification& donneesOpaquesLogin, TGUID& jetonObtenu,
                QString& messageRefus) override;
  TypeModeDeverrouillageSpecialHebergement GetModeDeverrouillageSpecialHebergement() override;
  TypeEtatBaseUtilisateurPrete BaseUtilisateursPrete() override;

  void SeDeloguer() override;

  void RecupererOptionsGenerationMotDePasse(int32_t& tailleMin, TypeOptionsGenerationMotDePasse& options) override;
  void CreerPremierSuperAdministrateur(const QString& nom, const QString& prenom, const TypeLoginChiffre& loginParam,
                                       const TypeMotDePasseChiffre& motDePasseParam) override;

  // The calls received, as their journal lines.
  const std::vector<QJsonObject>& Appels() const { return FAppelsRecus; }
  // The sessions opened by SeLoguer and not closed, by caller.
  size_t NombreSessions() const { return FSessions.size(); }

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  struct Utilisateur {
    QString login;
    QString alea;
    QString empreinte;
    uint32_t identifiant = 0;
    bool nonAutorise = false;
    QString refus;
    // The cipher of the user's identification key (from the login alone),
    // made when the user enters the index and kept.
    IPtr<IChiffreur> identification;
  };
  // A login under way, under its current opaque data.
  struct Login {
    enum Etape { Initialise, Identifie, Authentifie } etape = Initialise;
    // The user's position; -1: an unknown login, or the silent login.
    int64_t utilisateur = -1;
    uint32_t identifiant = 0;
    QString refus;
  };

  void Noter(QJsonObject appel);
  // New opaque data for the login, which forgets the previous data; it
  // begins with FPrefixeIdentification when asked.
  TypeOctetsAuthentification Suivante(const TypeOctetsAuthentification& precedente, Login login, bool prefixee = false);
  // Enters users from FIndexes on into the index of identification: the
  // scenario's at the start, later ones at the next identification.
  void Indexer();
  // The position of the user whose identification key enciphers donnees to
  // defi; -1 when none.
  int64_t Identifier(const QByteArray& donnees, const QByteArray& defi);
  // The login under the data, taken out; none when unknown or at another step.
  std::optional<Login> Prendre(const TypeOctetsAuthentification& donnees, Login::Etape etape);
  // A new secret set on the caller's channel, as the answer's bytes.
  TypeOctetsAuthentification NouveauSecret();
  // One more failure in a row of the user (-1: an unknown login), and the
  // delay of its answer.
  int64_t RetardEchec(int64_t utilisateur);
  // The answer's bytes enciphered by chiffrer, or bytes no client reads.
  QByteArray Reponse(uint32_t identifiant, const std::function<QByteArray(const QByteArray&)>& chiffrer);

  TAuthentificationScenarioEssai FScenario;
  std::vector<Utilisateur> FUtilisateurs;
  // The first block of every login's first opaque data, and the users by
  // the first enciphered block under their identification key (users with
  // the same key in their order); FUtilisateurs from FIndexes on are not in
  // it yet.
  QByteArray FPrefixeIdentification;
  std::multimap<QByteArray, size_t> FParPremierBloc;
  size_t FIndexes = 0;
  std::map<QByteArray, Login> FLogins;
  std::deque<QByteArray> FOrdreLogins;
  // The token of each caller's session.
  std::map<TGUID, TGUID> FSessions;
  // The doublings of the delay at the last failure of each user failing
  // now (-1: the unknown logins): 0 at the first failure in a row.
  std::map<int64_t, int32_t> FDoublementsEchec;
  std::vector<QJsonObject> FAppelsRecus;
  TFichierAppelsEssai FAppels;
};

// The identity that the server's information document gives: the
// console's application and version as a data server, older, newer or of
// another country as the scenario says.
IPtr<IInformationApplication> IdentiteServeurEssai(const TIdentiteScenarioEssai& identite);

// The service published in the list; nullptr without one.
TServiceAuthentificationEssai* AuthentificationEssai(const TListeProxiesServicesInvocables& proxies);

}  // namespace orvane::test
