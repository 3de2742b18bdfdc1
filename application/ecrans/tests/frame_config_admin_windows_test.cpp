/*
 * Drives the Windows administration window and its frame through their widgets, checking tabs,
 * rights, URL reservations, bindings, services and closing. The fixture registers a recording
 * message service in the dictionary, and Fiche builds a window on it and applies the parameters.
 * Some messages and actions are deferred to the event loop, so tests call processEvents before
 * looking at the result. Modal dialogs are driven by a pilot set up before the call that opens
 * them.
 */
#include "application/ecrans/fiches_config_admin_windows.h"

#include "application/ecrans/editeur_sddl.h"
#include "application/messages/message_simple.h"
#include "foundation/services_systeme/gestionnaire_services.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/application_essai.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/racines_temporaires_essai.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

namespace orvane {
namespace {

using test::TMessagesEnregistres;

class FrameConfigAdminWindows : public testing::Test {
 protected:
  // The body runs once all members are built, so messages_ can be used although it is declared
  // after the dictionary.
  FrameConfigAdminWindows() {
    dictionnaire_.AjouterExtension(IPileGestionMessageSimple::IID,
                                   IPtr<IPileGestionMessageSimple>(Creer<TPileGestionMessageSimple>(messages_.get())));
  }

  // Keeps the result of AppliquerParametres in resultat_ and counts the end callback in
  // terminaisons_. The window points to the fixture's dictionary and its callback captures the
  // fixture, so it must not outlive the test.
  std::unique_ptr<TFicheConfigAdminWindows> Fiche(bool administrateur, TypeAffichagesConfigAdminWindows affichages,
                                                  const QString& filtre = QString(), const QString& url = QString()) {
    auto fiche = std::make_unique<TFicheConfigAdminWindows>(
        administrateur, [](const QString&) { return 0; }, &dictionnaire_, [this] { ++terminaisons_; });
    TypeParamConfigAdminWindows p;
    p.Affichages = affichages;
    p.Titre = u"Administration des paramètres Windows"_qs;
    p.FiltreReservations = filtre;
    p.UrlAReserver = url;
    resultat_ = fiche->AppliquerParametres(p, nullptr, {});
    return fiche;
  }

  // A page that is not in the tab widget gives index -1 and so counts as hidden.
  static bool OngletVisible(TFrameConfigAdminWindows* f, QWidget* onglet) {
    return f->Onglets()->isTabVisible(f->Onglets()->indexOf(onglet));
  }

