// The application's identity: which program runs (the maker's product, the
// kind of application, its version and the version's year), on which
// platform, for which distribution country and in which deployment
// environment, and the titles built from them. The application registers
// one under IInformationApplication in the interface registry; the
// libraries beneath it read it there. The enumerations and the country
// codes live here, one table for the whole program.
//
//   IPtr<IInformationApplication> info = ...;            // from the interface registry
//   info->TitreComplet();                                 // "VELMO 2024"
//   CodePays(info->Pays());                               // "FR"
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/values/versions.h"

#include <QString>

#include <array>
#include <cstdint>

namespace orvane {

// The maker's products.
enum TypeProduitOrvane : uint8_t {
  POV_NONASSIGNE,
  POV_TREMLINE,
  POV_VELMO,
  POV_BRELCAM,
  POV_SORVIK,
  POV_BASEUTILISATEUR,
  POV_CSTEST,
  POV_PRODUIT7,
  POV_OUTIL,
  POV_CONSOLEHEBSORVIK,
  POV_CONSOLEHEBBRELCAM,
  POV_BRELCAMPRIM,
  POV_CONSOLEHEBBRELCAMPRIM,
  POV_CONNECTEURSAVBASECLIENT,
  POV_ANONYMISATEUR,
  POV_INSTALLATEUROV,
  POV_CONSOLEHEBVELMO,
};

// The kinds of application.
enum TypeGenreApplicationOrvane : uint8_t {
  GAI_Monoposte,
  GAI_Client,
  GAI_ServeurDonnees,
  GAI_Relais,
  GAI_ServeurHttp,
  GAI_Controleur,
  GAI_ServiceWeb,
  GAI_AdminServeurDonnees,
  GAI_AdminRelais,
  GAI_AdminServeurHttp,
  GAI_AdminControleur,
  GAI_AdminServiceWeb,
  GAI_Dalvet,
  GAI_Indefini,
  GAI_Surveillant,
  GAI_AdminClientEchangeData,
  GAI_ClientEchangeData,
};

// The countries the application is distributed in, in the order of the code table.
enum TypePaysDistribution : uint8_t {
  FRANCE,
  ITALIE,
  BELGIQUE,
  SUISSE,
  PAYSBAS,
  ALLEMAGNE,
  ANGLETERRE,
  MAROC,
  CANADA,
  USA
};

// The two-letter codes, indexed by the country.
inline constexpr std::array<const char*, 10> CodesPays = {"FR", "IT", "BE", "CH", "NL", "DE", "GB", "MA", "CA", "US"};

// The two-letter code of a country; empty for a value outside the table.
inline QString CodePays(TypePaysDistribution pays) {
  const auto i = static_cast<size_t>(pays);
  return i < CodesPays.size() ? QString::fromLatin1(CodesPays[i]) : QString();
}
// The name of the country's flag image: "flag" and the code.
inline QString PaysDistributionEnDrapeau(TypePaysDistribution pays) { return u"flag"_qs + CodePays(pays); }
// True for every country but FRANCE.
inline bool PaysDistributionEtranger(TypePaysDistribution pays) { return pays != FRANCE; }

// The platforms. This program declares itself win64: servers and texts rely on it.
enum TypePlateforme : uint8_t { win32, win64, osx32, osx64 };

// The deployment environment.
enum TypeEnvironnementDeploiement : uint8_t { EDP_Production, EDP_Staging, EDP_Development };

// Where the deployment environment is read from.
enum TypeSourceEnvironnement : uint8_t {
  SEN_Aucune,
  // The current user's registry key "Software\Orvane\EnvironnementDeploiement".
  SEN_Registre,
  // The environment variable OV_ENVIRONNEMENT.
  SEN_VariableEnvironnement,
};

// Options of the version texts, as bits.
enum TypeOptionTexteVersion : uint32_t {
  // No product text.
  OTV_SansProduit = 0x01,
  // The title rather than the product text.
  OTV_Titre = 0x02,
  // The platform text in brackets at the end.
  OTV_AvecPlateforme = 0x10,
};

class IInformationApplication : public virtual IInterface {
 public:
  OV_INTERFACE(IInformationApplication, IInterface, "{BA438C2C-D1FB-4457-82B3-52BF1C57E4E1}")
  virtual TypeVersion Version() = 0;
  // The product's text ("VELMO"), or the name for an application of kind GAI_Indefini.
  virtual QString TexteProduit() = 0;
  // The kind's title for the product text ("Administration Serveur VELMO").
  virtual QString Titre() = 0;
  // The product text and the version's year ("VELMO 2024").
  virtual QString TitreComplet() = 0;
  virtual QString Nom() = 0;
  // The kind's folder name ("ADMINSERVEUR"); empty for GAI_Indefini.
  virtual QString DossierGenre() = 0;
  virtual TypePaysDistribution Pays() = 0;
  // The decimal year of the version's first number; empty without a version.
  virtual QString LibelleVersion() = 0;
  virtual TypeProduitOrvane Produit() = 0;
  virtual TypePlateforme Plateforme() = 0;
  virtual TypeGenreApplicationOrvane Genre() = 0;
  // True when the distribution file was missing, unreadable or wrong.
  virtual bool InstallationIncorrecte() = 0;
  virtual TypeEnvironnementDeploiement GetEnvironnement() = 0;
  // Keeps the environment, and writes it to its source when that is the registry.
  virtual void SetEnvironnement(TypeEnvironnementDeploiement environnement) = 0;
  // The text of the identity's own version: TexteVersionProduit with its
  // version, product and kind.
  virtual QString TexteVersion(int32_t nombreNumeros, uint32_t options) = 0;
  // The text of a version with the identity's product and kind.
  virtual QString TexteVersionDe(const TypeVersion& version, int32_t nombreNumeros, uint32_t options) = 0;
  // The text of a version for a product and a kind (TypeOptionTexteVersion bits).
  virtual QString TexteVersionProduit(const TypeVersion& version, int32_t nombreNumeros, uint32_t options,
                                      TypeProduitOrvane produit, TypeGenreApplicationOrvane genre) = 0;
  // decalage + the year of a version number for the product.
  virtual int32_t AnneeDecalee(TypeProduitOrvane produit, uint32_t numero, int32_t decalage) = 0;
  // The year of a version number for the identity's product.
  virtual int32_t AnneeVersion(uint32_t numero) = 0;
  // The same as decimal text.
  virtual QString TexteAnneeVersion(uint32_t numero) = 0;
  // True when the environment has a source.
  virtual bool EnvironnementDefini() = 0;
};

}  // namespace orvane
