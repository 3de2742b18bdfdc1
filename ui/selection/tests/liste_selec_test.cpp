/*
 * Runs a TListeSelec against a small in-memory content and checks what it shows, creates, edits,
 * deletes and reports. The rows live in a table owned by the test content; the list asks the
 * content for texts, input and permission, then reports changes to a container that writes them
 * down as strings. The fixture registers the message recorder, fills the content and builds the
 * list before each test, and deletes the list while all of these are still alive. A second group
 * of tests builds other lists around a column store in memory, to follow a layout from one list to
 * the next.
 */
#include "ui/selection/liste_selec.h"

#include "foundation/base/exceptions.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "tables/noeud_arbre_contrat.h"
#include "testing/application_essai.h"
#include "ui/lists/grille/orvane_liste.h"
#include "ui/selection/contenu_selec_aff.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMap>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace orvane {
namespace {

using test::TMessagesEnregistres;

// The rows of these lists are tree nodes: a caption (column 0) and a tag
// (column 1), ordered by caption.
class TTableEssai : public TTableAff<TypeTreeNode> {
 public:
  TTableEssai() : TTableAff(u"ChampTri"_qs, u"Visible"_qs, {}, {}, {}, {}) {}
  // The sort column passed as third argument is ignored, so rows order by caption whichever column
  // is asked for. Two equal captions compare as 0.
  int32_t ComparerArticles(const TypeTreeNode& a, const TypeTreeNode& b, int32_t) override {
    return QString::compare(a.Caption, b.Caption);
  }
  // Any column other than 0 answers the tag in decimal, so a column number out of range gives no
  // empty text here.
  QString GetTexteChampStd(Cardinal, const TypeTreeNode& n, int32_t colonne) override {
    return colonne == 0 ? n.Caption : QString::number(n.Tag);
  }
  // No row is ever filtered out, which lets the tests equate table rows with list lines.
  bool CalculerVisibiliteArticle(const TypeTreeNode&) override { return true; }
};

// The public members are switches read at the moment the list calls in, so a test may flip them
// between two actions on the same list.
class TContenuEssai : public TContenuSelecAff<TypeTreeNode> {
 public:
  TContenuEssai() : TContenuSelecAff(new TTableEssai) {}

  bool SupprimerPermis = true;
  // When true, storing a cell throws before anything is written.
  bool StockerLeve = false;
  // The answer of GererException: true means the content dealt with the exception, and the list is
  // then expected to show no message.
  bool ExceptionGeree = false;
  // Stands in for what a user would type, and serves every column alike. With "Delta", column 0
  // gets the caption "Delta" and column 1 gets the tag 0, since toInt gives 0 for text that is no
  // number.
  QString TexteSaisi;

