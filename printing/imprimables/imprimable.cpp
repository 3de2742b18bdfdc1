/*
 * Gives a printable its default behaviour: one block as large as the page's free area, with its
 * options and its header and footer models. Commencer resets the progress and the printable, then
 * reloads models that no longer match the options. EncoreAImprimer keeps printing open while
 * content or undelegated footnotes remain, and RenvoisAImprimer picks the moment to draw those
 * notes. Text is narrowed by the options' margins before it is drawn.
 */
#include "printing/imprimables/imprimable.h"

#include "printing/imprimables/bloc_impression.h"
#include "ui/drawing/dessin_imp.h"

#include <algorithm>

namespace orvane::impression {

namespace {

const QString kCleOptionsImprimable = u"OptionsImprimable"_qs;

// Whether the model is missing for a non-zero identifier or carries another one.
bool ModeleModifie(const IPtr<IModeleEntetePied>& modele, uint32_t identifiant) {
  // No model with identifier 0 counts as unchanged, so a printable without a header or footer
  // causes no reload.
  if (!modele) return identifiant != 0;
  return modele->Identifiant() != identifiant;
}

}  // namespace

TImprimable::TImprimable(IContexteRapport* rapport) : TObjetInterfacable(false), FRapport(rapport) {
  if (FRapport) FRapport->InscrireImprimable(this);
}

TImprimable::~TImprimable() {
  // Within a destructor this call stops at this class's Reinitialiser, so a derived class must
  // release its own state in its own destructor.
  Reinitialiser();
  FOptions.reset();
  if (FRapport) FRapport->DesinscrireImprimable(this);
  FRapport = nullptr;
  FSource = nullptr;
}

bool TImprimable::ModelesModifies() {
  if (!FOptions) return false;
  return ModeleModifie(FModeleEntete, FOptions->IdentModeleEnteteEtab()) ||
         ModeleModifie(FModelePied, FOptions->IdentModelePied());
}

int32_t TImprimable::HauteurMinimale(TBlocImpression&) { return 0; }

void TImprimable::DessinerRenvois(TBlocImpression&, bool) {}

QSize TImprimable::GetTailleBloc(bool, bool, TypeOptionsBlocImp& options) {
  options = impBlocTailleFixe;
  // With one block each way the gutters are multiplied by zero, so they take nothing from the free
  // area.
  return FRapport->DecoupageRegulierDeLaPage(1, 1, FOptions ? &FOptions->GouttieresBlocs() : nullptr);
}

void TImprimable::GetIntervalle(int32_t& debut, int32_t& fin) {
  debut = 0;
  fin = 1;
}

void TImprimable::Commencer() {
  FRapport->InitProgression(0);
  Reinitialiser();
  if (ModelesModifies()) {
    // A change in either model drops both, so one that is no longer wanted cannot linger after
    // ChargerModeles.
    FModeleEntete = nullptr;
    FModelePied = nullptr;
    ChargerModeles();
  }
}

bool TImprimable::RenvoisAImprimer() {
  if (!ResteRenvois() || !FOptions || FOptions->RenvoisSontDelegues()) return false;
  const TypeGestionRenvoisImp gestion = FOptions->GestionRenvois();
  // These two modes draw footnotes as soon as some wait; the others hold them until the main
  // content ends, and impRenvoisAucun never draws them.
  if (gestion == impRenvoisSousBloc || gestion == impRenvoisApresPage) return true;
  return EstTermine() && gestion != impRenvoisAucun;
}

void TImprimable::DebuterPage(TBlocImpression&, QPoint&, QSize&) {}

bool TImprimable::AccepteSource(TSourceImprimable*) { return true; }

void TImprimable::LireOptions(TProprietes& props) {
  TProprietes* sousArbre = props.GetAvecException(kCleOptionsImprimable).AsProprietes();
  // The sub-tree is fetched before the options are tested, so a missing one raises even when there
  // are no options to fill.
  if (FOptions && sousArbre) FOptions->LireProps(*sousArbre);
}

void TImprimable::EcrireOptions(TProprietes& props) {
  TProprietes& sousArbre = CreerSousArbre(props, kCleOptionsImprimable);
  if (FOptions) FOptions->EcrireProps(sousArbre);
}

void TImprimable::TransmettreContexteModeles() {
  TObject* contexte = nullptr;
  if (!GetContexteModeles(contexte) || !contexte) return;
  if (FModeleEntete) FModeleEntete->AffecterContexte(contexte);
  if (FModelePied) FModelePied->AffecterContexte(contexte);
}

void TImprimable::GetNomDocument(int32_t, QString& nom) { nom.clear(); }

TPrinterOrientation TImprimable::GetOrientation() { return FRapport->SauvegardeOrientation(); }

bool TImprimable::GetContexteModeles(TObject*& contexte) {
  // Cleared first so that the caller gets null, not a stale pointer, when the interface is absent.
  contexte = nullptr;
  IPtr<IContexteModelesImprimable> fournisseur = Interroger<IContexteModelesImprimable>(this);
  if (!fournisseur) return false;
  contexte = fournisseur->GetContexteModeles();
  return contexte != nullptr;
}

bool TImprimable::EncoreAImprimer() {
  if (!EstTermine()) return true;
  return ResteRenvois() && !(FOptions && FOptions->RenvoisSontDelegues());
}

int32_t TImprimable::HauteurPiedPersonnalise(TCanvas& canvas, int32_t largeur) {
  return FModelePied ? FModelePied->HauteurPourLargeur(canvas, largeur) : 0;
}

void TImprimable::DessinerPiedPersonnalise(TCanvas& canvas, const TRect& rect) {
  if (!FModelePied) return;
  TRect utilise;
  FModelePied->Dessiner(utilise, canvas, rect, true, false, 0);
}

TRect TImprimable::ReduireParMargesTexte(const TRect& rect, bool horizontal, bool vertical) const {
  TRect r = rect;
  if (!FOptions) return r;
  const TMarges& marges = FOptions->MargesTexte();
  if (horizontal) {
    r.Left += marges.ValeurEnPixels(0);
    // With Left 100, Right 120 and margins of 15 and 10, Left becomes 115 and Right would be 110,
    // so it is held at 115.
    r.Right = std::max(r.Left, r.Right - marges.ValeurEnPixels(2));
  }
  if (vertical) {
    r.Top += marges.ValeurEnPixels(1);
    r.Bottom = std::max(r.Top, r.Bottom - marges.ValeurEnPixels(3));
  }
  return r;
}

void TImprimable::EcrireTexte(TCanvas& canvas, const TRect& rectParam, const QString& texte, int32_t horizontal,
                              int32_t vertical, bool couper, const QString& marque) {
  const TRect rect = RectTexte(rectParam);
  if (rect.IsEmpty()) return;
  TDessinImp::EcrireTexte(canvas, rect.VersQRect(), texte, horizontal, vertical, couper, marque);
}

}  // namespace orvane::impression
