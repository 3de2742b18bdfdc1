// Language modules and the choice of the start language. A small INI file
// beside the program (its name with ".lng") says which module file to use,
// the languages it offers, the default language and optionally the web
// folder from which the module is refreshed. At start-up the language change
// reads it, chooses the start language (switch "Locale", then the user's and
// the machine's registry value, then "LangueParDefaut"), makes it the
// process's preferred language and, when the dictionary needs it, refreshes,
// checks and attaches the module.
//
//   ChargerModuleDeRessourcesParDefaut();
//   std::shared_ptr<const plateforme::TypeModuleRessources> m = ModuleDeRessourcesAttache();
//
// The module is data: nothing in it runs. The ".lng" file and the module
// are read as settings files are (plateforme::LireFichierRegulier): regular
// files, not reached through a final link, never waited on, bounded in
// size; anything else counts as missing. Its refresh takes HTTPS only (the
// fetcher verifies the certificate and the host), refuses addresses that
// carry credentials, and replaces the file atomically only once its digest
// matches the ".md5" text; any failure keeps the old file.
//
// Main thread only, except ModuleDeRessourcesAttache (thread-safe).
#pragma once

#include "application/langues/langues_preferees.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/interface.h"
#include "foundation/base/textes_ressources.h"
#include "platform/systeme/module_ressources.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SModuleRessourceIntrouvable, "Module de ressource introuvable");

// One language offered.
struct TypeDefinitionLangue {
  uint16_t IdLangue = 0;
  uint16_t IdLangueNeutre = 0;
  bool SeuleLangueDeCetteLangueNeutre = false;
  QString Description;
  bool Actif = false;

  static TypeDefinitionLangue Create(uint16_t idLangue, uint16_t idLangueDemarrage);
};
using TypeDefinitionsLangues = std::vector<TypeDefinitionLangue>;

// One "Module_" section of a ".lng" file.
struct TypeSectionModuleLng {
  QString Section;
  QString Fichier;
  QString Langues;
  QString LangueParDefaut;
};
// What a ".lng" file says, its module sections in file order.
struct TypeFichierLng {
  QString CheminMiseAJour;
  std::vector<TypeSectionModuleLng> Modules;
};
// Reads a ".lng" text (UTF-8): sections and keys in file order, later keys
// of a section replacing earlier ones; lines that are neither are skipped.
TypeFichierLng AnalyserFichierLng(const QByteArray& texte);

// Fetches a file over HTTPS for the refresh of the module. Implementations
// verify the peer's certificate and host name.
class IRecuperateurFichier : public virtual IInterface {
 public:
  OV_INTERFACE(IRecuperateurFichier, IInterface, "{99602F03-628C-414D-85AC-2B4B4899B706}")
  // GET of the address: true with the status code and at most tailleMax
  // bytes of body; false when no answer came.
  virtual bool Recuperer(const QString& adresse, qint64 tailleMax, int& statut, QByteArray& corps) = 0;
};

// Where the language change looks; every member has the program's value by default.
struct TypeParametresChangementDeLangue {
  // The program's full file name (its folder holds the ".lng" file and the module).
  QString Programme;
  // The program's version, the reference of the module's.
  std::array<uint32_t, 4> VersionProgramme{};
  // The refresh's fetcher; none: the module is not refreshed.
  IPtr<IRecuperateurFichier> Recuperateur;

  static TypeParametresChangementDeLangue DuProgramme();
};

class TChangementDeLangue {
 public:
  // Reads the ".lng" file and chooses the start language; raises
  // SModuleRessourceIntrouvable without a usable "Module_" section and the
  // number conversion's exception for a non-numeric language.
  explicit TChangementDeLangue(const TypeParametresChangementDeLangue& parametres);

  // Refreshes, checks and loads the module, then attaches it; true when attached.
  bool ChargerModuleDeRessources();
  // Refreshes the module file from the web folder; true when the file is up
  // to date afterwards. Never raises.
  bool MettreAJour(const QString& baseUrl);

  const QString& NomFichierDll() const { return FNomFichierDll; }
  const QString& CheminMiseAJour() const { return FCheminMiseAJour; }
  const TypeDefinitionsLangues& DefinitionsLangues() const { return FDefinitionsLangues; }
  uint16_t LangueDemarrage() const { return FLangueDemarrage; }

 private:
  TypeParametresChangementDeLangue FParametres;
  QString FNomFichierDll;
  QString FCheminMiseAJour;
  TypeDefinitionsLangues FDefinitionsLangues;
  uint16_t FLangueDemarrage = 0;
};

// The process's language change, created on first call (with the program's
// parameters, unless DefinirParametresChangementDeLangue gave others).
TChangementDeLangue& ChangementDeLangue();
// Parameters of the next creation (tests, and the program to give its fetcher).
void DefinirParametresChangementDeLangue(const TypeParametresChangementDeLangue& parametres);
TypeDefinitionsLangues DefinitionsLangues();
// ChargerModuleDeRessources of the process's language change; false (never
// raises) when it cannot be created.
bool ChargerModuleDeRessourcesParDefaut();
// The attached module, or null.
std::shared_ptr<const plateforme::TypeModuleRessources> ModuleDeRessourcesAttache();
// Attaches that module (null: none) in place of the one loaded by the
// language change (the tests' own modules).
void AttacherModuleDeRessources(std::shared_ptr<const plateforme::TypeModuleRessources> module);
// Frees the language change and detaches the module.
void LibererChangementDeLangue();

// The start language kept for the program under "Software\Orvane\Locales",
// in the user's registry for racine 0, else the machine's.
bool EcrireLangueRegistre(int racine, const QString& nomProgramme, uint16_t idLangue);
bool LireLangueRegistre(int racine, const QString& nomProgramme, uint16_t& idLangue);

}  // namespace orvane
