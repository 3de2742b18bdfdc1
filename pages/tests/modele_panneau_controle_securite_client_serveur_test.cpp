// The security control panel without its widgets: which workstations the
// filling keeps, the rows' texts and looks by sort kind with the option
// debug off and on, the captions and sort columns, and the load from a
// cache over the test server's security service in process.
#include "pages/publication/modele_panneau_controle_securite_client_serveur.h"

#include "application/parametres/options_orvane.h"
#include "foundation/values/instants.h"
#include "pages/publication/gestion_cache_parametres_securite.h"
#include "pages/tests/cache_parametres_securite_essai.h"
#include "testing/poste_connecte_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/serveur_essai/services_administres_essai.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"
#include "testing/service_communication_essai.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <limits>
#include <memory>
#include <vector>

namespace orvane {
namespace {

using test::PosteConnecte;

// The table in address order, each workstation as "address machine
// suspensions".
QStringList Contenu(const TModelePanneauControleSecuriteClientServeur& modele) {
  QStringList noms;
  // The cursor starts before the first entry, so MoveNext has to succeed before Contenu is read.
  // It walks the address index, independent of the sort kind chosen for the rows.
  for (auto c = modele.Table()->ParAdresse()->Curseur(); c.MoveNext();)
    noms << c.Contenu().IP.EnChaine() + u' ' + c.Contenu().IdentifiantMachine + u' ' +
                QString::number(c.Contenu().NombreSuspension);
  return noms;
}

// A cell with its look as marks before its text: * bold, / italic, ^
// centred, ! red text, # red background.
QString Code(const TypeCellulePosteConnecte& c) {
  // The marks are added in a fixed order, so an expected text must follow it: a centred red 2 is
  // "^!2", not "!^2".
  QString marques;
  if (c.Gras) marques += u'*';
  if (c.Italique) marques += u'/';
  if (c.Centre) marques += u'^';
  if (c.TexteRouge) marques += u'!';
  if (c.FondRouge) marques += u'#';
  return marques + c.Texte;
}

// Every row as its four cells joined by " | ".
QStringList Lignes(const TModelePanneauControleSecuriteClientServeur& modele) {
  QStringList lignes;
  for (int32_t r = 0; r < modele.NombreLignes(); ++r) {
    QStringList cellules;
    // The columns are named in the order of the expected strings: time, address, state,
    // suspensions.
    for (const TypeColonnePanneauControle c : {cpcHeure, cpcIP, cpcEtat, cpcNbSusp})
      cellules << Code(modele.Cellule(c, r));
    lignes << cellules.join(u" | "_qs);
  }
  return lignes;
}

// The tick count of a local time of a fixed day.
int64_t Tick(int heure, int minute) {
  // The 30 seconds never show in the expected rows: Tick(14, 30) is displayed as "14:30", so the
  // time is cut to the minute.
  return DateTimeEnCompteur(EncodeDate(2026, 1, 5) + EncodeTime(heure, minute, 30, 0), false);
}

// Sets the option debug for the scope.
class TOptionDebug {
 public:
  // The option is global to the process, so the previous value is saved before it is overwritten
  // and put back by the destructor, even when a test returns early. Otherwise later tests would
  // see altered cell texts.
  explicit TOptionDebug(bool valeur) : FAvant(OptionsLibrairies().debug) { OptionsLibrairies().debug = valeur; }
  ~TOptionDebug() { OptionsLibrairies().debug = FAvant; }

