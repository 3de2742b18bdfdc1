// The least list panel for the benchmarks over a bare grid: it grants
// every request of the grid, creates nothing, sorts on nothing and is told
// nothing; a benchmark overrides the few answers it needs.
#pragma once

#include "ui/lists/elements/relais_panneau_liste.h"

namespace orvane::bench {

// Answers the grid's callbacks with constants and holds no state, so no call depends on an earlier
// one and the answers stay the same throughout a run. Notifications have empty bodies, which keeps
// panel work out of the time spent in the grid. Where an answer travels through a reference
// parameter, it is left untouched and the caller's initial value stands.
class TPanneauListeBench : public IRelaisPanneauListe {
 public:
  bool SelectCell(int32_t, int32_t) override { return true; }
  void TopLeftChanged() override {}
  void RowCountChanging() override {}
  void RowCountChanged() override {}
  void PreTopLeftChanged(const TListCoord&, const TListCoord&) override {}
  // False even though SurRequeteCreation answers true: the request is granted, but the panel
  // creates nothing itself.
  bool SurCreation() override { return false; }
  void SurModification() override {}
  void SurSuppression() override {}
  void RowHeightsChanged() override {}
  void TailleColonneChangee(int32_t) override {}
  void ColWidthsChanged() override {}
  // Goes with the empty TexteRecherche: an override that shows the bar should supply its text too.
  bool BarreRechercheAffichee() override { return false; }
  QString TexteRecherche() override { return {}; }
  void ActiverRechercherEncore() override {}
  void FermerRecherche() override {}
  bool SurRequeteCreation(const TListCoord&) override { return true; }
  bool SurRequeteModification(const TListCoord&) override { return true; }
  bool SurRequeteSuppression(const TListCoord&) override { return true; }
  bool SurRequeteDeplacement(const TListCoord&) override { return true; }
  bool SurRequeteSelection(const TListCoord&) override { return true; }
  void DragInfos(TDragControlOrvane*, TDragState, const TListCoord&, const TListCoord&) override {}
  void DropInfos(TDragControlOrvane*, TDropTargetInfo, const TListCoord&, const TListCoord&) override {}
  void ColumnMoved(int32_t, int32_t) override {}
  void RafraichirLibellesTri() override {}
  void BloquerDisposition() override {}
  void DebloquerDisposition() override {}
  // The text is ignored: each one gets -1, no criterion, rather than 0.
  int32_t CritereTri(const QString&) override { return -1; }
  int32_t ValeurLibre() override { return 0; }
  int32_t NiveauCourant() override { return 0; }
  // The bool is neither set nor cleared, so a caller passing true still reads true afterwards.
  void SurAutoriserChangerTailleColonne(int32_t, bool&) override {}
  void SurAutoriserDeplacementColonne(int32_t, int32_t, bool&) override {}
  void RowMoved(int32_t, int32_t) override {}
  // Width and flag come back as received: 80 and false stay 80 and false. An override must write
  // through the references to have an effect.
  void CalculerLargeurColonne(int32_t, int32_t&, bool&) override {}
  bool BarreVerticaleActive() override { return true; }
  void SelectionChangee() override {}
  void RequeteSelectionBloc() override {}
  void Deploiement(bool, Cardinal) override {}
  void SurSauverPointeurs() override {}
  void SurAccederAuPremier(const TListCoord&) override {}
  void SurAvancer(const TListCoord&) override {}
  void SurRestaurerPointeurs() override {}
};

}  // namespace orvane::bench