  QString GetTitre(TListeSelec*, int32_t colonne, TypeLigneTitre) override {
    return colonne == 0 ? u"Nom"_qs : u"Code"_qs;
  }
  // Changes only the node it is handed; the table is written later, by AppliquerEditionCellule
  // when a cell is edited. Returning true accepts the input.
  bool SaisirArticle(TListeSelec*, TypeModeEditionSelec, int32_t colonne, int32_t&, TypeTreeNode& n) override {
    if (colonne == 0)
      n.Caption = TexteSaisi;
    else
      n.Tag = TexteSaisi.toInt();
    return true;
  }
  void AppliquerEditionCellule(Cardinal numero, const TypeTreeNode& n, int32_t) override {
    // The throw has to come before EcrireArticle: the test then expects the old caption to be
    // still in the table.
    if (StockerLeve) throw Exception(u"Nom déjà utilisé"_qs);
    TableAff()->EcrireArticle(numero, n);
  }
  bool PeutSupprimerArticles(TListeSelec* liste, const std::vector<Cardinal>& numeros, QString& message) override {
    // With SupprimerPermis false the base is not consulted and the message stays as it was
    // received, so the refusal text the test expects does not come from this class.
    return SupprimerPermis && TContenuSelecAff::PeutSupprimerArticles(liste, numeros, message);
  }
  // Removes nothing itself; the deletion test still expects the row to be gone once this has
  // answered true.
  bool SupprimerArticles(TListeSelec*, const std::vector<Cardinal>&) override { return true; }
  bool GererException(bool, const std::exception&) override { return ExceptionGeree; }
};

// Turns each notification of interest into one string, so a test can check both that it came and
// in what order.
class TConteneurEssai : public TObjetInterfacable, public IContainerListeSelec {
 public:
  TConteneurEssai() : TObjetInterfacable(true) {}
  // Grows for the whole test. Clear it before a step when earlier entries could satisfy the check
  // that follows.
  QStringList Journal;
  void SurSelectionModifiee(IListeSelec*) override { Journal << u"selection"_qs; }
  void SurValidation(IListeSelec*, TypeEtatValidation) override {}
  void SurListeModifiee(IListeSelec*, int32_t genre, int32_t ligne) override {
    // The two numbers are kept raw: a creation is expected as "modifiee 0 -1", a deletion as
    // "modifiee 2 -2147483648".
    Journal << u"modifiee %1 %2"_qs.arg(genre).arg(ligne);
  }
  void SurEditionEnCours(IListeSelec*, bool enCours) override { Journal << (enCours ? u"debut"_qs : u"fin"_qs); }
  void AdapterTaille(IListeSelec*, int32_t, int32_t) override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    // The base is asked only when the requested interface is not the container's own.
    return RepondreInterfaces<IContainerListeSelec>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// A column-layout store that keeps what the list writes and answers it back.
class TPersistanceMemoire : public TObjetInterfacable, public IPersistanceColonnes {
 public:
  TPersistanceMemoire() : TObjetInterfacable(true) {}
  // Keyed by column name, such as TListeSelec_1; the three maps are filled independently, so a
  // name may be in one and not in another.
  QMap<QString, int32_t> Largeurs;
  // Ranks count from 1, as the layout test reads them: the first shown column has 1, the next 2.
  QMap<QString, int32_t> Rangs;
  QMap<QString, bool> Visibles;
  // Empty until the first write, which keeps "never saved" apart from a saved 0. The list puts its
  // count of leading columns here.
  std::optional<int32_t> ValeurLibre;
  // Counts writes of the free value alone; ranks, widths and visibility do not move it.
  int32_t Ecritures = 0;

