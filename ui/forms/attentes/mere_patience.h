// The wait form: a borderless please-wait box with a picture, a title, an
// optional second line, a bar or an indeterminate gauge, "Veuillez
// patienter." and an optional Interrupt button. Its factory
// (fabrique_mere_patience.h) creates and drives it; tasks reach it through
// a progress object (NouvelleProgression) or, directly, as IProgressable.
//
//   auto* fiche = new TOvMerePatience(proprietaire, nullptr, nullptr, g, u"Import"_qs, OvPOAvecInterruption);
//   fiche->Afficher();                 // the other windows are blocked
//   fiche->Avancer(1);
//   if (fiche->Interruption()) ...     // the Interrupt button was pressed
//   fiche->Masquer();                  // they are given back
//
// Updates with OvPOAvecInterruption or OvPOForcerProcessMessage, and
// Interruption, handle every pending event from inside the task: the other
// windows are blocked meanwhile, so the Interrupt button (or Escape) is the
// only input that reaches the program then. The user cannot close the box while it is
// shown; it is dragged by any point. Main thread only.
#pragma once

#include "foundation/base/guid.h"
#include "foundation/services_application/fabrique_progression.h"
#include "foundation/systeme/progressable.h"
#include "ui/forms/attentes/desactivateur_fenetres.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QString>

#include <cstdint>

class QLabel;

namespace orvane {

class TOvButton;
class TOvGaugeInfinie;
class TOvLabel;
class TOvProgressBar;
class TOvSkinPanel;

OV_TEXTE_RESSOURCE(SBoutonInterrompre, "&Interrompre");
OV_TEXTE_RESSOURCE(STraitementEnCours, "Traitement en cours...");
OV_TEXTE_RESSOURCE(SVeuillezPatienter, "Veuillez patienter.");

// What a wait form asks of its factory.
class IFabriqueMerePatience : public virtual IInterface {
 public:
  OV_INTERFACE(IFabriqueMerePatience, IInterface, "{5EFEF9F8-0B04-4E2B-94AD-B0E97A4BE0F4}")
  // The form of that identifier goes: the factory forgets it.
  virtual void OublierIdentifiant(const TGUID& identifiant) = 0;
};

class TOvMerePatience : public TOvSkinForm, public IProgressable, public IRequeteFenetreDesactivable {
 public:
  // Created hidden. desactivateur: the one already in force (the form then
  // gives the windows back at its first hide only), or null: the form makes
  // its own and blocks the other windows at each show. fabrique: told when
  // the form goes (may be null). An empty caption: "Traitement en cours...".
  TOvMerePatience(QWidget* proprietaire, IDesactivateurFenetres* desactivateur, IFabriqueMerePatience* fabrique,
                  const TGUID& identifiant, const QString& caption, TOvPatienceOptions options);
  ~TOvMerePatience() override;

  // What the factory drives.
  void Afficher();
  void Masquer();
  void SetChangeTitre(const QString& texte);
  void SetTexteInfo(const QString& texte);
  void SetValeur(int32_t valeur) override;
  void SetValeurMin(int32_t valeur);
  void SetValeurMax(int32_t valeur);
  void Avancer(int32_t pas);
  void SetOptions(TOvPatienceOptions options);
  // Handles the pending events first (unless already interrupted), so that
  // a press on Interrupt is seen.
  bool Interruption();
  void NettoyerInterruption() { FInterrompu = false; }

  // IProgressable.
  void Initialiser(int32_t maximum) override;
  void Avancer(int32_t pas, int32_t ajoutMax) override;
  void SetTitre(const QString& texte) override { SetChangeTitre(texte); }
  int32_t GetValeur() override { return FValeur; }
  void SetOccupe(bool occupe) override;

  // A wait form is never blocked by a window disabler.
  bool ExclureDeLaDesactivation() override { return true; }
  // Never modal.
  bool EstModale() const override { return false; }
  // Escape (the dialog's rejection) never closes the box; with
  // OvPOAvecInterruption it interrupts, as the button does.
  void reject() override;
  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  const TGUID& Identifiant() const { return FIdentifiant; }
  const QString& Caption() const { return FCaption; }
  TOvPatienceOptions Options() const { return FOptions; }
  int32_t ValeurMin() const { return FValeurMin; }
  int32_t ValeurMax() const { return FValeurMax; }
  bool Interrompu() const { return FInterrompu; }
  IDesactivateurFenetres* Desactivateur() const { return FDesactivateur.get(); }
  bool DesactiverALAffichage() const { return FDesactiverALAffichage; }

  // The parts of the form.
  QLabel* Image() const { return FImage; }
  TOvSkinPanel* PanelCtrls() const { return FPanelCtrls; }
  TOvLabel* LabelTitre() const { return FLabelTitre; }
  TOvLabel* LabelTexteSecondaire() const { return FLabelTexteSecondaire; }
  TOvLabel* LabelPatientez() const { return FLabelPatientez; }
  TOvProgressBar* ProgressBar() const { return FProgressBar; }
  TOvGaugeInfinie* JaugeInfinie() const { return FJaugeInfinie; }
  TOvButton* BoutonInterrompre() const { return FBoutonInterrompre; }

  // The position the bar shows for those options, bounds and value.
  static int32_t PositionBarre(TOvPatienceOptions options, int32_t valeurMax, int32_t valeur);

 protected:
  void closeEvent(QCloseEvent* evenement) override;
  void showEvent(QShowEvent* evenement) override;
  void hideEvent(QHideEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;

 private:
  void Disposer();
  // The labels' heights at the panel's width, then the stacking; the box
  // grows when its content needs more room.
  void Empiler();
  int32_t LargeurTextes() const;
  int32_t HauteurTexte(QLabel* label) const;
  void MettreAJourBarre();
  void MettreAJourEtTraiter();
  // Every pending event handled.
  static void TraiterMessages();

  IPtr<IDesactivateurFenetres> FDesactivateur;
  bool FDesactiverALAffichage = false;
  IPtr<IFabriqueMerePatience> FFabrique;
  TGUID FIdentifiant;
  QString FCaption;
  TOvPatienceOptions FOptions;
  bool FInterrompu = false;
  bool FOccupe = false;
  int32_t FValeurMin = 0;
  int32_t FValeurMax = 100;
  int32_t FValeur = 0;

  QLabel* FImage = nullptr;
  TOvSkinPanel* FPanelCtrls = nullptr;
  TOvLabel* FLabelTitre = nullptr;
  TOvLabel* FLabelTexteSecondaire = nullptr;
  TOvProgressBar* FProgressBar = nullptr;
  TOvGaugeInfinie* FJaugeInfinie = nullptr;
  TOvLabel* FLabelPatientez = nullptr;
  TOvButton* FBoutonInterrompre = nullptr;
};

}  // namespace orvane
