#include "printing/cibles/cible_rapport.h"

#include "printing/imprimables/imprimable.h"
#include "printing/imprimables/source_imprimable.h"

namespace orvane::impression {

TCibleRapport::TCibleRapport(IContexteRapport* ARapport) : TObjetInterfacable(false), FRapport(ARapport) {}

void TCibleRapport::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  FOptions = CreerOptions();
}

void TCibleRapport::CalculerTaillesPage(QSize&) {}

void TCibleRapport::AjouterPage(int32_t ANumeroPage) {
  QString nom;
  TypeListeDestinataires destinataires;
  bool avecCadreAdresse = false;
  if (TImprimable* imprimable = FRapport->ImprimableCourant()) {
    imprimable->GetNomDocument(ANumeroPage, nom);
    avecCadreAdresse = imprimable->AvecCadreAdresse();
    TSourceImprimable* source = imprimable->Source();
    if (IPtr<ISourceDestinataires> plusieurs = Interroger<ISourceDestinataires>(source)) {
      plusieurs->GetDestinataires(destinataires);
    } else if (IPtr<ISourceDestinataire> un = Interroger<ISourceDestinataire>(source)) {
      if (auto destinataire = un->GetDestinataire()) destinataires.push_back(std::move(destinataire));
    }
  }
  FDocuments.AjouterPage(nom, ANumeroPage, FRapport->Options().Orientation(), avecCadreAdresse, destinataires);
}

std::unique_ptr<TConvertisseurUnitesImp> TCibleRapport::CreerConvertisseurUnites() {
  return std::make_unique<TConvertisseurUnitesImp>(ghcEcran);
}

void TCibleRapport::GenererPages() { FRapport->GenererPages(); }

void TCibleRapport::LibererPages() { FRapport->LibererPages(); }

void TCibleRapport::SetAvecMargesMaileva(bool AValeur) {
  FAvecMargesMaileva = AValeur;
  if (GetAvecMargesMaileva()) AppliquerMargesMaileva();
}

void TCibleRapport::AppliquerMargesMaileva() {
  if (!FOptions) return;
  TMarges& marges = FOptions->MargesNonImprimable();
  marges.SetUnite(impCentimetre);
  const double marge = FRapport->GetMargeMailevaEnCm();
  for (int32_t n = 0; n < 4; ++n) marges.SetValeur(n, marge);
}

void TListeCibleRapport::AjouterCible(TCibleRapport* ACible, TypeCibleRapport AType) { FListe[AType].reset(ACible); }

TCibleRapport* TListeCibleRapport::GetCibleRapport(TypeCibleRapport AType) const {
  return AType == impCibleAucune ? nullptr : FListe[AType].get();
}

void TListeCibleRapport::Vider() {
  for (auto& cible : FListe) cible.reset();
}

}  // namespace orvane::impression