 private:
  bool FAvant;
};

// An entry without an identifier is dropped when its address has exactly one identified machine,
// whichever arrives first. With two or more it stays as the head of the group, and alone it stays
// as the only trace of that address.
TEST(ModelePanneauControle, FillingKeepsTheIdentifiedOrTheGroupsHead) {
  struct Cas {
    const char* nom;
    TypeTableauIPPosteConnecte postes;
    QStringList attendu;
  };
  // Expected contents are in address order, not in order of arrival. In the duplicate case "pc1"
  // and "PC1" count as the same machine, so case is ignored, and the first one keeps its name and
  // its suspension count of 1.
  const std::vector<Cas> cas = {
      {"avec et sans identifiant",
       {PosteConnecte(u"10.0.0.1", u""), PosteConnecte(u"10.0.0.1", u"PC1")},
       {u"10.0.0.1 PC1 0"_qs}},
      {"identifiant reçu d'abord",
       {PosteConnecte(u"10.0.0.1", u"PC1"), PosteConnecte(u"10.0.0.1", u"")},
       {u"10.0.0.1 PC1 0"_qs}},
      {"plusieurs machines sous une adresse",
       {PosteConnecte(u"10.0.0.1", u""), PosteConnecte(u"10.0.0.1", u"PC1"), PosteConnecte(u"10.0.0.1", u"PC2")},
       {u"10.0.0.1  0"_qs, u"10.0.0.1 PC1 0"_qs, u"10.0.0.1 PC2 0"_qs}},
      {"seule sans identifiant", {PosteConnecte(u"10.0.0.1", u"")}, {u"10.0.0.1  0"_qs}},
      {"deux adresses",
       {PosteConnecte(u"10.0.0.2", u""), PosteConnecte(u"10.0.0.1", u""), PosteConnecte(u"10.0.0.2", u"PC1")},
       {u"10.0.0.1  0"_qs, u"10.0.0.2 PC1 0"_qs}},
      // IPv4 and IPv6 of one value are two addresses.
      {"familles",
       {PosteConnecte(u"0.0.0.10", u""), PosteConnecte(u"::a", u""), PosteConnecte(u"0.0.0.10", u"PC")},
       {u"0.0.0.10 PC 0"_qs, u"::a  0"_qs}},
      // Peer input: the second of one address and machine is dropped.
      {"en double",
       {PosteConnecte(u"10.0.0.1", u"pc1", false, 1), PosteConnecte(u"10.0.0.1", u"PC1", false, 2)},
       {u"10.0.0.1 pc1 1"_qs}},
      {"rien", {}, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TModelePanneauControleSecuriteClientServeur modele;
    // A previous content goes.
    modele.RemplirTable({PosteConnecte(u"1.1.1.1", u"ancien")});
    modele.RemplirTable(c.postes);
    EXPECT_EQ(Contenu(modele), c.attendu);
    EXPECT_EQ(modele.NombreLignes(), c.attendu.size());
  }
}

TEST(ModelePanneauControle, AListBeyondTheCapIsCutBeforeFilling) {
  TModelePanneauControleSecuriteClientServeur modele;
  EXPECT_EQ(modele.NombreMaxPostes(), OptionsAdminServeur().NombreMaxPostesConnectes);
  modele.SetNombreMaxPostes(2);
  // Cut before the rule: the identified one of the first address is not seen.
  modele.RemplirTable(
      {PosteConnecte(u"10.0.0.1", u""), PosteConnecte(u"10.0.0.2", u""), PosteConnecte(u"10.0.0.1", u"PC1")});
  EXPECT_EQ(Contenu(modele), (QStringList{u"10.0.0.1  0"_qs, u"10.0.0.2  0"_qs}));
  // A negative cap acts as zero: even a single workstation gives no row.
  modele.SetNombreMaxPostes(-1);
  modele.RemplirTable({PosteConnecte(u"10.0.0.1", u"")});
  EXPECT_EQ(modele.NombreLignes(), 0);
}

// One address shared by two machines with its head, one identified alone,
// one unidentified alone: each sort kind's rows, the option debug off and on.
TEST(ModelePanneauControle, RowsBySortKindWithAndWithoutTheOptionDebug) {
  TModelePanneauControleSecuriteClientServeur modele;
  const int64_t apresMidi = Tick(14, 30);
  // After address and machine come the suspended flag, the number of suspensions, the number shown
  // in brackets under the option debug, and the tick count. PC1 is thus suspended, with 2
  // suspensions and 7 in brackets.
  modele.RemplirTable({
      PosteConnecte(u"10.0.0.1", u"", false, 0, 0, apresMidi),
      PosteConnecte(u"10.0.0.1", u"PC1", true, 2, 7, Tick(9, 5)),
      PosteConnecte(u"10.0.0.1", u"PC2", false, 0, 3, Tick(23, 59)),
      PosteConnecte(u"10.0.0.2", u"PC3", false, 1, 0, apresMidi),
      PosteConnecte(u"fe80::1", u"", true, 0, 5, Tick(0, 0)),
  });
  struct Cas {
    const char* nom;
    uint8_t genre;
    bool debug;
    QStringList attendu;
  };
  const std::vector<Cas> cas = {
      {"heure",
       tpcHeure,
       false,
       {u"00:00 | fe80::1 | ^#S | "_qs, u"09:05 | 10.0.0.1 - PC1 | ^#S | ^!2"_qs, u"14:30 | 10.0.0.1 |  | "_qs,
        u"14:30 | 10.0.0.2 - PC3 |  | ^!1"_qs, u"23:59 | 10.0.0.1 - PC2 |  | "_qs}},
      {"adresse",
       tpcAdresse,
       false,
       {u"14:30 | *10.0.0.1 |  | "_qs, u"09:05 | /   PC1 (10.0.0.1) | ^#S | ^!2"_qs,
        u"23:59 | /   PC2 (10.0.0.1) |  | "_qs, u"14:30 | 10.0.0.2 - PC3 |  | ^!1"_qs,
        u"00:00 | *fe80::1 | ^#S | "_qs}},
      {"état",
       tpcEtat,
       false,
       {u"14:30 | 10.0.0.1 |  | "_qs, u"23:59 | 10.0.0.1 - PC2 |  | "_qs, u"14:30 | 10.0.0.2 - PC3 |  | ^!1"_qs,
        u"09:05 | 10.0.0.1 - PC1 | ^#S | ^!2"_qs, u"00:00 | fe80::1 | ^#S | "_qs}},
      {"suspensions, debug",
       tpcSuspensions,
       true,
       {u"14:30 | 10.0.0.1 |  | ^(0)"_qs, u"23:59 | 10.0.0.1 - PC2 |  | ^(3)"_qs, u"00:00 | fe80::1 | ^#S | ^(5)"_qs,
        u"14:30 | 10.0.0.2 - PC3 |  | ^!1 (0)"_qs, u"09:05 | 10.0.0.1 - PC1 | ^#S | ^!2 (7)"_qs}},
      {"adresse, debug",
       tpcAdresse,
       true,
       {u"14:30 | *10.0.0.1 |  | ^(0)"_qs, u"09:05 | /   PC1 (10.0.0.1) | ^#S | ^!2 (7)"_qs,
        u"23:59 | /   PC2 (10.0.0.1) |  | ^(3)"_qs, u"14:30 | 10.0.0.2 - PC3 |  | ^!1 (0)"_qs,
        u"00:00 | *fe80::1 | ^#S | ^(5)"_qs}},
  };
  // The table is filled once, before the loop, so each case shows that order and looks follow the
  // current sort kind and option without a new filling.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Needs a name: an unnamed temporary would be destroyed at the end of this line and restore
    // the option before the rows are read.
    const TOptionDebug debug(c.debug);
    modele.SetGenreTri(c.genre);
    EXPECT_EQ(Lignes(modele).join(u'\n').toStdString(), c.attendu.join(u'\n').toStdString());
  }
  // Outside the rows and the sort kinds.
  EXPECT_EQ(Code(modele.Cellule(cpcIP, 5)), QString());
  // The five rows have indexes 0 to 4; 5 above and -1 here are the nearest values outside, and
  // both give an empty cell without any mark.
  EXPECT_EQ(Code(modele.Cellule(cpcIP, -1)), QString());
  // The loop above ended on the address sort, so reading tpcHeure after setting 0 shows a fall
  // back to the time and not a kept earlier kind.
  for (const uint8_t genre : {uint8_t{0}, uint8_t{5}}) {
    modele.SetGenreTri(genre);
    EXPECT_EQ(modele.GenreTri(), tpcHeure);
  }
}

TEST(ModelePanneauControle, ATickCountNoTimeCanShowLeavesTheTimeEmpty) {
  TModelePanneauControleSecuriteClientServeur modele;
  // The largest and smallest 64-bit values and one just above 2^62. Each has its own address and
  // machine, so that no filling rule removes a row.
  modele.RemplirTable({PosteConnecte(u"10.0.0.1", u"a", false, 0, 0, std::numeric_limits<int64_t>::max()),
                       PosteConnecte(u"10.0.0.2", u"b", false, 0, 0, std::numeric_limits<int64_t>::min()),
                       PosteConnecte(u"10.0.0.3", u"c", false, 0, 0, (int64_t{1} << 62) + 1)});
  for (int32_t r = 0; r < modele.NombreLignes(); ++r) {
    EXPECT_EQ(modele.Cellule(cpcHeure, r).Texte.toStdString(), "") << r;
    // Only the time is lost; the workstation stays listed with its address.
    EXPECT_FALSE(modele.Cellule(cpcIP, r).Texte.isEmpty()) << r;
  }
}

TEST(ModelePanneauControle, CaptionsAndSortColumns) {
  // The index is the level. Levels 1 to 4 have a caption, 2 and 3 sharing the same one, while 0
  // and 5 check that the neighbours outside give an empty text.
  const QStringList libelles = {{},
                                u"Dernières connexions TCP (60 dernières minutes)"_qs,
                                u"Dernières connexions TCP (30 dernières minutes)"_qs,
                                u"Dernières connexions TCP (30 dernières minutes)"_qs,
                                u"Dernières connexions TCP (10 dernières minutes)"_qs,
                                {}};
  for (int32_t niveau = 0; niveau < libelles.size(); ++niveau)
    EXPECT_EQ(LibelleDerniereConnexion(niveau), libelles[niveau]) << niveau;
  EXPECT_EQ(LibelleDerniereConnexion(-1), QString());

  const QStringList noms = {u"ColPosteconnecteHeure"_qs, u"ColPosteconnecteIP"_qs, u"ColPosteconnecteEtat"_qs,
                            u"ColPosteconnecteNbSusp"_qs};
  // Sort kinds start at 1, hence the shift by one into the names. The two functions are checked as
  // inverses of each other for each kind.
  for (uint8_t genre = tpcHeure; genre <= tpcSuspensions; ++genre) {
    EXPECT_EQ(GenreTriDeColonne(noms[genre - 1]), genre);
    EXPECT_EQ(NomColonneDeGenreTri(genre), noms[genre - 1]);
  }
  // Zero means that the column does not sort. The last name differs from a real one only by its
  // case, so the comparison is case-sensitive.
  for (const QString& autre : {QString(), u"ColIP1"_qs, u"colposteconnecteip"_qs})
    EXPECT_EQ(GenreTriDeColonne(autre), 0) << autre.toStdString();
  // The reverse direction has no "none": kind 0 gives the time column, in line with the fallback
  // of SetGenreTri.
  EXPECT_EQ(NomColonneDeGenreTri(0), noms[0]);
  const std::vector<std::pair<int32_t, QString>> colonnes = {
      {94, u"Heure|"_qs},
      {240, u"IP|Adresse IP"_qs},
      {54, u"État|S : Machine dont l'adresse IP est suspendue, elle n'a momentanément pas accès au serveur"_qs},
      {68, u"Nb. sus.|Nombre de suspensions"_qs}};
  for (size_t c = 0; c < colonnes.size(); ++c) {
    const TypeDescriptionColonnePanneauControle& d = ColonnesPanneauControle()[c];
    EXPECT_EQ(d.Largeur, colonnes[c].first);
    // Hint may be null, as for the time column, whose expected text therefore ends at the
    // separator; Titre is read without a check and must be set for each column.
    EXPECT_EQ(d.Titre->Charger() + u'|' + (d.Hint ? d.Hint->Charger() : QString()), colonnes[c].second);
  }
}

using TCacheEssai = test::TCacheParametresSecuriteEssai;

class ModelePanneauControleContreServeurEssai : public test::ServiceEssai {
 protected:
  void SetUp() override { test::DeclarerMetaInfosServeurEssai(); }
  // The cache goes before the server: if an ASSERT ends the test early, the cache still points to
  // the server's interlocutor, which must not disappear first.
  void TearDown() override {
    if (cache) cache->Free();
    serveur.reset();
  }

