// A report's context without a report: one page of a given free size whose
// picture the test reads back, the options, the printables registered
// (freed with the context, as a report frees its own) and the progress
// asked of it.
#pragma once

#include "printing/imprimables/contexte_rapport.h"
#include "printing/imprimables/imprimable.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

namespace orvane::test {

using namespace orvane::impression;

class TContexteRapportEssai : public IContexteRapport {
 public:
  // One open page whose free area is the whole sheet of that size.
  explicit TContexteRapportEssai(const QSize& taille)
      : FTaille(taille), FPage(std::make_unique<TPageRapport>(taille, taille * 10)) {}
  ~TContexteRapportEssai() override {
    const std::vector<TImprimable*> imprimables = Imprimables;
    for (TImprimable* imprimable : imprimables) imprimable->Free();
  }
  TContexteRapportEssai(const TContexteRapportEssai&) = delete;
  TContexteRapportEssai& operator=(const TContexteRapportEssai&) = delete;

  QSize TaillePage() const override { return FTaille; }
  void SetTaillePage(const QSize& taille) override { FTaille = taille; }
  void SetTaillePapier(const QSize&) override {}
  TPrinterOrientation SauvegardeOrientation() const override { return Orientation; }
  TOptionsRapport& Options() override { return FOptions; }

  int32_t NumeroDernierePage() const override { return 1; }
  TPageRapport* GetPageApercu(int32_t num) const override { return num == 1 ? FPage.get() : nullptr; }
  void GenererPages() override {}
  void ValiderGenerationPage() override { FPage->FermerCanvas(); }
  void LibererPages() override {}
  TReservationRectsNumeroPage& ReservationRectsNumeroPage() override { return FReservation; }

  void InscrireImprimable(TImprimable* imprimable) override { Imprimables.push_back(imprimable); }
  void DesinscrireImprimable(TImprimable* imprimable) override { std::erase(Imprimables, imprimable); }
  TImprimable* ImprimableCourant() const override { return nullptr; }

  void InitProgression(uint32_t max) override { Progression.push_back(u"Init %1"_qs.arg(max)); }
  void Progresser(uint32_t variation) override { Progression.push_back(u"+%1"_qs.arg(variation)); }
  void TitreInfoProgression(const QString& texte) override { Progression.push_back(texte); }
  void MasquerProgression() override { Progression.push_back(u"Masquer"_qs); }
  void AfficherProgression() override { Progression.push_back(u"Afficher"_qs); }

  QPaintDevice* PrinterHandle() override { return nullptr; }
  void SetPrinterHandle(QPaintDevice*) override {}

  TypeDestinataireMaileva GetChampsIndividuMaileva(const TypeDestinataireImpressionCourrier&, int32_t, bool) override {
    return {};
  }
  double GetMargeMailevaEnCm() override { return 1.3; }
  bool EstImpressionArchivee() override { return false; }

  // The page's canvas, open until ValiderGenerationPage.
  TCanvas& Canvas() { return *FPage->Canvas(); }
  const TPageRapport& Page() const { return *FPage; }

  TPrinterOrientation Orientation = poPortrait;
  std::vector<TImprimable*> Imprimables;
  std::vector<QString> Progression;

 private:
  QSize FTaille;
  std::unique_ptr<TPageRapport> FPage;
  TOptionsRapport FOptions;
  TReservationRectsNumeroPage FReservation;
};

}  // namespace orvane::test
