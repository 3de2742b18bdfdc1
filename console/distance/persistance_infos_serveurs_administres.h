// The stored list of this machine's local servers: the XML file
// "ListeServeursAdministrables.xml" that the server programs of one version
// and distribution country write, one entry per installed server (its pipe
// name, names, identifier, program, version, platform, country, GUID) and
// one per installed server program. The console only reads it, drops the
// entries whose program is gone, and removes the entry of a server that the
// user deletes; every access holds the machine-wide lock of the list.
//
//   TPersistanceInfosServeursAdministres liste(identite, dossiers, identite->DossierGenre());
//   for (const TypeInfosServeurAdministre& s : liste.GetInfosServeursAdministres().InfosServeursSignales) ...
//   liste.SupprimerServeur(u"Serveur1"_qs);
//
// The file is a settings file (ROOT with VERSION, set aside when it does
// not parse):
//
//   <ROOT VERSION="2024.0.3.1"><SERVEURS><SERVEUR><NOMTUBENOMME>…</NOMTUBENOMME><NOM>…</NOM>
//     <DESCRIPTIF/><IDENTIFIANTSERVICEWINDOWS>…</IDENTIFIANTSERVICEWINDOWS><CHEMINCOMPLETEXE>…</CHEMINCOMPLETEXE>
//     <TypeVersion><Numero>2024</Numero><Numero>0</Numero></TypeVersion><PLATEFORME>win64</PLATEFORME>
//     <PAYSDISTRIBUTION>FRANCE</PAYSDISTRIBUTION><GUID>{…}</GUID></SERVEUR></SERVEURS>
//     <EXECUTABLES><EXECUTABLE><CHEMINCOMPLETEXE/><TypeVersion/><PLATEFORME/><PAYSDISTRIBUTION/></EXECUTABLE>
//   </EXECUTABLES></ROOT>
//
// Main thread only; the lock serialises the processes of the machine.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/information_application.h"
#include "foundation/values/versions.h"
#include "platform/systeme/dom_xml.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace orvane {

class IDossierSpecial;

inline constexpr char16_t kFichierListeServeursAdministrables[] = u"ListeServeursAdministrables.xml";
// The elements of the file.
inline constexpr char16_t kElementServeursListe[] = u"SERVEURS";
inline constexpr char16_t kElementServeurListe[] = u"SERVEUR";
inline constexpr char16_t kElementExecutablesListe[] = u"EXECUTABLES";
inline constexpr char16_t kElementExecutableListe[] = u"EXECUTABLE";
inline constexpr char16_t kElementNomTubeNomme[] = u"NOMTUBENOMME";
inline constexpr char16_t kElementNomServeur[] = u"NOM";
inline constexpr char16_t kElementDescriptif[] = u"DESCRIPTIF";
inline constexpr char16_t kElementIdentifiantServiceWindows[] = u"IDENTIFIANTSERVICEWINDOWS";
inline constexpr char16_t kElementCheminCompletExe[] = u"CHEMINCOMPLETEXE";
inline constexpr char16_t kElementVersion[] = u"TypeVersion";
inline constexpr char16_t kElementNumeroVersion[] = u"Numero";
inline constexpr char16_t kElementPlateforme[] = u"PLATEFORME";
inline constexpr char16_t kElementPaysDistribution[] = u"PAYSDISTRIBUTION";
inline constexpr char16_t kElementGuidServeur[] = u"GUID";

// What a platform or country name that is none of the enumeration's values reads as.
inline constexpr uint8_t kValeurEnumerationInconnue = 255;

OV_TEXTE_RESSOURCE(SVerrouListeServeursImpossible, "Impossible de prendre le verrou %s : %s");

// One server entry.
struct TypeInfosServeurAdministre {
  QString NomTubeNomme;
  QString Nom;
  QString Descriptif;
  // The server's identifier, also the name of its system service.
  QString IdentifiantServiceWindows;
  QString CheminCompletExe;
  TypeVersion Version;
  // A TypePlateforme, or kValeurEnumerationInconnue.
  uint8_t Plateforme = kValeurEnumerationInconnue;
  // A TypePaysDistribution, or kValeurEnumerationInconnue.
  uint8_t PaysDistribution = kValeurEnumerationInconnue;
  QString GUID;
  bool operator==(const TypeInfosServeurAdministre&) const = default;
};

// One server program entry.
struct TypeInfosExecutable {
  QString CheminCompletExe;
  TypeVersion Version;
  uint8_t Plateforme = kValeurEnumerationInconnue;
  uint8_t PaysDistribution = kValeurEnumerationInconnue;
  bool operator==(const TypeInfosExecutable&) const = default;
};

struct TypeInfosServeurs {
  std::vector<TypeInfosExecutable> InfosExecutables;
  std::vector<TypeInfosServeurAdministre> InfosServeursSignales;
};

// The value of a PLATEFORME or PAYSDISTRIBUTION text: the enumeration's
// value of that name (case ignored), kValeurEnumerationInconnue for any
// other text and for a text of 256 characters or more.
uint8_t LirePlateformeListe(const QString& texte);
uint8_t LirePaysDistributionListe(const QString& texte);
// The names written for them (empty for a value outside the enumeration).
QString NomPlateformeListe(uint8_t plateforme);
QString NomPaysDistributionListe(uint8_t pays);

// Reads the entries below the document element. existe tells whether a
// program path names a file: the entries whose program is gone are removed
// from the document (modifie then set); an entry whose version holds a
// Numero that is not a decimal number is left out of the result (traced)
// and stays in the document. Never raises.
TypeInfosServeurs LireInfosServeurs(const TNoeudDom& racine, const std::function<bool(const QString&)>& existe,
                                    bool& modifie);
// The server entry's element with that identifier (compared exactly) is
// removed: the first in document order. False when there is none.
bool RetirerServeurListe(const TNoeudDom& racine, const QString& identifiant);

class TPersistanceInfosServeursAdministres {
 public:
  // The file's path and the lock's name from the identity (its name,
  // version and country) and the component identifier (the kind folder of
  // the console: "ADMINSERVEUR"); the folder is created when missing.
  TPersistanceInfosServeursAdministres(IInformationApplication* identite, IDossierSpecial* dossiers,
                                       const QString& identifiantComposant);

  // The entries, in document order; entries whose program file is gone
  // are removed and the file written back. Raises when the lock cannot be
  // taken.
  TypeInfosServeurs GetInfosServeursAdministres();
  // Removes the first server entry of that identifier and writes the file:
  // whether it was written. False, and nothing written, without such an entry.
  bool SupprimerServeur(const QString& identifiant);

  const QString& NomFichier() const { return FNomFichier; }
  const QString& NomVerrou() const { return FNomVerrou; }

  // The file: the common data folder, "Orvane", the name of the folders'
  // identity, the component, its version folder, its country's code, then
  // the file name.
  static QString CheminFichier(IDossierSpecial* dossiers, const QString& identifiantComposant);
  // "Global\" with the identity's name, the component, the first two
  // numbers of its version (0 when missing) and the country's code.
  static QString NomVerrouListe(IInformationApplication* identite, const QString& identifiantComposant);

  // Runs f on the file opened as a settings file (created when missing)
  // while the lock is held (released on every path); what f answers is
  // whether to write the file back. True when it was written. Raises
  // SVerrouListeServeursImpossible when the lock cannot be taken.
  static bool AccederFichier(const QString& nomFichier, const QString& nomVerrou, const QString& texteVersion,
                             const std::function<bool(const TNoeudDom& racine)>& f);

 private:
  QString FNomFichier;
  QString FNomVerrou;
  QString FTexteVersion;
};

}  // namespace orvane
