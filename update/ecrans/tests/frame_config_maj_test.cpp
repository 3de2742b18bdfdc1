/*
 * Checks the update settings frame from both sides: what it displays for a given client state, and
 * what it sends back when a control is used. Most tests use a recording client whose parameters
 * are set before the frame is built, since the frame reads them when it is bound. The link test
 * uses the real graphical client over a test service. Keyboard modifiers come from a global hook,
 * read once at construction for the expert mode and again when the journal opens. Modal dialogs
 * are handled by a pilot created before the click that opens them.
 */
#include "update/ecrans/frame_config_maj.h"

#include "application/boucle/modificateurs_clavier.h"
#include "application/config_systeme/lancement_config_admin_windows.h"
#include "console/journal_evenements/ecrans/frame_journal_evenements.h"
#include "foundation/base/exceptions.h"
#include "foundation/services_systeme/gestionnaire_services.h"
#include "foundation/systeme/attente_application.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"
#include "testing/client_svc_maj_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/information_application_essai.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/service_maj_essai/service_maj_essai.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/group_box.h"
#include "ui/forms/dialogues/boites_dialogue.h"
#include "ui/forms/fiches/panneau_skin.h"
#include "update/client_svc_maj_graphique.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

namespace orvane {
namespace {

using O = TypeOptionSvcMaj;

// An identity that names a version by its numbers.
class TIdentiteEssai : public test::TInformationApplicationTemoin {
 public:
  using TInformationApplicationTemoin::TInformationApplicationTemoin;
  // The two other arguments are ignored, so the expected sentences do not depend on the program's
  // own version wording: {2024, 5} gives "2024.5".
  QString TexteVersionDe(const TypeVersion& version, int32_t, uint32_t) override { return version.EnChaine(u"."_qs); }
};

// A client whose readiness, answers and search are set by the test, and
// which records the parameters it is given and the journal's categories.
class TClientConfigMajEssai : public test::TClientSvcMajEssai {
 public:
  // The empty list is recorded as it comes, and an empty document is enough for the journal form
  // to open.
  TDocumentDom JournalEvenements(const QStringList& categories, int32_t) override {
    Categories.push_back(categories);
    return TDocumentDom();
  }
  bool EstPretAServir() override { return true; }
  bool ServiceTelechargementAccessible() override { return true; }
  // Param holds the last value, as a client that accepted it would, while Envoyes keeps the whole
  // sequence so that a test can count the sends.
  void SetParam(const TypeParamClientSvcMaj& param) override {
    Param = param;
    Envoyes.push_back(param);
  }
  IPtr<IInformationApplication> GetInformationApplication() override { return Identite; }
  // Without a Verifier the search answers false. The client passes itself in, so a test can change
  // the best version during the search.
  bool VerifierMaj() override { return Verifier ? Verifier(*this) : false; }

  IPtr<IInformationApplication> Identite{Creer<TIdentiteEssai>(u"Console"_qs, TypeVersion{2024, 3})};
  std::function<bool(TClientConfigMajEssai&)> Verifier;
  std::vector<TypeParamClientSvcMaj> Envoyes;
  std::vector<QStringList> Categories;
};

// The frame, offscreen, with the keyboard's modifiers of the test.
class FrameConfigMaj : public ::testing::Test {
 protected:
  // Several tests leave their own hook in place, and it is global: without this reset the next
  // test would inherit its modifiers.
  ~FrameConfigMaj() override { DefinirCrochetModificateursClavier({}); }

  // The expert mode is fixed in the constructor, so the modifiers are simulated just around it and
  // removed before the frame is bound to the client. The parameters to display must already be in
  // the client, because Initialiser reads them.
  std::unique_ptr<TFrameConfigMaj> Frame(IClientSvcMaj* client, bool expert) {
    DefinirCrochetModificateursClavier([expert] { return expert ? kModificateurCtrl | kModificateurMaj : 0u; });
    std::unique_ptr<TFrameConfigMaj> frame(TOvSkinFrame::Construire<TFrameConfigMaj>(nullptr));
    DefinirCrochetModificateursClavier({});
    frame->Initialiser(client);
    return frame;
  }

