#include "http/modele_listes_config_clients_http.h"

#include "application/identite/dossiers_donnees.h"
#include "http/config_clients_http.h"
#include "http/sessions_clients_http.h"
#include "platform/dossiers/dossier_systeme.h"
#include "testing/information_application_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

// QString values in the failures' messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace orvane {
namespace {

const QString kIntegree = u"http://integree.lycee.fr/ok"_qs;

// A pool on temporary folders, its test addresses reduced to the built-in
// one, without exceptions.
class ModeleListesConfigClientsHttp : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plateforme::PreparerDossierSysteme(true));
    FixerUrlTestIntegree(kIntegree);
    dossiers_ = Creer<TDossierSpecial>(identite_.get(), nullptr, nullptr);
    pool_ = Creer<TSessionsClientsHttp>(identite_.get(), dossiers_.get(), false);
    pool_->SupprimerTabUrlTest(pool_->GetTabUrlTestPlusBuiltIn());
    pool_->SupprimerTabExceptionsProxiesConnues(pool_->GetTabExceptionsProxiesConnues());
  }
  void TearDown() override {
    pool_.reset();
    FixerUrlTestIntegree(QString());
  }
  // The texts of column 0, as the list shows them.
  static QStringList Textes(const TModeleListeConfigHttp& m) {
    QStringList textes;
    for (int32_t l = 0; l < m.Lignes().size(); ++l) textes << m.Texte(0, l);
    return textes;
  }

  test::TRacinesTemporaires racines_;
  const IPtr<IInformationApplication> identite_ =
      Creer<test::TInformationApplicationTemoin>(u"Essai"_qs, TypeVersion{2024});
  IPtr<IDossierSpecial> dossiers_;
  IPtr<TSessionsClientsHttp> pool_;
};

// Each list's lines and title from the configuration, the line chosen at
// first (the current value) and the checked exceptions (found without case).
TEST_F(ModeleListesConfigClientsHttp, LignesMontrees) {
  pool_->AjouterProxyConnu(u"a.lycee.fr:3128"_qs);
  pool_->AjouterProxyConnu(u"b.lycee.fr:3128"_qs);
  pool_->SetProxyHttpsOrvane(u"b.lycee.fr:3128"_qs);
  for (const QString& e : {u"a.lycee.fr"_qs, u"b.lycee.fr"_qs, u"c.lycee.fr"_qs})
    pool_->AjouterExceptionProxiesConnue(e);
  pool_->SetTabExceptionsProxiesOrvane({u"B.lycee.fr"_qs, u"c.lycee.fr"_qs});
  pool_->AjouterUrlConfigProxiesConnue(u"http://pac.lycee.fr/a.pac"_qs);
  pool_->AjouterUrlConfigProxiesConnue(u"http://pac.lycee.fr/b.pac"_qs);
  pool_->SetUrlConfigProxies(u"http://pac.lycee.fr/b.pac"_qs);
  pool_->AjouterUrlTest(u"http://a/"_qs);
  struct Cas {
    TypeListeConfigHttp genre;
    // The title, then the lines as shown.
    QStringList textes;
    int32_t courante;
    std::vector<int32_t> cochees;
  };
  const Cas cas[] = {
      {lchProxiesHttp,
       {u"Serveurs proxy"_qs, u"(pas de serveur proxy)"_qs, u"a.lycee.fr:3128"_qs, u"b.lycee.fr:3128"_qs},
       0,
       {}},
      {lchProxiesHttps,
       {u"Serveurs proxy"_qs, u"(pas de serveur proxy)"_qs, u"a.lycee.fr:3128"_qs, u"b.lycee.fr:3128"_qs},
       2,
       {}},
      {lchExceptions,
       {u"Serveurs en accès direct"_qs, u"a.lycee.fr"_qs, u"b.lycee.fr"_qs, u"c.lycee.fr"_qs},
       -1,
       {1, 2}},
      {lchUrlConfig,
       {u"Adresses de configuration automatique"_qs, u"http://pac.lycee.fr/a.pac"_qs, u"http://pac.lycee.fr/b.pac"_qs},
       1,
       {}},
      {lchResultats, {u"Adresse de test"_qs, kIntegree, u"http://a/"_qs}, -1, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.textes.front().toStdString());
    const TModeleListeConfigHttp m(pool_.get(), c.genre);
    EXPECT_EQ(QStringList(m.Titre(0)) + Textes(m), c.textes);
    EXPECT_EQ(m.LigneCourante(), c.courante);
    std::vector<int32_t> cochees;
    for (int32_t l = -1; l <= m.Lignes().size(); ++l)
      if (m.CocheeAuDepart(l)) cochees.push_back(l);
    EXPECT_EQ(cochees, c.cochees);
  }
}

