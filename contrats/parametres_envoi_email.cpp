#include "contrats/parametres_envoi_email.h"

#include "foundation/base/exceptions.h"
#include "platform/systeme/horloge.h"

namespace orvane {

namespace {

bool ContientSautDeLigne(const QString& texte) {
  return texte.contains(QLatin1Char('\r')) || texte.contains(QLatin1Char('\n'));
}

QString CoupeAuSautDeLigne(const QString& texte) {
  qsizetype fin = texte.size();
  for (qsizetype i = 0; i < texte.size(); ++i)
    if (texte[i] == u'\r' || texte[i] == u'\n') {
      fin = i;
      break;
    }
  return texte.left(fin);
}

int64_t Maintenant(std::optional<int64_t> maintenant) {
  return maintenant ? *maintenant : plateforme::CompteurMillisecondesOuZero();
}

template <class T>
T CopieChiffree(const T& valeur) {
  return valeur.Dupliquer();
}

// Whether the clear value is empty; the clear text is wiped before it goes.
template <class T>
bool ClairVide(const T& valeur) {
  if (valeur.FValeurChiffree.isEmpty()) return true;
  QString clair = valeur.EnClair();
  const bool vide = clair.isEmpty();
  clair.fill(QChar(u'\0'));
  return vide;
}

// An empty enciphered value takes the enciphered form of the empty text.
template <class T>
void InitialiserSiVide(T& valeur) {
  if (valeur.FValeurChiffree.isEmpty()) valeur.AffecterEnClair(QString());
}

// The host's domain tests ignore case: domains are case-insensitive.
bool FinitPar(const QString& texte, const QString& fin) { return texte.endsWith(fin, Qt::CaseInsensitive); }

}  // namespace

TypeNomEtAdresseEMail CreerNomEtAdresseEMail(const QString& ANom, const QString& AAdresse) {
  if (ContientSautDeLigne(AAdresse)) throw Exception(SAdresseEmailMalFormee.Charger());
  return TypeNomEtAdresseEMail{RemplacerCaracteresIndesirables(CoupeAuSautDeLigne(ANom)), AAdresse};
}

QString RemplacerCaracteresIndesirables(const QString& ANom) {
  QString nom = ANom;
  for (QChar& c : nom)
    if (c == u'"' || c == u'<' || c == u'>') c = u'_';
  return nom;
}

QString EnTexte(const TypeNomEtAdresseEMail& APartie) {
  if (APartie.Nom.isEmpty()) return APartie.Adresse;
  return u"\""_qs + APartie.Nom + u"\" <"_qs + APartie.Adresse + u">"_qs;
}

QStringList EnTexte(const TypeNomsEtAdressesEMail& AParties) {
  QStringList textes;
  textes.reserve(static_cast<qsizetype>(AParties.size()));
  for (const TypeNomEtAdresseEMail& partie : AParties) textes << EnTexte(partie);
  return textes;
}

QStringList EnTexte(const TypeDestinatairesEMail& ADestinataires) {
  QStringList textes;
  for (const TypeNomsEtAdressesEMail& parties : ADestinataires) textes << EnTexte(parties);
  return textes;
}

TypeInfoExpediteurSmtp InfoExpediteurParDefaut() {
  TypeInfoExpediteurSmtp info{};
  info.TousEnCopieCachee = true;
  info.EnvoyerSurLeServeur = true;
  info.UtiliserIdentiteConnecte = true;
  return info;
}

TypeComptesExpediteur ComptesExpediteurParDefaut() {
  TypeComptesExpediteur comptes{};
  comptes.EnvoyerSurLeServeur = true;
  return comptes;
}

bool ParametresIncomplets(const TypeInfoExpediteurSmtp& AInfo) {
  return !AInfo.Confirmes || AInfo.NomEtAdresse.Nom.isEmpty() || AInfo.NomEtAdresse.Adresse.isEmpty() ||
         (AInfo.ConserverUneCopie && AInfo.AdresseDesCopies.isEmpty());
}

const TypeInfoExpediteurSmtp* CompteUtilise(const TypeComptesExpediteur& AComptes) {
  for (const TypeInfoExpediteurSmtp& info : AComptes.InfoExpediteurs)
    if (info.NomEtAdresse.Adresse == AComptes.CompteUtilise) return &info;
  return nullptr;
}

bool ParametresIncomplets(const TypeComptesExpediteur& AComptes) {
  const TypeInfoExpediteurSmtp* compte = CompteUtilise(AComptes);
  return !compte || ParametresIncomplets(*compte);
}

TypeInfoExpediteurSmtp GetInfoExpediteur(const TypeComptesExpediteur& AComptes) {
  if (const TypeInfoExpediteurSmtp* compte = CompteUtilise(AComptes)) return *compte;
  TypeInfoExpediteurSmtp info = InfoExpediteurParDefaut();
  info.NomEtAdresse.Adresse = AComptes.CompteUtilise;
  return info;
}

void AjouterInfoExpediteur(TypeComptesExpediteur& AComptes, const TypeInfoExpediteurSmtp& AInfoExpediteur) {
  bool remplace = false;
  for (TypeInfoExpediteurSmtp& info : AComptes.InfoExpediteurs)
    if (info.NomEtAdresse.Adresse == AInfoExpediteur.NomEtAdresse.Adresse) {
      info = AInfoExpediteur;
      remplace = true;
      break;
    }
  if (!remplace) AComptes.InfoExpediteurs.push_back(AInfoExpediteur);
  AComptes.CompteUtilise = AInfoExpediteur.NomEtAdresse.Adresse;
}

QString EnTexte(TypeScenarioOAuth AScenario) {
  return AScenario == TypeScenarioOAuth::soaDeviceGrant ? u"DeviceGrant"_qs : u"CodeGrant"_qs;
}

QString EnTexte(TypeGenreAuthentificationSmtp AGenre) {
  return AGenre == TypeGenreAuthentificationSmtp::gasOAuth ? u"OAuth"_qs : u"IdentifiantMotDePasse"_qs;
}

bool TexteVersScenarioOAuth(const QString& ATexte, TypeScenarioOAuth& AValeur) {
  for (const TypeScenarioOAuth v : {TypeScenarioOAuth::soaCodeGrant, TypeScenarioOAuth::soaDeviceGrant})
    if (EnTexte(v) == ATexte) {
      AValeur = v;
      return true;
    }
  return false;
}

bool TexteVersGenreAuthentificationSmtp(const QString& ATexte, TypeGenreAuthentificationSmtp& AValeur) {
  for (const TypeGenreAuthentificationSmtp v :
       {TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse, TypeGenreAuthentificationSmtp::gasOAuth})
    if (EnTexte(v) == ATexte) {
      AValeur = v;
      return true;
    }
  return false;
}

void InitialiserValeursChiffrees(TypeConfigOAuthSmtp& AConfig) {
  if (AConfig.IdClient.FValeurChiffree.isEmpty()) {
    AConfig.IdClient.AffecterEnClair(QString());
    AConfig.IdClient.FModeComparaison = TCompareOptions();
  }
  InitialiserSiVide(AConfig.SecretClient);
  InitialiserSiVide(AConfig.JetonAcces);
  InitialiserSiVide(AConfig.JetonActualisation);
}

bool ParametresIncomplets(const TypeConfigOAuthSmtp& AConfig, bool AJetonObligatoire) {
  if (AConfig.PointTermJeton.isEmpty() || AConfig.Etendue.isEmpty() || (AJetonObligatoire && !AConfig.AvecJetons) ||
      ClairVide(AConfig.IdClient))
    return true;
  switch (AConfig.Scenario) {
    case TypeScenarioOAuth::soaCodeGrant: return AConfig.PointTermAutorisation.isEmpty();
    case TypeScenarioOAuth::soaDeviceGrant: return AConfig.PointTermPeripherique.isEmpty();
  }
  return false;
}

bool JetonsOAuthAMettreAJour(const TypeConfigOAuthSmtp& AConfig, std::optional<int64_t> maintenant) {
  return AConfig.ExpirationJetonAcces < Maintenant(maintenant);
}

TypeConfigOAuthSmtp Dupliquer(const TypeConfigOAuthSmtp& AConfig) {
  TypeConfigOAuthSmtp copie = AConfig;
  copie.IdClient = CopieChiffree(AConfig.IdClient);
  copie.SecretClient = CopieChiffree(AConfig.SecretClient);
  copie.JetonAcces = CopieChiffree(AConfig.JetonAcces);
  copie.JetonActualisation = CopieChiffree(AConfig.JetonActualisation);
  return copie;
}

bool MemeValeurQue(const TypeConfigOAuthSmtp& AConfig, const TypeConfigOAuthSmtp& AAutre) {
  if (AConfig.Scenario != AAutre.Scenario || AConfig.PointTermAutorisation != AAutre.PointTermAutorisation ||
      AConfig.PointTermJeton != AAutre.PointTermJeton ||
      AConfig.PointTermPeripherique != AAutre.PointTermPeripherique || AConfig.Etendue != AAutre.Etendue ||
      AConfig.Pkce != AAutre.Pkce || AConfig.AvecJetons != AAutre.AvecJetons ||
      AConfig.ExpirationJetonAcces != AAutre.ExpirationJetonAcces || !AConfig.IdClient.MemeValeurQue(AAutre.IdClient) ||
      !AConfig.SecretClient.MemeValeurQue(AAutre.SecretClient))
    return false;
  return !AConfig.AvecJetons || (AConfig.JetonAcces.MemeValeurQue(AAutre.JetonAcces) &&
                                 AConfig.JetonActualisation.MemeValeurQue(AAutre.JetonActualisation));
}

bool EstVide(const TypeConfigOAuthSmtp& AConfig) {
  return AConfig.PointTermAutorisation.isEmpty() && AConfig.PointTermJeton.isEmpty() &&
         AConfig.PointTermPeripherique.isEmpty() && AConfig.Etendue.isEmpty() && ClairVide(AConfig.IdClient) &&
         ClairVide(AConfig.SecretClient);
}

TypeConfigSmtp ConfigSmtpParDefaut() {
  TypeConfigSmtp config{};
  config.PortTcpServeur = 587;
  config.GenreAuthentification = TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse;
  config.TimeOut = 10000;
  return config;
}

void InitialiserValeursChiffrees(TypeConfigSmtp& AConfig) {
  InitialiserSiVide(AConfig.Identifiant);
  InitialiserSiVide(AConfig.MotDePasse);
  InitialiserValeursChiffrees(AConfig.ConfigOAuth);
}

bool ParametresIncomplets(const TypeConfigSmtp& AConfig) {
  if (!AConfig.Confirmes || AConfig.NomServeur.isEmpty() || AConfig.PortTcpServeur == 0) return true;
  if (!AConfig.AvecAuthentification) return false;
  if (ClairVide(AConfig.Identifiant)) return true;
  switch (AConfig.GenreAuthentification) {
    case TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse: return ClairVide(AConfig.MotDePasse);
    case TypeGenreAuthentificationSmtp::gasOAuth: return ParametresIncomplets(AConfig.ConfigOAuth, true);
  }
  return false;
}

bool JetonsOAuthAMettreAJour(const TypeConfigSmtp& AConfig, std::optional<int64_t> maintenant) {
  return AConfig.AvecAuthentification && AConfig.GenreAuthentification == TypeGenreAuthentificationSmtp::gasOAuth &&
         JetonsOAuthAMettreAJour(AConfig.ConfigOAuth, maintenant);
}

void Verifier(const TypeConfigSmtp& AConfig) {
  if (ParametresIncomplets(AConfig)) throw Exception(SParametresEnvoiEmailsIncomplets.Charger());
}

TypeConfigSmtp Dupliquer(const TypeConfigSmtp& AConfig) {
  TypeConfigSmtp copie = AConfig;
  copie.Identifiant = CopieChiffree(AConfig.Identifiant);
  copie.MotDePasse = CopieChiffree(AConfig.MotDePasse);
  copie.ConfigOAuth = Dupliquer(AConfig.ConfigOAuth);
  return copie;
}

bool Equals(const TypeConfigSmtp& AConfig, const TypeConfigSmtp& AAutre) {
  return AConfig.AvecAuthentification == AAutre.AvecAuthentification &&
         AConfig.GenreAuthentification == AAutre.GenreAuthentification && AConfig.TLSImplicite == AAutre.TLSImplicite &&
         AConfig.SansChiffrement == AAutre.SansChiffrement &&
         AConfig.AccepterAnciennesVersionsTLS == AAutre.AccepterAnciennesVersionsTLS &&
         AConfig.PortTcpServeur == AAutre.PortTcpServeur && AConfig.TimeOut == AAutre.TimeOut &&
         AConfig.NomServeur == AAutre.NomServeur && AConfig.Identifiant.MemeValeurQue(AAutre.Identifiant) &&
         AConfig.MotDePasse.MemeValeurQue(AAutre.MotDePasse) && MemeValeurQue(AConfig.ConfigOAuth, AAutre.ConfigOAuth);
}

QString Adresse(const TypeConfigSmtp& AConfig) {
  return AConfig.NomServeur + u':' + QString::number(AConfig.PortTcpServeur);
}

void InitialiserValeursChiffrees(TypeParametresSmtp& AParametres) {
  InitialiserValeursChiffrees(AParametres.ConfigSmtp);
}

bool ParametresIncomplets(const TypeParametresSmtp& AParametres) {
  if (ParametresIncomplets(AParametres.ComptesExpediteur)) return true;
  if (AParametres.ComptesExpediteur.EnvoyerSurLeServeur) return false;
  return ParametresIncomplets(AParametres.ConfigSmtp);
}

bool JetonsOAuthAMettreAJour(const TypeParametresSmtp& AParametres, std::optional<int64_t> maintenant) {
  return !AParametres.ComptesExpediteur.EnvoyerSurLeServeur &&
         JetonsOAuthAMettreAJour(AParametres.ConfigSmtp, maintenant);
}

void Verifier(const TypeParametresSmtp& AParametres) {
  if (ParametresIncomplets(AParametres)) throw Exception(SParametresEnvoiEmailsIncomplets.Charger());
}

TypeInfoExpediteurSmtp GetInfoExpediteur(const TypeParametresSmtp& AParametres) {
  return GetInfoExpediteur(AParametres.ComptesExpediteur);
}

bool Equals(const TypeInfosEnvoiMailServeur& AInfos, const TypeInfosEnvoiMailServeur& AAutres) {
  return AInfos.EnvoiMailParApiPossible == AAutres.EnvoiMailParApiPossible &&
         AInfos.EnvoiMailParApi == AAutres.EnvoiMailParApi &&
         AInfos.NomExpediteurServeur == AAutres.NomExpediteurServeur &&
         AInfos.AdresseExpediteurServeurApi == AAutres.AdresseExpediteurServeurApi &&
         AInfos.AdresseExpediteurServeurSmtp == AAutres.AdresseExpediteurServeurSmtp &&
         AInfos.DomaineServeurSmtp == AAutres.DomaineServeurSmtp &&
         AInfos.ListeDomainesAutorises == AAutres.ListeDomainesAutorises &&
         AInfos.DesactivationProtectionDomaineNonAutorise == AAutres.DesactivationProtectionDomaineNonAutorise;
}

bool EstDansDomainesAutorises(const QString& AAdresse, const QString& ANomHote, const QString& ADomaines) {
  const qsizetype arobase = AAdresse.indexOf(u'@');
  const QString domaine = u'.' + (arobase < 0 ? AAdresse : AAdresse.mid(arobase + 1));
  if (FinitPar(ANomHote, domaine)) return true;
  for (const QString& autorise : ADomaines.split(u';'))
    if (QString::compare(domaine, u'.' + autorise, Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace orvane
