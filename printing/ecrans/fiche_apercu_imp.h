// The print preview: the modal window that shows a report's preview pages
// one at a time at a chosen zoom in a scroll box, with a column of page
// thumbnails, page navigation, zoom steps and fits, "Page n sur N" and the
// zoom in the thumbnails' bar, and the output button named for the output
// (print, generate, send). For a printer, "Configurer" chooses the pages and
// the copies; for postal mail the envelope window is drawn on each letter's
// first page. The output goes through TRapport::Lancer.
//
//   rapport.LancerApercu();
//   TFicheApercuImp fiche(fenetre);
//   fiche.SetRapport(&rapport);
//   fiche.SetTypeCible(impCibleImprimante);
//   const bool imprime = fiche.Executer();
//
// The report is not owned and outlives the form. Main thread only.
#pragma once

#include "printing/rapport/apercu_impression.h"
#include "printing/rapport/rapport.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class QScrollArea;

namespace orvane {
class TOvButton;
class TOvFlatBoutonImage;
class TOvLabel;
class TOvNumericEdit;
class TOvPanelTitre;
class TOvScrollBox;
class TOvSkinListe;
class TOvSkinPanel;
}  // namespace orvane

namespace orvane::impression {

OV_TEXTE_RESSOURCE(SApercuAvantImpression, "Aperçu avant impression");
OV_TEXTE_RESSOURCE(SApercuAvantGeneration, "Aperçu avant génération");
OV_TEXTE_RESSOURCE(SApercuImprimer, "Imprimer");
OV_TEXTE_RESSOURCE(SApercuImprimerMailer, "Imprimer/Mailer");
OV_TEXTE_RESSOURCE(SApercuGenerer, "Générer");
OV_TEXTE_RESSOURCE(SApercuEnvoyer, "Envoyer");
OV_TEXTE_RESSOURCE(SApercuFermer, "Fermer");
OV_TEXTE_RESSOURCE(SApercuPage, "Page");
OV_TEXTE_RESSOURCE(SApercuSur, "sur");
OV_TEXTE_RESSOURCE(SApercuImpossible, "Impossible d'afficher l'aperçu, une erreur s'est produite.");
OV_TEXTE_RESSOURCE(SApercuImpossibleTitre, "Aperçu impossible");
OV_TEXTE_RESSOURCE(SApercuMemoireInsuffisante,
                   "La page ne peut pas être affichée, même au plus petit zoom : la mémoire manque.");
OV_TEXTE_RESSOURCE(SHintZoomPlus, "Zoom +");
OV_TEXTE_RESSOURCE(SHintZoomMoins, "Zoom -");
OV_TEXTE_RESSOURCE(SHintZoomAjuste, "Ajuster");
OV_TEXTE_RESSOURCE(SHintZoomLargeur, "Ajuster sur la largeur");
OV_TEXTE_RESSOURCE(SHintZoom100, "Taille réelle");
OV_TEXTE_RESSOURCE(SHintPremierePage, "Première page");
OV_TEXTE_RESSOURCE(SHintPagePrecedente, "Page précédente");
OV_TEXTE_RESSOURCE(SHintPageSuivante, "Page suivante");
OV_TEXTE_RESSOURCE(SHintDernierePage, "Dernière page");
OV_TEXTE_RESSOURCE(SHintConfigurer, "Configurer");

class TImageApercu;

class TFicheApercuImp : public TOvSkinForm {
 public:
  explicit TFicheApercuImp(QWidget* proprietaire = nullptr);
  ~TFicheApercuImp() override;

  // Keeps a report that has at least one page; the page field's bounds follow.
  void SetRapport(TRapport* rapport);
  // Keeps the output kind; the captions of the form and of the output button follow.
  void SetTypeCible(TypeCibleRapport type);
  // Without a report, says the preview cannot be shown: false. Otherwise
  // shows the form modally: true when it closed with OK.
  bool Executer();
  // Shows the page at the zoom (nothing outside the report's pages);
  // resynchroniser rebuilds the thumbnails with that page selected.
  void AfficherPage(int32_t pageParam, bool resynchroniser);
  TypeZoom CalculerZoomAjuste() const;
  TypeZoom CalculerZoomLargeur() const;

  // The check of the SMTP settings before an e-mail output; true when none is set.
  static void SetVerificationParamSMTP(std::function<bool()> verification);

  TypeZoom Zoom() const { return FZoom; }
  void SetZoom(TypeZoom zoom) { FZoom = zoom; }
  int32_t PageAffichee() const { return FPage; }
  int32_t PremierePageAImprimer() const { return FPremierePageAImprimer; }
  int32_t DernierePageAImprimer() const { return FDernierePageAImprimer; }
  TypeCibleRapport TypeCible() const { return FTypeCible; }
  const QImage& Bitmap() const;
  const TGeometrieApercu& Geometrie() const { return FGeometrie; }

