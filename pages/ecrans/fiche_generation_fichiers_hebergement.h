// The hosting files command of a product-family server: the dialog
// (TFicheGenerationFichiersHebergement) asks for the school's hosting
// number, then, on "Valider", for the destination folder (proposed:
// "Hébergement de <base>" beside the base), and has the treatment generate
// the files there; existing files of an earlier generation are replaced only
// when the user agrees. GenererFichiersHebergement shows it and, after a
// success, opens the generated file's folder or shows the report.
//
//   GenererFichiersHebergement(traitement.get(), modele->GUIChoixRepertoire(false, 0).get(),
//                              u"Lycee.hvelmo"_qs, false, OptionsTremline().debug, modele->Local());
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "pages/bases/generation_fichiers_hebergement.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QString>

namespace orvane {

class IGUIChoixRepertoire;
class TGestionServeurAdministre;
class TOvButton;
class TOvCheckBox;
class TOvEdit;
class TOvLabel;

OV_TEXTE_RESSOURCE(SCaptionGenererFichiersHebergement, "Générer le fichier %s pour l'hébergement");
OV_TEXTE_RESSOURCE(SNumeroHebergement, "Veuillez spécifier votre n° d'hébergement :");
OV_TEXTE_RESSOURCE(SExplicationsNumeroHebergement,
                   "Ce dernier vous a été communiqué par fax ou par e-mail, il est aussi accessible dans la "
                   "rubrique \"Mon compte\" de la console de supervision de l'hébergement.");
OV_TEXTE_RESSOURCE(SOuvrirDossierApresGeneration, "Ouvrir le dossier à l'issue de la génération");
OV_TEXTE_RESSOURCE(SValiderHebergement, "Valider");
OV_TEXTE_RESSOURCE(SAnnulerHebergement, "Annuler");
OV_TEXTE_RESSOURCE(SDossierHebergementDe, "Hébergement de %s");
OV_TEXTE_RESSOURCE(STitreChoixDossierHebergement, "Choisir l'emplacement du répertoire de destination");
OV_TEXTE_RESSOURCE(SFichiersHebergementExistants,
                   "Des fichiers générés pour la base existent déjà. Voulez-vous les remplacer ?");

class TFicheGenerationFichiersHebergement : public TOvSkinForm {
 public:
  // serveurLocal: the proposed folder may be created on this machine.
  TFicheGenerationFichiersHebergement(ITraitementGenerationFichiersHebergement* traitement, IGUIChoixRepertoire* choix,
                                      bool avecProgression, bool serveurLocal, QWidget* proprietaire = nullptr);

  bool Succes() const { return FSucces; }
  const QString& DossierChoisi() const { return FDossierChoisi; }
  const TArrayDetailFichierGenereH& Details() const { return FDetails; }

  TOvLabel* LabelExplications() const { return FLabelExplications; }
  TOvLabel* LabelNumeroHebergement() const { return FLabelNumeroHebergement; }
  TOvEdit* EditNumeroHebergement() const { return FEditNumeroHebergement; }
  TOvCheckBox* CBOuvrirDossier() const { return FCBOuvrirDossier; }
  TOvButton* BoutonValider() const { return FBoutonValider; }
  TOvButton* BoutonAnnuler() const { return FBoutonAnnuler; }

  // The proposed folder of a base: its folder joined with "Hébergement de <name>".
  static QString DossierPropose(const QString& nomBase);

 private:
  void BoutonValiderClick();
  // The generation in the chosen folder; the modal result set.
  void Generer();

  IPtr<ITraitementGenerationFichiersHebergement> FTraitement;
  IPtr<IGUIChoixRepertoire> FChoix;
  bool FAvecProgression;
  bool FServeurLocal;
  TArrayDetailFichierGenereH FDetails;
  bool FSucces = false;
  QString FDossierChoisi;

  TOvLabel* FLabelExplications;
  TOvLabel* FLabelNumeroHebergement;
  TOvEdit* FEditNumeroHebergement;
  TOvCheckBox* FCBOuvrirDossier;
  TOvButton* FBoutonValider;
  TOvButton* FBoutonAnnuler;
};

// Shows the dialog; after a success with its box checked, opens the
// generated file's folder through the chooser; otherwise, with the report
// wanted, shows it. Always true.
bool GenererFichiersHebergement(ITraitementGenerationFichiersHebergement* traitement, IGUIChoixRepertoire* choix,
                                const QString& nomFichier, bool avecProgression, bool rapportSouhaite,
                                bool serveurLocal);

// The banner's command on a server: the treatment, the server's folder
// chooser, the loaded base's name with ".hvelmo", the report by the
// product family's debug option.
void GenererFichiersHebergementServeur(TGestionServeurAdministre* serveur);

}  // namespace orvane
