// The advanced correction dialog: it walks through the errors of a text one
// by one, with the suggestions of the current error, and lets the user
// replace a word, delete a repeated one, ignore, add a word to the custom
// dictionary, edit the dictionaries, and give the corrected text back
// within the field's limit. TInstanciateurRichEditDialog opens it modally
// (the factory the graphical application registers in
// InstanciateurCorrecteur).
//
//   QString corrige;
//   if (InstanciateurCorrecteur->OuvrirDialogueCorrection(memo, 500, rect, 0, 2, texte, corrige, {}, {}, {}, true))
//     memo->SetTexte(corrige);
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "ui/forms/orthographe/dialogue_correcteur.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QListWidget>
#include <QRect>

#include <cstdint>

namespace orvane {

class TOvButton;
class TOvFlatBoutonImage;
class TOvLabel;

class TFormSpellRichEdit : public TOvSkinForm, public ISpellRichEditDialog {
 public:
  // The text in the rich edit, the limit as its display limit; placed in the
  // rectangle (screen) by the two options (0 left or top, 1 right or bottom,
  // 2 centred). Without immediate display the dialog stays out of sight
  // until an error needs the user.
  TFormSpellRichEdit(QWidget* proprietaire, const QRect& rectangle, uint8_t horizontal, uint8_t vertical,
                     const QString& texte, int32_t limite, const TOnCountCharProc& compteur,
                     TValidationCorrecteur validation, TAffichageCorrecteur affichage, bool affichageImmediat);
  ~TFormSpellRichEdit() override;

  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  void ChargerTexteDialogue(const QString& texte) override;
  void LireTexteDialogue(QString& texte) override;
  bool TexteModifie() override;
  void FixerLimiteDialogue(int32_t limite) override;

  // The current error: selected, its suggestions listed; "Fermer" when none
  // is left.
  void Next();
  // The list, the buttons and the display for an error's action.
  void AfficherEtat(plateforme::TActionCorrective action);
  // The selected entry applied (the repeated word deleted, or the word
  // replaced), then the next error.
  void Appliquer();
  // "Fermer": the limit asked about, then the validation.
  void Fermer();
  // Whether the entry is "Supprimer le mot en doublon".
  static bool EstEntreeSuppression(const QListWidgetItem* item);

  TOvSpellRichEdit* RichEditCorrecteurSaisie() const { return FRichEdit; }
  QListWidget* ListboxSuggestions() const { return FListe; }
  TOvLabel* LblNotFoundText() const { return FLblNotFoundText; }
  TOvLabel* LblSuggestions() const { return FLblSuggestions; }
  TOvButton* BtnAppliquerCorrection() const { return FBtnAppliquer; }
  TOvButton* BtnIgnoreAll() const { return FBtnIgnorer; }
  TOvButton* BtnAdd() const { return FBtnAjouter; }
  TOvButton* BtnFermer() const { return FBtnFermer; }
  TOvFlatBoutonImage* BtnDicos() const { return FBtnDicos; }
  TOvFlatBoutonImage* BtnLangues() const { return FBtnLangues; }
  // Whether the dialog is out of sight (waiting for an error).
  bool Masquee() const { return FMasquee; }

 protected:
  bool event(QEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  void PlacerALAffichage() override;

 private:
  class TDessinSuggestions;
  void Construire();
  void Activation();
  void LegendeAjouter();
  void RafraichirSelection();
  void Masquer(bool masquer);

  QRect FRectangle;
  uint8_t FHorizontal = 0;
  uint8_t FVertical = 2;
  TValidationCorrecteur FValidation;
  TAffichageCorrecteur FAffichage;
  bool FAffichageImmediat = true;
  bool FDoubleClic = false;
  bool FMasquee = false;
  TOvSpellRichEdit* FRichEdit = nullptr;
  QListWidget* FListe = nullptr;
  TOvLabel* FLblNotFoundText = nullptr;
  TOvLabel* FLblSuggestions = nullptr;
  TOvButton* FBtnAppliquer = nullptr;
  TOvButton* FBtnIgnorer = nullptr;
  TOvButton* FBtnAjouter = nullptr;
  TOvButton* FBtnFermer = nullptr;
  TOvFlatBoutonImage* FBtnDicos = nullptr;
  TOvFlatBoutonImage* FBtnLangues = nullptr;
};

class TInstanciateurRichEditDialog : public TObjetInterfacable, public IInstanciateurSpellRichEditDialog {
 public:
  TInstanciateurRichEditDialog() : TObjetInterfacable(true) {}

  bool OuvrirDialogueCorrection(QWidget* controle, int32_t longueurMax, const QRect& rectangle, uint8_t horizontal,
                                uint8_t vertical, const QString& texte, QString& texteCorrige,
                                const TOnCountCharProc& compteur, const TValidationCorrecteur& validation,
                                const TAffichageCorrecteur& affichage, bool affichageImmediat) override;
  bool EchangerTexteDialogue(const QString& nouveau, QString& ancien) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  ISpellRichEditDialog* FDialogue = nullptr;
};

}  // namespace orvane
