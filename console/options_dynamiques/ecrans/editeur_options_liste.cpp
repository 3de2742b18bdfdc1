/*
 * Shows the options of several wrappers as one flat list in a modal dialog and changes them in
 * place. The constructor builds a row table that maps each list row to a wrapper and an option
 * number, and both cell texts and edits go through that table. Texts are read from the wrapper on
 * request, so a successful edit needs no more than a repaint. The dialog lends the wrappers its
 * value entry for as long as it lives, and passes save and delete requests to the caller's command
 * object. The modal result tells the caller whether to use the edits.
 */
#include "console/options_dynamiques/ecrans/editeur_options_liste.h"

#include "application/langues/choix_langue.h"
#include "ui/forms/dialogues/boites_dialogue.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/drawing/touches_virtuelles.h"
#include "ui/lists/info_colonne_client_graphique.h"
#include "ui/lists/orvane_liste.h"

#include "application/messages/message_simple.h"
#include "foundation/base/format.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QVBoxLayout>

namespace orvane {

namespace {

// A column of the editor's list: the dialog's cells.
class TColonneOptionsListe : public TOvInfoColonneLigne {
 public:
  // The dialog is held as a plain pointer, so a column must not be used after its dialog is gone.
  TColonneOptionsListe(TDialogueOptionsListe* dialogue, int32_t colonne) : FDialogue(dialogue), FColonne(colonne) {}

