#include "ui/selection/liste_selec.h"

#include "application/messages/message_simple.h"
#include "tables/index_xi.h"
#include "ui/lists/info_colonne_client_graphique.h"
#include "ui/lists/orvane_liste.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>

namespace orvane {

// The list as an interface, for the container and the content.
class TListeSelec::TInterface : public TObjetInterfacable, public IListeSelec {
 public:
  explicit TInterface(TListeSelec* liste) : TObjetInterfacable(true), FListe(liste) {}
  // Without check boxes the chosen lines are the selected ones.
  std::vector<int32_t> GetLignesCochees() override { return FListe->GetLignesSelectionnees(); }
  void SetLignesCochees(const std::vector<int32_t>& lignes) override { FListe->SelectionnerLignes(lignes); }
  std::vector<int32_t> GetLignesSelectionnees() override { return FListe->GetLignesSelectionnees(); }
  bool AuMoinsUneLigneCochee() override { return !FListe->GetLignesSelectionnees().empty(); }
  std::vector<int32_t> GetLignesSelectionnables() override {
    std::vector<int32_t> lignes(static_cast<size_t>(std::max(0, FListe->NombreLignes())));
    std::iota(lignes.begin(), lignes.end(), 0);
    return lignes;
  }
  TypeEnsemble<int32_t> GetLignesCocheesParUtilisateur() override {
    const std::vector<int32_t> lignes = FListe->GetLignesSelectionnees();
    return TypeEnsemble<int32_t>(std::span<const int32_t>(lignes));
  }
  TypeEnsemble<int32_t> GetLignesDecocheesParUtilisateur() override { return {}; }
  TypeListe<TypeCoordListeSelec> GetCellulesSelectionnees() override { return {}; }
  void SelectionnerLignes(const std::vector<int32_t>& lignes) override { FListe->SelectionnerLignes(lignes); }
  bool EstValidable() override { return FListe->EstValidable(); }
  TListeSelec* GetListeSelec() override { return FListe; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IListeSelec>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  TListeSelec* FListe;
};

// A content column of the grid: its texts and hints are the content's; its
// edit on the creation line creates a line, elsewhere edits the cell.
class TListeSelec::TColonne : public TOvInfoColonneClientGraphique {
 public:
  TColonne(TListeSelec* selec, int32_t colonne) : FSelec(selec), FColonne(colonne) {}

  int32_t Colonne() const { return FColonne; }
  QString Texte(int32_t ligne) const {
    return FSelec->FContenu ? FSelec->FContenu->GetTexte(FSelec, FColonne, ligne) : QString();
  }
  QString Hint(int32_t ligne, bool& forcer) const {
    forcer = false;
    return FSelec->FContenu ? FSelec->FContenu->GetHint(FSelec, FColonne, ligne, forcer) : QString();
  }
  void DessinerCellule(int32_t, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) override {
    TypeInfosCell infos =
        TypeInfosCell::CreateStd(Texte(Liste()->LigneDeRow(row) - 1),
                                 FSelec->AOption(cSelecCentrer) ? kAlignementCentre : kAlignementGauche, QString());
    Liste()->DessinerContenuCellule(rectangle, infos, etat, false);
  }
  void AppliquerProcedureEdition(int32_t, int32_t row, TypeToucheDeValidation&, bool& continuerEdition) override {
    continuerEdition = false;
    if (row == Liste()->RowCreation())
      FSelec->CreerLigne();
    else if (FSelec->AOption(cSelecEditableDoubleClic))
      FSelec->EditerCellule(Liste()->LigneDeRow(row) - 1, FColonne);
  }