  void DefinirLargeurReference(int32_t) override {}
  // A rank or a width is enough to make a column known; a stored visibility by itself is not.
  bool ContientColonne(const QString& nom) override { return Rangs.contains(nom) || Largeurs.contains(nom); }
  bool LireLargeur(const QString& nom, int32_t& largeur, int32_t& mm) override {
    // Set to 0 even when the width is not found, whereas the width itself is then left as the
    // caller had it.
    mm = 0;
    return Lire(Largeurs, nom, largeur);
  }
  // False means nothing is stored, and the output argument is not touched. The other readers that
  // ignore their arguments follow the same convention.
  bool LireAutorisee(const QString&, bool&) override { return false; }
  bool LireEditable(const QString&, bool&) override { return false; }
  bool LireRang(const QString& nom, int32_t& rang) override { return Lire(Rangs, nom, rang); }
  bool LireVisibilite(const QString& nom, bool& visible) override { return Lire(Visibles, nom, visible); }
  bool LireTri(const QString&, int32_t&, bool&, int8_t&) override { return false; }
  bool LireValeurLibre(int32_t& valeur) override {
    if (ValeurLibre) valeur = *ValeurLibre;
    return ValeurLibre.has_value();
  }
  bool LireNiveaux(int32_t&, int32_t&) override { return false; }
  void EcrireRang(const QString& nom, int32_t rang) override { Rangs[nom] = rang; }
  void EcrireLargeur(const QString& nom, int32_t largeur, int32_t) override { Largeurs[nom] = largeur; }
  void EcrireVisibilite(const QString& nom, bool visible) override { Visibles[nom] = visible; }
  void EcrireAutorisee(const QString&, bool) override {}
  void EcrireEditable(const QString&, bool) override {}
  void EcrireValeurLibre(int32_t valeur) override {
    ValeurLibre = valeur;
    ++Ecritures;
  }
  void EcrireNiveaux(int32_t, int32_t) override {}
  void EcrireTri(const QString&, bool, int32_t, bool, int8_t) override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IPersistanceColonnes>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // A missing name returns false and leaves the caller's value alone. Testing contains first is
  // what tells a stored 0 or false from an absent entry, as value() would give the same default
  // for both.
  template <class V>
  static bool Lire(const QMap<QString, V>& valeurs, const QString& nom, V& valeur) {
    if (!valeurs.contains(nom)) return false;
    valeur = valeurs.value(nom);
    return true;
  }
};

TypeTreeNode LigneListeSelec(const QString& nom, int32_t code) {
  // The braces value-initialise the node, so the fields not set below do not hold leftovers.
  TypeTreeNode n{};
  n.Caption = nom;
  n.Tag = code;
  return n;
}

// Members are destroyed after TearDown has deleted the list, so the content and the container
// outlive every call the list may make while it goes.
class ListeSelec : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registered before the list exists, so that any message it raises lands in messages_ instead
    // of a window.
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(
        IPileGestionMessageSimple::IID,
        IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(messages_.get())));
    Remplir(contenu_);
    // Created without a parent widget: no other widget frees it, TearDown does.
    liste_ = new TListeSelec(nullptr, conteneur_.get());
    // The width given as -60 is read back from the grid as 60 in the first fixture test.
    liste_->DefinirColonnes({0, 1}, {2, -60});
    liste_->DefinirColonnesEditables({0, 1}, {0, 1});
    // OptionSelec turns an enumerator into its single bit, so options must be combined through it
    // and not by joining the enumerators themselves.
    liste_->SetContenu(&contenu_, OptionSelec(cSelecAvecLigneNouveau) | OptionSelec(cSelecEditableDoubleClic) |
                                      OptionSelec(cSelecSupprAvecInfoFantome));
  }
  static void Remplir(TContenuEssai& contenu) {
    // Only the first element spells out std::pair; it fixes the element type and the other braces
    // convert to it.
    for (const auto& [nom, code] : {std::pair{u"Charlie"_qs, 3}, {u"Alpha"_qs, 1}, {u"Bravo"_qs, 2}})
      contenu.TableAff()->AjouterArticle(LigneListeSelec(nom, code));
    contenu.TableAff()->MajVisibilitesEtTri();
  }
  // Another list with that store over its own content (freed after the list), columns as the fixture's.
  struct TListeAvecStore {
    // Members are destroyed in reverse order, so this must stay declared above Liste for the
    // content to outlive it.
    std::unique_ptr<TContenuEssai> Contenu = std::make_unique<TContenuEssai>();
    std::unique_ptr<TListeSelec> Liste;
    TListeSelec* operator->() const { return Liste.get(); }
  };
  // The store stays the caller's and must outlive the returned list, which writes its layout there
  // when destroyed.
  static TListeAvecStore ListeAvecStore(IPersistanceColonnes* store) {
    TListeAvecStore l;
    Remplir(*l.Contenu);
    l.Liste = std::make_unique<TListeSelec>(nullptr, nullptr);
    // Set before the columns are defined, so that a saved layout is at hand when they are built.
    l.Liste->SetPersistanceColonnes(store);
    l.Liste->DefinirColonnes({0, 1}, {2, -60});
    // Columns the user moves and sizes, with the key button's chooser.
    l.Liste->ListeChoix()->SetAvecBoutonCle(true);
    l.Liste->SetContenu(l.Contenu.get(),
                        OptionSelec(cSelecAvecLigneNouveau) | OptionSelec(cSelecAvecColonnesManuelles));
    // Returning moves the pointers, not the objects, so the content address already given to the
    // list stays valid.
    return l;
  }
  void TearDown() override {
    // The list goes before the message extension is withdrawn, so nothing it says on the way out
    // lacks a receiver.
    delete liste_;
    TSingletonDictionnaireExtensions::GetDictionnaireExtensions().SupprimerExtension(IPileGestionMessageSimple::IID);
  }
  // Reads the captions in display order through the content; the creation line is not among the
  // counted lines.
  QStringList Noms() {
    QStringList noms;
    for (int32_t l = 0; l < liste_->NombreLignes(); ++l) noms << contenu_.GetTexte(liste_, 0, l);
    return noms;
  }
  void Supprimer() {
    QKeyEvent appui(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // The key goes to the inner grid, and sendEvent returns only once it is handled, so callers
    // may check the result straight away.
    QCoreApplication::sendEvent(liste_->ListeChoix()->Liste(), &appui);
  }
  // The grid's lines as it paints them (title first, the creation line left out).
  QStringList LignesPeintes() {
    int32_t colonnes = 0;
    TOvSkinListe* panneau = liste_->ListeChoix();
    return panneau->Liste()->ExporterLignesCSV(u'\t', panneau, panneau->SurAccederHint, colonnes);
  }

  IPtr<TMessagesEnregistres> messages_ = Creer<TMessagesEnregistres>();
  IPtr<TConteneurEssai> conteneur_ = Creer<TConteneurEssai>();
  TContenuEssai contenu_;
  TListeSelec* liste_ = nullptr;
};

