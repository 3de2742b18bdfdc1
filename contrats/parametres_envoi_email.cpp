/*
 * Decides whether the mail parameters can be used and gives the defaults, copies and comparisons
 * that go with them. The checks nest: sending parameters ask the account in use first and then,
 * unless the server sends, the SMTP settings, which in turn ask the OAuth settings when that kind
 * of authentication is chosen. Enciphered fields may hold no bytes at all, and the completeness
 * tests read that as an empty text. Nothing is kept between calls, so each result depends on the
 * arguments and, for token expiry without a given time, on the tick counter.
 */
#include "contrats/parametres_envoi_email.h"

#include "foundation/base/exceptions.h"
#include "platform/systeme/horloge.h"

namespace orvane {

namespace {

// Either character counts alone, so a lone CR is refused just like a CR LF pair.
bool ContientSautDeLigne(const QString& texte) {
  return texte.contains(QLatin1Char('\r')) || texte.contains(QLatin1Char('\n'));
}

// Keeps what precedes the first CR or LF: for "Dupont\r\nSuite" fin becomes 6 and "Dupont" is
// left. Without a break fin stays at the full size and the text comes back whole.
QString CoupeAuSautDeLigne(const QString& texte) {
  qsizetype fin = texte.size();
  for (qsizetype i = 0; i < texte.size(); ++i)
    if (texte[i] == u'\r' || texte[i] == u'\n') {
      fin = i;
      break;
    }
  return texte.left(fin);
}

// The optional is tested, not its value, so a given time of 0 is used as it stands and does not
// fall back on the counter.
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
  // A field that was never initialised has no bytes to decode; it counts as empty without calling
  // EnClair.
  if (valeur.FValeurChiffree.isEmpty()) return true;
  QString clair = valeur.EnClair();
  const bool vide = clair.isEmpty();
  clair.fill(QChar(u'\0'));
  return vide;
}

// An empty enciphered value takes the enciphered form of the empty text.
template <class T>
void InitialiserSiVide(T& valeur) {
  // A field that already has bytes is left alone, so stored secrets survive the initialisation.
  if (valeur.FValeurChiffree.isEmpty()) valeur.AffecterEnClair(QString());
}

// The host's domain tests ignore case: domains are case-insensitive.
bool FinitPar(const QString& texte, const QString& fin) { return texte.endsWith(fin, Qt::CaseInsensitive); }

}  // namespace

TypeNomEtAdresseEMail CreerNomEtAdresseEMail(const QString& nom, const QString& adresse) {
  // The name is shortened at a line break but the address is refused, since a shortened address
  // would designate another mailbox.
  if (ContientSautDeLigne(adresse)) throw Exception(SAdresseEmailMalFormee.Charger());
  return TypeNomEtAdresseEMail{RemplacerCaracteresIndesirables(CoupeAuSautDeLigne(nom)), adresse};
}

QString RemplacerCaracteresIndesirables(const QString& nomParam) {
  QString nom = nomParam;
  // Replacement is one for one, so the length does not change: A "B" <c> becomes A _B_ _c_. These
  // three characters are the delimiters that EnTexte puts around the name and the address.
  for (QChar& c : nom)
    if (c == u'"' || c == u'<' || c == u'>') c = u'_';
  return nom;
}

QString EnTexte(const TypeNomEtAdresseEMail& partie) {
  // Nothing is escaped here: the quoted form can be read back only if the name has already lost
  // its quotes and angle brackets, as CreerNomEtAdresseEMail ensures.
  if (partie.Nom.isEmpty()) return partie.Adresse;
  return u"\""_qs + partie.Nom + u"\" <"_qs + partie.Adresse + u">"_qs;
}

QStringList EnTexte(const TypeNomsEtAdressesEMail& parties) {
  QStringList textes;
  textes.reserve(static_cast<qsizetype>(parties.size()));
  for (const TypeNomEtAdresseEMail& partie : parties) textes << EnTexte(partie);
  return textes;
}

QStringList EnTexte(const TypeDestinatairesEMail& destinataires) {
  QStringList textes;
  // Appending a list to a list flattens it: two direct recipients, no copy and one blind copy give
  // three texts, with no mark of where one group ends.
  for (const TypeNomsEtAdressesEMail& parties : destinataires) textes << EnTexte(parties);
  return textes;
}