 private:
  TListeSelec* FSelec;
  int32_t FColonne;
};

TListeSelec::TListeSelec(QWidget* proprietaire, IContainerListeSelec* conteneur)
    : TOvSkinFrame(proprietaire), FListe(new TOvSkinListe(this)), FConteneur(conteneur) {
  FInterface = Creer<TInterface>(this);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(FListe);
  FListe->setObjectName(u"ListeChoix"_qs);
  FListe->SetShowHintTitre(true);
  FListe->SetOptions(FListe->Options() | goColSizing);
  FListe->SetScrollBars(ssVertical);
  FListe->SetLibelleCreationCourt(SLibelleNouveau.Charger());
  FListe->SetLibelleCreationLong(SLibelleNouveau.Charger());
  FListe->SurSelection = [this](QObject*) { SelectionModifiee(); };
  FListe->SurSuppression = [this](QObject*) { SupprimerSelection(); };
  FListe->OnDblClick = [this](QObject*) {
    if (FContenu && !AOption(cSelecEditableDoubleClic) && EstValidable()) Valider();
  };
  FListe->SurAccederHint = [this](QObject*, int32_t colonne, int32_t ligne, const QString&, int32_t&) {
    const TColonne* c = ColonneAffichee(colonne - 1);
    bool forcer = false;
    return c ? c->Hint(ligne - 1, forcer) : QString();
  };
  FListe->SurForcerHint = [this](QObject*, int32_t ligne, const QString& nom) {
    const auto* c = dynamic_cast<const TColonne*>(FListe->Liste()->GetColonneParNom(nom));
    bool forcer = false;
    if (c) c->Hint(ligne - 1, forcer);
    return forcer;
  };
  FListe->OnBoutonCSVClick = [this](QObject*) { QApplication::clipboard()->setText(TexteCSV()); };
  FListe->OnBoutonCleClick = [this](QObject*) { PersonnaliserColonnes(); };
  FMenu = new QMenu(this);
  FListe->SetPopupMenu(FMenu);
  connect(FMenu, &QMenu::aboutToShow, this, [this] {
    if (ProcMenuContextuel) ProcMenuContextuel(FMenu, this, GetLignesSelectionnees());
  });
  AppliquerLignesFixes();
  resize(251, 304);
}

TListeSelec::~TListeSelec() {
  SauverColonnes();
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
  AppliquerLignesFixes();
}

void TListeSelec::AppliquerLignesFixes() {
  const int32_t titres = static_cast<int32_t>(FHauteursLignesTitre.size());
  const bool creation = (FListe->VelmoOptions() & AvecCreation) != 0;
  TOrvaneListe* grille = FListe->Liste();
  if (grille->RowCount() < titres + (creation ? 1 : 0)) grille->SetRowCount(titres + (creation ? 1 : 0));
  FListe->SetFixedRows(titres + (creation ? 1 : 0));
  for (int32_t r = 0; r < titres; ++r)
    grille->SetRowHeights(r, std::max(1, static_cast<int32_t>(std::lround(FHauteursLignesTitre[static_cast<size_t>(r)] *
                                                                          grille->DefaultRowHeight()))));
}

void TListeSelec::DefinirColonnesEditables(const std::vector<int32_t>& editables,
                                           const std::vector<int32_t>& ordreNouveau) {
  FColonnesEditables = editables;
  FColonnesCreation = ordreNouveau;
}

void TListeSelec::SetAvecBoutonExportCSV(bool avec) { FListe->SetAvecBoutonExportCSV(avec); }

bool TListeSelec::SetContenu(TContenuSelec* contenu, TypeOptionsListeSelec options) {
  FListe->SetInterfaceur(nullptr);
  FContenu = contenu;
  FOptions = options;
  FNombreLignes = 0;
  FCochesUtilisateur.Clear();
  FDecochesUtilisateur.Clear();
  TVelmoOptions velmo = 0;
  if (AOption(cSelecAvecLigneNouveau) && !AOption(cSelecLectureSeule)) velmo |= AvecCreation;
  if (AOption(cSelecAvecMultiSelection)) velmo |= AvecMultiSelec;
  if (AOption(cSelecSupprAvecInfoFantome) || AOption(cSelecSupprSansInfoFantome) || AOption(cSelecSupprPoubelle))
    velmo |= AvecSuppression;
  if (AOption(cSelecEditableDoubleClic) || AOption(cSelecEditableCrayon)) velmo |= AvecModification;
  FListe->SetVelmoOptions(velmo);
  AppliquerLignesFixes();
  FListe->SetEditable(!AOption(cSelecLectureSeule));
  ReconstruireColonnes();
  ChargerColonnes();
  if (FContenu) FContenu->Attacher(this);
  const bool rempli = Remplir(false);
  AfficherLignes(false);
  return rempli || !FContenu;
}

void TListeSelec::SetContenuSimple(TContenuSelecSimple* contenu, int32_t nbLignes, TypeOptionsListeSelec options) {
  if (contenu) contenu->SetNombreLignes(std::max(0, nbLignes));
  FContenu = nullptr;
  SetContenu(nullptr, options);
  FContenu = contenu;
  ReconstruireColonnes();
  ChargerColonnes();
  if (FContenu) FContenu->Attacher(this);
  FNombreLignes = contenu ? contenu->NombreLignes() : 0;
  EnregistrerEtatsInitiaux();
  AfficherLignes(false);
}

bool TListeSelec::Remplir(bool conserverSelection) {
  if (!FContenu) {
    FNombreLignes = 0;
    return false;
  }
  std::vector<int32_t> coches = FCochesUtilisateur.Items();
  std::vector<int32_t> decoches = FDecochesUtilisateur.Items();
  int32_t nombre = FNombreLignes;
  if (FContenu->Remplir(this, coches, decoches, nombre, conserverSelection)) return false;
  FNombreLignes = std::max(0, nombre);
  FCochesUtilisateur.Assign(std::span<const int32_t>(coches));
  FDecochesUtilisateur.Assign(std::span<const int32_t>(decoches));
  EnregistrerEtatsInitiaux();
  return true;
}

void TListeSelec::EnregistrerEtatsInitiaux() {
  FEtatsCocheInitiaux.clear();
  if (!FContenu || !AOption(cSelecAvecCheck)) return;
  for (int32_t l = 0; l < FNombreLignes; ++l)
    if (FContenu->AvecCoche(l)) FEtatsCocheInitiaux[l] = FContenu->GetEtatCocheInitial(this, l);
}

TypeEtatCoche TListeSelec::EtatCocheInitial(int32_t ligne) const {
  const auto i = FEtatsCocheInitiaux.find(ligne);
  return i == FEtatsCocheInitiaux.end() ? cEtatDecoche : i->second;
}

TypeEtatCoche TListeSelec::EtatCoche(int32_t ligne) const {
  if (FCochesUtilisateur.Contains(ligne)) return cEtatCoche;
  if (FDecochesUtilisateur.Contains(ligne)) return cEtatDecoche;
  return EtatCocheInitial(ligne);
}

void TListeSelec::SetEtatCoche(int32_t ligne, TypeEtatCoche etat, bool parUtilisateur) {
  if (ligne < 0 || ligne >= FNombreLignes) return;
  if (!parUtilisateur) {
    FEtatsCocheInitiaux[ligne] = etat;
  } else if (EstCocheOuAssimile(etat)) {
    FDecochesUtilisateur.Remove(ligne);
    FCochesUtilisateur.Add(ligne);
  } else {
    FCochesUtilisateur.Remove(ligne);
    const TypeEtatCoche initial = EtatCocheInitial(ligne);
    if (initial != cEtatPseudoCoche && initial != cEtatPseudoMixte) FDecochesUtilisateur.Add(ligne);
  }
  FListe->Invalidate();
}

uint8_t TListeSelec::EtatCocheGeneraleDesLignes() const {
  int32_t avecCoche = 0;
  int32_t cochees = 0;
  for (int32_t l = 0; l < FNombreLignes; ++l) {
    if (!FContenu || !FContenu->AvecCoche(l)) continue;
    ++avecCoche;
    if (EstCocheOuAssimile(EtatCoche(l))) ++cochees;
  }
  if (cochees == 0) return 0;
  return cochees == avecCoche ? 1 : 2;
}

bool TListeSelec::LigneMontree(int32_t ligne) const {
  if (!FListe->RechercheOuverte()) return true;
  const TOrvaneListe* grille = FListe->Liste();
  return grille->GetRowHeights(ligne + grille->FixedRows()) > 0;
}

void TListeSelec::ViderCellulesSelectionnees() { FListe->Liste()->ViderCellulesSelectionnees(); }

void TListeSelec::ReconstruireColonnes() {
  FListe->Liste()->SupprimerColonnes();
  int32_t poids = 0;
  int32_t fixe = 0;
  for (const int32_t l : FLargeurs) (l > 0 ? poids : fixe) += std::abs(l);
  const int32_t reste = std::max(40, width() - fixe - FListe->LargeurCadre());
  for (size_t i = 0; i < FColonnes.size(); ++i) {
    const int32_t l = FLargeurs[i];
    const int32_t colonne = FColonnes[i];
    const QString titre = FContenu ? FContenu->GetTitre(this, colonne, -1) : QString();
    TOvInfoColonneClientGraphique::CreateTitre<TColonne>(
        FListe, nullptr, QString::number(colonne), titre, titre,
        l < 0 ? -l : std::max(10, poids > 0 ? reste * l / poids : reste), QString(), false, nullptr, this, colonne);
  }
}

void TListeSelec::Actualiser(bool conserverSelection) {
  Remplir(conserverSelection);
  AfficherLignes(conserverSelection);
}

void TListeSelec::AfficherLignes(bool conserverSelection) {
  const std::vector<int32_t> selection = GetLignesSelectionnees();
  IInterfaceurListe* interfaceur = FContenu ? FContenu->GetInterfaceur() : nullptr;
  if (FListe->GetInterfaceur() != interfaceur) FListe->SetInterfaceur(interfaceur);
  FListe->ViderSelection();
  FListe->SetNombreLignes(FNombreLignes);
  if (conserverSelection) SelectionnerLignes(selection);
  FListe->Invalidate();
  if (FConteneur) FConteneur->AdapterTaille(FInterface.get(), LargeurNecessaire(), HauteurNecessaire());
}

std::vector<int32_t> TListeSelec::GetLignesSelectionnees() const {
  std::vector<int32_t> lignes;
  for (int32_t n = 1; n <= FListe->NombreLignesSelectionnees(); ++n)
    lignes.push_back(FListe->GetLigneSelectionnee(n) - 1);
  return lignes;
}

void TListeSelec::SelectionnerLignes(const std::vector<int32_t>& lignes) {
  std::vector<int32_t> grille;
  for (const int32_t l : lignes)
    if (l >= 0) grille.push_back(l + 1);
  FListe->Liste()->SetLignesSelectionnees(grille);
  SelectionModifiee();
}

void TListeSelec::SelectionModifiee() {
  if (FConteneur && FContenu && !AOption(cSelecEditionPure)) FConteneur->SurSelectionModifiee(FInterface.get());
}

int32_t TListeSelec::NombreLignes() const { return FListe->Liste()->NombreLignes(); }

ISaisieDansListe* TListeSelec::ZoneSaisie() const { return FListe->Liste(); }

int32_t TListeSelec::ColonneSaisie(int32_t colonne) const {
  const TOrvaneListe* grille = FListe->Liste();
  return grille->GetPositionAffichageColonne(grille->GetNumeroColonne(QString::number(colonne))) - 1;
}

int32_t TListeSelec::RowSaisie(int32_t ligne) const {
  const TOrvaneListe* grille = FListe->Liste();
  return ligne < 0 ? grille->RowCreation() : grille->RowDeLigne(ligne + 1);
}

TListeSelec::TColonne* TListeSelec::ColonneAffichee(int32_t col) const {
  return dynamic_cast<TColonne*>(FListe->Liste()->GetColonneAffichee(col));
}

bool TListeSelec::ChargerColonnes(int32_t drapeaux) {
  if (!FPersistance) return false;
  const bool connue = FListe->ChargerColonnes(FPersistance.get(), drapeaux);
  FListe->SetValeurLibre(std::clamp(FListe->ValeurLibre(), 0, FListe->Liste()->NombreColonnes()));
  return connue;
}

void TListeSelec::SauverColonnes(int32_t drapeaux) {
  if (FPersistance) FListe->SauverColonnes(FPersistance.get(), drapeaux);
}

bool TListeSelec::PersonnaliserColonnes() {
  QStringList enTete;
  const TOrvaneListe* grille = FListe->Liste();
  for (int32_t rang = 0; rang < std::min(NombreColonnesEnTete(), grille->NombreColonnes()); ++rang)
    if (const TAbstractInfoColonne* c = grille->GetColonneOrdonnee(rang)) enTete << c->Nom;
  int32_t niveaux = FListe->NombreNiveaux();
  if (!FListe->PersonnaliserColonnes(enTete, {}, {}, {}, niveaux, niveaux, nullptr, false)) return false;
  SauverColonnes();
  if (FConteneur) FConteneur->AdapterTaille(FInterface.get(), LargeurNecessaire(), HauteurNecessaire());
  return true;
}

void TListeSelec::SetHauteurMax(int32_t hauteur) { FHauteurMax = std::max(0, hauteur); }

void TListeSelec::SetLargeurMax(int32_t largeur) { FLargeurMax = std::max(0, largeur); }

int32_t TListeSelec::LargeurNecessaire() const { return std::min(FLargeurMax, FListe->LargeurTotaleColonnes()); }

int32_t TListeSelec::HauteurNecessaire() const {
  const TOrvaneListe* grille = FListe->Liste();
  int32_t fixes = 0;
  for (int32_t r = 0; r < grille->FixedRows(); ++r) fixes += grille->GetRowHeights(r) + grille->ListLineWidth();
  return std::min(FHauteurMax, fixes + FListe->HauteurPourLignes(std::max(2, NombreLignes())));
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
    if (FContenu->PeutCreer(this)) {
      FContenu->Creer(this, cValidationDebut);
      bool complet = true;
      int32_t ligne = -1;
      for (const int32_t colonne : FColonnesCreation) {
        if (!FContenu->Editer(this, cEditSelecNouveau, colonne, ligne)) {
          complet = false;
          break;
        }
      }
      FContenu->Creer(this, complet ? cValidationOk : cValidationAbort);
      cree = complet;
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
  const int32_t colonnes = FListe->ColCount();
  for (int32_t c = 0; c < colonnes; ++c) titres << (ColonneAffichee(c) ? ColonneAffichee(c)->TitreCourt : QString());
  lignes << titres.join(u';');
  for (int32_t l = 0; l < NombreLignes(); ++l) {
    QStringList cellules;
    for (int32_t c = 0; c < colonnes; ++c) {
      QString texte = ColonneAffichee(c) ? ColonneAffichee(c)->Texte(l) : QString();
      if (texte.contains(u';') || texte.contains(u'"') || texte.contains(u'\n'))
        texte = u'"' + texte.replace(u"\""_qs, u"\"\""_qs) + u'"';
      cellules << texte;
    }
    lignes << cellules.join(u';');
  }
  return lignes.join(u"\r\n"_qs);
}

}  // namespace orvane
