// Settings that fill every field of the SMTP records, for the round trips
// of the storages: OAuth with tokens due in an hour, a confirmed account
// keeping copies; and the complete settings of a sending in clear to a
// test server on the loopback.
#pragma once

#include "contrats/parametres_envoi_email.h"
#include "foundation/values/instants.h"

#include <cstdint>

namespace orvane::test {

inline TypeConfigSmtp ConfigSmtpOAuthComplete() {
  TypeConfigSmtp c = ConfigSmtpParDefaut();
  c.NomServeur = u"smtp.lycée.fr"_qs;
  c.PortTcpServeur = 465;
  c.AvecAuthentification = true;
  c.Identifiant = TypeLoginChiffre::Create(u"secretariat"_qs);
  c.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
  c.MotDePasse = TypeMotDePasseChiffre::Create(u"MotDePasseClair"_qs);
  c.ConfigOAuth.Scenario = TypeScenarioOAuth::soaDeviceGrant;
  c.ConfigOAuth.IdClient = TypeLoginChiffre::Create(u"client-42"_qs);
  c.ConfigOAuth.SecretClient = TypeMotDePasseChiffre::Create(u"SecretClientClair"_qs);
  c.ConfigOAuth.PointTermAutorisation = u"https://auth/a"_qs;
  c.ConfigOAuth.PointTermJeton = u"https://auth/t"_qs;
  c.ConfigOAuth.PointTermPeripherique = u"https://auth/d"_qs;
  c.ConfigOAuth.Etendue = u"smtp offline_access"_qs;
  c.ConfigOAuth.Pkce = true;
  c.ConfigOAuth.AvecJetons = true;
  c.ConfigOAuth.JetonAcces = TypeMotDePasseChiffre::Create(u"JetonAccesClair"_qs);
  c.ConfigOAuth.JetonActualisation = TypeMotDePasseChiffre::Create(u"JetonActualisationClair"_qs);
  c.ConfigOAuth.ExpirationJetonAcces = CompteurCourant() + 3'600'000;
  c.TLSImplicite = true;
  c.AccepterAnciennesVersionsTLS = true;
  c.TimeOut = 45'000;
  c.Confirmes = true;
  return c;
}

inline TypeInfoExpediteurSmtp CompteExpediteurComplet() {
  TypeInfoExpediteurSmtp info = InfoExpediteurParDefaut();
  info.NomEtAdresse = CreerNomEtAdresseEMail(u"Vie scolaire"_qs, u"vs@lycee.fr"_qs);
  info.AdresseReponse = u"reponse@lycee.fr"_qs;
  info.ConserverUneCopie = true;
  info.AdresseDesCopies = u"copies@lycee.fr"_qs;
  info.TousEnCopieCachee = false;
  info.UtiliserIdentiteConnecte = false;
  info.Confirmes = true;
  return info;
}

// The account "Secrétariat" <secretariat@lycee.fr>, sending itself, to
// localhost:port in clear without authentication.
inline TypeParametresSmtp ParametresSmtpBoucleLocale(uint16_t port) {
  TypeParametresSmtp p{ComptesExpediteurParDefaut(), ConfigSmtpParDefaut()};
  TypeInfoExpediteurSmtp info = InfoExpediteurParDefaut();
  info.NomEtAdresse = CreerNomEtAdresseEMail(u"Secrétariat"_qs, u"secretariat@lycee.fr"_qs);
  info.EnvoyerSurLeServeur = false;
  info.Confirmes = true;
  AjouterInfoExpediteur(p.ComptesExpediteur, info);
  p.ConfigSmtp.NomServeur = u"localhost"_qs;
  p.ConfigSmtp.PortTcpServeur = port;
  p.ConfigSmtp.SansChiffrement = true;
  p.ConfigSmtp.TimeOut = 10'000;
  p.ConfigSmtp.Confirmes = true;
  return p;
}

}  // namespace orvane::test
