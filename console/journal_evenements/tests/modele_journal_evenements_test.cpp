/*
 * Runs the journal viewer's model against test sources that record what is asked of them, and
 * checks its paging, columns and cells. The paging tests fill a source with journals and hand it
 * to Initialiser, which loads the first page at once, then compare the rows, the page state and
 * the recorded requests. Expected messages have the form journal.event with the highest event
 * number first, so a row tells which journal it came from. The cell tests go through the
 * extraction instead, to show one hand-written event at a time.
 */
#include "console/journal_evenements/modele_journal_evenements.h"

#include "application/evenements/evenement_journal.h"
#include "testing/journal_evenements_essai.h"
#include "foundation/base/classe_finalisable.h"
#include "foundation/systeme/progression.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/xml/exception_dom.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace orvane {
namespace {

using test::TSourceEssai;

// Holds the model twice: the raw pointer gives access to the class's own methods, the counted
// reference keeps the object alive until the end of the scope. The pointer must stay declared
// before the reference, because members are initialised in declaration order and garde is built
// from modele.
struct ModeleEssai {
  ModeleEssai() : modele(Creer<TModeleJournalEvenements>()), garde(modele) {}
  TModeleJournalEvenements* modele;
  IPtr<IActualisable> garde;
};

// Pages of chained journals: each row starts on page 1, runs the actions
// (S: "Suivants", P: "Précédents", R: "Rafraîchir") and checks the page.
TEST(ModeleJournalEvenements, Pages) {
  struct Cas {
    const char* nom;
    std::vector<TSourceEssai::Journal> journaux;
    // Index of the first journal whose request raises; the rows where nothing raises use -1.
    int32_t leveAPartirDe;
    const char* actions;
    int32_t lignes;
    std::vector<std::pair<int32_t, QString>> messages;  // row, message
    // First journal of each page known so far. It includes the next page as soon as the model
    // knows where it starts: on page 1 of 300 then 250 events it is already 0 and 1.
    std::vector<int32_t> debuts;
    QString libelle;
    bool precedent;
    bool suivant;
    // Index of each journal requested, in order. It also counts the journal that was read only to
    // find that it no longer fits on the page.
    std::vector<int32_t> demandes;
  };
  // A page takes whole journals as long as the total stays within 500 events. With 300 then 250,
  // the sum 550 is too much, so journal 1 is read, left out, and read again when page 2 opens:
  // requests 0, 1, 1. With 200, 200 and 50 the sum is 450 and one page holds all. A first journal
  // of 600 is shown whole, since a page never splits a journal. Going back reloads the page from
  // its recorded start, while refreshing drops the later starts and begins again at journal 0.
  const std::vector<Cas> cas = {
      {"300 puis 250 : page 1",
       {{300, true}, {250, false}},
       -1,
       "",
       300,
       {{0, u"0.299"_qs}, {299, u"0.0"_qs}},
       {0, 1},
       u"1"_qs,
       false,
       true,
       {0, 1}},
      {"300 puis 250 : page 2",
       {{300, true}, {250, false}},
       -1,
       "S",
       250,
       {{0, u"1.249"_qs}, {249, u"1.0"_qs}},
       {0, 1},
       u"2"_qs,
       true,
       false,
       {0, 1, 1}},
      {"200, 200 puis 50",
       {{200, true}, {200, true}, {50, false}},
       -1,
       "",
       450,
       {{0, u"0.199"_qs}, {199, u"0.0"_qs}, {200, u"1.199"_qs}, {400, u"2.49"_qs}, {449, u"2.0"_qs}},
       {0},
       u"1"_qs,
       false,
       false,
       {0, 1, 2}},
      {"suite vide sautée",
       {{10, true}, {0, true}, {5, false}},
       -1,
       "",
       15,
       {{0, u"0.9"_qs}, {10, u"2.4"_qs}},
       {0},
       u"1"_qs,
       false,
       false,
       {0, 1, 2}},
      {"dernière suite vide", {{10, true}, {0, false}}, -1, "", 10, {}, {0}, u"1"_qs, false, false, {0, 1}},
      {"premier journal de plus de 500",
       {{600, true}, {1, false}},
       -1,
       "",
       600,
       {},
       {0, 1},
       u"1"_qs,
       false,
       true,
       {0, 1}},
      {"page 3",
       {{300, true}, {300, true}, {300, true}, {10, false}},
       -1,
       "SS",
       310,
       {{0, u"2.299"_qs}, {300, u"3.9"_qs}},
       {0, 1, 2},
       u"3"_qs,
       true,
       false,
       {0, 1, 1, 2, 2, 3}},
      {"retour de la page 3 à la page 2",
       {{300, true}, {300, true}, {300, true}, {10, false}},
       -1,
       "SSP",
       300,
       {{0, u"1.299"_qs}},
       {0, 1, 2},
       u"2"_qs,
       true,
       true,
       {0, 1, 1, 2, 2, 3, 1, 2}},
      {"Rafraîchir depuis la page 3",
       {{300, true}, {300, true}, {300, true}, {10, false}},
       -1,
       "SSR",
       300,
       {{0, u"0.299"_qs}},
       {0, 1},
       u"1"_qs,
       false,
       true,
       {0, 1, 1, 2, 2, 3, 0, 1}},
      {"source qui lève", {{10, false}}, 0, "", 0, {}, {0}, u"1"_qs, false, false, {0}},
      {"suite qui lève", {{10, true}, {5, false}}, 1, "", 10, {}, {0}, u"1"_qs, false, false, {0, 1}},
      {"Suivants sans page suivante", {{10, false}}, -1, "SP", 10, {}, {0}, u"1"_qs, false, false, {0}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Each row gets a new source, so the recorded requests begin empty. The reference is held here
    // for the whole iteration, which lets the checks read the recordings through the raw pointer.
    auto* source = Creer<TSourceEssai>();
    IPtr<ISourceJournalEvenements> gardeSource(source);
    source->journaux = c.journaux;
    source->leveAPartirDe = c.leveAPartirDe;
    // Declared after gardeSource and so destroyed before it: the source outlives the model that
    // reads from it.
    ModeleEssai m;
    m.modele->Initialiser(source, {u"HIST"_qs, u"SECURITE"_qs}, {});
    // An action with no page to go to must do nothing: in the row "SP" over a single journal,
    // neither step adds a request to the first one.
    for (const char* a = c.actions; *a; ++a) {
      if (*a == 'S') m.modele->Suivant();
      if (*a == 'P') m.modele->Precedent();
      if (*a == 'R') m.modele->Rafraichir();
    }
    EXPECT_EQ(m.modele->NombreLignes(), c.lignes);
    for (const auto& [ligne, message] : c.messages) EXPECT_EQ(m.modele->MessageEvenement(ligne), message) << ligne;
    EXPECT_EQ(m.modele->DebutsPages(), c.debuts);
    EXPECT_EQ(m.modele->LibellePage(), c.libelle);
    EXPECT_EQ(m.modele->PrecedentActif(), c.precedent);
    EXPECT_EQ(m.modele->SuivantActif(), c.suivant);
    // The empty-zone message depends on the row count alone, so a source that raises on journal 0
    // shows it just as an empty list would. When only a continuation raises, the 10 rows already
    // read stay and no message appears.
    EXPECT_EQ(m.modele->MessageZoneVide(), c.lignes == 0);
    // Comparing the exact sequence catches both a journal read too often and one skipped. An empty
    // journal that announces a continuation is still requested and passed over: 10, 0 and 5 events
    // give requests 0, 1, 2 and 15 rows.
    EXPECT_EQ(source->demandes, c.demandes);
    EXPECT_EQ(source->categories, (QStringList{u"HIST"_qs, u"SECURITE"_qs}));
  }
}

// A null source is a valid state, not an error: nothing is loaded, and the page label stays empty,
// whereas a source that raises still gets the label "1".
TEST(ModeleJournalEvenements, SansSource) {
  ModeleEssai m;
  m.modele->Initialiser(nullptr, {}, {});
  EXPECT_EQ(m.modele->NombreLignes(), 0);
  EXPECT_TRUE(m.modele->MessageZoneVide());
  EXPECT_EQ(m.modele->LibellePage(), QString());
  EXPECT_FALSE(m.modele->PrecedentActif());
  EXPECT_FALSE(m.modele->SuivantActif());
  // With no rows, row 0 is already out of range: the event is nil and the cell text below is empty
  // rather than an error.
  EXPECT_FALSE(m.modele->EvenementDeLigne(0));
  EXPECT_EQ(m.modele->TexteCellule(colMessage, 0), QString());
}

// A source that chains empty journals without end still ends the reload.
TEST(ModeleJournalEvenements, ChaineSansFinBornee) {
  auto* source = Creer<TSourceEssai>();
  IPtr<ISourceJournalEvenements> gardeSource(source);
  // The chain is three times longer than the limit, so the reload has to stop because of the limit
  // and not because the source runs out of journals.
  source->journaux.assign(3 * kNombreMaxJournauxSuivants, {0, true});
  // Journal 0 has one event, which proves that rows already read are kept when the limit ends the
  // chain.
  source->journaux[0] = {1, true};
  ModeleEssai m;
  m.modele->Initialiser(source, {}, {});
  EXPECT_EQ(m.modele->NombreLignes(), 1);
  // The limit counts continuations only, hence one more request for journal 0 itself.
  EXPECT_EQ(source->demandes.size(), static_cast<size_t>(kNombreMaxJournauxSuivants) + 1);
  // Stopping at the limit does not offer a next page, although the last journal read announced a
  // continuation.
  EXPECT_FALSE(m.modele->SuivantActif());
}

// With descriptor fields the page starts with the extraction; its chain
// goes on with the journals after 0.
TEST(ModeleJournalEvenements, Extraction) {
  auto* source = Creer<TSourceEssai>();
  IPtr<ISourceJournalEvenements> gardeSource(source);
  // Three events numbered as journal 7, a number no entry of the list below has, so their rows
  // cannot be confused with those of a journal. The last argument announces a continuation.
  source->extraction = test::TexteJournal(7, 3, true);
  // Journal 0 is filled with 50 events that must not appear: the extraction takes its place, and
  // the chain resumes at journal 1.
  source->journaux = {{50, false}, {2, false}};
  const TypeTableauChampsDescripteur descripteur = {{4, u"id"_qs, u"valeur"_qs, 45000.5}};
  ModeleEssai m;
  m.modele->Initialiser(source, {u"MAIL"_qs}, descripteur);
  // The source records an extraction as -1. Journal 1 follows directly, without a request for 0.
  EXPECT_EQ(source->demandes, (std::vector<int32_t>{-1, 1}));
  // Fatal on failure, because the checks that follow index element 0.
  ASSERT_EQ(source->descripteur.size(), 1u);
  EXPECT_EQ(source->descripteur[0].Tag, 4);
  EXPECT_EQ(source->descripteur[0].Identifiant, u"id"_qs);
  EXPECT_EQ(source->descripteur[0].Valeur, u"valeur"_qs);
  EXPECT_EQ(source->descripteur[0].Date, 45000.5);
  // Three events of the extraction plus two of journal 1: rows 0 to 2 are 7.2 to 7.0, rows 3 and 4
  // are 1.1 and 1.0.
  EXPECT_EQ(m.modele->NombreLignes(), 5);
  EXPECT_EQ(m.modele->MessageEvenement(0), u"7.2"_qs);
  EXPECT_EQ(m.modele->MessageEvenement(4), u"1.0"_qs);
}

// A progress indication stands for the time of the load, when the dialog
// layer offers one; the factory given to the model comes before the
// registered one.
TEST(ModeleJournalEvenements, ProgressionPendantLeChargement) {
  auto* enregistree = Creer<TFabriqueProgressionAsyncSansFenetre>();
  IPtr<IFabriqueProgressionAsync> gardeEnregistree(enregistree);
  auto* donnee = Creer<TFabriqueProgressionAsyncSansFenetre>();
  IPtr<IFabriqueProgressionAsync> gardeDonnee(donnee);
  // Registers the first factory in the shared dictionary, where the model finds it when it was
  // given none. The entry has to be removed at the end of the test.
  TSingletonDictionnaireExtensions::AjouterExtensions({IFabriqueProgression::IID},
                                                      CreerFabriqueProgression(enregistree));
  // Counts the open progressions from inside a request, the one moment when they can be seen: they
  // are gone again once the load has returned. It then lets the base class answer as usual.
  struct TSourceObservee : TSourceEssai {
    TDocumentDom JournalEvenements(const QStringList& c, int32_t n) override {
      pendant.emplace_back(enregistree->NombreProgressions(), donnee->NombreProgressions());
      return TSourceEssai::JournalEvenements(c, n);
    }
    TFabriqueProgressionAsyncSansFenetre* enregistree = nullptr;
    TFabriqueProgressionAsyncSansFenetre* donnee = nullptr;
    // One pair for each request: open progressions of the registered factory, then of the given
    // one.
    std::vector<std::pair<size_t, size_t>> pendant;
  };
  using Comptes = std::vector<std::pair<size_t, size_t>>;
  for (const bool avecDonnee : {false, true}) {
    SCOPED_TRACE(avecDonnee);
    auto* source = Creer<TSourceObservee>();
    IPtr<ISourceJournalEvenements> gardeSource(source);
    source->enregistree = enregistree;
    source->donnee = donnee;
    source->journaux = {{2, true}, {3, false}};
    {
      // The inner scope ends the model before the counts are compared, so a progression still open
      // afterwards would be a leak.
      ModeleEssai m;
      // The factory is set before Initialiser because that call already loads the page; set later,
      // it would miss the load being observed.
      if (avecDonnee) m.modele->SetFabriqueProgression(CreerFabriqueProgression(donnee).get());
      m.modele->Initialiser(source, {}, {});
      EXPECT_EQ(m.modele->NombreLignes(), 5);
    }
    // Journals 0 and 1 are both read, hence two equal pairs. Exactly one factory is in use at a
    // time: 1 and 0 without a given factory, 0 and 1 with one.
    EXPECT_EQ(source->pendant, avecDonnee ? (Comptes{{0, 1}, {0, 1}}) : (Comptes{{1, 0}, {1, 0}}));
    EXPECT_EQ(enregistree->NombreProgressions(), 0u);
    EXPECT_EQ(donnee->NombreProgressions(), 0u);
  }
  // The dictionary is shared by the whole process; a factory left in it would show up in the tests
  // that run later.
  TSingletonDictionnaireExtensions::SupprimerExtension(IFabriqueProgression::IID);
}

// With a single category the column would repeat the same value on each row, so it is hidden. No
// category at all means no such restriction, and the column stays visible as it does with two.
TEST(ModeleJournalEvenements, ColonneCategorieCacheeAvecUneCategorie) {
  const struct {
    QStringList categories;
    bool visible;
  } cas[] = {{{}, true}, {{u"SECURITE"_qs}, false}, {{u"A"_qs, u"B"_qs}, true}};
  for (const auto& c : cas) {
    ModeleEssai m;
    // The visibility follows from the category list alone, so no source is needed.
    m.modele->Initialiser(nullptr, c.categories, {});
    EXPECT_EQ(m.modele->ColonneVisible(colCategorie), c.visible) << c.categories.join(u',').toStdString();
    EXPECT_TRUE(m.modele->ColonneVisible(colMessage));
  }
}

TEST(ModeleJournalEvenements, Colonnes) {
  const auto& colonnes = ColonnesListeEvenements();
  QStringList noms, titres;
  for (const auto& c : colonnes) {
    // The name and the title are separate texts: the name has no accent ("Categorie"), the title
    // is a resource that has to be loaded to be read ("Catégorie").
    noms << QString::fromUtf16(c.Nom);
    titres << c.Titre->Charger();
  }
  EXPECT_EQ(noms, (QStringList{u"Date"_qs, u"Niveau"_qs, u"Categorie"_qs, u"Message"_qs}));
  EXPECT_EQ(titres, (QStringList{u"Date"_qs, u"Niv."_qs, u"Catégorie"_qs, u"Message"_qs}));
  // Only the sum is fixed here: one column may grow if another shrinks by as much.
  EXPECT_EQ(colonnes[0].Largeur + colonnes[1].Largeur + colonnes[2].Largeur + colonnes[3].Largeur, 710);
  EXPECT_FALSE(colonnes[3].Centre);
}

// An event object written in the "EVENT" element, with its own text.
class TEvenementJournalEssai : public TObjetSerialisable, public IEvenementJournal {
  OV_CLASSE_SERIALISABLE(TEvenementJournalEssai, TObjetSerialisable, "TEVENEMENTJOURNALESSAI")
  explicit TEvenementJournalEssai(bool liberationAuto) : TObjetSerialisable(liberationAuto) {}

  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override { return TObjetSerialisable::GetMetaInfoClasse(); }
  void SerialiserDansNoeud(const TNoeudDom& element) override { VerifierDom(element.setAttribute(u"texte"_qs, texte)); }
  // Reads back the attribute that SerialiserDansNoeud writes; the two must keep the same name.
  void DeserialiserDepuisNoeud(const TNoeudDom& element) override { texte = element.getAttribute(u"texte"_qs); }
  // The prefix is not in the XML, so seeing it in a cell proves that the text came through the
  // object and not from the element.
  QString TexteEvenement() override { return u"objet : "_qs + texte; }

  QString texte;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    // Answers both interfaces through the IEvenementJournal base, then leaves the others to
    // TObjetSerialisable.
    return RepondreInterfaces<IEvenementJournal, IFSSerialisableXml>(static_cast<IEvenementJournal*>(this), iid,
                                                                     objet) ||
           TObjetSerialisable::GetInterface(iid, objet);
  }
};

// Serialisable as an element, but no journal event.
class TAutreObjetXml : public TObjetSerialisable, public IFSSerialisableXml {
  OV_CLASSE_SERIALISABLE(TAutreObjetXml, TObjetSerialisable, "TAUTREOBJETXMLESSAI")
  explicit TAutreObjetXml(bool liberationAuto) : TObjetSerialisable(liberationAuto) {}

  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override { return TObjetSerialisable::GetMetaInfoClasse(); }
  void SerialiserDansNoeud(const TNoeudDom&) override {}
  void DeserialiserDepuisNoeud(const TNoeudDom&) override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    // IEvenementJournal is left out of the list on purpose of the test: the object can be read
    // from XML, but a request for the event interface is not met here, and the model has to fall
    // back on MESSAGE.
    return RepondreInterfaces<IFSSerialisableXml>(static_cast<IFSSerialisableXml*>(this), iid, objet) ||
           TObjetSerialisable::GetInterface(iid, objet);
  }
};

