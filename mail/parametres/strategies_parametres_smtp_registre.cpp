/*
 * Reads and writes the sender account and the SMTP settings in the user's registry store. Writing
 * goes to the console's own key alone, while reading tries that key, then the Internet account
 * manager's default account, the messaging profiles and the mail store's account file. A source
 * answers with nothing when it is absent and raises when a value is mistyped or a required one is
 * missing; PremiereSource traces the error, drops what that source had read and tries the next.
 * The first result is taken whole, never merged with another source's, and gaps in it are filled
 * with defaults.
 */
#include "mail/parametres/strategies_parametres_smtp_registre.h"

#include "foundation/crypto/brouillage.h"
#include "foundation/systeme/chemins.h"
#include "foundation/systeme/surcharges_repertoires.h"
#include "foundation/values/instants.h"
#include "platform/systeme/fichiers_systeme.h"
#include "platform/dossiers/registre_sqlite.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace orvane {

namespace {

using plateforme::kRegBinary;
using plateforme::kRegDword;
using plateforme::kRegSz;

OV_TEXTE_RESSOURCE(SValeurRegistreIntrouvable, "Valeur '%s' absente");
OV_TEXTE_RESSOURCE(SValeurRegistreMalTypee, "Valeur '%s' d'un type inattendu");
OV_TEXTE_RESSOURCE(SCleRegistreInaccessible, "Clé '%s' inaccessible");

// Values, tokens included, are far below this.
constexpr size_t kTailleMaxValeur = 1 << 20;
// Account files are far below this.
constexpr uint64_t kTailleMaxFichierCompte = 1 << 20;
// How deep the profiles' search goes.
constexpr int kProfondeurMaxProfils = 16;

constexpr char16_t kCleGestionnaireComptes[] = u"Software\\Microsoft\\Internet Account Manager";
// In order of preference: the first of these keys that opens is the one searched.
constexpr const char16_t* kClesProfils[] = {
    u"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\Profiles",
    u"Software\\Microsoft\\Windows Messaging Subsystem\\Profiles"};
constexpr char16_t kCleMessagerieWindows[] = u"Software\\Microsoft\\Windows Mail";

QString Nom(const char16_t* nom) { return QString::fromUtf16(nom); }

// A key of the user's store: values read with the type they must have (a
// value of another type raises, as a missing required one does), written
// raising ERegistryException.
class TCleUtilisateur {
 public:
  // False when the key is not there.
  bool Ouvrir(const QString& chemin) {
    return plateforme::OuvrirCleRegistre(plateforme::TypeRuche::Utilisateur, chemin, FCle.Recevoir());
  }
  // The key, created with its parents when missing.
  void Creer(const QString& chemin) {
    if (!plateforme::CreerCleRegistre(plateforme::TypeRuche::Utilisateur, chemin, FCle.Recevoir()))
      throw ERegistryException(SCleRegistreInaccessible, {chemin});
  }

  // The value's type and data, or none when it is missing.
  std::optional<std::pair<uint32_t, QByteArray>> Valeur(const char16_t* nom) const {
    uint32_t type = 0;
    QByteArray donnees;
    // Whatever makes the read fail, the value counts as missing; callers cannot tell the reasons
    // apart.
    if (!plateforme::LireValeurRegistre(FCle.Get(), Nom(nom), type, donnees, kTailleMaxValeur)) return std::nullopt;
    return std::make_pair(type, donnees);
  }
  bool Existe(const char16_t* nom) const { return Valeur(nom).has_value(); }
  // The data of a value of that type, or none when it is missing.
  std::optional<QByteArray> Donnees(const char16_t* nom, uint32_t type) const {
    const auto valeur = Valeur(nom);
    if (!valeur) return std::nullopt;
    // A wrong type raises instead of passing for a missing value, so that damaged data is not
    // silently replaced by a default. The exception leaves the whole source, and PremiereSource
    // goes on to the next one.
    if (valeur->first != type) throw Exception(SValeurRegistreMalTypee, {Nom(nom)});
    return valeur->second;
  }
  QByteArray DonneesRequises(const char16_t* nom, uint32_t type) const {
    auto donnees = Donnees(nom, type);
    if (!donnees) throw Exception(SValeurRegistreIntrouvable, {Nom(nom)});
    return *std::move(donnees);
  }

