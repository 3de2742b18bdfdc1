// The security page without its widgets: the entry rules as the user types
// them, the rows the lists show, and the load and save against the test
// server's security service in process (its own interlocutor serving the
// cache), with the cache it refreshes.
#include "pages/publication/modele_parametre_securite_client_serveur.h"

#include "pages/publication/gestion_cache_parametres_securite.h"
#include "pages/tests/cache_parametres_securite_essai.h"
#include "testing/application_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/serveur_essai/services_administres_essai.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"
#include "testing/service_communication_essai.h"
#include "testing/services_serveur_administre_essai.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <vector>

namespace orvane {
namespace {

// The entries of a kind as "start|end", in the list's order.
QStringList LignesSecuriteClientServeur(const TModeleParametreSecuriteClientServeur& modele,
                                        TypeParametreSecuriteClientServeur genre) {
  QStringList lignes;
  for (int32_t r = 2; r < modele.NombreLignes(genre); ++r) {
    const TypeIPBlackListage e = modele.EntreeALaLigne(genre, r);
    lignes << e.IPDebut.EnChaine() + u'|' + e.IPFin.EnChaine();
  }
  return lignes;
}

// The model without cache, freed with its owner.
struct LibererModele {
  void operator()(TModeleParametreSecuriteClientServeur* m) const { m->Free(); }
};
using ModelePossede = std::unique_ptr<TModeleParametreSecuriteClientServeur, LibererModele>;
ModelePossede NouveauModele(uint32_t ensembleApplications = 0) {
  return ModelePossede(Creer<TModeleParametreSecuriteClientServeur>(nullptr, ensembleApplications, nullptr));
}

using TCacheEssai = test::TCacheParametresSecuriteEssai;

// Texts typed in the creation row of the privileged list, cell by cell.
struct CasSaisie {
  const char* nom;
  QString debut;
  QString fin;
  // "start|end" of the stored entry, or empty with the message.
  QString stockee;
  QString message;
};

// The entry rules: what each pair of texts stores, or the message that
// refuses it, the list then unchanged.
TEST(ModeleParametreSecurite, TheEntryRulesAsTyped) {
  const CasSaisie cas[] = {
      {"bloc validé tel quel", u"10.0.0.0/8"_qs, u"10.255.255.255"_qs, u"10.0.0.0/8|"_qs, {}},
      {"fins inversées", u"192.168.1.10"_qs, u"192.168.1.5"_qs, u"192.168.1.5|192.168.1.10"_qs, {}},
      {"plage d'un seul bloc", u"192.168.1.0"_qs, u"192.168.1.255"_qs, u"192.168.1.0/24|"_qs, {}},
      {"plage de plusieurs blocs", u"192.168.1.1"_qs, u"192.168.1.6"_qs, u"192.168.1.1|192.168.1.6"_qs, {}},
      {"adresse seule", u"10.1.2.3"_qs, u"10.1.2.3"_qs, u"10.1.2.3|"_qs, {}},
      {"plage IPv6 d'un bloc", u"fe80::"_qs, u"fe80::ffff"_qs, u"fe80::/112|"_qs, {}},
      {"fin avec préfixe",
       u"192.168.2.1"_qs,
       u"192.168.2.0/24"_qs,
       {},
       u"Format invalide pour une fin d'intervalle"_qs},
      {"familles différentes",
       u"10.0.0.1"_qs,
       u"fe80::1"_qs,
       {},
       u"Les adresses de début et de fin doivent être du même type (IPv4 ou IPv6)"_qs},
      {"début invalide", u"10.0.0.300"_qs, {}, {}, u"Adresse invalide"_qs},
      {"fin invalide", u"10.0.0.1"_qs, u"abc"_qs, {}, u"Adresse invalide"_qs},
  };
  for (const CasSaisie& c : cas) {
    SCOPED_TRACE(c.nom);
    test::TMessagesProgramme messages;
    const ModelePossede modele = NouveauModele();
    int modifications = 0;
    modele->SetSurModification([&] { ++modifications; });
    const auto genre = ParametreSecurite_AdressePrivilegiee;
    QString texte;
    int32_t longueur = 0;
    modele->DebuterEdition(genre, 0, 1, texte, longueur);
    EXPECT_EQ(texte, QString());
    EXPECT_EQ(longueur, 39);
    auto resultat = modele->ValiderEdition(genre, 0, c.debut);
    if (!c.fin.isNull()) {
      ASSERT_EQ(resultat, TModeleParametreSecuriteClientServeur::reContinuer);
      EXPECT_EQ(modele->TexteCreation(genre), TypeAdresseIP::FromString(c.debut).EnChaine());
      modele->DebuterEdition(genre, 1, 1, texte, longueur);
      // The end proposed: the last address of the start's block.
      EXPECT_EQ(texte, TypeAdresseIP::FromString(c.debut).Dernier(-1).EnChaine().section(u'/', 0, 0));
      EXPECT_EQ(longueur, TypeAdresseIP::FromString(c.debut).GenreIP() == TypeAdresseIP::GenreIPv4 ? 15 : 39);
      resultat = modele->ValiderEdition(genre, 1, c.fin);
    }
    if (c.message.isEmpty()) {
      EXPECT_EQ(resultat, TModeleParametreSecuriteClientServeur::reEnregistree);
      EXPECT_EQ(LignesSecuriteClientServeur(*modele, genre), QStringList{c.stockee});
      EXPECT_EQ(modele->LigneCourante(), 2);
      EXPECT_EQ(modifications, 1);
      EXPECT_TRUE(messages->Messages.isEmpty());
    } else {
      EXPECT_EQ(resultat, TModeleParametreSecuriteClientServeur::reRefusee);
      EXPECT_TRUE(LignesSecuriteClientServeur(*modele, genre).isEmpty());
      EXPECT_EQ(modifications, 0);
      EXPECT_EQ(messages->Messages, QStringList{u"0||"_qs + c.message});
    }
    EXPECT_FALSE(modele->EditionEnCours());
    EXPECT_EQ(modele->TexteCreation(genre), u"< Nouvelle adresse >"_qs);
  }
}

// The lists show their own kind's entries in address order; an entry made
// equal to another replaces it, so that no list shows two equal rows; the
// cells, the creation row and the dragged text.
TEST(ModeleParametreSecurite, RowsOfEachListAndEqualEntriesMerged) {
  test::TMessagesProgramme messages;
  const ModelePossede modele = NouveauModele();
  const auto saisir = [&](TypeParametreSecuriteClientServeur genre, int32_t ligne, const QString& debut,
                          const QString& fin) {
    QString texte;
    int32_t longueur = 0;
    modele->DebuterEdition(genre, 0, ligne, texte, longueur);
    modele->ValiderEdition(genre, 0, debut);
    modele->DebuterEdition(genre, 1, ligne, texte, longueur);
    return modele->ValiderEdition(genre, 1, fin);
  };
  const auto controlee = ParametreSecurite_AdresseControlee;
  const auto relais = ParametreSecurite_AdresseRelais;
  saisir(relais, 1, u"172.16.0.9"_qs, u"172.16.0.9"_qs);
  saisir(controlee, 1, u"10.0.0.5"_qs, u"10.0.0.5"_qs);
  saisir(controlee, 1, u"10.0.0.1"_qs, u"10.0.0.3"_qs);
  saisir(ParametreSecurite_AdressePrivilegiee, 1, u"10.0.0.0/8"_qs, u"10.255.255.255"_qs);
  EXPECT_EQ(LignesSecuriteClientServeur(*modele, controlee), (QStringList{u"10.0.0.1|10.0.0.3"_qs, u"10.0.0.5|"_qs}));
  EXPECT_EQ(LignesSecuriteClientServeur(*modele, relais), QStringList{u"172.16.0.9|"_qs});
  EXPECT_EQ(modele->NombreLignes(ParametreSecurite_AdresseInterdite), 2);

  // Cells: a range its two ends, a single address twice, a block its first and last.
  EXPECT_EQ(modele->TexteCellule(controlee, 0, 2), u"10.0.0.1"_qs);
  EXPECT_EQ(modele->TexteCellule(controlee, 1, 2), u"10.0.0.3"_qs);
  EXPECT_EQ(modele->TexteCellule(controlee, 1, 3), u"10.0.0.5"_qs);
  EXPECT_EQ(modele->TexteCellule(ParametreSecurite_AdressePrivilegiee, 0, 2), u"10.0.0.0"_qs);
  EXPECT_EQ(modele->TexteCellule(ParametreSecurite_AdressePrivilegiee, 1, 2), u"10.255.255.255"_qs);
  EXPECT_EQ(modele->TexteFantome(controlee, 2), u"10.0.0.1 - 10.0.0.3"_qs);
  EXPECT_EQ(modele->TexteFantome(ParametreSecurite_AdressePrivilegiee, 2), u"10.0.0.0/8"_qs);
  EXPECT_EQ(modele->TexteCellule(controlee, 0, 4), QString());

  // A data row being edited shows the working entry; the stored one moves to its place.
  QString texte;
  int32_t longueur = 0;
  modele->DebuterEdition(controlee, 0, 3, texte, longueur);
  EXPECT_EQ(texte, u"10.0.0.5"_qs);
  EXPECT_EQ(longueur, 15);
  ASSERT_EQ(modele->ValiderEdition(controlee, 0, u"10.0.0.1"_qs), TModeleParametreSecuriteClientServeur::reContinuer);
  EXPECT_EQ(modele->TexteCellule(controlee, 0, 3), u"10.0.0.1"_qs);
  modele->DebuterEdition(controlee, 1, 3, texte, longueur);
  EXPECT_EQ(texte, u"10.0.0.1"_qs);
  // Made equal to the first row: that row goes, the edited entry stays.
  ASSERT_EQ(modele->ValiderEdition(controlee, 1, u"10.0.0.3"_qs), TModeleParametreSecuriteClientServeur::reEnregistree);
  EXPECT_EQ(LignesSecuriteClientServeur(*modele, controlee), QStringList{u"10.0.0.1|10.0.0.3"_qs});
  EXPECT_EQ(modele->LigneCourante(), 2);
  // A new entry equal to one listed adds no row.
  EXPECT_EQ(saisir(relais, 1, u"172.16.0.9"_qs, u"172.16.0.9"_qs),
            TModeleParametreSecuriteClientServeur::reEnregistree);
  EXPECT_EQ(LignesSecuriteClientServeur(*modele, relais), QStringList{u"172.16.0.9|"_qs});

  modele->Supprimer(controlee, 2);
  EXPECT_TRUE(LignesSecuriteClientServeur(*modele, controlee).isEmpty());
  EXPECT_EQ(modele->Entrees()->NombreArticles(), 2);
  EXPECT_TRUE(messages->Messages.isEmpty());
}

// The level's texts, the lists by mode and application set, the box pairs.
TEST(ModeleParametreSecurite, LevelsListsAndBoxes) {
  const TypeDescriptionNiveauSecurite faible = DescriptionNiveauSecurite(2);
  EXPECT_EQ(faible.Titre, u"Niveau faible"_qs);
  EXPECT_EQ(faible.Descriptions[0],
            u"- Protection des identifiants et mots de passe des utilisateurs (1 minute de blocage après 5 essais)"_qs);
  EXPECT_EQ(faible.Descriptions[2], u"- Limitation du nombre de tentatives de connexion UDP par seconde (200)"_qs);
  EXPECT_EQ(DescriptionNiveauSecurite(1).Titre, u"Désactivé"_qs);
  EXPECT_EQ(DescriptionNiveauSecurite(1).Descriptions[1],
            u"- Aucune journalisation de la saturation UDP du serveur"_qs);
  EXPECT_EQ(
      DescriptionNiveauSecurite(4).Descriptions[0],
      u"- Protection des identifiants et mots de passe des utilisateurs (5 minutes de blocage après 3 essais)"_qs);
  EXPECT_EQ(DescriptionNiveauSecurite(4).Descriptions[1],
            u"- Journalisation de la saturation UDP du serveur et de la liste des dernières connexions TCP toutes "
            u"les 10 minutes"_qs);
  EXPECT_EQ(DescriptionNiveauSecurite(3).Descriptions[2],
            u"- Limitation du nombre de tentatives de connexion UDP par seconde (100)"_qs);
  EXPECT_TRUE(DescriptionNiveauSecurite(5).Titre.isEmpty());

  const ModelePossede modele = NouveauModele(1u << GAI_Relais);
  EXPECT_EQ(modele->GenreListe(lasControleesOuInterdites), ParametreSecurite_AdresseControlee);
  EXPECT_EQ(modele->LibelleListe(lasControleesOuInterdites), u"Adresses contrôlées"_qs);
  modele->SetControlerParDefaut(true);
  EXPECT_EQ(modele->GenreListe(lasControleesOuInterdites), ParametreSecurite_AdresseInterdite);
  EXPECT_EQ(modele->LibelleListe(lasControleesOuInterdites), u"Adresses interdites"_qs);
  EXPECT_EQ(TModeleParametreSecuriteClientServeur::CouleurGenre(ParametreSecurite_AdresseInterdite), 0x0000FFu);
  EXPECT_EQ(TModeleParametreSecuriteClientServeur::CouleurGenre(ParametreSecurite_AdressePrivilegiee), 0xFF0000u);
  EXPECT_EQ(TModeleParametreSecuriteClientServeur::CouleurGenre(ParametreSecurite_AdresseRelais), 0x008000u);
  for (int32_t l = 0; l < kNombreListesAdressesSecurite; ++l)
    EXPECT_EQ(modele->ListeVisible(static_cast<TypeListeAdressesSecurite>(l)),
              l <= lasControleesOuInterdites || l == lasRelais)
        << l;
  EXPECT_TRUE(modele->ApplicationsVisibles());
  EXPECT_FALSE(NouveauModele()->ApplicationsVisibles());

  // The level follows the track bar's range.
  modele->ChangerLeNiveauDeSecurite(0);
  EXPECT_EQ(modele->Niveau(), 1);
  modele->ChangerLeNiveauDeSecurite(9);
  EXPECT_EQ(modele->Niveau(), 4);

  // Each box stands for its pair.
  const uint32_t bits[kNombreCasesInterdiction] = {0x8, 0x1, 0x4, 0x80, 0x10, 0x20, 0x40, 0x100};
  for (int32_t c = 0; c < kNombreCasesInterdiction; ++c) {
    modele->SetCaseInterdiction(c, true);
    EXPECT_EQ(modele->Interdiction().FValeur, bits[c]) << c;
    modele->SetCaseInterdiction(c, false);
  }
  EXPECT_EQ(modele->Interdiction().FValeur, 0u);
}

class ModeleContreServeurEssai : public test::ServiceEssai {
 protected:
  void SetUp() override { test::DeclarerMetaInfosServeurEssai(); }