  TOvFlatBoutonImage* BoutonPremierePage() const { return FBoutonPremierePage; }
  TOvFlatBoutonImage* BoutonPagePrec() const { return FBoutonPagePrec; }
  TOvFlatBoutonImage* BoutonPageSuiv() const { return FBoutonPageSuiv; }
  TOvFlatBoutonImage* BoutonDernierePage() const { return FBoutonDernierePage; }
  TOvFlatBoutonImage* BoutonZoomAjuste() const { return FBoutonZoomAjuste; }
  TOvFlatBoutonImage* BoutonZoom100() const { return FBoutonZoom100; }
  TOvFlatBoutonImage* BoutonZoomLargeur() const { return FBoutonZoomLargeur; }
  TOvFlatBoutonImage* BoutonZoomMoins() const { return FBoutonZoomMoins; }
  TOvFlatBoutonImage* BoutonZoomPlus() const { return FBoutonZoomPlus; }
  TOvFlatBoutonImage* BoutonOutilImpression() const { return FBoutonOutilImpression; }
  TOvButton* BoutonImprimer() const { return FBoutonImprimer; }
  TOvButton* BoutonFermer() const { return FBoutonFermer; }
  TOvNumericEdit* EditPage() const { return FEditPage; }
  TOvNumericEdit* EditZoom() const { return FEditZoom; }
  TOvSkinListe* ListeMiniatures() const { return FListeMiniatures; }
  TOvScrollBox* SBApercu() const { return FSBApercu; }

  // The output: the report launched on its target for the page range chosen.
  void BoutonApercuOuImprimerClick();
  // The page range and copies dialog, printer output only.
  void BoutonOutilImpressionClick();

 protected:
  void ApresAffichage() override;
  void PeutAjuster(bool& peut) const override { peut = false; }
  void done(int resultat) override;
  void keyPressEvent(QKeyEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  // The bitmap of a page; a null image when it cannot be made that large.
  virtual QImage CreerBitmap(const QSize& taille);

 private:
  void FormClose();
  void ZoomerParMolette(int32_t delta);
  void EnfoncerBoutonsZoom(bool a100, bool ajuste, bool largeur);
  void ActualiserCurseur();
  void ChangerZoom(TypeZoom zoom);
  void ListeMiniaturesDrawCell(int32_t row, const QRect& rect);
  void ListeMiniaturesSurSelection();
  const TConvertisseurUnitesImp& Convertisseur() const;
  QSize Marges(bool toujours) const;
  QSize TailleBoite() const;
  QString SuffixePlacement() const;

  TRapport* FRapport = nullptr;
  int32_t FPage = 0;
  TGeometrieApercu FGeometrie;
  TypeZoom FZoom = 100;
  int32_t FPremierePageAImprimer = 1;
  int32_t FDernierePageAImprimer = 1;
  TypeCibleRapport FTypeCible = impCibleAucune;
  bool FGlisser = false;
  QPoint FPointGlisser;
  bool FSynchronisation = false;
  // The thumbnails drawn, by page, for the cell size they were drawn at.
  struct TMiniature {
    QImage Image;
    QRect Destination;
  };
  std::map<int32_t, TMiniature> FMiniatures;
  QSize FTailleMiniatures;
  std::unique_ptr<TConvertisseurUnitesImp> FConvertisseurEcran;

  TOvPanelTitre* FPaletteOutil;
  TOvLabel* FLblPage;
  TOvNumericEdit* FEditPage;
  TOvNumericEdit* FEditZoom;
  TOvFlatBoutonImage* FBoutonPremierePage;
  TOvFlatBoutonImage* FBoutonPagePrec;
  TOvFlatBoutonImage* FBoutonPageSuiv;
  TOvFlatBoutonImage* FBoutonDernierePage;
  TOvFlatBoutonImage* FBoutonZoomAjuste;
  TOvFlatBoutonImage* FBoutonZoom100;
  TOvFlatBoutonImage* FBoutonZoomLargeur;
  TOvFlatBoutonImage* FBoutonZoomMoins;
  TOvFlatBoutonImage* FBoutonZoomPlus;
  TOvSkinPanel* FPaletteBouton;
  TOvButton* FBoutonImprimer;
  TOvFlatBoutonImage* FBoutonOutilImpression;
  TOvButton* FBoutonFermer;
  TOvScrollBox* FSBApercu;
  TImageApercu* FImage1;
  TOvSkinListe* FListeMiniatures;
};

}  // namespace orvane::impression
