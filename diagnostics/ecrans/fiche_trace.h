// The trace window and the viewer that shows traces in it. Each shown trace
// opens a new window (caption: the viewer's title; the header above the
// text; "Fermer" below): mode 1 shows it without waiting and frees it when
// it closes, any other shown mode modally.
//
//   IPtr<IAfficheurTrace> trace = Creer<TAfficheurTraceFicheTrace>(u"Serveur 1"_qs);
//   trace->Afficher(u"ERREURS LECTURE BASE"_qs, rapport, QString(), false, kModeTraceModal);
//
// Main thread only.
#pragma once

#include "diagnostics/afficheur_trace.h"
#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QString>

#include <cstdint>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace orvane {

OV_TEXTE_RESSOURCE(SBoutonFermerTrace, "&Fermer");

class TFicheTrace : public TOvSkinForm {
 public:
  TFicheTrace(QWidget* proprietaire, const QString& titre, const QString& entete);

  // Appends the text to the trace shown.
  void AjouterTexte(const QString& texte);
  QString Entete() const;
  QString Texte() const;
  QPushButton* BtnFermer() const { return FBtnFermer; }

 protected:
  void showEvent(QShowEvent* evenement) override;

 private:
  QLabel* FEntete;
  QPlainTextEdit* FMemo;
  QPushButton* FBtnFermer;
};

class TAfficheurTraceFicheTrace : public TAfficheurTrace {
 public:
  explicit TAfficheurTraceFicheTrace(const QString& titre) : FTitre(titre) {}

 protected:
  void AfficherTrace(const QString& entete, const QString& texte, const QString& precedent, uint8_t mode) override;

 private:
  QString FTitre;
};

}  // namespace orvane
