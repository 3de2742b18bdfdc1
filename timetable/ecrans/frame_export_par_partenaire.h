// Where the ENT export of the chosen platform goes (TFrameExportParPartenaire):
// a URL or a folder of the administered server, one for all establishments
// or, for a base with several, one per establishment. The frame keeps every
// establishment's settings while the dialog is open, shows what the platform
// declared about its URL, checks the input and writes every establishment.
//
//   frame->Initialiser(choix, export, socle, [&] { MettreAJourBoutons(); }, true);
//   frame->ChargerSocle(socle, infos);
//   frame->SetExportActif(actif); frame->Collecter();
//   const QList<uint32_t> echecs = frame->Enregistrer(filtres, 0);
//
// Main thread only.
#pragma once

#include "timetable/ecrans/saisie_pour_un_etablissement.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/values/date_time.h"
#include "ui/forms/fiches/cadre.h"

#include <QList>

namespace orvane {

class TOvRadioButton;
class TOvCheckBox;

OV_TEXTE_RESSOURCE(SExporter, "Exporter");
OV_TEXTE_RESSOURCE(SEmploiDuTempsALaSemaine, "Emploi du temps à la semaine");
OV_TEXTE_RESSOURCE(SVersURL, "Vers URL :");
OV_TEXTE_RESSOURCE(SUneURLParEtablissement, "Une URL par établissement");
OV_TEXTE_RESSOURCE(SDansUnRepertoire, "Dans un répertoire");
OV_TEXTE_RESSOURCE(SUnRepertoireParEtablissement, "Un répertoire par établissement");
OV_TEXTE_RESSOURCE(SPartenairePasDURL, "Le partenaire n'a pas renseigné d'URL pour cet export.");
OV_TEXTE_RESSOURCE(SURLFixeeParLePartenaire, "URL fixée par le partenaire");
OV_TEXTE_RESSOURCE(SContacterPartenaireRemplirURL, "Contacter le partenaire pour remplir cette URL");
OV_TEXTE_RESSOURCE(SContacterPartenaireCompleterURL, "Contacter le partenaire pour compléter ce modèle d'URL");
OV_TEXTE_RESSOURCE(SRepertoireInexistantOuInaccessible,
                   "Le répertoire %s n'existe pas ou n'est pas accessible en écriture");
OV_TEXTE_RESSOURCE(SChoixRepertoireObligatoire, "Choix du répertoire obligatoire pour activer l'export");
OV_TEXTE_RESSOURCE(SChoixRepertoireExport, "Choix du répertoire d'export");
OV_TEXTE_RESSOURCE_NOMME(SValiderRepertoireExport, SValiderRepertoire, "&Valider");

// What a platform declared about its URL.
enum class TypeEtatURLSocle : uint8_t {
  Aucune,      // no URL and none may be entered
  Fixee,       // a URL the user cannot change
  ARemplir,    // no URL, one must be entered
  ACompleter,  // a template to complete
};
TypeEtatURLSocle EtatURLSocle(const TypeInformationsSocleENT& infos);

class TFrameExportParPartenaire : public TOvSkinFrame {
 public:
  explicit TFrameExportParPartenaire(QWidget* proprietaire = nullptr);
  ~TFrameExportParPartenaire() override;

  using TOvSkinFrame::Initialiser;

  void Initialiser(IGUIChoixRepertoire* choixRepertoire, IExportVelmoVersENT* infoExportENT, const QString& socleENT,
                   std::function<void()> surModification, bool automatique);
  void ChargerSocle(const QString& socleENT, const TypeInformationsSocleENT& infosSocle);
  void Actualiser(bool actif);
  bool ParametresValides() const;
  bool URLChoisie() const;
  void SetExportActif(bool actif) { FExportActif = actif; }
  void Collecter();
  // Writes every establishment's settings with those conditions and that
  // date; answers the establishments whose write failed, in order.
  QList<uint32_t> Enregistrer(TypeFiltresImportExport filtres, TDateTime date);
  // The establishments that a save would leave without a destination while
  // switched on (a row left empty or in error), by name.
  QStringList EtablissementsSansDestination() const;
  int32_t HauteurNecessaire() const { return FHauteurNecessaire; }
  const TypeTableParamEtab& Parametres() const { return FParametres; }

  // The handlers, as the controls run them.
  void RBVersURLClick();
  void RBVersUnDirClick();
  void CBParEtabClick();
  void BtnParcourirClick();

  TOvRadioButton* RBVersURL() const { return FRBVersURL; }
  TOvRadioButton* RBVersUnDir() const { return FRBVersUnDir; }
  TOvEdit* EditURL() const { return FEditURL; }
  TOvEdit* EditPath() const { return FEditPath; }
  TOvLabel* LabelInfoUrl() const { return FLabelInfoUrl; }
  TOvLabel* LabelPasURL() const { return FLabelPasURL; }
  TOvCheckBox* CBUneUrlParEtab() const { return FCBUneUrlParEtab; }
  TOvCheckBox* CBUnDirParEtab() const { return FCBUnDirParEtab; }
  TOvSkinPanel* PanelURLParEtab() const { return FPanelURLParEtab; }
  TOvSkinPanel* PanelDirParEtab() const { return FPanelDirParEtab; }
  TOvFlatBoutonImage* BtnParcourir() const { return FBtnParcourir; }
  TTableauSaisieURLPourLesEtablissements* TableauURL() const { return FTableauURL.get(); }
  TTableauSaisiePathPourLesEtablissements* TableauPath() const { return FTableauPath.get(); }

 private:
  bool RepertoireChoisi() const;
  bool RepertoireUnique() const;
  bool RepertoireParEtab() const;
  bool URLUnique() const;
  bool URLParEtab() const;
  bool URLModifiable() const { return FInfosSocle.URLModifiable; }
  void VerifierURL();
  void VerifierRepertoire();
  void Disposer();
  // Every establishment as the single destination writes it.
  void EcrireDestinationUnique(TypeExportDestination destination, const QString& valeur);

  TOvSkinPanel* FPanelLabelEtab;
  TOvLabel* FLabelExporter;
  TOvCheckBox* FCBVelmoALaSemaine;
  TOvSkinPanel* FPanelURL;
  TOvSkinPanel* FPanelURL1Etab;
  TOvRadioButton* FRBVersURL;
  TOvEdit* FEditURL;
  TOvLabel* FLabelInfoUrl;
  TOvLabel* FLabelPasURL;
  TOvSkinPanel* FPanelURLParEtab;
  TOvCheckBox* FCBUneUrlParEtab;
  TOvSkinPanel* FPanelDir;
  TOvSkinPanel* FPanelDir1Etab;
  TOvRadioButton* FRBVersUnDir;
  TOvEdit* FEditPath;
  TOvFlatBoutonImage* FBtnParcourir;
  TOvSkinPanel* FPanelDirParEtab;
  TOvCheckBox* FCBUnDirParEtab;

  bool FAutomatique = false;
  bool FExportActif = true;
  IPtr<IExportVelmoVersENT> FInfoExportENT;
  IPtr<IGUIChoixRepertoire> FChoixRepertoire;
  std::function<void()> FSurModification;
  QString FSocleENT;
  TypeInformationsSocleENT FInfosSocle;
  TypeTableParamEtab FParametres;
  TypeExportationNewPourENT FParamPrincipal;
  std::unique_ptr<TTableauSaisieURLPourLesEtablissements> FTableauURL;
  std::unique_ptr<TTableauSaisiePathPourLesEtablissements> FTableauPath;
  bool FPlusieursEtablissements = false;
  int32_t FHauteurNecessaire = 0;
};

}  // namespace orvane
