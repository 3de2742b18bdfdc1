// The local progress factory of the graphical program: one wait form
// (mere_patience.h) per progress identifier. In immediate mode the form is
// made with the progress, hidden, and blocks the other windows while shown.
// In deferred mode only a record is made at first and the other windows
// are blocked at once; the form is made at the first Afficher, with the
// changes recorded since. Tasks use it through progress objects:
//
//   IPtr<IProgression> p = NouvelleProgression(OvPOInfinie, u"Chargement"_qs);
//   p->Afficher();
//   ... if (p->Interruption()) break;
//   p = nullptr;                                  // the form goes
//
// The waits of calls to servers take FabriqueProgression(true): the windows
// are blocked from the call on, the form shows only if the wait lasts. A
// deferred progress shown while a wait box is already on screen shows in
// that box, which offers "Interrompre" for it when the progress does; its
// place on screen (GetScreenRect) is, before it shows, that of a box
// already offering "Interrompre", so that a call made under such a box can
// take it at once.
// Calls for an unknown identifier do nothing, but Interruption answers true
// and GetScreenRect an empty rectangle. Main thread only.
#pragma once

#include "foundation/systeme/progression.h"
#include "ui/forms/attentes/desactivateur_fenetres.h"
#include "ui/forms/attentes/mere_patience.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <unordered_map>

namespace orvane {

// What a deferred form is to be made with, and the changes made before it
// exists (each with its flag).
struct TypeInfoCreationDiffereeMerePatience {
  // The form that was to own a dialog when the progress was made; whether
  // there was one (a guarded pointer stands for its window handle).
  QPointer<QWidget> ProprietaireInit;
  bool HandleProprietaireInit = false;
  // The disabler that blocked the other windows then.
  IPtr<IDesactivateurFenetres> DesactivateurFenetres;
  TOvPatienceOptions Options;
  QString Caption;
  QString ChangeTitre;
  QString TexteInfo;
  int32_t ValeurMin = 0;
  int32_t ValeurMax = 0;
  int32_t Valeur = 0;
  bool ChangeTitreModifie = false;
  bool TexteInfoModifie = false;
  bool ValeurMinModifiee = false;
  bool ValeurMaxModifiee = false;
  bool ValeurModifiee = false;
  // The wait box already on screen that shows this progress instead of a
  // form of its own, and whether it took "Interrompre" for it.
  QPointer<TOvMerePatience> Hote;
  bool InterruptionPretee = false;
};

class TFabriqueMerePatience : public TObjetInterfacable,
                              public IFabriqueMerePatience,
                              public IFabriqueProgressionAsyncLocale {
 public:
  // Frees itself at its last release (each form holds a reference); the
  // forms are their owners' (or Liberer's) to free.
  explicit TFabriqueMerePatience(bool avecCreationDifferee = false);
  ~TFabriqueMerePatience() override;

  void OublierIdentifiant(const TGUID& identifiant) override;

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

  bool CreationDifferee() const { return FCreationDifferee; }
  // The form of that progress; null when there is none (yet).
  TOvMerePatience* Fiche(const TGUID& identifiant) const;
  // The record of a deferred form not made yet; null when none.
  const TypeInfoCreationDiffereeMerePatience* CreationDifferee(const TGUID& identifiant) const;

  // A record for that progress, the other windows blocked at once by a new
  // disabler (made by the hook when one is set: tests record with it).
  TypeInfoCreationDiffereeMerePatience PreparerCreationDifferee(TOvPatienceOptions options, const QString& caption);
  // The owner of a deferred form made now: the recorded one when there was
  // one and it is still visible, else the owner of a new dialog now.
  static QWidget* ProprietairePourCreation(const TypeInfoCreationDiffereeMerePatience& info);

  using TypeFabriqueDesactivateur = std::function<IPtr<IDesactivateurFenetres>()>;
  void SetFabriqueDesactivateur(TypeFabriqueDesactivateur fabrique) { FFabriqueDesactivateur = std::move(fabrique); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TOvMerePatience* Trouver(const TGUID& identifiant) const;
  // The form made for a deferred record, shown.
  TOvMerePatience* CreerFicheDifferee(const TGUID& identifiant);
  // Applies the change to the form, or records it; nothing for an unknown identifier.
  template <class SurFiche, class SurInfo>
  void Modifier(const TGUID& identifiant, SurFiche&& surFiche, SurInfo&& surInfo);

  bool FCreationDifferee;
  std::unordered_map<TGUID, QPointer<TOvMerePatience>> FFiches;
  std::unordered_map<TGUID, TypeInfoCreationDiffereeMerePatience> FCreationsDifferees;
  TypeFabriqueDesactivateur FFabriqueDesactivateur;
};

// A new wait-form factory in that mode, as IFabriqueProgression.
IPtr<IFabriqueProgression> FabriqueProgression(bool avecCreationDifferee);
// A progress shown as a wait form made at once (hidden until Afficher).
IPtr<IProgression> NouvelleProgression(TOvPatienceOptions options, const QString& caption = QString());

}  // namespace orvane