TypeInfoExpediteurSmtp InfoExpediteurParDefaut() {
  // The braces value-initialise the fields not assigned below. Confirmes therefore stays false,
  // and a default account is incomplete until it has been filled in and confirmed.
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

bool ParametresIncomplets(const TypeInfoExpediteurSmtp& info) {
  // The address of the copies matters only while ConserverUneCopie is set; it may stay empty
  // otherwise.
  return !info.Confirmes || info.NomEtAdresse.Nom.isEmpty() || info.NomEtAdresse.Adresse.isEmpty() ||
         (info.ConserverUneCopie && info.AdresseDesCopies.isEmpty());
}

// The pointer leads into comptes.InfoExpediteurs: it must not outlive that record, nor be used
// after accounts are added or removed.
const TypeInfoExpediteurSmtp* CompteUtilise(const TypeComptesExpediteur& comptes) {
  for (const TypeInfoExpediteurSmtp& info : comptes.InfoExpediteurs)
    if (info.NomEtAdresse.Adresse == comptes.CompteUtilise) return &info;
  return nullptr;
}

bool ParametresIncomplets(const TypeComptesExpediteur& comptes) {
  const TypeInfoExpediteurSmtp* compte = CompteUtilise(comptes);
  // The null test must come first, because the second operand dereferences the pointer.
  return !compte || ParametresIncomplets(*compte);
}

TypeInfoExpediteurSmtp GetInfoExpediteur(const TypeComptesExpediteur& comptes) {
  if (const TypeInfoExpediteurSmtp* compte = CompteUtilise(comptes)) return *compte;
  // The caller gets a usable record even when CompteUtilise matches no account; with no name and
  // no confirmation, that record still counts as incomplete.
  TypeInfoExpediteurSmtp info = InfoExpediteurParDefaut();
  info.NomEtAdresse.Adresse = comptes.CompteUtilise;
  return info;
}

void AjouterInfoExpediteur(TypeComptesExpediteur& comptes, const TypeInfoExpediteurSmtp& infoExpediteur) {
  bool remplace = false;
  for (TypeInfoExpediteurSmtp& info : comptes.InfoExpediteurs)
    if (info.NomEtAdresse.Adresse == infoExpediteur.NomEtAdresse.Adresse) {
      info = infoExpediteur;
      remplace = true;
      break;
    }
  if (!remplace) comptes.InfoExpediteurs.push_back(infoExpediteur);
  comptes.CompteUtilise = infoExpediteur.NomEtAdresse.Adresse;
}

QString EnTexte(TypeScenarioOAuth scenario) {
  return scenario == TypeScenarioOAuth::soaDeviceGrant ? u"DeviceGrant"_qs : u"CodeGrant"_qs;
}

QString EnTexte(TypeGenreAuthentificationSmtp genre) {
  return genre == TypeGenreAuthentificationSmtp::gasOAuth ? u"OAuth"_qs : u"IdentifiantMotDePasse"_qs;
}

bool TexteVersScenarioOAuth(const QString& texte, TypeScenarioOAuth& valeur) {
  // Parses by writing each candidate with EnTexte and comparing, so reading and writing cannot
  // drift apart. A new scenario has to be added to this list as well as to EnTexte.
  for (const TypeScenarioOAuth v : {TypeScenarioOAuth::soaCodeGrant, TypeScenarioOAuth::soaDeviceGrant})
    if (EnTexte(v) == texte) {
      valeur = v;
      return true;
    }
  return false;
}

bool TexteVersGenreAuthentificationSmtp(const QString& texte, TypeGenreAuthentificationSmtp& valeur) {
  // Same method as for the scenarios: this list must name each kind that EnTexte can write.
  for (const TypeGenreAuthentificationSmtp v :
       {TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse, TypeGenreAuthentificationSmtp::gasOAuth})
    if (EnTexte(v) == texte) {
      valeur = v;
      return true;
    }
  return false;
}

void InitialiserValeursChiffrees(TypeConfigOAuthSmtp& config) {
  // Handled apart from the other three because the comparison mode is reset too. An identifier
  // that already has bytes keeps its own mode.
  if (config.IdClient.FValeurChiffree.isEmpty()) {
    config.IdClient.AffecterEnClair(QString());
    config.IdClient.FModeComparaison = TCompareOptions();
  }
  InitialiserSiVide(config.SecretClient);
  InitialiserSiVide(config.JetonAcces);
  InitialiserSiVide(config.JetonActualisation);
}

bool ParametresIncomplets(const TypeConfigOAuthSmtp& config, bool jetonObligatoire) {
  // ClairVide comes last, so the identifier is decoded only when the cheaper tests have found
  // nothing lacking.
  if (config.PointTermJeton.isEmpty() || config.Etendue.isEmpty() || (jetonObligatoire && !config.AvecJetons) ||
      ClairVide(config.IdClient))
    return true;
  // Only the endpoint of the chosen scenario is required; the other one may be empty.
  switch (config.Scenario) {
    case TypeScenarioOAuth::soaCodeGrant: return config.PointTermAutorisation.isEmpty();
    case TypeScenarioOAuth::soaDeviceGrant: return config.PointTermPeripherique.isEmpty();
  }
  return false;
}

bool JetonsOAuthAMettreAJour(const TypeConfigOAuthSmtp& config, std::optional<int64_t> maintenant) {
  // The comparison is strict: a token expiring at 5000 is not yet due at 5000 but is at 5001.
  return config.ExpirationJetonAcces < Maintenant(maintenant);
}

TypeConfigOAuthSmtp Dupliquer(const TypeConfigOAuthSmtp& config) {
  // The assignment carries the plain fields; each enciphered field is then replaced by its own
  // duplicate. An enciphered field added to the record needs its line here as well.
  TypeConfigOAuthSmtp copie = config;
  copie.IdClient = CopieChiffree(config.IdClient);
  copie.SecretClient = CopieChiffree(config.SecretClient);
  copie.JetonAcces = CopieChiffree(config.JetonAcces);
  copie.JetonActualisation = CopieChiffree(config.JetonActualisation);
  return copie;
}

bool MemeValeurQue(const TypeConfigOAuthSmtp& config, const TypeConfigOAuthSmtp& autre) {
  if (config.Scenario != autre.Scenario || config.PointTermAutorisation != autre.PointTermAutorisation ||
      config.PointTermJeton != autre.PointTermJeton || config.PointTermPeripherique != autre.PointTermPeripherique ||
      config.Etendue != autre.Etendue || config.Pkce != autre.Pkce || config.AvecJetons != autre.AvecJetons ||
      config.ExpirationJetonAcces != autre.ExpirationJetonAcces || !config.IdClient.MemeValeurQue(autre.IdClient) ||
      !config.SecretClient.MemeValeurQue(autre.SecretClient))
    return false;
  // AvecJetons is already known to be equal on both sides, so testing one is enough. Without
  // tokens, leftover token bytes do not make the records differ.
  return !config.AvecJetons || (config.JetonAcces.MemeValeurQue(autre.JetonAcces) &&
                                config.JetonActualisation.MemeValeurQue(autre.JetonActualisation));
}

bool EstVide(const TypeConfigOAuthSmtp& config) {
  // Scenario, Pkce and the tokens take no part: settings that hold only tokens still count as
  // empty.
  return config.PointTermAutorisation.isEmpty() && config.PointTermJeton.isEmpty() &&
         config.PointTermPeripherique.isEmpty() && config.Etendue.isEmpty() && ClairVide(config.IdClient) &&
         ClairVide(config.SecretClient);
}

TypeConfigSmtp ConfigSmtpParDefaut() {
  TypeConfigSmtp config{};
  config.PortTcpServeur = 587;
  config.GenreAuthentification = TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse;
  config.TimeOut = 10000;
  return config;
}

void InitialiserValeursChiffrees(TypeConfigSmtp& config) {
  InitialiserSiVide(config.Identifiant);
  InitialiserSiVide(config.MotDePasse);
  InitialiserValeursChiffrees(config.ConfigOAuth);
}

bool ParametresIncomplets(const TypeConfigSmtp& config) {
  if (!config.Confirmes || config.NomServeur.isEmpty() || config.PortTcpServeur == 0) return true;
  // Without authentication the remaining fields are not looked at, whatever they hold.
  if (!config.AvecAuthentification) return false;
  // The identifier is needed for both kinds, OAuth included; the password only for the first.
  if (ClairVide(config.Identifiant)) return true;
  switch (config.GenreAuthentification) {
    case TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse: return ClairVide(config.MotDePasse);
    case TypeGenreAuthentificationSmtp::gasOAuth: return ParametresIncomplets(config.ConfigOAuth, true);
  }
  return false;
}

bool JetonsOAuthAMettreAJour(const TypeConfigSmtp& config, std::optional<int64_t> maintenant) {
  // OAuth settings left over from an earlier choice cause no renewal once another kind is selected
  // or authentication is off.
  return config.AvecAuthentification && config.GenreAuthentification == TypeGenreAuthentificationSmtp::gasOAuth &&
         JetonsOAuthAMettreAJour(config.ConfigOAuth, maintenant);
}

void Verifier(const TypeConfigSmtp& config) {
  if (ParametresIncomplets(config)) throw Exception(SParametresEnvoiEmailsIncomplets.Charger());
}

TypeConfigSmtp Dupliquer(const TypeConfigSmtp& config) {
  TypeConfigSmtp copie = config;
  copie.Identifiant = CopieChiffree(config.Identifiant);
  copie.MotDePasse = CopieChiffree(config.MotDePasse);
  // The nested record goes through its own Dupliquer; the assignment above does not duplicate its
  // enciphered fields one by one.
  copie.ConfigOAuth = Dupliquer(config.ConfigOAuth);
  return copie;
}

bool Equals(const TypeConfigSmtp& config, const TypeConfigSmtp& autre) {
  // Fields not in use count too: two configurations without authentication still differ if their
  // passwords do.
  return config.AvecAuthentification == autre.AvecAuthentification &&
         config.GenreAuthentification == autre.GenreAuthentification && config.TLSImplicite == autre.TLSImplicite &&
         config.SansChiffrement == autre.SansChiffrement &&
         config.AccepterAnciennesVersionsTLS == autre.AccepterAnciennesVersionsTLS &&
         config.PortTcpServeur == autre.PortTcpServeur && config.TimeOut == autre.TimeOut &&
         config.NomServeur == autre.NomServeur && config.Identifiant.MemeValeurQue(autre.Identifiant) &&
         config.MotDePasse.MemeValeurQue(autre.MotDePasse) && MemeValeurQue(config.ConfigOAuth, autre.ConfigOAuth);
}

QString Adresse(const TypeConfigSmtp& config) {
  return config.NomServeur + u':' + QString::number(config.PortTcpServeur);
}

void InitialiserValeursChiffrees(TypeParametresSmtp& parametres) { InitialiserValeursChiffrees(parametres.ConfigSmtp); }

bool ParametresIncomplets(const TypeParametresSmtp& parametres) {
  // The sender account is checked even when the server sends, so ComptesExpediteurParDefaut, which
  // has no account, is incomplete.
  if (ParametresIncomplets(parametres.ComptesExpediteur)) return true;
  if (parametres.ComptesExpediteur.EnvoyerSurLeServeur) return false;
  return ParametresIncomplets(parametres.ConfigSmtp);
}

bool JetonsOAuthAMettreAJour(const TypeParametresSmtp& parametres, std::optional<int64_t> maintenant) {
  return !parametres.ComptesExpediteur.EnvoyerSurLeServeur &&
         JetonsOAuthAMettreAJour(parametres.ConfigSmtp, maintenant);
}

void Verifier(const TypeParametresSmtp& parametres) {
  if (ParametresIncomplets(parametres)) throw Exception(SParametresEnvoiEmailsIncomplets.Charger());
}

TypeInfoExpediteurSmtp GetInfoExpediteur(const TypeParametresSmtp& parametres) {
  return GetInfoExpediteur(parametres.ComptesExpediteur);
}

bool Equals(const TypeInfosEnvoiMailServeur& infos, const TypeInfosEnvoiMailServeur& autres) {
  return infos.EnvoiMailParApiPossible == autres.EnvoiMailParApiPossible &&
         infos.EnvoiMailParApi == autres.EnvoiMailParApi && infos.NomExpediteurServeur == autres.NomExpediteurServeur &&
         infos.AdresseExpediteurServeurApi == autres.AdresseExpediteurServeurApi &&
         infos.AdresseExpediteurServeurSmtp == autres.AdresseExpediteurServeurSmtp &&
         infos.DomaineServeurSmtp == autres.DomaineServeurSmtp &&
         infos.ListeDomainesAutorises == autres.ListeDomainesAutorises &&
         infos.DesactivationProtectionDomaineNonAutorise == autres.DesactivationProtectionDomaineNonAutorise;
}

bool EstDansDomainesAutorises(const QString& adresse, const QString& nomHote, const QString& domaines) {
  const qsizetype arobase = adresse.indexOf(u'@');
  const QString domaine = u'.' + (arobase < 0 ? adresse : adresse.mid(arobase + 1));
  if (FinitPar(nomHote, domaine)) return true;
  // Items must equal the whole domain, so "b.fr" in the list does not admit "x.b.fr". An empty
  // item becomes "." and matches only an empty domain.
  for (const QString& autorise : domaines.split(u';'))
    if (QString::compare(domaine, u'.' + autorise, Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace orvane
