#include "ui/selection/liste_selec.h"

#include "application/message_simple.h"
#include "tables/index_xi.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

// The list as an interface, for the container and the content.
class TListeSelec::TInterface : public TObjetInterfacable, public IListeSelec {
 public:
  explicit TInterface(TListeSelec* liste) : TObjetInterfacable(true), FListe(liste) {}
  std::vector<int32_t> GetLignesSelectionnees() override { return FListe->GetLignesSelectionnees(); }
  void SelectionnerLignes(const std::vector<int32_t>& lignes) override { FListe->SelectionnerLignes(lignes); }
  TListeSelec* GetListeSelec() override { return FListe; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IListeSelec>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  TListeSelec* FListe;
};

// A content column of the grid: its texts and hints are the content's.
class TListeSelec::TColonne : public TOvColonneTableau {
 public:
  TColonne(TListeSelec* selec, int32_t colonne, int32_t largeur)
      : TOvColonneTableau(selec->FListe, QString::number(colonne),
                          selec->FContenu ? selec->FContenu->GetTitre(selec, colonne) : QString(), largeur),
        FSelec(selec),
        FColonne(colonne) {}

  TypeCelluleListe Cellule(int32_t ligne) override {
    if (!FSelec->FContenu) return {};
    TypeCelluleListe cellule;
    cellule.Texte = FSelec->FContenu->GetTexte(FSelec, FColonne, ligne);
    cellule.Centree = FSelec->AOption(cSelecCentrer);
    return cellule;
  }
  TypeHintCelluleListe Hint(int32_t ligne) override {
    if (!FSelec->FContenu) return {};
    bool forcer = false;
    TypeHintCelluleListe hint;
    hint.Texte = FSelec->FContenu->GetHint(FSelec, FColonne, ligne, forcer);
    hint.Toujours = forcer;
    return hint;
  }
  void ActionEdition(int32_t ligne) override {
    if (FSelec->AOption(cSelecEditableDoubleClic)) FSelec->EditerCellule(ligne, FColonne);
  }

