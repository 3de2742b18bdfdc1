// The editor of the user's custom dictionaries: a combo of the dictionaries
// (the default one marked), the words of the chosen one, and buttons (or
// Insert, Delete, F2, Ctrl+A) to add, modify and delete words; "&Valider"
// writes the dictionaries that changed, "&Annuler" writes nothing.
//
//   TFormEditCustomDicts editeur(FicheParentePourDialogue());
//   editeur.ExecuterModal();
//
// Main thread only.
#pragma once

#include "ui/forms/orthographe/dictionnaires_personnalises.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <functional>

namespace orvane {

class TOvButton;
class TOvComboBox;
class TOvLabel;
class TOvListBox;

class TFormEditCustomDicts : public TOvSkinForm {
 public:
  // The dictionaries listed (default first, files read); a missing root is
  // said in a message and leaves the editor empty.
  explicit TFormEditCustomDicts(QWidget* proprietaire);
  ~TFormEditCustomDicts() override;

  // Asks a value (title, prompt, value in and out); false when cancelled.
  // Defaults to a small skinned dialog.
  std::function<bool(const QString& titre, const QString& invite, QString& valeur)> SaisirValeur;

  // The combo's dictionary chosen: its words listed.
  void ChangerDictionnaire();
  void MettreAJourBoutons();
  void Ajouter();
  void Modifier();
  void Supprimer();
  // Writes the modified dictionaries, then closes with OK.
  void Valider();

  TFileDicObj* DictionnaireCourant() const { return FCourant; }
  const TListeDictionnaires& Dictionnaires() const { return FDictionnaires; }
  TOvLabel* LblDictNames() const { return FLblDictNames; }
  TOvComboBox* CBDictNames() const { return FCombo; }
  TOvListBox* LBWords() const { return FMots; }
  TOvButton* BtnOK() const { return FBtnOK; }
  TOvButton* BtnCancel() const { return FBtnCancel; }
  TOvButton* BtnAdd() const { return FBtnAdd; }
  TOvButton* BtnMod() const { return FBtnMod; }
  TOvButton* BtnDel() const { return FBtnDel; }

 protected:
  void keyReleaseEvent(QKeyEvent* evenement) override;

 private:
  void Construire();

  TListeDictionnaires FDictionnaires;
  TFileDicObj* FCourant = nullptr;
  TOvLabel* FLblDictNames = nullptr;
  TOvComboBox* FCombo = nullptr;
  TOvListBox* FMots = nullptr;
  TOvButton* FBtnOK = nullptr;
  TOvButton* FBtnCancel = nullptr;
  TOvButton* FBtnAdd = nullptr;
  TOvButton* FBtnMod = nullptr;
  TOvButton* FBtnDel = nullptr;
};

// A small skinned dialog asking one value under a prompt; false when
// cancelled.
bool SaisirValeurDialogue(const QString& titre, const QString& invite, QString& valeur);

}  // namespace orvane
