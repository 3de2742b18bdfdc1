/*
 * Builds a small modal dialog with two text fields and hands the typed texts back to the caller.
 * SaisirLibelles creates it, fills it with InitialiserLibelles, runs it and reads GetNom and
 * GetDescriptif on kResultatOk alone. The name field's textChanged signal drives EditNomChange,
 * which decides whether the confirming button can be pressed. An event filter on both fields
 * passes a plain Escape to the form itself.
 */
#include "console/ecrans/fiche_saisie_libelles_serveur.h"

#include "application/messages/message_simple.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/controls/gestion_saisies.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/dialogues/boites_dialogue.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <QEvent>
#include <QKeyEvent>

namespace orvane {

namespace {

// The client area and the minimum size (96-DPI pixels).
constexpr int kLargeurClientLibelles = 400;
constexpr int kHauteurClientLibelles = 114;
constexpr int kTailleMin = 100;
// With a left margin of 8, the fields end at 393 of the 400 pixels of width; the buttons span 244
// to 313 and 319 to 388, so 6 pixels part them.
constexpr int kLargeurEdit = 385;
constexpr int kLargeurBouton = 69;
constexpr int kGroupeBoutons = 2;

}  // namespace

TFicheSaisieLibellesServeurAdministre::TFicheSaisieLibellesServeurAdministre(QWidget* proprietaire)
    : TOvSkinForm(proprietaire, 1) {
  resize(MettreAEchelle(kLargeurClientLibelles), MettreAEchelle(kHauteurClientLibelles));
  setMinimumSize(MettreAEchelle(kTailleMin), MettreAEchelle(kTailleMin));
  // Centred on the main window; the form sees Escape before its controls.
  SetPosition(poMainFormCenter);
  setProperty(kProprieteKeyPreview, true);
  FLabelNom = new TOvLabel(this);
  FLabelNom->move(MettreAEchelle(8), MettreAEchelle(2));
  FEditNom = new TOvEdit(this);
  // The height comes from the control's own size hint, so it follows the font; the other values
  // are scaled constants.
  FEditNom->setGeometry(MettreAEchelle(8), MettreAEchelle(18), MettreAEchelle(kLargeurEdit),
                        FEditNom->sizeHint().height());
  FLabelDescription = new TOvLabel(this);
  FLabelDescription->move(MettreAEchelle(8), MettreAEchelle(41));
  FEditDescription = new TOvEdit(this);
  FEditDescription->setGeometry(MettreAEchelle(8), MettreAEchelle(57), MettreAEchelle(kLargeurEdit),
                                FEditDescription->sizeHint().height());
  FBtnValider = new TOvButton(this);
  FBtnValider->setGeometry(MettreAEchelle(319), MettreAEchelle(83), MettreAEchelle(kLargeurBouton),
                           FBtnValider->sizeHint().height());
  FBtnValider->SetModalResult(kResultatOk);
  FBtnValider->SetGroupeAlignementIndex(kGroupeBoutons);
  FBtnAnnuler = new TOvButton(this);
  FBtnAnnuler->setGeometry(MettreAEchelle(244), MettreAEchelle(83), MettreAEchelle(kLargeurBouton),
                           FBtnAnnuler->sizeHint().height());
  FBtnAnnuler->SetModalResult(kResultatAnnuler);
  FBtnAnnuler->SetGroupeAlignementIndex(kGroupeBoutons);
  setTabOrder(FEditNom, FEditDescription);
  setTabOrder(FEditDescription, FBtnValider);
  setTabOrder(FBtnValider, FBtnAnnuler);
  // The creation handler's captions.
  FLabelNom->SetCaption(SLibelleNomServeur.Charger());
  FLabelDescription->SetCaption(SLibelleDescriptionServeur.Charger());
  setWindowTitle(SSaisieLibellesServeur.Charger());
  FBtnAnnuler->SetCaption(SBoutonAnnuler.Charger());
  FBtnValider->SetCaption(SBoutonValider.Charger());
  QObject::connect(FEditNom, &QLineEdit::textChanged, this, [this] { EditNomChange(); });
  // No textChanged has fired yet, so the button's first state is set by hand: disabled while the
  // name is empty.
  EditNomChange();
  // The keyboard preview: Escape reaches the form before the fields.
  FEditNom->installEventFilter(this);
  FEditDescription->installEventFilter(this);
}

bool TFicheSaisieLibellesServeurAdministre::eventFilter(QObject* objet, QEvent* evenement) {
  const bool appui = evenement->type() == QEvent::KeyPress;
  if ((appui || evenement->type() == QEvent::KeyRelease) && KeyPreview()) {
    auto* touche = static_cast<QKeyEvent*>(evenement);
    // Escape with Shift, Ctrl or another modifier stays with the field.
    if (touche->key() == Qt::Key_Escape && touche->modifiers() == Qt::NoModifier) {
      if (appui)
        keyPressEvent(touche);
      else
        keyReleaseEvent(touche);
      // Both the press and the release are consumed, so the field sees neither half of the key.
      return true;
    }
  }
  return TOvSkinForm::eventFilter(objet, evenement);
}

void TFicheSaisieLibellesServeurAdministre::InitialiserLibelles(const QString& nom, const QString& descriptif) {
  FEditNom->SetText(nom);
  FEditDescription->SetText(descriptif);
}

QString TFicheSaisieLibellesServeurAdministre::GetNom() const { return FEditNom->Text(); }

QString TFicheSaisieLibellesServeurAdministre::GetDescriptif() const { return FEditDescription->Text(); }

// The test does not trim: a single space enables the button, an empty text disables it.
void TFicheSaisieLibellesServeurAdministre::EditNomChange() { FBtnValider->setEnabled(!FEditNom->Text().isEmpty()); }

// Both parameters are input and output: they give the starting texts and are overwritten after a
// confirmation. On any other result they keep their values and the method returns false.
bool TSaisieLibellesServeur::SaisirLibelles(QString& nom, QString& descriptif) {
  TFicheSaisieLibellesServeurAdministre fiche(FicheParentePourDialogue());
  fiche.InitialiserLibelles(nom, descriptif);
  if (fiche.ExecuterModal() != kResultatOk) return false;
  nom = fiche.GetNom();
  descriptif = fiche.GetDescriptif();
  return true;
}

// The dialog service's interface is tried first; other identifiers fall to the base class.
bool TSaisieLibellesServeur::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ISaisieLibellesServeur>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