  std::unique_ptr<test::TServeurEssaiPourTest> serveur;
  // A raw pointer released through Free in TearDown. GoogleTest builds a new fixture for each
  // test, so each one gets its own cache.
  TCacheEssai* cache = Creer<TCacheEssai>();
};

TEST_F(ModelePanneauControleContreServeurEssai, LoadsTheLevelAndWorkstationsOfTheCache) {
  TModelePanneauControleSecuriteClientServeur modele;
  // A non-zero level and one row are put in first, so the zeros expected below can only come from
  // the load.
  modele.SetNiveau(3);
  modele.RemplirTable({PosteConnecte(u"1.1.1.1", u"")});
  // Without an interlocutor: the cache's zero values, no workstation.
  modele.ChargerDepuisCache(cache);
  EXPECT_EQ(modele.Niveau(), 0);
  EXPECT_EQ(modele.NombreLignes(), 0);
  modele.SetNiveau(3);
  // A null cache is accepted and resets the level just as an empty one does; the level was set to
  // 3 again to make this visible.
  modele.ChargerDepuisCache(nullptr);
  EXPECT_EQ(modele.Niveau(), 0);

  serveur = std::make_unique<test::TServeurEssaiPourTest>(test::TypeLancementServeurEssai::EnProcessus, attente.get());
  QString erreur;
  // Has to stop the test on failure, since the lines below dereference the server running in
  // process.
  ASSERT_TRUE(serveur->Demarrer(R"({"services": ["securite"], "securite": {"postes": [
      {"ip": "10.0.0.1"}, {"ip": "10.0.0.1", "machine": "PC1", "suspendu": true, "suspensions": 2},
      {"ip": "10.0.0.2", "machine": "PC2"}]}})",
                                erreur))
      << erreur.toStdString();
  cache->Interlocuteur = serveur->EnProcessus()->Interlocuteur();
  // Reaches into the service's own state to choose the level, which the JSON configuration above
  // does not give.
  test::TServiceSecuriteServeurTCPEssai* etat =
      test::EtatSecuriteEssai(*serveur->EnProcessus()->Interlocuteur()->GetListeProxies());
  ASSERT_NE(etat, nullptr);
  etat->niveau = 4;
  // The level must be set before this call, which refreshes the cache from the server, and the
  // model loaded after it, because the model reads the cache and not the server.
  cache->Actualiser();
  modele.ChargerDepuisCache(cache);
  EXPECT_EQ(modele.Niveau(), 4);
  // Three workstations were served but two remain: the loaded list goes through the same filling
  // rule, so PC1 replaces the unidentified entry of 10.0.0.1.
  EXPECT_EQ(Contenu(modele), (QStringList{u"10.0.0.1 PC1 2"_qs, u"10.0.0.2 PC2 0"_qs}));
  cache->Interlocuteur = nullptr;
}

}  // namespace
}  // namespace orvane
