#include "console/options_dynamiques/ecrans/editeur_options_liste.h"

#include "application/choix_langue.h"
#include "ui/forms/boites_dialogue.h"
#include "ui/forms/fiche_parente_pour_dialogue.h"

#include "application/message_simple.h"
#include "foundation/base/format.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QVBoxLayout>

namespace orvane {

namespace {

// A column of the editor's list: the dialog's cells; the edit action
// changes the row's option.
class TColonneOptionsListe : public TOvColonneTableau {
 public:
  TColonneOptionsListe(TOvListeTableau* liste, TDialogueOptionsListe* dialogue, int32_t colonne, const QString& titre,
                       int32_t largeur)
      : TOvColonneTableau(liste, titre, titre, largeur), FDialogue(dialogue), FColonne(colonne) {}

  TypeCelluleListe Cellule(int32_t ligne) override { return FDialogue->Cellule(ligne, FColonne); }
  void ActionEdition(int32_t ligne) override { FDialogue->EditerOption(ligne); }

 private:
  TDialogueOptionsListe* FDialogue;
  int32_t FColonne;
};

// The value entry of the options: a text field, or the list of an
// enumeration's names; a text that does not read as the option's kind is
// refused with its message and the value is left as it was.
class TSaisieValeurOption : public TObjetInterfacable, public IOptionSaisiesDiverses {
 public:
  TSaisieValeurOption() : TObjetInterfacable(true) {}

  bool SaisirValeur(TProprietes::TypeValeurProp& AValeur, const QString& ACaption, QObject* AParent,
                    const QStringList& AListeEnum, int32_t AMinEnum) override {
    QString message;
    TProprietes::TypeValeurProp essai = AValeur;
    if (!LireSaisieOption(TexteSaisieOption(AValeur, AListeEnum, AMinEnum), essai, AListeEnum, AMinEnum, message)) {
      AfficherMessage(message);
      return false;
    }
    QInputDialog saisie(qobject_cast<QWidget*>(AParent));
    saisie.setWindowTitle(ACaption);
    saisie.setLabelText(ACaption);
    const bool enumeration = AValeur.TypeProp == TProprietes::tvInteger && !AListeEnum.isEmpty();
    if (enumeration) {
      saisie.setComboBoxItems(AListeEnum);
      saisie.setComboBoxEditable(false);
    }
    saisie.setTextValue(TexteSaisieOption(AValeur, AListeEnum, AMinEnum));
    if (saisie.exec() != QDialog::Accepted) return false;
    if (!LireSaisieOption(saisie.textValue(), essai, AListeEnum, AMinEnum, message)) {
      AfficherMessage(message);
      return false;
    }
    AValeur = essai;
    return true;
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IOptionSaisiesDiverses>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

}  // namespace

TDialogueOptionsListe::TDialogueOptionsListe(const QString& ATitre, const TypeListeWrappers& AWrappers,
                                             ICommandesFichiersOptions* ACommandes, QWidget* proprietaire)
    : TOvSkinForm(proprietaire ? proprietaire : FicheParentePourDialogue(), 1),
      FWrappers(AWrappers),
      FCommandes(ACommandes),
      FSaisie(Creer<TSaisieValeurOption>()) {
  setWindowTitle(ATitre);
  for (TOptionsWrapper* wrapper : FWrappers) wrapper->SetOptionSaisiesDiverses(FSaisie.get());
  setSizeGripEnabled(true);
  for (size_t w = 0; w < FWrappers.size(); ++w) {
    FLignes.push_back({w, -1});
    for (int32_t n = 0; n < FWrappers[w]->GetNbOptions(); ++n) FLignes.push_back({w, n});
  }
  FListe = new TOvListeTableau(this);
  new TColonneOptionsListe(FListe, this, 0, SColonneOption.Charger(), 220);
  new TColonneOptionsListe(FListe, this, 1, SColonneValeur.Charger(), 160);
  new TColonneOptionsListe(FListe, this, 2, SColonneDescription.Charger(), 380);
  FListe->SetNombreLignes(static_cast<int32_t>(FLignes.size()));

  FBtnSauvegarder = new QPushButton(SBoutonSauvegarderOptions.Charger(), this);
  FBtnSupprimer = new QPushButton(SBoutonSupprimerOptions.Charger(), this);
  FBtnValider = new QPushButton(ChainesStd_RS_Valider.Charger(), this);
  FBtnAnnuler = new QPushButton(ChainesStd_RS_Annuler.Charger(), this);
  FBtnValider->setDefault(true);
  AlignerGroupeBoutons({FBtnValider, FBtnAnnuler});
  connect(FBtnSauvegarder, &QPushButton::clicked, this, [ACommandes] { ACommandes->SauvegarderFichiers(); });
  connect(FBtnSupprimer, &QPushButton::clicked, this, [this] { Supprimer(); });
  connect(FBtnValider, &QPushButton::clicked, this, [this] { SetModalResult(kResultatOk); });
  connect(FBtnAnnuler, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });

  auto* boutons = new QHBoxLayout;
  boutons->addWidget(FBtnSauvegarder);
  boutons->addWidget(FBtnSupprimer);
  boutons->addStretch();
  boutons->addWidget(FBtnValider);
  boutons->addWidget(FBtnAnnuler);
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(FListe);
  disposition->addLayout(boutons);
  resize(FListe->LargeurColonnesVisibles() + 24, 500);
}

TypeCelluleListe TDialogueOptionsListe::Cellule(int32_t ALigne, int32_t AColonne) const {
  TypeCelluleListe cellule;
  if (ALigne < 0 || static_cast<size_t>(ALigne) >= FLignes.size()) return cellule;
  const TypeLigne& ligne = FLignes[static_cast<size_t>(ALigne)];
  TOptionsWrapper* wrapper = FWrappers[ligne.Wrapper];
  if (ligne.Option < 0) {
    // A set's row: its name, in italics, over the first two columns.
    if (AColonne == 0) {
      cellule.Texte = wrapper->NomOptions();
      cellule.Italique = true;
      cellule.Fusionnee = true;
    }
    return cellule;
  }
  switch (AColonne) {
    case 0:
      cellule.Texte = wrapper->GetStrIdentifiant(ligne.Option);
      break;
    case 1:
      cellule.Texte = wrapper->GetStrValeur(ligne.Option);
      break;
    case 2:
      cellule.Texte = wrapper->GetStrDescription(ligne.Option);
      break;
    default:
      break;
  }
  return cellule;
}

void TDialogueOptionsListe::EditerOption(int32_t ALigne) {
  if (ALigne < 0 || static_cast<size_t>(ALigne) >= FLignes.size()) return;
  const TypeLigne& ligne = FLignes[static_cast<size_t>(ALigne)];
  if (ligne.Option < 0) return;
  if (FWrappers[ligne.Wrapper]->EditerOptionNumero(ligne.Option, this)) FListe->viewport()->update();
}

void TDialogueOptionsListe::Supprimer() {
  QStringList ensembles;
  for (TOptionsWrapper* wrapper : FWrappers) ensembles << u"«\u00A0"_qs + wrapper->NomOptions() + u"\u00A0»"_qs;
  if (DemanderConfirmation(Format(SConfirmationSuppressionOptions, {ensembles.join(u", "_qs)}), windowTitle()) !=
      kResultatOui)
    return;
  FCommandes->SupprimerFichiers();
}

TDialogueOptionsListe::~TDialogueOptionsListe() {
  for (TOptionsWrapper* wrapper : FWrappers) wrapper->SetOptionSaisiesDiverses(nullptr);
}

TEditeurOptionsListe::TEditeurOptionsListe() : TObjetInterfacable(true) {}

bool TEditeurOptionsListe::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IEditeurOptionsDynamiques>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

bool TEditeurOptionsListe::Editer(const QString& ATitre, const TypeListeWrappers& AWrappers,
                                  ICommandesFichiersOptions* ACommandes) {
  TDialogueOptionsListe dialogue(ATitre, AWrappers, ACommandes);
  return dialogue.ExecuterModal() == kResultatOk;
}

}  // namespace orvane
