#include "ui/selection/liste_selec.h"

#include "foundation/base/exceptions.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "tables/noeud_arbre_contrat.h"
#include "testing/application_essai.h"
#include "ui/selection/contenu_selec_aff.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::TMessagesEnregistres;

// The rows of these lists are tree nodes: a caption (column 0) and a tag
// (column 1), ordered by caption.
class TTableEssai : public TTableAff<TypeTreeNode> {
 public:
  TTableEssai() : TTableAff(u"ChampTri"_qs, u"Visible"_qs, {}, {}, {}, {}) {}
  int32_t ComparerArticles(const TypeTreeNode& a, const TypeTreeNode& b, int32_t) override {
    return QString::compare(a.Caption, b.Caption);
  }
  QString GetTexteChampStd(Cardinal, const TypeTreeNode& n, int32_t colonne) override {
    return colonne == 0 ? n.Caption : QString::number(n.Tag);
  }
  bool CalculerVisibiliteArticle(const TypeTreeNode&) override { return true; }
};

class TContenuEssai : public TContenuSelecAff<TypeTreeNode> {
 public:
  TContenuEssai() : TContenuSelecAff(new TTableEssai) {}

  bool SupprimerPermis = true;
  bool StockerLeve = false;
  bool ExceptionGeree = false;
  QString TexteSaisi;

  QString GetTitre(TListeSelec*, int32_t colonne) override { return colonne == 0 ? u"Nom"_qs : u"Code"_qs; }
  bool SaisirArticle(TListeSelec*, TypeModeEditionSelec, int32_t colonne, int32_t&, TypeTreeNode& n) override {
    if (colonne == 0) n.Caption = TexteSaisi;
    else n.Tag = TexteSaisi.toInt();
    return true;
  }
  void ModifierArticle(const TypeTreeNode& n, Cardinal numero, int32_t ligne) override {
    if (StockerLeve) throw Exception(u"Nom déjà utilisé"_qs);
    TContenuSelecAff::ModifierArticle(n, numero, ligne);
  }
  bool PeutSupprimerArticles(TListeSelec* liste, const std::vector<Cardinal>& numeros, QString& message) override {
    return SupprimerPermis && TContenuSelecAff::PeutSupprimerArticles(liste, numeros, message);
  }
  bool SupprimerArticles(TListeSelec*, const std::vector<Cardinal>&) override { return true; }
  bool GererException(bool, const std::exception&) override { return ExceptionGeree; }
};

