/*
 * Drives the selection lists of the HTTP configuration (proxies, exceptions, script addresses,
 * test addresses, proposals) through their real modal forms, then compares the pool with what was
 * typed, checked or validated. A test gives Piloter an opener and an action: the opener blocks on
 * the form while the action works on it, and snapshots taken inside are judged once the form is
 * closed. The pool is the shared state, read back through its getters rather than through the
 * widgets. The lock on the built-in address is the exception, tested on a content object without a
 * form.
 */
#include "http/ecrans/contenus_selec_config_clients_http.h"

#include "application/boucle/modificateurs_clavier.h"
#include "http/ecrans/tests/config_clients_http_ecrans_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/ecrans/saisies_en_place_essai.h"
#include "ui/lists/panneau/skin_liste.h"
#include "ui/selection/liste_selec.h"

#include <QPushButton>

#include <functional>

namespace orvane {
namespace {

using test::LignesAffichees;
using test::SaisiesEnPlace;
using test::TPiloteDialogue;

class ListesConfigClientsHttp : public test::ConfigClientsHttpEcrans {
 protected:
  // Shows a list through its opener and runs the action on its form.
  void Piloter(const std::function<void()>& ouvrir, const std::function<void(TOvSelec*)>& action) {
    // The pilot must exist before the opener runs, because the opener returns only when its modal
    // form is closed. A form of another class is rejected at once, otherwise it would keep the
    // opener blocked.
    TPiloteDialogue pilote([&](QDialog* d) {
      auto* selec = dynamic_cast<TOvSelec*>(d);
      if (!selec) return d->reject();
      action(selec);
      // An action that clicked a button may already have closed the form; rejecting only a form
      // still visible leaves that outcome as it is.
      if (selec->isVisible()) selec->reject();
    });
    ouvrir();
    // Without this check, an opener that showed nothing would leave the action unrun, and the
    // expectations written inside it would be skipped unnoticed.
    EXPECT_TRUE(pilote.Execute());
  }
  // The cast gives null for a content of another class, and Ligne dereferences the result, so both
  // helpers are meant for lists whose content derives from TContenuSelecConfigHttp.
  static TContenuSelecConfigHttp* Contenu(TOvSelec* selec) {
    return dynamic_cast<TContenuSelecConfigHttp*>(selec->Liste()->Contenu());
  }
  // Answers -1 when the text is absent. The index is looked up again for each step instead of
  // being remembered, since adding or renaming can move a line in a sorted list.
  static int32_t Ligne(TOvSelec* selec, const QString& texte) {
    return static_cast<int32_t>(Contenu(selec)->Lignes().indexOf(texte));
  }
};

// Every editable list adds a typed text trimmed (a blank one adds
// nothing), renames a line, deletes one line, and keeps its locked lines;
// the address lists refuse a malformed address with its message.
TEST_F(ListesConfigClientsHttp, EditionsDesListes) {
  // One row describes one list, so that the same script of edits runs on them all: ouvrir blocks
  // on the form, connues reads the pool back at any moment, and adresse adds the malformed-address
  // step.
  struct Cas {
    const char* nom;
    std::function<void()> ouvrir;
    std::function<QStringList()> connues;
    QString nouveau;
    QString renomme;
    bool adresse;
    // A line that cannot be edited nor deleted; -1: none.
    int32_t verrouillee;
  };
  const Cas cas[] = {
      {"proxies", [&] { TContenuSelecProxy::Choisir(pool_.get(), attente_.get(), false); },
       [&] { return pool_->GetTabProxiesConnus(); }, u"proxy.lycee.fr:3128"_qs, u"proxy2.lycee.fr:8080"_qs, false, 0},
      {"exceptions", [&] { TContenuSelecException::Choisir(pool_.get()); },
       [&] { return pool_->GetTabExceptionsProxiesConnues(); }, u"*.lycee.fr"_qs, u"intranet"_qs, false, -1},
      {"adresses de configuration", [&] { TContenuSelecUrlConfig::Choisir(pool_.get(), attente_.get()); },
       [&] { return pool_->GetTabUrlConfigProxiesConnues(); }, u"http://wpad.lycee.fr/proxy.pac"_qs,
       u"http://pac.lycee.fr/a.pac"_qs, true, -1},
      {"adresses de test", [&] { TContenuSelecResultat::AfficherResultats(pool_.get(), u"Essai"_qs, {}, 0); },
       [&] { return pool_->GetTabUrlTestPlusBuiltIn(); }, u"http://www.lycee.fr/"_qs, u"https://ent.lycee.fr/"_qs, true,
       0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    messages_->Messages.clear();
    // Taken before the form opens. The steps add one line, rename it and delete it, so the pool
    // must end exactly on this list, order included.
    const QStringList avant = c.connues();
    QStringList apresAjout, apresBlanc, apresRenommage, apresSuppression, malFormee;
    bool verrouRespecte = true;
    Piloter(c.ouvrir, [&](TOvSelec* selec) {
      TListeSelec* liste = selec->Liste();
      {
        // The scripted input lives in its own block, so it is destroyed before the next edit
        // starts. Here two spaces, the new text, a tab and a space are typed, and the bare text
        // must be stored.
        SaisiesEnPlace saisies({u"  "_qs + c.nouveau + u"\t "_qs});
        liste->CreerLigne();
      }
      apresAjout = c.connues();
      {
        SaisiesEnPlace saisies({u" \t "_qs});
        liste->CreerLigne();
      }
      apresBlanc = c.connues();
      if (c.adresse) {
        // This text is neither blank nor an address, so it tells the refusal of a malformed entry
        // apart from the silent dropping of a blank one.
        SaisiesEnPlace saisies({u"pas une adresse"_qs});
        liste->CreerLigne();
        malFormee = c.connues();
      }
      {
        SaisiesEnPlace saisies({c.renomme});
        liste->EditerCellule(Ligne(selec, c.nouveau), 0);
      }
      apresRenommage = c.connues();
      // Deletion works on the selection, so the renamed line is selected alone first; a selection
      // of two lines would be refused, as ExceptionsCochees shows.
      liste->SelectionnerLignes({Ligne(selec, c.renomme)});
      liste->SupprimerSelection();
      apresSuppression = c.connues();
      if (c.verrouillee >= 0) {
        const QString texte = Contenu(selec)->Lignes().value(c.verrouillee);
        SaisiesEnPlace saisies({u"http://autre/"_qs});
        // The edit must answer false even though a text is ready to be typed. Deletion is then
        // tried on the same line, and finding the same text at the same index afterwards rules out
        // both a rename and a removal.
        verrouRespecte = !liste->EditerCellule(c.verrouillee, 0);
        liste->SelectionnerLignes({c.verrouillee});
        liste->SupprimerSelection();
        verrouRespecte = verrouRespecte && Contenu(selec)->Lignes().value(c.verrouillee) == texte;
      }
    });
    // Some lists keep their lines sorted.
    const auto trie = [](QStringList l) {
      l.sort();
      return l;
    };
    // The expected list has the new text at its end, while a sorted list may insert it in the
    // middle, so both sides are sorted. The comparisons of two snapshots below need no sorting, as
    // both come from the pool in its own order.
    EXPECT_EQ(trie(apresAjout), trie(QStringList(avant) << c.nouveau));
    EXPECT_EQ(apresBlanc, apresAjout);
    EXPECT_EQ(trie(apresRenommage), trie(QStringList(avant) << c.renomme));
    EXPECT_EQ(apresSuppression, avant);
    EXPECT_TRUE(verrouRespecte);
    if (c.adresse) {
      EXPECT_EQ(malFormee, apresAjout);
      EXPECT_TRUE(messages_->Messages.contains(u"3||\"pas une adresse\" n'est pas une adresse bien formée."_qs))
          << messages_->Messages.join(u'\n').toStdString();
    }
  }
}

// The proxy list starts on the current proxy; validating the empty entry
// removes the custom proxy, validating a known one sets it, for its protocol only.
TEST_F(ListesConfigClientsHttp, ChoixDuProxy) {
  pool_->AjouterProxyConnu(u"a.lycee.fr:3128"_qs);
  pool_->AjouterProxyConnu(u"b.lycee.fr:3128"_qs);
  pool_->SetProxyHttpsOrvane(u"b.lycee.fr:3128"_qs);
  QStringList lignes;
  std::vector<int32_t> initiale;
  // The last argument chooses the protocol: true edits the HTTPS proxy, false the HTTP one.
  Piloter([&] { TContenuSelecProxy::Choisir(pool_.get(), attente_.get(), true); },
          [&](TOvSelec* selec) {
            lignes = LignesAffichees(selec->Liste()->ListeChoix());
            initiale = selec->Liste()->GetLignesCochees();
            selec->Liste()->SelectionnerLignes({1});
            selec->BoutonValider()->click();
          });
  EXPECT_EQ(lignes.mid(0, 4), (QStringList{u"Serveurs proxy"_qs, u"(pas de serveur proxy)"_qs, u"a.lycee.fr:3128"_qs,
                                           u"b.lycee.fr:3128"_qs}));
  EXPECT_EQ(initiale, std::vector<int32_t>{2});
  EXPECT_EQ(pool_->GetProxyHttpsOrvane(), u"a.lycee.fr:3128"_qs);
  EXPECT_EQ(pool_->GetProxyHttpOrvane(), QString());

  pool_->SetProxyHttpOrvane(u"a.lycee.fr:3128"_qs);
  Piloter([&] { TContenuSelecProxy::Choisir(pool_.get(), attente_.get(), false); },
          [&](TOvSelec* selec) {
            selec->Liste()->SelectionnerLignes({0});
            selec->BoutonValider()->click();
          });
  EXPECT_EQ(pool_->GetProxyHttpOrvane(), QString());
  EXPECT_EQ(pool_->GetProxyHttpsOrvane(), u"a.lycee.fr:3128"_qs);
}

// The exceptions of the custom settings start checked; validating sets
// the checked ones, none empties them; two lines are never deleted at once.
TEST_F(ListesConfigClientsHttp, ExceptionsCochees) {
  for (const QString& e : {u"a.lycee.fr"_qs, u"b.lycee.fr"_qs, u"c.lycee.fr"_qs})
    pool_->AjouterExceptionProxiesConnue(e);
  pool_->SetTabExceptionsProxiesOrvane({u"b.lycee.fr"_qs});
  std::vector<int32_t> initiales;
  // Indexes are derived from the pool's own order rather than from the order of the additions, so
  // the test does not depend on how the pool arranges its exceptions.
  const QStringList connues = pool_->GetTabExceptionsProxiesConnues();
  Piloter([&] { TContenuSelecException::Choisir(pool_.get()); },
          [&](TOvSelec* selec) {
            initiales = selec->Liste()->GetLignesCochees();
            selec->Liste()->SetLignesCochees({0, 2});
            selec->Liste()->SupprimerSelection();
            selec->BoutonValider()->click();
          });
  EXPECT_EQ(initiales, std::vector<int32_t>{static_cast<int32_t>(connues.indexOf(u"b.lycee.fr"_qs))});
  EXPECT_EQ(pool_->GetTabExceptionsProxiesConnues(), connues);
  EXPECT_TRUE(messages_->Messages.join(u'\n').contains(u"La sélection ne peut pas être supprimée."_qs));
  EXPECT_EQ(pool_->GetTabExceptionsProxiesOrvane(), (QStringList{connues[0], connues[2]}));

  // The pool holds two exceptions at this point, so an empty list afterwards can only come from
  // validating with nothing checked.
  Piloter([&] { TContenuSelecException::Choisir(pool_.get()); },
          [&](TOvSelec* selec) {
            selec->Liste()->SetLignesCochees({});
            selec->BoutonValider()->click();
          });
  EXPECT_TRUE(pool_->GetTabExceptionsProxiesOrvane().isEmpty());
}

// The grid paints the model's cells under the four columns' titles. The
// search button shows only when asked, and only it answers true.
TEST_F(ListesConfigClientsHttp, ResultatsDesTests) {
  const QString builtIn = Url("/ok");
  pool_->AjouterUrlTest(u"http://a/"_qs);
  pool_->AjouterUrlTest(u"http://sans-resultat/"_qs);
  const TypeTabResultatsTestsConfigClientsHttp resultats{
      {u"http://a/"_qs, etcAuthProxyNecessaire, u"détail"_qs, u"p:1"_qs, {}}};
  QStringList lignes;
  // Starts true, like r below, so that false can only come from the form or from the answer, not
  // from code that never ran.
  bool bouton = true;
  const bool sansOption = [&] {
    bool r = true;
    Piloter([&] { r = TContenuSelecResultat::AfficherResultats(pool_.get(), u"Essai"_qs, resultats, 0); },
            [&](TOvSelec* selec) { bouton = selec->BoutonCustom()->isVisible(); });
    return r;
  }();
  EXPECT_FALSE(sansOption);
  EXPECT_FALSE(bouton);

  bool avecRecherche = false;
  Piloter(
      [&] {
        avecRecherche = TContenuSelecResultat::AfficherResultats(pool_.get(), u"Essai"_qs, resultats,
                                                                 kAvecColonneProxy | kAvecRecherche);
      },
      [&](TOvSelec* selec) {
        lignes = LignesAffichees(selec->Liste()->ListeChoix());
        EXPECT_EQ(selec->BoutonCustom()->text(), u"Chercher une meilleure configuration"_qs);
        selec->BoutonCustom()->click();
      });
  EXPECT_TRUE(avecRecherche);
  // Title row, then the three addresses. A line without result paints as its address followed by
  // three separators, that is three empty cells.
  EXPECT_EQ(lignes.mid(0, 4),
            (QStringList{u"Adresse de test|Résultat|Détail|Serveur proxy utilisé"_qs, builtIn + u"|||"_qs,
                         u"http://a/|Authentification nécessaire|détail|p:1"_qs, u"http://sans-resultat/|||"_qs}));
}

// The built-in test address is locked unless Shift and Ctrl alone are held.
TEST_F(ListesConfigClientsHttp, AdresseIntegreeVerrouillee) {
  // The third row adds Alt to the unlocking pair and expects the lock back: the modifiers must
  // match exactly, not merely include Shift and Ctrl.
  struct Cas {
    const char* nom;
    uint32_t modificateurs;
    bool verrouillee;
  };
  const Cas cas[] = {
      {"sans touche", 0, true},
      {"Maj et Ctrl", kModificateurMaj | kModificateurCtrl, false},
      {"Maj, Ctrl et Alt", kModificateurMaj | kModificateurCtrl | kModificateurAlt, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    DefinirCrochetModificateursClavier([&c] { return c.modificateurs; });
    const IPtr<TContenuSelecResultat> contenu(
        Creer<TContenuSelecResultat>(pool_.get(), TypeTabResultatsTestsConfigClientsHttp{}));
    std::vector<int32_t> cochees, decochees;
    int32_t nombre = 0;
    contenu->Remplir(nullptr, cochees, decochees, nombre, false);
    EXPECT_EQ(contenu->EstLectureSeule(nullptr, 0, 0), c.verrouillee);
  }
  // The hook refers to a row of this test's table, so it must be removed before the table goes out
  // of scope; left in place it would also alter the keys seen by later tests.
  DefinirCrochetModificateursClavier({});
}

// The proposals in their HTML texts, the first chosen at first;
// validating applies the chosen one.
TEST_F(ListesConfigClientsHttp, Propositions) {
  TypePropositionModifConfigClientsHttp systeme;
  TypePropositionModifConfigClientsHttp propre;
  propre.GenreConfigProxy = gcpConfigOrvane;
  TypePropositionModifConfigClientsHttp script;
  script.GenreConfigProxy = gcpUrlConfig;
  script.UrlConfigProxies = u"http://wpad/p.pac"_qs;

  QStringList lignes;
  std::vector<int32_t> initiale;
  Piloter(
      [&] {
        TContenuSelecProposition::AfficherPropositions(pool_.get(), {systeme, script, propre});
      },
      [&](TOvSelec* selec) {
        TContenuSelec* contenu = selec->Liste()->Contenu();
        for (int32_t l = 0; l < 3; ++l) lignes << contenu->GetTexte(selec->Liste(), 0, l);
        initiale = selec->Liste()->GetLignesCochees();
        selec->Liste()->SelectionnerLignes({1});
        selec->BoutonValider()->click();
      });
  EXPECT_EQ(lignes.mid(0, 3),
            (QStringList{TexteProposition(systeme), TexteProposition(script), TexteProposition(propre)}));
  EXPECT_EQ(initiale, std::vector<int32_t>{0});
  EXPECT_EQ(pool_->GetGenreConfigProxy(), gcpUrlConfig);
  EXPECT_EQ(pool_->GetUrlConfigProxies(), u"http://wpad/p.pac"_qs);
}

// "Tester" of the proxy list tests the chosen proxy (the empty entry:
// directly) and shows its results; with no line chosen it does nothing.
TEST_F(ListesConfigClientsHttp, TesterUnProxy) {
  test::TProxyHttpEssai proxy;
  const uint16_t ferme = PortFerme();
  // Nobody listens on that port, so a direct test of the address fails, while the proxy sends the
  // same request to the origin and succeeds. The two outcomes thus prove which path was taken.
  proxy.Rediriger("localhost:" + QByteArray::number(ferme), origine_.Port());
  FixerUrlTestIntegree(u"http://localhost:%1/ok"_qs.arg(ferme));
  pool_->AjouterProxyConnu(proxy.Adresse());
  struct Cas {
    const char* nom;
    std::vector<int32_t> lignes;
    QString titre;
    QString etat;
  };
  const Cas cas[] = {
      {"sans ligne", {}, {}, {}},
      {"accès direct", {0}, u"Test sans passer par un serveur proxy"_qs, u"Échec"_qs},
      {"par le proxy", {1}, u"Test du serveur proxy "_qs + proxy.Adresse(), u"Succès"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    QString titre;
    QStringList resultat;
    Piloter([&] { TContenuSelecProxy::Choisir(pool_.get(), attente_.get(), false); },
            [&](TOvSelec* selec) {
              // An empty set also clears the line checked at opening; otherwise the first row
              // would test the empty entry instead of having no choice.
              selec->Liste()->SetLignesCochees(c.lignes);
              // The results open modally within the click; nothing opens without a line.
              TPiloteDialogue resultats([&](QDialog* d) {
                auto* r = dynamic_cast<TOvSelecAvecMeilleureConfiguration*>(d);
                // Other forms are left alone rather than rejected: the proxy list itself may be
                // the active modal form, and it must stay open for Piloter to close.
                if (!r) return;
                titre = r->windowTitle();
                resultat = LignesAffichees(r->Liste()->ListeChoix());
                r->reject();
              });
              selec->BoutonCustom()->click();
            });
    EXPECT_EQ(titre, c.titre);
    // Entry 1 is the first line under the title and section 1 its result cell. When nothing
    // opened, value(1) is an empty string, which is what the first row expects.
    EXPECT_EQ(resultat.value(1).section(u'|', 1, 1), c.etat);
  }
}

}  // namespace
}  // namespace orvane
