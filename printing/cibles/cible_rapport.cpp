/*
 * Records the pages of a report in a document list, each with its name, orientation, address frame
 * flag and recipients, while generating and releasing pages is passed on to the report context.
 * AfterConstruction creates the options that the margin code needs. A second class keeps the
 * targets, indexed by type.
 */
#include "printing/cibles/cible_rapport.h"

#include "printing/imprimables/imprimable.h"
#include "printing/imprimables/source_imprimable.h"

namespace orvane::impression {

TCibleRapport::TCibleRapport(IContexteRapport* rapport) : TObjetInterfacable(false), FRapport(rapport) {}

void TCibleRapport::AfterConstruction() {
  TObjetInterfacable::AfterConstruction();
  FOptions = CreerOptions();
}

void TCibleRapport::CalculerTaillesPage(QSize&) {}

void TCibleRapport::AjouterPage(int32_t numeroPage) {
  QString nom;
  TypeListeDestinataires destinataires;
  bool avecCadreAdresse = false;
  // Without a current printable the page is still recorded, with an empty name, no address frame
  // and no recipients.
  if (TImprimable* imprimable = FRapport->ImprimableCourant()) {
    imprimable->GetNomDocument(numeroPage, nom);
    avecCadreAdresse = imprimable->AvecCadreAdresse();
    TSourceImprimable* source = imprimable->Source();
    // The interface for several recipients is asked first; the single one is a fallback, and a
    // null recipient adds nothing.
    if (IPtr<ISourceDestinataires> plusieurs = Interroger<ISourceDestinataires>(source)) {
      plusieurs->GetDestinataires(destinataires);
    } else if (IPtr<ISourceDestinataire> un = Interroger<ISourceDestinataire>(source)) {
      if (auto destinataire = un->GetDestinataire()) destinataires.push_back(std::move(destinataire));
    }
  }
  FDocuments.AjouterPage(nom, numeroPage, FRapport->Options().Orientation(), avecCadreAdresse, destinataires);
}

std::unique_ptr<TConvertisseurUnitesImp> TCibleRapport::CreerConvertisseurUnites() {
  return std::make_unique<TConvertisseurUnitesImp>(ghcEcran);
}

void TCibleRapport::GenererPages() { FRapport->GenererPages(); }

void TCibleRapport::LibererPages() { FRapport->LibererPages(); }

void TCibleRapport::SetAvecMargesMaileva(bool valeur) {
  FAvecMargesMaileva = valeur;
  if (GetAvecMargesMaileva()) AppliquerMargesMaileva();
}

void TCibleRapport::AppliquerMargesMaileva() {
  // Before AfterConstruction has created the options there are no margins to set.
  if (!FOptions) return;
  TMarges& marges = FOptions->MargesNonImprimable();
  marges.SetUnite(impCentimetre);
  const double marge = FRapport->GetMargeMailevaEnCm();
  for (int32_t n = 0; n < 4; ++n) marges.SetValeur(n, marge);
}

// The list takes over the pointer, and reset drops the target previously held for that type.
void TListeCibleRapport::AjouterCible(TCibleRapport* cible, TypeCibleRapport type) { FListe[type].reset(cible); }

TCibleRapport* TListeCibleRapport::GetCibleRapport(TypeCibleRapport type) const {
  // impCibleAucune is answered before the array is indexed; a type whose slot is empty gives null
  // as well.
  return type == impCibleAucune ? nullptr : FListe[type].get();
}

void TListeCibleRapport::Vider() {
  for (auto& cible : FListe) cible.reset();
}

}  // namespace orvane::impression