  // A text; empty when missing.
  QString Texte(const char16_t* nom) const {
    const auto donnees = Donnees(nom, kRegSz);
    // Example: the bytes 61 00 62 00 00 00 make three UTF-16 units, cut at the zero, which gives
    // "ab".
    return donnees ? TexteUtf16(*donnees, false) : QString();
  }
  std::optional<uint32_t> Dword(const char16_t* nom) const {
    const auto donnees = Donnees(nom, kRegDword);
    if (!donnees) return std::nullopt;
    // The size is checked before four bytes are read from the buffer. The order is little-endian
    // whatever the processor: 4B 02 00 00 gives 587.
    if (donnees->size() != 4) throw Exception(SValeurRegistreMalTypee, {Nom(nom)});
    return qFromLittleEndian<uint32_t>(donnees->constData());
  }
  uint32_t DwordRequis(const char16_t* nom) const {
    const auto valeur = Dword(nom);
    if (!valeur) throw Exception(SValeurRegistreIntrouvable, {Nom(nom)});
    return *valeur;
  }
  // Sets the field only when the value is there.
  void LireBooleen(const char16_t* nom, bool& champ) const {
    // Any value but 0 is true. When the value is missing, the field keeps the default its caller
    // put there.
    if (const auto valeur = Dword(nom)) champ = *valeur != 0;
  }
  // A text kept as UTF-16 bytes in a binary value, its terminator dropped;
  // none unless the value is binary.
  std::optional<QString> TexteBinaire(const char16_t* nom) const {
    const auto valeur = Valeur(nom);
    // Another type counts as missing here, where Donnees would raise: the profiles' search visits
    // many keys, and an exception in one of them would end it.
    if (!valeur || valeur->first != kRegBinary) return std::nullopt;
    return TexteUtf16(valeur->second, true);
  }
  QStringList SousCles() const {
    QStringList noms;
    plateforme::SousClesRegistre(FCle.Get(), noms);
    return noms;
  }

  void Ecrire(const char16_t* nom, uint32_t type, const QByteArray& donnees) {
    if (!plateforme::EcrireValeurRegistre(FCle.Get(), Nom(nom), type, donnees))
      throw ERegistryException(SEchecEcritureRegistre, {Nom(nom)});
  }
  void EcrireTexte(const char16_t* nom, const QString& valeur) {
    // The size is in UTF-16 units, hence twice as many bytes, then a two-byte terminator: "ab"
    // takes 6 bytes. An empty text is stored as the terminator alone, so the value exists and
    // Texte reads it back as empty.
    QByteArray donnees(reinterpret_cast<const char*>(valeur.utf16()), valeur.size() * 2);
    donnees.append(2, '\0');
    Ecrire(nom, kRegSz, donnees);
  }
  void EcrireDword(const char16_t* nom, uint32_t valeur) {
    QByteArray donnees(4, '\0');
    // The counterpart of Dword: 587 is stored as 4B 02 00 00.
    qToLittleEndian(valeur, donnees.data());
    Ecrire(nom, kRegDword, donnees);
  }
  void EcrireBooleen(const char16_t* nom, bool valeur) { EcrireDword(nom, valeur ? 1 : 0); }
  void Supprimer(const char16_t* nom) {
    // The existence is tested first, so that removing a value that is not there succeeds and only
    // a refused deletion raises.
    if (Existe(nom) && !plateforme::SupprimerValeurRegistre(FCle.Get(), Nom(nom)))
      throw ERegistryException(SEchecEcritureRegistre, {Nom(nom)});
  }

 private:
  // UTF-16LE up to its first zero; sansTerminateur: the last two bytes
  // dropped first.
  static QString TexteUtf16(QByteArray donnees, bool sansTerminateur) {
    // The minimum covers data shorter than a terminator: a single byte leaves an empty text.
    if (sansTerminateur) donnees.chop(std::min<qsizetype>(2, donnees.size()));
    // Left uninitialised because the copy below fills it entirely. The division drops an odd last
    // byte, and the copied size is computed from the text, so it never exceeds the data.
    QString texte(donnees.size() / 2, Qt::Uninitialized);
    std::memcpy(texte.data(), donnees.constData(), static_cast<size_t>(texte.size()) * 2);
    // In this mode the text ends at its first zero, and data without a terminator is taken whole.
    // In the other mode the last two bytes are already gone, and a zero inside the text is kept.
    if (!sansTerminateur) {
      const qsizetype zero = texte.indexOf(QChar(0));
      if (zero >= 0) texte.truncate(zero);
    }
    return texte;
  }

