/*
 * Plays the client's part of a login against the authentication service. Each login starts from
 * random-looking data handed out by the service, which goes back to it in every later step. The
 * login with credentials proves its knowledge twice, under a key from the login and then under one
 * that also needs the password hash; the silent one reads a single answer under a given cipher.
 * Both end in Conclure, which needs a decoded answer.
 */
#include "testing/serveur_essai/login_essai.h"

#include "communication/interlocuteurs/interlocuteur_service_communication.h"
#include "foundation/base/exceptions.h"
#include "sessions/authentification_client.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::test {

namespace {

QByteArray Octets(const TypeOctetsAuthentification& o) {
  return QByteArray(reinterpret_cast<const char*>(o.data()), static_cast<qsizetype>(o.size()));
}

TypeOctetsAuthentification VersOctets(const QByteArray& o) {
  const auto* p = reinterpret_cast<const uint8_t*>(o.constData());
  return TypeOctetsAuthentification(p, p + o.size());
}

// The secret on the client's end, then SeLoguer.
void Conclure(IServiceASAuthentification& service, IInterlocuteur* image, const TypeOctetsAuthentification& donnees,
              const TypeReponseAuthentificationASUtilisateur& reponse, TLoginEssai& resultat) {
  QByteArray secret = Octets(reponse.SecretChiffrement);
  DefinirSecretCanalObligatoire(image, secret);
  EffacerOctets(secret);
  QString refus;
  if (!service.SeLoguer(donnees, resultat.jeton, refus)) throw ESAEchecAuthentification(refus);
  // Reached after an accepted SeLoguer, so a refusal leaves these two fields as the caller had
  // them.
  resultat.identifiant = reponse.IdentUtilisateur;
  resultat.creationSuperAdministrateur = reponse.NecessiteCreationSuperAdministrateur;
}

}  // namespace

TLoginEssai LoguerEssai(IServiceASAuthentification& service, IInterlocuteur* image, const QString& login,
                        const QString& motDePasse) {
  TypeOctetsAuthentification donnees = service.InitialiserLogin();
  if (donnees.empty()) throw Exception(SLoginTemporairementRefuse);
  QString cle = TexteCleIdentification(login);
  const TypeReponseIdentificationUtilisateur identification =
      service.IdentifierUtilisateur(donnees, VersOctets(ChiffrerAvecTexteCle(cle, Octets(donnees))));
  EffacerTexte(cle);
  // The salt and both comparison modes come from the identification answer, so the second key
  // cannot be computed before that call returns.
  QString empreinte = EmpreinteMotDePasse(AleaClair(identification), motDePasse,
                                          OptionsComparaison(identification.ModeComparaisonMotDePasse));
  cle = TexteCleAuthentification(login, OptionsComparaison(identification.ModeComparaisonLogin), empreinte);
  EffacerTexte(empreinte);
  const TypeOctetsAuthentification reponse =
      service.AuthentifierUtilisateur(donnees, VersOctets(ChiffrerAvecTexteCle(cle, Octets(donnees))));
  if (reponse.empty()) {
    EffacerTexte(cle);
    throw ESAEchecAuthentification();
  }
  // The answer is read under the key that encrypted the request, so that key is wiped after this
  // step and not before.
  const TypeReponseAuthentificationASUtilisateur lue = LireReponseAuthentification(cle, Octets(reponse));
  EffacerTexte(cle);
  TLoginEssai resultat;
  Conclure(service, image, donnees, lue, resultat);
  return resultat;
}

bool LoguerSilencieusementEssai(IServiceASAuthentification& service, IChiffreur& cle, IInterlocuteur* image,
                                bool casHeberge, TLoginEssai& resultat) {
  TypeOctetsAuthentification donnees;
  const TypeOctetsAuthentification reponse = service.AuthentificationNecessaire(casHeberge, donnees);
  if (reponse.empty()) return false;
  QByteArray clair;
  TypeReponseAuthentificationASUtilisateur lue;
  // The bytes are parsed only if they decrypt; both failures give the same exception, thrown after
  // the clear text is wiped.
  const bool lu = cle.TenterDechiffrer(Octets(reponse), clair) && TenterLireOctetsReponseAuthentification(clair, lue);
  EffacerOctets(clair);
  if (!lu) throw Exception(SServeurNonAuthentique);
  Conclure(service, image, donnees, lue, resultat);
  return true;
}

QByteArray UtilisateurJsonEssai(const QString& login, const QString& motDePasse, uint32_t identifiant,
                                const QString& alea, const QByteArray& autres) {
  const QJsonObject u{{u"login"_qs, login},
                      {u"alea"_qs, alea},
                      {u"empreinte"_qs, EmpreinteMotDePasse(alea, motDePasse, TCompareOptions())},
                      {u"identifiant"_qs, static_cast<qint64>(identifiant)}};
  QByteArray texte = QJsonDocument(u).toJson(QJsonDocument::Compact);
  // Inserts before the closing brace, the last byte of compact JSON, so autres must begin with a
  // comma: {"a":1} and ,"b":2 give {"a":1,"b":2}. Empty adds nothing.
  texte.insert(texte.size() - 1, autres);
  return texte;
}

}  // namespace orvane::test