TEST(TypeListeSelec, OptionsEtatsEtCoordonnees) {
  // 28 options, one bit each, held in 32 bits: the last is bit 27.
  static_assert(sizeof(TypeOptionsListeSelec) == 4);
  EXPECT_EQ(OptionSelec(cSelecAvecMultiSelection), 1u);
  // Bit 27 is the highest in use, which leaves bits 28 to 31 of the 32 free.
  EXPECT_EQ(OptionSelec(cSelecParseurSurColonneDeTri), 1u << 27);
  EXPECT_EQ(OptionSelec(cSelecSansCocheGenerale) | OptionSelec(cSelecAvecDocumentHtml), 3u << 25);
  // The checked-like states: every one but "unchecked".
  EXPECT_EQ(kEtatsCocheCoches, 30);
  // The mask 30 is 2 + 4 + 8 + 16: bits 1 to 4 are set and bit 0, the unchecked state, is out.
  EXPECT_FALSE(EstCocheOuAssimile(cEtatDecoche));
  EXPECT_TRUE(EstCocheOuAssimile(cEtatPseudoMixte));
  EXPECT_EQ(caa_Couleur, 13);
  // A cell is both its column and its line.
  EXPECT_EQ(TypeCoordListeSelec::Create(2, 5), (TypeCoordListeSelec{2, 5}));
  // One coordinate differs at a time, first the column and then the line, so a comparison that
  // skipped either would fail.
  EXPECT_NE(TypeCoordListeSelec::Create(2, 5), TypeCoordListeSelec::Create(-1, 5));
  EXPECT_NE(TypeCoordListeSelec::Create(2, 5), TypeCoordListeSelec::Create(2, 4));
}