  plateforme::TypeCleRegistrePossedee FCle;
};

// An identifier compared exactly.
TypeLoginChiffre IdentifiantExact(const QString& clair) {
  TypeLoginChiffre login = TypeLoginChiffre::Create(clair);
  login.FModeComparaison = TCompareOptions();
  return login;
}

template <class T>
T Chiffre(const QByteArray& octets) {
  // Takes the stored bytes as they are, without deciphering or checking them. The writing puts the
  // same field back, so an unchanged value makes the round trip byte for byte.
  T valeur;
  valeur.FValeurChiffree = octets;
  return valeur;
}

// Tries the sources in order; the first that yields a result wins. A source
// that fails is traced and passed over.
template <class T>
std::optional<T> PremiereSource(const std::vector<std::pair<QString, std::function<std::optional<T>()>>>& sources) {
  for (const auto& source : sources) {
    // Declared inside the loop and assigned once the source has returned, so a source that raises
    // halfway leaves nothing behind. For example, a console key without "PortIpServeur" raises,
    // the error is traced, and the account manager is tried next.
    std::optional<T> resultat;
    if (LireSansErreur(source.first, [&] { resultat = source.second(); }) && resultat) return resultat;
  }
  return std::nullopt;
}

// ---- The console's own key

std::optional<TypeInfoExpediteurSmtp> ExpediteurCleOrvane() {
  TCleUtilisateur cle;
  // Opening the key is enough for this source to win: missing texts are read as empty and missing
  // switches keep their defaults, but the later sources are no longer tried. A mistyped value
  // still makes the source fail.
  if (!cle.Ouvrir(Nom(kCleParametresSmtp))) return std::nullopt;
  TypeInfoExpediteurSmtp info = InfoExpediteurParDefaut();
  info.Confirmes = true;
  info.NomEtAdresse = CreerNomEtAdresseEMail(cle.Texte(u"NomExpediteur"), cle.Texte(u"AdresseExpediteur"));
  info.AdresseReponse = cle.Texte(u"AdresseReponse");
  cle.LireBooleen(u"ConserverUneCopie", info.ConserverUneCopie);
  info.AdresseDesCopies = cle.Texte(u"AdresseDesCopies");
  cle.LireBooleen(u"TousEnCopieCachee", info.TousEnCopieCachee);
  // The value's name and the field's differ by a final "e"; the name must stay the same here and
  // in the writing for stored choices to be found again.
  cle.LireBooleen(u"UtiliserIdentiteConnectee", info.UtiliserIdentiteConnecte);
  return info;
}

void LireOAuth(const TCleUtilisateur& cle, TypeConfigOAuthSmtp& oauth) {
  // Without this value the default scenario stays.
  if (cle.Existe(u"Scenario")) TexteVersScenarioOAuth(cle.Texte(u"Scenario"), oauth.Scenario);
  // Required like the secret and "Pkce": if one is missing the exception goes up through
  // ConfigCleOrvane, and the whole key is given up, not just its OAuth part.
  oauth.IdClient = Chiffre<TypeLoginChiffre>(cle.DonneesRequises(u"IdClient", kRegBinary));
  oauth.SecretClient = Chiffre<TypeMotDePasseChiffre>(cle.DonneesRequises(u"SecretClient", kRegBinary));
  oauth.PointTermAutorisation = cle.Texte(u"PointTermAutorisation");
  oauth.PointTermJeton = cle.Texte(u"PointTermJeton");
  oauth.PointTermPeripherique = cle.Texte(u"PointTermPeripherique");
  oauth.Etendue = cle.Texte(u"Etendue");
  oauth.Pkce = cle.DwordRequis(u"Pkce") != 0;
  // The expiry date stands as the mark that tokens are stored, which is why the writing removes it
  // when there are none. Once it is present, both tokens are required.
  if (!cle.Existe(u"ExpirationJetonAcces")) return;
  oauth.AvecJetons = true;
  oauth.ExpirationJetonAcces = ChaineIso8601EnCompteur(cle.Texte(u"ExpirationJetonAcces"));
  oauth.JetonAcces = Chiffre<TypeMotDePasseChiffre>(cle.DonneesRequises(u"JetonAcces", kRegBinary));
  oauth.JetonActualisation = Chiffre<TypeMotDePasseChiffre>(cle.DonneesRequises(u"JetonActualisation", kRegBinary));
}

std::optional<TypeConfigSmtp> ConfigCleOrvane() {
  TCleUtilisateur cle;
  if (!cle.Ouvrir(Nom(kCleParametresSmtp))) return std::nullopt;
  TypeConfigSmtp config = ConfigSmtpParDefaut();
  config.Confirmes = true;
  config.NomServeur = cle.Texte(u"NomServeur");
  // This required value also tells whether SMTP settings were ever written: the sender account
  // lives under the same key, and a key holding it alone fails here, which lets the other sources
  // be tried. The mask keeps the low 16 bits, so 66123 would become 587.
  config.PortTcpServeur = static_cast<uint16_t>(cle.DwordRequis(u"PortIpServeur") & 0xFFFF);
  config.AvecAuthentification = cle.DwordRequis(u"AvecAuthentification") != 0;
  if (const auto identifiant = cle.Donnees(u"IdentifiantChiffre", kRegBinary)) {
    config.Identifiant = Chiffre<TypeLoginChiffre>(*identifiant);
  } else {
    // The legacy clear identifier, scrambled anew, to be confirmed.
    config.Confirmes = false;
    // With neither form of the identifier present this is an empty text, and the settings are
    // still to be confirmed.
    config.Identifiant = IdentifiantExact(cle.Texte(u"Identifiant"));
  }
  // Three cases: a missing kind keeps the default and skips the OAuth values; a known kind reads
  // them, even for password authentication, which works because the writing stores them whatever
  // the kind; an unknown kind leaves them at their defaults and asks for confirmation.
  if (cle.Existe(u"GenreAuthentification")) {
    if (TexteVersGenreAuthentificationSmtp(cle.Texte(u"GenreAuthentification"), config.GenreAuthentification))
      LireOAuth(cle, config.ConfigOAuth);
    else
      config.Confirmes = false;
  }
  if (const auto motDePasse = cle.Donnees(u"MotDePasseChiffre", kRegBinary)) {
    config.MotDePasse = Chiffre<TypeMotDePasseChiffre>(*motDePasse);
  } else {
    // The legacy password, scrambled anew, to be confirmed.
    config.Confirmes = false;
    // The older form is converted in memory only; the new one reaches the registry when the
    // settings are next written, and is then preferred on reading.
    const auto ancien = cle.Donnees(u"MotDePasseCrypte", kRegBinary);
    config.MotDePasse = TypeMotDePasseChiffre::Create(
        ancien ? TexteDepuisAncienChiffrement(ancien->constData(), ancien->size()) : QString());
  }
  cle.LireBooleen(u"TLSImplicite", config.TLSImplicite);
  // The registry name is not the field's: "IgnorerStartTls" carries SansChiffrement, in the
  // writing as well.
  cle.LireBooleen(u"IgnorerStartTls", config.SansChiffrement);
  cle.LireBooleen(u"AccepterAnciennesVersionsTLS", config.AccepterAnciennesVersionsTLS);
  // The 32 bits are taken back as signed: FFFFFFFF gives -1, as the writing stored it.
  if (const auto timeOut = cle.Dword(u"TimeOut")) config.TimeOut = static_cast<int32_t>(*timeOut);
  return config;
}

// ---- The Internet account manager's default account

bool OuvrirCompteParDefaut(TCleUtilisateur& compte) {
  TCleUtilisateur gestionnaire;
  if (!gestionnaire.Ouvrir(Nom(kCleGestionnaireComptes))) return false;
  const QString nom = gestionnaire.Texte(u"Default Mail Account");
  // The default account's name is that of its subkey under "Accounts". An empty name is refused,
  // since the path would otherwise point at the list of accounts and not at one of them.
  return !nom.isEmpty() && compte.Ouvrir(Nom(kCleGestionnaireComptes) + u"\\Accounts\\"_qs + nom);
}

std::optional<TypeInfoExpediteurSmtp> ExpediteurGestionnaireComptes() {
  TCleUtilisateur compte;
  if (!OuvrirCompteParDefaut(compte)) return std::nullopt;
  TypeInfoExpediteurSmtp info = InfoExpediteurParDefaut();
  info.NomEtAdresse = CreerNomEtAdresseEMail(compte.Texte(u"SMTP Display Name"), compte.Texte(u"SMTP Email Address"));
  info.AdresseReponse = compte.Texte(u"AdresseReponse");
  return info;
}

// Password authentication with the identifier of the method's value (2:
// the POP3 user, 3: the SMTP user); none for another method.
void AppliquerMethodeSicily(uint32_t methode, const QString& utilisateurPop3, const QString& utilisateurSmtp,
                            TypeConfigSmtp& config) {
  // With any other method, such as the 0 callers pass for a missing value, authentication is off
  // and the identifier empty. The kind is set in all cases, replacing the default. No password is
  // read from these sources.
  config.AvecAuthentification = methode == 2 || methode == 3;
  config.GenreAuthentification = TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse;
  config.Identifiant = IdentifiantExact(methode == 2 ? utilisateurPop3 : methode == 3 ? utilisateurSmtp : QString());
}

std::optional<TypeConfigSmtp> ConfigGestionnaireComptes() {
  TCleUtilisateur compte;
  if (!OuvrirCompteParDefaut(compte)) return std::nullopt;
  TypeConfigSmtp config = ConfigSmtpParDefaut();
  config.NomServeur = compte.Texte(u"SMTP Server");
  // A missing port keeps the default one.
  if (const auto port = compte.Dword(u"SMTP Port")) config.PortTcpServeur = static_cast<uint16_t>(*port & 0xFFFF);
  AppliquerMethodeSicily(compte.Dword(u"SMTP Use Sicily").value_or(0), compte.Texte(u"POP3 User Name"),
                         compte.Texte(u"SMTP User Name"), config);
  return config;
}

// ---- The messaging profiles

// The first key, depth first from this one, where lire yields a result.
template <class T>
std::optional<T> ChercherProfil(const QString& chemin, int profondeur,
                                const std::function<std::optional<T>(const TCleUtilisateur&)>& lire) {
  // Each key is asked before its subkeys, so the result nearest the start of a branch wins. A key
  // that does not open is skipped, but an exception from lire ends the whole search and makes the
  // source fail. The starting key has depth 0: keys at depth 16 are still read, but not their
  // subkeys, which bounds the recursion.
  TCleUtilisateur cle;
  if (!cle.Ouvrir(chemin)) return std::nullopt;
  if (std::optional<T> resultat = lire(cle)) return resultat;
  if (profondeur >= kProfondeurMaxProfils) return std::nullopt;
  for (const QString& sousCle : cle.SousCles())
    if (std::optional<T> resultat = ChercherProfil(chemin + u'\\' + sousCle, profondeur + 1, lire)) return resultat;
  return std::nullopt;
}

template <class T>
std::optional<T> ChercherDansProfils(const std::function<std::optional<T>(const TCleUtilisateur&)>& lire) {
  for (const char16_t* racine : kClesProfils) {
    TCleUtilisateur cle;
    // The loop ends at the first root that opens, even when nothing is found under it; the second
    // root serves when the first is absent. The key is opened here just to test it, and
    // ChercherProfil opens it again by its path.
    if (cle.Ouvrir(Nom(racine))) return ChercherProfil(Nom(racine), 0, lire);
  }
  return std::nullopt;
}

std::optional<TypeInfoExpediteurSmtp> ExpediteurProfils() {
  return ChercherDansProfils<TypeInfoExpediteurSmtp>(
      [](const TCleUtilisateur& cle) -> std::optional<TypeInfoExpediteurSmtp> {
        const auto nom = cle.TexteBinaire(u"Display Name");
        const auto adresse = cle.TexteBinaire(u"Email");
        // Both values are needed: a key that has one of them is passed over and the search goes on
        // in its subkeys.
        if (!nom || !adresse) return std::nullopt;
        TypeInfoExpediteurSmtp info = InfoExpediteurParDefaut();
        info.NomEtAdresse = CreerNomEtAdresseEMail(*nom, *adresse);
        return info;
      });
}

std::optional<TypeConfigSmtp> ConfigProfils() {
  return ChercherDansProfils<TypeConfigSmtp>([](const TCleUtilisateur& cle) -> std::optional<TypeConfigSmtp> {
    const auto serveur = cle.TexteBinaire(u"SMTP Server");
    // The server's name alone marks a key as holding SMTP settings; what else is missing there
    // keeps its default.
    if (!serveur) return std::nullopt;
    TypeConfigSmtp config = ConfigSmtpParDefaut();
    config.NomServeur = *serveur;
    if (const auto port = cle.Dword(u"SMTP Port")) config.PortTcpServeur = static_cast<uint16_t>(*port & 0xFFFF);
    if (cle.Dword(u"SMTP Use Auth").value_or(0) != 0) {
      config.AvecAuthentification = true;
      config.GenreAuthentification = TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse;
      const auto methode = cle.Dword(u"SMTP Auth Method");
      // Without a method the POP3 user is taken, with method 1 the SMTP user, and with another one
      // nobody. These numbers are not those of AppliquerMethodeSicily, so the two cannot share
      // their code. A user value that is missing or not binary also gives an empty identifier.
      const std::optional<QString> utilisateur = !methode        ? cle.TexteBinaire(u"POP3 User")
                                                 : *methode == 1 ? cle.TexteBinaire(u"SMTP User")
                                                                 : QString();
      config.Identifiant = IdentifiantExact(utilisateur.value_or(QString()));
    }
    return config;
  });
}

// ---- The mail store's account file

// The first "*.oeaccount" file of the store's "Local Folders" (by name),
// loaded; nil when there is none or it does not load.
TDocumentDom DocumentCompteMessagerie() {
  // Each step that finds nothing returns a nil document, which callers turn into "no result", so
  // the absence of this mail program is not traced as an error.
  TCleUtilisateur cle;
  if (!cle.Ouvrir(Nom(kCleMessagerieWindows))) return {};
  const QString racine = cle.Texte(u"Store Root");
  if (racine.isEmpty()) return {};
  const QString dossier =
      TPath::AvecSeparateurFinal(TPath::SubstituerVariablesDEnvironnement(racine)) + u"Local Folders/"_qs;
  std::vector<plateforme::TypeEntreeDossier> entrees;
  if (!plateforme::ListerDossier(dossier, entrees)) return {};
  QStringList noms;
  for (const auto& entree : entrees)
    if (entree.nom.endsWith(u".oeaccount"_qs, Qt::CaseInsensitive)) noms.append(entree.nom);
  if (noms.isEmpty()) return {};
  // Sorting makes the choice independent of the listing order, so the account and the settings,
  // read by separate calls, come from the same file while the folder is unchanged. The order is by
  // character code: "B.oeaccount" comes before "a.oeaccount".
  noms.sort();
  QByteArray octets;
  if (!plateforme::LireFichierRegulier(dossier + noms.front(), kTailleMaxFichierCompte, false, octets)) return {};
  try {
    // A file that is not valid XML counts as absent: the error stops here and PremiereSource does
    // not trace it.
    return TXMLUtils::DocumentDepuisOctets(octets);
  } catch (const Exception&) {
    return {};
  }
}

QString TexteCompte(const TDocumentDom& document, const QString& element) {
  // The element's name is inserted in the path as it is, so it must be a plain element name.
  return TXMLUtils::ValeurTexte(document.documentElement(), u"/MessageAccount/"_qs + element + u"/text()"_qs, {});
}

// A hexadecimal number of the account file; none when it is not one.
std::optional<uint32_t> HexadecimalCompte(const TDocumentDom& document, const QString& element) {
  const QString texte = TexteCompte(document, element);
  const auto chiffre = [](QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
  };
  // At most 8 digits always fit in 32 bits, so the conversion below cannot overflow. Testing each
  // character refuses what toUInt would accept, such as a "0x" prefix or surrounding spaces.
  // "00000019" gives 25.
  if (texte.isEmpty() || texte.size() > 8 || !std::all_of(texte.begin(), texte.end(), chiffre)) return std::nullopt;
  return texte.toUInt(nullptr, 16);
}

std::optional<TypeInfoExpediteurSmtp> ExpediteurMessagerieWindows() {
  const TDocumentDom document = DocumentCompteMessagerie();
  if (!document) return std::nullopt;
  TypeInfoExpediteurSmtp info = InfoExpediteurParDefaut();
  info.NomEtAdresse = CreerNomEtAdresseEMail(TexteCompte(document, u"SMTP_Display_Name"_qs),
                                             TexteCompte(document, u"SMTP_Email_Address"_qs));
  info.AdresseReponse = TexteCompte(document, u"SMTP_Reply_To_Email_Address"_qs);
  return info;
}

std::optional<TypeConfigSmtp> ConfigMessagerieWindows() {
  const TDocumentDom document = DocumentCompteMessagerie();
  if (!document) return std::nullopt;
  TypeConfigSmtp config = ConfigSmtpParDefaut();
  config.NomServeur = TexteCompte(document, u"SMTP_Server"_qs);
  if (const auto port = HexadecimalCompte(document, u"SMTP_Port"_qs))
    config.PortTcpServeur = static_cast<uint16_t>(*port & 0xFFFF);
  // Same numbering of methods as in the account manager's key, but written in hexadecimal; a
  // missing or malformed number counts as 0, hence no authentication.
  AppliquerMethodeSicily(HexadecimalCompte(document, u"SMTP_Use_Sicily"_qs).value_or(0),
                         TexteCompte(document, u"POP3_User_Name"_qs), TexteCompte(document, u"SMTP_User_Name"_qs),
                         config);
  return config;
}

}  // namespace