// Every list adds a typed text trimmed (a blank one adds nothing, silently),
// renames a line, deletes one line at a time and keeps its locked line;
// the address lists refuse a malformed address with its message.
TEST_F(ModeleListesConfigClientsHttp, EditionsParListe) {
  const QString malFormee = u"\"pas une adresse\" n'est pas une adresse bien formée."_qs;
  struct Cas {
    TypeListeConfigHttp genre;
    QString nouveau, renomme;
    // The message refusing "pas une adresse"; empty: accepted.
    QString refus;
    // The locked line (-1: none), and whether Shift and Ctrl unlock it.
    int32_t verrouillee;
    bool deverrouillee;
  };
  const Cas cas[] = {
      {lchProxiesHttp, u"proxy.lycee.fr:3128"_qs, u"proxy2.lycee.fr:8080"_qs, {}, 0, false},
      {lchExceptions, u"*.lycee.fr"_qs, u"intranet"_qs, {}, -1, false},
      {lchUrlConfig, u"http://wpad.lycee.fr/proxy.pac"_qs, u"http://pac.lycee.fr/a.pac"_qs, malFormee, -1, false},
      {lchResultats, u"http://www.lycee.fr/"_qs, u"https://ent.lycee.fr/"_qs, malFormee, 0, true},
  };
  // The lines stored, as a new reading finds them, in order.
  const auto stockees = [&](TypeListeConfigHttp genre) {
    QStringList l = TModeleListeConfigHttp(pool_.get(), genre).Lignes();
    l.sort();
    return l;
  };
  const auto plus = [](QStringList l, const QString& t) {
    l << t;
    l.sort();
    return l;
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nouveau.toStdString());
    TModeleListeConfigHttp m(pool_.get(), c.genre);
    const QStringList avant = stockees(c.genre);
    QString erreur = u"x"_qs;
    EXPECT_TRUE(m.Saisir(-1, u"\x01  "_qs + c.nouveau + u"\t \n"_qs, erreur));
    EXPECT_EQ(erreur, QString());
    EXPECT_EQ(stockees(c.genre), plus(avant, c.nouveau));
    EXPECT_FALSE(m.Saisir(-1, u" \t "_qs, erreur));
    EXPECT_EQ(erreur, QString());
    EXPECT_EQ(m.ErreurSaisie(u"pas une adresse"_qs), c.refus);
    if (!c.refus.isEmpty()) {
      EXPECT_FALSE(m.Saisir(-1, u" pas une adresse"_qs, erreur));
      EXPECT_EQ(erreur, c.refus);
      EXPECT_EQ(stockees(c.genre), plus(avant, c.nouveau));
    }

    m.Relire();
    const auto ligne = [&m](const QString& t) { return static_cast<int32_t>(m.Lignes().indexOf(t)); };
    ASSERT_GE(ligne(c.nouveau), 0);
    EXPECT_TRUE(m.Modifiable(ligne(c.nouveau), false));
    EXPECT_TRUE(m.Saisir(ligne(c.nouveau), c.renomme, erreur));
    EXPECT_EQ(stockees(c.genre), plus(avant, c.renomme));

    m.Relire();
    QString message;
    EXPECT_FALSE(m.PeutSupprimer({ligne(c.renomme), ligne(c.renomme)}, false, message));
    EXPECT_TRUE(m.PeutSupprimer({ligne(c.renomme)}, false, message));
    EXPECT_EQ(message, c.renomme);
    EXPECT_TRUE(m.Supprimer({ligne(c.renomme)}));
    EXPECT_EQ(stockees(c.genre), avant);
    EXPECT_FALSE(m.Supprimer({-1, 99}));

    m.Relire();
    if (c.verrouillee >= 0) {
      EXPECT_FALSE(m.Modifiable(c.verrouillee, false));
      EXPECT_FALSE(m.PeutSupprimer({c.verrouillee}, false, message));
      EXPECT_EQ(m.Modifiable(c.verrouillee, true), c.deverrouillee);
    }
  }
}