// Declares the classes that the rows name in their metainfo attribute. A row naming a class not
// declared here, such as TINCONNUE, exercises the fallback to the MESSAGE element.
class CellulesJournal : public testing::Test {
 protected:
  void SetUp() override {
    // The finalisation runs before the declarations and again in TearDown, so it brackets what
    // each test declares.
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    DeclarerMetaInfosFormats();
    TEvenementJournalEssai::DeclarerMetaInfoClasse();
    TAutreObjetXml::DeclarerMetaInfoClasse();
  }
  void TearDown() override { TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce); }
};

// One event per row of the table, shown alone (times in Paris, French formats).
TEST_F(CellulesJournal, Cellules) {
  struct Cas {
    const char* nom;
    QString evenement;  // the content of "EVENT"
    // Has to begin with a blank when not empty, since it is joined directly to the element name.
    QString attributs;  // the attributes of "EVENT"
    QString date;
    // Status 0, 1 and 2 each have an image and a hint; 3 has neither, and is shown as blank rather
    // than refused.
    QString image;
    QString hintNiveau;
    // When an event has several categories, A then SECURITE in the first row, the last one is
    // expected.
    QString categorie;
    // On one line: each line break becomes one blank. CR LF counts as a single break, so CR LF
    // followed by LF gives two blanks.
    QString message;
    // Keeps the line breaks that the cell replaces. Only the HTML page expects true and 700 in the
    // second and third members; the other rows expect false and 0.
    TypeHintCellule hintMessage;
  };
  // The markup is escaped so that the XML reader yields it as the text of MESSAGE and not as child
  // elements.
  const QString html = u"&lt;!doctype html&gt;&lt;html&gt;&lt;body&gt;x&lt;/body&gt;&lt;/html&gt;"_qs;
  // The dates are converted to Paris time: 07:05Z in March gives 08:05, 06:00Z in July gives 08:00
  // and loses its half second, and 03:05 at -04:00 is 07:05Z, so 08:05 again. A date without a
  // zone is kept as it stands, and midnight shows the day alone.
  const std::vector<Cas> cas = {
      {"décalage +01:00",
       u"<DATE>2024-03-05T08:05:00.000+01:00</DATE><STATUT>0</STATUT>"
       u"<CATEGORIE>A</CATEGORIE><CATEGORIE>SECURITE</CATEGORIE><MESSAGE>m</MESSAGE>"_qs,
       QString(),
       u"05/03/2024 08:05:00"_qs,
       u"EvenementInformation"_qs,
       u"Information"_qs,
       u"SECURITE"_qs,
       u"m"_qs,
       {u"m"_qs, false, 0, true}},
      {"UTC en hiver",
       u"<DATE>2024-03-05T07:05:00Z</DATE><STATUT>1</STATUT>"_qs,
       QString(),
       u"05/03/2024 08:05:00"_qs,
       u"EvenementAvertissement"_qs,
       u"Avertissement"_qs,
       QString(),
       QString(),
       {QString(), false, 0, true}},
      {"UTC en été",
       u"<DATE>2024-07-01T06:00:00.5Z</DATE><STATUT>2</STATUT>"_qs,
       QString(),
       u"01/07/2024 08:00:00"_qs,
       u"EvenementErreur"_qs,
       u"Erreur"_qs,
       QString(),
       QString(),
       {QString(), false, 0, true}},
      {"décalage négatif",
       u"<DATE>2024-03-05T03:05:00-04:00</DATE><STATUT>3</STATUT>"_qs,
       QString(),
       u"05/03/2024 08:05:00"_qs,
       QString(),
       QString(),
       QString(),
       QString(),
       {QString(), false, 0, true}},
      {"sans fuseau : heure locale",
       u"<DATE>2024-03-05T08:05:00</DATE>"_qs,
       QString(),
       u"05/03/2024 08:05:00"_qs,
       QString(),
       QString(),
       QString(),
       QString(),
       {QString(), false, 0, true}},
      {"minuit",
       u"<DATE>2024-03-05T00:00:00+01:00</DATE>"_qs,
       QString(),
       u"05/03/2024"_qs,
       QString(),
       QString(),
       QString(),
       QString(),
       {QString(), false, 0, true}},
      {"date vide",
       u"<DATE/>"_qs,
       QString(),
       QString(),
       QString(),
       QString(),
       QString(),
       QString(),
       {QString(), false, 0, true}},
      {"date illisible",
       u"<DATE>hier</DATE>"_qs,
       QString(),
       u"???"_qs,
       QString(),
       QString(),
       QString(),
       QString(),
       {QString(), false, 0, true}},
      {"jour hors du mois",
       u"<DATE>2024-02-30T08:00:00Z</DATE>"_qs,
       QString(),
       u"???"_qs,
       QString(),
       QString(),
       QString(),
       QString(),
       {QString(), false, 0, true}},
      {"heure hors bornes",
       u"<DATE>2024-03-05T24:00:00Z</DATE>"_qs,
       QString(),
       u"???"_qs,
       QString(),
       QString(),
       QString(),
       QString(),
       {QString(), false, 0, true}},
      {"chiffres d'une autre écriture",
       u"<DATE>2024-03-05T08:٠٠:00Z</DATE>"_qs,
       QString(),
       u"???"_qs,
       QString(),
       QString(),
       QString(),
       QString(),
       {QString(), false, 0, true}},
      {"espace au lieu de T",
       u"<DATE>2024-03-05 08:00:00</DATE>"_qs,
       QString(),
       u"???"_qs,
       QString(),
       QString(),
       QString(),
       QString(),
       {QString(), false, 0, true}},
      // Every form of line break is one blank: the XML reader has already
      // turned a literal CR LF into LF.
      {"retours à la ligne",
       u"<MESSAGE>a&#13;\nb&#13;\n\nc</MESSAGE>"_qs,
       QString(),
       QString(),
       QString(),
       QString(),
       QString(),
       u"a b  c"_qs,
       {u"a\r\nb\r\n\nc"_qs, false, 0, true}},
      {"CR LF lu par le lecteur XML",
       u"<MESSAGE>ligne 1\r\nligne 2</MESSAGE>"_qs,
       QString(),
       QString(),
       QString(),
       QString(),
       QString(),
       u"ligne 1 ligne 2"_qs,
       {u"ligne 1\nligne 2"_qs, false, 0, true}},
      {"CR seul et séparateurs Unicode",
       u"<MESSAGE>a&#13;b\u2028c\u2029d&#x85;e</MESSAGE>"_qs,
       QString(),
       QString(),
       QString(),
       QString(),
       QString(),
       u"a b c d e"_qs,
       {u"a\rb\u2028c\u2029d\u0085e"_qs, false, 0, true}},
      {"page HTML",
       u"<MESSAGE>"_qs + html + u"</MESSAGE>"_qs,
       QString(),
       QString(),
       QString(),
       QString(),
       QString(),
       u"<!doctype html><html><body>x</body></html>"_qs,
       {u"<!doctype html><html><body>x</body></html>"_qs, true, 700, true}},
      {"objet événement",
       u"<MESSAGE>ignoré</MESSAGE>"_qs,
       u" metainfo=\"TEVENEMENTJOURNALESSAI\" texte=\"Arrêt du service\""_qs,
       QString(),
       QString(),
       QString(),
       QString(),
       u"objet : Arrêt du service"_qs,
       {u"objet : Arrêt du service"_qs, false, 0, true}},
      {"classe inconnue",
       u"<MESSAGE>repli</MESSAGE>"_qs,
       u" metainfo=\"TINCONNUE\""_qs,
       QString(),
       QString(),
       QString(),
       QString(),
       u"repli"_qs,
       {u"repli"_qs, false, 0, true}},
      {"objet qui n'est pas un événement",
       u"<MESSAGE>repli</MESSAGE>"_qs,
       u" metainfo=\"TAUTREOBJETXMLESSAI\""_qs,
       QString(),
       QString(),
       QString(),
       QString(),
       u"repli"_qs,
       {u"repli"_qs, false, 0, true}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    auto* source = Creer<TSourceEssai>();
    IPtr<ISourceJournalEvenements> gardeSource(source);
    source->extraction =
        u"<ROOT><EVENTS><EVENT"_qs + c.attributs + u">"_qs + c.evenement + u"</EVENT></EVENTS></ROOT>"_qs;
    ModeleEssai m;
    // One descriptor entry is enough to make the model ask for the extraction, which holds the
    // row's event, instead of journal 0.
    m.modele->Initialiser(source, {}, {{0, QString(), QString(), 0}});
    // The cells of row 0 are read next, so a missing row ends the test here.
    ASSERT_EQ(m.modele->NombreLignes(), 1);
    EXPECT_EQ(m.modele->TexteCellule(colDate, 0), c.date);
    EXPECT_EQ(m.modele->ImageCellule(colNiveau, 0), c.image);
    // The level is drawn as an image only; its name appears in the hint.
    EXPECT_EQ(m.modele->TexteCellule(colNiveau, 0), QString());
    EXPECT_EQ(m.modele->HintCellule(colNiveau, 0), (TypeHintCellule{c.hintNiveau, false, 0, true}));
    EXPECT_EQ(m.modele->TexteCellule(colCategorie, 0), c.categorie);
    EXPECT_EQ(m.modele->TexteCellule(colMessage, 0), c.message);
    EXPECT_EQ(m.modele->HintCellule(colMessage, 0), c.hintMessage);
    EXPECT_EQ(m.modele->HintCellule(colDate, 0), (TypeHintCellule{c.date, false, 0, false}));
    EXPECT_EQ(m.modele->ImageCellule(colDate, 0), QString());
    // The valid range is 0 to count minus 1: with one row, both 1 and -1 give a nil event.
    EXPECT_FALSE(m.modele->EvenementDeLigne(1));
    EXPECT_FALSE(m.modele->EvenementDeLigne(-1));
  }
}

}  // namespace
}  // namespace orvane
