/*
 * Loads and stores the sender account and the SMTP settings as sections of an XML parameter file,
 * either the application's own or one shared through the common data folder. Both strategies go
 * through a TFichierParametresSmtp: Ouvrir picks the file, then NoeudLu finds the section to read,
 * or NoeudEcrit gives the one to fill, which Sauver must follow for anything to be kept. Reading
 * starts from default values and replaces them once a section is found; writing raises when the
 * file cannot be saved. The element names are repeated as literals on the reading and writing
 * sides, so they have to change together.
 */
#include "mail/parametres/strategies_parametres_smtp_xcfg.h"

#include "foundation/values/instants.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <utility>

namespace orvane {

namespace {

// These names are the file format: with another name here, sections already saved would no longer
// be found.
constexpr char16_t kNoeudInfoExpediteur[] = u"InfoExpediteur";
constexpr char16_t kNoeudConfigSmtp[] = u"ConfigSMTP";
constexpr char16_t kNoeudAncien[] = u"ParametresSMTP";

QString NomStrategiesParametresSmtpXcfg(const char16_t* nom) { return QString::fromUtf16(nom); }

// The fallback handed over is an empty text, as it is false for Booleen and 0 for Entier. Once a
// section exists, an absent element therefore replaces the caller's default value instead of
// keeping it.
QString Texte(const TNoeudDom& noeud, const char16_t* nom) {
  return TXMLUtils::ValeurTexte(noeud, NomStrategiesParametresSmtpXcfg(nom), {});
}
bool Booleen(const TNoeudDom& noeud, const char16_t* nom) {
  return TXMLUtils::ValeurBool(noeud, NomStrategiesParametresSmtpXcfg(nom), false);
}
int64_t Entier(const TNoeudDom& noeud, const char16_t* nom) {
  return TXMLUtils::ValeurInt64(noeud, NomStrategiesParametresSmtpXcfg(nom), 0);
}

void AjouterTexte(const TNoeudDom& noeud, const char16_t* nom, const QString& valeur) {
  TXMLUtils::AjouterNoeudTexte(noeud, NomStrategiesParametresSmtpXcfg(nom), valeur);
}
void AjouterBooleen(const TNoeudDom& noeud, const char16_t* nom, bool valeur) {
  TXMLUtils::AjouterNoeudBool(noeud, NomStrategiesParametresSmtpXcfg(nom), valeur);
}

// The empty identifier, compared exactly.
TypeLoginChiffre IdentifiantVide() {
  TypeLoginChiffre login = TypeLoginChiffre::Create(QString());
  login.FModeComparaison = TCompareOptions();
  return login;
}

// The token part depends on the Expiration attribute of JetonAcces: when it is empty or absent the
// function stops there, leaving AvecJetons, the expiry and both tokens as the caller had them.
// Ecrire keeps to the same rule by writing that attribute whenever it writes tokens.
void LireOAuthStrategiesParametresSmtpXcfg(const TNoeudDom& noeud, TypeConfigOAuthSmtp& oauth) {
  TexteVersScenarioOAuth(Texte(noeud, u"Scenario"), oauth.Scenario);
  oauth.IdClient = TypeLoginChiffre::CreateHexa(Texte(noeud, u"IdClient"));
  oauth.SecretClient = TypeMotDePasseChiffre::CreateHexa(Texte(noeud, u"SecretClient"));
  oauth.PointTermAutorisation = Texte(noeud, u"PointTermAutorisation");
  oauth.PointTermJeton = Texte(noeud, u"PointTermJeton");
  oauth.PointTermPeripherique = Texte(noeud, u"PointTermPeripherique");
  oauth.Etendue = Texte(noeud, u"Etendue");
  oauth.Pkce = Booleen(noeud, u"Pkce");
  const QString expiration = TXMLUtils::ValeurTexte(noeud, u"JetonAcces/@Expiration"_qs, {});
  if (expiration.isEmpty()) return;
  oauth.AvecJetons = true;
  // The expiry is converted after AvecJetons is set but before the tokens are read, so a text the
  // conversion rejects by raising would leave this function without them.
  oauth.ExpirationJetonAcces = ChaineIso8601EnCompteur(expiration);
  oauth.JetonAcces = TypeMotDePasseChiffre::CreateHexa(Texte(noeud, u"JetonAcces"));
  oauth.JetonActualisation = TypeMotDePasseChiffre::CreateHexa(Texte(noeud, u"JetonActualisation"));
}

}  // namespace

// ---- The file

TFichierParametresSmtp::TFichierParametresSmtp(IInfosPorteeStockageParametresMessagerie* infosPortee,
                                               IDossierSpecial* dossierSpecial,
                                               IListePersistanceParametresApplicatif* listePersistance)
    : FInfosPortee(infosPortee), FDossierSpecial(dossierSpecial), FListePersistance(listePersistance) {}

// Chooses the storage scope. Per application, the document comes from the persistence list, and
// the result is a null pointer when there is no list; NoeudLu, NoeudEcrit and Sauver all accept
// that null. In the other case, including when no scope information was supplied, a new
// persistence object is built on the shared file, which requires FDossierSpecial to be non-null.
IPtr<IPersistanceParametresApplicatif> TFichierParametresSmtp::Ouvrir() {
  if (FInfosPortee && FInfosPortee->EstParApplication())
    return FListePersistance ? FListePersistance->Get(NDS_Application) : IPtr<IPersistanceParametresApplicatif>();
  // The creation option is passed for reads too, since Lire and Ecrire open the file the same way.
  const QString dossier = FDossierSpecial->Dossier(kRacineDonneesCommunes, NDS_Societe, kOptionCreerDossier,
                                                   NomStrategiesParametresSmtpXcfg(kDossierParametresCommuns));
  auto* fichier = Creer<TPersistanceParametresApplicatif>(
      dossier + NomStrategiesParametresSmtpXcfg(kNomFichierParametresCommuns), nullptr);
  fichier->SetFichierPartage(true);
  return IPtr<IPersistanceParametresApplicatif>(fichier);
}

// Looks for the section under its own name first, then falls back to ParametresSMTP, the single
// node that serves both the account and the SMTP settings. An empty node is the answer when there
// is no file, no root or neither section, and callers take it as "nothing stored".
TNoeudDom TFichierParametresSmtp::NoeudLu(IPersistanceParametresApplicatif* fichier, const QString& nom) {
  const TNoeudDom racine = fichier ? fichier->Racine() : TNoeudDom();
  if (!racine) return {};
  if (const TNoeudDom noeud = SelectionnerNoeud(racine, nom)) return noeud;
  return SelectionnerNoeud(racine, NomStrategiesParametresSmtpXcfg(kNoeudAncien));
}

// Writes target the named section, not the fallback node. After the account alone is saved, for
// example, it is read from InfoExpediteur while the SMTP settings may still come from
// ParametresSMTP.
TNoeudDom TFichierParametresSmtp::NoeudEcrit(IPersistanceParametresApplicatif* fichier, const QString& nom) {
  return fichier ? fichier->Section(nom, 1, true) : TNoeudDom();
}

// A null file counts as a failed save. That is how Ecrire reports a file it could not open: its
// null node skips the filling, then this call raises.
void TFichierParametresSmtp::Sauver(IPersistanceParametresApplicatif* fichier) {
  if (fichier && fichier->Sauver()) return;
  throw Exception(SErreurEcritureFichierParametresSmtp,
                  {FDossierSpecial->Dossier(kRacineDonneesCommunes, NDS_Societe, 0, QString())});
}

// ---- The sender account

TStrategieComptesExpediteurXCFG::TStrategieComptesExpediteurXCFG(
    IInfosPorteeStockageParametresMessagerie* infosPortee, IDossierSpecial* dossierSpecial,
    IListePersistanceParametresApplicatif* listePersistance)
    : TObjetInterfacable(true), FFichier(infosPortee, dossierSpecial, listePersistance) {}

// Yields a list built from one account. Without a stored section the default account is returned
// as it is; the section's presence alone marks it confirmed, as no element carries that flag.
TypeComptesExpediteur TStrategieComptesExpediteurXCFG::Lire() {
  TypeInfoExpediteurSmtp info = InfoExpediteurParDefaut();
  LireSansErreur(u"du compte expéditeur"_qs, [&] {
    const IPtr<IPersistanceParametresApplicatif> fichier = FFichier.Ouvrir();
    const TNoeudDom noeud =
        TFichierParametresSmtp::NoeudLu(fichier.get(), NomStrategiesParametresSmtpXcfg(kNoeudInfoExpediteur));
    // Leaves the lambda only, so the defaults still reach the return below.
    if (!noeud) return;
    info.Confirmes = true;
    info.NomEtAdresse = CreerNomEtAdresseEMail(Texte(noeud, u"NomExpediteur"), Texte(noeud, u"AdresseExpediteur"));
    info.AdresseReponse = Texte(noeud, u"AdresseReponse");
    info.ConserverUneCopie = Booleen(noeud, u"ConserverUneCopie");
    info.AdresseDesCopies = Texte(noeud, u"AdresseDesCopies");
    info.TousEnCopieCachee = Booleen(noeud, u"TousEnCopieCachee");
    // The element name ends in "ee" while the field ends in "e"; Ecrire uses the same spelling,
    // and both must stay aligned for the value to survive a round trip.
    info.UtiliserIdentiteConnecte = Booleen(noeud, u"UtiliserIdentiteConnectee");
  });
  return ComptesDUnCompte(std::move(info));
}

void TStrategieComptesExpediteurXCFG::Ecrire(const TypeComptesExpediteur& comptes) {
  // Just the first account is stored, and any others in the list are not written. An empty list
  // stores the default account, which the next Lire will then report as confirmed because the
  // section exists.
  const TypeInfoExpediteurSmtp info =
      comptes.InfoExpediteurs.empty() ? InfoExpediteurParDefaut() : comptes.InfoExpediteurs.front();
  const IPtr<IPersistanceParametresApplicatif> fichier = FFichier.Ouvrir();
  if (const TNoeudDom noeud =
          TFichierParametresSmtp::NoeudEcrit(fichier.get(), NomStrategiesParametresSmtpXcfg(kNoeudInfoExpediteur))) {
    AjouterTexte(noeud, u"NomExpediteur", info.NomEtAdresse.Nom);
    AjouterTexte(noeud, u"AdresseExpediteur", info.NomEtAdresse.Adresse);
    AjouterTexte(noeud, u"AdresseReponse", info.AdresseReponse);
    AjouterBooleen(noeud, u"ConserverUneCopie", info.ConserverUneCopie);
    AjouterTexte(noeud, u"AdresseDesCopies", info.AdresseDesCopies);
    AjouterBooleen(noeud, u"TousEnCopieCachee", info.TousEnCopieCachee);
    AjouterBooleen(noeud, u"UtiliserIdentiteConnectee", info.UtiliserIdentiteConnecte);
  }
  FFichier.Sauver(fichier.get());
}

bool TStrategieComptesExpediteurXCFG::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IStrategieComptesExpediteur>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// ---- The SMTP settings

TStrategieConfigSMTPXCFG::TStrategieConfigSMTPXCFG(IInfosPorteeStockageParametresMessagerie* infosPortee,
                                                   IDossierSpecial* dossierSpecial,
                                                   IListePersistanceParametresApplicatif* listePersistance)
    : TObjetInterfacable(true), FFichier(infosPortee, dossierSpecial, listePersistance) {}

// Fills the settings from the section, with Confirmes doubling as the success marker: it is set at
// the very end of the lambda and tested after it to decide whether the credentials are kept.
TypeConfigSmtp TStrategieConfigSMTPXCFG::Lire() {
  TypeConfigSmtp config = ConfigSmtpParDefaut();
  LireSansErreur(u"des paramètres SMTP"_qs, [&] {
    const IPtr<IPersistanceParametresApplicatif> fichier = FFichier.Ouvrir();
    const TNoeudDom noeud =
        TFichierParametresSmtp::NoeudLu(fichier.get(), NomStrategiesParametresSmtpXcfg(kNoeudConfigSmtp));
    if (!noeud) return;
    config.NomServeur = Texte(noeud, u"NomServeur");
    // Keeps the low 16 bits to fit the port type: 587 stays 587, 65561 becomes 25, and an absent
    // element gives 0 rather than the default port.
    config.PortTcpServeur = static_cast<uint16_t>(Entier(noeud, u"PortIpServeur") & 0xFFFF);
    config.AvecAuthentification = Booleen(noeud, u"AvecAuthentification");
    const QString identifiant = Texte(noeud, u"IdentifiantChiffre");
    // An empty text is not passed to the hexadecimal decoder; it becomes the empty identifier with
    // its exact comparison mode. The password below is handled likewise.
    config.Identifiant = identifiant.isEmpty() ? IdentifiantVide() : TypeLoginChiffre::CreateHexa(identifiant);
    const QString genre = Texte(noeud, u"GenreAuthentification");
    // The OAuth fields are read for any recognised authentication kind, not just an OAuth one.
    // With an empty or unrecognised kind they keep their defaults.
    if (!genre.isEmpty() && TexteVersGenreAuthentificationSmtp(genre, config.GenreAuthentification))
      LireOAuthStrategiesParametresSmtpXcfg(noeud, config.ConfigOAuth);
    const QString motDePasse = Texte(noeud, u"MotDePasseChiffre");
    config.MotDePasse =
        motDePasse.isEmpty() ? TypeMotDePasseChiffre::Create(QString()) : TypeMotDePasseChiffre::CreateHexa(motDePasse);
    config.TLSImplicite = Booleen(noeud, u"TLSImplicite");
    config.SansChiffrement = Booleen(noeud, u"IgnorerStartTls");
    config.AccepterAnciennesVersionsTLS = Booleen(noeud, u"AccepterAnciennesVersionsTLS");
    config.TimeOut = Entier(noeud, u"TimeOut");
    InitialiserValeursChiffrees(config);
    // Must remain last: an exception on an earlier line skips it, and the test below then discards
    // credentials that may be half read.
    config.Confirmes = true;
  });
  // Also reached when no section was found. Identifier and password are emptied, whereas other
  // fields already read before an exception stay in place.
  if (!config.Confirmes) {
    config.Identifiant = IdentifiantVide();
    config.MotDePasse = TypeMotDePasseChiffre::Create(QString());
  }
  // Repeated outside the lambda because the credentials may just have been replaced, and because
  // the default path never ran the first call.
  InitialiserValeursChiffrees(config);
  return config;
}

void TStrategieConfigSMTPXCFG::Ecrire(const TypeConfigSmtp& config) {
  const IPtr<IPersistanceParametresApplicatif> fichier = FFichier.Ouvrir();
  if (const TNoeudDom noeud =
          TFichierParametresSmtp::NoeudEcrit(fichier.get(), NomStrategiesParametresSmtpXcfg(kNoeudConfigSmtp))) {
    const TypeConfigOAuthSmtp& oauth = config.ConfigOAuth;
    AjouterTexte(noeud, u"NomServeur", config.NomServeur);
    TXMLUtils::AjouterNoeudInt(noeud, u"PortIpServeur"_qs, config.PortTcpServeur);
    AjouterBooleen(noeud, u"AvecAuthentification", config.AvecAuthentification);
    // Identifiers, secrets and tokens are written in their EnChaine form, which Lire hands back to
    // CreateHexa, so the two must remain inverses.
    AjouterTexte(noeud, u"IdentifiantChiffre", config.Identifiant.EnChaine());
    AjouterTexte(noeud, u"GenreAuthentification", EnTexte(config.GenreAuthentification));
    AjouterTexte(noeud, u"MotDePasseChiffre", config.MotDePasse.EnChaine());
    AjouterTexte(noeud, u"Scenario", EnTexte(oauth.Scenario));
    AjouterTexte(noeud, u"IdClient", oauth.IdClient.EnChaine());
    AjouterTexte(noeud, u"SecretClient", oauth.SecretClient.EnChaine());
    AjouterTexte(noeud, u"PointTermAutorisation", oauth.PointTermAutorisation);
    AjouterTexte(noeud, u"PointTermJeton", oauth.PointTermJeton);
    AjouterTexte(noeud, u"PointTermPeripherique", oauth.PointTermPeripherique);
    AjouterTexte(noeud, u"Etendue", oauth.Etendue);
    AjouterBooleen(noeud, u"Pkce", oauth.Pkce);
    if (oauth.AvecJetons) {
      const TNoeudDom jeton = TXMLUtils::AjouterNoeudTexte(noeud, u"JetonAcces"_qs, oauth.JetonAcces.EnChaine());
      // This attribute is what tells Lire that tokens exist; without it both tokens would be
      // ignored on reading.
      TXMLUtils::AffecterAttribut(jeton, u"Expiration"_qs, CompteurEnChaineIso8601(oauth.ExpirationJetonAcces));
      AjouterTexte(noeud, u"JetonActualisation", oauth.JetonActualisation.EnChaine());
    }
    // Having no encryption wins over implicit TLS: with both flags true, the file receives
    // TLSImplicite false and IgnorerStartTls true, so the settings read back differ from those
    // passed in.
    AjouterBooleen(noeud, u"TLSImplicite", config.TLSImplicite && !config.SansChiffrement);
    AjouterBooleen(noeud, u"IgnorerStartTls", config.SansChiffrement);
    AjouterBooleen(noeud, u"AccepterAnciennesVersionsTLS", config.AccepterAnciennesVersionsTLS);
    TXMLUtils::AjouterNoeudInt64(noeud, u"TimeOut"_qs, config.TimeOut);
  }
  FFichier.Sauver(fichier.get());
}

// The strategy's own interface is tried first, and other identifiers are left to the base class.
bool TStrategieConfigSMTPXCFG::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IStrategieConfigSmtp>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
