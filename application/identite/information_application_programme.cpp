/*
 * Derives an application's titles, version texts and folder name from its product, kind and
 * version. The constructor stores these values, builds the fixed texts through the lookup tables,
 * then reads the deployment environment, and the getters hand back the stored results. Texts for
 * another version, product or kind are worked out at each call with the same year and title
 * helpers. The derived class lets its base build everything first, then replaces the country with
 * the one read from the distribution file. A failed read ends in a default value, not in an
 * exception.
 */
#include "application/identite/information_application_programme.h"

#include "foundation/base/format.h"
#include "foundation/text/chaines.h"
#include "foundation/text/encodage.h"
#include "foundation/text/flux_texte.h"
#include "foundation/values/ligne_de_commande.h"
#include "foundation/systeme/chemins.h"
#include "foundation/systeme/dossier_bin.h"
#include "foundation/systeme/registre.h"
#include "platform/systeme/environnement.h"
#include "platform/systeme/version_fichier.h"

#include <array>

namespace orvane {

namespace {

// The words of the kinds' titles.
OV_TEXTE_RESSOURCE(SGenreMonoposte, "Monoposte");
OV_TEXTE_RESSOURCE(SGenreClient, "Client");
OV_TEXTE_RESSOURCE(SGenreServeur, "Serveur");
OV_TEXTE_RESSOURCE(SGenreRelais, "Relais");
OV_TEXTE_RESSOURCE(SGenreControleur, "Contrôleur");
OV_TEXTE_RESSOURCE(SGenreServiceWeb, "Service web");
OV_TEXTE_RESSOURCE(SGenreAdminServeur, "Administration Serveur");
OV_TEXTE_RESSOURCE(SGenreAdminRelais, "Administration Relais");
OV_TEXTE_RESSOURCE(SGenreAdminSuffixe, "Administration %s%s");
OV_TEXTE_RESSOURCE(SGenreAdminControleur, "Administration Contrôleur");
OV_TEXTE_RESSOURCE(SGenreAdminServiceWeb, "Administration %s %s");
OV_TEXTE_RESSOURCE(SGenreApplication, "Application");
OV_TEXTE_RESSOURCE(SGenreSurveillant, "Surveillant");
OV_TEXTE_RESSOURCE(SProduitBrelcamPrimaire, "BRELCAM Primaire");

constexpr char16_t kSuffixeNet[] = u".net";
constexpr char16_t kSuffixeData[] = u".data";
// Must stay in capitals, like the country names: the file's text is upper-cased before the
// comparison, so a small letter here would match nothing.
constexpr char16_t kPrefixeDistribution[] = u"PAYSDISTRIBUTION=";
constexpr char16_t kExtensionDistribution[] = u".distrib";
// The maker's redirection page.
constexpr char16_t kPageRedirection[] = u"https://www.orvane.fr/redirect.php";
// The number in each placeholder is the position of a value in the list that UrlRedirectionPage
// passes to Format, so change both together.
constexpr char16_t kRequeteRedirection[] = u"?produit=%0:s&page=%1:s&version=%2:s&distrib=%3:s&lg=%4:s";
constexpr char16_t kDrapeauRedirection[] = u"&flag=%5:s";

// Indexed by TypeProduitOrvane.
constexpr std::array<const char16_t*, 17> kTextesProduits = {u"",
                                                             u"TREMLINE",
                                                             u"VELMO",
                                                             u"BRELCAM",
                                                             u"SORVIK",
                                                             u"BASEUTILISATEUR",
                                                             u"CSTEST",
                                                             u"PRODUIT7",
                                                             u"OUTIL",
                                                             u"CONSOLEHEBSVK",
                                                             u"CONSOLEHEBBRL",
                                                             u"BRLPRIM",
                                                             u"CONSOLEHEBBRLPRIM",
                                                             u"CONNECTEURSAVBASECLIENT",
                                                             u"ANONYMISATEUR",
                                                             u"INSTALLATEUROV",
                                                             u"CONSOLEHEBVELMO"};

// Indexed by TypeGenreApplicationOrvane.
constexpr std::array<const char16_t*, 17> kDossiersGenres = {
    u"MONOPOSTE",        u"CLIENT",           u"SERVEUR",         u"RELAIS",
    u"POINTNET",         u"CONTROLEUR",       u"SERVICEWEB",      u"ADMINSERVEUR",
    u"ADMINRELAIS",      u"ADMINSERVEURHTTP", u"ADMINCONTROLEUR", u"ADMINSERVICEWEB",
    u"DALVET",           u"INDEFINI",         u"SURVEILLANT",     u"ADMINCLIENTECHANGEDATA",
    u"CLIENTECHANGEDATA"};

// Indexed by TypePaysDistribution.
constexpr std::array<const char16_t*, 10> kNomsPays = {u"FRANCE",    u"ITALIE",     u"BELGIQUE", u"SUISSE", u"PAYSBAS",
                                                       u"ALLEMAGNE", u"ANGLETERRE", u"MAROC",    u"CANADA", u"USA"};

// Indexed by TypeEnvironnementDeploiement.
constexpr std::array<const char16_t*, 3> kNomsEnvironnements = {u"production", u"staging", u"development"};

// Indexed by TypePlateforme.
constexpr std::array<const char16_t*, 4> kTextesPlateformes = {u"32bit", u"64bit", u"32bit", u"64bit"};

// An index past the end gives an empty text instead of a read outside the table; a negative enum
// value becomes a huge size_t and fails the same test.
template <size_t N>
QString TexteDeTable(const std::array<const char16_t*, N>& table, size_t i) {
  return i < N ? QString::fromUtf16(table[i]) : QString();
}

QString DossierGenreApplication(TypeGenreApplicationOrvane genre) { return TexteDeTable(kDossiersGenres, genre); }

QString Mot(const TexteRessource& mot, const QString& p) { return mot.Charger() + u' ' + p; }

// The order of the parts depends on the kind: Mot puts the word before p, GAI_Monoposte puts it
// after, and the .net and .data kinds join their suffix to p without a blank.
QString TitreGenreApplication(TypeGenreApplicationOrvane genre, const QString& p) {
  switch (genre) {
    case GAI_Monoposte: return p + u' ' + SGenreMonoposte.Charger();
    case GAI_Client: return Mot(SGenreClient, p);
    case GAI_ServeurDonnees: return Mot(SGenreServeur, p);
    case GAI_Relais: return Mot(SGenreRelais, p);
    case GAI_ServeurHttp: return p + QString::fromUtf16(kSuffixeNet);
    case GAI_Controleur: return Mot(SGenreControleur, p);
    case GAI_ServiceWeb: return Mot(SGenreServiceWeb, p);
    case GAI_AdminServeurDonnees: return Mot(SGenreAdminServeur, p);
    case GAI_AdminRelais: return Mot(SGenreAdminRelais, p);
    case GAI_AdminServeurHttp: return Format(SGenreAdminSuffixe, {p, kSuffixeNet});
    case GAI_AdminControleur: return Mot(SGenreAdminControleur, p);
    case GAI_AdminServiceWeb: return Format(SGenreAdminServiceWeb, {SGenreServiceWeb.Charger(), p});
    case GAI_Dalvet:
    case GAI_Indefini: return Mot(SGenreApplication, p);
    case GAI_Surveillant: return Mot(SGenreSurveillant, p);
    case GAI_AdminClientEchangeData: return Format(SGenreAdminSuffixe, {p, kSuffixeData});
    case GAI_ClientEchangeData: return p + QString::fromUtf16(kSuffixeData);
  }
  return Mot(SGenreApplication, p);
}

// Turns the first version number into a year, with ranges that differ by product. A number outside
// them comes back unchanged, which suits versions already numbered by year: 2024 gives 2024. A
// break, unlike a return, leads to the shared range below, where 24 gives 2013.
int32_t AnneeVersionProduit(TypeProduitOrvane produit, uint32_t n) {
  const auto annee = [n](int64_t decalage) { return static_cast<int32_t>(static_cast<int64_t>(n) + decalage); };
  switch (produit) {
    case POV_TREMLINE:
      if (n == 20 || n == 21) return 2011;
      if (n == 22 || n == 23) return 2012;
      break;
    case POV_VELMO:
      if (n >= 11 && n <= 16) return annee(1994);
      if (n == 20) return 2011;
      if (n == 22) return 2012;
      break;
    case POV_BRELCAM:
      // 12 gives 2010, but 0 to 2 give 1998 to 2000, which TexteVersionProduit does not show as
      // years.
      if (n < 13) return annee(1998);
      if (n == 21) return 2011;
      if (n == 23) return 2012;
      break;
    case POV_SORVIK:
      if (n >= 4 && n <= 15) return annee(2002);
      // Returns here so that 24 to 28 stay unchanged for this product and do not reach the shared
      // range after the switch.
      return annee(0);
    default: return annee(0);
  }
  // TREMLINE, VELMO and BRELCAM.
  if (n >= 24 && n <= 28) return annee(1989);
  return annee(0);
}

QString NomEnvironnementDeploiement(TypeEnvironnementDeploiement environnement) {
  return TexteDeTable(kNomsEnvironnements, environnement);
}

// Case is ignored, so "Staging" is accepted. An empty or misspelt name counts as production, so a
// typing mistake cannot select another environment.
TypeEnvironnementDeploiement EnvironnementDeploiementDeNom(const QString& nom) {
  for (size_t i = 0; i < kNomsEnvironnements.size(); ++i) {
    if (nom.compare(QString::fromUtf16(kNomsEnvironnements[i]), Qt::CaseInsensitive) == 0) {
      return static_cast<TypeEnvironnementDeploiement>(i);
    }
  }
  return EDP_Production;
}

QString CheminExecutable() { return TLigneDeCommande::ParamStr(0); }

TypeEnvironnementDeploiement LireEnvironnement(TypeSourceEnvironnement source) {
  try {
    QString nom;
    switch (source) {
      case SEN_Registre: {
        TRegistre registre;
        // The value is named after the executable's path, so copies of the program in different
        // folders have separate settings.
        nom = registre.LireUserClef(QString::fromUtf16(kCleEnvironnementDeploiement), CheminExecutable());
        if (registre.WasError()) return EDP_Production;
        break;
      }
      case SEN_VariableEnvironnement:
        if (!plateforme::LireVariableEnvironnement(QString::fromUtf16(kVariableEnvironnementDeploiement), nom)) {
          return EDP_Production;
        }
        break;
      default: return EDP_Production;
    }
    return EnvironnementDeploiementDeNom(nom);
  } catch (...) {
    return EDP_Production;
  }
}

// ASCII letters only: another character that upper-cases to a letter must
// not make a country name.
QString MajusculesAscii(QStringView texte) {
  QString resultat = texte.toString();
  for (QChar& c : resultat) {
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
  }
  return resultat;
}

}  // namespace

QString TexteProduitOrvane(TypeProduitOrvane produit) { return TexteDeTable(kTextesProduits, produit); }

QString ProduitEnChaine(TypeProduitOrvane produit) {
  if (produit == POV_BRELCAMPRIM) return SProduitBrelcamPrimaire.Charger();
  return TexteProduitOrvane(produit);
}

// The lambda runs at the first call and later calls reuse its result. The array starts at zero, so
// a number that VersionIntegree leaves alone reads as 0.
TypeVersion InfosVersionExecutable() {
  static const TypeVersion version = [] {
    uint32_t numeros[4] = {};
    plateforme::VersionIntegree(numeros);
    return TypeVersion{numeros[0], numeros[1], numeros[2], numeros[3]};
  }();
  return version;
}

// The body needs FProduit from the initialiser list, because TexteAnneeVersion reads it.
// FTexteProduit must be set before FTitre and FTitreComplet, which are built from it.
TInformationApplication::TInformationApplication(const QString& nom, TypeProduitOrvane produit,
                                                 TypeGenreApplicationOrvane genre, const TypeVersion& version,
                                                 TypePlateforme plateforme, TypePaysDistribution pays,
                                                 TypeSourceEnvironnement sourceEnvironnement)
    : TObjetInterfacable(true),
      FNom(nom),
      FProduit(produit),
      FGenre(genre),
      FVersion(version),
      FPlateforme(plateforme),
      FPays(pays),
      FSourceEnvironnement(sourceEnvironnement) {
  // With an undefined kind the given name serves as both product text and title, and FDossierGenre
  // stays empty.
  if (genre == GAI_Indefini) {
    FTexteProduit = nom;
    FTitre = nom;
  } else {
    FTexteProduit = ProduitEnChaine(produit);
    FTitre = TitreGenreApplication(genre, FTexteProduit);
    FDossierGenre = DossierGenreApplication(genre);
  }
  FTitreComplet = FTexteProduit;
  // Calling front() on an empty list is undefined, so a version without numbers leaves the label
  // empty and the full title equal to the product text.
  if (!version.Numeros.empty()) {
    FLibelleVersion = TexteAnneeVersion(version.Numeros.front());
    FTitreComplet += u' ' + FLibelleVersion;
  }
  FEnvironnement = LireEnvironnement(sourceEnvironnement);
}

TInformationApplication::TInformationApplication(const QString& nom, TypeProduitOrvane produit,
                                                 TypeGenreApplicationOrvane genre, TypePaysDistribution pays,
                                                 TypeSourceEnvironnement sourceEnvironnement)
    : TInformationApplication(nom, produit, genre, InfosVersionExecutable(), win64, pays, sourceEnvironnement) {}

bool TInformationApplication::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInformationApplication>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

// The value in memory changes before the registry write is tried, so a failed write loses the
// setting for later runs but not for this one.
void TInformationApplication::SetEnvironnement(TypeEnvironnementDeploiement environnement) {
  FEnvironnement = environnement;
  if (FSourceEnvironnement != SEN_Registre) return;
  try {
    TRegistre registre;
    // Uses the same key, value name and table of names as LireEnvironnement, so the next start can
    // read the value back.
    registre.EcrireUserClef(QString::fromUtf16(kCleEnvironnementDeploiement), CheminExecutable(),
                            NomEnvironnementDeploiement(environnement));
  } catch (...) {
    // The identity never raises; the value is kept for this run.
  }
}

QString TInformationApplication::TexteVersion(int32_t nombreNumeros, uint32_t options) {
  return TexteVersionProduit(FVersion, nombreNumeros, options, FProduit, FGenre);
}

QString TInformationApplication::TexteVersionDe(const TypeVersion& version, int32_t nombreNumeros, uint32_t options) {
  return TexteVersionProduit(version, nombreNumeros, options, FProduit, FGenre);
}

// The product is settled first because both the text and the year depend on it; the changes affect
// the parameter and leave FProduit alone.
QString TInformationApplication::TexteVersionProduit(const TypeVersion& version, int32_t nombreNumeros,
                                                     uint32_t options, TypeProduitOrvane produit,
                                                     TypeGenreApplicationOrvane genre) {
  if (produit == POV_TREMLINE) {
    const TypeVersion deuxNumeros(version, 2);
    if (deuxNumeros == TypeVersion{22, 0}) {
      produit = POV_VELMO;
    } else if (deuxNumeros == TypeVersion{23, 0}) {
      produit = POV_BRELCAM;
    } else if (FProduit == POV_VELMO || FProduit == POV_BRELCAM || FProduit == POV_BRELCAMPRIM) {
      produit = FProduit;
    }
  }
  QString texte;
  if (!(options & OTV_SansProduit)) {
    if (!(options & OTV_Titre)) {
      // The identity's own product uses the stored text, because with GAI_Indefini that is the
      // application's name and not the table's text.
      texte = produit == FProduit ? FTexteProduit : ProduitEnChaine(produit);
    } else if (produit != FProduit) {
      texte = TitreGenreApplication(genre, ProduitEnChaine(produit));
    } else if (genre == FGenre) {
      // The stored title is the bare name for GAI_Indefini; building it again would put the word
      // "Application" in front.
      texte = FTitre;
    } else {
      texte = TitreGenreApplication(genre, FTexteProduit);
    }
  }
  if (nombreNumeros != 0) {
    const int32_t annee = AnneeVersionProduit(produit, version.VersionMajeure());
    // This test separates years from plain numbers: for POV_VELMO and a count of 2, 22.0 ends in "
    // 2012.0", while 10.2 stays 10 and ends in " - 10.2".
    if (annee > 2000) {
      texte += u' ' + QString::number(annee);
      // Without numbers after the first, no trailing dot.
      if (nombreNumeros > 1 && version.Numeros.size() > 1) texte += u'.' + version.EnChaine(u"."_qs, 1);
    } else {
      texte += u" - "_qs + TypeVersion(version, nombreNumeros).EnChaine(u"."_qs);
    }
  }
  if (options & OTV_AvecPlateforme) texte += u" ("_qs + TexteDeTable(kTextesPlateformes, FPlateforme) + u')';
  return texte;
}

// The offset is added to the year found, not to the version number. For POV_VELMO, 16 with an
// offset of 1 gives 2010 + 1 = 2011, whereas looking up 17 would give 17.
int32_t TInformationApplication::AnneeDecalee(TypeProduitOrvane produit, uint32_t numero, int32_t decalage) {
  return decalage + AnneeVersionProduit(produit, numero);
}

int32_t TInformationApplication::AnneeVersion(uint32_t numero) { return AnneeVersionProduit(FProduit, numero); }

QString TInformationApplication::TexteAnneeVersion(uint32_t numero) { return QString::number(AnneeVersion(numero)); }

TInformationApplicationCommuneOrvane::TInformationApplicationCommuneOrvane(TypeProduitOrvane produit,
                                                                           TypeGenreApplicationOrvane genre,
                                                                           bool lireFichierDistribution,
                                                                           TypePaysDistribution paysParDefaut,
                                                                           TypeSourceEnvironnement sourceEnvironnement)
    : TInformationApplication(TexteProduitOrvane(produit), produit, genre, paysParDefaut, sourceEnvironnement) {
  // The base has already built the titles at this point; none of them uses the country, so
  // changing FPays afterwards does not make them stale.
  if (lireFichierDistribution && !LirePaysDistribution(FichierDistribution(), FPays)) {
    FPays = paysParDefaut;
    FInstallationIncorrecte = true;
  }
}

// Folder and name are joined without adding a separator, so DossierExecutable must supply the
// trailing one.
QString TInformationApplicationCommuneOrvane::FichierDistribution() {
  const QString nom = TPath::SansExtension(TPath::NomFichier(CheminExecutable()));
  return DossierExecutable(true) + nom + QString::fromUtf16(kExtensionDistribution);
}

// The country is written on a full match alone; on false the caller's variable keeps its value.
bool TInformationApplicationCommuneOrvane::LirePaysDistribution(const QString& fichier, TypePaysDistribution& pays) {
  QString contenu;
  try {
    TFichierTexte texte(fichier, QIODevice::ReadOnly);
    texte.LireContenu(contenu, TEncodage::UTF8());
  } catch (...) {
    return false;
  }
  // Trimming drops the final line break, so "paysdistribution=italie" at the end of a line still
  // matches. A second line of text would remain and make the comparison fail.
  const QString ligne = MajusculesAscii(ElaguerBlancsEtControles(contenu));
  for (size_t i = 0; i < kNomsPays.size(); ++i) {
    if (ligne == QString::fromUtf16(kPrefixeDistribution) + QString::fromUtf16(kNomsPays[i])) {
      // The position in kNomsPays is the enum value, so "ITALIE" at index 1 becomes 1.
      pays = static_cast<TypePaysDistribution>(i);
      return true;
    }
  }
  return false;
}

// Neither pointer may be null. Platform and environment are not compared. With a count of 2,
// 2024.0.3.1 and 2024.0.5.0 count as the same version.
bool MemeApplicationEtVersion(IInformationApplication* a, IInformationApplication* b, int32_t nombreNumeros) {
  return a->Nom() == b->Nom() && a->Produit() == b->Produit() && a->Genre() == b->Genre() &&
         TypeVersion(a->Version(), nombreNumeros) == TypeVersion(b->Version(), nombreNumeros) && a->Pays() == b->Pays();
}

QString UrlRedirectionPage(IInformationApplication* identite, const QString& page, const QString& langue,
                           const QString& drapeau) {
  QString code;
  // These codes differ from the table texts, so they have their own list. A product without one,
  // such as POV_TREMLINE, is sent as "inconnu" and still gets an address.
  switch (identite->Produit()) {
    case POV_VELMO: code = u"velmo"_qs; break;
    case POV_BRELCAM: code = u"brl"_qs; break;
    case POV_SORVIK: code = u"svk"_qs; break;
    case POV_CONSOLEHEBSORVIK: code = u"consolesvk"_qs; break;
    case POV_CONSOLEHEBBRELCAM: code = u"consolebrl"_qs; break;
    case POV_BRELCAMPRIM: code = u"brlprim"_qs; break;
    case POV_CONSOLEHEBVELMO: code = u"consolevelmo"_qs; break;
    default: code = u"inconnu"_qs; break;
  }
  QString motif = QString::fromUtf16(kRequeteRedirection);
  // Without a flag its placeholder is left out, so the address carries no empty parameter,
  // although the flag is still passed to Format.
  if (!drapeau.isEmpty()) motif += QString::fromUtf16(kDrapeauRedirection);
  const QString version = TypeVersion(identite->Version(), 4).EnChaine(u"."_qs);
  return QString::fromUtf16(kPageRedirection) +
         Format(motif, {code, page, version, CodePays(identite->Pays()), langue, drapeau});
}

}  // namespace orvane
