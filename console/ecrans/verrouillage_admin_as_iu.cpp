/*
 * Turns user inactivity into a lock of the console and drives the button and menu that control it.
 * An event filter on the application reports input to the activity controller; when the delay runs
 * out, SurInactivite queues a treatment that closes dialogs and locks once no wait is running, or
 * locks directly if no queue is registered. The button shows the lock state, and its right press
 * opens a menu whose choice changes the delay. The window of the button is remembered by
 * InitialiserBouton, as it may be the one spared when the dialogs are closed.
 */
#include "console/ecrans/verrouillage_admin_as_iu.h"

#include "application/boucle/gestion_traitement_differe.h"
#include "foundation/systeme/attente.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/police_icones.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/forms/menus/menu_contextuel.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>

namespace orvane {

namespace {

// The label is a pointer to the text resource, loaded when the menu is filled rather than when the
// table is built.
struct TypeDelaiMenu {
  int32_t Secondes;
  const TexteRessource* Libelle;
};

// The delays offered, in increasing order.
const TypeDelaiMenu kDelaisMenu[] = {
    {180, &SDelai3Min},   {300, &SDelai5Min},   {600, &SDelai10Min},
    {1200, &SDelai20Min}, {1800, &SDelai30Min}, {3600, &SDelai60Min},
};

bool ApplicationActive() { return QGuiApplication::applicationState() == Qt::ApplicationActive; }

}  // namespace

TFiltreActiviteUtilisateur::TFiltreActiviteUtilisateur(TControleurActiviteUtilisateur* controleur,
                                                       std::function<bool()> applicationActive)
    : FControleur(controleur),
      FApplicationActive(applicationActive ? std::move(applicationActive) : std::function<bool()>(ApplicationActive)) {}

// Keys, buttons and the wheel count as activity as they come. A move is passed on only while the
// controller is active, with its global position, comparable from one widget to another, and the
// state of the application, so the controller can discard it. The result is false so that the
// event still reaches its receiver.
bool TFiltreActiviteUtilisateur::eventFilter(QObject* /*objet*/, QEvent* evenement) {
  switch (evenement->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel: FControleur->SignalerActivite(); break;
    case QEvent::MouseMove:
      if (FControleur->EstActif())
        FControleur->SignalerDeplacementSouris(static_cast<QMouseEvent*>(evenement)->globalPosition().toPoint(),
                                               FApplicationActive());
      break;
    default: break;
  }
  return false;
}

TTraitementVerrouillageDiffere::TTraitementVerrouillageDiffere(
    IVerrouillageAdministrationAuthentification* verrouillage, IAttente* attente, QWidget* epargne,
    TypeFermeture fermeture)
    : TTraitementDiffereApresSortieSaisieEtFermetureFiches(epargne, QString(), std::move(fermeture)),
      FVerrouillage(verrouillage),
      FAttente(attente) {}

TypeEtatTraitementDiffere TTraitementVerrouillageDiffere::GetEtatExecution(bool applicationTerminee) {
  const TypeEtatTraitementDiffere etat =
      TTraitementDiffereApresSortieSaisieEtFermetureFiches::GetEtatExecution(applicationTerminee);
  // The base class decides first, and only its ready state is held back: during a wait the
  // treatment stays queued and is asked again at a later turn. Without a wait service, the base
  // state stands.
  if (etat == etdPret && FAttente && FAttente->AttenteEnCours()) return etdEnAttente;
  return etat;
}

bool TTraitementVerrouillageDiffere::Executer() {
  if (FVerrouillage) FVerrouillage->VerrouillerTout();
  return true;
}

TVerrouillageAdminASIU::TVerrouillageAdminASIU(IGestionServeursAdministres* gestion,
                                               IPersistanceParametresApplicatif* parametres, TSourceCompteur source)
    : TVerrouillageAdminAS(gestion, parametres, std::move(source)),
      FFiltre(std::make_unique<TFiltreActiviteUtilisateur>(Controleur())) {
  // Installed on the application, the filter sees events before the objects they are meant for.
  // Without an application object, no input is reported.
  if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(FFiltre.get());
}

// Destroying FFiltre also takes it off the application, as Qt does for any event filter that is
// deleted.
TVerrouillageAdminASIU::~TVerrouillageAdminASIU() = default;

void TVerrouillageAdminASIU::SurInactivite() {
  IPtr<IGestionTraitementDiffere> traitements;
  if (!TSingletonDictionnaireExtensions::TryGetExtension(traitements)) {
    VerrouillerTout();
    return;
  }
  IPtr<IAttente> attente;
  // The wait service is optional: if it is not registered, the pointer stays null and the
  // treatment does not look for waits.
  TSingletonDictionnaireExtensions::TryGetExtension(attente);
  // The window to keep open is the main form, or else the one holding the button; the latter may
  // be null if no button was initialised.
  QWidget* epargne = FichePrincipale() ? FichePrincipale() : FFenetreBouton.data();
  traitements->AjouterTraitement(Creer<TTraitementVerrouillageDiffere>(this, attente.get(), epargne), false);
}

void TVerrouillageAdminASIU::InitialiserBouton(TOvFlatBoutonImage* bouton) {
  if (!bouton) return;
  FFenetreBouton = bouton->window();
  // Counted: the button may outlive the registry's reference.
  bouton->SurMouseDown = [verrou = IPtr<TVerrouillageAdminASIU>(this), bouton](Qt::MouseButton b) {
    if (b != Qt::RightButton || verrou->EstVerrouille()) return;
    // A widget's geometry is in its parent's coordinates, so the corner is mapped by the parent; a
    // button without one maps its own lower left corner.
    const QPoint coin = bouton->geometry().bottomLeft();
    verrou->OuvrirMenuDelai(bouton->parentWidget() ? bouton->parentWidget()->mapToGlobal(coin)
                                                   : bouton->mapToGlobal(QPoint(0, bouton->height())));
  };
  bouton->setVisible(true);
  bouton->SetInvertedColors(true);
  // The first glyph and hint go with the raised button (locked), the second with the pressed one
  // (unlocked), in line with ActualiserBouton.
  bouton->SetGlyphs(C_icon_lock, QColor(), C_icon_unlock, QColor());
  const QString delai = u"\r\n"_qs + SHintDelaiVerrouillage.Charger();
  bouton->SetHints(SHintDeverrouiller.Charger() + delai, SHintVerrouiller.Charger() + delai);
  bouton->SetGroupIndex(1);
  // Alone in its group, the button could not be raised again without this, and raised is how it
  // shows the locked state.
  bouton->SetAllowAllUp(true);
  bouton->SetDrawButtonFace(false);
  bouton->SetTabStop(false);
  ActualiserBouton(bouton);
}

void TVerrouillageAdminASIU::ActualiserBouton(TOvFlatBoutonImage* bouton) {
  if (bouton) bouton->SetDown(!EstVerrouille());
}

void TVerrouillageAdminASIU::OuvrirMenuDelai(const QPoint& pointEcran) {
  if (!FMenuDelai) {
    // Created at the first opening and kept, so later openings show the same menu.
    FMenuDelai = std::make_unique<TOvPopupMenu>();
    RemplirMenuDelai();
  }
  FMenuDelai->popup(pointEcran);
}

void TVerrouillageAdminASIU::RemplirMenuDelai() {
  FMenuDelai->clear();
  // clear() deletes the actions but not the groups, which are children of the menu; without this,
  // one more would remain after each refill.
  for (QActionGroup* groupe : FMenuDelai->findChildren<QActionGroup*>()) delete groupe;
  auto* groupe = new QActionGroup(FMenuDelai.get());
  const int32_t courant = GetDelai();
  for (const TypeDelaiMenu& delai : kDelaisMenu) {
    QAction* item = FMenuDelai->addAction(delai.Libelle->Charger());
    item->setData(delai.Secondes);
    item->setCheckable(true);
    // A delay outside the table, such as 60 s, leaves all the items unchecked.
    item->setChecked(delai.Secondes == courant);
    groupe->addAction(item);
    const int32_t secondes = delai.Secondes;
    QObject::connect(item, &QAction::triggered, FMenuDelai.get(), [this, secondes] { MenuDelaiClick(secondes); });
  }
}

void TVerrouillageAdminASIU::MenuDelaiClick(int32_t secondes) {
  // Choosing the current delay stops here, before SetDelai, so the running deadline does not move.
  if (secondes == GetDelai()) return;
  SetDelai(secondes);
  // Refilled after SetDelai, because the check mark is worked out from GetDelai.
  RemplirMenuDelai();
}

}  // namespace orvane
