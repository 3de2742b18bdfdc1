// The support form "Poser une question au service d'assistance": who
// writes and how to call back, the subject and the description, the
// attachments and, when offered, a copy of the base or a temporary access
// to it. It edits a TCourrierAssistanceUtile directly: each field writes
// to the support mail when it is left, so that what was typed stays
// remembered even when the user cancels. Closing with "Envoyer" runs the
// last checks: a refusal shows its message under "Envoi impossible !" and
// puts the focus on the field to correct.
//
//   TFicheEnvoiCourrierAssistance fiche(nullptr);
//   fiche.InitialiserFiche(&courrier, objSansBaseJointe, nullptr);
//   if (fiche.ExecuterModal() == kResultatOk) courrier.PreparerCopieBase(false, fiche.GetNbJours());
//
// EcransCourrierAssistance gives the support dialogue its windows (this
// form and the Internet check of the HTTP screens). Main thread only.
#pragma once

#include "assistance/courrier_assistance_utile.h"
#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QList>

#include <cstdint>

class QMenu;
class QScrollArea;
class QToolButton;

namespace orvane {

class TOvButton;
class TOvCheckBox;
class TOvEdit;
class TOvFlatBoutonImage;
class TOvFlowPanel;
class TOvHTMLViewer;
class TOvLabel;
class TOvNumericEdit;
class TOvSpellRichEdit;
class TOvTelephonesEdit;

OV_TEXTE_RESSOURCE(SCaptionEnvoiCourrierAssistance, "Poser une question au service d'assistance");
OV_TEXTE_RESSOURCE(SDeReferenceClient, "De référence client %0:s");
OV_TEXTE_RESSOURCE(SVotreNom, "Votre nom");
OV_TEXTE_RESSOURCE(SVotreEmail, "Votre e-mail");
OV_TEXTE_RESSOURCE(SVotreEtablissement, "Votre établissement");
OV_TEXTE_RESSOURCE(SNomTechnicien, "Nom du technicien si dossier en cours");
OV_TEXTE_RESSOURCE(SAAdresse, "À %0:s");
OV_TEXTE_RESSOURCE(SObjet, "Objet");
OV_TEXTE_RESSOURCE(SJoindreLeFichier, "Joindre le fichier");
OV_TEXTE_RESSOURCE(SParcourir, "Parcourir...");
OV_TEXTE_RESSOURCE(SJEnvoieUneCopie, "J'envoie une copie de ma base en pièce jointe");
OV_TEXTE_RESSOURCE(SIllisibleAuDelaDuDelai, "Au delà du délai choisi, la base deviendra illisible");
OV_TEXTE_RESSOURCE(SAutoriserAccesSAV, "Autoriser le service d'assistance d'ORVANE à accéder à ma base pendant");
OV_TEXTE_RESSOURCE(SJours, "jours");
OV_TEXTE_RESSOURCE(SRGPD, "#RGPD");
OV_TEXTE_RESSOURCE(SEnTantQueMoiMeme, "En tant que moi même");
OV_TEXTE_RESSOURCE(SJeDonneUnAccesTemporaire, "Je donne un accès temporaire à la base en service");
OV_TEXTE_RESSOURCE(SAccesInactifAuDelaDuDelai, "Au delà du délai choisi, l'accès ne fonctionnera plus");
OV_TEXTE_RESSOURCE(SEnTantQuUnAutreUtilisateur, "En tant qu'un autre utilisateur");
OV_TEXTE_RESSOURCE(SJAtteste, "J'atteste avoir eu l'autorisation des personnes citées");
OV_TEXTE_RESSOURCE(SRevoquerAccesTemporaires, "Révoquer des accès temporaires");
OV_TEXTE_RESSOURCE(SEnvoyerEnPieceJointe, "Envoyer en pièce jointe :");
OV_TEXTE_RESSOURCE(SDescriptionDuProbleme, "Description du problème :");
OV_TEXTE_RESSOURCE(SChampsObligatoires, "Les champs marqués d'un astérisque (*) sont obligatoires.");
OV_TEXTE_RESSOURCE(SBoutonAnnulerEnvoi, "Annuler");
OV_TEXTE_RESSOURCE(SBoutonEnvoyer, "Envoyer");
OV_TEXTE_RESSOURCE(SEnvoiImpossible, "Envoi impossible !");
OV_TEXTE_RESSOURCE(SChampObligatoireVide, "Un des champs obligatoires n'est pas rempli.");
OV_TEXTE_RESSOURCE(SFormatAdresseIncorrect, "Le format de votre adresse e-mail est incorrect.");
OV_TEXTE_RESSOURCE(SRenseignerNomBase, "Vous devez renseigner le nom de la base de données.");
OV_TEXTE_RESSOURCE(SBaseInexistanteOuChemin, "La base de données n'existe pas ou le chemin d'accès n'est pas correct.");
OV_TEXTE_RESSOURCE(SVerifierNomEtChemin, "Vérifier le nom et le chemin d'accès de la base.");
OV_TEXTE_RESSOURCE(SBaseDeDonneesInexistante, "Base de données inexistante !");

class TFicheEnvoiCourrierAssistance : public TOvSkinForm {
 public:
  explicit TFicheEnvoiCourrierAssistance(QWidget* proprietaire);

