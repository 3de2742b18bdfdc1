// The rights dialog: the entries of an SDDL text as a list of accounts, each
// allowed or denied, with a box per offered right ("Écouter", "Déléguer" for
// the URL reservations); accounts can be added by their SDDL alias or SID
// and removed. Confirming writes the text back (TDroitsSddlEditables).
//
//   QString sddl = reservation.Sddl;
//   if (TEditeurSddl::Editer(fenetre, prefixe, sddl, DroitsReservationUrl())) ...
//
// Main thread only.
#pragma once

#include "application/config_systeme/droits_sddl_editables.h"
#include "foundation/base/textes_ressources.h"

#include <QDialog>
#include <QString>

#include <vector>

class QComboBox;
class QDialogButtonBox;
class QPushButton;
class QTableWidget;

namespace orvane {

OV_TEXTE_RESSOURCE(SDroitsSur, "Autorisations pour %s");
OV_TEXTE_RESSOURCE(SCompteDroits, "Compte");
OV_TEXTE_RESSOURCE(SRefuserDroits, "Refuser");
OV_TEXTE_RESSOURCE(SAjouterCompte, "Ajouter");
OV_TEXTE_RESSOURCE(SSupprimerCompte, "Supprimer");
OV_TEXTE_RESSOURCE(SCompteInconnu, "Compte inconnu : %s");
OV_TEXTE_RESSOURCE(SDroitsIlisibles, "Ces autorisations ne peuvent pas être modifiées ici.");
OV_TEXTE_RESSOURCE(SDroitEcouter, "Écouter");
OV_TEXTE_RESSOURCE(SDroitDeleguer, "Déléguer");

// The rights offered on a URL reservation: listen (generic execute) and
// delegate (generic write).
std::vector<TypeDroitEditableSddl> DroitsReservationUrl();

class TEditeurSddl : public QDialog {
 public:
  // The object's name in the caption; a text that cannot be read leaves the
  // dialog with a notice and nothing to edit.
  TEditeurSddl(QWidget* proprietaire, const QString& objet, const QString& sddl,
               std::vector<TypeDroitEditableSddl> droits);

  // Runs the dialog modally; true, and the text rewritten, when confirmed.
  static bool Editer(QWidget* proprietaire, const QString& objet, QString& sddl,
                     std::vector<TypeDroitEditableSddl> droits);

  // The text that the dialog's state gives.
  QString Sddl() const { return FDroits.Ecrire(); }
  QTableWidget* Liste() const { return FListe; }
  QComboBox* Compte() const { return FCompte; }
  QPushButton* BoutonAjouter() const { return FAjouter; }
  QPushButton* BoutonSupprimer() const { return FSupprimer; }
  QDialogButtonBox* Boutons() const { return FBoutons; }

 private:
  void Remplir();
  void Ajouter();

  TDroitsSddlEditables FDroits;
  bool FLisible;
  bool FRemplissage = false;
  QTableWidget* FListe;
  QComboBox* FCompte;
  QPushButton* FAjouter;
  QPushButton* FSupprimer;
  QDialogButtonBox* FBoutons;
};

}  // namespace orvane
