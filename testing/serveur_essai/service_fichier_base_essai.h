// The base-file services of an administered server as the test server
// publishes them (scenario "services": ["fichier_base"], scripted by the
// scenario's "fichier_base": scenario_essai.h), both contracts over the
// double of testing/services_serveur_administre_essai.h and the tree of the
// scenario's "systeme_fichiers" (without one, every call that reaches a file
// is refused). A path in the server's Windows form is
// mapped and confined as the service "systeme_fichiers" does (that service
// must be published too); an absolute POSIX path, as the local choosers
// give for a server of this machine, is accepted only below the tree's
// root. Each name is opened from its parent's descriptor without following
// links (platform/systeme/dossier_confine.h). With "fichier_appels" each call is
// one JSON line:
//
//   {"methode":"ChargerBase","fichier":"C:\\Bases\\Lycee.velmo","enregistrer_sous":"",
//    "conversion_forcee":true,"exemple":false}
//   {"methode":"ChargerBase",...,"refus":"EEXCEPTIONGFADDEMANDEENREGISTRERSOUS"}
//
// Frees itself with its proxy. Main thread only.
#pragma once

#include "communication/interlocuteurs/service_invocable.h"
#include "testing/serveur_essai/scenario_essai.h"
#include "testing/serveur_essai/services_administres_essai.h"
#include "testing/services_serveur_administre_essai.h"

#include <functional>
#include <memory>

