// The event journal viewer's widgets: a list of dated events (date, level,
// category, message) read page by page from a journal source, with
// "Rafraîchir", the page arrows and the support button. The frame shows
// what TModeleJournalEvenements holds; hints of HTML messages are laid out
// by an HTML view that loads nothing and follows no link.
//
//   auto* frame = new TFrameJournalDesEvenements(parent);
//   frame->Initialiser(source, {u"SECURITE"_qs}, {}, identite, nullptr, nullptr);
//
//   AfficherJournalEvenements(u"Journal"_qs, source, {}, {}, identite, nullptr, nullptr);   // modal
//
// Main thread only.
#pragma once

#include "console/journal_evenements/modele_journal_evenements.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/services_application/information_application.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QWidget>

namespace orvane {

OV_TEXTE_RESSOURCE_UNITE(Fiche_JournalEvenements, RS_TitreFiche, "Journal des événements");
OV_TEXTE_RESSOURCE_UNITE(Fiche_JournalEvenements, RS_Fermer, "Fermer");
OV_TEXTE_RESSOURCE(SAucunEvenementAAfficher, "Aucun événement à afficher");

class TOvHTMLViewer;

// The rows and columns of the list over the model: display text, level
// picture, alignment, bold titles, and the hint as tool-tip text.
class TModeleTableJournalEvenements : public QAbstractTableModel {
 public:
  TModeleTableJournalEvenements(TModeleJournalEvenements* AModele, QObject* parent);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The model changed: every row is read again.
  void Recharger();

 private:
  TModeleJournalEvenements* FModele;
};

// The list: the model's rows, the empty-area message, and the hints.
class TListeEvenementsJournal : public QTableView {
 public:
  TListeEvenementsJournal(TModeleJournalEvenements* AModele, QWidget* parent);

  // Shows the hint of the cell at that point of the viewport; false when it has none.
  bool AfficherHint(const QPoint& APosition);
  // The HTML hint window, while shown.
  QWidget* FenetreHintHTML() const { return FHintHTML; }
  void FermerHintHTML();

 protected:
  bool viewportEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  TModeleJournalEvenements* FModele;
  QPointer<QWidget> FHintHTML;
};

class TFrameJournalDesEvenements : public QWidget {
 public:
  explicit TFrameJournalDesEvenements(QWidget* parent = nullptr);
  ~TFrameJournalDesEvenements() override;

  // Keeps the source and the rest, hides "Categorie" with exactly one
  // category, and loads the first page.
  void Initialiser(ISourceJournalEvenements* ASource, const QStringList& ACategories,
                   const TypeTableauChampsDescripteur& ADescripteur, IInformationApplication* AInformationApplication,
                   IInterface* ASessionsHttp, IInterface* AAttente);
  // Reloads the current page.
  void Actualiser();
  // The reload as the refresh service calls it.
  IActualisable* Actualisable() const { return FModele; }
  // The width that the shown columns need.
  int LargeurColonnes() const;

  TModeleJournalEvenements* Modele() const { return FModele; }
  TListeEvenementsJournal* ListeEvenements() const { return FListe; }
  QWidget* PanelBoutons() const { return FPanelBoutons; }
  QPushButton* BtnRafraichir() const { return FBtnRafraichir; }
  QToolButton* BtnPrecedent() const { return FBtnPrecedent; }
  QToolButton* BtnSuivant() const { return FBtnSuivant; }
  QToolButton* BtnAssistance() const { return FBtnAssistance; }
  QLabel* LibellePage() const { return FLibellePage; }

 private:
  // Shows the model's page: rows, label, arrows, hidden column.
  void Afficher();
  void EnvoyerAssistance();

  TModeleJournalEvenements* FModele;
  IPtr<IActualisable> FGardeModele;
  IPtr<IInformationApplication> FInformationApplication;
  IPtr<IInterface> FSessionsHttp;
  IPtr<IInterface> FAttente;
  TModeleTableJournalEvenements* FTable;
  TListeEvenementsJournal* FListe;
  QWidget* FPanelBoutons;
  QPushButton* FBtnRafraichir;
  QWidget* FPanelNavigation;
  QToolButton* FBtnPrecedent;
  QLabel* FLibellePage;
  QToolButton* FBtnSuivant;
  QToolButton* FBtnAssistance;
};

// Shows the journal in a resizable modal dialog with that title; true.
bool AfficherJournalEvenements(const QString& ATitre, ISourceJournalEvenements* ASource, const QStringList& ACategories,
                               const TypeTableauChampsDescripteur& ADescripteur,
                               IInformationApplication* AInformationApplication, IInterface* ASessionsHttp,
                               IInterface* AAttente);

// The modal window "Journal des événements": the frame and "Fermer".
class TFicheModaleJournalEvenements : public QDialog {
 public:
  explicit TFicheModaleJournalEvenements(QWidget* parent = nullptr);

  // Initialises the frame, takes the width that the columns need and shows
  // the window modally; its result (QDialog::Accepted for "Fermer").
  int AfficherJournal(ISourceJournalEvenements* ASource, const QStringList& ACategories,
                      const TypeTableauChampsDescripteur& ADescripteur,
                      IInformationApplication* AInformationApplication, IInterface* ASessionsHttp,
                      IInterface* AAttente);

  TFrameJournalDesEvenements* Frame() const { return FFrame; }
  QPushButton* BtnFermer() const { return FBtnFermer; }

 private:
  TFrameJournalDesEvenements* FFrame;
  QPushButton* FBtnFermer;
};

}  // namespace orvane