TEST_F(ListeSelec, LignesTitresEtLigneNouvelle) {
  EXPECT_EQ(Noms(), (QStringList{u"Alpha"_qs, u"Bravo"_qs, u"Charlie"_qs}));
  TOvSkinListe* grille = liste_->ListeChoix();
  EXPECT_EQ(grille->Liste()->GetColonneAffichee(1)->TitreCourt, u"Code"_qs);
  // The title row, then the creation line.
  EXPECT_EQ(grille->FixedRows(), 2);
  // With the title in grid row 0 and the creation line in row 1, the first data line is grid row
  // 2.
  EXPECT_EQ(grille->Liste()->RowCreation(), 1);
  EXPECT_EQ(grille->LibelleCreationLong(), u"Nouveau"_qs);
  EXPECT_EQ(LignesPeintes(), (QStringList{u"Nom\tCode"_qs, u"Alpha\t1"_qs, u"Bravo\t2"_qs, u"Charlie\t3"_qs}));
  EXPECT_EQ(grille->Liste()->GetColWidths(1), 60);

  // A new line: each creation column in turn, then sorted in.
  contenu_.TexteSaisi = u"Delta"_qs;
  // SaisirArticle is called per column with the same text; the row gets caption Delta and tag 0
  // and sorts last.
  EXPECT_TRUE(liste_->CreerLigne());
  EXPECT_EQ(Noms().size(), 4);
  EXPECT_EQ(Noms().back(), u"Delta"_qs);
  EXPECT_TRUE(conteneur_->Journal.contains(u"modifiee 0 -1"_qs));

  // The selection is kept by an update and told to the container.
  conteneur_->Journal.clear();
  liste_->SelectionnerLignes({1});
  liste_->Actualiser(true);
  EXPECT_EQ(liste_->GetLignesSelectionnees(), std::vector<int32_t>{1});
  // Either of the two calls above may have made the entry; the check asks only that the container
  // heard of it.
  EXPECT_TRUE(conteneur_->Journal.contains(u"selection"_qs));
}

// A click on the creation line creates a line through the content.
TEST_F(ListeSelec, ClicSurLaLigneNouvelle) {
  // The click below aims at a cell rectangle, so the list needs a size and must be shown first.
  liste_->resize(300, 200);
  liste_->show();
  TOrvaneListe* grille = liste_->ListeChoix()->Liste();
  contenu_.TexteSaisi = u"Delta"_qs;
  // The click falls in column 1, yet the new row must get its caption too, which SaisirArticle
  // sets only when asked for column 0.
  const QPoint point = grille->CellRect(1, grille->RowCreation(), true).center();
  QTest::mousePress(grille, Qt::LeftButton, {}, point);
  QTest::mouseRelease(grille, Qt::LeftButton, {}, point);
  EXPECT_EQ(Noms(), (QStringList{u"Alpha"_qs, u"Bravo"_qs, u"Charlie"_qs, u"Delta"_qs}));
  EXPECT_TRUE(conteneur_->Journal.contains(u"modifiee 0 -1"_qs));
}

// The line is selected once only: the second attempt relies on the refusal having kept the
// selection.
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
  // The line number expected here is the lowest int32_t, not the line that was deleted.
  EXPECT_TRUE(conteneur_->Journal.contains(u"modifiee 2 -2147483648"_qs));
}

