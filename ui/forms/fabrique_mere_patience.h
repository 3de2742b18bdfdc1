// The wait forms: one small window per progress (a caption, an information
// text, a bar, an interruption button when allowed), shown by the local
// progress factory TFabriqueMerePatience. Tasks use it through the progress
// objects of CreerFabriqueMerePatience / NouvelleProgression.
//
//   IPtr<IProgression> p = NouvelleProgression(OvPOAvecInterruption | OvPOInfinie, u"Chargement"_qs);
//   p->Afficher();
//   ... if (p->Interruption()) break;
//   p = nullptr;                                  // the window goes
//
// The interruption is asked only while the window is shown. Main thread only.
#pragma once

#include "foundation/systeme/progression.h"
#include "ui/forms/fiche_skin.h"

#include <QPointer>

#include <memory>
#include <unordered_map>

class QLabel;
class QProgressBar;
class QPushButton;

namespace orvane {

OV_TEXTE_RESSOURCE(SBoutonInterrompre, "Interrompre");
OV_TEXTE_RESSOURCE(STraitementEnCours, "Traitement en cours...");
OV_TEXTE_RESSOURCE(SVeuillezPatienter, "Veuillez patienter.");

// One wait window: the title ("Traitement en cours..." when the caption is
// empty), a second line, "Veuillez patienter.", the bar and the
// interruption button. The user cannot close it while it is shown (Escape,
// the window's close): only its factory hides it, so the task it shows
// always keeps its window and its interruption.
class TFichePatience : public TOvSkinForm {
 public:
  TFichePatience(QWidget* proprietaire, TOvPatienceOptions options, const QString& caption);

  // Escape and the dialog's rejection do nothing.
  void reject() override {}

  void AppliquerOptions(TOvPatienceOptions options);
  void SetTitre(const QString& texte);
  void SetTexteInfo(const QString& texte);
  void SetBornes(int32_t minimum, int32_t maximum);
  void SetValeur(int32_t valeur);
  // True once the interruption button was pressed while shown.
  bool InterruptionDemandee() const { return FInterruption; }
  void NettoyerInterruption() { FInterruption = false; }
  QPushButton* BoutonInterrompre() const { return FBoutonInterrompre; }
  QProgressBar* Barre() const { return FBarre; }
  QLabel* Info() const { return FInfo; }
  QLabel* Titre() const { return FTitre; }

 protected:
  // Refused while shown.
  void closeEvent(QCloseEvent* evenement) override;

 private:
  TOvPatienceOptions FOptions;
  QLabel* FTitre;
  QLabel* FInfo;
  QProgressBar* FBarre;
  QPushButton* FBoutonInterrompre;
  int32_t FMinimum = 0;
  int32_t FMaximum = 100;
  bool FInterruption = false;
};

// The local progress factory of the graphical program: a wait window per
// GUID. Calls for an unknown GUID are ignored.
class TFabriqueMerePatience : public TObjetInterfacable, public IFabriqueProgressionAsyncLocale {
 public:
  // Frees itself at its last release, with its windows.
  TFabriqueMerePatience();
  ~TFabriqueMerePatience() override;

  void Instancier(const TGUID& identifiant, TOvPatienceOptions options, const QString& caption) override;
  void Liberer(const TGUID& identifiant) override;
  void Afficher(const TGUID& identifiant) override;
  void Masquer(const TGUID& identifiant) override;
  void SetChangeTitre(const TGUID& identifiant, const QString& texte) override;
  void SetTexteInfo(const TGUID& identifiant, const QString& texte) override;
  void SetValeur(const TGUID& identifiant, int32_t valeur) override;
  void SetValeurMin(const TGUID& identifiant, int32_t valeurMin) override;
  void SetValeurMax(const TGUID& identifiant, int32_t valeurMax) override;
  void SetOptions(const TGUID& identifiant, TOvPatienceOptions options) override;
  bool Interruption(const TGUID& identifiant) override;
  void NettoyerInterruption(const TGUID& identifiant) override;
  QRect GetScreenRect(const TGUID& identifiant) override;

  // The window of that progress; null when there is none.
  TFichePatience* Fiche(const TGUID& identifiant) const;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  struct Etat {
    QPointer<TFichePatience> fiche;
    int32_t minimum = 0;
    int32_t maximum = 100;
  };
  Etat* Trouver(const TGUID& identifiant);

  std::unordered_map<TGUID, Etat> FFiches;
};

// A new wait-form factory as IFabriqueProgression.
IPtr<IFabriqueProgression> CreerFabriqueMerePatience();
// A progress shown as a wait window (hidden until Afficher).
IPtr<IProgression> NouvelleProgression(TOvPatienceOptions options, const QString& caption = QString());

}  // namespace orvane
