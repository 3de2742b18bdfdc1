/*
 * Shows simple messages and returns the user's answer as a result code. Each request first checks
 * whether a screen is usable; without one, the text goes to the standard error and the kind's
 * default answer comes back at once. Otherwise a box is chosen by message kind, set up, then shown
 * either waiting for the answer or left open on its own. A message with a content control takes a
 * separate path, which borrows the control for the box and returns it to its parent.
 */
#include "ui/forms/gestion_message_simple_skin.h"

#include "ui/forms/boites_message.h"
#include "ui/forms/fiche_parente_pour_dialogue.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace orvane {

namespace {

bool EstInformation(TypeMessageSimple type) { return type == tmsInformation || type == tmsMessage; }

// Offscreen: the message on the standard error, and the default answer.
int32_t EcrireSansEcran(const QString& texte, const QString& titre, TypeMessageSimple type) {
  QTextStream erreur(stderr);
  if (!titre.isEmpty()) erreur << titre << u" : "_qs;
  erreur << texte << Qt::endl;
  return TGestionMessageSimpleSkin::ReponseParDefaut(type);
}

// Shows a box built around a content control, and gives the control back.
int32_t AfficherAvecContenu(QWidget* contenu, const QString& titre, TypeMessageSimple type,
                            TypeBoutonsMessage boutons, bool attendre) {
  // Parent and visibility are noted before a box receives the control. isVisibleTo gives the
  // control's own state even while its parent is hidden, and the QPointer becomes null if the
  // parent is destroyed meanwhile.
  const QPointer<QWidget> parent = contenu->parentWidget();
  const bool visible = contenu->isVisibleTo(parent);
  QWidget* proprietaire = FicheParentePourDialogue();
  const TOvBDBoutons dialogue = BoutonsDialogueDeMessage(boutons);
  std::unique_ptr<TOvBoiteDeDialogueGenerale> boite;
  if (EstInformation(type))
    boite = std::make_unique<TOvInformation>(proprietaire, contenu);
  else if (type == tmsConfirmation)
    boite = std::make_unique<TOvConfirmation>(proprietaire, dialogue, contenu);
  else if (type == tmsFiche)
    boite = std::make_unique<TOvMrFiche>(proprietaire, titre, contenu);
  else
    boite = std::make_unique<TOvBoiteDeDialogueGenerale>(proprietaire, dialogue, titre, contenu);
  if (!attendre) {
    // The box frees itself when closed; the control goes back to its parent.
    boite->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(boite.get(), &QObject::destroyed, contenu, [contenu, parent, visible] {
      contenu->setParent(parent);
      contenu->setVisible(visible);
    });
    boite.release()->show();
    // Nobody has answered yet, so 0 stands for no result.
    return 0;
  }
  // Given back to its parent in every case, also when the show raises.
  struct Restitution {
    QWidget* controle;
    QPointer<QWidget> parent;
    bool visible;
    ~Restitution() {
      controle->setParent(parent);
      controle->setVisible(visible);
    }
  } restitution{contenu, parent, visible};
  // restitution is declared after boite and so is destroyed before it: the control leaves the box
  // before the box is deleted, and would otherwise be at risk of going with it as a child. The
  // result is read before either destructor runs.
  boite->ExecuterModal();
  return boite->ResultatModalBouton();
}

// Modality 0 keeps the kind's way (information queued, the others at
// once); 1 shows the box at once; 2 queues it.
void AppliquerModalite(IGestionEmpilable& boite, uint8_t modalite) {
  // Any non-zero value other than 2 acts like 1.
  if (modalite != 0) boite.SetNonModal(modalite == 2);
}

}  // namespace

TGestionMessageSimpleSkin::TGestionMessageSimpleSkin(int32_t parametre)
    : TObjetInterfacable(true), FParametre(parametre) {}

// Tries the message interface first and leaves every other identifier to the base class.
bool TGestionMessageSimpleSkin::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionMessageSimple>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

// Serves whenever no box is shown: OK for a plain message or a form, Yes for the other kinds,
// including information.
int32_t TGestionMessageSimpleSkin::ReponseParDefaut(TypeMessageSimple type) {
  return type == tmsMessage || type == tmsFiche ? kResultatOk : kResultatOui;
}

