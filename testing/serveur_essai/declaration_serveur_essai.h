// The test server's entry in the machine's stored list of local servers
// (console/distance/persistance_infos_serveurs_administres.h), written as a data
// server writes its own: under the list's lock, in the list of the console
// of this build (its version, the country FRANCE), one entry per
// identifier, replaced rather than duplicated, and removed when the server
// stops. The console then finds the server there and reaches it over its pipe.
//
//   TDeclarationServeurEssai declaration = DeclarationServeurEssai(options.scenario.declaration, tube);
//   DeclarerServeurEssai(declaration);
//   ...
//   RetirerServeurEssai(declaration.identifiant);
//
// Main thread only; the lock serialises the machine's processes.
#pragma once

#include "testing/serveur_essai/scenario_essai.h"

#include <QString>

namespace orvane {
class IAttente;
}

namespace orvane::test {

// The name the test server gives the server when the scenario does not.
inline constexpr char16_t kNomServeurDeclareEssai[] = u"Serveur d'essai";

// The entry as the stored list holds it.
struct TDeclarationServeurEssai {
  QString nomTube;
  QString nom;
  QString descriptif;
  QString identifiant;
  QString chemin;
  QString version;
  QString plateforme;
  QString pays;
};

// The pipe the server listens on when it declares itself without --tube.
QString NomTubeDeclarationEssai(const QString& identifiant);
// The identifier of the scenario, else a new GUID.
QString IdentifiantDeclarationEssai(const TDeclarationScenarioEssai& scenario);
// The entry: the scenario's values, else the server's own (the name above,
// no description, this program's path, the version of this build, win64,
// FRANCE).
TDeclarationServeurEssai DeclarationServeurEssai(const TDeclarationScenarioEssai& scenario, const QString& identifiant,
                                                 const QString& nomTube);
// Writes the entry in place of those of its identifier; raises what the
// list's access raises, false when the file could not be written.
bool DeclarerServeurEssai(const TDeclarationServeurEssai& declaration);
// Removes the entries of the identifier.
bool RetirerServeurEssai(const QString& identifiant);
// The path of the stored list of the console of this build.
QString FichierListeServeursEssai();
// Announces the server's start on the announcement pipe of the consoles of
// this build (SignalerDemarrageServeur), as a data server does once its
// entry is written; false, with the reason, when no console listens or the
// call fails.
bool SignalerDemarrageServeurEssai(IAttente* attente, QString& raison);

}  // namespace orvane::test