namespace orvane::test {

class TServiceFichierBaseServeurEssai : public TServiceInvocable,
                                        public IServiceASFichierBase,
                                        public IServiceASFichierBaseTremline,
                                        public IServiceInfosFichiersServeur,
                                        public IServiceRechercheSauvegardeArchivage {
 public:
  // Raises when the scenario's root is given and cannot be opened.
  TServiceFichierBaseServeurEssai(TListeProxiesServicesInvocables* proxies, const TScenarioEssai& scenario);

  void GetInfos(TypeInfosBaseChargee& infosBaseChargee,
                TypeInfosDernieresBasesOuvertesAS& infosDerniereBaseOuvertes) override {
    FEtat->GetInfos(infosBaseChargee, infosDerniereBaseOuvertes);
  }
  void ChargerBase(const QString& nomFichier, const QString& nomFichierEnregistrerSous, bool modeConversionForcee,
                   bool contexteBaseExemple, QString& tracesDebugNetBase) override {
    FEtat->ChargerBase(nomFichier, nomFichierEnregistrerSous, modeConversionForcee, contexteBaseExemple,
                       tracesDebugNetBase);
  }
  void FermerBase() override { FEtat->FermerBase(); }
  void EnregistrerBase() override { FEtat->EnregistrerBase(); }
  void EnregistrerBaseSous(const QString& nomFichierBase) override { FEtat->EnregistrerBaseSous(nomFichierBase); }
  TBytes CreerCopieDeLaBase() override { return FEtat->CreerCopieDeLaBase(); }
  void SetMaxDernieresBasesOuvertesVisibles(int32_t max) override { FEtat->SetMaxDernieresBasesOuvertesVisibles(max); }
  void DechiffrerArchiveBase(const QString& nomArchiveChiffree, const QString& nomBaseDechiffree) override {
    FEtat->DechiffrerArchiveBase(nomArchiveChiffree, nomBaseDechiffree);
  }
  void CreerBaseVide(const TypeParametresGrilleNouvelleBase& parametrage, const QString& nomFichier) override {
    FEtat->CreerBaseVide(parametrage, nomFichier);
  }
  TBytes FabriquerArchiveBase(const QString& nomFichierBase, TypeFichiersAnnexesArchives typeFichiersSuppl,
                              int32_t nbJoursValiditeBase) override {
    return FEtat->FabriquerArchiveBase(nomFichierBase, typeFichiersSuppl, nbJoursValiditeBase);
  }
  bool DecompacterArchiveBase(const QString& nomFichierArchive, const QString& nomFichierBaseDecompactee,
                              const QString& extensionBase) override {
    return FEtat->DecompacterArchiveBase(nomFichierArchive, nomFichierBaseDecompactee, extensionBase);
  }
  QString GetNomEtablissement() override { return FEtat->GetNomEtablissement(); }
  QString GetRneEtablissement() override { return FEtat->GetRneEtablissement(); }
  void GetInfosAProposBase(QString& commentaireBase, TypeVersion& versionFichierBase,
                           TypeProduitOrvane& produitFichierBase, QString& strTailleFichier,
                           QString& strDateModification, double& dateModification, TEventsBase& eventBases,
                           bool& droitDeModifierCommentaire, TypeInfoParametresGrille& infoParametresGrille) override {
    FEtat->GetInfosAProposBase(commentaireBase, versionFichierBase, produitFichierBase, strTailleFichier,
                               strDateModification, dateModification, eventBases, droitDeModifierCommentaire,
                               infoParametresGrille);
  }
  void ModifierCommentaireBase(const QString& commentaireBase) override {
    FEtat->ModifierCommentaireBase(commentaireBase);
  }
  TypeTableauDonneesQuantitativesBaseKel GetDonneesQuantitativesBaseKel() override {
    return FEtat->GetDonneesQuantitativesBaseKel();
  }
  void FabriquerArchiveBaseLocale(const QString& nomFichierBase, const QString& nomFichierArchive,
                                  TypeFichiersAnnexesArchives typeFichiersSuppl) override {
    FEtat->FabriquerArchiveBaseLocale(nomFichierBase, nomFichierArchive, typeFichiersSuppl);
  }
  void Reserve1() override { FEtat->Reserve1(); }
  void Reserve2() override { FEtat->Reserve2(); }
  void Reserve3() override { FEtat->Reserve3(); }
  void Reserve4() override { FEtat->Reserve4(); }
  void Reserve5() override { FEtat->Reserve5(); }
  QString NomCompletBaseEnMemoire() override { return FEtat->NomCompletBaseEnMemoire(); }
  void ChangerBaseServeurEnService(const QString& nomFichierCompletACharger,
                                   const QString& nomFichierSeulOuCompletAEnregistrerSous,
                                   TypesActionAFaireAvant faireAvant) override {
    FEtat->ChangerBaseServeurEnService(nomFichierCompletACharger, nomFichierSeulOuCompletAEnregistrerSous, faireAvant);
  }
  QString CarteIdentiteBaseEnMemoire() override { return FEtat->CarteIdentiteBaseEnMemoire(); }
  void SupprimerFichier(const QString& nomFichierComplet) override { FEtat->SupprimerFichier(nomFichierComplet); }
  void CreerEtChargerBaseVideServeurEnService(const QString& nomFichierSeulOuCompletAEnregistrerSous,
                                              const TypeParametresGrilleNouvelleBase& parametres) override {
    FEtat->CreerEtChargerBaseVideServeurEnService(nomFichierSeulOuCompletAEnregistrerSous, parametres);
  }
  TypeFichiersAnnexesArchives FichiersAnnexesArchivesPertinentsBaseEnMemoire(
      TypeFichiersAnnexesArchives fichiersAnnexesArchive) override {
    return FEtat->FichiersAnnexesArchivesPertinentsBaseEnMemoire(fichiersAnnexesArchive);
  }
  void GetListeBases(std::span<const QString> tabMasqueFichierComplet, std::span<const uint8_t> tabAvecSousrepertoire,
                     TypeTableauNomsFichiers& tabNomFichierComplet, TypeTableauIndicesMasques& tabIndiceMasque,
                     TypeTableauDatesFichiers& tabDateHeureFichier) override {
    FEtat->GetListeBases(tabMasqueFichierComplet, tabAvecSousrepertoire, tabNomFichierComplet, tabIndiceMasque,
                         tabDateHeureFichier);
  }
  bool GetInfosBase(const QString& nomFichierCompletSauvegarde, const QString& nomBaseOriginale,
                    QString& carteIdentite) override {
    return FEtat->GetInfosBase(nomFichierCompletSauvegarde, nomBaseOriginale, carteIdentite);
  }

  TServiceFichierBaseEssai& Etat() const { return *FEtat; }

 protected:
  void EnregistrerProxies() override;
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  IPtr<TServiceFichierBaseEssai> FEtat;
  std::shared_ptr<TFichierAppelsEssai> FAppels;
};

// The names below the root of a POSIX path inside the root (given as it is
// or as its real path); raises Exception otherwise.
QStringList NomsCheminPosixEssai(const QString& racine, const QString& chemin);

// The tree of the scenario's "systeme_fichiers" (none without a root);
// raises when its root cannot be opened.
std::shared_ptr<plateforme::TDossierConfine> ArbreServeurEssai(const TScenarioEssai& scenario);

// The names below the tree's root of a server's path: a Windows-form path
// mapped by the published "systeme_fichiers", a POSIX one only inside the
// root; raises Exception to refuse it.
std::function<QStringList(const QString&)> ResolutionCheminServeurEssai(TListeProxiesServicesInvocables* proxies,
                                                                        const TScenarioEssai& scenario);

// The scripted refusal of a base-file call: EExceptionGestionFichierADistance,
// EExceptionGFADDemandeEnregistrerSous (by their wire names), one of the
// archive extraction results (pages/bases/erreurs_extracteur_archive.h, by its
// wire name; the version one with its "version_fichier" and
// "version_hebergee") carried by EResultat,
// or any other name for a plain serialisable exception.
std::unique_ptr<EExceptionSerialisable> CreerRefusFichierBaseEssai(const TRefusFichierBaseScenarioEssai& refus);

// The double behind the base-file service published in the list; nullptr without one.
TServiceFichierBaseEssai* FichierBaseEssai(const TListeProxiesServicesInvocables& proxies);

}  // namespace orvane::test
