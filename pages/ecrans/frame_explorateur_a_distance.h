// The remote file explorer frame: the tree of the server's disks and
// shares with their folders and, in file mode, the files of the selected
// folder, the file-name box and the filter box. The frame only shows
// TExplorateurADistance (pages/bases/explorateur_a_distance.h) and hands it the
// user's gestures; its input dialogs and warning boxes are the frame's.
// Placed on a form, its tree takes a third of the form's client width; the
// tree's rows are 1.2 times their default height.
//
//   auto* frame = new TFrameExplorateurADistance(fiche);
//   frame->DefinirService(proxy, multicast, cible);
//   frame->Initialiser(u"C:\\Sauv\\base.sauv"_qs, kOptionModeFichier, filtres,
//                      [](const QString& chemin, bool valider) { ... });
//
// Main thread only.
#pragma once

#include "pages/bases/explorateur_a_distance.h"

#include <QIcon>
#include <QString>
#include <QWidget>

#include <map>

class QComboBox;
class QLabel;
class QLineEdit;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvane {

class TFrameExplorateurADistance : public QWidget {
 public:
  explicit TFrameExplorateurADistance(QWidget* parent = nullptr);

  void DefinirService(IServiceNotifSystemeFichierADistance* proxy, IInvocateurMultiple* multicast,
                      const QString& cible);
  void Initialiser(const QString& cheminInitial, uint8_t options, const TypeDefinitionsFiltre& filtres,
                   TExplorateurADistance::TRappel rappel);

  TExplorateurADistance& Modele() { return FModele; }
  QTreeWidget* Arbre() const { return FTVExplorateur; }
  QTreeWidget* Liste() const { return FListView; }
  QLineEdit* EditNomFichier() const { return FEditNomFichier; }
  QComboBox* Filtres() const { return FCBFiltres; }
  QWidget* PanelBas() const { return FPanelBas; }

  // The dialogs; tests replace them.
  void DefinirDialogues(TDialoguesExplorateur dialogues) { FModele.DefinirDialogues(std::move(dialogues)); }

 protected:
  bool event(QEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  // The tree a third of the parent's client width, the files the rest.
  void PartagerLargeur();
  // The tree, the list and the boxes shown again from the model.
  void Afficher();
  void AfficherNoeuds(QTreeWidgetItem* parent, const std::vector<std::unique_ptr<TNoeudExplorateur>>& noeuds);
  void AfficherListe();
  QIcon IconeNoeud(TypeNoeudExplorateur genre) const;
  QIcon IconeLigne(const TLigneExplorateur& ligne) const;
  TNoeudExplorateur* NoeudDe(QTreeWidgetItem* item) const;
  void MenuArbre(const QPoint& position);

  TExplorateurADistance FModele;
  QWidget* FPanelBas = nullptr;
  QLabel* FLabelNomFichier = nullptr;
  QLineEdit* FEditNomFichier = nullptr;
  QWidget* FPanelBasDroit = nullptr;
  QComboBox* FCBFiltres = nullptr;
  QSplitter* FSplitter = nullptr;
  QTreeWidget* FTVExplorateur = nullptr;
  QWidget* FPanelVueFichiers = nullptr;
  QTreeWidget* FListView = nullptr;
  std::map<QTreeWidgetItem*, TNoeudExplorateur*> FNoeuds;
  // Set while the widgets are filled from the model: their signals are the model's own changes.
  bool FAffichage = false;
};

}  // namespace orvane