// ---- The sender account

TStrategieComptesExpediteurRegistre::TStrategieComptesExpediteurRegistre() : TObjetInterfacable(true) {}

TypeComptesExpediteur TStrategieComptesExpediteurRegistre::Lire() {
  using Source = std::function<std::optional<TypeInfoExpediteurSmtp>()>;
  // The order of the list is the priority. The console's key comes first so that what was saved
  // here wins over what other mail programs hold. The texts name the source in the trace of a
  // failure.
  const std::optional<TypeInfoExpediteurSmtp> info = PremiereSource<TypeInfoExpediteurSmtp>({
      {u"du compte expéditeur du registre"_qs, Source(ExpediteurCleOrvane)},
      {u"du compte du gestionnaire de comptes"_qs, Source(ExpediteurGestionnaireComptes)},
      {u"du compte des profils de messagerie"_qs, Source(ExpediteurProfils)},
      {u"du fichier de compte de messagerie"_qs, Source(ExpediteurMessagerieWindows)},
  });
  // With no source at all the default account is wrapped the same way, so the result always holds
  // exactly one account more than the default list.
  return ComptesDUnCompte(info.value_or(InfoExpediteurParDefaut()));
}

void TStrategieComptesExpediteurRegistre::Ecrire(const TypeComptesExpediteur& comptes) {
  // An empty list is written as the default account, which overwrites whatever was stored.
  const TypeInfoExpediteurSmtp info =
      comptes.InfoExpediteurs.empty() ? InfoExpediteurParDefaut() : comptes.InfoExpediteurs.front();
  TCleUtilisateur cle;
  // Raises before any value is written when the key cannot be had. The values then go one by one:
  // an exception partway leaves those before it changed.
  cle.Creer(Nom(kCleParametresSmtp));
  cle.EcrireTexte(u"NomExpediteur", info.NomEtAdresse.Nom);
  cle.EcrireTexte(u"AdresseExpediteur", info.NomEtAdresse.Adresse);
  cle.EcrireTexte(u"AdresseReponse", info.AdresseReponse);
  cle.EcrireBooleen(u"ConserverUneCopie", info.ConserverUneCopie);
  cle.EcrireTexte(u"AdresseDesCopies", info.AdresseDesCopies);
  cle.EcrireBooleen(u"TousEnCopieCachee", info.TousEnCopieCachee);
  cle.EcrireBooleen(u"UtiliserIdentiteConnectee", info.UtiliserIdentiteConnecte);
}

