// The timetable's thin frames of the about-the-base dialog over scripted
// facts of a base.
#include "timetable/ecrans/frames_a_propos_base_timetable.h"

#include "pages/bases/exceptions_gestion_fichier_distance.h"
#include "pages/bases/gestion_fichier_base.h"
#include "sessions/session_utilisateur.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/modele_publication_essai.h"
#include "timetable/carte_identite.h"
#include "timetable/operations_base.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/cache_images.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/lists/panneau/skin_liste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>

#include <cstdlib>

#include <vector>

namespace orvane {
namespace {

// One object plays both providers the frames read from: the facts of the base with its past
// operations, and the counts. Tests fill Evenements and Grille directly before building a frame.
// The remaining answers are neutral, such as an empty comment or a null session.
class TAProposScripte : public TObjetInterfacable,
                        public IGestionAProposBaseTremline,
                        public IFournisseurDonneesQuantitativesBaseKel {
 public:
  TAProposScripte() : TObjetInterfacable(true) {}
  void GetCommentaire(QString& c, bool& d) override {
    c.clear();
    d = false;
  }
  TypeVersion GetVersionFichierBase() override { return {}; }
  TypeProduitOrvane GetProduitFichierBase() override { return POV_VELMO; }
  TypeInfoParametresGrille GetInfoParametresGrille() override { return Grille; }
  IPtr<ISessionUtilisateur> GetSessionCourante() override { return nullptr; }
  void ModifierCommentaire(const QString&) override {}
  QString GetNomBase(bool) override { return u"x.velmo"_qs; }
  void GetTailleEtDate(QString&, QString&, double&) override {}
  int32_t GetNombreEvenements() override { return static_cast<int32_t>(Evenements.size()); }
  // Operations are numbered from 1, so operation 1 is element 0. at() throws on a number outside
  // the list, 0 included, so a frame asking too far fails loudly.
  bool EvenementAutomatique(int32_t i) override { return Evenements.at(size_t(i - 1)).OperationAutomatique; }
  QString EvenementLibelle(int32_t i) override { return Evenements.at(size_t(i - 1)).StrLibelle; }
  QString EvenementDate(int32_t i) override { return Evenements.at(size_t(i - 1)).StrDate; }
  QString EvenementApplication(int32_t i) override { return Evenements.at(size_t(i - 1)).StrApplicationInfo; }
  // Fills both outputs in all cases, but answers false when the product is unassigned, which tells
  // the caller not to rely on them.
  bool EvenementProduitEtGenre(int32_t i, TypeProduitOrvane& produit, TypeGenreApplicationOrvane& genre) override {
    const TEventBase& e = Evenements.at(size_t(i - 1));
    produit = e.Produit;
    genre = e.Genre;
    return e.Produit != POV_NONASSIGNE;
  }
  // Gives each kind its own count, so that a row tied to the wrong kind is noticed: kind 8 must
  // show 108.
  int32_t GetDonnee(TypeDonneeQuantitativeBaseKel genre) override { return 100 + genre; }

  std::vector<TEventBase> Evenements;
  TypeInfoParametresGrille Grille{};

 protected:
  // Tries the two scripted interfaces first and leaves the rest to the base class.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IGestionAProposBaseTremline, IFournisseurDonneesQuantitativesBaseKel>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// What one operation's row shows: texts, pictures (empty: none) and hints.
struct TCasOperation {
  TEventBase Evenement;
  // Name of the picture expected in the application column. Empty means that the cell is not drawn
  // as an image at all.
  QString Icone;
  QString Mode;
  QString HintMode;
  // Concerns the date and application columns alone, whose hint is the application's text; the
  // other two columns force theirs in all cases.
  bool HintApplicationForce;
};

// The order counts: the drawing test takes element 0 as the automatic operation and element 1 as
// the manual one.
const std::vector<TCasOperation> kCasOperations = {
    {{.OperationAutomatique = true,
      .StrApplicationInfo = u"Serveur Velmo 2026"_qs,
      .StrDate = u"02/09"_qs,
      .StrLibelle = u"Sauvegarde"_qs,
      .Produit = POV_VELMO,
      .Genre = GAI_AdminRelais},
     u"IconeServeurVelmo"_qs,
     u"OperationAutomatique"_qs,
     u"Opération automatique"_qs,
     true},
    // A kind outside the icon table: no picture, the hint kept.
    {{.OperationAutomatique = false,
      .StrApplicationInfo = u"Service web"_qs,
      .StrDate = u"01/09"_qs,
      .StrLibelle = u"Import"_qs,
      .Produit = POV_BRELCAM,
      .Genre = GAI_ServiceWeb},
     QString(),
     u"OperationManuelle"_qs,
     u"Opération manuelle"_qs,
     true},
    // Unknown product and kind, no hint text: nothing forced on the date.
    {{.OperationAutomatique = false, .StrDate = u"31/08"_qs, .StrLibelle = u"Création"_qs},
     QString(),
     u"OperationManuelle"_qs,
     u"Opération manuelle"_qs,
     false},
};

// Reads what a displayed column would put in a row, counting from 0 without the title row. A
// failed cast is reported with EXPECT and an empty cell returned, because gtest's ASSERT cannot be
// used in a function that returns a value.
TypeInfosCell Cellule(TFrameKelInformationBase* frame, int32_t colonne, int32_t ligne) {
  auto* c = dynamic_cast<TInfoColonneListeOperations*>(frame->Liste()->Vue().GetColonneAffichee(colonne));
  EXPECT_NE(c, nullptr);
  return c ? c->CelluleLigne(ligne).Infos : TypeInfosCell{};
}

TEST(FramesAProposBase, HistoriqueDesOperations) {
  const IPtr<TAProposScripte> a = Creer<TAProposScripte>();
  for (const TCasOperation& cas : kCasOperations) a->Evenements.push_back(cas.Evenement);
  // Declared after the scripted object, so the frame created under this parent goes first and
  // never outlives the raw pointer it was given.
  QWidget parent;
  TFabriqueFramesAProposBase fabrique;
  // The factory returns a more general type; the cast checks that it built the expected frame and
  // gives access to its list.
  auto* historique = dynamic_cast<TFrameKelInformationBase*>(
      fabrique.CreerFrameInformationBase(&parent, a.get(), u"Dernières opérations réalisées"_qs));
  ASSERT_NE(historique, nullptr);
  EXPECT_EQ(historique->Titre()->Caption(), u"Dernières opérations réalisées"_qs);
  const TVueGrille grille = historique->Liste()->Vue();
  // ASSERT stops here on a wrong count, since the columns are fetched by index further down.
  ASSERT_EQ(grille.ColCount(), kNombreColonnesOperations);
  EXPECT_EQ(grille.FixedRows(), 1);
  // The title row plus three operations, so 4 rows.
  EXPECT_EQ(grille.RowCount(), 1 + static_cast<int32_t>(kCasOperations.size()));
  EXPECT_TRUE(historique->Liste()->VelmoOptions() & SansSelection);
  EXPECT_EQ(grille.GetColonneAffichee(kColonneApplicationOperation)->HintCelluleTitre(),
            u"Application ayant réalisé l'opération"_qs);
  EXPECT_EQ(grille.GetColonneAffichee(kColonneModeOperation)->HintCelluleTitre(), u"Mode : manuel ou automatique"_qs);

  for (size_t i = 0; i < kCasOperations.size(); ++i) {
    SCOPED_TRACE(i);
    const TCasOperation& cas = kCasOperations[i];
    // Two countings meet in this loop: cells are read from row 0, while the hints take the grid's
    // row, where 0 is the title and the first operation is 1.
    const auto ligne = static_cast<int32_t>(i);
    EXPECT_EQ(Cellule(historique, kColonneDateOperation, ligne).FTexte, cas.Evenement.StrDate);
    EXPECT_EQ(Cellule(historique, kColonneLibelleOperation, ligne).FTexte, cas.Evenement.StrLibelle);
    const TypeInfosCell application = Cellule(historique, kColonneApplicationOperation, ligne);
    EXPECT_EQ(application.FNomRes, cas.Icone);
    // The cell is an image exactly when an icon is expected, so a kind without an icon must not
    // leave an image cell with an empty name.
    EXPECT_EQ(application.FDrawCell == TypeInfosCell::dwImage, !cas.Icone.isEmpty());
    const TypeInfosCell mode = Cellule(historique, kColonneModeOperation, ligne);
    EXPECT_EQ(mode.FDrawCell, TypeInfosCell::dwImage);
    EXPECT_EQ(mode.FNomRes, cas.Mode);

    const int32_t operation = ligne + 1;
    // The date column does not repeat its own text but tells which application did the operation.
    EXPECT_EQ(historique->HintCellule(operation, u"ColDate"_qs), cas.Evenement.StrApplicationInfo);
    EXPECT_EQ(historique->HintCellule(operation, u"ColAppli"_qs), cas.Evenement.StrApplicationInfo);
    EXPECT_EQ(historique->HintCellule(operation, u"ColLibelle"_qs), cas.Evenement.StrLibelle);
    EXPECT_EQ(historique->HintCellule(operation, u"ColMode"_qs), cas.HintMode);
    // Forced only when there is an application text to show; the third case has none and expects
    // false.
    EXPECT_EQ(historique->HintForce(operation, u"ColDate"_qs), cas.HintApplicationForce);
    EXPECT_EQ(historique->HintForce(operation, u"ColAppli"_qs), cas.HintApplicationForce);
    EXPECT_TRUE(historique->HintForce(operation, u"ColLibelle"_qs));
    EXPECT_TRUE(historique->HintForce(operation, u"ColMode"_qs));
  }
  EXPECT_EQ(historique->HintCellule(0, u"ColMode"_qs), QString()) << "the title row";
  // With three operations, row 4 is the first one past the end. An empty hint is expected, where
  // asking the provider for operation 4 would throw.
  EXPECT_EQ(historique->HintCellule(4, u"ColMode"_qs), QString()) << "past the operations";
}

TEST(FramesAProposBase, HistoriqueSansOperationNaQueLaLigneDeTitre) {
  const IPtr<TAProposScripte> a = Creer<TAProposScripte>();
  QWidget parent;
  TFrameKelInformationBase historique(&parent, a.get(), u"Historique"_qs);
  // An empty history keeps its title row and adds no blank one.
  EXPECT_EQ(historique.Liste()->Vue().RowCount(), 1);
}

// Pixels of the grid's cell near that colour.
int32_t PixelsDeCouleur(const QImage& image, const QRect& cellule, const QColor& couleur) {
  int32_t n = 0;
  // QRect's bottom() and right() belong to the rectangle, hence the <= in both loops.
  for (int32_t y = cellule.top(); y <= cellule.bottom(); ++y)
    for (int32_t x = cellule.left(); x <= cellule.right(); ++x) {
      const QColor p = image.pixelColor(x, y);
      // Adds up the differences of the three channels and accepts less than 30, which lets
      // slightly blended pixels count. The green and the orange used below differ by 164 + 5 + 45
      // = 214, so no pixel can count as both.
      if (std::abs(p.red() - couleur.red()) + std::abs(p.green() - couleur.green()) +
              std::abs(p.blue() - couleur.blue()) <
          30)
        ++n;
    }
  return n;
}

TEST(FramesAProposBase, LeModeEstDessineParSonImage) {
  const IPtr<IGestionCacheImages> cache = Creer<TGestionCacheImages>();
  // The dictionary is global to the process, so the cache put here would be seen by later tests if
  // it were not withdrawn.
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IGestionCacheImages::IID, cache);
  // Withdraws the cache on any way out, an ASSERT included. Being declared before the frame, it
  // acts after the frame is gone, so the pictures remain available as long as the frame may draw.
  struct Retrait {
    ~Retrait() { TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID); }
  } retrait;
  const IPtr<TAProposScripte> a = Creer<TAProposScripte>();
  // One automatic and one manual operation, which land in grid rows 1 and 2, under the title row.
  a->Evenements = {kCasOperations[0].Evenement, kCasOperations[1].Evenement};
  TFrameKelInformationBase historique(nullptr, a.get(), u"Historique"_qs);
  // The frame has no parent to lay it out, so it gets a size and is shown before its grid is
  // grabbed; otherwise the cells would have no settled geometry to look at.
  historique.resize(500, 200);
  historique.show();
  const TVueGrille grille = historique.Liste()->Vue();
  const QImage image = grille.Widget()->grab().toImage();
  const QColor vert(0x2e, 0x8b, 0x57);
  const QColor orange(0xd2, 0x86, 0x2a);
  const QRect automatique = grille.CellRect(kColonneModeOperation, 1, false);
  const QRect manuelle = grille.CellRect(kColonneModeOperation, 2, false);
  ASSERT_FALSE(automatique.isEmpty());
  // Compared with a low threshold, since the exact number of coloured pixels depends on scaling
  // and smoothing. The checks for the other colour ask for exactly 0, which proves that the two
  // pictures are not swapped.
  EXPECT_GT(PixelsDeCouleur(image, automatique, vert), 10);
  EXPECT_EQ(PixelsDeCouleur(image, automatique, orange), 0);
  EXPECT_GT(PixelsDeCouleur(image, manuelle, orange), 10);
  EXPECT_EQ(PixelsDeCouleur(image, manuelle, vert), 0);
  // The minimum is stated unscaled and has to go through MettreAEchelle before it is compared with
  // real pixels.
  EXPECT_GE(grille.GetColWidths(kColonneLibelleOperation), MettreAEchelle(kLargeurMinLibelleOperation));
}

TEST(FramesAProposBase, GrilleEtDonnees) {
  const IPtr<TAProposScripte> a = Creer<TAProposScripte>();
  // Four fields are filled and the rest left at their defaults. That shows how missing facts
  // appear: the first day is left blank after its label, and the length of a sequence reads "0
  // min".
  a->Grille.JoursOuvres = u"lundi à vendredi"_qs;
  a->Grille.SequencesParJour = 10;
  a->Grille.PlacesParSequence = 2;
  a->Grille.StrDureePasHoraire = u"30 min"_qs;
  QWidget parent;
  TFabriqueFramesAProposBase fabrique;

  auto* grille = dynamic_cast<TFrameInfoStructureGrille*>(fabrique.CreerFrameInfoStructureGrille(&parent, a.get()));
  ASSERT_NE(grille, nullptr);
  // Two entries are section titles, "Jours" and "Découpage de la journée", the others facts.
  // PlacesParSequence gives the "en 2" of the last line.
  EXPECT_EQ(grille->Lignes(),
            (QStringList{u"Jours"_qs, u"Premier jour : "_qs, u"Jours ouvrés : lundi à vendredi"_qs,
                         u"Définition du cycle : Cycle d'une semaine"_qs, u"Découpage de la journée"_qs,
                         u"Nombre de séquences : 10 séquences"_qs, u"Durée de la séquence : 0 min"_qs,
                         u"Découpage d'une séquence : en 2 (Durée du pas horaire : 30 min)"_qs}));
}

// What each list of the counts shows: its title, then its rows as "label=count".
struct TCasDonnees {
  const char* Nom;
  // Chooses the provider: true for the identity card, false for the scripted object.
  bool DepuisCarte;
  std::vector<QString> Titres;
  // Goes with Titres by index: the number of rows expected in the list of that title.
  std::vector<int32_t> NombresLignes;
  // Rows checked in the list at that index.
  size_t Liste;
  // Left empty, the rows of that list are not compared and only titles and row counts are checked.
  QStringList Lignes;
};

// Listes and Contenus run in parallel, one content for each list at the same index. Both texts
// come from the content, so the result is what the list would display; at() throws if the index is
// too large.
QStringList LignesDeListe(TFrameDonneesQuantitatives* frame, size_t i) {
  QStringList lignes;
  TListeSelec* liste = frame->Listes().at(i);
  TContenuAffKelDonneesQuantitatives* contenu = frame->Contenus().at(i);
  for (int32_t l = 0; l < liste->NbLignes(); ++l)
    lignes << contenu->GetTexte(liste, kColonneNomDonneeQuantitative, l) + u'=' +
                  contenu->GetTexte(liste, kColonneDonneeQuantitative, l);
  return lignes;
}

TEST(FramesAProposBase, DonneesQuantitativesParRegroupement) {
  const IPtr<TAProposScripte> serveur = Creer<TAProposScripte>();
  const IPtr<TCarteIdentiteKel> carte = Creer<TCarteIdentiteKel>(true);
  carte->SetCompte(CCI_Matieres, 12);
  carte->SetCompte(CCI_Salles, 30);
  carte->SetCompte(CCI_Cours, 400);
  const std::vector<QString> groupes = {u"Ressources"_qs, u"Données Velmo"_qs, u"Données Brelcam"_qs};
  // The same three groups hold fewer rows for a card: 6 instead of 7 and 10 instead of 18. In the
  // server case the numbers are 100 plus the kind, so "Cours=108" is kind 8, and the jump to 112
  // shows that kinds 9 to 11 are not in this list.
  const std::vector<TCasDonnees> cas = {
      {"serveur",
       false,
       groupes,
       {8, 7, 18},
       1,
       {u"Cours=108"_qs, u"MEF=112"_qs, u"Absences de professeur=113"_qs, u"Absences de classes=114"_qs,
        u"Conseils de classe=115"_qs, u"Rencontres=116"_qs, u"Aménagements=117"_qs}},
      {"carte", true, groupes, {8, 6, 10}, 0, {}},
  };
  for (const TCasDonnees& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The cast gives the conditional one common type. The two get() calls return pointers to
    // unrelated classes, and without it the expression would not compile.
    IFournisseurDonneesQuantitativesBaseKel* fournisseur =
        c.DepuisCarte ? static_cast<IFournisseurDonneesQuantitativesBaseKel*>(carte.get()) : serveur.get();
    // Made anew for each case, so the frame of one case is destroyed with its parent before the
    // next begins.
    QWidget parent;
    TFabriqueFramesAProposBase fabrique;
    auto* frame = dynamic_cast<TFrameDonneesQuantitatives*>(
        fabrique.CreerFrameDonneesQuantitatives(&parent, fournisseur, nullptr));
    ASSERT_NE(frame, nullptr);
    // Must hold before the loop, which indexes titles, contents and lists together.
    ASSERT_EQ(frame->Listes().size(), c.Titres.size());
    for (size_t i = 0; i < c.Titres.size(); ++i) {
      EXPECT_EQ(frame->Contenus()[i]->GetTitre(frame->Listes()[i], kColonneNomDonneeQuantitative, 0), c.Titres[i]);
      EXPECT_EQ(frame->Listes()[i]->NbLignes(), c.NombresLignes[i]) << c.Titres[i].toStdString();
    }
    if (!c.Lignes.isEmpty()) {
      EXPECT_EQ(LignesDeListe(frame, c.Liste), c.Lignes);
    }
    const int32_t largeur = frame->Listes()[0]->width();
    EXPECT_GT(largeur, 0);
    for (TListeSelec* liste : frame->Listes()) EXPECT_EQ(liste->width(), largeur) << "lists of equal widths";
    // Three equal lists and the two gaps between them: with lists 200 wide and no scaling, 3 × 200
    // + 2 × 3 = 606.
    EXPECT_EQ(frame->AjusterLargeurListes(), largeur * 3 + MettreAEchelle(3) * 2);
  }
}

TEST(FramesAProposBase, UneCarteCompteLesAbsencesEnsembleEtPasLesSalles) {
  const IPtr<TCarteIdentiteKel> carte = Creer<TCarteIdentiteKel>(true);
  // Given a count on purpose of the check below: the list must show -1 for rooms even though the
  // card holds 30.
  carte->SetCompte(CCI_Salles, 30);
  QWidget parent;
  TFrameDonneesQuantitatives frame(&parent, carte.get(), nullptr, true);
  ASSERT_EQ(frame.Listes().size(), 3u);
  EXPECT_TRUE(LignesDeListe(&frame, 0).contains(u"Salles=-1"_qs));
  const QStringList velmo = LignesDeListe(&frame, 1);
  // One row fewer than with a server, because the absences of teachers and of classes share a
  // single row.
  EXPECT_EQ(velmo.size(), 6);
  EXPECT_TRUE(velmo.filter(u"Absences de prof/classe="_qs).size() == 1) << velmo.join(u", "_qs).toStdString();
  // filter() matches part of a text, so this also excludes any longer label containing "Absences
  // de classes".
  EXPECT_TRUE(velmo.filter(u"Absences de classes"_qs).isEmpty());
}

// The counts asked of the test server through the administered server's provider.
class DonneesQuantitativesServeur : public testing::TestWithParam<test::TypeLancementServeurEssai> {};

TEST_P(DonneesQuantitativesServeur, LesListesMontrentLesComptesDuServeur) {
  // Removes its tree when destroyed. It is declared before the test server's object and so
  // outlives it, which keeps the folders in place while the server may use them.
  QTemporaryDir arbre;
  ASSERT_TRUE(arbre.isValid());
  // This folder becomes C:\Bases for the server, the scenario mapping the letter C under the
  // temporary root.
  ASSERT_TRUE(QDir().mkpath(arbre.filePath(u"C/Bases"_qs)));
  DeclarerMetaInfosGestionFichierADistance();
  test::TModelePublicationEssai essai(GetParam(), QString::fromUtf8(OV_SERVEUR_ESSAI));
  QJsonArray comptes;
  // Kind i gets 10 × i, so a displayed count divided by 10 tells which kind the row asked for.
  for (int32_t i = 0; i < kNombreDonneesQuantitativesBaseKel; ++i) comptes.append(10 * i);
  // Describes the server's world: one disk under the temporary root, and a base already loaded
  // with the scripted counts. Both parts are named again in the call that starts the server.
  const QJsonObject scenario{
      {u"systeme_fichiers"_qs,
       QJsonObject{{u"racine"_qs, arbre.path()},
                   {u"disques"_qs, QJsonArray{QJsonObject{{u"nom"_qs, u"Système"_qs}, {u"lettre"_qs, u"C"_qs}}}}}},
      {u"fichier_base"_qs,
       QJsonObject{
           {u"chargee"_qs, true}, {u"nom"_qs, u"C:\\Bases\\Lycee.velmo"_qs}, {u"donnees_quantitatives"_qs, comptes}}}};
  QString erreur;
  // Nothing below makes sense without a running server, so the test stops here and prints the
  // reason received.
  ASSERT_TRUE(essai.DemarrerAvec({u"systeme_fichiers"_qs, u"fichier_base"_qs}, scenario, erreur))
      << erreur.toStdString();
  TGestionASFichierBase* fichier = GestionASFichierBaseDe(essai.Modele());
  ASSERT_NE(fichier, nullptr);
  // The file's state is refreshed before the provider is created and the frame reads through it.
  fichier->Actualiser();
  const IPtr<IFournisseurDonneesQuantitativesBaseKel> donnees(
      Creer<TFournisseurDonneesQuantitativesBaseKelAS>(essai.Modele()));
  QWidget parent;
  TFabriqueFramesAProposBase fabrique;
  auto* frame = dynamic_cast<TFrameDonneesQuantitatives*>(
      fabrique.CreerFrameDonneesQuantitatives(&parent, donnees.get(), nullptr));
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->Listes().size(), 3u);
  // The first list takes kinds 0 to 7 in order, hence 0 to 70 in steps of 10.
  EXPECT_EQ(LignesDeListe(frame, 0),
            (QStringList{u"Matières=0"_qs, u"Professeurs=10"_qs, u"Classes=20"_qs, u"Parties=30"_qs, u"Groupes=40"_qs,
                         u"Élèves=50"_qs, u"Elèves archivés (Brelcam)=60"_qs, u"Salles=70"_qs}));
  const QStringList brelcam = LignesDeListe(frame, 2);
  // Checked with ASSERT because front() and back() may not be called on an empty list.
  ASSERT_EQ(brelcam.size(), 18);
  EXPECT_EQ(brelcam.front(), u"Devoirs=180"_qs);
  // The third list runs from kind 18 to kind 35: 35 - 18 + 1 = 18 rows, so the last one shows 350.
  EXPECT_EQ(brelcam.back(), u"Alertes (exercice)=350"_qs);
}

// Repeats the test for each way of launching the server held in kLancementsServeurEssai. The
// lambda names the runs; gtest needs these names to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Lancements, DonneesQuantitativesServeur, testing::ValuesIn(test::kLancementsServeurEssai),
                         [](const testing::TestParamInfo<test::TypeLancementServeurEssai>& info) {
                           return test::NomLancementServeurEssai(info.param);
                         });

}  // namespace
}  // namespace orvane