  // Prepares the form before it is shown: the panels shown by the option
  // and the attachments (the form shrinking by the hidden ones), the check
  // boxes of the first two ordinary attachments, the access attachment.
  void InitialiserFiche(TCourrierAssistanceUtile* courrier, TypeOptionBaseJointe optionBaseJointe,
                        IGestionnaireListeTokenSAV* gestionnaireListeToken);
  // The whole days the base copy or the access stays valid.
  int32_t GetNbJours() const;
  // The checks of a closing with "Envoyer": the fields first, then the
  // connection to the support; false keeps the form open.
  bool FormCloseQuery();
  // The hidden gesture: with Shift and Ctrl held, the support address is
  // changed in TFicheChangementAdresseContact.
  void LabelAdresseDestinataireDblClick(Qt::KeyboardModifiers modificateurs);
  // The advanced parameters: the sending method, remembered.
  void BtnParametresAvancesClick();
  void BtnParcourirClick();
  void EditNomFichierExit();
  // The list of the support's temporary accesses, with the token manager.
  void BtnListeTokenClick();

  QWidget* PanelExpediteur;
  TOvLabel* LabelReference;
  TOvLabel* LabelNom;
  TOvEdit* EditNom;
  TOvLabel* LabelEmail;
  TOvEdit* EditEmail;
  TOvLabel* LabelEtablissement;
  TOvEdit* EditEtablissement;
  TOvTelephonesEdit* PanelTelephone;
  TOvLabel* LabelAsterisqueNom;
  TOvLabel* LabelAsterisqueEmail;
  TOvLabel* LabelAsterisqueTel;
  QWidget* PanelDestinataire;
  TOvLabel* LabelNomContact;
  TOvEdit* EditNomContact;
  TOvLabel* LabelAdresseDestinataire;
  TOvEdit* EditAdresseDestinataire;
  QWidget* PanelObjet;
  TOvLabel* LabelObjet;
  TOvEdit* EditObjet;
  QWidget* PanelAccesSAV;
  QWidget* PanelEnvoiBase;
  TOvCheckBox* CBAvecBase;
  TOvEdit* EditNomFichier;
  TOvButton* BtnParcourir;
  TOvHTMLViewer* LabelEnvoiBase;
  QWidget* PanelAutorisation;
  TOvLabel* LabelAutoriserAccesSAV;
  TOvNumericEdit* EditNbJours;
  TOvLabel* LabelNbJours;
  TOvLabel* LabelRGPD;
  TOvFlatBoutonImage* MFicheChiffrement;
  QWidget* PanelAccesReseau;
  TOvCheckBox* CBAutoriserAccesEnTantQueMoiMeme;
  TOvHTMLViewer* LabelEnvoiFichierCBC;
  TOvCheckBox* CBAutoriserAccesAutresPersonnes;
  QToolButton* BtnChoixUtilisateur;
  QScrollArea* ScrlBoxUtilisateurs;
  TOvFlowPanel* FlwPanelListeAccesAutresPersonnes;
  TOvCheckBox* CBAttestationAutorisationsTiers;
  TOvLabel* LabelAsterisqueAttestation;
  TOvLabel* BtnListeToken;
  QMenu* PopUpChoixGenreUtilisateur;
  QWidget* PanelPiecesJointes;
  TOvLabel* LabelEnvoyerEnPieceJointe;
  TOvCheckBox* CBPieceJointe0;
  TOvCheckBox* CBPieceJointe1;
  QWidget* PanelDescription;
  TOvLabel* LabelDescription;
  TOvLabel* LabelAsterisqueDescription;
  TOvSpellRichEdit* MemoDescription;
  QWidget* PanelBas;
  TOvLabel* LabelObligatoire;
  TOvFlatBoutonImage* BtnParametresAvances;
  TOvButton* BtnAnnuler;
  TOvButton* BtnValider;

 protected:
  void showEvent(QShowEvent* evenement) override;
  // "Envoyer" closes only once FormCloseQuery passes; every closing first
  // writes the fields to the support mail.
  void done(int resultat) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void FormShow();
  void AppliquerChamps();
  void MontrerPanneau(QWidget* panneau, bool visible);
  void ActualiserAccesBase();
  // Shows the refusal and puts the focus on the field.
  void Refuser(const QString& message, const QString& titre, QWidget* champ);
  QList<TOvCheckBox*> CasesPiecesJointes() const { return {CBPieceJointe0, CBPieceJointe1}; }

  TCourrierAssistanceUtile* FCourrier = nullptr;
  TypeOptionBaseJointe FOptionBaseJointe = objSansBaseJointe;
  IPtr<IPieceJointeInfosAccesBaseClient> FPieceJointeAcces;
  IPtr<ISelecteurUtilisateur> FSelecteurUtilisateur;
  IPtr<IGestionnaireListeTokenSAV> FGestionnaireListeToken;
  bool FAffichee = false;
};

// The support dialogue's windows: this form, shown modally over the main
// form, and the Internet check of the HTTP screens (HTTPS, no message when
// it works).
TypeEcransCourrierAssistance EcransCourrierAssistance();

}  // namespace orvane