bool TStrategieComptesExpediteurRegistre::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IStrategieComptesExpediteur>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// ---- The SMTP settings

TStrategieConfigSmtpRegistre::TStrategieConfigSmtpRegistre() : TObjetInterfacable(true) {}

TypeConfigSmtp TStrategieConfigSmtpRegistre::Lire() {
  using Source = std::function<std::optional<TypeConfigSmtp>()>;
  std::optional<TypeConfigSmtp> config = PremiereSource<TypeConfigSmtp>({
      {u"des paramètres SMTP du registre"_qs, Source(ConfigCleOrvane)},
      {u"des paramètres SMTP du gestionnaire de comptes"_qs, Source(ConfigGestionnaireComptes)},
      {u"des paramètres SMTP des profils de messagerie"_qs, Source(ConfigProfils)},
      {u"des paramètres SMTP du fichier de compte de messagerie"_qs, Source(ConfigMessagerieWindows)},
  });
  TypeConfigSmtp resultat = config ? *std::move(config) : ConfigSmtpParDefaut();
  // Done last, whatever the source: the foreign sources give no password or OAuth values, and
  // callers count on enciphered values that are not empty.
  InitialiserValeursChiffrees(resultat);
  return resultat;
}

void TStrategieConfigSmtpRegistre::Ecrire(const TypeConfigSmtp& config) {
  const TypeConfigOAuthSmtp& oauth = config.ConfigOAuth;
  TCleUtilisateur cle;
  // As for the account, the values are written one at a time with no way back. Those that the
  // reading requires are written in all cases, whatever the kind of authentication; leaving one
  // out would make this key fail as a source.
  cle.Creer(Nom(kCleParametresSmtp));
  cle.EcrireTexte(u"NomServeur", config.NomServeur);
  cle.EcrireDword(u"PortIpServeur", config.PortTcpServeur);
  cle.EcrireBooleen(u"AvecAuthentification", config.AvecAuthentification);
  // The enciphered bytes are stored directly. Once this value exists, ConfigCleOrvane no longer
  // looks at the older clear one.
  cle.Ecrire(u"IdentifiantChiffre", kRegBinary, config.Identifiant.FValeurChiffree);
  // Stored as text, which TexteVersGenreAuthentificationSmtp must recognise: otherwise the
  // settings come back unconfirmed and without their OAuth part.
  cle.EcrireTexte(u"GenreAuthentification", EnTexte(config.GenreAuthentification));
  cle.Ecrire(u"MotDePasseChiffre", kRegBinary, config.MotDePasse.FValeurChiffree);
  cle.EcrireTexte(u"Scenario", EnTexte(oauth.Scenario));
  cle.Ecrire(u"IdClient", kRegBinary, oauth.IdClient.FValeurChiffree);
  cle.Ecrire(u"SecretClient", kRegBinary, oauth.SecretClient.FValeurChiffree);
  cle.EcrireTexte(u"PointTermAutorisation", oauth.PointTermAutorisation);
  cle.EcrireTexte(u"PointTermJeton", oauth.PointTermJeton);
  cle.EcrireTexte(u"PointTermPeripherique", oauth.PointTermPeripherique);
  cle.EcrireTexte(u"Etendue", oauth.Etendue);
  cle.EcrireBooleen(u"Pkce", oauth.Pkce);
  if (oauth.AvecJetons) {
    cle.EcrireTexte(u"ExpirationJetonAcces", CompteurEnChaineIso8601(oauth.ExpirationJetonAcces));
    cle.Ecrire(u"JetonAcces", kRegBinary, oauth.JetonAcces.FValeurChiffree);
    cle.Ecrire(u"JetonActualisation", kRegBinary, oauth.JetonActualisation.FValeurChiffree);
  } else {
    // Removed first because its presence announces tokens: if a later removal fails, the reading
    // ignores the tokens that remain.
    cle.Supprimer(u"ExpirationJetonAcces");
    cle.Supprimer(u"JetonAcces");
    cle.Supprimer(u"JetonActualisation");
  }
  // No encryption prevails over implicit TLS: with both set, the registry gets 0 here and 1 in
  // "IgnorerStartTls", so the two are not read back together.
  cle.EcrireBooleen(u"TLSImplicite", config.TLSImplicite && !config.SansChiffrement);
  cle.EcrireBooleen(u"IgnorerStartTls", config.SansChiffrement);
  cle.EcrireBooleen(u"AccepterAnciennesVersionsTLS", config.AccepterAnciennesVersionsTLS);
  // Keeps the low 32 bits, so a negative delay survives: -1 is stored as FFFFFFFF and read back as
  // -1.
  cle.EcrireDword(u"TimeOut", static_cast<uint32_t>(config.TimeOut & 0xFFFFFFFF));
}

bool TStrategieConfigSmtpRegistre::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IStrategieConfigSmtp>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
