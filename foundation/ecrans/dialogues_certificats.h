// The certificate dialogs of the system, over the certificate stores: the
// import dialog that puts the certificates of a file into a given store,
// the dialog that shows one certificate, and the dialog that lets the
// administrator choose a certificate of a store. They are the system's
// plain dialogs, not skinned forms. The Windows-configuration mode uses
// them on the machine's "MY" store, the certificate-import mode runs the
// import on the same store, and the delegation settings choose and import
// certificates with them.
//
//   AssistantImportCertificat(fenetre, SImportDeCertificats.Charger(), magasin.get(), true);
//   IPtr<ICertificat> choisi = DialogueChoixCertificat(magasin.get(), fenetre);   // nil when cancelled
//   if (choisi) AfficherCertificat(choisi.get(), fenetre);
//
// Each routine runs its dialog modally and leaves nothing open when it
// returns. Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "foundation/crypto/magasin_certificats.h"

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace orvane {

// The title that the Windows-configuration and certificate-import modes give the import dialog.
OV_TEXTE_RESSOURCE(SImportDeCertificats, "Import de certificats");

OV_TEXTE_RESSOURCE(SFichierAImporter, "Fichier à importer :");
OV_TEXTE_RESSOURCE_NOMME(SParcourirCertificats, SParcourir, "Parcourir...");
OV_TEXTE_RESSOURCE(SMotDePasseFichierPfx, "Mot de passe (fichier PFX) :");
OV_TEXTE_RESSOURCE(SMagasinDestination, "Magasin de destination :");
OV_TEXTE_RESSOURCE(SMagasinOrdinateurLocal, "%s (ordinateur local)");
OV_TEXTE_RESSOURCE(SMagasinUtilisateurActuel, "%s (utilisateur actuel)");
OV_TEXTE_RESSOURCE(SFiltreFichiersCertificats,
                   "Certificats (*.pfx *.p12 *.cer *.crt *.der *.pem);;Tous les fichiers (*)");
OV_TEXTE_RESSOURCE(SCertificat, "Certificat");
OV_TEXTE_RESSOURCE(SDelivreA, "Délivré à");
OV_TEXTE_RESSOURCE(SDelivrePar, "Délivré par");
OV_TEXTE_RESSOURCE(SDateExpiration, "Date d'expiration");
OV_TEXTE_RESSOURCE(SNomConvivial, "Nom convivial");
OV_TEXTE_RESSOURCE(SValidite, "Validité");
OV_TEXTE_RESSOURCE(SPeriodeValidite, "du %0:s au %1:s");
OV_TEXTE_RESSOURCE(SEmpreinteSha1, "Empreinte numérique (SHA-1)");
OV_TEXTE_RESSOURCE(SRolesCertificat, "Rôles");
OV_TEXTE_RESSOURCE(SRoleAuthentificationServeur, "Authentification du serveur");
OV_TEXTE_RESSOURCE(SRoleAuthentificationClient, "Authentification du client");
OV_TEXTE_RESSOURCE(SClePriveeAssociee, "Vous avez une clé privée qui correspond à ce certificat.");
OV_TEXTE_RESSOURCE(SSelectionnerCertificat, "Sélectionner un certificat");
OV_TEXTE_RESSOURCE(SSelectionnezCertificat, "Sélectionnez le certificat que vous voulez utiliser.");
OV_TEXTE_RESSOURCE(SAfficherCertificat, "Afficher le certificat");

// Imports the certificates of a file that the administrator chooses into the
// store, which the dialog shows and does not let change: the machine's
// stores when ordinateurLocal, the current user's otherwise (the private
// key of a PFX is kept there too). The dialog's outcome is not reported.
void AssistantImportCertificat(QWidget* proprietaire, const QString& titre, IMagasinCertificats* magasin,
                               bool ordinateurLocal);
// Shows the certificate; nothing in it can be changed.
void AfficherCertificat(ICertificat* certificat, QWidget* proprietaire);
// The certificate that the administrator chooses in the store; nil when
// the dialog is cancelled.
IPtr<ICertificat> DialogueChoixCertificat(IMagasinCertificats* magasin, QWidget* proprietaire);

// The dialogs themselves, for the routines above and for tests.

class TDialogueImportCertificats : public QDialog {
 public:
  TDialogueImportCertificats(QWidget* proprietaire, const QString& titre, IMagasinCertificats* magasin,
                             bool ordinateurLocal);

  QLineEdit* ChampFichier() const { return FFichier; }
  QLineEdit* ChampMotDePasse() const { return FMotDePasse; }
  QLabel* Destination() const { return FDestination; }
  QLabel* Erreur() const { return FErreur; }
  QDialogButtonBox* Boutons() const { return FBoutons; }
  // Imports the chosen file and closes the dialog; on failure shows why and stays open.
  void Importer();

 private:
  IPtr<IMagasinCertificats> FMagasin;
  bool FOrdinateurLocal;
  QLineEdit* FFichier;
  QLineEdit* FMotDePasse;
  QLabel* FDestination;
  QLabel* FErreur;
  QDialogButtonBox* FBoutons;
};

class TDialogueDetailsCertificat : public QDialog {
 public:
  TDialogueDetailsCertificat(ICertificat* certificat, QWidget* proprietaire);
  // The text shown for a field (SDelivreA ...); empty when the dialog has no such field.
  QString Valeur(const TexteRessource& champ) const;

 private:
  QWidget* FChamps;
};

class TDialogueChoixCertificat : public QDialog {
 public:
  TDialogueChoixCertificat(IMagasinCertificats* magasin, QWidget* proprietaire);

  QTreeWidget* Liste() const { return FListe; }
  QDialogButtonBox* Boutons() const { return FBoutons; }
  QPushButton* BoutonAfficher() const { return FAfficher; }
  // The certificate selected in the list; nil when none.
  IPtr<ICertificat> Selection() const;

 private:
  TypeTableauCertificats FCertificats;
  QTreeWidget* FListe;
  QDialogButtonBox* FBoutons;
  QPushButton* FAfficher;
};

}  // namespace orvane
