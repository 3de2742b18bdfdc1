// The advanced correction dialog as the rich edit sees it: the dialog's
// text operations (ISpellRichEditDialog), the factory that opens it
// (IInstanciateurSpellRichEditDialog), and the program-wide spelling state
// shared by every rich edit: the language last chosen, the factory that the
// graphical application registers at start-up, and the switch without which
// no rich edit checks. SpellCheckerNotSupported builds the message shown
// when a language cannot be checked.
//
//   if (InstanciateurCorrecteur &&
//       InstanciateurCorrecteur->OuvrirDialogueCorrection(memo, 500, rect, 0, 2, texte, corrige, {}, {}, {}, true))
//     memo->SetTexte(corrige);
//
// Main thread only.
#pragma once

#include "foundation/base/interface.h"
#include "ui/forms/orthographe/memo_orthographe.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace orvane {

class ISpellRichEditDialog : public virtual IInterface {
 public:
  OV_INTERFACE(ISpellRichEditDialog, IInterface, "{24D2F7A6-5561-45EC-B997-638061354ECD}")
  // The text loaded without change event.
  virtual void ChargerTexteDialogue(const QString& texte) = 0;
  // The text cut to the display limit.
  virtual void LireTexteDialogue(QString& texte) = 0;
  virtual bool TexteModifie() = 0;
  virtual void FixerLimiteDialogue(int32_t limite) = 0;
};

// Called when "Fermer" is chosen: true accepts the text.
using TValidationCorrecteur = std::function<bool(ISpellRichEditDialog* dialogue)>;
// Called with the dialog when it shows an error.
using TAffichageCorrecteur = std::function<void(QWidget* fiche)>;

class IInstanciateurSpellRichEditDialog : public virtual IInterface {
 public:
  OV_INTERFACE(IInstanciateurSpellRichEditDialog, IInterface, "{D6064EDB-CD6C-4F17-9C0A-56AEFBDE0985}")
  // Opens the dialog modally on the text, placed in the rectangle (screen
  // coordinates) by the two options (RectAligne's); true with the corrected
  // text when it closed with OK.
  virtual bool OuvrirDialogueCorrection(QWidget* controle, int32_t longueurMax, const QRect& rectangle,
                                        uint8_t horizontal, uint8_t vertical, const QString& texte,
                                        QString& texteCorrige, const TOnCountCharProc& compteur,
                                        const TValidationCorrecteur& validation, const TAffichageCorrecteur& affichage,
                                        bool affichageImmediat) = 0;
  // While a dialog is open: its text given back, the new one loaded; true.
  virtual bool EchangerTexteDialogue(const QString& nouveau, QString& ancien) = 0;
};

// The language tag of the dictionary last chosen in any rich edit (empty at
// start, never saved).
extern QString LangueCorrecteurCourante;
// The correction-dialog factory, set by the graphical application's start-up.
extern IPtr<IInstanciateurSpellRichEditDialog> InstanciateurCorrecteur;
// False until the graphical application's start-up switches it on.
extern bool CorrectionOrthographiqueActive;

class TGenHTML {
 public:
  // The three sentences (HTML) of a language that cannot be checked: the
  // language's name, the likely causes, and the package that installs it.
  static QString SpellCheckerNotSupported(const QString& langue, const QString& paquet);
};

// The Debian package of the engine's dictionary for the tag's language.
QString PaquetDictionnaireLangue(const QString& langue);

}  // namespace orvane
