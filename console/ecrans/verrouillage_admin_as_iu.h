// The console lock with its screens: the application-wide filter that
// reports the user's activity to the watcher, the deferred lock job that
// closes the dialogs and waits for the input and the waits to end, the main
// window's lock button and its delay menu.
//
//   auto* verrou = Creer<TVerrouillageAdminASIU>(gestion, parametresConsole);   // filter installed
//   verrou->InitialiserBouton(bouton);   // glyphs, hints, toggle, right press: delay menu
//
// One lock service per application. Main thread only.
#pragma once

#include "console/serveurs/verrouillage_administration_authentification.h"
#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/fermeture_fiches.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QEvent;

namespace orvane {

class IAttente;
class TOvPopupMenu;

OV_TEXTE_RESSOURCE(SHintVerrouiller, "Verrouiller l'accès à l'application.");
OV_TEXTE_RESSOURCE(SHintDeverrouiller, "Déverrouiller l'accès à l'application.");
OV_TEXTE_RESSOURCE(SHintDelaiVerrouillage, "Clic droit pour paramétrer le délais de verrouillage automatique.");
OV_TEXTE_RESSOURCE(SDelai3Min, "3 min");
OV_TEXTE_RESSOURCE(SDelai5Min, "5 min");
OV_TEXTE_RESSOURCE(SDelai10Min, "10 min");
OV_TEXTE_RESSOURCE(SDelai20Min, "20 min");
OV_TEXTE_RESSOURCE(SDelai30Min, "30 min");
OV_TEXTE_RESSOURCE(SDelai60Min, "60 min");

// Reports keys, mouse buttons, double clicks and wheel turns to the
// watcher, and mouse moves with their global position while the
// application is active. Keeps nothing of what is typed; lets every event
// through.
class TFiltreActiviteUtilisateur : public QObject {
 public:
  // applicationActive: whether the application is the active one (empty:
  // the application's own state).
  explicit TFiltreActiviteUtilisateur(TControleurActiviteUtilisateur* controleur,
                                      std::function<bool()> applicationActive = {});
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  IPtr<TControleurActiviteUtilisateur> FControleur;
  std::function<bool()> FApplicationActive;
};

// The deferred lock: at creation the other forms are closed and the input
// left (the main form spared); it waits while that still has work or while
// a wait of the wait service runs, then locks everything.
class TTraitementVerrouillageDiffere : public TTraitementDiffereApresSortieSaisieEtFermetureFiches {
 public:
  // attente: the application's wait service (may be null); epargne: the
  // form to spare (the main form).
  TTraitementVerrouillageDiffere(IVerrouillageAdministrationAuthentification* verrouillage, IAttente* attente,
                                 QWidget* epargne, TypeFermeture fermeture = SortirSiEnSaisieEtFermerFiches);
  TypeEtatTraitementDiffere GetEtatExecution(bool applicationTerminee) override;
  // VerrouillerTout; true.
  bool Executer() override;

 private:
  IPtr<IVerrouillageAdministrationAuthentification> FVerrouillage;
  IPtr<IAttente> FAttente;
};

class TVerrouillageAdminASIU : public TVerrouillageAdminAS {
 public:
  // Installs the activity filter on the application (when there is one).
  TVerrouillageAdminASIU(IGestionServeursAdministres* gestion, IPersistanceParametresApplicatif* parametres,
                         TSourceCompteur source = SourceCompteurSysteme());
  ~TVerrouillageAdminASIU() override;

  // Queues the deferred lock on the idle list of the registered queue (none:
  // locks at once); it spares the main form, else the lock button's window.
  void SurInactivite() override;
  void InitialiserBouton(TOvFlatBoutonImage* bouton) override;
  void ActualiserBouton(TOvFlatBoutonImage* bouton) override;

  // The delay menu at that screen point, made on first use.
  void OuvrirMenuDelai(const QPoint& pointEcran);
  // One checked item per delay; null until first opened.
  TOvPopupMenu* MenuDelai() const { return FMenuDelai.get(); }
  // The same delay changes nothing; another is stored, the countdown
  // restarted and the menu filled again.
  void MenuDelaiClick(int32_t secondes);
  TFiltreActiviteUtilisateur* Filtre() const { return FFiltre.get(); }

 private:
  void RemplirMenuDelai();

  std::unique_ptr<TFiltreActiviteUtilisateur> FFiltre;
  std::unique_ptr<TOvPopupMenu> FMenuDelai;
  QPointer<QWidget> FFenetreBouton;
};

}  // namespace orvane