  test::TRacinesTemporaires racines;
  IPtr<TClientConfigMajEssai> client{Creer<TClientConfigMajEssai>()};
};

// Visibility relative to the frame, which works although the frame itself has not been shown;
// isVisible would be false for every control then.
bool Visible(const TFrameConfigMaj& frame, const QWidget* w) { return w->isVisibleTo(&frame); }

// The link to the update service as the page tells it, over the graphical
// client and the service's stand-in, with the service table of the test's
// machine: a stopped service is offered to be started through the
// configuration mode, after which the page reads everything again.
TEST_F(FrameConfigMaj, LigneEtatSelonLeService) {
  IPtr<IAttente> attente{Creer<TAttenteApplicationSansFenetre>()};
  IPtr<IInformationApplication> identite{Creer<TIdentiteEssai>(u"Console"_qs, TypeVersion{2024, 3})};
  test::TServiceMajEssai service{{}, attente.get()};
  service.Demarrer();
  std::vector<TypeParamConfigAdminWindows> lancements;
  // The launcher is global: the previous one is kept here and put back at the end of the test.
  const TLanceurConfigAdminWindows ancien =
      InstallerLanceurConfigAdminWindows([&](const TypeParamConfigAdminWindows& p) {
        lancements.push_back(p);
        // The configuration mode "starts" it: the table no longer holds a stopped service.
        TServiceControlManager::DesinstallerServiceNT(p.ServiceWindows.Identifiant);
      });
  // serviceArrete adds a stopped service to the service table, while standIn tells whether the
  // test service is reachable. lien and boutons are the expected state of the start link and of
  // the two buttons.
  struct Cas {
    const char* nom;
    bool serviceArrete;
    bool standIn;
    bool internet;
    bool expert;
    QString texte;
    TColor couleur;
    bool lien;
    bool boutons;
  };
  // The unreachable service must stay last, because the test service is stopped for it and not
  // started again. An empty text means that the label is hidden, and its colour is then not
  // compared.
  const std::vector<Cas> cas = {
      {"connecte", false, true, true, false, QString(), 0, false, true},
      {"connecte en mode expert", false, true, true, true, u"Console est connecté au service de mise à jour."_qs, 32768,
       false, true},
      {"sans internet", false, true, false, false,
       u"Console est connecté au service de mise à jour, mais ce dernier ne parvient pas à accéder à internet."_qs,
       42495, false, true},
      {"service arrete", true, true, true, false, u"Le service de mise à jour est arrêté."_qs, 255, true, true},
      {"service injoignable", false, false, true, true,
       u"Console ne parvient pas à accéder au service de mise à jour."_qs, 255, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The table has an entry for this case alone. Clicking the link removes it through the
    // launcher above, so the following case starts without one.
    if (c.serviceArrete) {
      ASSERT_TRUE(TServiceControlManager::InstallerServiceNT(QString::fromUtf16(kNomServiceMaj), u"Mise à jour"_qs,
                                                             QString(), u"/opt/orvane/maj"_qs, QString(), QString(), {},
                                                             false, false));
    }
    if (!c.standIn) service.Arreter();
    // Set before the client and the frame are created, so that the first display already sees this
    // state of the internet access.
    service.Scenario().TelechargementAccessible = c.internet;
    TypeEnvironnementClientSvcMaj e;
    e.ComptesService = {static_cast<uint32_t>(geteuid())};
    e.Terminer = [] {};
    const IPtr<TClientBasNiveauSvcMajGraphique> basNiveau(Creer<TClientBasNiveauSvcMajGraphique>(
        identite.get(), attente.get(), nullptr, nullptr, ParamClientSvcMajConsole(), e));
    const IPtr<IClientSvcMaj> maj(Creer<TClientSvcMajGraphique>(basNiveau.get()));
    const std::unique_ptr<TFrameConfigMaj> frame = Frame(maj.get(), c.expert);
    EXPECT_EQ(frame->LabelConnecte()->Caption(), c.texte);
    EXPECT_EQ(Visible(*frame, frame->LabelConnecte()), !c.texte.isEmpty());
    if (!c.texte.isEmpty()) {
      EXPECT_EQ(frame->LabelConnecte()->CouleurPolice(), c.couleur);
    }
    EXPECT_EQ(Visible(*frame, frame->hlAction()), c.lien);
    // A stopped service leaves both buttons enabled; they are disabled when the service cannot be
    // reached and the table does not report it as stopped.
    EXPECT_EQ(frame->btnJournal()->isEnabled(), c.boutons);
    EXPECT_EQ(frame->btnRechercherMaj()->isEnabled(), c.boutons);
    if (c.lien) {
      EXPECT_EQ(frame->hlAction()->Caption(), u"Démarrer le service de mise à jour"_qs);
      frame->hlAction()->SurClic();
      // A single case shows the link, so one launch is expected over the whole loop.
      ASSERT_EQ(lancements.size(), 1u);
      EXPECT_EQ(lancements[0].ServiceWindows.Action, GASW_Demarrage);
      EXPECT_EQ(lancements[0].ServiceWindows.Identifiant, u"MajOrvaneService"_qs);
      // The test service was running all along, so once the stopped entry is gone the page finds a
      // normal connection. Outside expert mode that is shown by no sentence at all.
      EXPECT_FALSE(Visible(*frame, frame->hlAction()));
      EXPECT_FALSE(Visible(*frame, frame->LabelConnecte()));
    }
  }
  InstallerLanceurConfigAdminWindows(ancien);
}

// The options as the page shows them for the parameters, then one click and
// the parameters it sends.
TEST_F(FrameConfigMaj, OptionsAfficheesEtEnvoyees) {
  // Outside expert mode, either the fixed-hour panel or the as-soon-as-possible box is visible,
  // depending on osmMajHeureFixe. In expert mode the group replaces both.
  struct Visibles {
    bool groupe, panneau, desQuePossible, demarrage;
  };
  struct Cas {
    const char* nom;
    bool expert;
    TypeParamClientSvcMaj param;
    Visibles visibles;
    QString libelleDemarrage;
    bool heureActive;
    std::function<void(TFrameConfigMaj&)> clic;
    TypeParamClientSvcMaj envoye;
    bool heureActiveApres;
  };
  // The options are independent of each other: unchecking in the first case removes
  // osmMajAutomatique and leaves osmMajHeureFixe with 90, and the second keeps 600 although no
  // option uses it any more. In the third, the start-up box changes the last field alone. In
  // expert mode, the radio button adds osmMajHeureFixe to the automatic update, and the group's
  // box adds osmMajAutomatique to a fixed hour already chosen.
  const std::vector<Cas> cas = {
      {"heure fixe decochee",
       false,
       {{O::osmMajAutomatique, O::osmMajHeureFixe}, 90, false},
       {false, true, false, false},
       u"Mettre à jour à chaque connexion"_qs,
       true,
       [](TFrameConfigMaj& f) { f.cbMajHeureFixe()->click(); },
       {{O::osmMajHeureFixe}, 90, false},
       false},
      {"des que possible decochee",
       false,
       {{O::osmMajAutomatique}, 600, false},
       {false, false, true, false},
       u"Mettre à jour à chaque connexion"_qs,
       false,
       [](TFrameConfigMaj& f) { f.cbMajDesQuePossible()->click(); },
       {{}, 600, false},
       false},
      {"demarrage de la derniere version",
       false,
       {{O::osmMajHeureFixe, O::osmDerniereVersion}, 75, false},
       {false, true, false, true},
       u"Mettre à jour à chaque démarrage de Console"_qs,
       false,
       [](TFrameConfigMaj& f) { f.cbMajDemarrage()->click(); },
       {{O::osmMajHeureFixe, O::osmDerniereVersion}, 75, true},
       false},
      {"expert : heure fixe choisie",
       true,
       {{O::osmMajAutomatique}, 120, true},
       {true, false, false, true},
       u"Mettre à jour à chaque connexion"_qs,
       false,
       [](TFrameConfigMaj& f) { f.rbMajHeureFixe()->click(); },
       {{O::osmMajAutomatique, O::osmMajHeureFixe}, 120, true},
       true},
      {"expert : groupe coche",
       true,
       {{O::osmMajHeureFixe, O::osmDerniereVersion}, 30, false},
       {true, false, false, true},
       u"Mettre à jour à chaque démarrage de Console"_qs,
       false,
       [](TFrameConfigMaj& f) { f.gbMajAutomatique()->CheckBox()->click(); },
       {{O::osmMajAutomatique, O::osmMajHeureFixe, O::osmDerniereVersion}, 30, false},
       true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Both lines come before the frame is built: it reads Param while being bound, and sends
    // recorded by the previous case must not count here.
    client->Param = c.param;
    client->Envoyes.clear();
    const std::unique_ptr<TFrameConfigMaj> frame = Frame(client.get(), c.expert);
    EXPECT_EQ(frame->ModeExpert(), c.expert);
    EXPECT_EQ(Visible(*frame, frame->gbMajAutomatique()), c.visibles.groupe);
    EXPECT_EQ(Visible(*frame, frame->PanelMajHeureFixe()), c.visibles.panneau);
    EXPECT_EQ(Visible(*frame, frame->cbMajDesQuePossible()), c.visibles.desQuePossible);
    EXPECT_EQ(Visible(*frame, frame->cbMajDemarrage()), c.visibles.demarrage);
    EXPECT_EQ(frame->cbMajDemarrage()->Caption(), c.libelleDemarrage);
    EXPECT_EQ(frame->edHeureMaj()->isEnabled(), c.heureActive);
    // The hour's field sits beside the fixed-hour control in use.
    EXPECT_EQ(frame->edHeureMaj()->parentWidget(),
              c.expert ? frame->rbMajHeureFixe()->parentWidget() : frame->cbMajHeureFixe()->parentWidget());
    // Filling the controls must not run their click handlers, otherwise opening the page would
    // already write to the client.
    EXPECT_TRUE(client->Envoyes.empty()) << "shown, not sent";
    c.clic(*frame);
    // Exactly one send for each click, carrying the complete parameters and not just the option
    // that changed.
    ASSERT_EQ(client->Envoyes.size(), 1u);
    EXPECT_EQ(client->Envoyes[0], c.envoye);
    // The hour is editable when the automatic update and the fixed hour are both on. The first
    // case loses the former and goes from enabled to disabled; the last gains it and goes the
    // other way.
    EXPECT_EQ(frame->edHeureMaj()->isEnabled(), c.heureActiveApres);
  }
}

// In expert mode the group's check box enables the radio buttons, and the
// hour follows the fixed-hour one.
TEST_F(FrameConfigMaj, ModeExpertActivation) {
  // A fixed hour without the automatic update: the radio button shows the stored choice, but
  // remains disabled until the group is checked.
  client->Param = {{O::osmMajHeureFixe}, 90, false};
  const std::unique_ptr<TFrameConfigMaj> frame = Frame(client.get(), true);
  EXPECT_FALSE(frame->gbMajAutomatique()->CBChecked());
  EXPECT_TRUE(frame->rbMajHeureFixe()->Checked());
  EXPECT_FALSE(frame->rbMajHeureFixe()->isEnabled());
  EXPECT_FALSE(frame->rbMajDesQuePossible()->isEnabled());
  EXPECT_FALSE(frame->edHeureMaj()->isEnabled());
  frame->gbMajAutomatique()->CheckBox()->click();
  EXPECT_TRUE(frame->rbMajDesQuePossible()->isEnabled());
  EXPECT_TRUE(frame->edHeureMaj()->isEnabled());
  frame->rbMajDesQuePossible()->click();
  EXPECT_FALSE(frame->edHeureMaj()->isEnabled());
  // Checking the group sent the first parameters, choosing the other radio button the second. The
  // latter drop osmMajHeureFixe and keep the 90 minutes.
  ASSERT_EQ(client->Envoyes.size(), 2u);
  EXPECT_EQ(client->Envoyes[1], (TypeParamClientSvcMaj{{O::osmMajAutomatique}, 90, false}));
  // Without Ctrl and Shift both (Shift alone), the plain page.
  DefinirCrochetModificateursClavier([] { return kModificateurMaj; });
  const std::unique_ptr<TFrameConfigMaj> simple(TOvSkinFrame::Construire<TFrameConfigMaj>(nullptr));
  EXPECT_FALSE(simple->ModeExpert());
}

// The fixed hour shows as a time of day; a confirmed input sends it in
// minutes, an abandoned one sends nothing.
TEST_F(FrameConfigMaj, HeureSaisie) {
  client->Param = {{O::osmMajAutomatique, O::osmMajHeureFixe}, 90, false};
  const std::unique_ptr<TFrameConfigMaj> frame = Frame(client.get(), false);
  EXPECT_EQ(frame->edHeureMaj()->Text(), u"01h30"_qs);
  // No time of day is negative, so the value also shows whether the input was opened at all.
  TypeDuree debut = -1;
  frame->SaisirHeure = [&](TOvPanelEdit*, TypeDuree& heure, QString&) {
    debut = heure;
    return false;
  };
  frame->edHeureMaj()->SurClic();
  // The input works in fractions of a day: 90 minutes out of 1440 is 0.0625.
  EXPECT_DOUBLE_EQ(debut, 90 / 1440.0);
  EXPECT_TRUE(client->Envoyes.empty());
  frame->SaisirHeure = [](TOvPanelEdit*, TypeDuree& heure, QString& texte) {
    // 23.75 hours is 1425 minutes. The tiny excess, far below one minute, stands for the rounding
    // error of a fraction of a day and must not change the whole number of minutes sent.
    heure = 23.75 / 24 + 1e-9;
    texte = u"23h45"_qs;
    return true;
  };
  frame->edHeureMaj()->SurClic();
  EXPECT_EQ(frame->edHeureMaj()->Text(), u"23h45"_qs);
  ASSERT_EQ(client->Envoyes.size(), 1u);
  EXPECT_EQ(client->Envoyes[0], (TypeParamClientSvcMaj{{O::osmMajAutomatique, O::osmMajHeureFixe}, 1425, false}));
  // A later option keeps the hour typed.
  frame->cbMajHeureFixe()->click();
  EXPECT_EQ(client->Envoyes.back(), (TypeParamClientSvcMaj{{O::osmMajHeureFixe}, 1425, false}));
}

// The search button shows when the parameters follow the latest version or
// a best version is known; hidden, the journal's button takes its place.
// The best-version line names a newer version only.
TEST_F(FrameConfigMaj, BoutonRechercheEtMeilleureVersion) {
  // An empty meilleure means that no best version is known. rechercher is the expected visibility
  // of the search button, ligne the expected sentence.
  struct Cas {
    const char* nom;
    TypeOptionsSvcMaj options;
    TypeVersion meilleure;
    bool rechercher;
    QString ligne;
  };
  // The running version is 2024.3. Knowing 2024.1 is enough to show the search button but gives no
  // sentence, as it is older; 2024.5 gives both.
  const std::vector<Cas> cas = {
      {"rien de connu", {O::osmMajAutomatique}, {}, false, QString()},
      {"derniere version suivie", {O::osmDerniereVersion}, {}, true, QString()},
      {"meilleure version plus ancienne", {}, {2024, 1}, true, QString()},
      {"meilleure version plus recente",
       {},
       {2024, 5},
       true,
       u"Il existe une mise à jour plus récente : 2024.5, nous vous recommandons de l'installer."_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    client->Param = {c.options, 0, false};
    client->MeilleureVersion = c.meilleure;
    const std::unique_ptr<TFrameConfigMaj> frame = Frame(client.get(), false);
    // The frame is really shown here: positions are compared below, and they are meaningful once
    // the layout has run.
    frame->resize(600, 400);
    frame->show();
    EXPECT_EQ(frame->btnRechercherMaj()->isVisible(), c.rechercher);
    // Hidden, the search button leaves the first place to the journal's.
    EXPECT_EQ(frame->btnJournal()->x() == frame->PanelBoutons()->contentsRect().x(), !c.rechercher);
    EXPECT_EQ(frame->LabelMeilleureVersion()->Caption(), c.ligne);
    // The best-version line must fit inside the frame even when the buttons are shown above it.
    EXPECT_GE(frame->height(), frame->LabelMeilleureVersion()->geometry().bottom());
  }
}

// The search: a false answer shows the best version again, EAbort nothing,
// any other failure its message in an information box.
TEST_F(FrameConfigMaj, RechercherMaintenant) {
  test::TMessagesProgramme messages;
  // Following the latest version keeps the search button visible while no best version is known,
  // so the sentence starts empty.
  client->Param = {{O::osmDerniereVersion}, 0, false};
  const std::unique_ptr<TFrameConfigMaj> frame = Frame(client.get(), false);
  ASSERT_TRUE(frame->LabelMeilleureVersion()->Caption().isEmpty());
  // The best version changes during the search itself, so the new sentence proves that the frame
  // reads it again after a false answer.
  client->Verifier = [](TClientConfigMajEssai& c) {
    c.MeilleureVersion = TypeVersion{2025, 1};
    return false;
  };
  frame->btnRechercherMaj()->click();
  EXPECT_EQ(frame->LabelMeilleureVersion()->Caption(),
            u"Il existe une mise à jour plus récente : 2025.1, nous vous recommandons de l'installer."_qs);
  // The return type is written out because a body that just throws would be deduced as void, which
  // does not convert to the bool the Verifier returns.
  client->Verifier = [](TClientConfigMajEssai&) -> bool { throw EAbort(u"Connexion non établie"_qs); };
  frame->btnRechercherMaj()->click();
  // Covers the first search as well: a false answer raises no message either.
  EXPECT_TRUE(messages->Messages.isEmpty());
  client->Verifier = [](TClientConfigMajEssai&) -> bool { throw Exception(u"Version inconnue"_qs); };
  frame->btnRechercherMaj()->click();
  ASSERT_EQ(messages->Messages.size(), 1);
  // The end alone is compared, which leaves the kind of message and its title free.
  EXPECT_TRUE(messages->Messages[0].endsWith(u"||Version inconnue"_qs)) << messages->Messages[0].toStdString();
}

// The journal opens on the client with the category "HIST", or every
// category with exactly Ctrl and Shift held.
TEST_F(FrameConfigMaj, JournalEtSesCategories) {
  const std::unique_ptr<TFrameConfigMaj> frame = Frame(client.get(), false);
  // The frame was built without modifiers, so the second round shows that the journal reads the
  // keys at the click, independently of the expert mode. Ctrl alone is not enough and falls back
  // to the single category.
  for (const uint32_t modificateurs : {0u, kModificateurCtrl | kModificateurMaj, kModificateurCtrl}) {
    DefinirCrochetModificateursClavier([modificateurs] { return modificateurs; });
    // The form is modal and click returns once it is closed, so the pilot has to exist beforehand
    // and press its close button.
    test::TPiloteDialogue pilote([](QDialog* d) {
      auto* fiche = dynamic_cast<TFicheModaleJournalEvenements*>(d);
      ASSERT_NE(fiche, nullptr);
      fiche->BtnFermer()->click();
    });
    frame->btnJournal()->click();
    EXPECT_TRUE(pilote.Execute());
  }
  ASSERT_EQ(client->Categories.size(), 3u);
  EXPECT_EQ(client->Categories[0], QStringList{u"HIST"_qs});
  // An empty list is how the frame asks for all categories.
  EXPECT_EQ(client->Categories[1], QStringList());
  EXPECT_EQ(client->Categories[2], QStringList{u"HIST"_qs});
}

// "Mise à jour ..." shows the frame over the registered client in the
// dialog "Mise à jour" with "Fermer".
TEST_F(FrameConfigMaj, ActionMiseAJour) {
  client->Param = {{O::osmMajAutomatique}, 0, false};
  // The action receives no client: it looks for the one registered under this identifier, which
  // the pilot then compares with the frame's.
  TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IClientSvcMaj::IID,
                                                                                 IPtr<IClientSvcMaj>(client.get()));
  TAction_MiseAJour action;
  EXPECT_EQ(action.text(), u"Mise à jour ..."_qs);
  QString titre;
  IClientSvcMaj* lie = nullptr;
  bool fermer = false;
  test::TPiloteDialogue pilote([&](QDialog* d) {
    auto* boite = dynamic_cast<TOvBoiteDeDialogueGenerale*>(d);
    ASSERT_NE(boite, nullptr);
    titre = boite->windowTitle();
    // If the dialog held some other content, lie would stay null and the comparison after the
    // dialog would fail.
    if (auto* frame = dynamic_cast<TFrameConfigMaj*>(boite->Contenu())) {
      lie = frame->Client();
      // The content is laid out down to its best-version line.
      EXPECT_GE(frame->height(), frame->LabelMeilleureVersion()->geometry().bottom());
      EXPECT_GT(frame->width(), frame->btnJournal()->geometry().right());
    }
    fermer = boite->Bouton(OvBFermer) != nullptr;
    d->reject();
  });
  // Returns when the pilot has rejected the dialog. The client is then unregistered at once, so
  // that later tests do not find it.
  action.trigger();
  TSingletonDictionnaireExtensions::SupprimerExtension(IClientSvcMaj::IID);
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(titre, u"Mise à jour"_qs);
  EXPECT_EQ(lie, client.get());
  EXPECT_TRUE(fermer);
}

}  // namespace
}  // namespace orvane