  // ligne counts from 0 here, like the dialog's row table, whereas the list's selection counts
  // from 1.
  TypeCelluleLigne CelluleLigne(int32_t ligne) override { return FDialogue->Cellule(ligne, FColonne); }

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
    // The current value is first put through the same reading as a typed one, before any window
    // opens: a kind that cannot be typed is refused here with its message. The copy matters
    // because LireSaisieOption chooses its conversion by the kind already held in the value.
    TProprietes::TypeValeurProp essai = AValeur;
    if (!LireSaisieOption(TexteSaisieOption(AValeur, AListeEnum, AMinEnum), essai, AListeEnum, AMinEnum, message)) {
      AfficherMessage(message);
      return false;
    }
    QInputDialog saisie(qobject_cast<QWidget*>(AParent));
    saisie.setWindowTitle(ACaption);
    saisie.setLabelText(ACaption);
    // An integer without names is typed as a plain number; only one with names gets the drop-down.
    const bool enumeration = AValeur.TypeProp == TProprietes::tvInteger && !AListeEnum.isEmpty();
    if (enumeration) {
      saisie.setComboBoxItems(AListeEnum);
      saisie.setComboBoxEditable(false);
    }
    // Set after the items, so that the current name is selected in the filled drop-down instead of
    // its first entry.
    saisie.setTextValue(TexteSaisieOption(AValeur, AListeEnum, AMinEnum));
    // Cancel answers false like a refusal. AValeur is assigned only at the very end, so neither
    // leaves anything to repaint.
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

// The wrappers and ACommandes remain the caller's and must outlive the dialog, whose destructor
// still calls the wrappers. Without an owner the form is placed under FicheParentePourDialogue().
TDialogueOptionsListe::TDialogueOptionsListe(const QString& ATitre, const TypeListeWrappers& AWrappers,
                                             ICommandesFichiersOptions* ACommandes, QWidget* proprietaire)
    : TOvSkinForm(proprietaire ? proprietaire : FicheParentePourDialogue(), 1),
      FWrappers(AWrappers),
      FCommandes(ACommandes),
      FSaisie(Creer<TSaisieValeurOption>()) {
  setWindowTitle(ATitre);
  // One entry object serves all the wrappers, and FSaisie keeps it alive until the destructor has
  // taken it back from them.
  for (TOptionsWrapper* wrapper : FWrappers) wrapper->SetOptionSaisiesDiverses(FSaisie.get());
  setSizeGripEnabled(true);
  // Two sets with 3 options and 1 option give six rows: {0,-1}, {0,0}, {0,1}, {0,2}, {1,-1},
  // {1,0}. A set without options still gets its own row.
  for (size_t w = 0; w < FWrappers.size(); ++w) {
    FLignes.push_back({w, -1});
    for (int32_t n = 0; n < FWrappers[w]->GetNbOptions(); ++n) FLignes.push_back({w, n});
  }
  FListe = new TOvSkinListe(this);
  FListe->setObjectName(u"ListeOptions"_qs);
  // The number passed last is the one Cellule switches on, so the calls below and that switch must
  // change together.
  const auto colonne = [this](int32_t numero, const QString& titre, int32_t largeur) {
    TOvInfoColonneClientGraphique::CreateTitre<TColonneOptionsListe>(FListe, nullptr, titre, titre, titre, largeur,
                                                                     QString(), false, nullptr, this, numero);
  };
  colonne(0, SColonneOption.Charger(), 220);
  colonne(1, SColonneValeur.Charger(), 160);
  colonne(2, SColonneDescription.Charger(), 380);
  FListe->SetFixedCols(0);
  // Taken once the table is complete; the list must have exactly one row per table entry, set rows
  // included.
  FListe->SetNombreLignes(static_cast<int32_t>(FLignes.size()));
  // The edit action: a double click or Enter on an option's row changes it.
  FListe->OnDblClick = [this](QObject*) {
    // The list numbers its selected rows from 1 and the table from 0: selected row 4 edits
    // FLignes[3]. The count is tested first because there may be no selection to read.
    if (FListe->NombreLignesSelectionnees() > 0) EditerOption(FListe->GetLigneSelectionnee(1) - 1);
  };
  FListe->OnKeyDown = [this](QObject*, uint16_t& touche, Qt::KeyboardModifiers) {
    if (touche == VK_RETURN && FListe->NombreLignesSelectionnees() > 0)
      EditerOption(FListe->GetLigneSelectionnee(1) - 1);
  };

  FBtnSauvegarder = new QPushButton(SBoutonSauvegarderOptions.Charger(), this);
  FBtnSupprimer = new QPushButton(SBoutonSupprimerOptions.Charger(), this);
  FBtnValider = new QPushButton(ChainesStd_RS_Valider.Charger(), this);
  FBtnAnnuler = new QPushButton(ChainesStd_RS_Annuler.Charger(), this);
  FBtnValider->setDefault(true);
  AlignerGroupeBoutons({FBtnValider, FBtnAnnuler});
  // The two file commands leave the dialog open; of these four buttons only the last two set a
  // modal result.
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
  resize(FListe->LargeurTotaleColonnes() + 24, 500);
}

TypeCelluleLigne TDialogueOptionsListe::Cellule(int32_t ALigne, int32_t AColonne) const {
  TypeCelluleLigne cellule;
  // A row outside the table gets this blank, left-aligned cell.
  cellule.Infos = TypeInfosCell::CreateStd(QString(), kAlignementGauche, QString());
  if (ALigne < 0 || static_cast<size_t>(ALigne) >= FLignes.size()) return cellule;
  const TypeLigne& ligne = FLignes[static_cast<size_t>(ALigne)];
  TOptionsWrapper* wrapper = FWrappers[ligne.Wrapper];
  // A reference into the cell, so the assignments below fill the very cell that is returned.
  QString& texte = cellule.Infos.FTexte;
  if (ligne.Option < 0) {
    // A set's row: its name, in italics, over the first two columns.
    if (AColonne == 0) {
      texte = wrapper->NomOptions();
      cellule.Infos.SetFontStyle(fsItalic);
      cellule.Etendue = true;
    }
    // The other columns of a set's row stay blank, and returning here keeps option number -1 away
    // from the wrapper's getters.
    return cellule;
  }
  switch (AColonne) {
    case 0: texte = wrapper->GetStrIdentifiant(ligne.Option); break;
    case 1: texte = wrapper->GetStrValeur(ligne.Option); break;
    case 2: texte = wrapper->GetStrDescription(ligne.Option); break;
    default: break;
  }
  return cellule;
}

void TDialogueOptionsListe::EditerOption(int32_t ALigne) {
  if (ALigne < 0 || static_cast<size_t>(ALigne) >= FLignes.size()) return;
  const TypeLigne& ligne = FLignes[static_cast<size_t>(ALigne)];
  if (ligne.Option < 0) return;
  // The dialog is passed as parent for the entry window. Only a true answer repaints, since a
  // cancelled or refused entry changes no text.
  if (FWrappers[ligne.Wrapper]->EditerOptionNumero(ligne.Option, this)) FListe->Invalidate();
}

void TDialogueOptionsListe::Supprimer() {
  QStringList ensembles;
  // The no-break spaces keep each quotation mark on the same line as the name it encloses.
  for (TOptionsWrapper* wrapper : FWrappers) ensembles << u"«\u00A0"_qs + wrapper->NomOptions() + u"\u00A0»"_qs;
  // Any answer other than yes returns before the command object is called.
  if (DemanderConfirmation(Format(SConfirmationSuppressionOptions, {ensembles.join(u", "_qs)}), windowTitle()) !=
      kResultatOui)
    return;
  FCommandes->SupprimerFichiers();
}

// The wrappers live on after the dialog, so they must let go of the entry here, before FSaisie is
// released with the other members.
TDialogueOptionsListe::~TDialogueOptionsListe() {
  for (TOptionsWrapper* wrapper : FWrappers) wrapper->SetOptionSaisiesDiverses(nullptr);
}

TEditeurOptionsListe::TEditeurOptionsListe() : TObjetInterfacable(true) {}

bool TEditeurOptionsListe::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IEditeurOptionsDynamiques>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

bool TEditeurOptionsListe::Editer(const QString& ATitre, const TypeListeWrappers& AWrappers,
                                  ICommandesFichiersOptions* ACommandes) {
  // A local dialog, so its destructor has detached the value entry from the wrappers before the
  // caller goes on. Edits have already reached the wrappers' trees by then, even on cancel; the
  // answer tells the caller whether to take them.
  TDialogueOptionsListe dialogue(ATitre, AWrappers, ACommandes);
  return dialogue.ExecuterModal() == kResultatOk;
}

}  // namespace orvane