// Validating stores the chosen lines: the first one as the proxy of its
// protocol only (out of the list: nothing), the first one in the list as
// the address, all as the custom exceptions; the results store nothing.
TEST_F(ModeleListesConfigClientsHttp, ValidationParListe) {
  pool_->AjouterProxyConnu(u"a.lycee.fr:3128"_qs);
  pool_->AjouterProxyConnu(u"b.lycee.fr:3128"_qs);
  for (const QString& e : {u"a.lycee.fr"_qs, u"b.lycee.fr"_qs, u"c.lycee.fr"_qs})
    pool_->AjouterExceptionProxiesConnue(e);
  pool_->AjouterUrlConfigProxiesConnue(u"http://pac.lycee.fr/a.pac"_qs);
  pool_->AjouterUrlConfigProxiesConnue(u"http://pac.lycee.fr/b.pac"_qs);
  pool_->SetProxyHttpOrvane(u"a.lycee.fr:3128"_qs);
  struct Cas {
    const char* nom;
    TypeListeConfigHttp genre;
    std::vector<int32_t> lignes;
    QString proxyHttp, proxyHttps;
    QStringList exceptions;
    QString adresse;
  };
  const Cas cas[] = {
      {"proxy HTTPS", lchProxiesHttps, {2}, u"a.lycee.fr:3128"_qs, u"b.lycee.fr:3128"_qs, {}, {}},
      {"première ligne hors liste", lchProxiesHttp, {9, 2}, u"a.lycee.fr:3128"_qs, u"b.lycee.fr:3128"_qs, {}, {}},
      {"aucun proxy HTTP", lchProxiesHttp, {0}, QString(), u"b.lycee.fr:3128"_qs, {}, {}},
      {"exceptions", lchExceptions, {0, 2}, QString(), u"b.lycee.fr:3128"_qs, {u"a.lycee.fr"_qs, u"c.lycee.fr"_qs}, {}},
      {"adresse dans la liste",
       lchUrlConfig,
       {9, 1},
       QString(),
       u"b.lycee.fr:3128"_qs,
       {u"a.lycee.fr"_qs, u"c.lycee.fr"_qs},
       u"http://pac.lycee.fr/b.pac"_qs},
      {"sans exception", lchExceptions, {}, QString(), u"b.lycee.fr:3128"_qs, {}, u"http://pac.lycee.fr/b.pac"_qs},
      {"résultats", lchResultats, {0}, QString(), u"b.lycee.fr:3128"_qs, {}, u"http://pac.lycee.fr/b.pac"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TModeleListeConfigHttp(pool_.get(), c.genre).Valider(c.lignes);
    EXPECT_EQ(pool_->GetProxyHttpOrvane(), c.proxyHttp);
    EXPECT_EQ(pool_->GetProxyHttpsOrvane(), c.proxyHttps);
    EXPECT_EQ(pool_->GetTabExceptionsProxiesOrvane(), c.exceptions);
    EXPECT_EQ(pool_->GetUrlConfigProxies(), c.adresse);
  }
}

// A line typed in the proxy or address list becomes the one chosen at
// the next reading.
TEST_F(ModeleListesConfigClientsHttp, SaisieDevientCourante) {
  const std::pair<TypeListeConfigHttp, QString> cas[] = {{lchProxiesHttps, u"z.lycee.fr:3128"_qs},
                                                         {lchUrlConfig, u"http://z.lycee.fr/p.pac"_qs}};
  for (const auto& [genre, texte] : cas) {
    SCOPED_TRACE(texte.toStdString());
    pool_->AjouterProxyConnu(u"a.lycee.fr:3128"_qs);
    pool_->AjouterUrlConfigProxiesConnue(u"http://a.lycee.fr/p.pac"_qs);
    TModeleListeConfigHttp m(pool_.get(), genre);
    QString erreur;
    ASSERT_TRUE(m.Saisir(-1, texte, erreur));
    m.Relire();
    EXPECT_EQ(m.Lignes().value(m.LigneCourante()), texte);
  }
}

// Each state's text beside its address with the detail, the proxy used
// and the state's image; the first result of an address (without case)
// counts, and an address without result shows empty cells. The titles of
// the columns and of a line's test.
TEST_F(ModeleListesConfigClientsHttp, Resultats) {
  const QStringList adresses{u"http://a/"_qs, u"http://b/"_qs, u"http://c/"_qs, u"http://d/"_qs};
  for (const QString& a : adresses) pool_->AjouterUrlTest(a);
  pool_->AjouterUrlTest(u"http://sans-resultat/"_qs);
  TypeTabResultatsTestsConfigClientsHttp resultats;
  const TypeEtatTestConfigClientsHttp etats[] = {etcErreurComm, etcAuthProxyNecessaire, etcErreurServeur, etcSucces};
  for (int i = 0; i < 4; ++i)
    resultats << TypeResultatTestConfigClientsHttp{
        adresses[i], etats[i], u"détail %1"_qs.arg(i), u"p:%1"_qs.arg(i), {}};
  resultats << TypeResultatTestConfigClientsHttp{u"HTTP://A/"_qs, etcSucces, u"doublon"_qs, {}, {}};
  const TModeleListeConfigHttp m(pool_.get(), lchResultats, resultats);
  QStringList lignes;
  for (int32_t l = 0; l < m.Lignes().size(); ++l) {
    QStringList cellules;
    for (int32_t c = 0; c < 4; ++c) cellules << m.Texte(c, l);
    lignes << cellules.join(u'|') + u'|' + m.Image(1, l);
  }
  EXPECT_EQ(lignes, (QStringList{kIntegree + u"||||"_qs, u"http://a/|Échec|détail 0|p:0|CocheCroixRouge"_qs,
                                 u"http://b/|Authentification nécessaire|détail 1|p:1|VerrouJaune"_qs,
                                 u"http://c/|Avertissement|détail 2|p:2|CocheGrise"_qs,
                                 u"http://d/|Succès|détail 3|p:3|CocheVerte"_qs, u"http://sans-resultat/||||"_qs}));
  EXPECT_EQ(m.Image(0, 1), QString());
  EXPECT_EQ(m.Texte(4, 1), QString());
  QStringList titres;
  for (int32_t c = 0; c < 5; ++c) titres << m.Titre(c);
  EXPECT_EQ(titres.join(u'|'), u"Adresse de test|Résultat|Détail|Serveur proxy utilisé|"_qs);

  struct Cas {
    TypeListeConfigHttp genre;
    QString texte;
    QString titre;
  };
  const Cas cas[] = {
      {lchProxiesHttps, QString(), u"Test sans passer par un serveur proxy"_qs},
      {lchProxiesHttp, u"p:3128"_qs, u"Test du serveur proxy p:3128"_qs},
      {lchUrlConfig, u"http://wpad/p.pac"_qs, u"Test de l'adresse de configuration automatique http://wpad/p.pac"_qs},
      {lchExceptions, u"a"_qs, QString()},
  };
  for (const Cas& c : cas) EXPECT_EQ(TModeleListeConfigHttp(pool_.get(), c.genre).TitreTest(c.texte), c.titre);
}

// Each kind of proposal in its HTML text.
TEST(ModeleListesConfigClientsHttpPropositions, TextesDesPropositions) {
  TypePropositionModifConfigClientsHttp systeme;
  TypePropositionModifConfigClientsHttp propre;
  propre.GenreConfigProxy = gcpConfigOrvane;
  propre.ProxyHttpsOrvane = u"p<1>:3128"_qs;
  propre.TabExceptionsProxiesOrvane = {u"a"_qs, u"b"_qs};
  TypePropositionModifConfigClientsHttp sansException = propre;
  sansException.TabExceptionsProxiesOrvane.clear();
  TypePropositionModifConfigClientsHttp script;
  script.GenreConfigProxy = gcpUrlConfig;
  script.UrlConfigProxies = u"http://wpad/p.pac?a&b"_qs;
  TypePropositionModifConfigClientsHttp wpad;
  wpad.GenreConfigProxy = gcpWpad;
  EXPECT_EQ(TexteProposition(systeme), u"<b>Utiliser les paramètres de proxy par défaut du système</b>"_qs);
  EXPECT_EQ(TexteProposition(propre),
            u"<b>Utiliser des paramètres personnalisés</b><br/><table><tr><td>Pour les connexions HTTP :</td>"
            "<td>(pas de serveur proxy)</td></tr><tr><td>Pour les connexions HTTPS :</td><td>p&lt;1&gt;:3128</td></tr>"
            "<tr><td>Serveurs en accès direct :</td><td>a, b</td></tr></table>"_qs);
  EXPECT_TRUE(TexteProposition(sansException).contains(u"<td>(aucun serveur)</td>"_qs));
  EXPECT_EQ(TexteProposition(script),
            u"<b>Utiliser une adresse de configuration automatique (peut être lent)</b><br/>"
            "http://wpad/p.pac?a&amp;b"_qs);
  EXPECT_EQ(TexteProposition(wpad),
            u"<b>Détecter automatiquement les paramètres (Protocole WPAD, peut être très lent)</b>"_qs);
}

}  // namespace
}  // namespace orvane
