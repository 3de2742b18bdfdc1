// The model of the server mail sending page: its captions per product;
// over the test double of the server's SMTP configuration service, what it
// loads and shows, the validity per mode, what each command sends (at once
// or at Valider), the concurrent change of the SMTP settings, the sending
// test and its outcome, the incorrect addresses, the archive folders and
// the previous year's accounts; then over the link to the test data server.
#include "mail/envoi/modele_envoi_email_serveur.h"

#include "application/messages/message_simple.h"
#include "foundation/systeme/attente_application.h"
#include "testing/application_essai.h"
#include "testing/choix_fichier_essai.h"
#include "testing/envoi_email_serveur_essai.h"
#include "testing/fabrique_progression_essai.h"
#include "testing/information_application_essai.h"
#include "testing/serveur_essai/console_serveur_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"
#include "testing/service_communication_essai.h"
#include "testing/services_serveur_administre_essai.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>

namespace orvane {
namespace {

// A folder chooser answering one scripted folder (none: cancelled) and
// noting the folder it was opened on.
class TChoixRepertoireScripte : public TObjetInterfacable, public IGUIChoixRepertoire {
 public:
  // With no scripted answer yet, a fresh chooser behaves as one the user cancels.
  TChoixRepertoireScripte() : TObjetInterfacable(true) {}
  // The path is both input and output: on entry it holds the folder to open on, on return the
  // chosen one. The opening is noted before the answer is looked at, so a cancelled dialog leaves
  // its trace too, and a cancel returns false with the path untouched.
  bool ChoisirRepertoire(QString& repertoire, bool, const QString& titre, const QString&) override {
    ouverts << titre + u'|' + repertoire;
    if (!reponse) return false;
    repertoire = *reponse;
    return true;
  }
  bool RepertoireAccessible(const QString&, bool) override { return true; }
  void OuvrirExplorateur(const QString&) override {}

  // Stays in force from one call to the next until a test replaces it; it is not consumed like the
  // queued answers given to the file chooser.
  std::optional<QString> reponse;
  // One entry per opening, the title and the starting folder joined by a bar, such as "Rechercher
  // un dossier|/srv/archives".
  QStringList ouverts;

 protected:
  // Offers the folder chooser interface first and falls back on the base class for any other
  // identifier, so the interfaces the base already answers stay reachable.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IGUIChoixRepertoire>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// A server's identity of a given product.
class TIdentiteProduit : public test::TInformationApplicationTemoin {
 public:
  // Name and version are the same for each product, so a difference between two captions can only
  // come from the product.
  explicit TIdentiteProduit(TypeProduitOrvane produit)
      : TInformationApplicationTemoin(u"Serveur"_qs, TypeVersion{24}), FProduit(produit) {}
  TypeProduitOrvane Produit() override { return FProduit; }