  void Demarrer(const QByteArray& scenario) {
    serveur =
        std::make_unique<test::TServeurEssaiPourTest>(test::TypeLancementServeurEssai::EnProcessus, attente.get());
    QString erreur;
    ASSERT_TRUE(serveur->Demarrer(scenario, erreur)) << erreur.toStdString();
    cache = Creer<TCacheEssai>();
    cache->Interlocuteur = serveur->EnProcessus()->Interlocuteur();
    etat = test::EtatSecuriteEssai(*serveur->EnProcessus()->Interlocuteur()->GetListeProxies());
    modele = Creer<TModeleParametreSecuriteClientServeur>(cache, 1u << GAI_Relais, nullptr);
    modele->SetSurModification([this] { modele->SurModificationDonnees(); });
  }
  void TearDown() override {
    if (modele) modele->Free();
    if (cache) cache->Free();
    serveur.reset();
  }

  std::unique_ptr<test::TServeurEssaiPourTest> serveur;
  TCacheEssai* cache = nullptr;
  test::TServiceSecuriteServeurTCPEssai* etat = nullptr;
  TModeleParametreSecuriteClientServeur* modele = nullptr;
};

// The load reads the settings and sends nothing; one edit sends the whole
// settings in the contract's order, then refreshes the cache, which then
// answers what was sent.
TEST_F(ModeleContreServeurEssai, LoadSendsNothingAndOneEditSendsTheWholeSettings) {
  Demarrer(R"({"services": ["securite"]})");
  ASSERT_NE(etat, nullptr);
  etat->niveau = 2;
  etat->parInterdiction = true;
  etat->interdiction.FValeur = 0x100;
  etat->entrees = {{ParametreSecurite_AdresseInterdite, TypeAdresseIP::FromString(u"10.9.9.9"), {}},
                   {ParametreSecurite_AdresseControlee, TypeAdresseIP::FromString(u"10.0.0.1"), {}},
                   {ParametreSecurite_AdresseControlee, TypeAdresseIP::FromString(u"10.0.0.1"), {}}};
  modele->ChargerParametres();
  EXPECT_EQ(etat->appels, QStringList{u"GetParametres"_qs});
  EXPECT_EQ(modele->Niveau(), 2);
  EXPECT_TRUE(modele->ControlerParDefaut());
  EXPECT_FALSE(modele->FiltrageApplications());
  // The data-exchange list forbidden to the client checks its box.
  EXPECT_TRUE(modele->CaseInterdiction(7));
  // The entry that the unique index refuses is dropped.
  EXPECT_EQ(modele->Entrees()->NombreArticles(), 2);
  EXPECT_EQ(modele->GenreListe(lasControleesOuInterdites), ParametreSecurite_AdresseInterdite);

  etat->appels.clear();
  modele->SetFiltrageApplications(true);
  EXPECT_EQ(etat->appels, (QStringList{u"SetListeIPBlackListage"_qs, u"SetNiveauSecurite"_qs, u"SetOptionsSecurite"_qs,
                                       u"SetInterdictionApplication"_qs, u"GetParametres"_qs,
                                       u"GetListePostesConnectes"_qs, u"GetDatesSaturation"_qs}));
  // Both kinds of the second list are sent, in index order, and the bit is kept.
  ASSERT_EQ(etat->entrees.size(), 2u);
  EXPECT_EQ(etat->entrees[0].Genre, ParametreSecurite_AdresseControlee);
  EXPECT_EQ(etat->entrees[1].Genre, ParametreSecurite_AdresseInterdite);
  EXPECT_EQ(etat->interdiction.FValeur, 0x100u);
  EXPECT_TRUE(etat->filtrage);
  EXPECT_TRUE(etat->parInterdiction);

  int32_t niveau = 0;
  bool filtrage = false;
  bool parInterdiction = false;
  TypeParametreInterdictionApplication interdiction{};
  TypeTableauIPBlackListage entrees;
  cache->LireParametres(niveau, filtrage, parInterdiction, interdiction, entrees);
  EXPECT_EQ(niveau, 2);
  EXPECT_TRUE(filtrage);
  EXPECT_EQ(interdiction.FValeur, 0x100u);
  EXPECT_EQ(entrees.size(), 2u);
}

// A refused save shows the server's message without title and reloads the
// page as the server holds it.
TEST_F(ModeleContreServeurEssai, ARefusedSaveShowsTheMessageAndReloads) {
  Demarrer(R"({"services": ["securite"], "securite": {"refus_liste": "Liste refusée par le serveur"}})");
  modele->ChargerParametres();
  test::TMessagesProgramme messages;
  int modes = 0;
  modele->SetSurMode([&] { ++modes; });
  QString texte;
  int32_t longueur = 0;
  modele->DebuterEdition(ParametreSecurite_AdressePrivilegiee, 0, 1, texte, longueur);
  modele->ValiderEdition(ParametreSecurite_AdressePrivilegiee, 0, u"192.168.5.5"_qs);
  modele->DebuterEdition(ParametreSecurite_AdressePrivilegiee, 1, 1, texte, longueur);
  EXPECT_EQ(modele->ValiderEdition(ParametreSecurite_AdressePrivilegiee, 1, u"192.168.5.5"_qs),
            TModeleParametreSecuriteClientServeur::reEnregistree);
  EXPECT_EQ(messages->Messages, QStringList{u"0||Liste refusée par le serveur"_qs});
  EXPECT_EQ(modele->Entrees()->NombreArticles(), 0);
  EXPECT_EQ(etat->appels, (QStringList{u"GetParametres"_qs, u"SetListeIPBlackListage"_qs, u"GetParametres"_qs}));
  EXPECT_EQ(modes, 1);

  // While an input runs, the page keeps what was typed until the next load.
  etat->appels.clear();
  modele->SetEstEnSaisie([] { return true; });
  modele->ChangerLeNiveauDeSecurite(3);
  EXPECT_EQ(etat->appels, QStringList{u"SetListeIPBlackListage"_qs});
  EXPECT_EQ(modele->Niveau(), 3);
}

// Without the service the page shows the empty set and a save sends
// nothing; without an interlocutor the cache keeps its zero values.
TEST_F(ModeleContreServeurEssai, WithoutTheServiceOrTheInterlocutor) {
  Demarrer(R"({"services": ["journal_evenements"], "journaux": [{"evenements": 2, "suivant": false}]})");
  modele->ChargerParametres();
  EXPECT_EQ(modele->Niveau(), 1);
  EXPECT_FALSE(modele->ControlerParDefaut());
  EXPECT_EQ(modele->Interdiction().FValeur, 0u);
  modele->ChangerLeNiveauDeSecurite(4);
  cache->Actualiser();
  cache->EffacerListeNoire();

  // The page's journal is the server's security journal.
  const TDocumentDom journal = modele->JournalEvenements({QString::fromUtf16(kCategorieJournalSecurite)}, 0);
  EXPECT_TRUE(journal);
  const test::TServiceJournalEvenementsEssai* etatJournal =
      test::EtatJournalEvenementsEssai(*serveur->EnProcessus()->Interlocuteur()->GetListeProxies());
  ASSERT_NE(etatJournal, nullptr);
  EXPECT_EQ(etatJournal->appels, QStringList{u"GetJournal(SECURITE, 0)"_qs});

  cache->Interlocuteur = nullptr;
  EXPECT_FALSE(modele->JournalEvenements({u"SECURITE"_qs}, 0));
  IPtr<IServiceSecuriteServeurTCP> service;
  EXPECT_FALSE(cache->GetService(service));
  cache->Actualiser();
  int32_t niveau = -1;
  bool filtrage = true;
  bool parInterdiction = true;
  TypeParametreInterdictionApplication interdiction{1};
  TypeTableauIPBlackListage entrees{{TypeIPBlackListage{}}};
  cache->LireParametres(niveau, filtrage, parInterdiction, interdiction, entrees);
  EXPECT_EQ(niveau, 0);
  EXPECT_FALSE(filtrage);
  EXPECT_FALSE(parInterdiction);
  EXPECT_EQ(interdiction.FValeur, 0u);
  EXPECT_TRUE(entrees.empty());
  EXPECT_TRUE(cache->LirePostesConnectes().empty());
}

// The cache reads the workstations and the dates; emptying the suspended
// addresses lifts them on the server.
TEST_F(ModeleContreServeurEssai, TheCacheReadsTheWorkstationsAndEmptiesTheSuspended) {
  Demarrer(R"({"services": ["securite"], "securite": {
                 "postes": [{"ip": "192.168.1.20", "machine": "SALLE-B", "suspendu": true}],
                 "dates_saturation": [46000.5]}})");
  cache->Actualiser();
  ASSERT_EQ(cache->LirePostesConnectes().size(), 1u);
  EXPECT_TRUE(cache->LirePostesConnectes()[0].EnBlackListe);
  EXPECT_EQ(cache->DatesSaturation(), TypeTableauDatesSaturation{46000.5});
  cache->EffacerListeNoire();
  cache->Actualiser();
  EXPECT_FALSE(cache->LirePostesConnectes()[0].EnBlackListe);
  EXPECT_EQ(etat->appels, (QStringList{u"GetParametres"_qs, u"GetListePostesConnectes"_qs, u"GetDatesSaturation"_qs,
                                       u"EffacerBlackList"_qs, u"GetParametres"_qs, u"GetListePostesConnectes"_qs,
                                       u"GetDatesSaturation"_qs}));
}

}  // namespace
}  // namespace orvane