class TConteneurEssai : public TObjetInterfacable, public IContainerListeSelec {
 public:
  TConteneurEssai() : TObjetInterfacable(true) {}
  QStringList Journal;
  void SurSelectionModifiee(IListeSelec*) override { Journal << u"selection"_qs; }
  void SurValidation(IListeSelec*, TypeEtatValidation) override {}
  void SurListeModifiee(IListeSelec*, int32_t genre, int32_t ligne) override {
    Journal << u"modifiee %1 %2"_qs.arg(genre).arg(ligne);
  }
  void SurEditionEnCours(IListeSelec*, bool enCours) override { Journal << (enCours ? u"debut"_qs : u"fin"_qs); }
  void AdapterTaille(IListeSelec*, int32_t, int32_t) override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IContainerListeSelec>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

TypeTreeNode Ligne(const QString& nom, int32_t code) {
  TypeTreeNode n{};
  n.Caption = nom;
  n.Tag = code;
  return n;
}

class ListeSelec : public ::testing::Test {
 protected:
  void SetUp() override {
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(
        IPileGestionMessageSimple::IID,
        IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(messages_.get())));
    for (const auto& [nom, code] : {std::pair{u"Charlie"_qs, 3}, {u"Alpha"_qs, 1}, {u"Bravo"_qs, 2}})
      contenu_.TableAff()->AjouterArticle(Ligne(nom, code));
    contenu_.TableAff()->MajVisibilitesEtTri();
    liste_ = new TListeSelec(nullptr, conteneur_.get());
    liste_->DefinirColonnes({0, 1}, {2, -60});
    liste_->DefinirColonnesEditables({0, 1}, {0, 1});
    liste_->SetContenu(&contenu_, OptionSelec(cSelecAvecLigneNouveau) | OptionSelec(cSelecEditableDoubleClic) |
                                      OptionSelec(cSelecSupprAvecInfoFantome));
  }
  void TearDown() override {
    delete liste_;
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().SupprimerExtension(IPileGestionMessageSimple::IID);
  }
  QStringList Noms() {
    QStringList noms;
    for (int32_t l = 0; l < liste_->NombreLignes(); ++l) noms << contenu_.GetTexte(liste_, 0, l);
    return noms;
  }
  void Supprimer() {
    QKeyEvent appui(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(liste_->ListeChoix(), &appui);
  }

  IPtr<TMessagesEnregistres> messages_ = Creer<TMessagesEnregistres>();
  IPtr<TConteneurEssai> conteneur_ = Creer<TConteneurEssai>();
  TContenuEssai contenu_;
  TListeSelec* liste_ = nullptr;
};

TEST_F(ListeSelec, LignesTitresEtLigneNouvelle) {
  EXPECT_EQ(Noms(), (QStringList{u"Alpha"_qs, u"Bravo"_qs, u"Charlie"_qs}));
  TOvListeTableau* grille = liste_->ListeChoix();
  EXPECT_EQ(grille->model()->headerData(1, Qt::Horizontal).toString(), u"Code"_qs);
  EXPECT_EQ(grille->model()->data(grille->model()->index(0, 0)).toString(), u"Nouveau"_qs);
  EXPECT_EQ(grille->model()->data(grille->model()->index(2, 1)).toString(), u"2"_qs);
  EXPECT_EQ(grille->columnWidth(1), 60);

  // A new line: each creation column in turn, then sorted in.
  contenu_.TexteSaisi = u"Delta"_qs;
  EXPECT_TRUE(liste_->CreerLigne());
  EXPECT_EQ(Noms().size(), 4);
  EXPECT_EQ(Noms().back(), u"Delta"_qs);
  EXPECT_TRUE(conteneur_->Journal.contains(u"modifiee 0 -1"_qs));

  // The selection is kept by an update and told to the container.
  conteneur_->Journal.clear();
  liste_->SelectionnerLignes({1});
  liste_->Actualiser(true);
  EXPECT_EQ(liste_->GetLignesSelectionnees(), std::vector<int32_t>{1});
  EXPECT_TRUE(conteneur_->Journal.contains(u"selection"_qs));
}

TEST_F(ListeSelec, SuppressionRefuseeOuFaite) {
  liste_->SelectionnerLignes({0});
  contenu_.SupprimerPermis = false;
  Supprimer();
  EXPECT_EQ(messages_->Messages,
            QStringList{u"0|Suppression impossible !|La sélection ne peut pas être supprimée."_qs});
  EXPECT_EQ(liste_->NombreLignes(), 3);

  contenu_.SupprimerPermis = true;
  Supprimer();
  EXPECT_EQ(Noms(), (QStringList{u"Bravo"_qs, u"Charlie"_qs}));
  EXPECT_TRUE(conteneur_->Journal.contains(u"modifiee 2 -2147483648"_qs));
}

TEST_F(ListeSelec, ExceptionDuContenuEnStockantUneCellule) {
  contenu_.TexteSaisi = u"Zoulou"_qs;
  contenu_.StockerLeve = true;
  EXPECT_FALSE(liste_->EditerCellule(0, 0));
  EXPECT_EQ(messages_->Messages, QStringList{u"0||Nom déjà utilisé"_qs});
  EXPECT_EQ(Noms().front(), u"Alpha"_qs);
  EXPECT_EQ(conteneur_->Journal.mid(conteneur_->Journal.size() - 2), (QStringList{u"debut"_qs, u"fin"_qs}));

  // Swallowed by the content: nothing shown.
  contenu_.ExceptionGeree = true;
  EXPECT_FALSE(liste_->EditerCellule(0, 0));
  EXPECT_EQ(messages_->Messages.size(), 1);

  // Stored: the line moves to its place.
  contenu_.StockerLeve = false;
  EXPECT_TRUE(liste_->EditerCellule(0, 0));
  EXPECT_EQ(Noms(), (QStringList{u"Bravo"_qs, u"Charlie"_qs, u"Zoulou"_qs}));
  // A column that is not editable, and the creation line, are refused.
  EXPECT_FALSE(liste_->EditerCellule(0, 5));
  EXPECT_FALSE(liste_->EditerCellule(-1, 0));
}

}  // namespace
}  // namespace orvane