 private:
  TypeProduitOrvane FProduit;
};

// Compares whole sentences, one row per product plus one without an identity. Without an identity
// the product name is simply empty: two captions then end with a space and the warning about
// incomplete settings holds two spaces in a row, which the expected texts reproduce.
TEST(LibellesEnvoiEmailServeur, NommentLeProduitDuServeur) {
  // Shared by the rows whose caption keeps the parenthesis about messages and casier: VELMO and
  // the absent identity. The SORVIK row spells out its shorter text.
  const QString longue =
      u"Activer l'envoi des notifications par mail pour informer les professeurs et personnels de l'activité de "
      u"leur compte (messages, informations, casier)"_qs;
  struct Cas {
    const char* nom;
    std::optional<TypeProduitOrvane> produit;
    QString envoi;
    QString smtp;
    QString incomplets;
    QString notifications;
  };
  const std::vector<Cas> cas = {
      {"Velmo", POV_VELMO, u"Déléguer l'envoi de tous les e-mails au serveur VELMO"_qs,
       u"Paramètres SMTP du serveur VELMO"_qs,
       u"L'envoi d'e-mails par le serveur VELMO n'est possible que lorsque tous les champs obligatoires sont "
       u"remplis"_qs,
       longue},
      {"Sorvik : notifications sans parenthèse", POV_SORVIK,
       u"Déléguer l'envoi de tous les e-mails au serveur SORVIK"_qs, u"Paramètres SMTP du serveur SORVIK"_qs,
       u"L'envoi d'e-mails par le serveur SORVIK n'est possible que lorsque tous les champs obligatoires sont "
       u"remplis"_qs,
       u"Activer l'envoi des notifications par mail pour informer les professeurs et personnels de l'activité de "
       u"leur compte"_qs},
      {"sans identité", std::nullopt, u"Déléguer l'envoi de tous les e-mails au serveur "_qs,
       u"Paramètres SMTP du serveur "_qs,
       u"L'envoi d'e-mails par le serveur  n'est possible que lorsque tous les champs obligatoires sont remplis"_qs,
       longue},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // Stays null for the row without a product, so the captions are asked for with a null pointer.
    // Otherwise the identity is held here until the end of the round, since only its raw pointer
    // is passed on.
    IPtr<IInformationApplication> identite;
    if (c.produit) identite = Creer<TIdentiteProduit>(*c.produit);
    const TypeLibellesEnvoiEmailServeur l = LibellesEnvoiEmailServeur(identite.get());
    EXPECT_EQ(l.EnvoiServeur, c.envoi);
    EXPECT_EQ(l.ParametresSmtp, c.smtp);
    EXPECT_EQ(l.ParametresIncomplets, c.incomplets);
    EXPECT_EQ(l.Notifications, c.notifications);
  }
}

class ModeleEnvoiEmailServeur : public test::EnvoiEmailServeurEssai {
 protected:
  // The model loaded, its reads forgotten.
  std::unique_ptr<TModeleEnvoiEmailServeur> Modele(uint8_t options = kOptionImmediat) {
    // The model reads the double while loading, so a test must set the double's data before
    // calling this. A value changed afterwards stands for a change made on the server behind the
    // model's back.
    auto modele = std::make_unique<TModeleEnvoiEmailServeur>(service.get(), options);
    modele->Charger(false);
    // Without this the reads of the load would be counted among the calls, and the tests that
    // expect exactly one call, or none, after a command would fail.
    service->appels.clear();
    return modele;
  }
};

// The previous year's accounts are offered when the base is empty or when the caller asks for
// them. The third row separates the two reasons: the base is not empty, yet the accounts are
// visible because the flag given to the load is true.
TEST_F(ModeleEnvoiEmailServeur, ChargementEtComptesPrecedents) {
  service->notifications = true;
  service->emplacementArchivesBEE = u"/srv/archives"_qs;
  service->emplacementMonofichierPrecedent = u"/srv/2025"_qs;
  struct Cas {
    const char* nom;
    bool comptesPrecedents;
    bool beeVide;
    bool visibles;
  };
  for (const Cas& c : {Cas{"base vide", false, true, true}, Cas{"base pleine", false, false, false},
                       Cas{"Maj et Ctrl tenues", true, false, true}}) {
    SCOPED_TRACE(c.nom);
    service->beeVide = c.beeVide;
    service->appels.clear();
    // Built directly and not through the fixture's helper, which would erase the very reads
    // compared below.
    TModeleEnvoiEmailServeur modele(service.get(), kOptionImmediat);
    modele.Charger(c.comptesPrecedents);
    // The lists are compared element by element, so the order of the reads is part of the
    // expectation, with the question about the empty base last.
    QStringList attendues{u"GetConfiguration"_qs,          u"GetInfosEnvoiMailServeur"_qs,
                          u"GetEnvoiServeurPossible"_qs,   u"GetActivationEnvoiNotifications"_qs,
                          u"GetEmplacementArchivesBEE"_qs, u"GetEmplacementMonofichierPrecedent"_qs};
    // Held keys offer the accounts without asking the server.
    if (!c.comptesPrecedents) attendues << u"LaBEEEstVide"_qs;
    EXPECT_EQ(test::MethodesEssai(*service), attendues);
    EXPECT_EQ(modele.ComptesPrecedentsVisibles(), c.visibles);
    EXPECT_TRUE(modele.EnvoiServeurPossible());
    EXPECT_TRUE(modele.Notifications());
    EXPECT_EQ(modele.EmplacementArchives(), u"/srv/archives"_qs);
    EXPECT_EQ(modele.EmplacementPrecedent(), u"/srv/2025"_qs);
    EXPECT_EQ(modele.ConfigurationSmtp().NomServeur, u"smtp.lycee.fr"_qs);
    EXPECT_EQ(modele.Affichage().NomExpediteur, u"Vie scolaire"_qs);
  }
}

// The archive groups need both the option and a server that sends by itself: the first row asks
// for them under the hosted service and gets none, the second gets them, the third does not ask.
TEST_F(ModeleEnvoiEmailServeur, ChoixEtGroupesSelonLeServeur) {
  struct Cas {
    const char* nom;
    bool apiPossible;
    bool parApi;
    uint8_t options;
    bool choix;
    bool archives;
  };
  const std::vector<Cas> cas = {
      {"service hébergé", true, true, kOptionImmediat | kOptionGroupesArchives, true, false},
      {"propre serveur, archives demandées", false, false, kOptionImmediat | kOptionGroupesArchives, false, true},
      {"propre serveur sans archives", false, false, kOptionImmediat, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    service->infos.EnvoiMailParApiPossible = c.apiPossible;
    service->infos.EnvoiMailParApi = c.parApi;
    const auto modele = Modele(c.options);
    const TypeAffichageEnvoiEmailServeur a = modele->Affichage();
    EXPECT_EQ(a.ChoixVisibles, c.choix);
    EXPECT_EQ(a.ServiceOrvane, c.parApi);
    EXPECT_EQ(a.ArchivesVisibles, c.archives);
  }
}

// Each row sets the server's data, then checks the mask of valid parts and the alerts derived from
// it. The test button needs sending by the server to be on, a name that is not blank and, outside
// the hosted service, an address and complete SMTP settings. A refused domain clears its own bit
// but leaves the test available.
TEST_F(ModeleEnvoiEmailServeur, ValiditeSelonLeMode) {
  struct Cas {
    const char* nom;
    bool possible;
    bool parApi;
    QString nomExpediteur;
    QString adresse;
    QString serveurSmtp;
    QString domaines;
    bool protectionDesactivee;
    uint8_t validite;
    bool testActif;
  };
  // The four bits together. A row takes one away to say what is wrong, as the refused domain does
  // with the domain bit.
  const uint8_t tout =
      kValideNomExpediteur | kValideAdresseExpediteur | kValideConfigurationSmtp | kValideDomaineExpediteur;
  // The domain rows fix how the list is read. For vs@ac-x.fr, "a.fr;AC-X.fr" matches, so case does
  // not count; "a.fr; ac-x.fr" does not, because the space after the semicolon stays part of the
  // entry. With an empty list, disabling the protection is enough. A missing address leaves the
  // domain bit set, while missing SMTP settings under a typed address clear it.
  const std::vector<Cas> cas = {
      {"smtp complet", true, false, u"VS"_qs, u"vs@lycee.fr"_qs, u"smtp.lycee.fr"_qs, {}, false, tout, true},
      {"domaine autorisé", true, false, u"VS"_qs, u"vs@ac-x.fr"_qs, u"smtp.lycee.fr"_qs, u"a.fr;AC-X.fr"_qs, false,
       tout, true},
      {"domaine refusé", true, false, u"VS"_qs, u"vs@ac-x.fr"_qs, u"smtp.lycee.fr"_qs, u"a.fr; ac-x.fr"_qs, false,
       tout & ~kValideDomaineExpediteur, true},
      {"protection désactivée", true, false, u"VS"_qs, u"vs@ac-x.fr"_qs, u"smtp.lycee.fr"_qs, {}, true, tout, true},
      {"sans adresse",
       true,
       false,
       u"VS"_qs,
       {},
       u"smtp.lycee.fr"_qs,
       {},
       false,
       kValideNomExpediteur | kValideConfigurationSmtp | kValideDomaineExpediteur,
       false},
      {"sans serveur smtp",
       true,
       false,
       u"VS"_qs,
       u"vs@lycee.fr"_qs,
       {},
       {},
       false,
       kValideNomExpediteur | kValideAdresseExpediteur,
       false},
      {"service hébergé sans adresse ni smtp",
       true,
       true,
       u"VS"_qs,
       {},
       {},
       {},
       false,
       kValideNomExpediteur | kValideDomaineExpediteur,
       true},
      {"nom blanc", true, true, u"  "_qs, {}, {}, {}, false, kValideDomaineExpediteur, false},
      {"envoi par le serveur coupé",
       false,
       false,
       u"VS"_qs,
       u"vs@lycee.fr"_qs,
       u"smtp.lycee.fr"_qs,
       {},
       false,
       tout,
       false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    service->envoiServeurPossible = c.possible;
    // Held true throughout so that the choice of the hosted service alone decides the mode of a
    // row.
    service->infos.EnvoiMailParApiPossible = true;
    service->infos.EnvoiMailParApi = c.parApi;
    service->infos.NomExpediteurServeur = c.nomExpediteur;
    service->infos.AdresseExpediteurServeurSmtp = c.adresse;
    service->infos.ListeDomainesAutorises = c.domaines;
    service->infos.DesactivationProtectionDomaineNonAutorise = c.protectionDesactivee;
    // An empty server name in the table stands for settings not filled in, hence the default
    // configuration instead of a complete one with an empty name.
    service->config = c.serveurSmtp.isEmpty() ? ConfigSmtpParDefaut() : test::ConfigSmtpCompleteEssai(c.serveurSmtp);
    const auto modele = Modele();
    const TypeValiditeEnvoiEmailServeur v = modele->Validite();
    EXPECT_EQ(v.Validite, c.validite);
    EXPECT_EQ(v.TestActif, c.testActif);
    // The warning concerns only a server that is meant to send: in the last row sending is off,
    // the test is inactive, and still nothing is reported as incomplete.
    EXPECT_EQ(v.ParametresIncomplets, c.possible && !c.testActif);
    // The advice and the alert on the address field depend on the domain bit alone, so both are
    // checked against this one value.
    const bool domaine = (c.validite & kValideDomaineExpediteur) != 0;
    EXPECT_EQ(v.ConseilAdresse.isEmpty(), domaine);
    EXPECT_EQ(v.AdresseEnAlerte, !domaine);
    // The label is in alert in more cases than the field: in the row without an address the domain
    // bit is set and the address bit is not, so the label is marked while the field stays normal.
    EXPECT_EQ(v.LibelleAdresseEnAlerte, !domaine || (c.validite & kValideAdresseExpediteur) == 0);
    EXPECT_EQ(v.NomEnAlerte, (c.validite & kValideNomExpediteur) == 0);
    EXPECT_EQ(v.SmtpComplet, (c.validite & kValideConfigurationSmtp) != 0);
    EXPECT_EQ(v.ResumeSmtp.isEmpty(), !v.SmtpComplet);
    const TypeAffichageEnvoiEmailServeur a = modele->Affichage();
    EXPECT_EQ(a.EnvoiActif, c.possible);
    // The two groups exclude each other: incorrect addresses belong to the hosted service, SMTP
    // settings to the server's own sending, and both are inactive once sending is off.
    EXPECT_EQ(a.AdressesIncorrectesActif, c.possible && c.parApi);
    EXPECT_EQ(a.SmtpActif, c.possible && !c.parApi);
  }
  // The fields as typed, not yet left, make the validity.
  service->envoiServeurPossible = true;
  service->config = test::ConfigSmtpCompleteEssai(u"smtp.lycee.fr"_qs);
  // Empties the stored name, address and domains, so that the bits gained below can only come from
  // the typed values passed as arguments.
  service->infos = {};
  const auto modele = Modele();
  // Called without arguments, the validity works on the loaded values: no name and no address, and
  // a domain that counts as valid since there is no address to refuse.
  EXPECT_EQ(modele->Validite().Validite, kValideConfigurationSmtp | kValideDomaineExpediteur);
  // The blanks around the name and the address must not count: "ac-x.fr" in the list still accepts
  // " vs@ac-x.fr ".
  const TypeValiditeEnvoiEmailServeur v = modele->Validite(u" VS "_qs, u" vs@ac-x.fr "_qs, u"ac-x.fr"_qs);
  EXPECT_EQ(v.Validite,
            kValideNomExpediteur | kValideAdresseExpediteur | kValideConfigurationSmtp | kValideDomaineExpediteur);
  EXPECT_TRUE(v.TestActif);
  EXPECT_EQ(v.ResumeSmtp, Adresse(service->config));
}

// Each command: in immediate mode one call with its value, trimmed for the
// fields; without it nothing until Valider, which sends them all in order.
TEST_F(ModeleEnvoiEmailServeur, ChaqueCommandeEnvoyeeEnModeImmediatEtToutALaValidation) {
  struct Cas {
    const char* nom;
    // Gives back what the field shows after the edit. Tick boxes have no text and return an empty
    // string, and the tick of the whole group turns its boolean into a word, so that a single
    // function type serves each row.
    std::function<QString(TModeleEnvoiEmailServeur&)> commande;
    QString methode;
    QJsonValue valeur;
    QString affiche;  // what the field shows afterwards
  };
  const std::vector<Cas> cas = {
      {"nom", [](TModeleEnvoiEmailServeur& m) { return m.QuitterNomExpediteur(u"  Secrétariat "_qs); },
       u"SetNomExpediteurEnvoiMailServeur"_qs, u"Secrétariat"_qs, u"Secrétariat"_qs},
      {"adresse", [](TModeleEnvoiEmailServeur& m) { return m.QuitterAdresseExpediteur(u" s@lycee.fr "_qs); },
       u"SetAdresseExpediteurSmtpEnvoiMailServeur"_qs, u"s@lycee.fr"_qs, u"s@lycee.fr"_qs},
      {"domaines", [](TModeleEnvoiEmailServeur& m) { return m.QuitterDomainesAutorises(u" a.fr;b.fr "_qs); },
       u"SetListeDomainesAutorises"_qs, u"a.fr;b.fr"_qs, u"a.fr;b.fr"_qs},
      {"protection",
       [](TModeleEnvoiEmailServeur& m) {
         m.CocherDesactivationProtection(true);
         return QString();
       },
       u"SetDesactivationProtectionDomainesNonAutorises"_qs,
       true,
       {}},
      {"notifications",
       [](TModeleEnvoiEmailServeur& m) {
         m.CocherNotifications(true);
         return QString();
       },
       u"SetActivationEnvoiNotifications"_qs,
       true,
       {}},
      {"service hébergé",
       [](TModeleEnvoiEmailServeur& m) {
         m.ChoisirServiceOrvane(true);
         return QString();
       },
       u"SetEnvoiServeurParApi"_qs,
       true,
       {}},
      {"envoi par le serveur",
       [](TModeleEnvoiEmailServeur& m) { return m.CocherEnvoiServeur(false) ? u"recharge"_qs : u"affiche"_qs; },
       u"SetEnvoiServeurPossible"_qs,
       false,
       {}},
  };
  // The order in which Valider sends the settings, starting with the group's tick. It is compared
  // as a whole, so moving a setter inside Valider fails this test.
  const QStringList toutes{u"SetEnvoiServeurPossible"_qs,        u"SetNomExpediteurEnvoiMailServeur"_qs,
                           u"SetEnvoiServeurParApi"_qs,          u"SetAdresseExpediteurSmtpEnvoiMailServeur"_qs,
                           u"SetListeDomainesAutorises"_qs,      u"SetDesactivationProtectionDomainesNonAutorises"_qs,
                           u"SetActivationEnvoiNotifications"_qs};
  // The double's data as SetUp leaves them.
  const auto reinitialiser = [this] {
    // Assigns default data to the base part of the double only. The object itself stays the same
    // one, so the pointers held on it remain good, and SetUp then puts the fixture's starting
    // values back.
    static_cast<test::TDonneesConfigurationSmtpEssai&>(*service) = {};
    SetUp();
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The group's tick is the one command whose return value depends on the mode, so its expected
    // text is worked out here and not read from the table.
    const bool groupe = c.methode == u"SetEnvoiServeurPossible"_qs;
    // The previous command wrote into the double; without the reset the next model would load that
    // value and start from other data.
    reinitialiser();
    {
      const auto modele = Modele();
      const QString affiche = c.commande(*modele);
      // Stops the test here on a wrong count, because the next lines index the first call.
      ASSERT_EQ(service->appels.size(), 1u);
      EXPECT_EQ(service->appels[0].value(u"methode"_qs).toString(), c.methode);
      EXPECT_EQ(service->appels[0].value(u"valeur"_qs), c.valeur);
      // The group's tick reloads the page from the server.
      EXPECT_EQ(affiche, groupe ? u"recharge"_qs : c.affiche);
    }
    reinitialiser();
    // No option at all: neither immediate sending nor archive groups, which is why the list
    // expected below has no folder setter.
    const auto modele = Modele(0);
    const QString affiche = c.commande(*modele);
    EXPECT_TRUE(service->appels.empty());
    EXPECT_EQ(affiche, groupe ? u"affiche"_qs : c.affiche);
    modele->Valider();
    // Valider sends the seven settings whichever one was edited, so the edited value has to be
    // looked up by its method name.
    EXPECT_EQ(test::MethodesEssai(*service), toutes);
    const auto appel = std::find_if(service->appels.begin(), service->appels.end(),
                                    [&c](const QJsonObject& a) { return a.value(u"methode"_qs) == c.methode; });
    // The iterator is dereferenced just after, so a missing call must end the test here.
    ASSERT_NE(appel, service->appels.end());
    EXPECT_EQ(appel->value(u"valeur"_qs), c.valeur);
  }
  reinitialiser();
  // The archive folders go with the others when their groups are shown.
  service->emplacementArchivesBEE = u"/srv/archives"_qs;
  service->emplacementMonofichierPrecedent = u"/srv/2025"_qs;
  // Archive groups without immediate mode: the two folders join the sending, after the seven other
  // settings.
  const auto modele = Modele(kOptionGroupesArchives);
  modele->Valider();
  // Nothing was edited, so the folders go back with the values that were loaded.
  EXPECT_EQ(test::MethodesEssai(*service),
            (toutes + QStringList{u"SetEmplacementArchivesBEE"_qs, u"SetEmplacementMonofichierPrecedent"_qs}));
  EXPECT_EQ(service->emplacementArchivesBEE, u"/srv/archives"_qs);
}

// The SMTP form works on a copy: the configuration it was opened with, and the one it hands back.
// The server's current one is compared with the first before being replaced. If they differ, the
// user is asked: yes overwrites the other user's settings, no keeps them.
TEST_F(ModeleEnvoiEmailServeur, ConfigurationSmtpChangeeParUnAutre) {
  const TypeConfigSmtp avant = service->config;
  const TypeConfigSmtp nouvelle = test::ConfigSmtpCompleteEssai(u"smtp.nouveau.fr"_qs);
  const TypeConfigSmtp autre = test::ConfigSmtpCompleteEssai(u"smtp.autre.fr"_qs);
  struct Cas {
    const char* nom;
    bool changeeAilleurs;
    int32_t reponse;
    QString attendu;
    bool question;
  };
  const std::vector<Cas> cas = {
      {"sans autre changement", false, kResultatOui, u"smtp.nouveau.fr"_qs, false},
      {"remplacée sur oui", true, kResultatOui, u"smtp.nouveau.fr"_qs, true},
      {"gardée sur non", true, kResultatNon, u"smtp.autre.fr"_qs, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A row that replaces the configuration leaves it in the double, so each one starts again from
    // the initial settings.
    service->config = avant;
    const auto modele = Modele();
    messages->Messages.clear();
    // Queued even in the row that expects no question; the count of messages below tells whether
    // it was asked for.
    messages->Reponses = {c.reponse};
    // Done after the model is loaded, so that the model still holds the old settings while the
    // server has the other user's.
    if (c.changeeAilleurs) service->config = autre;
    modele->AppliquerConfigurationSmtp(avant, nouvelle);
    EXPECT_EQ(service->config.NomServeur, c.attendu);
    // On a refusal the model must not keep its loaded settings: it takes the other user's, so the
    // page shows what the server really holds.
    EXPECT_EQ(modele->ConfigurationSmtp().NomServeur, c.attendu);
    EXPECT_EQ(messages->Messages.size(), c.question ? 1 : 0);
    if (c.question) {
      EXPECT_TRUE(messages->Messages.front().contains(u"modifiée par un autre utilisateur"_qs));
    }
  }
  // An unchanged configuration reads and sends nothing.
  const auto modele = Modele();
  modele->AppliquerConfigurationSmtp(service->config, service->config);
  EXPECT_TRUE(service->appels.empty());
  // The SMTP form gets the page's configuration and a sender of its name.
  const TypeParametresSmtp p = modele->ParametresSmtp();
  EXPECT_TRUE(Equals(p.ConfigSmtp, service->config));
  EXPECT_EQ(GetInfoExpediteur(p.ComptesExpediteur).NomEtAdresse.Nom, u"Vie scolaire"_qs);
}

// The test of sending runs on the server with the settings stored there, so pending edits must be
// sent first. Immediate mode has none pending and asks nothing; in deferred mode a question
// appears only when something was changed, and a refusal means the test is not ready.
TEST_F(ModeleEnvoiEmailServeur, ValidationAvantLeTest) {
  struct Cas {
    const char* nom;
    uint8_t options;
    bool modifie;
    int32_t reponse;
    bool pret;
    bool question;
  };
  const std::vector<Cas> cas = {
      {"mode immédiat", kOptionImmediat, true, kResultatNon, true, false},
      {"rien de modifié", 0, false, kResultatNon, true, false},
      {"modifications validées", 0, true, kResultatOui, true, true},
      {"modifications refusées", 0, true, kResultatNon, false, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // An earlier row may have stored "Accueil", which would make the same edit no change at all in
    // the next one.
    service->infos.NomExpediteurServeur = u"Vie scolaire"_qs;
    const auto modele = Modele(c.options);
    service->appels.clear();
    messages->Messages.clear();
    messages->Reponses = {c.reponse};
    if (c.modifie) modele->QuitterNomExpediteur(u"Accueil"_qs);
    const bool immediat = (c.options & kOptionImmediat) != 0;
    // Taken after the edit and before the question, to show that a refusal sends nothing more.
    const size_t envoyes = service->appels.size();
    EXPECT_EQ(modele->ValiderAvantTest(), c.pret);
    EXPECT_EQ(messages->Messages.size(), c.question ? 1 : 0);
    if (c.question) {
      EXPECT_TRUE(messages->Messages.front().contains(u"Avant de faire le test d'envoi"_qs));
    }
    // In immediate mode the edit has left already; in deferred mode it leaves only when the
    // question was asked and accepted. The refused row therefore keeps "Vie scolaire" on the
    // server.
    const bool envoye = immediat ? c.modifie : c.question && c.pret;
    EXPECT_EQ(service->infos.NomExpediteurServeur, envoye ? u"Accueil"_qs : u"Vie scolaire"_qs);
    if (!immediat && !c.pret) {
      EXPECT_EQ(service->appels.size(), envoyes);
    }
    // Validated, the settings are those loaded: no second question.
    if (c.pret) {
      messages->Messages.clear();
      EXPECT_TRUE(modele->ValiderAvantTest());
      EXPECT_TRUE(messages->Messages.empty());
    }
  }
  // The group's tick alone is a change too.
  const auto modele = Modele(0);
  messages->Messages.clear();
  messages->Reponses = {kResultatNon};
  // Deferred, the tick is only remembered by the model; it must still count as a pending edit and
  // bring up the question.
  modele->CocherEnvoiServeur(false);
  EXPECT_FALSE(modele->ValiderAvantTest());
  EXPECT_EQ(messages->Messages.size(), 1);
}

// An empty address and a malformed one get different messages, and the second quotes what was
// typed. An accepted address shows nothing.
TEST_F(ModeleEnvoiEmailServeur, AdresseDuTest) {
  struct Cas {
    QString adresse;
    bool acceptee;
    QString message;
  };
  const std::vector<Cas> cas = {
      {QString(), false,
       u"|Tester l'envoi d'e-mails|Veuillez saisir une adresse e-mail pour pouvoir tester l'envoi."_qs},
      {u"pas une adresse"_qs, false,
       u"|Tester l'envoi d'e-mails|L'adresse e-mail \"pas une adresse\" est mal formée."_qs},
      {u"admin@lycee.fr"_qs, true, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.adresse.toStdString());
    messages->Messages.clear();
    EXPECT_EQ(TModeleEnvoiEmailServeur::AccepterAdresseTest(c.adresse), c.acceptee);
    if (c.message.isEmpty()) {
      EXPECT_TRUE(messages->Messages.isEmpty());
    } else {
      ASSERT_EQ(messages->Messages.size(), 1);
      // Only the end is compared, the title and the text; what the message double writes before
      // them is left free.
      EXPECT_TRUE(messages->Messages[0].endsWith(c.message)) << messages->Messages[0].toStdString();
    }
  }
}

// Four outcomes of one test: success, an error reported by the server, an answer that comes too
// late and a call refused outright. The title tells success from failure, the result carries the
// reason, and the trace is kept only when the server answered in time.
TEST_F(ModeleEnvoiEmailServeur, TestDEnvoi) {
  const QString echec = u"La connexion avec le serveur SMTP a échoué"_qs;
  struct Cas {
    const char* nom;
    QString erreur;
    bool tardif;
    QString refus;  // the call itself refused
    QString titre;
    QString texte;
  };
  const std::vector<Cas> cas = {
      {"réussi", {}, false, {}, u"La connexion avec le serveur SMTP a pu être établie à partir de ce poste."_qs, {}},
      {"refusé", u"Connexion refusée"_qs, false, {}, echec, u"Connexion refusée"_qs},
      {"réponse après la limite", {}, true, {}, echec, {}},
      {"appel refusé", {}, false, u"Service indisponible"_qs, echec, u"Service indisponible"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    service->erreurTest = c.erreur;
    service->traceTest = u"220 prêt"_qs;
    service->refus.clear();
    if (!c.refus.isEmpty()) service->refus[u"Tester"_qs] = c.refus;
    // Simulates a slow server without waiting: the fixture's clock jumps by 180'001 while the
    // Tester call is running, so the time read after the call is already past the limit.
    service->surAppel = [this, &c](const QJsonObject& appel) {
      if (c.tardif && appel.value(u"methode"_qs) == u"Tester"_qs) maintenant += 180'001;
    };
    const auto modele = Modele();
    // The clock is passed in as a function reading the fixture's field, which lets the hook above
    // move time forward during the call.
    const TypeResultatTestEnvoiServeur r =
        modele->TesterEnvoi(u"admin@lycee.fr"_qs, attente.get(), [this] { return maintenant; });
    ASSERT_EQ(service->appels.size(), 1u);
    EXPECT_EQ(service->appels[0].value(u"expediteur"_qs).toString(), u"admin@lycee.fr"_qs);
    EXPECT_TRUE(service->appels[0].value(u"rappel"_qs).toBool());
    EXPECT_EQ(r.Titre, c.titre);
    // A result object is expected in each outcome, even when the answer came too late, so callers
    // can read it without a null check here.
    ASSERT_TRUE(r.Resultat);
    EXPECT_EQ(r.Resultat->EstErreur(), c.titre == echec);
    // Rows with no expected text leave the message unchecked: the success and the late answer.
    if (!c.texte.isEmpty()) {
      EXPECT_EQ(r.Resultat->GetTexte(), c.texte);
    }
    // The double has a trace ready in each row, but a late answer or a refused call must leave it
    // out of the result.
    const bool trace = !c.tardif && c.refus.isEmpty();
    EXPECT_EQ(r.Trace, trace ? u"220 prêt"_qs : QString());
    // The hook holds a reference to this round's case, so it must not outlive the round.
    service->surAppel = nullptr;
  }
  service->refus.clear();
}

// The result shown, then the trace offered after a failure (declined here:
// an accepted offer opens it).
TEST_F(ModeleEnvoiEmailServeur, ResultatDuTestEtTraceOfferte) {
  struct Cas {
    const char* nom;
    bool resultat;
    bool erreur;
    QString trace;
    QStringList attendus;  // what each message contains
  };
  const QString question = u"Voulez-vous consulter la trace de l'échange avec le serveur SMTP ?"_qs;
  const std::vector<Cas> cas = {
      {"réussi avec trace", true, false, u"250 ok"_qs, {u"|Titre|"_qs}},
      {"échec avec trace", true, true, u"554 refusé"_qs, {u"Connexion refusée"_qs, question}},
      {"échec sans trace", true, true, {}, {u"Connexion refusée"_qs}},
      {"sans réponse, avec trace", false, false, u"220 prêt"_qs, {question}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    messages->Messages.clear();
    // Answers are taken in the order of the messages: the first closes the result, the second
    // declines the trace.
    messages->Reponses = {kResultatOk, kResultatNon};
    TypeResultatTestEnvoiServeur r;
    if (c.resultat) {
      // Both branches are converted to the interface pointer because the conditional operator
      // needs one common type for the error and the plain result.
      r.Resultat =
          c.erreur ? IPtr<IResultat>(Creer<TErreur>(u"Connexion refusée"_qs)) : IPtr<IResultat>(Creer<TResultat>());
    }
    r.Titre = u"Titre"_qs;
    r.Trace = c.trace;
    TModeleEnvoiEmailServeur::ConclureTest(r, false);
    // The expected fragments are then read by index, so the counts must agree first.
    ASSERT_EQ(messages->Messages.size(), c.attendus.size());
    for (qsizetype i = 0; i < c.attendus.size(); ++i) {
      EXPECT_TRUE(messages->Messages[i].contains(c.attendus[i])) << messages->Messages[i].toStdString();
    }
  }
}

// No address found brings a congratulation and an empty answer; addresses found are returned as
// they are, without a message. The progression window must be on screen for the whole read.
TEST_F(ModeleEnvoiEmailServeur, AdressesIncorrectes) {
  const auto modele = Modele();
  const IPtr<test::TFabriqueProgressionEssai> fenetres(Creer<test::TFabriqueProgressionEssai>());
  QStringList vus;
  // Photographs the window's history at the moment the server is called: the method name, a space,
  // then the window calls so far joined by commas. An entry ending with "Afficher" shows that the
  // window was up and not yet hidden.
  service->surAppel = [&vus, &fenetres](const QJsonObject& appel) {
    vus << appel.value(u"methode"_qs).toString() + u' ' + fenetres->appels.join(u',');
  };
  EXPECT_TRUE(modele
                  ->AdressesIncorrectes(CreerFabriqueProgression(fenetres.get())
                                            ->CreerProgression(OvPOInfinie, SDemanderAdressesIncorrectes.Charger()))
                  .isEmpty());
  // Read while the progression shows; hidden and freed before the message.
  ASSERT_EQ(vus.size(), 1);
  EXPECT_TRUE(vus[0].startsWith(u"GetAdressesIncorrectes "_qs));
  EXPECT_TRUE(vus[0].endsWith(u"Afficher"_qs)) << vus[0].toStdString();
  // Guarantees that the last two calls exist before they are cut out and compared.
  ASSERT_GE(fenetres->appels.size(), 2);
  EXPECT_EQ(fenetres->appels.mid(fenetres->appels.size() - 2), (QStringList{u"Masquer"_qs, u"Liberer"_qs}));
  ASSERT_EQ(messages->Messages.size(), 1);
  EXPECT_TRUE(messages->Messages.front().endsWith(
      u"Félicitations, vous n'avez envoyé aucun e-mail vers des adresses incorrectes."_qs));
  service->surAppel = nullptr;
  // The length is given because these are raw bytes, not text.
  service->adressesIncorrectes = QByteArray("\x01\x02\x03", 3);
  // The progression is optional: with a null one the read still takes place and returns its data.
  EXPECT_EQ(modele->AdressesIncorrectes(nullptr), service->adressesIncorrectes);
  EXPECT_EQ(messages->Messages.size(), 1);
}

// Covers both folder choices in immediate and in deferred mode. The model's own value changes in
// both; the server's changes at once only in the first.
TEST_F(ModeleEnvoiEmailServeur, EmplacementsChoisis) {
  // The casts give both list elements the same type, which the deduction of the initializer list
  // requires.
  for (const uint8_t options : {uint8_t{kOptionImmediat}, uint8_t{0}}) {
    SCOPED_TRACE(options);
    // Put back for each mode, since the immediate round stores the new folders in the double.
    service->emplacementArchivesBEE = u"/srv/archives"_qs;
    service->emplacementMonofichierPrecedent = u"/srv/2024"_qs;
    const auto modele = Modele(options);
    const bool immediat = options != 0;
    const IPtr<TChoixRepertoireScripte> repertoire(Creer<TChoixRepertoireScripte>());
    QStringList requetes;
    // The file chooser consumes one answer per opening: first a cancel, then a file.
    std::deque<std::optional<QString>> reponses = {std::nullopt, u"/srv/2025/eleves.bee"_qs};
    const IPtr<test::TChoixScripte> fichier(Creer<test::TChoixScripte>(0, &requetes, &reponses, false));

    // Cancelled or without a chooser: nothing changes.
    EXPECT_FALSE(modele->ChoisirEmplacementArchives(nullptr));
    EXPECT_FALSE(modele->ChoisirEmplacementArchives(repertoire.get()));
    EXPECT_FALSE(modele->ChoisirEmplacementPrecedent(fichier.get()));
    EXPECT_TRUE(service->appels.empty());
    // One entry for two attempts: the null chooser opened nothing, and the cancelled one was
    // opened on the current folder.
    EXPECT_EQ(repertoire->ouverts, (QStringList{u"Rechercher un dossier|/srv/archives"_qs}));

    repertoire->reponse = u"/srv/nouvelles"_qs;
    EXPECT_TRUE(modele->ChoisirEmplacementArchives(repertoire.get()));
    EXPECT_EQ(modele->EmplacementArchives(), u"/srv/nouvelles"_qs);
    // The previous year's location is the chosen file's folder.
    EXPECT_TRUE(modele->ChoisirEmplacementPrecedent(fichier.get()));
    // From "/srv/2025/eleves.bee" only "/srv/2025" is kept, because the setting is a folder
    // although a file is picked.
    EXPECT_EQ(modele->EmplacementPrecedent(), u"/srv/2025"_qs);
    ASSERT_EQ(requetes.size(), 2);
    // The second dialog still opens on /srv/2024, which shows that the earlier cancel left the
    // location alone.
    EXPECT_TRUE(requetes[1].startsWith(u"ouvrir|Rechercher un fichier|0|/srv/2024|bee|"_qs))
        << requetes[1].toStdString();
    EXPECT_EQ(test::MethodesEssai(*service),
              immediat ? (QStringList{u"SetEmplacementArchivesBEE"_qs, u"SetEmplacementMonofichierPrecedent"_qs})
                       : QStringList());
    EXPECT_EQ(service->emplacementArchivesBEE, immediat ? u"/srv/nouvelles"_qs : u"/srv/archives"_qs);
  }
}

// Initialising a base that already holds data needs a yes; the first answer refuses and the second
// accepts, with the same archive both times.
TEST_F(ModeleEnvoiEmailServeur, ComptesPrecedents) {
  const auto modele = Modele();
  // Set after the load, so the question depends on what the server says at the moment of the
  // recovery and not on what the model read earlier.
  service->beeVide = false;
  messages->Reponses = {kResultatNon, kResultatOui};
  modele->RecupererComptesPrecedents(u"/srv/a.archbee"_qs);
  EXPECT_FALSE(test::MethodesEssai(*service).contains(u"InitialiserBEE"_qs));
  modele->RecupererComptesPrecedents(u"/srv/a.archbee"_qs);
  EXPECT_TRUE(test::MethodesEssai(*service).contains(u"InitialiserBEE"_qs));
  // One question for each attempt, whether refused or accepted.
  EXPECT_EQ(messages->Messages.size(), 2);

  // From an archive chosen: an empty base is initialised without a question.
  service->appels.clear();
  QStringList requetes;
  std::deque<std::optional<QString>> reponses = {std::nullopt, u"/srv/b.archbee"_qs};
  const IPtr<test::TChoixScripte> fichier(Creer<test::TChoixScripte>(0, &requetes, &reponses, false));
  modele->ChoisirComptesPrecedents(fichier.get());
  // The cancelled choice ends before any call to the server.
  EXPECT_TRUE(service->appels.empty());
  modele->ChoisirComptesPrecedents(fichier.get());
  // The second of the two calls carries the path of the chosen archive.
  ASSERT_EQ(service->appels.size(), 2u);
  EXPECT_EQ(service->appels[1].value(u"valeur"_qs).toString(), u"/srv/b.archbee"_qs);
  EXPECT_EQ(messages->Messages.size(), 2);
  ASSERT_EQ(requetes.size(), 2);
  // No starting folder is proposed here, hence the empty part between the bars, and the extension
  // asked for is archbee.
  EXPECT_TRUE(requetes[1].startsWith(u"ouvrir|Rechercher un fichier|0||archbee|"_qs)) << requetes[1].toStdString();
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// The model over the link to the test data server: what it loads, what an
// edit sends and the server's test answering its callback over the link.
using ModeleEnvoiEmailServeurDistant = test::ServiceEssai;
// Repeats the main path with a real server and console in place of the double, to check that
// values, the edit and the callback of the test survive the link.
TEST_F(ModeleEnvoiEmailServeurDistant, ChargementSaisieEtTestParLeLien) {
  test::DeclarerMetaInfosServeurEssai();
  test::TServeurEssaiPourTest serveur(test::TypeLancementServeurEssai::EnProcessus, attente.get());
  QString erreur;
  // The server's data come from this JSON. Both the possibility and the choice of the hosted
  // service are on, and the sending test is set to fail with a reason and a trace.
  ASSERT_TRUE(serveur.Demarrer(R"({"services": ["configuration_smtp"],
    "configuration_smtp": {"envoi_possible": true, "notifications": true, "archives_bee": "/srv/archives",
      "infos": {"api_possible": true, "api": true, "nom_expediteur": "Vie scolaire"},
      "test": {"erreur": "Connexion refusée", "trace": "220 prêt"}}})",
                               erreur))
      << erreur.toStdString();
  // Declared after the server, so it is destroyed before it and the link closes while the server
  // still exists.
  test::TConsoleEssai console(attente.get());
  ASSERT_TRUE(test::OuvrirConsoleArmee(console, serveur));
  const IPtr<IServiceConfigurationSMTPServeur> smtp = console.Service<IServiceConfigurationSMTPServeur>();
  ASSERT_TRUE(smtp);
  // Receives a raw pointer; the service pointer declared above is destroyed after the model and
  // keeps the service alive for it.
  TModeleEnvoiEmailServeur modele(smtp.get(), kOptionImmediat | kOptionGroupesArchives);
  modele.Charger(false);
  EXPECT_TRUE(modele.EnvoiServeurPossible());
  EXPECT_TRUE(modele.Notifications());
  EXPECT_EQ(modele.EmplacementArchives(), u"/srv/archives"_qs);
  const TypeAffichageEnvoiEmailServeur a = modele.Affichage();
  EXPECT_EQ(a.NomExpediteur, u"Vie scolaire"_qs);
  EXPECT_TRUE(a.AdressesIncorrectesActif);
  // The hosted service leaves no archive group, even when asked for.
  EXPECT_FALSE(a.ArchivesVisibles);
  EXPECT_TRUE(a.ChoixVisibles);

  EXPECT_EQ(modele.QuitterNomExpediteur(u"Accueil "_qs), u"Accueil"_qs);
  // Read again through the service and not from the model, to show that the trimmed name reached
  // the server.
  EXPECT_EQ(smtp->GetInfosEnvoiMailServeur().NomExpediteurServeur, u"Accueil"_qs);

  // Uses the system's clock this time, since the answer really has to travel back over the link.
  const TypeResultatTestEnvoiServeur r =
      modele.TesterEnvoi(u"admin@lycee.fr"_qs, attente.get(), SourceCompteurSysteme());
  EXPECT_EQ(r.Titre, u"La connexion avec le serveur SMTP a échoué"_qs);
  ASSERT_TRUE(r.Resultat);
  EXPECT_TRUE(r.Resultat->EstErreur());
  // Only looks for the reason inside the text, where the test on the double demands the exact
  // text.
  EXPECT_TRUE(r.Resultat->GetTexte().contains(u"Connexion refusée"_qs)) << r.Resultat->GetTexte().toStdString();
  EXPECT_EQ(r.Trace, u"220 prêt"_qs);
}

}  // namespace
}  // namespace orvane