TEST_F(ListeSelec, ExceptionDuContenuEnStockantUneCellule) {
  contenu_.TexteSaisi = u"Zoulou"_qs;
  contenu_.StockerLeve = true;
  EXPECT_FALSE(liste_->EditerCellule(0, 0));
  // The recorded form is number, title and text between bars; the title is empty for an exception.
  EXPECT_EQ(messages_->Messages, QStringList{u"0||Nom déjà utilisé"_qs});
  EXPECT_EQ(Noms().front(), u"Alpha"_qs);
  // The last two entries show that an edit which failed to store is still closed for the
  // container.
  EXPECT_EQ(conteneur_->Journal.mid(conteneur_->Journal.size() - 2), (QStringList{u"debut"_qs, u"fin"_qs}));

  // Swallowed by the content: nothing shown.
  contenu_.ExceptionGeree = true;
  EXPECT_FALSE(liste_->EditerCellule(0, 0));
  // Still the one message of the first attempt.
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

namespace orvane {
namespace {

// The layout goes into the store when the list goes and comes back once
// the next list built its columns: order, widths and the leading columns
// (the panel's free value); the in-place inputs follow the moved column.
TEST_F(ListeSelec, DispositionDesColonnesGardeeParLeStore) {
  const IPtr<TPersistanceMemoire> store = Creer<TPersistanceMemoire>();
  {
    // The inner block matters: the layout is written when this list is destroyed, before the store
    // is read below.
    const TListeAvecStore liste = ListeAvecStore(store.get());
    EXPECT_EQ(liste->PersistanceColonnes(), store.get());
    EXPECT_EQ(liste->NombreColonnesEnTete(), 0);
    TOrvaneListe* grille = liste->ListeChoix()->Liste();
    // The grid names a column by a prefix and its number in the content, so the name still
    // designates it after a move.
    grille->SetLargeurColonneParNom(u"TListeSelec_1"_qs, 90);
    grille->DeplacerColonne(u"TListeSelec_1"_qs, 1);
    liste->SetNombreColonnesEnTete(1);
    // Column 1 now comes first, so the second shown position belongs to content column 0.
    EXPECT_EQ(liste->ColonneSaisie(1), 0);
  }
  EXPECT_EQ(store->Rangs.value(u"TListeSelec_1"_qs), 1);
  EXPECT_EQ(store->Rangs.value(u"TListeSelec_0"_qs), 2);
  EXPECT_EQ(store->Largeurs.value(u"TListeSelec_1"_qs), 90);
  EXPECT_EQ(store->ValeurLibre, 1);

  const TListeAvecStore liste = ListeAvecStore(store.get());
  TOrvaneListe* grille = liste->ListeChoix()->Liste();
  EXPECT_EQ(grille->NomsColonnesAffichees(), (QStringList{u"TListeSelec_1"_qs, u"TListeSelec_0"_qs}));
  EXPECT_EQ(grille->GetLargeurColonneParNom(u"TListeSelec_1"_qs), 90);
  EXPECT_EQ(liste->NombreColonnesEnTete(), 1);
  EXPECT_EQ(liste->ColonneSaisie(0), 1);
  EXPECT_EQ(liste->ColonneSaisie(1), 0);
  EXPECT_EQ(liste->RowSaisie(-1), grille->RowCreation());
  EXPECT_EQ(liste->RowSaisie(0), grille->FixedRows());
}

// Read back, a store that knows no column changes nothing; a count of
// leading columns beyond the columns is brought back to them; no store:
// nothing read nor written.
TEST_F(ListeSelec, StoreInconnuOuHorsBornes) {
  const IPtr<TPersistanceMemoire> store = Creer<TPersistanceMemoire>();
  const TListeAvecStore liste = ListeAvecStore(store.get());
  EXPECT_FALSE(liste->ChargerColonnes());
  EXPECT_EQ(liste->ListeChoix()->Liste()->NomsColonnesAffichees(),
            (QStringList{u"TListeSelec_0"_qs, u"TListeSelec_1"_qs}));

  // Ranks alone make the columns known to the store, so the load succeeds; the free value 50 is
  // then cut to the 2 columns there are.
  store->Rangs = {{u"TListeSelec_0"_qs, 1}, {u"TListeSelec_1"_qs, 2}};
  store->ValeurLibre = 50;
  EXPECT_TRUE(liste->ChargerColonnes());
  EXPECT_EQ(liste->NombreColonnesEnTete(), 2);

  // The fixture's own list has no store. A negative count is raised to 0, and loading and saving
  // must do nothing.
  liste_->SetNombreColonnesEnTete(-3);
  EXPECT_EQ(liste_->NombreColonnesEnTete(), 0);
  EXPECT_FALSE(liste_->ChargerColonnes());
  liste_->SauverColonnes();
  EXPECT_EQ(liste_->PersistanceColonnes(), nullptr);
}

// Without a column chooser, customising does nothing and writes nothing.
TEST_F(ListeSelec, PersonnalisationSansSelecteur) {
  const IPtr<TPersistanceMemoire> store = Creer<TPersistanceMemoire>();
  const TListeAvecStore liste = ListeAvecStore(store.get());
  // Taken after the list is built, so writes made while building do not count against the call
  // under test.
  const int32_t ecritures = store->Ecritures;
  EXPECT_FALSE(liste->PersonnaliserColonnes());
  EXPECT_EQ(store->Ecritures, ecritures);
}

}  // namespace
}  // namespace orvane
