// The choice of the language of the next start: what the language dialog
// shows and does, without its widgets. The list shows every offered
// language's description in order, the active one selected; validating
// needs a selected line, writes the choice for the program in the user's
// registry and answers the message to show. The running program keeps its
// language.
//
//   TChoixLangue choix(DefinitionsLangues(), u"AdminServeur"_qs, programme);
//   choix.Selectionner(1);
//   if (choix.ValiderActif()) AfficherInformation(choix.Valider(), QString());
//
// Main thread only.
#pragma once

#include "application/langues/changement_de_langue.h"
#include "foundation/base/textes_ressources.h"

#include <QString>
#include <QStringList>

namespace orvane {

OV_TEXTE_RESSOURCE_UNITE(Fiche_ChoixLangue, RS_Caption, "Choix de la langue de l'application");
OV_TEXTE_RESSOURCE_UNITE(Fiche_ChoixLangue, RS_Explication_S,
                         "Choisissez la langue dans laquelle vous souhaitez exécuter %s");
OV_TEXTE_RESSOURCE_UNITE(Fiche_ChoixLangue, RS_FichierRedemarrageNecessaire_S,
                         "La langue \"%s\" sera prise en compte au prochain démarrage de l'application.");
OV_TEXTE_RESSOURCE_UNITE(ChainesStd, RS_Valider, "&Valider");
OV_TEXTE_RESSOURCE_UNITE(ChainesStd, RS_Annuler, "&Annuler");

class TChoixLangue {
 public:
  // nomApplication goes into the explanation; programme names the registry value.
  TChoixLangue(TypeDefinitionsLangues definitions, const QString& nomApplication, const QString& programme);

  QString Titre() const;
  QString Explication() const;
  QString LibelleValider() const;
  QString LibelleAnnuler() const;
  QStringList Lignes() const;
  // The selected line, -1 for none.
  int Selection() const { return FSelection; }
  void Selectionner(int ligne);
  bool ValiderActif() const { return FSelection >= 0; }
  // Writes the selected language for the next start and answers the message
  // to show; an empty text when nothing is selected or the write failed.
  QString Valider();

 private:
  TypeDefinitionsLangues FDefinitions;
  QString FNomApplication;
  QString FProgramme;
  int FSelection = -1;
};

// Shows the language dialog modally (registered by the graphical level).
using TypeAfficherChoixLangue = void (*)();
void InstallerAfficherChoixLangue(TypeAfficherChoixLangue afficher);
void AfficherChoixLangue();
// The configuration menu shows "Langues ..." only with more than one language.
bool ChoixLangueProposee(const TypeDefinitionsLangues& definitions);

}  // namespace orvane
