// What the configuration mode is asked to do (folder rights, web
// reservations and certificate bindings, one service action), and the text
// form in which the console hands it to an elevated copy of itself as one
// command-line argument ("CAW3;..."). The elevated side trusts nothing it
// receives: LireParamConfigAdminWindowsEleve decodes and checks every field
// and refuses the whole text on the first failure.
//
//   TypeParamConfigAdminWindows p;
//   p.Titre = u"Attribution des droits"_qs;
//   const QString texte = EncoderParamConfigAdminWindows(p);   // "CAW3;0;0;00;Attribution des droits;..."
//   p = DecoderParamConfigAdminWindows(texte);
//
// Plain values and pure functions: usable from any thread.
#pragma once

#include "foundation/base/textes_ressources.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SParametreIncorrect, "Paramètre incorrect");
OV_TEXTE_RESSOURCE(SValeurBooleenneIncorrecte, "'%s' n'est pas une valeur booléenne correcte");
OV_TEXTE_RESSOURCE(SValeurEntiereIncorrecte, "'%s' n'est pas une valeur entière correcte");

// The tabs of the configuration window.
enum TypeAffichageConfigAdminWindows : uint8_t {
  cawServeurHttp = 0,  // URL reservations and certificate bindings
  cawServices = 1,     // the services of the maker
};
// A set of TypeAffichageConfigAdminWindows: bit n for the value n.
using TypeAffichagesConfigAdminWindows = uint8_t;
inline constexpr TypeAffichagesConfigAdminWindows kAffichagesTous = 0x03;

constexpr TypeAffichagesConfigAdminWindows Affichage(TypeAffichageConfigAdminWindows a) {
  return static_cast<TypeAffichagesConfigAdminWindows>(1u << a);
}
constexpr bool Contient(TypeAffichagesConfigAdminWindows ensemble, TypeAffichageConfigAdminWindows a) {
  return (ensemble & Affichage(a)) != 0;
}

// A service action, in the order of their values.
enum TypeGenreActionServiceWindows : uint8_t {
  GASW_Aucune = 0,
  GASW_Creation = 1,
  GASW_CreationDemarrage = 2,
  GASW_Suppression = 3,
  GASW_SuppressionServicesWindowsOrvane = 4,  // every service of the maker whose title matches CritereTitre
  GASW_Demarrage = 5,
  GASW_Arret = 6,
};

// The value's name ("GASW_Creation"); the name of an action, GASW_Aucune for
// a name outside the seven.
QString NomGenreActionServiceWindows(TypeGenreActionServiceWindows action);
TypeGenreActionServiceWindows GenreActionServiceWindowsDeNom(const QString& nom);

struct TypeParamGestionServiceWindows {
  TypeGenreActionServiceWindows Action = GASW_Aucune;
  QString NomApplication;  // the application's name, in the success messages
  QString Identifiant;     // the service name
  QString Titre;
  QString Description;
  QString Executable;  // full path of the service's program
  QString LigneDeCommande;
  QString CritereTitre;
  QStringList Dependances;

  bool operator==(const TypeParamGestionServiceWindows&) const = default;
};

struct TypeParamConfigAdminWindows {
  bool ModeSilencieux = false;       // no message after the service action
  bool SansMessageReussite = false;  // no success message after it
  TypeAffichagesConfigAdminWindows Affichages = 0;
  QString Titre;  // the window's caption
  bool SignalementSvcMiseAJour = false;
  // A folder whose rights are to be given to the console's users; empty for none.
  QString DossierConfig;
  bool ChangerConfigHttpSysteme = false;
  QString UrlAReserver;
  // Reservations whose path starts with it are shown on green.
  QString FiltreReservations;
  QString HotePourLiaisonSni;
  TypeParamGestionServiceWindows ServiceWindows;

  bool operator==(const TypeParamConfigAdminWindows&) const = default;
};

// The "CAW3" text: 20 fields joined with ";" as separator and "\" as escape,
// the dependencies joined the same way into the last field.
QString EncoderParamConfigAdminWindows(const TypeParamConfigAdminWindows& parametres);

// Reads a "CAW3" text. Raises "Paramètre incorrect" unless it has exactly 20
// fields with "CAW3" first, or when the tabs are not a hexadecimal value of
// 0 to 3; "Chaîne de caractères tronquée" for a bad escape; EConvertError for
// a Boolean field that is neither a number nor True/False, or tabs that are
// not hexadecimal. An unknown action name gives GASW_Aucune.
TypeParamConfigAdminWindows DecoderParamConfigAdminWindows(const QString& texte);

// What the elevated side accepts, besides the form of each field.
struct TypeContraintesParamConfigAdminWindows {
  // The product's machine data folder: DossierConfig must lie below it.
  QString RacineDonnees;
  // The installation folder: a service's program must lie below it.
  QString DossierInstallation;
  // The owner that the program and its folders must have (root).
  uint32_t ProprietaireAttendu = 0;
};

// The longest parameter text accepted, in UTF-16 units.
inline constexpr qsizetype kTailleMaxParamConfigAdminWindows = 16 * 1024;

// The constraints of this machine: the maker's folder under the machine data
// root, the folder of the running program, root.
TypeContraintesParamConfigAdminWindows ContraintesParamConfigAdminWindows();

// Raises "Paramètre incorrect" when a field could make the elevated side act
// outside what the console may ask: DossierConfig (one final "/" allowed)
// not an absolute, clean path at or below RacineDonnees, or reached through
// a link below it; Executable
// not an absolute clean path below DossierInstallation, not a regular file,
// a link, not owned by ProprietaireAttendu or writable by others than its
// owner (the file and each folder between it and DossierInstallation); a
// double quote or a control character in a name, title, description,
// criterion, dependency or filter; a control character or an unbalanced
// double quote in the command line; UrlAReserver not an http
// or https prefix ending with "/"; HotePourLiaisonSni not a host name.
void ValiderParamConfigAdminWindows(const TypeParamConfigAdminWindows& parametres,
                                    const TypeContraintesParamConfigAdminWindows& contraintes);

// What the elevated side runs first: the size cap, the decoding, then the
// checks above. Failures raise as they do.
TypeParamConfigAdminWindows LireParamConfigAdminWindowsEleve(const QString& texte,
                                                             const TypeContraintesParamConfigAdminWindows& contraintes);

}  // namespace orvane
