// The application's identity as the program builds it before its
// application object: TInformationApplication keeps the product, the kind,
// the version, the platform and the country and builds the titles and
// version texts from them; TInformationApplicationCommuneOrvane takes the
// product's text as the name and reads the distribution country from the
// ".distrib" file beside the executable.
//
//   IPtr<IInformationApplication> identite = Creer<TInformationApplicationCommuneOrvane>(
//       POV_VELMO, GAI_AdminServeurDonnees, true, FRANCE, SEN_Aucune);
//   identite->Titre();                                   // "Administration Serveur VELMO"
//   identite->TexteVersion(2, OTV_AvecPlateforme);       // "VELMO 2024.0.3.1 (64bit)"
//
// Nothing here raises: a missing registry value, variable or file falls back
// to production, the default country and the executable's own version.
// Built on the main thread, read-only afterwards except SetEnvironnement.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/information_application.h"

#include <QString>

#include <cstdint>

namespace orvane {

// The registry key of the deployment environment, under the current user;
// the value is named by the executable's full path.
inline constexpr char16_t kCleEnvironnementDeploiement[] = u"\\Software\\Orvane\\EnvironnementDeploiement";
// The environment variable of the deployment environment.
inline constexpr char16_t kVariableEnvironnementDeploiement[] = u"OV_ENVIRONNEMENT";

// The product's text in the product table ("VELMO", "BRLPRIM"); empty for POV_NONASSIGNE.
QString TexteProduitOrvane(TypeProduitOrvane produit);
// The product's text shown to users: the table's text, "BRELCAM Primaire" for POV_BRELCAMPRIM.
QString ProduitEnChaine(TypeProduitOrvane produit);
// The version of the running program, embedded at build time; read once per process.
TypeVersion InfosVersionExecutable();

class TInformationApplication : public TObjetInterfacable, public IInformationApplication {
 public:
  // Frees itself at its last release. Reads the environment from its source.
  TInformationApplication(const QString& nom, TypeProduitOrvane produit, TypeGenreApplicationOrvane genre,
                          const TypeVersion& version, TypePlateforme plateforme, TypePaysDistribution pays,
                          TypeSourceEnvironnement sourceEnvironnement);
  // The executable's version and win64.
  TInformationApplication(const QString& nom, TypeProduitOrvane produit, TypeGenreApplicationOrvane genre,
                          TypePaysDistribution pays, TypeSourceEnvironnement sourceEnvironnement);

  TypeVersion Version() override { return FVersion; }
  QString TexteProduit() override { return FTexteProduit; }
  QString Titre() override { return FTitre; }
  QString TitreComplet() override { return FTitreComplet; }
  QString Nom() override { return FNom; }
  QString DossierGenre() override { return FDossierGenre; }
  TypePaysDistribution Pays() override { return FPays; }
  QString LibelleVersion() override { return FLibelleVersion; }
  TypeProduitOrvane Produit() override { return FProduit; }
  TypePlateforme Plateforme() override { return FPlateforme; }
  TypeGenreApplicationOrvane Genre() override { return FGenre; }
  bool InstallationIncorrecte() override { return FInstallationIncorrecte; }
  TypeEnvironnementDeploiement GetEnvironnement() override { return FEnvironnement; }
  void SetEnvironnement(TypeEnvironnementDeploiement environnement) override;
  QString TexteVersion(int32_t nombreNumeros, uint32_t options) override;
  QString TexteVersionDe(const TypeVersion& version, int32_t nombreNumeros, uint32_t options) override;
  // A TREMLINE version 22.0 or 23.0 is shown as VELMO or BRELCAM; another
  // TREMLINE version as the identity's own product when that is VELMO,
  // BRELCAM or BRELCAM Primaire. Then the text (none with OTV_SansProduit;
  // the kind's title with OTV_Titre; else the product text), then for a
  // count other than 0 either " " and the year followed by "." and the
  // numbers after the first (when the count is above 1 and there are
  // some), for a year above 2000, or " - " and the version cut to the
  // count; with OTV_AvecPlateforme, " (64bit)" or its like.
  QString TexteVersionProduit(const TypeVersion& version, int32_t nombreNumeros, uint32_t options,
                              TypeProduitOrvane produit, TypeGenreApplicationOrvane genre) override;
  int32_t AnneeDecalee(TypeProduitOrvane produit, uint32_t numero, int32_t decalage) override;
  int32_t AnneeVersion(uint32_t numero) override;
  QString TexteAnneeVersion(uint32_t numero) override;
  bool EnvironnementDefini() override { return FSourceEnvironnement != SEN_Aucune; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

  QString FNom;
  TypeProduitOrvane FProduit;
  TypeGenreApplicationOrvane FGenre;
  TypeVersion FVersion;
  TypePlateforme FPlateforme;
  TypePaysDistribution FPays;
  TypeEnvironnementDeploiement FEnvironnement = EDP_Production;
  TypeSourceEnvironnement FSourceEnvironnement;
  QString FLibelleVersion;
  QString FTexteProduit;
  QString FTitre;
  QString FTitreComplet;
  QString FDossierGenre;
  bool FInstallationIncorrecte = false;
};

class TInformationApplicationCommuneOrvane : public TInformationApplication {
 public:
  // The name is the product's table text. With lireFichierDistribution the
  // country comes from the distribution file beside the executable; when
  // that file is missing, unreadable or wrong, the default country is kept
  // and the installation is marked incorrect.
  TInformationApplicationCommuneOrvane(TypeProduitOrvane produit, TypeGenreApplicationOrvane genre,
                                       bool lireFichierDistribution, TypePaysDistribution paysParDefaut,
                                       TypeSourceEnvironnement sourceEnvironnement);

  // The distribution file: the executable's folder, and its file name with
  // the extension ".distrib".
  static QString FichierDistribution();
  // Reads the file (encoding from its byte-order mark, else UTF-8), trims
  // blanks and control characters at both ends and upper-cases it; true and
  // the country when the text is exactly "PAYSDISTRIBUTION=" and a country's
  // name. False for anything else, a missing or unreadable file included.
  static bool LirePaysDistribution(const QString& fichier, TypePaysDistribution& pays);
};

// True when both identities have the same name, product, kind and country
// and their versions cut to nombreNumeros numbers are equal.
bool MemeApplicationEtVersion(IInformationApplication* a, IInformationApplication* b, int32_t nombreNumeros);

// The address of an information page of the maker's web site for the
// identity: its redirection page with the product code, the page, the
// version in four numbers, the country code, the language and, when given,
// the flag.
QString UrlRedirectionPage(IInformationApplication* identite, const QString& page, const QString& langue,
                           const QString& drapeau);

}  // namespace orvane
