/*
 * Tests the HTTP configuration dialog against a live pool: what its controls show, what they
 * write, and how testing leads to a search and to a proposal applied. The pool holds the truth in
 * both directions, as clicks must reach it and changes made through it must come back to the
 * controls. Clicks that open a modal form block until a pilot created beforehand has dealt with
 * it, so results are checked after the click returns. The network cases use a local proxy and a
 * script served by the origin.
 */
#include "http/ecrans/fiche_config_clients_http.h"

#include "application/boucle/modificateurs_clavier.h"
#include "http/ecrans/contenus_selec_config_clients_http.h"
#include "http/ecrans/tests/config_clients_http_ecrans_essai.h"
#include "testing/ecrans/evenements_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/lists/grille/ascenseurs_liste.h"
#include "ui/lists/panneau/skin_liste.h"
#include "ui/selection/liste_selec.h"

#include <QMouseEvent>
#include <QPushButton>

namespace orvane {
namespace {

using test::LignesAffichees;
using test::TPiloteDialogue;
using test::TPilotesSuccessifs;
using test::TProxyHttpEssai;

class FicheConfigClientsHttp : public test::ConfigClientsHttpEcrans {
 protected:
  // The dialog has no parent, so the returned pointer is its sole owner, and it is not shown yet.
  // It uses the fixture's pool, and as a local of the test it is destroyed before TearDown
  // releases that pool.
  std::unique_ptr<TFicheConfigClientsHttp> Fiche(bool rechercher = false) {
    auto fiche = std::make_unique<TFicheConfigClientsHttp>(nullptr, pool_.get(), attente_.get(), rechercher);
    return fiche;
  }
  // sendEvent delivers before returning, so a list opened by the double click has already been
  // closed by the pilot when the caller checks it.
  static void DoubleCliquer(QWidget* w) {
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(4, 4), w->mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
};

// Each radio button applies its kind; the dialog then shows that kind
// alone checked, and the lists of the custom settings and of the address
// open only while their kind is chosen (by button or double click).
TEST_F(FicheConfigClientsHttp, ChoixDuGenre) {
  const auto fiche = Fiche();
  fiche->show();
  struct Cas {
    const char* nom;
    TOvRadioButton* bouton;
    TypeGenreConfigProxyClientsHttp genre;
  };
  // The system kind comes last because the pool starts on it; each click therefore makes a real
  // change of kind.
  const Cas cas[] = {
      {"personnalisé", fiche->rbConfigOrvane, gcpConfigOrvane},
      {"adresse", fiche->rbUrlConfigProxies, gcpUrlConfig},
      {"WPAD", fiche->rbWpad, gcpWpad},
      {"système", fiche->rbConfigSysteme, gcpConfigSysteme},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    c.bouton->click();
    // Lets pending updates of the controls finish before their states are read.
    test::TraiterEvenements();
    EXPECT_EQ(pool_->GetGenreConfigProxy(), c.genre);
    for (const Cas& autre : cas) EXPECT_EQ(autre.bouton->Checked(), autre.genre == c.genre) << autre.nom;
    const bool orvane = c.genre == gcpConfigOrvane;
    const bool url = c.genre == gcpUrlConfig;
    EXPECT_EQ(fiche->btnProxyHttpOrvane->isEnabled(), orvane);
    EXPECT_EQ(fiche->btnTabExceptionsProxiesOrvane->isEnabled(), orvane);
    EXPECT_EQ(fiche->btnUrlConfigProxies->isEnabled(), url);
    for (const auto& [edit, ouvre] :
         {std::pair{fiche->edProxyHttpsOrvane, orvane}, std::pair{fiche->edTabExceptionsProxiesOrvane, orvane},
          std::pair{fiche->edUrlConfigProxies, url}}) {
      // One pilot per edit, so that Execute answers for this double click alone: true if a list
      // opened and was rejected, false if the edit stayed inert because its kind is not chosen.
      TPiloteDialogue pilote([](QDialog* d) { d->reject(); });
      DoubleCliquer(edit);
      EXPECT_EQ(pilote.Execute(), ouvre) << edit->objectName().toStdString();
    }
  }
}

// The edits show the configuration and follow a change made through the
// pool; the TLS box shows the stored choice and writes the user's.
TEST_F(FicheConfigClientsHttp, AffichageSuitLaConfiguration) {
  const auto fiche = Fiche();
  EXPECT_EQ(fiche->windowTitle(), u"Configuration HTTP"_qs);
  // The dialog is never shown in this test, and isVisible would be false for any of its children;
  // isVisibleTo tells whether the button would appear with it.
  EXPECT_FALSE(fiche->btnNetsh->isVisibleTo(fiche.get()));
  // The changes are made after the dialog was built and no events are processed before the checks,
  // so the controls must follow at once.
  pool_->SetGenreConfigProxy(gcpConfigOrvane);
  pool_->SetProxyHttpOrvane(u"a.lycee.fr:3128"_qs);
  pool_->SetTabExceptionsProxiesOrvane({u"x"_qs, u"y"_qs});
  pool_->SetUrlConfigProxies(u"http://wpad/p.pac"_qs);
  EXPECT_TRUE(fiche->rbConfigOrvane->Checked());
  EXPECT_EQ(fiche->edProxyHttpOrvane->Text(), u"a.lycee.fr:3128"_qs);
  EXPECT_EQ(fiche->edProxyHttpsOrvane->Text(), QString());
  // The absence of a proxy is a hint in an empty edit, not a text that could be taken for an
  // address.
  EXPECT_EQ(fiche->edProxyHttpsOrvane->TexteIndicatif(), u"(pas de serveur proxy)"_qs);
  EXPECT_EQ(fiche->edTabExceptionsProxiesOrvane->Text(), u"x, y"_qs);
  EXPECT_EQ(fiche->edUrlConfigProxies->Text(), u"http://wpad/p.pac"_qs);
  // A precondition for the box to be usable, hence the assertion that stops the test: the pool
  // must not be following the system's TLS versions.
  ASSERT_FALSE(pool_->GetUtiliserVersionsTLSDuSysteme());
  EXPECT_TRUE(fiche->cbAnciennesVersionsTLS->isEnabled());
  // The box starts unchecked, so the first click must store true and the second false, which
  // covers both directions.
  for (const bool coche : {true, false}) {
    fiche->cbAnciennesVersionsTLS->click();
    EXPECT_EQ(pool_->GetAnciennesVersionsTLS(), coche);
    EXPECT_EQ(fiche->cbAnciennesVersionsTLS->Checked(), coche);
  }
}

// Without stored credentials the list says so and cannot delete; stored
// ones are listed, and the selected one is forgotten by the bin.
TEST_F(FicheConfigClientsHttp, ProxiesAvecAuthentifiants) {
  const auto fiche = Fiche();
  fiche->show();
  TOvSkinListe* liste = fiche->lstProxiesAvecInfoAuth;
  EXPECT_TRUE(liste->ZoneLibre()->Visible());
  EXPECT_EQ(liste->ZoneLibre()->Caption(), u"Aucun authentifiant n'est enregistré pour l'instant"_qs);
  EXPECT_FALSE(liste->GetBouton(bPoubelle)->isEnabled());

  for (const QString& p : {u"127.0.0.1:3128"_qs, u"127.0.0.1:8080"_qs})
    pool_->ThreadConfig()->SetInfoAuthProxy(
        p, {WINHTTP_AUTH_SCHEME_BASIC, TypeLoginChiffre::Create(u"jean"_qs), TypeMotDePasseChiffre::Create(u"x"_qs)});
  // The credentials were written straight to the thread's configuration, so the pool is asked to
  // look for a change before the dialog can list them.
  pool_->VerifierChangementConfig(false);
  test::TraiterEvenements();
  EXPECT_FALSE(liste->ZoneLibre()->Visible());
  EXPECT_TRUE(liste->GetBouton(bPoubelle)->isEnabled());
  EXPECT_EQ(LignesAffichees(liste),
            (QStringList{u"Serveurs proxy avec authentifiants"_qs, u"127.0.0.1:3128"_qs, u"127.0.0.1:8080"_qs}));
  liste->SelectionnerLigne(2);
  liste->GetBouton(bPoubelle)->click();
  test::TraiterEvenements();
  EXPECT_EQ(pool_->GetTabProxiesAvecInfoAuth(), QStringList{u"127.0.0.1:3128"_qs});
  EXPECT_EQ(LignesAffichees(liste), (QStringList{u"Serveurs proxy avec authentifiants"_qs, u"127.0.0.1:3128"_qs}));
}

// A proxy asking for credentials: the test asks the user once, stores
// them, and shows a success without the search button; the next test
// asks nothing.
TEST_F(FicheConfigClientsHttp, TestAvecAuthentificationDuProxy) {
  TProxyHttpEssai basic;
  basic.ExigerBasic("jean", "s3cret");
  pool_->SetGenreConfigProxy(gcpConfigOrvane);
  pool_->SetProxyHttpOrvane(basic.Adresse());
  const auto fiche = Fiche();
  fiche->show();
  // The number of login requests expected in each round: one at first, then none, since the stored
  // credentials must serve.
  for (const int demandes : {1, 0}) {
    SCOPED_TRACE(demandes);
    dialogues_->Journal.clear();
    // An answer is supplied again for the second round, so an empty journal there means that
    // nothing was asked, not that the script had run out.
    dialogues_->Identifications = {{u"jean"_qs, u"s3cret"_qs}};
    QStringList lignes;
    bool bouton = true;
    bool desactive = false;
    TPiloteDialogue pilote([&](QDialog* d) {
      auto* selec = dynamic_cast<TOvSelec*>(d);
      if (!selec) return d->reject();
      lignes = LignesAffichees(selec->Liste()->ListeChoix());
      bouton = selec->BoutonCustom()->isVisible();
      // Read while the results are still open, to show that the button is disabled for the whole
      // test, so that a second one cannot be started; it must be enabled again afterwards.
      desactive = !fiche->btnTester->isEnabled();
      selec->reject();
    });
    fiche->btnTester->click();
    EXPECT_TRUE(pilote.Execute());
    EXPECT_EQ(dialogues_->Journal.size(), demandes);
    // The cells are the address, the result, the detail and the proxy used; the last one proves
    // that the request did not go directly.
    EXPECT_EQ(lignes.value(1), Url("/ok") + u"|Succès|Code HTTP 200 (OK)|"_qs + basic.Adresse());
    EXPECT_FALSE(bouton);
    EXPECT_TRUE(desactive);
    EXPECT_TRUE(fiche->btnTester->isEnabled());
    EXPECT_EQ(LignesAffichees(fiche->lstProxiesAvecInfoAuth).value(1), basic.Adresse());
  }
}

// A failed test offers the search; its proposal, validated, becomes the
// configuration.
TEST_F(FicheConfigClientsHttp, RechercheApresEchecAppliquee) {
  TProxyHttpEssai proxy;
  const QString script = AdresseParProxySeul(proxy);
  pool_->AjouterUrlConfigProxiesConnue(script);
  const auto fiche = Fiche();
  fiche->show();
  QString etat;
  QStringList propositions;
  // The first step presses the search button of the results, and the second waits for the
  // proposals by their title, ignoring whatever form is active in between.
  TPilotesSuccessifs pilotes({
      [&](QDialog* d) {
        auto* r = dynamic_cast<TOvSelecAvecMeilleureConfiguration*>(d);
        if (!r) return false;
        etat = LignesAffichees(r->Liste()->ListeChoix()).value(1).section(u'|', 1, 1);
        r->BoutonCustom()->click();
        return true;
      },
      [&](QDialog* d) {
        auto* p = dynamic_cast<TOvSelec*>(d);
        if (!p || p->windowTitle() != u"Modifications suggérées"_qs) return false;
        propositions = LignesAffichees(p->Liste()->ListeChoix());
        p->BoutonValider()->click();
        return true;
      },
  });
  fiche->btnTester->click();
  EXPECT_EQ(pilotes.Faites(), 2u);
  EXPECT_EQ(etat, u"Échec"_qs);
  EXPECT_FALSE(propositions.isEmpty());
  EXPECT_EQ(pool_->GetGenreConfigProxy(), gcpUrlConfig) << propositions.join(u'\n').toStdString();
  EXPECT_EQ(pool_->GetUrlConfigProxies(), script);
  EXPECT_TRUE(fiche->rbUrlConfigProxies->Checked());
  EXPECT_EQ(fiche->edUrlConfigProxies->Text(), script);
  // Tests once more through the pool, to prove that the applied configuration really reaches the
  // address and was not merely stored.
  EXPECT_EQ(pool_->TesterConfig(attente_.get()).value(0).Etat, etcSucces);
}

// With Shift and Ctrl held the button goes straight to the search, which
// says when it found nothing; opened with the search, the dialog searches
// once shown, silently.
TEST_F(FicheConfigClientsHttp, RechercheDirecteEtALOuverture) {
  // Nothing listens at this address, so no configuration can reach it and the search has to come
  // back empty.
  FixerUrlTestIntegree(u"http://127.0.0.1:%1/ok"_qs.arg(PortFerme()));
  {
    const auto fiche = Fiche();
    fiche->show();
    // The keys are held for the duration of the click alone, then released, because the hook would
    // otherwise affect the rest of the test.
    DefinirCrochetModificateursClavier([] { return kModificateurMaj | kModificateurCtrl; });
    TPiloteDialogue pilote([](QDialog* d) { d->reject(); });
    fiche->btnTester->click();
    DefinirCrochetModificateursClavier({});
    // No form may open: neither the test's results, which the keys skip, nor an empty list of
    // proposals.
    EXPECT_FALSE(pilote.Execute());
    EXPECT_EQ(messages_->Messages, QStringList{u"3||Aucune meilleure configuration n'a été trouvée."_qs});
  }
  messages_->Messages.clear();
  // A script that reaches the address: the search at opening proposes it.
  TProxyHttpEssai proxy;
  pool_->AjouterUrlConfigProxiesConnue(AdresseParProxySeul(proxy));
  bool propose = false;
  // The proposals appear over the dialog opened below, so they are dealt with first, and the
  // dialog is closed once it is active again.
  TPilotesSuccessifs pilotes({
      [&](QDialog* d) {
        auto* p = dynamic_cast<TOvSelec*>(d);
        if (!p || p->windowTitle() != u"Modifications suggérées"_qs) return false;
        propose = true;
        // Rejected on purpose: the configuration must then still be the system's, as checked at
        // the end.
        p->reject();
        return true;
      },
      [&](QDialog* d) {
        auto* f = dynamic_cast<TFicheConfigClientsHttp*>(d);
        if (!f) return false;
        f->btnFermer->click();
        return true;
      },
  });
  const auto fiche = Fiche(true);
  fiche->ExecuterModal();
  EXPECT_TRUE(propose);
  EXPECT_TRUE(messages_->Messages.isEmpty());
  EXPECT_EQ(pool_->GetGenreConfigProxy(), gcpConfigSysteme);
}

}  // namespace
}  // namespace orvane