// True without an application object or with one that is not a QApplication, since widgets need
// that class. The platform name is asked only once a QApplication is known to exist.
bool TGestionMessageSimpleSkin::SansEcran() {
  return !qobject_cast<QApplication*>(QCoreApplication::instance()) ||
         QGuiApplication::platformName() == u"offscreen"_qs;
}

// Returns a raw pointer that the caller must own; both callers put it in a unique_ptr at once, so
// a failure during the remaining setup frees the box. tmsFiche has no class of its own here and
// gets the general box.
TOvSkinBoiteDeDialogueNCheckBox* TGestionMessageSimpleSkin::CreerBoite(const QString& texte, const QString& titre,
                                                                      TypeMessageSimple type,
                                                                      TypeBoutonsMessage boutons, uint8_t options,
                                                                      bool avecDelai) {
  QWidget* proprietaire = FicheParentePourDialogue();
  const TOvBDBoutons dialogue = BoutonsDialogueDeMessage(boutons);
  TOvSkinBoiteDeDialogueNCheckBox* boite = nullptr;
  if (EstInformation(type))
    boite = avecDelai ? new TOvInformationNCheckBoxAvecDelai(proprietaire) : new TOvInformationNCheckBox(proprietaire);
  else if (type == tmsConfirmation)
    boite = avecDelai ? new TOvConfirmationNCheckBoxAvecDelai(proprietaire, dialogue)
                      : new TOvConfirmationNCheckBox(proprietaire, dialogue);
  else
    boite = avecDelai ? new TOvSkinBoiteDeDialogueNCheckBoxAvecDelai(proprietaire, dialogue, titre)
                      : new TOvSkinBoiteDeDialogueNCheckBox(proprietaire, dialogue, titre);
  // The general box shows its title as its caption already.
  if (type == tmsInformation || type == tmsConfirmation || type == tmsMessage) boite->SetTitreMessage(titre);
  boite->SetDisplayHTML((options & kOptionMessageHTML) != 0);
  boite->SetTexteMessage(texte);
  return boite;
}

// The order of the tests matters: a message that is switched off writes nothing, even without a
// screen. With a content control, the text, the width fitting, the modality and the options are
// not used.
int32_t TGestionMessageSimpleSkin::MessageSimple(bool afficher, const QString& texte, const QString& titre,
                                                 TypeMessageSimple type, TypeBoutonsMessage boutons,
                                                 QObject* contenu, bool ajusterLargeur, bool attendre,
                                                 uint8_t modalite, uint8_t options) {
  if (!afficher) return ReponseParDefaut(type);
  if (SansEcran()) return EcrireSansEcran(texte, titre, type);
  if (auto* controle = qobject_cast<QWidget*>(contenu))
    return AfficherAvecContenu(controle, titre, type, boutons, attendre);
  std::unique_ptr<TOvSkinBoiteDeDialogueNCheckBox> boite(CreerBoite(texte, titre, type, boutons, options, false));
  AppliquerModalite(*boite, modalite);
  // The fitted width is measured with the box's own font, so the box has to exist first.
  if (ajusterLargeur) boite->SetLargeurContenu(LargeurAjusteeMessage(texte, titre, boite->font()));
  // Ownership leaves the unique_ptr here because a box that is not waited for must outlive this
  // call.
  if (!attendre) return boite.release()->Afficher(false);
  return boite->Afficher(true);
}

int32_t TGestionMessageSimpleSkin::MessageAvecDelai(const QString& texte, const QString& titre, int32_t delai,
                                                    TypeMessageSimple type, TypeBoutonsMessage boutons,
                                                    bool attendre, uint8_t modalite, uint8_t options) {
  if (SansEcran()) return EcrireSansEcran(texte, titre, type);
  std::unique_ptr<TOvSkinBoiteDeDialogueNCheckBox> boite(CreerBoite(texte, titre, type, boutons, options, true));
  AppliquerModalite(*boite, modalite);
  // A delay of 0 leaves the box's own delay unchanged.
  if (delai != 0) boite->SetDelai(delai);
  if (!attendre) return boite.release()->Afficher(false);
  return boite->Afficher(true);
}

}  // namespace orvane