  // Declared first, so the temporary roots are destroyed after the other members.
  test::TRacinesTemporaires racines_;
  TDictionnaireExtensions dictionnaire_;
  IPtr<TMessagesEnregistres> messages_ = Creer<TMessagesEnregistres>();
  bool resultat_ = false;
  int terminaisons_ = 0;
};

TEST_F(FrameConfigAdminWindows, OngletsEtDroitsSelonLAdministrateur) {
  struct Cas {
    const char* nom;
    bool administrateur;
    TypeAffichagesConfigAdminWindows affichages;
    bool http;
    bool services;
    // With no reservation stored, an administrator sees one row, the line that creates a new one;
    // a plain user sees none.
    int lignesReservations;
    QStringList messages;
  };
  const QString consultation =
      u"3||Il faut être administrateur pour modifier ces paramètres, vous ne pourrez que les consulter."_qs;
  const std::vector<Cas> cas = {
      {"administrateur", true, kAffichagesTous, true, true, 1, {}},
      {"utilisateur", false, kAffichagesTous, true, true, 0, {consultation}},
      {"utilisateur, services seuls", false, Affichage(cawServices), false, true, 0, {consultation}},
  };
  for (const Cas& c : cas) {
    // The recording is shared by all the cases, so it is emptied before each window is built.
    messages_->Messages.clear();
    auto fiche = Fiche(c.administrateur, c.affichages);
    TFrameConfigAdminWindows* f = fiche->Frame();
    EXPECT_TRUE(resultat_) << c.nom;
    EXPECT_EQ(fiche->windowTitle(), u"Administration des paramètres Windows"_qs) << c.nom;
    EXPECT_EQ(OngletVisible(f, f->OngletReservations()), c.http) << c.nom;
    EXPECT_EQ(OngletVisible(f, f->OngletLiaisons()), c.http) << c.nom;
    EXPECT_EQ(OngletVisible(f, f->OngletServices()), c.services) << c.nom;
    EXPECT_EQ(f->ListeReservations()->rowCount(), c.lignesReservations) << c.nom;
    if (c.lignesReservations == 1) {
      EXPECT_EQ(f->ListeReservations()->item(0, 0)->text(), u"Réserver un nouveau préfixe d'URL"_qs);
    }
    EXPECT_EQ(f->BtnAssistantImportCertificats()->isEnabled(), c.administrateur) << c.nom;
    EXPECT_EQ(f->EdPortTcp()->isEnabled(), c.administrateur) << c.nom;
    EXPECT_EQ(f->EdPortTcp()->value(), 443) << c.nom;
    // The actions menu on the services list is offered to administrators only.
    EXPECT_EQ(f->ListeServices()->contextMenuPolicy() == Qt::ActionsContextMenu, c.administrateur) << c.nom;
    // The deferred message shows once the loop runs, and once only.
    EXPECT_TRUE(messages_->Messages.isEmpty()) << c.nom;
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(messages_->Messages, c.messages) << c.nom;
  }
}

TEST_F(FrameConfigAdminWindows, ReservationsFiltreesEnVertHorsSelection) {
  auto fiche = Fiche(true, kAffichagesTous, u"/Orvane"_qs);
  TFrameConfigAdminWindows* f = fiche->Frame();
  f->ReserverDepuisLigneCreation(u"http://+:80/Orvane/"_qs);
  f->ReserverDepuisLigneCreation(u"http://+:80/Autre/"_qs);
  QTableWidget* liste = f->ListeReservations();
  // Row 0 is the creation line, followed by the two new reservations.
  ASSERT_EQ(liste->rowCount(), 3);
  // The order of the two reservations is not assumed. Orvane is on row 1 or 2, so the other is on
  // row 3 - orvane: 3 - 1 = 2, or 3 - 2 = 1.
  int orvane = liste->item(1, 0)->text() == u"http://+:80/Orvane/" ? 1 : 2;
  const QColor vert(192, 220, 192);
  // The last reserved (Autre) is selected; Orvane, not selected, is green.
  EXPECT_EQ(liste->item(orvane, 0)->background().color(), vert);
  EXPECT_EQ(liste->item(orvane, 1)->background().color(), vert);
  EXPECT_EQ(liste->item(3 - orvane, 0)->background().style(), Qt::NoBrush);
  // Selecting the row must remove its green background, even though the prefix still matches the
  // filter.
  liste->selectRow(orvane);
  EXPECT_EQ(liste->item(orvane, 0)->background().style(), Qt::NoBrush);
  EXPECT_TRUE(f->LabelExplicationReservations()->text().contains(
      u"Les préfixes d'URL sur fond vert sont ceux dont le chemin commence par \"/Orvane\"."_qs));
  // The prefix column fits its texts once loaded; Tab leaves the list.
  const QString prefixe = u"http://+:8080/Orvane/un/prefixe/long/"_qs;
  f->ReserverDepuisLigneCreation(prefixe);
  EXPECT_GE(liste->columnWidth(0), liste->fontMetrics().horizontalAdvance(prefixe));
  EXPECT_FALSE(liste->tabKeyNavigation());
}

TEST_F(FrameConfigAdminWindows, DroitsEditesDansLeDialogue) {
  // Stored before the window is built, so that its first load already lists it.
  TAdminConfigHttp().CreerReservation([] {
    TypeReservationUrl r;
    r.PrefixeUrl = u"http://+:80/A/"_qs;
    // In SDDL, one allow entry giving generic all to the built-in users. The dialog shows it as
    // both Listen and Delegate ticked.
    r.Sddl = u"D:(A;;GA;;;BU)"_qs;
    r.PrefixeUrlDecompose.TrySetUrlComplete(r.PrefixeUrl);
    return r;
  }());
  auto fiche = Fiche(true, kAffichagesTous);
  TFrameConfigAdminWindows* f = fiche->Frame();
  QStringList colonnes;
  QList<Qt::CheckState> cases;
  // The dialog is modal and holds up EditerDroitsReservation until it closes, so the pilot must
  // exist beforehand. It copies the headers and ticks out, to be compared once the dialog is
  // closed. Column 0 holds the account, so the ticks start at column 1.
  test::TPiloteDialogue pilote([&](QDialog* d) {
    auto* editeur = dynamic_cast<TEditeurSddl*>(d);
    ASSERT_TRUE(editeur != nullptr);
    for (int c = 0; c < editeur->Liste()->columnCount(); ++c)
      colonnes.append(editeur->Liste()->horizontalHeaderItem(c)->text());
    for (int c = 1; c < editeur->Liste()->columnCount(); ++c) cases.append(editeur->Liste()->item(0, c)->checkState());
    editeur->Boutons()->button(QDialogButtonBox::Ok)->click();
  });
  // Row 1 of the list is reservation 0 of the store, because the creation line takes row 0.
  f->EditerDroitsReservation(1);
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(colonnes, (QStringList{u"Compte"_qs, u"Refuser"_qs, u"Écouter"_qs, u"Déléguer"_qs}));
  EXPECT_EQ(cases, (QList<Qt::CheckState>{Qt::Unchecked, Qt::Checked, Qt::Checked}));
  // Validating without a change must leave the stored text as it was.
  EXPECT_EQ(TAdminConfigHttp().ListerReservationsUrl().at(0).Sddl, u"D:(A;;GA;;;BU)"_qs);

  // Delegate taken away in the dialog: listen alone is stored.
  test::TPiloteDialogue retrait([&](QDialog* d) {
    auto* editeur = dynamic_cast<TEditeurSddl*>(d);
    ASSERT_TRUE(editeur != nullptr);
    // Column 3 is Delegate, the last of the four headers checked above.
    editeur->Liste()->item(0, 3)->setCheckState(Qt::Unchecked);
    editeur->Boutons()->button(QDialogButtonBox::Ok)->click();
  });
  f->EditerDroitsReservation(1);
  EXPECT_TRUE(retrait.Execute());
  // GA has become GX, generic execute, which stands for listening without delegating.
  EXPECT_EQ(TAdminConfigHttp().ListerReservationsUrl().at(0).Sddl, u"D:(A;;GX;;;BU)"_qs);
  EXPECT_EQ(f->ListeReservations()->item(1, 1)->text(), u"BUILTIN\\Utilisateurs peut écouter"_qs);
}

TEST_F(FrameConfigAdminWindows, TypesDeLiaisonEtLibelleDuBouton) {
  auto fiche = Fiche(true, kAffichagesTous);
  TFrameConfigAdminWindows* f = fiche->Frame();
  // The host name binding relies on SNI, so the rest of the test makes sense only where it is
  // supported.
  ASSERT_TRUE(f->Config().SupporteSni());
  // An administrator is offered the binding by host name, and the default one of each family the machine has.
  EXPECT_TRUE(f->CbHote()->isChecked());
  EXPECT_EQ(f->CbDefautIpV4()->isChecked(), f->Config().IpV4Actif());
  EXPECT_EQ(f->CbDefautIpV6()->isChecked(), f->Config().IpV6Actif());
  // Leaves the host name as the only kind ticked, whatever address families the machine has. The
  // next click then leaves none, which must disable the creation button.
  f->CbDefautIpV4()->setChecked(false);
  f->CbDefautIpV6()->setChecked(false);
  f->CbHote()->click();
  EXPECT_FALSE(f->EdHote()->isEnabled());
  EXPECT_FALSE(f->BtnCreerLiaisons()->isEnabled());
  f->CbHote()->click();
  EXPECT_TRUE(f->EdHote()->isEnabled());
  EXPECT_EQ(f->BtnCreerLiaisons()->text(), u"Créer la liaison ..."_qs);
  EXPECT_TRUE(f->BtnCreerLiaisons()->isEnabled());
  // Qt ignores a click on a disabled box. Enabling it by force lets the test go on where IPv4 is
  // not active.
  f->CbDefautIpV4()->setEnabled(true);
  f->CbDefautIpV4()->click();
  // Two kinds are now ticked, host name and IPv4, so the label turns plural.
  EXPECT_EQ(f->BtnCreerLiaisons()->text(), u"Créer les liaisons ..."_qs);
}

TEST_F(FrameConfigAdminWindows, ListeDesServicesEtSelection) {
  using TSCM = TServiceControlManager;
  for (const char16_t* nom : {u"A", u"B"})
    ASSERT_TRUE(TSCM::InstallerServiceNT(u"Ov"_qs + QString::fromUtf16(nom), QString::fromUtf16(nom), u"Essai"_qs,
                                         u"/opt/X/srv"_qs, QString(), QString(), {}, true, false));
  auto fiche = Fiche(true, Affichage(cawServices));
  TFrameConfigAdminWindows* f = fiche->Frame();
  QTableWidget* liste = f->ListeServices();
  // This list has no creation line: its two rows are the two services installed above.
  ASSERT_EQ(liste->rowCount(), 2);
  EXPECT_EQ(liste->item(0, 0)->text(), u"Orvane - A"_qs);
  EXPECT_EQ(liste->item(0, 2)->text(), u"Arrêté"_qs);
  EXPECT_EQ(liste->item(0, 2)->foreground().color(), QColor(255, 0, 0));
  EXPECT_EQ(liste->item(0, 3)->text(), u"Automatique"_qs);
  EXPECT_EQ(f->ActionLancerService()->text(), u"Lancer le service"_qs);
  // Nothing is selected yet, so there is no service to act on.
  EXPECT_FALSE(f->ActionLancerService()->isEnabled());

  liste->selectRow(1);
  // The path is quoted and followed by two spaces and the service switch; the comparison is exact,
  // spaces included.
  EXPECT_EQ(f->EditExecutable()->text(), u"\"/opt/X/srv\"  -svc"_qs);
  EXPECT_TRUE(f->EditExecutable()->isEnabled());
  EXPECT_EQ(f->LabelContenuDescription()->text(), u"Essai"_qs);
  liste->selectAll();
  // With several services the field shows a count instead of a command line, and is disabled.
  EXPECT_EQ(f->EditExecutable()->text(), u"2 services sélectionnés"_qs);
  EXPECT_FALSE(f->EditExecutable()->isEnabled());
  EXPECT_EQ(f->ActionSupprimerService()->text(), u"Supprimer les services"_qs);
  EXPECT_TRUE(f->ActionSupprimerService()->isEnabled());
  // Both services are stopped, so there is nothing to stop, while deleting stays possible.
  EXPECT_FALSE(f->ActionArreterService()->isEnabled());

  // A refresh (F5) keeps the selection.
  f->Actualiser();
  EXPECT_EQ(liste->selectionModel()->selectedRows().size(), 2);
  // Deletes the whole selection; the list must be empty afterwards and the details cleared.
  f->ActionSupprimerService()->trigger();
  EXPECT_EQ(liste->rowCount(), 0);
  EXPECT_EQ(f->EditExecutable()->text(), QString());
}

TEST_F(FrameConfigAdminWindows, FermetureDemandeeEtVerifieeAvantDeFinir) {
  auto fiche = Fiche(true, kAffichagesTous, QString(), u"https://+:8443/Orvane/"_qs);
  TFrameConfigAdminWindows* f = fiche->Frame();
  EXPECT_EQ(fiche->size(), QSize(884, 562));
  fiche->show();
  // The https prefix has no binding: No keeps the window, on the bindings tab, with the port.
  messages_->Reponses = {kResultatOk, kResultatNon};
  QApplication::processEvents();
  QApplication::processEvents();
  // The close request is settled in the loop, hence the events processed before checking that the
  // window is still there.
  f->BtnFermer()->click();
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_TRUE(fiche->isVisible());
  EXPECT_EQ(terminaisons_, 0);
  EXPECT_EQ(f->Onglets()->currentWidget(), f->OngletLiaisons());
  // The port comes from the prefix, in place of the 443 seen when no URL is given.
  EXPECT_EQ(f->EdPortTcp()->value(), 8443);
  // Yes closes and ends the mode.
  fiche->close();
  EXPECT_FALSE(fiche->isVisible());
  EXPECT_EQ(terminaisons_, 1);
  // Stops the test if the count is wrong, since the next lines index into the list.
  ASSERT_EQ(messages_->Messages.size(), 3);
  EXPECT_EQ(messages_->Messages[0], u"3||Le préfixe d'URL https://+:8443/Orvane/ est maintenant réservé"_qs);
  EXPECT_TRUE(messages_->Messages[1].startsWith(u"1|Administration des paramètres Windows|Aucune liaison"_qs));
}

TEST_F(FrameConfigAdminWindows, DialogueDansLaConsole) {
  TFicheConfigAdminWindowsSkinnee dialogue(true, &dictionnaire_, nullptr);
  TypeParamConfigAdminWindows p;
  p.Titre = u"Gestion des services Windows"_qs;
  // No display is asked for, so the result is false; the title is applied all the same.
  EXPECT_FALSE(dialogue.AppliquerParametres(p, nullptr, {}));
  EXPECT_EQ(dialogue.windowTitle(), u"Gestion des services Windows"_qs);
  EXPECT_EQ(dialogue.size(), QSize(892, 566));
  p.Affichages = kAffichagesTous;
  // A second dialog is built for the case with something to show, where the result becomes true.
  TFicheConfigAdminWindowsSkinnee visible(true, &dictionnaire_, nullptr);
  EXPECT_TRUE(visible.AppliquerParametres(p, nullptr, {}));
  // exec blocks until the dialog closes, so the pilot that rejects it has to be in place first.
  test::TPiloteDialogue pilote([](QDialog* d) { d->reject(); });
  visible.exec();
  EXPECT_TRUE(pilote.Execute());
}

}  // namespace
}  // namespace orvane