 private:
  TListeSelec* FSelec;
  int32_t FColonne;
};

void TContenuSelec::SignalerSuppressionImpossible(TListeSelec* /*liste*/, const std::vector<int32_t>& /*lignes*/) {
  AfficherInformation(SSelectionNonSupprimable.Charger(), STitreSuppressionImpossible.Charger());
}

bool TContenuSelec::PeutSupprimer(TListeSelec* liste, const std::vector<int32_t>& /*lignes*/, QString& message) {
  message.clear();
  return liste->AOption(cSelecSupprPoubelle) || liste->AOption(cSelecSupprAvecInfoFantome) ||
         liste->AOption(cSelecSupprSansInfoFantome);
}

TListeSelec::TListeSelec(QWidget* proprietaire, IContainerListeSelec* conteneur)
    : TOvSkinFrame(proprietaire), FListe(new TOvListeTableau(this)), FConteneur(conteneur) {
  FInterface = Creer<TInterface>(this);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(FListe);
  FListe->setObjectName(u"ListeChoix"_qs);
  FListe->SetShowHintTitre(true);
  FListe->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FListe->SetLibelleCreationCourt(SLibelleNouveau.Charger());
  FListe->SetLibelleCreationLong(SLibelleNouveau.Charger());
  FListe->SurSelection = [this] {
    if (FConteneur && FContenu && !AOption(cSelecEditionPure)) FConteneur->SurSelectionModifiee(FInterface.get());
  };
  FListe->SurSuppression = [this](TOvListeTableau*) { SupprimerSelection(); };
  connect(FListe, &QAbstractItemView::doubleClicked, this, [this] {
    if (FContenu && !AOption(cSelecEditableDoubleClic) && EstValidable()) Valider();
  });
  FListe->SurCreation = [this](TOvListeTableau*) { CreerLigne(); };
  FListe->OnBoutonCSVClick = [this] { QApplication::clipboard()->setText(TexteCSV()); };
  FMenu = new QMenu(this);
  FListe->SetPopupMenu(FMenu);
  connect(FMenu, &QMenu::aboutToShow, this, [this] {
    if (ProcMenuContextuel) ProcMenuContextuel(FMenu, this, GetLignesSelectionnees());
  });
  resize(251, 304);
}

TListeSelec::~TListeSelec() {
  FListe->SurSelection = nullptr;
  FListe->SetInterfaceur(nullptr);
}

void TListeSelec::PlacerDansPanneau(QWidget* panneau, const QPoint& position) {
  setParent(panneau);
  move(position);
  show();
}

void TListeSelec::DefinirColonnes(const std::vector<int32_t>& colonnes, const std::vector<int32_t>& largeurs) {
  FColonnes = colonnes;
  FLargeurs = largeurs;
  FLargeurs.resize(FColonnes.size(), 1);
  if (FContenu) ReconstruireColonnes();
}

void TListeSelec::DefinirLignesTitre(const std::vector<double>& facteurs) {
  FHauteursLignesTitre = facteurs;
  double total = 0;
  for (const double f : facteurs) total += f;
  FListe->SetFixedRows(facteurs.empty() ? 0 : 1);
  if (!facteurs.empty())
    FListe->horizontalHeader()->setFixedHeight(static_cast<int>(total * (FListe->fontMetrics().height() + 6)));
}

void TListeSelec::DefinirColonnesEditables(const std::vector<int32_t>& editables,
                                           const std::vector<int32_t>& ordreNouveau) {
  FColonnesEditables = editables;
  FColonnesCreation = ordreNouveau;
}

void TListeSelec::SetAvecBoutonExportCSV(bool avec) { FListe->SetAvecBoutonExportCSV(avec); }

void TListeSelec::SetContenu(TContenuSelec* contenu, TypeOptionsListeSelec options) {
  FListe->SetInterfaceur(nullptr);
  FContenu = contenu;
  FOptions = options;
  TVelmoOptions velmo = 0;
  if (AOption(cSelecAvecLigneNouveau) && !AOption(cSelecLectureSeule)) velmo |= AvecCreation;
  if (AOption(cSelecAvecMultiSelection)) velmo |= AvecMultiSelec;
  if (AOption(cSelecSupprAvecInfoFantome) || AOption(cSelecSupprSansInfoFantome) || AOption(cSelecSupprPoubelle))
    velmo |= AvecSuppression;
  if (AOption(cSelecEditableDoubleClic) || AOption(cSelecEditableCrayon)) velmo |= AvecModification;
  FListe->SetVelmoOptions(velmo);
  FListe->SetEditable(!AOption(cSelecLectureSeule));
  ReconstruireColonnes();
  Actualiser(false);
}

void TListeSelec::ReconstruireColonnes() {
  FListe->SupprimerColonnes();
  int32_t poids = 0;
  int32_t fixe = 0;
  for (const int32_t l : FLargeurs) (l > 0 ? poids : fixe) += std::abs(l);
  const int32_t reste = std::max(40, width() - fixe - FListe->LargeurCadre());
  for (size_t i = 0; i < FColonnes.size(); ++i) {
    const int32_t l = FLargeurs[i];
    new TColonne(this, FColonnes[i], l < 0 ? -l : std::max(10, poids > 0 ? reste * l / poids : reste));
  }
}

void TListeSelec::Actualiser(bool conserverSelection) {
  const std::vector<int32_t> selection = GetLignesSelectionnees();
  IInterfaceurListe* interfaceur = FContenu ? FContenu->GetInterfaceur() : nullptr;
  if (interfaceur) {
    if (FListe->Interfaceur() != interfaceur) FListe->SetInterfaceur(interfaceur);
    else FListe->ActualiserDepuisTable();
  } else {
    FListe->SetInterfaceur(nullptr);
    FListe->SetNombreLignes(FContenu ? FContenu->NombreLignes(this) : 0);
  }
  if (conserverSelection) SelectionnerLignes(selection);
  if (FConteneur) FConteneur->AdapterTaille(FInterface.get(), LargeurNecessaire(), HauteurNecessaire());
}

void TListeSelec::SetHauteurMax(int32_t hauteur) { FHauteurMax = std::max(0, hauteur); }

void TListeSelec::SetLargeurMax(int32_t largeur) { FLargeurMax = std::max(0, largeur); }

int32_t TListeSelec::LargeurNecessaire() const { return std::min(FLargeurMax, FListe->LargeurColonnesVisibles()); }

int32_t TListeSelec::HauteurNecessaire() const {
  const int32_t lignes = std::max(2, FListe->RowCount() - FListe->FixedRows());
  const int32_t titre = FListe->FixedRows() > 0 ? FListe->horizontalHeader()->height() : 0;
  const int32_t hauteur = titre + lignes * FListe->verticalHeader()->defaultSectionSize() + 2 * FListe->frameWidth();
  return std::min(FHauteurMax, hauteur);
}

void TListeSelec::AfficherException(const std::exception& e) {
  AfficherInformation(QString::fromUtf8(e.what()), QString());
}

void TListeSelec::SupprimerSelection() {
  if (!FContenu || AOption(cSelecLectureSeule)) return;
  const std::vector<int32_t> lignes = GetLignesSelectionnees();
  QString message;
  if (!FContenu->PeutSupprimer(this, lignes, message)) {
    FContenu->SignalerSuppressionImpossible(this, lignes);
    return;
  }
  if (lignes.empty()) return;
  if (FConteneur) FConteneur->SurEditionEnCours(FInterface.get(), true);
  bool supprime = false;
  try {
    supprime = FContenu->Supprimer(this, lignes);
  } catch (const std::exception& e) {
    if (!FContenu->GererException(false, e)) AfficherException(e);
  }
  if (supprime) {
    FContenu->ApresSuppression(this, lignes);
    Actualiser(false);
    if (FConteneur) FConteneur->SurListeModifiee(FInterface.get(), 2, static_cast<int32_t>(0x80000000u));
  }
  if (FConteneur) FConteneur->SurEditionEnCours(FInterface.get(), false);
}

bool TListeSelec::EditerCellule(int32_t ligne, int32_t colonne) {
  if (!FContenu || ligne < 0 || AOption(cSelecLectureSeule)) return false;
  if (std::find(FColonnesEditables.begin(), FColonnesEditables.end(), colonne) == FColonnesEditables.end())
    return false;
  if (FConteneur) FConteneur->SurEditionEnCours(FInterface.get(), true);
  bool edite = false;
  int32_t apres = ligne;
  try {
    edite = FContenu->Editer(this, cEditSelecCellule, colonne, apres);
  } catch (const std::exception& e) {
    // The edit ends in every case; the content may swallow its exception.
    if (!FContenu->GererException(false, e)) AfficherException(e);
  }
  if (edite) {
    Actualiser(true);
    if (FConteneur) FConteneur->SurListeModifiee(FInterface.get(), 1, ligne);
  }
  if (FConteneur) FConteneur->SurEditionEnCours(FInterface.get(), false);
  return edite;
}

bool TListeSelec::CreerLigne() {
  if (!FContenu || AOption(cSelecLectureSeule)) return false;
  if (FConteneur) FConteneur->SurEditionEnCours(FInterface.get(), true);
  bool cree = false;
  try {
    if (FContenu->Creer(this, cValidationDebut)) {
      bool complet = true;
      int32_t ligne = -1;
      for (const int32_t colonne : FColonnesCreation) {
        if (!FContenu->Editer(this, cEditSelecNouveau, colonne, ligne)) {
          complet = false;
          break;
        }
      }
      cree = FContenu->Creer(this, complet ? cValidationOk : cValidationAbort) && complet;
    }
  } catch (const std::exception& e) {
    if (!FContenu->GererException(true, e)) AfficherException(e);
  }
  if (cree) {
    Actualiser(false);
    if (FConteneur) FConteneur->SurListeModifiee(FInterface.get(), 0, -1);
  }
  if (FConteneur) FConteneur->SurEditionEnCours(FInterface.get(), false);
  return cree;
}

bool TListeSelec::EstValidable() const {
  if (!FContenu || AOption(cSelecLectureSeule)) return false;
  return AOption(cSelecToujoursValidable) || !GetLignesSelectionnees().empty();
}

void TListeSelec::Valider() {
  if (FConteneur && EstValidable()) FConteneur->SurValidation(FInterface.get(), cValidationOk);
}

QString TListeSelec::TexteCSV() const {
  QStringList lignes;
  QStringList titres;
  for (int32_t c = 0; c < FListe->NombreColonnes(); ++c) titres << FListe->Colonne(c)->Titre();
  lignes << titres.join(u';');
  for (int32_t l = 0; l < FListe->NombreLignes(); ++l) {
    QStringList cellules;
    for (int32_t c = 0; c < FListe->NombreColonnes(); ++c) {
      QString texte = FListe->Colonne(c)->Cellule(l).Texte;
      if (texte.contains(u';') || texte.contains(u'"') || texte.contains(u'\n'))
        texte = u'"' + texte.replace(u"\""_qs, u"\"\""_qs) + u'"';
      cellules << texte;
    }
    lignes << cellules.join(u';');
  }
  return lignes.join(u"\r\n"_qs);
}

}  // namespace orvane
