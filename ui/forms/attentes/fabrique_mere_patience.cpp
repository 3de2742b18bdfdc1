/*
 * Drives the wait forms behind progress objects, by progress identifier. An identifier has a form
 * in FFiches or, in deferred mode, first a record in FCreationsDifferees that holds the blocked
 * windows and the changes made so far; lookups try the form before the record. Showing a record
 * either borrows a wait box already on screen or turns the record into a form. A borrowed box goes
 * back through Rendre when the progress is hidden or freed, and before another box is sought.
 * Instancier has to come first, as it alone brings in a new identifier.
 */
#include "ui/forms/attentes/fabrique_mere_patience.h"

#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <utility>
#include <vector>

namespace orvane {

namespace {

// The wait box shown last that is still on screen (offering "Interrompre"
// when interruptible says so); null when none.
TOvMerePatience* BoiteAffichee(bool interruptible) {
  const std::vector<TOvCustomForm*> fiches = FichesToolkit();
  for (auto it = fiches.rbegin(); it != fiches.rend(); ++it) {
    auto* boite = dynamic_cast<TOvMerePatience*>(*it);
    if (boite && boite->isVisible() && (!interruptible || boite->Options().testFlag(OvPOAvecInterruption)))
      return boite;
  }
  return nullptr;
}

// The box that showed the progress gives back what it took for it.
void Rendre(TypeInfoCreationDiffereeMerePatience& info) {
  // Only an option this progress added is taken away: a box that offered "Interrompre" by itself
  // keeps it. The interruption is cleared too, so one meant for this progress does not stay with
  // the box. Hote is null if the box was destroyed meanwhile.
  if (info.Hote && info.InterruptionPretee) {
    info.Hote->SetOptions(info.Hote->Options() & ~TOvPatienceOptions(OvPOAvecInterruption));
    info.Hote->NettoyerInterruption();
  }
  info.Hote = nullptr;
  info.InterruptionPretee = false;
}

}  // namespace

TFabriqueMerePatience::TFabriqueMerePatience(bool avecCreationDifferee)
    : TObjetInterfacable(true), FCreationDifferee(avecCreationDifferee) {}

TFabriqueMerePatience::~TFabriqueMerePatience() = default;

bool TFabriqueMerePatience::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFabriqueMerePatience, IFabriqueProgressionAsyncLocale, IFabriqueProgressionAsync>(
             this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

// Drops the entry without deleting the form; Liberer is the one that deletes.
void TFabriqueMerePatience::OublierIdentifiant(const TGUID& identifiant) { FFiches.erase(identifiant); }

TOvMerePatience* TFabriqueMerePatience::Trouver(const TGUID& identifiant) const {
  const auto it = FFiches.find(identifiant);
  // Also null when the form was destroyed while its entry remained, since the pointer is guarded.
  return it == FFiches.end() ? nullptr : it->second.data();
}

TOvMerePatience* TFabriqueMerePatience::Fiche(const TGUID& identifiant) const { return Trouver(identifiant); }

const TypeInfoCreationDiffereeMerePatience* TFabriqueMerePatience::CreationDifferee(const TGUID& identifiant) const {
  const auto it = FCreationsDifferees.find(identifiant);
  return it == FCreationsDifferees.end() ? nullptr : &it->second;
}

TypeInfoCreationDiffereeMerePatience TFabriqueMerePatience::PreparerCreationDifferee(TOvPatienceOptions options,
                                                                                     const QString& caption) {
  TypeInfoCreationDiffereeMerePatience info;
  info.ProprietaireInit = FicheParentePourDialogue();
  info.HandleProprietaireInit = !info.ProprietaireInit.isNull();
  info.Options = options;
  info.Caption = caption;
  info.DesactivateurFenetres = FFabriqueDesactivateur ? FFabriqueDesactivateur() : NouveauDesactivateurFenetres();
  info.DesactivateurFenetres->Desactiver();
  return info;
}

QWidget* TFabriqueMerePatience::ProprietairePourCreation(const TypeInfoCreationDiffereeMerePatience& info) {
  if (info.HandleProprietaireInit && info.ProprietaireInit && info.ProprietaireInit->isVisible())
    return info.ProprietaireInit;
  return FicheParentePourDialogue();
}

void TFabriqueMerePatience::Instancier(const TGUID& identifiant, TOvPatienceOptions options, const QString& caption) {
  // An identifier used again loses its old form or record first. With the default disabler the
  // order matters: a new one skips windows already blocked, so it would hold none of them, and
  // they would be given back when the old record was overwritten.
  Liberer(identifiant);
  if (FCreationDifferee) {
    FCreationsDifferees[identifiant] = PreparerCreationDifferee(options, caption);
    return;
  }
  FFiches[identifiant] = new TOvMerePatience(FicheParentePourDialogue(), nullptr, this, identifiant, caption, options);
}

void TFabriqueMerePatience::Liberer(const TGUID& identifiant) {
  if (const auto it = FFiches.find(identifiant); it != FFiches.end()) {
    QPointer<TOvMerePatience> fiche = it->second;
    // The entry goes before the form is deleted, so nothing that runs during the deletion can find
    // the form here, and a call to OublierIdentifiant then has nothing to erase.
    FFiches.erase(it);
    delete fiche.data();
    return;
  }
  // The record's disabler goes with it, giving the windows back.
  const auto it = FCreationsDifferees.find(identifiant);
  if (it == FCreationsDifferees.end()) return;
  Rendre(it->second);
  // Moved out before the erase, so that the disabler is released at the end of the function, when
  // the map no longer holds the entry.
  const TypeInfoCreationDiffereeMerePatience info = std::move(it->second);
  FCreationsDifferees.erase(it);
}

void TFabriqueMerePatience::Afficher(const TGUID& identifiant) {
  if (TOvMerePatience* fiche = Trouver(identifiant)) {
    fiche->Afficher();
    return;
  }
  const auto it = FCreationsDifferees.find(identifiant);
  if (it == FCreationsDifferees.end()) return;
  TypeInfoCreationDiffereeMerePatience& info = it->second;
  if (info.Hote && info.Hote->isVisible()) return;
  // The earlier box, if there was one, is hidden or gone: what it took is given back before
  // another is sought.
  Rendre(info);
  if (TOvMerePatience* hote = BoiteAffichee(false)) {
    info.Hote = hote;
    // InterruptionPretee is set only when the option is really added. If the box already offers
    // it, or the progress does not want it, the flag stays false and Rendre leaves the options
    // alone.
    if (info.Options.testFlag(OvPOAvecInterruption) && !hote->Options().testFlag(OvPOAvecInterruption)) {
      hote->SetOptions(hote->Options() | OvPOAvecInterruption);
      info.InterruptionPretee = true;
    }
    return;
  }
  CreerFicheDifferee(identifiant);
}

// The record must exist, as the iterator is not tested; both callers have just found it. The
// record is erased here, so their iterators and references to it are no longer valid on return.
TOvMerePatience* TFabriqueMerePatience::CreerFicheDifferee(const TGUID& identifiant) {
  const auto it = FCreationsDifferees.find(identifiant);
  const TypeInfoCreationDiffereeMerePatience info = std::move(it->second);
  FCreationsDifferees.erase(it);
  // The local record keeps its reference to the disabler until this function returns, so it is not
  // released before the form is made and shown.
  auto* fiche = new TOvMerePatience(ProprietairePourCreation(info), info.DesactivateurFenetres.get(), this, identifiant,
                                    info.Caption, info.Options);
  FFiches[identifiant] = fiche;
  // Only changes really made are replayed: a SetValeur(0) is applied, while a Valeur still at its
  // initial 0 is not. Bounds go in before the value, whatever the order of the calls.
  if (info.ChangeTitreModifie) fiche->SetChangeTitre(info.ChangeTitre);
  if (info.TexteInfoModifie) fiche->SetTexteInfo(info.TexteInfo);
  if (info.ValeurMinModifiee) fiche->SetValeurMin(info.ValeurMin);
  if (info.ValeurMaxModifiee) fiche->SetValeurMax(info.ValeurMax);
  if (info.ValeurModifiee) fiche->SetValeur(info.Valeur);
  fiche->Afficher();
  return fiche;
}

void TFabriqueMerePatience::Masquer(const TGUID& identifiant) {
  if (TOvMerePatience* fiche = Trouver(identifiant)) {
    fiche->Masquer();
    return;
  }
  // The record itself stays, and its disabler with it: the windows remain blocked and a later
  // Afficher can show the progress again.
  if (const auto it = FCreationsDifferees.find(identifiant); it != FCreationsDifferees.end()) Rendre(it->second);
}

template <class SurFiche, class SurInfo>
void TFabriqueMerePatience::Modifier(const TGUID& identifiant, SurFiche&& surFiche, SurInfo&& surInfo) {
  // Once the form exists the change goes straight to it. Before that only the last one of each
  // kind is kept: values 10 then 40 replay as 40. A borrowed box is not touched.
  if (TOvMerePatience* fiche = Trouver(identifiant)) {
    surFiche(*fiche);
    return;
  }
  if (const auto it = FCreationsDifferees.find(identifiant); it != FCreationsDifferees.end()) surInfo(it->second);
}

void TFabriqueMerePatience::SetChangeTitre(const TGUID& identifiant, const QString& texte) {
  Modifier(
      identifiant, [&](TOvMerePatience& f) { f.SetChangeTitre(texte); },
      [&](TypeInfoCreationDiffereeMerePatience& i) {
        i.ChangeTitre = texte;
        i.ChangeTitreModifie = true;
      });
}

void TFabriqueMerePatience::SetTexteInfo(const TGUID& identifiant, const QString& texte) {
  Modifier(
      identifiant, [&](TOvMerePatience& f) { f.SetTexteInfo(texte); },
      [&](TypeInfoCreationDiffereeMerePatience& i) {
        i.TexteInfo = texte;
        i.TexteInfoModifie = true;
      });
}

void TFabriqueMerePatience::SetValeur(const TGUID& identifiant, int32_t valeur) {
  Modifier(
      identifiant, [&](TOvMerePatience& f) { f.SetValeur(valeur); },
      [&](TypeInfoCreationDiffereeMerePatience& i) {
        i.Valeur = valeur;
        i.ValeurModifiee = true;
      });
}

void TFabriqueMerePatience::SetValeurMin(const TGUID& identifiant, int32_t valeurMin) {
  Modifier(
      identifiant, [&](TOvMerePatience& f) { f.SetValeurMin(valeurMin); },
      [&](TypeInfoCreationDiffereeMerePatience& i) {
        i.ValeurMin = valeurMin;
        i.ValeurMinModifiee = true;
      });
}

void TFabriqueMerePatience::SetValeurMax(const TGUID& identifiant, int32_t valeurMax) {
  Modifier(
      identifiant, [&](TOvMerePatience& f) { f.SetValeurMax(valeurMax); },
      [&](TypeInfoCreationDiffereeMerePatience& i) {
        i.ValeurMax = valeurMax;
        i.ValeurMaxModifiee = true;
      });
}

void TFabriqueMerePatience::SetOptions(const TGUID& identifiant, TOvPatienceOptions options) {
  Modifier(
      identifiant, [&](TOvMerePatience& f) { f.SetOptions(options); },
      [&](TypeInfoCreationDiffereeMerePatience& i) { i.Options = options; });
}

bool TFabriqueMerePatience::Interruption(const TGUID& identifiant) {
  if (TOvMerePatience* fiche = Trouver(identifiant)) return fiche->Interruption();
  const auto it = FCreationsDifferees.find(identifiant);
  if (it == FCreationsDifferees.end() || !it->second.Hote) return true;
  if (it->second.Hote->isVisible()) return it->second.Hote->Interruption();
  // The box that showed it went first: the progress takes a form of its own.
  Rendre(it->second);
  // This uses up the record, so later calls for the identifier reach the new form through FFiches.
  return CreerFicheDifferee(identifiant)->Interruption();
}

void TFabriqueMerePatience::NettoyerInterruption(const TGUID& identifiant) {
  if (TOvMerePatience* fiche = Trouver(identifiant)) fiche->NettoyerInterruption();
}

QRect TFabriqueMerePatience::GetScreenRect(const TGUID& identifiant) {
  if (TOvMerePatience* fiche = Trouver(identifiant)) return fiche->frameGeometry();
  const auto it = FCreationsDifferees.find(identifiant);
  if (it == FCreationsDifferees.end()) return {};
  if (it->second.Hote && it->second.Hote->isVisible()) return it->second.Hote->frameGeometry();
  const TOvMerePatience* boite = BoiteAffichee(true);
  return boite ? boite->frameGeometry() : QRect();
}

IPtr<IFabriqueProgression> FabriqueProgression(bool avecCreationDifferee) {
  const IPtr<IFabriqueProgressionAsync> fabrique(Creer<TFabriqueMerePatience>(avecCreationDifferee));
  return CreerFabriqueProgression(fabrique.get());
}

IPtr<IProgression> NouvelleProgression(TOvPatienceOptions options, const QString& caption) {
  // Each call makes its own factory in immediate mode, where no record exists and Afficher
  // therefore never borrows another box.
  return FabriqueProgression(false)->CreerProgression(options, caption);
}

}  // namespace orvane
