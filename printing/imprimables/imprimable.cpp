#include "printing/imprimables/imprimable.h"

#include "printing/imprimables/bloc_impression.h"
#include "ui/drawing/dessin_imp.h"

#include <algorithm>

namespace orvane::impression {

namespace {

const QString kCleOptionsImprimable = u"OptionsImprimable"_qs;

// Whether the model is missing for a non-zero identifier or carries another one.
bool ModeleModifie(const IPtr<IModeleEntetePied>& AModele, uint32_t AIdentifiant) {
  if (!AModele) return AIdentifiant != 0;
  return AModele->Identifiant() != AIdentifiant;
}

}  // namespace

TImprimable::TImprimable(IContexteRapport* ARapport) : TObjetInterfacable(false), FRapport(ARapport) {
  if (FRapport) FRapport->InscrireImprimable(this);
}

TImprimable::~TImprimable() {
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

QSize TImprimable::GetTailleBloc(bool, bool, TypeOptionsBlocImp& AOptions) {
  AOptions = impBlocTailleFixe;
  return FRapport->DecoupageRegulierDeLaPage(1, 1, FOptions ? &FOptions->GouttieresBlocs() : nullptr);
}

void TImprimable::GetIntervalle(int32_t& ADebut, int32_t& AFin) {
  ADebut = 0;
  AFin = 1;
}

void TImprimable::Commencer() {
  FRapport->InitProgression(0);
  Reinitialiser();
  if (ModelesModifies()) {
    FModeleEntete = nullptr;
    FModelePied = nullptr;
    ChargerModeles();
  }
}

bool TImprimable::RenvoisAImprimer() {
  if (!ResteRenvois() || !FOptions || FOptions->RenvoisSontDelegues()) return false;
  const TypeGestionRenvoisImp gestion = FOptions->GestionRenvois();
  if (gestion == impRenvoisSousBloc || gestion == impRenvoisApresPage) return true;
  return EstTermine() && gestion != impRenvoisAucun;
}

void TImprimable::DebuterPage(TBlocImpression&, QPoint&, QSize&) {}

bool TImprimable::AccepteSource(TSourceImprimable*) { return true; }

void TImprimable::LireOptions(TProprietes& AProps) {
  TProprietes* sousArbre = AProps.GetAvecException(kCleOptionsImprimable).AsProprietes();
  if (FOptions && sousArbre) FOptions->LireProps(*sousArbre);
}

void TImprimable::EcrireOptions(TProprietes& AProps) {
  TProprietes& sousArbre = CreerSousArbre(AProps, kCleOptionsImprimable);
  if (FOptions) FOptions->EcrireProps(sousArbre);
}

void TImprimable::TransmettreContexteModeles() {
  TObject* contexte = nullptr;
  if (!GetContexteModeles(contexte) || !contexte) return;
  if (FModeleEntete) FModeleEntete->AffecterContexte(contexte);
  if (FModelePied) FModelePied->AffecterContexte(contexte);
}

void TImprimable::GetNomDocument(int32_t, QString& ANom) { ANom.clear(); }

TPrinterOrientation TImprimable::GetOrientation() { return FRapport->SauvegardeOrientation(); }

bool TImprimable::GetContexteModeles(TObject*& AContexte) {
  AContexte = nullptr;
  IPtr<IContexteModelesImprimable> fournisseur = Interroger<IContexteModelesImprimable>(this);
  if (!fournisseur) return false;
  AContexte = fournisseur->GetContexteModeles();
  return AContexte != nullptr;
}

bool TImprimable::EncoreAImprimer() {
  if (!EstTermine()) return true;
  return ResteRenvois() && !(FOptions && FOptions->RenvoisSontDelegues());
}

int32_t TImprimable::HauteurPiedPersonnalise(TCanvas& ACanvas, int32_t ALargeur) {
  return FModelePied ? FModelePied->HauteurPourLargeur(ACanvas, ALargeur) : 0;
}

void TImprimable::DessinerPiedPersonnalise(TCanvas& ACanvas, const TRect& ARect) {
  if (!FModelePied) return;
  TRect utilise;
  FModelePied->Dessiner(utilise, ACanvas, ARect, true, false, 0);
}

TRect TImprimable::ReduireParMargesTexte(const TRect& ARect, bool AHorizontal, bool AVertical) const {
  TRect r = ARect;
  if (!FOptions) return r;
  const TMarges& marges = FOptions->MargesTexte();
  if (AHorizontal) {
    r.Left += marges.ValeurEnPixels(0);
    r.Right = std::max(r.Left, r.Right - marges.ValeurEnPixels(2));
  }
  if (AVertical) {
    r.Top += marges.ValeurEnPixels(1);
    r.Bottom = std::max(r.Top, r.Bottom - marges.ValeurEnPixels(3));
  }
  return r;
}

void TImprimable::EcrireTexte(TCanvas& ACanvas, const TRect& ARect, const QString& ATexte, int32_t AHorizontal,
                              int32_t AVertical, bool ACouper, const QString& AMarque) {
  const TRect rect = RectTexte(ARect);
  if (rect.IsEmpty()) return;
  TDessinImp::EcrireTexte(ACanvas, rect.VersQRect(), ATexte, AHorizontal, AVertical, ACouper, AMarque);
}

}  // namespace orvane::impression
